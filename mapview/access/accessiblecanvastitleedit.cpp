/*
 * Lets a screen reader read, select and edit the text of a title editor embedded in the map, and
 * find it on the screen. Offsets are positions in the editor's plain text, checked by isRange()
 * before the ranged reads and edits, while changes to the text also have to pass isWritable().
 * Geometry takes one of two ways: an open editor is mapped through its graphics proxy, a closed
 * one through the area its idea or link gives in closedArea(). QTextEdit holds a single selection,
 * so the pairs a client adds are kept beside it in m_selections, and the latest one set is shown
 * in the widget.
 */
#include "mapview/access/accessiblecanvastitleedit.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitletextedit.h"
#include "mapview/items/canvastitleedit.h"
#include "model/node/drawablenode.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Orbel::MMView {

namespace {

// Which unit unitAround() returns: the one ending at the offset, the one holding it, or the one
// from the offset onwards.
enum Side
{
    Before,
    At,
    After
};

// Two hexadecimal digits a component: "#ff0ff" would read two ways.
QString colourText(const QColor& colour)
{
    // An invalid colour, such as one a format never set, is written as black. The padding makes
    // (255, 0, 15) "#ff000f"; alpha is dropped.
    const QColor rgb = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
}

// Finds a unit of the text and writes its bounds, the end being one past the last character. Both
// bounds are set to -1 first, so a refused call leaves them so and returns an empty string. An
// offset equal to the length is accepted, since the caret can stand there.
QString unitAround(const QString& text, int offset, QAccessible::TextBoundaryType boundary, Side side,
                   int* startOffset, int* endOffset)
{
    *startOffset = -1;
    *endOffset = -1;
    const int length = int(text.size());
    if (offset < 0 || offset > length)
        return {};
    if (boundary == QAccessible::ParagraphBoundary) {
        // A title is one paragraph.
        const int start = side == After ? offset : 0;
        // For "abcdef" and offset 2, Before gives 0 to 2 "ab", At gives 0 to 6, and After gives 2
        // to 6 "cdef".
        const int end = side == Before ? offset : length;
        *startOffset = start;
        *endOffset = end;
        return text.mid(start, end - start);
    }
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
    case QAccessible::CharBoundary:
        type = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        type = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    // Other boundaries, lines among them, are not offered: the bounds stay -1.
    default:
        return {};
    }
    QTextBoundaryFinder finder(type, text);
    int start = offset;
    int end = offset;
    if (side == Before || side == At) {
        finder.setPosition(offset);
        // Before steps back in every case; At does so only from inside a unit, or it would return
        // the unit before the one that starts at the offset. The word boundaries of "red car" are
        // 0, 3, 4 and 7: At with offset 5 goes back to 4 and gives "car", while Before with offset
        // 4 gives the space from 3 to 4.
        if (side == Before || !finder.isAtBoundary()) {
            const qsizetype previous = finder.toPreviousBoundary();
            // No boundary lies before offset 0, so Before gives the empty range 0 to 0 there.
            start = previous < 0 ? 0 : int(previous);
        }
    }
    if (side == At || side == After) {
        // After skips the step above and arrives with the finder still at the beginning of the
        // text. With offset 5 in "red car" it runs from 5 to 7 and gives "ar".
        finder.setPosition(offset);
        const qsizetype next = finder.toNextBoundary();
        end = next < 0 ? length : int(next);
    }
    *startOffset = start;
    *endOffset = end;
    return text.mid(start, end - start);
}

// The format of the character at the position (a cursor after it).
QTextCharFormat formatOfCharacter(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    // The position must be below the text's length, or the cursor would be sent past the end.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

// The owner comes twice, as the canvas item and as the QGraphicsObject whose lifetime guards it.
// The view is looked up only here: without a scene at this moment the editor has no rectangle on
// the screen later.
AccessibleCanvasTitleEdit::AccessibleCanvasTitleEdit(QTextEdit* edit, CanvasItem* owner, QGraphicsObject* ownerObject)
    : QAccessibleObject(edit)
    , m_edit(edit)
    , m_ownerObject(ownerObject)
    , m_owner(owner)
    , m_canvas(owner ? owner->canvas() : nullptr)
    , m_node(owner ? owner->node() : nullptr)
{
    const QGraphicsScene* scene = ownerObject ? ownerObject->scene() : nullptr;
    if (scene && !scene->views().isEmpty())
        m_canvasView = qobject_cast<CanvasView*>(scene->views().first());
}

CanvasItem* AccessibleCanvasTitleEdit::owner() const
{
    // The raw pointer may dangle once the graphics object is destroyed, so it is handed out only
    // while the guarded one is set.
    return m_ownerObject ? m_owner : nullptr;
}

bool AccessibleCanvasTitleEdit::isValid() const
{
    // Stays true after the editor is gone; the methods check edit() and owner() and give empty
    // answers then.
    return true;
}

QAccessibleInterface* AccessibleCanvasTitleEdit::focusChild() const
{
    return nullptr;
}

QAccessibleInterface* AccessibleCanvasTitleEdit::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface* AccessibleCanvasTitleEdit::child(int) const
{
    return nullptr;
}

int AccessibleCanvasTitleEdit::childCount() const
{
    return 0;
}

int AccessibleCanvasTitleEdit::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* AccessibleCanvasTitleEdit::parent() const
{
    // The tree runs from the view to the item to this editor, which has no children of its own.
    CanvasItem* item = owner();
    return item ? item->accessibleInterface() : nullptr;
}

QString AccessibleCanvasTitleEdit::text(QAccessible::Text t) const
{
    const QTextEdit* widget = edit();
    if (!widget)
        return {};
    // The two editor classes are told apart by cast. An editor of neither class has an empty name
    // and description but still a value.
    const auto* idea = qobject_cast<const CanvasIdeaTitleTextEdit*>(widget);
    const auto* link = qobject_cast<const CanvasLinkTitleTextEdit*>(widget);
    switch (t) {
    case QAccessible::Name:
        return idea ? idea->accessibleTitleName() : link ? link->accessibleTitleName() : QString();
    case QAccessible::Description:
    case QAccessible::Help:
        return idea ? idea->accessibleTitleDescription() : link ? link->accessibleTitleDescription() : QString();
    case QAccessible::Value:
        return widget->toPlainText();
    case QAccessible::Accelerator:
        return QStringLiteral("Return");
    default:
        return {};
    }
}

void AccessibleCanvasTitleEdit::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value || !isWritable())
        return;
    // Replaces the whole document and clears its undo history, unlike replaceText(), which edits a
    // range through a cursor. isWritable() has already made sure that the editor exists.
    edit()->setPlainText(text);
}

QAccessible::Role AccessibleCanvasTitleEdit::role() const
{
    return QAccessible::EditableText;
}

QAccessible::State AccessibleCanvasTitleEdit::state() const
{
    const QTextEdit* widget = edit();
    if (!widget)
        return {};
    QAccessible::State state;
    if (const auto* idea = qobject_cast<const CanvasIdeaTitleTextEdit*>(widget))
        state = idea->accessibleTitleState();
    else if (const auto* link = qobject_cast<const CanvasLinkTitleTextEdit*>(widget))
        state = link->accessibleTitleState();
    // Set after the editor's own state has been copied in, so these flags win over it.
    state.focusable = true;
    state.selectable = true;
    state.editable = true;
    state.selectableText = true;
    const CanvasItem* item = owner();
    // The counterpart of the item's state, which gives up the focus while its editor is open.
    state.focused = item && item->isTitleEditOpen();
    state.selected = item && item->isSelected();
    return state;
}

QColor AccessibleCanvasTitleEdit::foregroundColor() const
{
    return Qt::black;
}

QColor AccessibleCanvasTitleEdit::backgroundColor() const
{
    return Qt::white;
}

void* AccessibleCanvasTitleEdit::interface_cast(QAccessible::InterfaceType type)
{
    // This object has several base classes at different addresses, and the caller turns the void
    // pointer straight back into the requested one. The cast to that base must therefore come
    // before the conversion to void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return nullptr;
}

// --- Geometry -------------------------------------------------------------------------

QGraphicsView* AccessibleCanvasTitleEdit::rectView() const
{
    return m_canvasView.data();
}

QRect AccessibleCanvasTitleEdit::ownerAreaToScreen(const QRectF& area) const
{
    const QGraphicsObject* item = m_ownerObject.data();
    const QGraphicsView* view = rectView();
    // The item may have left its scene since construction, and then there is nothing to map
    // through.
    if (!item || !item->scene() || !view || !view->viewport())
        return {};
    const QRectF inScene = item->mapToScene(area).boundingRect();
    const QRect inView = view->mapFromScene(inScene).boundingRect();
    const QWidget* port = view->viewport();
    return QRect(port->mapToGlobal(inView.topLeft()), port->mapToGlobal(inView.bottomRight()));
}

// Takes an area in the coordinates of the editor's viewport up through the embedded top widget,
// the proxy, the scene and the map's viewport to the screen. The result is empty when the editor
// is not embedded in a scene.
QRect AccessibleCanvasTitleEdit::editAreaToScreen(const QRectF& area) const
{
    const QTextEdit* widget = edit();
    const QGraphicsView* view = rectView();
    const QWidget* top = widget ? widget->window() : nullptr;
    const QGraphicsProxyWidget* proxy = top ? top->graphicsProxyWidget() : nullptr;
    if (!proxy || !proxy->scene() || !view || !view->viewport())
        return {};
    const QWidget* port = widget->viewport();
    // The proxy's own coordinates are those of the widget it embeds.
    const QRectF inTop(port->mapTo(top, area.topLeft()), port->mapTo(top, area.bottomRight()));
    const QRectF inScene = proxy->mapToScene(inTop).boundingRect();
    // The view's mapFromScene() would round to whole pixels here; the transform keeps fractions,
    // so rounding happens once, at the end.
    const QRectF inView = view->viewportTransform().mapRect(inScene);
    const QWidget* viewPort = view->viewport();
    return QRectF(viewPort->mapToGlobal(inView.topLeft()), viewPort->mapToGlobal(inView.bottomRight())).toRect();
}

// The way of editAreaToScreen() backwards, for a point. On false the output is left untouched, so
// the caller must not read it.
bool AccessibleCanvasTitleEdit::screenToEdit(const QPoint& screen, QPointF* inEditViewport) const
{
    const QTextEdit* widget = edit();
    const QGraphicsView* view = rectView();
    const QWidget* top = widget ? widget->window() : nullptr;
    const QGraphicsProxyWidget* proxy = top ? top->graphicsProxyWidget() : nullptr;
    if (!proxy || !proxy->scene() || !view || !view->viewport())
        return false;
    bool invertible = false;
    // A view scaled to nothing has no inverse, and no place in the scene belongs to the point.
    const QTransform toScene = view->viewportTransform().inverted(&invertible);
    if (!invertible)
        return false;
    const QPointF inViewPort = view->viewport()->mapFromGlobal(QPointF(screen));
    const QPointF inTop = proxy->mapFromScene(toScene.map(inViewPort));
    *inEditViewport = widget->viewport()->mapFrom(top, inTop);
    return true;
}

QRect AccessibleCanvasTitleEdit::rect() const
{
    const CanvasItem* item = owner();
    if (!item || !edit())
        return {};
    // An open editor is measured by its live viewport. A closed one has its place given by
    // closedArea(), in the owner's coordinates.
    if (item->isTitleEditOpen()) {
        const QWidget* port = edit()->viewport();
        return editAreaToScreen(QRectF(port->rect()));
    }
    return ownerAreaToScreen(closedArea());
}

QRect AccessibleCanvasTitleEdit::characterRect(int offset) const
{
    QTextEdit* widget = edit();
    // The end of the text is a caret place but not a character, so an offset equal to the count
    // has no rectangle.
    if (!widget || offset < 0 || offset >= characterCount())
        return {};
    // A cursor of its own measures the places; the user's caret and selection stay where they are.
    QTextCursor cursor(widget->document());
    cursor.setPosition(offset);
    const QRect before = widget->cursorRect(cursor);
    cursor.setPosition(offset + 1);
    // The box runs from the caret before the character to the caret after it. With carets at x 10
    // and 18, top 0 and bottom 15, it is 8 wide and 16 high: bottom() is the last pixel row, hence
    // the added 1.
    const QRect after = widget->cursorRect(cursor);
    // A character wrapped to the next line ends at its line's start: its
    // box is the cursor's place before it, as wide as the font says.
    QRectF box = before.top() == after.top() && after.left() >= before.left()
                     ? QRectF(QPointF(before.left(), before.top()), QPointF(after.left(), before.bottom() + 1))
                     : QRectF(before);
    // Two caret places at the same x would give a box without width.
    if (box.width() < 1)
        box.setWidth(1);
    return editAreaToScreen(box);
}

int AccessibleCanvasTitleEdit::offsetAtPoint(const QPoint& point) const
{
    QTextEdit* widget = edit();
    QPointF local;
    if (!widget || !screenToEdit(point, &local))
        return -1;
    // The cursor position nearest the point lies after the character when
    // the point is on its right half: the character under the point is
    // the one whose box holds it.
    const int nearest = widget->cursorForPosition(local.toPoint()).position();
    // Take character 3 with its box from x 10 to 18. A point at 16 is nearer the right edge, so
    // the nearest position is 4 and candidate 3 matches. A point at 12 gives position 3: candidate
    // 2 ends at 10 and fails, and candidate 3 matches.
    for (const int candidate : {nearest - 1, nearest}) {
        if (candidate < 0 || candidate >= characterCount())
            continue;
        QTextCursor cursor(widget->document());
        cursor.setPosition(candidate);
        const QRect before = widget->cursorRect(cursor);
        cursor.setPosition(candidate + 1);
        const QRect after = widget->cursorRect(cursor);
        if (before.top() == after.top() && local.x() >= before.left() && local.x() < after.left()
            && local.y() >= before.top() && local.y() <= before.bottom())
            return candidate;
    }
    // No box holds the point, for instance beyond the end of a line. The nearest caret position is
    // returned, which can equal characterCount().
    return nearest;
}

void AccessibleCanvasTitleEdit::scrollToSubstring(int startIndex, int endIndex)
{
    if (!isRange(startIndex, endIndex))
        return;
    // The widget scrolls to its caret, so the range is selected first: this replaces the user's
    // selection and leaves the caret at the end of the range, which is the part brought into view.
    select(startIndex, endIndex);
    edit()->ensureCursorVisible();
}

// --- Text -----------------------------------------------------------------------------

bool AccessibleCanvasTitleEdit::isRange(int start, int end) const
{
    // True also promises that the editor exists, and callers use edit() unchecked after it. Empty
    // ranges count, as does the end of the text: with 5 characters (5, 5) passes and (2, 6) does
    // not.
    return edit() && start >= 0 && start <= end && end <= characterCount();
}

bool AccessibleCanvasTitleEdit::isWritable() const
{
    // True promises an existing editor, as isRange() does. A missing canvas or node does not
    // refuse.
    const QTextEdit* widget = edit();
    if (!widget || widget->isReadOnly())
        return false;
    // A typed title would be refused too.
    if (m_canvas && m_canvas->isReadOnly())
        return false;
    return !(m_node && m_node->isLocked());
}

void AccessibleCanvasTitleEdit::select(int start, int end)
{
    QTextCursor cursor = edit()->textCursor();
    // The first call drops the old anchor, the second moves only the caret. The range must have
    // been checked already.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit()->setTextCursor(cursor);
}

int AccessibleCanvasTitleEdit::characterCount() const
{
    const QTextEdit* widget = edit();
    // Counts UTF-16 units, as QTextCursor positions do, so a character outside the basic plane
    // counts as 2.
    return widget ? int(widget->toPlainText().size()) : 0;
}

QString AccessibleCanvasTitleEdit::text(int startOffset, int endOffset) const
{
    if (!isRange(startOffset, endOffset))
        return {};
    // The range 1 to 3 of "title" gives "it".
    return edit()->toPlainText().mid(startOffset, endOffset - startOffset);
}

void AccessibleCanvasTitleEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = -1;
    *endOffset = -1;
    if (!edit() || selectionIndex < 0)
        return;
    // Stored pairs come before the widget's own selection. A pair 4 to 9 reads as 4 to 6 once the
    // text has shrunk to 6 characters.
    if (selectionIndex < m_selections.size()) {
        // Stored before a later edit: never beyond the text as it is now.
        const int length = characterCount();
        *startOffset = qBound(0, m_selections.at(selectionIndex).first, length);
        *endOffset = qBound(0, m_selections.at(selectionIndex).second, length);
        return;
    }
    const QTextCursor cursor = edit()->textCursor();
    if (selectionIndex == 0 && m_selections.isEmpty() && cursor.hasSelection()) {
        *startOffset = cursor.position();
        *endOffset = cursor.anchor();
    }
}

int AccessibleCanvasTitleEdit::selectionCount() const
{
    if (!edit())
        return 0;
    // The widget shows one of the stored pairs, so its selection is counted only when none are
    // stored.
    if (!m_selections.isEmpty())
        return int(m_selections.size());
    return edit()->textCursor().hasSelection() ? 1 : 0;
}

void AccessibleCanvasTitleEdit::addSelection(int startOffset, int endOffset)
{
    if (!isRange(startOffset, endOffset))
        return;
    m_selections.append({startOffset, endOffset});
    // The widget can show just one selection: the newest pair replaces the one before on the
    // screen, while both stay in the list.
    select(startOffset, endOffset);
}

void AccessibleCanvasTitleEdit::removeSelection(int selectionIndex)
{
    if (!edit() || selectionIndex < 0)
        return;
    // An index past the stored pairs removes nothing from the list; with an empty list, index 0
    // can still mean the widget's selection below.
    if (selectionIndex < m_selections.size())
        m_selections.removeAt(selectionIndex);
    if (selectionIndex == 0) {
        QTextCursor cursor = edit()->textCursor();
        // Drops the anchor and leaves the caret in its place.
        cursor.clearSelection();
        edit()->setTextCursor(cursor);
    }
}

void AccessibleCanvasTitleEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // An index one past the stored pairs adds one; further ones are no pair.
    if (selectionIndex < 0 || selectionIndex > m_selections.size() || !isRange(startOffset, endOffset))
        return;
    // With two stored pairs, index 2 adds a third, and index 3 was refused above.
    if (selectionIndex == m_selections.size())
        m_selections.append({startOffset, endOffset});
    else
        m_selections[selectionIndex] = {startOffset, endOffset};
    select(startOffset, endOffset);
}

int AccessibleCanvasTitleEdit::cursorPosition() const
{
    const QTextEdit* widget = edit();
    return widget ? widget->textCursor().position() : 0;
}

void AccessibleCanvasTitleEdit::setCursorPosition(int position)
{
    // The empty range lets the caret stand after the last character as well.
    if (!isRange(position, position))
        return;
    QTextCursor cursor = edit()->textCursor();
    // Moves the anchor along, so a selection in the widget ends; the stored pairs are not touched.
    cursor.setPosition(position);
    edit()->setTextCursor(cursor);
}

QString AccessibleCanvasTitleEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                    int* startOffset, int* endOffset) const
{
    // Without an editor the offset is passed as -1, which unitAround() refuses. Offset 0 would be
    // valid in an empty text and give bounds of 0 instead of -1.
    return unitAround(edit() ? edit()->toPlainText() : QString(), edit() ? offset : -1, boundaryType, Before,
                      startOffset, endOffset);
}

QString AccessibleCanvasTitleEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                   int* startOffset, int* endOffset) const
{
    return unitAround(edit() ? edit()->toPlainText() : QString(), edit() ? offset : -1, boundaryType, After,
                      startOffset, endOffset);
}

QString AccessibleCanvasTitleEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const
{
    return unitAround(edit() ? edit()->toPlainText() : QString(), edit() ? offset : -1, boundaryType, At,
                      startOffset, endOffset);
}

QString AccessibleCanvasTitleEdit::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = -1;
    *endOffset = -1;
    const int length = characterCount();
    // Unlike the text units, this needs a character at the offset, so the end of the text is
    // refused.
    if (!edit() || offset < 0 || offset >= length)
        return {};
    QTextDocument* document = edit()->document();
    const QTextCharFormat format = formatOfCharacter(document, offset);
    int end = offset + 1;
    // Grows the run both ways while the format stays equal. If only characters 2 and 3 of "abcdef"
    // are bold, offset 3 gives start 2 and an end of 4, one past the run.
    while (end < length && formatOfCharacter(document, end) == format)
        ++end;
    int start = offset;
    while (start > 0 && formatOfCharacter(document, start - 1) == format)
        --start;
    *startOffset = start;
    *endOffset = end - 1;
    const QFont font = format.font();
    // All five values go into one arg() call, so a percent sign in a font's family name is not
    // taken for a later placeholder.
    return QStringLiteral("Font: %1, Font Size: %2, Color: %3, Underline Color: %4, Background Color: %5")
        .arg(font.family(), QString::number(font.pointSizeF()), colourText(format.foreground().color()),
             colourText(format.underlineColor()), colourText(format.background().color()));
}

void AccessibleCanvasTitleEdit::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void AccessibleCanvasTitleEdit::insertText(int offset, const QString& text)
{
    // An empty range selects nothing, so the text goes in before the character at the offset.
    replaceText(offset, offset, text);
}

void AccessibleCanvasTitleEdit::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (!isRange(startOffset, endOffset) || !isWritable())
        return;
    // A separate cursor leaves the user's own selection out of the edit. Inserting replaces what
    // this cursor has selected: "abcd" with 1 to 3 replaced by "X" becomes "aXd", and an empty
    // text deletes.
    QTextCursor cursor(edit()->document());
    cursor.setPosition(startOffset);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

// --- The two editors ------------------------------------------------------------------

AccessibleCanvasIdeaTitleEdit::AccessibleCanvasIdeaTitleEdit(CanvasIdeaTitleTextEdit* edit, CanvasIdeaNode* owner)
    : AccessibleCanvasTitleEdit(edit, owner, owner)
    , m_idea(owner)
{
}

QRectF AccessibleCanvasIdeaTitleEdit::closedArea() const
{
    const CanvasIdeaNode* idea = m_idea.data();
    const CanvasIdeaTitle* title = idea ? idea->titleItem() : nullptr;
    if (!title)
        return {};
    // The text's rectangle is in the title item's coordinates, but the caller maps from the
    // idea's, so it is converted here.
    return title->mapRectToItem(idea, title->textRect());
}

AccessibleCanvasLinkTitleEdit::AccessibleCanvasLinkTitleEdit(CanvasLinkTitleTextEdit* edit, CanvasLinkNode* owner)
    : AccessibleCanvasTitleEdit(edit, owner, owner)
    , m_link(owner)
{
}

QRectF AccessibleCanvasLinkTitleEdit::closedArea() const
{
    const CanvasLinkNode* link = m_link.data();
    const QTextEdit* widget = edit();
    if (!link || !widget)
        return {};
    // A link's area is the editor's size centred on the title point: 80 by 20 around (100, 50)
    // covers (60, 40) to (140, 60).
    QRectF area(QPointF(0, 0), QSizeF(widget->size()));
    area.moveCenter(QPointF(link->titlePoint()));
    return area;
}

} // namespace Orbel::MMView
