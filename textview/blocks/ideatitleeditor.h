#pragma once

#include "app/editman/editview.h"
#include "app/opman/undoview.h"
#include "textview/blocks/ideaeditorwidget.h"
#include "textview/blocks/texteditribbonviewhelper.h"
#include "windows/viewmanager.h"

#include <QColor>
#include <QFont>
#include <QPointer>

class QMimeData;

namespace Orbel::TextEditUI {
class TextEdit;
}

namespace Orbel::TView {

// The title of an idea's block: plain text in the heading font and colour of
// the idea's level, written to the idea only at a commit point (leaving the
// block, a heading style change, a save). Return goes to the body, the
// arrows travel between blocks; the font and colour commands restyle every
// heading of the level.
class IdeaTitleEditor : public IdeaEditorWidget,
                        public EditMan::EditView,
                        public OpMan::UndoView,
                        public TextEditRibbonViewHelper,
                        public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    IdeaTitleEditor(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                    Document::Node* documentNode, const QUuid& ideaId, int layer);
    ~IdeaTitleEditor() override;

    QTextEdit* textEdit() const override;
    TextEditUI::TextEdit* titleEdit() const;
    bool usesIdeaTitleColors() const override { return true; }
    bool shouldBeVisible() const override;

    // --- Edit view ---
    bool canCopy() const override { return true; }
    bool canPaste() const override { return true; }
    bool canPasteMimeData(const QMimeData* data) const override;
    bool canCut() const override { return true; }
    bool canDelete() const override { return true; }
    bool canSelectAll() const override { return true; }
    bool hasSelection() const override;
    bool canFormatText() const override { return true; }
    EditMan::FormatValue<QFont> currentFont() const override;
    QString currentFontFamily() const override;
    int currentFontPointSize() const override;
    EditMan::FormatValue<QColor> currentTextColor() const override;
    int boldState() const override;
    int italicState() const override;
    int underlineState() const override;
    void setTextFont(const QFont& font) override;
    void setTextFontFamily(const QString& family) override;
    void setTextBold(bool bold) override;
    void setTextItalic(bool italic) override;
    void setTextUnderline(bool underline) override;
    void setTextPointSize(int size) override;
    void setTextColor(const QColor& color) override;
    void increaseFontSize() override;
    void decreaseFontSize() override;
    bool canShowParagraphStructure() const override { return true; }
    void setShowParagraphStructure(bool show) override;
    bool showParagraphStructure() const override;

    // --- Undo view: the document's stack ---
    OrbelUtil::OperationStack* operationStack() const override;
    void undoViewHook() override {}
    void repairDocument(bool) override {}
    void clearUndoHistory() override {}
    bool undoesItself() const override { return false; }
    void undoInView() override {}

    // --- Ribbon ---
    QStringList ribbonPages() override;

    // The heading style of the idea's level.
    QFont headingFont() const;
    void setHeadingFont(const QFont& font);
    void setHeadingColor(const QColor& color);

signals:
    void selectionChanged();
    void selectionChanged(bool empty);
    void textChanged();
    void cursorPositionChanged();
    void zoomChanged();
    void imageChanged();

public slots:
    void setSafe() override;
    void refresh(int hint) override;
    void refresh() { refresh(EverythingHint); }
    void editCopy() override;
    void editPaste(const QMimeData* data) override;
    void editCut() override;
    void editDelete() override;
    void editSelectAll() override;
    void hideTitle();
    void addSubSectionIdea();

    void handleOnActivated() override;
    void handleOnDeactivated() override;
    void handleNodeTitleChanged(const QUuid& id, const QString& title) override;
    void handleDrawableNodeIsLockedChanged(const QUuid& id, bool locked) override;
    void handleDrawableNodeTipChanged(const QUuid& id, const QString& tip) override;
    void handleDrawableNodeTextColorChanged(const QUuid& id, const QColor& color) override;
    void handleDrawableNodeFillColorChanged(const QUuid& id, const QColor& color) override;
    void handleIdeaNodeLevelChanged(const QUuid& id, int layer, int level) override;
    void handleIdeaNodeShowTitleInTextViewChanged(const QUuid& id, int layer, bool show) override;
    void handleIncludeIdeaTitlesInTextChanged(bool include);
    void handleTextViewHeadingFontChanged(int level, const QFont& font);
    void handleTextViewHeadingColorChanged(int level, const QColor& color);
    void handleIdeaTitlesUseColorChanged(bool on);
    void handleIdeaTitlesUseTextColorChanged(bool on);
    void handleIdeaTitlesUseFillColorChanged(bool on);

private:
    bool isLocked() const;
    // Commits what is typed, then refreshes: a restyle keeps the typing.
    void commitAndRefresh(int hint);

    QPointer<TextEditUI::TextEdit> m_edit;
    // The colour the title was last set in: the same title in the same
    // colour is not set again.
    QColor m_shownColor;
};

} // namespace Orbel::TView
