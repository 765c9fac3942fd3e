#pragma once

#include "app/editman/editview.h"
#include "textview/blocks/ideaeditorwidget.h"
#include "textview/blocks/texteditribbonviewhelper.h"
#include "windows/viewmanager.h"

#include <QColor>
#include <QPointer>
#include <QString>

namespace Orbel::TextEditUI {
class TextEdit;
}

namespace Orbel::TView {

// The heading number of an idea's block ("2.1.3."), read-only, left of the
// title, in the heading font and colour of the idea's level; shown only
// where the document's styles give the idea a number.
class IdeaHeadingIdView : public IdeaEditorWidget,
                          public EditMan::EditView,
                          public ViewMan::ManagedFocusView,
                          public TextEditRibbonViewHelper
{
    Q_OBJECT

public:
    IdeaHeadingIdView(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                      Document::Node* documentNode, const QUuid& ideaId, int layer);
    ~IdeaHeadingIdView() override;

    QTextEdit* textEdit() const override;
    bool usesIdeaTitleColors() const override { return true; }
    bool shouldBeVisible() const override;
    // The number shown; empty while hidden. A refresh still to come is
    // made first.
    QString numberText() const;
    // Whether a refresh waits for the next turn.
    bool refreshPending() const { return m_refreshPending; }

    // Shown, a number whose refresh found it hidden takes its font and text
    // first.
    void setVisible(bool visible) override;

    bool canCopy() const override { return true; }
    bool canSelectAll() const override { return true; }
    bool hasSelection() const override;
    bool canShowParagraphStructure() const override { return true; }
    void setShowParagraphStructure(bool show) override;
    bool showParagraphStructure() const override;
    QStringList ribbonPages() override;

signals:
    void selectionChanged();
    void selectionChanged(bool empty);
    void zoomChanged();
    void imageChanged();
    void cursorPositionChanged();
    void textChanged();

public slots:
    void setSafe() override {}
    void refresh(int hint) override;
    void editCopy() override;
    void editSelectAll() override;
    void handleOnDeactivated() override;
    void handleDrawableNodeTextColorChanged(const QUuid& id, const QColor& color) override;
    void handleDrawableNodeFillColorChanged(const QUuid& id, const QColor& color) override;
    void handleIdeaNodeTypeConverted() override;
    void handleIdeaNodePriorityChanged(const QUuid& id, int layer, int priority) override;
    void handleIdeaNodeLevelChanged(const QUuid& id, int layer, int level) override;
    void handleIdeaNodeHeadingIdChanged(const QUuid& id, int layer, const QString& headingId) override;
    void handleIdeaNodeShowTitleInTextViewChanged(const QUuid& id, int layer, bool show) override;
    void refreshAll() { refresh(EverythingHint); }

private:
    // Whether the view shows with the number (the idea's on the layer):
    // making the number is the dear part, and refresh has it already.
    bool shownWith(const QString& number) const;
    // Renumbering a tree reports a priority and a number for every idea it
    // touches, often many times in one edit: the number is read once, on
    // the next turn.
    void scheduleRefresh();
    // The font, colours, tip and text of the number shown.
    void showLook(const QString& text);

    QPointer<TextEditUI::TextEdit> m_edit;
    // What the edit shows, so that the same number is not set again.
    QString m_shownText;
    QColor m_shownColor;
    bool m_refreshPending = false;
    // Whether the number was left as it was while hidden.
    bool m_lookStale = false;
};

} // namespace Orbel::TView
