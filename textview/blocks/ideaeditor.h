#pragma once

#include "textview/blocks/ideaeditorwidget.h"

#include <QPointer>

class QTextEdit;

namespace Orbel::TView {

class IdeaBodyEditor;
class IdeaHeadingIdView;
class IdeaTitleEditor;

// One idea of the text view: its heading number and title side by side,
// its body below. The parts are made when the block comes near the visible
// part of the view or when anything needs them (focus, travel, find); until
// then the block keeps an estimated height. Focus entering the block
// selects its idea alone; leaving it commits title and body.
class IdeaEditor : public IdeaEditorWidget
{
    Q_OBJECT

public:
    IdeaEditor(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
               Document::Node* documentNode, const QUuid& ideaId, int layer);
    ~IdeaEditor() override;

    // Makes the three parts once; false without the idea.
    bool ensureParts();
    bool hasParts() const { return m_partsMade; }
    // Lets the parts go after committing what they hold; the block keeps
    // the height given (its own for -1) until they are made anew. Nothing
    // while the focus is inside; false then and without parts.
    bool releaseParts(int keptHeight = -1);
    // The height a block without parts keeps for the width.
    int estimatedHeight(int width) const;
    // While one lives, blocks estimating their heights measure each font
    // once: a refresh of every block asks the same few fonts for each of
    // thousands of blocks. Made around one pass, so that no measure outlives
    // a change of the screen's resolution. Blocks of one column tell it of
    // a new estimate once in a pass.
    class EstimatePass
    {
    public:
        EstimatePass();
        ~EstimatePass();
        EstimatePass(const EstimatePass&) = delete;
        EstimatePass& operator=(const EstimatePass&) = delete;
    };
    // The height the column gives the block at the width: without parts,
    // the height it kept when it let them go or else its estimate (made
    // once per width and refresh); -1 with parts, which ask their layout.
    int placedHeight(int width) const;

    IdeaHeadingIdView* headingIdView() const;
    IdeaTitleEditor* titleEditor() const;
    IdeaBodyEditor* bodyEditor() const;
    QTextEdit* titleTextEdit() const;
    QTextEdit* bodyTextEdit() const;
    bool hasTextEdits() const;
    // Whether the focus lies in the block or one of its parts.
    bool hasFocusInside() const;

    // The caller refreshes the block next: its number and title show or
    // hide then.
    void setLayer(int layer) override;
    bool shouldBeVisible() const override;
    // inBody: the cursor column in the body's last line; else in the title's
    // first line. A block without a body text goes to its title.
    void setFocusAt(int column, bool inBody) override;
    void zoomIn(int steps) override;
    void zoomOut(int steps) override;

    void clearFindHighlights();
    // flags: 1 whole words, 2 case sensitive, 4 forward, 8 highlight all.
    int find(const QString& text, int flags, bool focus);
    void resetBodyTextBackgroundColor();

signals:
    void anchorClicked(const QString& href);
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);
    void resetAllTextBackgroundColor();
    void nextIdeaEditor(const QUuid& id, int pos);
    void previousIdeaEditor(const QUuid& id, int pos);
    void ensureVisible(const QUuid& id, const QRect& rect);
    void selectionChanged(bool empty);
    void selectionChanged();
    // The parts were made; the height changes.
    void partsMade(const QUuid& id);
    // A block without parts estimates another height now.
    void placedHeightChanged();
    // The idea took another id; the block follows it.
    void ideaIdChanged(const QUuid& oldId, const QUuid& newId);

public slots:
    void refresh(int hint) override;
    void setSafe() override;
    void focusOnBodyEdit();
    void focusOnBodyEdit(int pos);
    void focusOnTitleEdit(int pos);
    void emitNextIdeaEditor(int pos);
    void emitPreviousIdeaEditor(int pos);
    void handleHeadingIdViewEnsureVisible(const QRect& rect);
    void handleTitleEditEnsureVisible(const QRect& rect);
    void handleBodyEditEnsureVisible(const QRect& rect);
    void handleNodeStateChanged(int state);
    void handleNodeTitleChanged(const QUuid& id, const QString& title) override;
    bool handleNodeIdChanged(const QUuid& oldId, const QUuid& newId) override;
    void handleOnActivated() override;
    void handleOnDeactivated() override;

private:
    void emitPartRect(QWidget* part, const QRect& rect);
    int findInEdits(const QString& text, int flags);

    QPointer<IdeaHeadingIdView> m_headingIdView;
    QPointer<IdeaTitleEditor> m_titleEditor;
    QPointer<IdeaBodyEditor> m_bodyEditor;
    QPointer<QObject> m_activationSelector;
    bool m_partsMade = false;
    // Without parts: the height kept from them (-1 none), and the estimate
    // for the width it was made for (-1 none yet).
    int m_keptHeight = -1;
    mutable int m_estimate = 0;
    mutable int m_estimateWidth = -1;
};

} // namespace Orbel::TView
