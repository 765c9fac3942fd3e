// Small views that answer the editing interfaces over their own settable
// answers and record every call, for the manager tests until the real
// text views come.
#pragma once

#include "app/editman/editview.h"
#include "app/findman/findview.h"
#include "app/ideastatusman/ideastatusview.h"
#include "editing/tableman/tableeditview.h"

#include <QList>
#include <QPointer>

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace Orbel::Document {
// Forward declarations are enough for the pointers used here; the .cpp includes the full types to
// walk the nodes.
class DocumentObj;
class IdeaNode;
} // namespace Orbel::Document

namespace Orbel::Test {

// A focusable widget that is an edit view. Every operation that changes
// something appends "name(argument)" to calls.
class TestEditView : public QWidget, public EditMan::EditView
{
    Q_OBJECT

public:
    // With registerNow the view registers its focus with the window's Edit
    // manager, as every real view does.
    TestEditView(QObject* container, QWidget* parent, bool registerNow = true);
    ~TestEditView() override;

    // The answers; all "nothing possible" to begin with.
    bool copyAnswer = false;
    // Tests write these flags directly. Writing one emits nothing, so call announce() afterwards
    // when a listener should ask again.
    bool cutAnswer = false;
    bool pasteAnswer = false;
    bool pasteAtPosAnswer = false;
    // Unlike the flags around it this one starts true, so canPasteMimeData() accepts whatever it
    // is given until a test clears it. canPaste() does not look at it and follows pasteAnswer.
    bool pasteMimeAnswer = true;
    bool deleteAnswer = false;
    bool selectAllAnswer = false;
    // Separate from copyAnswer and cutAnswer, so a test that wants a consistent selection has to
    // set all of them.
    bool selectionAnswer = false;
    bool imageViewAnswer = false;
    bool highlighterAnswer = false;
    bool formatTextAnswer = false;
    bool charAlignmentAnswer = false;
    bool verticalAlignmentAnswer = false;
    bool textAlignmentAnswer = false;
    bool listStyleAnswer = false;
    bool notesAnswer = false;
    bool nextNoteAnswer = false;
    bool previousNoteAnswer = false;
    bool structureAnswer = false;
    // setShowParagraphStructure() only records its call. A test that wants the view to look
    // switched sets this flag itself.
    bool structureShown = false;
    bool wholeTextAnswer = false;
    // Not derived from font: currentFontFamily() returns this string, and currentFontPointSize()
    // the number below, whatever font holds. Set them together when they should agree.
    QString family;
    int pointSize = -1;
    // The three style states are handed back exactly as set, and setTextBold() and its siblings
    // leave them alone.
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int charAlignment = 0;
    int alignment = 0;
    int list = 0;
    // The zoom commands do not move this factor; imageZoomFactor() keeps returning it until a test
    // assigns another.
    double zoom = 1.0;
    EditMan::FormatValue<QFont> font{QFont(), true};
    EditMan::FormatValue<QColor> color{QColor(Qt::black), true};

    // Holds the commands in the order they arrived; queries leave no entry. It grows until a test
    // clears it, so clear it between steps when only the latest commands matter.
    QStringList calls;
    // How often canPasteMimeData and canCopy were asked (canCopy: once per
    // update).
    int pasteQuestions = 0;
    // Mutable because canCopy() is const and has to count.
    mutable int copyQuestions = 0;

    // Emits stateChanged, as a view does when its answers change.
    void announce() { emit stateChanged(); }

    // The count stands for the number of updates only as long as the asking manager puts this
    // question once in each.
    bool canCopy() const override
    {
        ++copyQuestions;
        return copyAnswer;
    }
    // Commands without an argument are recorded as the bare name, with no parentheses.
    void editCopy() override { calls << QStringLiteral("editCopy"); }
    bool canPasteMimeData(const QMimeData* data) const override;
    bool canPaste() const override { return pasteAnswer; }
    bool canPasteAtPos() const override { return pasteAtPosAnswer; }
    // The two paste commands are defined in the .cpp, which includes QMimeData to read the text.
    void editPaste(const QMimeData* data) override;
    void editPasteAtPos(const QMimeData* data) override;
    bool canCut() const override { return cutAnswer; }
    // Recorded even when cutAnswer is false: commands do not check their flag, so an entry shows
    // that the caller went ahead.
    void editCut() override { calls << QStringLiteral("editCut"); }
    bool canDelete() const override { return deleteAnswer; }
    void editDelete() override { calls << QStringLiteral("editDelete"); }
    bool canSelectAll() const override { return selectAllAnswer; }
    void editSelectAll() override { calls << QStringLiteral("editSelectAll"); }
    void editUnselectAll() override { calls << QStringLiteral("editUnselectAll"); }
    bool hasSelection() const override { return selectionAnswer; }
    bool isImageView() const override { return imageViewAnswer; }
    bool canUseHighlighterPen() const override { return highlighterAnswer; }
    void editSaveImage() override { calls << QStringLiteral("editSaveImage"); }
    void editOpenImage() override { calls << QStringLiteral("editOpenImage"); }
    void editZoomImageIn() override { calls << QStringLiteral("editZoomImageIn"); }
    void editZoomImageOut() override { calls << QStringLiteral("editZoomImageOut"); }
    void editZoomImageToFit() override { calls << QStringLiteral("editZoomImageToFit"); }
    // The text goes into the entry unparsed: "150%" is recorded as "setImageZoom(150%)".
    void setImageZoom(const QString& percent) override { calls << QStringLiteral("setImageZoom(%1)").arg(percent); }
    double imageZoomFactor() const override { return zoom; }
    bool canFormatText() const override { return formatTextAnswer; }
    EditMan::FormatValue<QFont> currentFont() const override { return font; }
    QString currentFontFamily() const override { return family; }
    int currentFontPointSize() const override { return pointSize; }
    EditMan::FormatValue<QColor> currentTextColor() const override { return color; }
    int boldState() const override { return bold; }
    int italicState() const override { return italic; }
    int underlineState() const override { return underline; }
    // The parameter has the name of the member font, as family and color do below. The definitions
    // call it chosen, so the members are not hidden there.
    void setTextFont(const QFont& font) override;
    void setTextFontFamily(const QString& family) override;
    // A bool is written as a number, so the entry to expect is "setTextBold(1)" or
    // "setTextBold(0)", not true or false.
    void setTextBold(bool on) override { calls << QStringLiteral("setTextBold(%1)").arg(on); }
    void setTextItalic(bool on) override { calls << QStringLiteral("setTextItalic(%1)").arg(on); }
    void setTextUnderline(bool on) override { calls << QStringLiteral("setTextUnderline(%1)").arg(on); }
    void setTextPointSize(int size) override { calls << QStringLiteral("setTextPointSize(%1)").arg(size); }
    void setTextColor(const QColor& color) override;
    void setTextBackgroundColor(const QColor& color) override;
    void resetTextBackgroundColor() override { calls << QStringLiteral("resetTextBackgroundColor"); }
    void increaseFontSize() override { calls << QStringLiteral("increaseFontSize"); }
    void decreaseFontSize() override { calls << QStringLiteral("decreaseFontSize"); }
    bool isWholeTextSelected() const override { return wholeTextAnswer; }
    // The subtree commands record names of their own, so a test can tell whether a format went to
    // the text alone or to the whole subtree.
    void setSubtreeTextFont(const QFont& font) override;
    void setSubtreeTextFontFamily(const QString& family) override;
    void setSubtreeTextPointSize(int size) override;
    void resetSubtreeTextBackgroundColor() override { calls << QStringLiteral("resetSubtreeTextBackgroundColor"); }
    // Character, vertical and text alignment each have their own flag, so one can be possible
    // while the others are not.
    bool canSetCharVerticalAlignment() const override { return charAlignmentAnswer; }
    int charVerticalAlignment() const override { return charAlignment; }
    void setCharVerticalAlignment(int value) override;
    bool canSetVerticalAlignment() const override { return verticalAlignmentAnswer; }
    bool canSetTextAlignment() const override { return textAlignmentAnswer; }
    int textAlignment() const override { return alignment; }
    // Records the value without storing it; textAlignment() still returns alignment.
    void setTextAlignment(int value) override { calls << QStringLiteral("setTextAlignment(%1)").arg(value); }
    bool canSetListStyle() const override { return listStyleAnswer; }
    void setListStyle(int style) override { calls << QStringLiteral("setListStyle(%1)").arg(style); }
    int listStyle() const override { return list; }
    bool canAddNote() const override { return notesAnswer; }
    void editAddNote() override { calls << QStringLiteral("editAddNote"); }
    // The two note flags are independent: next true with previous false stands for the first note,
    // both true for one in the middle.
    bool hasNextNote() const override { return nextNoteAnswer; }
    void editNextNote() override { calls << QStringLiteral("editNextNote"); }
    bool hasPreviousNote() const override { return previousNoteAnswer; }
    void editPreviousNote() override { calls << QStringLiteral("editPreviousNote"); }
    bool canShowParagraphStructure() const override { return structureAnswer; }
    void setShowParagraphStructure(bool show) override;
    bool showParagraphStructure() const override { return structureShown; }

signals:
    // Declared in the widget, because QWidget supplies the QObject part. This class itself emits
    // only stateChanged, from announce().
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void stateChanged();
    void zoomChanged();
    void imageChanged();
};

// A focusable widget over a real document that answers the find, marker
// and table commands: it searches the ideas' titles, reads and sets the
// markers of the selected ideas, and answers the table queries from
// settable flags. Every command appends its name to calls.
class TestDocumentView : public QWidget,
                         public FindMan::FindView,
                         public IdeaStatusMan::IdeaStatusView,
                         public TableMan::TableEditView
{
    Q_OBJECT

public:
    // The container is passed on to all three interfaces. The document is watched but not owned,
    // and may be null.
    TestDocumentView(QObject* container, Document::DocumentObj* document, QWidget* parent);
    ~TestDocumentView() override;

    // The document's ideas, selected or all.
    QList<Document::IdeaNode*> ideas(bool selectedOnly) const;

    // Read by canFind() alone; find() searches even when this is false.
    bool findable = true;
    // The ten table answers in the order of the table queries.
    QList<bool> tableAnswers = QList<bool>(10, false);
    QStringList calls;

    // One stateChanged serves the find, marker and table interfaces alike.
    void announce() { emit stateChanged(); }

    // --- FindView ---
    QString selectedText() const override { return {}; }
    bool canFind() const override { return findable; }
    // These three answers are constant and have no flag to change them.
    bool extraQueryA() const override { return false; }
    bool extraQueryB() const override { return true; }
    bool extraQueryC() const override { return true; }
    // Searches every idea's title, selected or not, and does not move the selection to a match.
    int find(const QString& what, int how) override;
    // No search state is kept, so there is nothing to reset beyond recording the call.
    void clearFind() override { calls << QStringLiteral("clearFind"); }

    // --- IdeaStatusView ---
    int ideaStatus() const override;
    // Read from the model instead of a flag: true as soon as one idea is selected.
    bool canSetIdeaStatus() const override;
    // Unlike the table commands, this one really changes the document, giving the status to every
    // selected idea.
    void setIdeaStatus(int status) override;
    // Null when there is no document or it has no settings, so callers have to check.
    Document::IdeaMapStyle* ideaMapStyle() const override;

    // --- TableEditView ---
    bool canAddRow() const override { return tableAnswers.at(0); }
    // The position in tableAnswers is fixed: 0 to 3 are for rows, 4 to 7 for columns, 8 for the
    // cell and 9 for the table. A list assigned by a test needs all ten entries, because at()
    // requires a valid index.
    bool canRemoveRow() const override { return tableAnswers.at(1); }
    bool canMoveRowUp() const override { return tableAnswers.at(2); }
    bool canMoveRowDown() const override { return tableAnswers.at(3); }
    bool canAddColumn() const override { return tableAnswers.at(4); }
    bool canRemoveColumn() const override { return tableAnswers.at(5); }
    bool canMoveColumnLeft() const override { return tableAnswers.at(6); }
    bool canMoveColumnRight() const override { return tableAnswers.at(7); }
    bool canEditCellProperties() const override { return tableAnswers.at(8); }
    bool canEditTableProperties() const override { return tableAnswers.at(9); }
    // The table commands only record their name. No table is touched and the matching flag is not
    // checked.
    void addRow() override { calls << QStringLiteral("addRow"); }
    void removeRow() override { calls << QStringLiteral("removeRow"); }
    void moveRowUp() override { calls << QStringLiteral("moveRowUp"); }
    void moveRowDown() override { calls << QStringLiteral("moveRowDown"); }
    void addColumn() override { calls << QStringLiteral("addColumn"); }
    void removeColumn() override { calls << QStringLiteral("removeColumn"); }
    void moveColumnLeft() override { calls << QStringLiteral("moveColumnLeft"); }
    void moveColumnRight() override { calls << QStringLiteral("moveColumnRight"); }
    // Recorded like the others, with no dialog opened, so a test does not have to close one.
    void cellProperties() override { calls << QStringLiteral("cellProperties"); }
    void tableProperties() override { calls << QStringLiteral("tableProperties"); }

signals:
    // Of these signals this class emits only stateChanged, from announce() and setIdeaStatus().
    void selectionChanged();
    void textChanged();
    void stateChanged();

private:
    // Becomes null when the document is deleted, so a view that outlives it finds no ideas and no
    // map style instead of following a dangling pointer.
    QPointer<Document::DocumentObj> m_document;
};

} // namespace Orbel::Test
