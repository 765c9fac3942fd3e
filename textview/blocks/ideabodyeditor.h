#pragma once

#include "app/docview/docview.h"
#include "app/editman/editview.h"
#include "app/opman/undoview.h"
#include "editing/tableman/tableeditview.h"
#include "textview/blocks/ideaeditorwidget.h"
#include "textview/blocks/texteditribbonviewhelper.h"
#include "windows/viewmanager.h"

#include <QPointer>

class QMimeData;

namespace Orbel::DocUI {
class IdeaTableEditWidget;
class IdeaTextEditWidget;
} // namespace Orbel::DocUI

namespace Orbel::TView {

// The body of an idea's block: a text idea's rich text or a table idea's
// table edited in place. While the focus is in it, it is the Edit, table,
// undo, ribbon and document manager's view, and routes their commands to
// the text or the table by the idea's kind; a kind without an in-place
// editor here shows no body.
class IdeaBodyEditor : public IdeaEditorWidget,
                       public DocMan::DocView,
                       public EditMan::EditView,
                       public OpMan::UndoView,
                       public TextEditRibbonViewHelper,
                       public TableMan::TableEditView,
                       public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    IdeaBodyEditor(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                   Document::Node* documentNode, const QUuid& ideaId, int layer);
    ~IdeaBodyEditor() override;

    // The in-place editor of a hyperlink idea's link; null for other kinds.
    QWidget* hyperlinkView() const { return m_hyperlinkView; }
    // The embedded views of the reference, image, list, bibliography and
    // contents kinds (ideabodyeditor_views.cpp); null for other kinds.
    QWidget* referenceView() const { return m_referenceView; }
    QWidget* bibliographyView() const { return m_bibliographyView; }
    QWidget* tocView() const { return m_tocView; }
    QWidget* imageView() const { return m_imageView; }
    QWidget* loiView() const { return m_loiView; }
    QWidget* lotView() const { return m_lotView; }
    // The one embedded view of those kinds that exists, or none.
    QWidget* embeddedView() const;

    QTextEdit* textEdit() const override;
    DocUI::IdeaTextEditWidget* textBody() const;
    // A table idea's table, edited in place; null for other kinds.
    DocUI::IdeaTableEditWidget* tableBody() const;
    int bodyKind() const { return m_bodyKind; }
    bool usesIdeaTitleColors() const override { return false; }
    bool shouldBeVisible() const override;
    void setLayer(int layer) override;

    virtual bool canIncreaseFontSize() const { return true; }
    virtual bool canDecreaseFontSize() const { return true; }
    virtual bool canInsertFromMimeData(const QMimeData* data) const;

    // --- Document view ---
    bool canImport(int importerType) const override;

    // --- Edit view (ideabodyeditor_edit.cpp) ---
    bool canCopy() const override { return true; }
    bool canPasteMimeData(const QMimeData* data) const override;
    bool canPaste() const override;
    bool canCut() const override;
    bool canDelete() const override;
    bool canSelectAll() const override;
    bool hasSelection() const override;
    bool isImageView() const override;
    bool canUseHighlighterPen() const override;
    bool canFormatText() const override;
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
    void setTextBackgroundColor(const QColor& color) override;
    void resetTextBackgroundColor() override;
    void increaseFontSize() override;
    void decreaseFontSize() override;
    bool isWholeTextSelected() const override;
    void setSubtreeTextFont(const QFont& font) override;
    void setSubtreeTextFontFamily(const QString& family) override;
    void setSubtreeTextPointSize(int size) override;
    void resetSubtreeTextBackgroundColor() override;
    bool canSetCharVerticalAlignment() const override;
    int charVerticalAlignment() const override;
    void setCharVerticalAlignment(int alignment) override;
    bool canSetTextAlignment() const override;
    int textAlignment() const override;
    void setTextAlignment(int alignment) override;
    bool canSetListStyle() const override;
    void setListStyle(int style) override;
    void removeListStyle() override;
    int listStyle() const override;
    bool canAddNote() const override;
    void editAddNote() override;
    bool canShowParagraphStructure() const override;
    void setShowParagraphStructure(bool show) override;
    bool showParagraphStructure() const override;

    // --- Undo view: the document's stack ---
    OrbelUtil::OperationStack* operationStack() const override;
    void undoViewHook() override {}
    void repairDocument(bool) override {}
    void clearUndoHistory() override {}
    bool undoesItself() const override { return false; }
    void undoInView() override {}

    QStringList ribbonPages() override;

    // --- Table view: a table idea's table ---
    bool canAddRow() const override;
    bool canRemoveRow() const override;
    bool canMoveRowUp() const override;
    bool canMoveRowDown() const override;
    bool canAddColumn() const override;
    bool canRemoveColumn() const override;
    bool canMoveColumnLeft() const override;
    bool canMoveColumnRight() const override;
    bool canEditCellProperties() const override;
    bool canEditTableProperties() const override;
    void addRow() override;
    void removeRow() override;
    void moveRowUp() override;
    void moveRowDown() override;
    void addColumn() override;
    void removeColumn() override;
    void moveColumnLeft() override;
    void moveColumnRight() override;
    void cellProperties() override;
    void tableProperties() override;

    // Clears the background highlights of the text.
    void clearTextBackgroundColor();

signals:
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void zoomChanged();
    void imageChanged();
    void anchorClicked(const QString& href);
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);
    void resetAllTextBackgroundColor();
    void undoPressed();
    void redoPressed();
    void selectionChanged(bool empty);

public slots:
    void setSafe() override {}
    void refresh(int hint) override;
    void refresh() { refresh(EverythingHint); }
    void editCopy() override;
    void editPaste(const QMimeData* data) override;
    void editCut() override;
    void editDelete() override;
    void editSelectAll() override;
    void handleCursorPositionChanged();
    void handleContentsChanged();
    void handleOnDeactivated() override;
    void handleIdeaNodeContentsChanged() override;
    void handleIdeaNodeTypeConverted() override;
    void handleIdeaNodeEditBodyTextAction(const QUuid& id, int layer) override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The text body of a text idea that may be edited, or none.
    DocUI::IdeaTextEditWidget* editableTextBody() const;
    // The table body of a table idea that may be edited, or none.
    DocUI::IdeaTableEditWidget* editableTableBody() const;
    // Runs a format change on the text or the table as one named undo step
    // on the idea.
    template <typename TextChange, typename TableChange>
    void grouped(TextChange textChange, TableChange tableChange);
    // Builds the table body of a table idea.
    void buildTableBody(Document::IdeaNode* bound);
    // The text ideas of the subtree on the layer, this one first.
    QList<Document::IdeaNode*> subtreeTextIdeas() const;

    // Puts the body's inner widget into the editor's column.
    void placeBody(QWidget* body);
    // Builds the embedded view of a reference, image, list, bibliography
    // or contents idea; false for another kind.
    bool buildEmbeddedView(int kind);
    void dropEmbeddedViews();

    QPointer<DocUI::IdeaTextEditWidget> m_textBody;
    QPointer<DocUI::IdeaTableEditWidget> m_tableBody;
    // A hyperlink idea's link, edited in place.
    QPointer<QWidget> m_hyperlinkView;
    int m_bodyKind = -1;
    // The embedded views of the other kinds; at most one is set.
    QPointer<QWidget> m_referenceView;
    QPointer<QWidget> m_bibliographyView;
    QPointer<QWidget> m_tocView;
    QPointer<QWidget> m_imageView;
    QPointer<QWidget> m_loiView;
    QPointer<QWidget> m_lotView;
};

} // namespace Orbel::TView
