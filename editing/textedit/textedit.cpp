/*
 * A rich text editor that keeps a summary of the formats at its cursor or in its selection and
 * signals the properties that change. CacheBuilder merges character formats into one
 * EditFormatCache, fed by whole fragments or by single characters. Cursor, selection and text
 * signals lead to refreshEditCache(), which calls updateEditCache() only if the cursor, the
 * document or the text version differs from the state last used. The remaining methods edit
 * styles, lists and highlighting, handle the clipboard and context menu, and adapt key, focus,
 * resize and drop events according to member flags.
 */
#include "editing/textedit/textedit.h"

#include "core/uiutil/colorhelpers.h"
#include "model/spellcheckerinterface.h"
#include "widgets/textadapters/speechadapterregistry.h"
#include "widgets/textadapters/spelladapterregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>

#include <cmath>

namespace Orbel::TextEditUI {

namespace {

// Qt's documents give this character at the end of each block.
constexpr QChar ParagraphSeparator(0x2029);

int listStyleOf(const QTextBlock& block)
{
    // 0 means the block is in no list; Qt's own styles are negative, such as -4 for decimal
    // numbers.
    const QTextList* list = block.textList();
    return list ? int(list->format().style()) : 0;
}

QFont defaultFontOf(const QTextDocument* document)
{
    return document ? document->defaultFont() : QFont();
}

// Gathers the formats of the characters one by one: the first seeds the
// cache, each later one turns what differs into "mixed". Adding the same
// values again changes nothing, so a format met before (by its index in
// the document's format table) is skipped.
class CacheBuilder
{
public:
    explicit CacheBuilder(const QFont& defaultFont)
        : m_defaultFont(defaultFont)
    {
    }

    // False until a format has been added, which tells callers that the range held nothing to
    // read.
    bool seeded() const { return m_seeded; }
    const EditFormatCache& cache() const { return m_cache; }

    void add(const QTextCharFormat& format, int listStyle)
    {
        // Properties the character leaves unset come from the document.
        const QFont font = format.font().resolve(m_defaultFont);
        // An empty family means "mixed" in the cache, so a format that yields no name takes the
        // one of the document's font instead.
        QString family = UIUtil::primaryFontFamily(font);
        if (family.isEmpty())
            family = UIUtil::primaryFontFamily(m_defaultFont);
        merge(family, font, format.foreground().color(), int(format.verticalAlignment()), listStyle);
    }

    // A format of the document by its index; list styles are small
    // negative numbers and 0.
    void addIndexed(int formatIndex, const QTextCharFormat& format, int listStyle)
    {
        // The low eight bits hold the list style as an unsigned byte, the bits above it the format
        // index: index 5 with style -4 gives 5 * 256 + 252 = 1532. The style belongs in the key
        // because one character format can occur both inside and outside a list. Indices are those
        // of one document, so a builder must not be fed from two.
        const qint64 key = (qint64(formatIndex) << 8) | qint64(quint8(listStyle));
        if (m_merged.contains(key))
            return;
        m_merged.insert(key);
        add(format, listStyle);
    }

private:
    void merge(const QString& family, const QFont& font, const QColor& color, int alignment, int listStyle)
    {
        const int size = font.pointSize();
        // In Qt 6 weights, Medium (500) does not count as bold and DemiBold (600) does.
        const int bold = font.weight() > 500 ? 1 : 0;
        // Oblique counts as italic too.
        const int italic = font.style() != QFont::StyleNormal ? 1 : 0;
        const int underline = font.underline() ? 1 : 0;
        if (!m_seeded) {
            m_seeded = true;
            m_cache.family = family;
            m_cache.font = font;
            m_cache.fontValid = true;
            m_cache.size = size;
            m_cache.bold = bold;
            m_cache.italic = italic;
            m_cache.underline = underline;
            m_cache.color = color;
            m_cache.colorValid = true;
            m_cache.verticalAlignment = alignment;
            m_cache.listStyle = listStyle;
            return;
        }
        // Once cleared, the family stays empty whatever follows: families A, B, A end as mixed,
        // because the first test fails after B.
        if (!m_cache.family.isEmpty() && m_cache.family != family)
            m_cache.family.clear();
        mix(m_cache.size, size);
        mix(m_cache.bold, bold);
        mix(m_cache.italic, italic);
        mix(m_cache.underline, underline);
        mix(m_cache.verticalAlignment, alignment);
        mix(m_cache.listStyle, listStyle);
        // A font has no spare value for "mixed", so a flag beside it says so, and likewise for the
        // color below. Once the flag is false, later formats are not compared any more.
        if (m_cache.fontValid && font != m_cache.font) {
            m_cache.font = QFont();
            m_cache.fontValid = false;
        }
        if (m_cache.colorValid && color != m_cache.color) {
            m_cache.color = QColor();
            m_cache.colorValid = false;
        }
    }

    static void mix(int& cached, int value)
    {
        // The value -1 stands for "mixed" and is final: bold values 1, 0, 1 leave the cache at 1,
        // then -1, then -1.
        if (cached != -1 && cached != value)
            cached = -1;
    }

    QFont m_defaultFont;
    EditFormatCache m_cache;
    bool m_seeded = false;
    QSet<qint64> m_merged;
};

// Paragraph separators carry no character of their own: an empty paragraph
// counts with its block format, any other separator not at all.
void gatherSelection(QTextDocument* document, int start, int end, CacheBuilder& builder)
{
    // An empty or reversed range adds nothing and leaves the builder unseeded.
    if (start >= end)
        return;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const int list = listStyleOf(block);
        // A block's length includes its separator, so 1 means an empty paragraph.
        if (block.length() == 1) {
            if (block.position() >= start)
                builder.addIndexed(block.charFormatIndex(), block.charFormat(), list);
            continue;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // The first block may begin before the range, so fragments are tested against both
            // ends. For the range 5 to 8, a fragment at 2 of length 3 ends at 5 and is skipped,
            // one at 4 of length 3 counts, and one at 8 ends the walk through the block.
            const int from = fragment.position();
            if (from + fragment.length() <= start)
                continue;
            if (from >= end)
                break;
            builder.addIndexed(fragment.charFormatIndex(), fragment.charFormat(), list);
        }
    }
}

} // namespace

// Works by fragments, so the cost grows with the runs of equal format and not with the characters.
// A null document or an empty range returns the cache as it is before any format is merged.
EditFormatCache selectionFormat(QTextDocument* document, int start, int end)
{
    CacheBuilder builder(defaultFontOf(document));
    if (document)
        gatherSelection(document, start, end, builder);
    return builder.cache();
}

// Follows the same rule for separators as selectionFormat(), but looks up the block and moves a
// cursor for each position and merges every format anew, so it is the slower of the two.
EditFormatCache selectionFormatByCharacter(QTextDocument* document, int start, int end)
{
    CacheBuilder builder(defaultFontOf(document));
    if (!document)
        return builder.cache();
    QTextCursor cursor(document);
    for (int position = start; position < end; ++position) {
        const QTextBlock block = document->findBlock(position);
        if (document->characterAt(position) == ParagraphSeparator) {
            if (block.length() == 1)
                builder.add(block.charFormat(), listStyleOf(block));
            continue;
        }
        // A cursor reads the character before it.
        cursor.setPosition(position + 1);
        builder.add(cursor.charFormat(), listStyleOf(block));
    }
    return builder.cache();
}

TextEdit::TextEdit(Orbel::Document::SpellCheckerInterface* spellChecker, QWidget* parent, bool liveUnderline)
    : QTextEdit(parent)
    , m_spellChecker(spellChecker)
{
    // Seeding the cache with a plain format gives the first updateEditCache() below real values to
    // compare with.
    CacheBuilder builder(defaultFontOf(document()));
    builder.add(QTextCharFormat(), 0);
    m_cache = builder.cache();

    // A move that changes the selection raises two signals; the cache is
    // worked out once for each state of cursor and text.
    connect(this, &QTextEdit::textChanged, this, [this]() { ++m_contentVersion; });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextEdit::refreshEditCache);
    connect(this, &QTextEdit::selectionChanged, this, &TextEdit::refreshEditCache);
    // Direct connections run in the order they were made, so the version has already been raised
    // when this one is called. Connected earlier, the refresh would compare the old version and
    // could skip a text change.
    connect(this, &QTextEdit::textChanged, this, &TextEdit::refreshEditCache);
    connect(this, &QTextEdit::selectionChanged, this, &TextEdit::handleSelectionChanged);
    connect(this, &QTextEdit::textChanged, this, &TextEdit::handleTextChanged);
    updateEditCache();
    // Without a spell checker the adapter stays null, which the spelling methods test for.
    if (spellChecker)
        m_spellAdapter = OrbelWidgets::SpellAdapterRegistry::makeForTextEdit(this, spellChecker, liveUnderline);
}

TextEdit::~TextEdit() = default;

Orbel::Document::SpellCheckerInterface* TextEdit::spellChecker() const
{
    return m_spellChecker.data();
}

void TextEdit::refreshEditCache()
{
    const QTextCursor cursor = textCursor();
    // The anchor is compared as well because a selection can change at its other end while the
    // position stays.
    if (cursor.position() == m_cachedPosition && cursor.anchor() == m_cachedAnchor
        && m_contentVersion == m_cachedVersion && document() == m_cachedDocument)
        return;
    updateEditCache();
}

void TextEdit::updateEditCache()
{
    const EditFormatCache old = m_cache;
    const QTextCursor cursor = textCursor();
    m_cachedPosition = cursor.position();
    m_cachedAnchor = cursor.anchor();
    m_cachedVersion = m_contentVersion;
    m_cachedDocument = document();
    CacheBuilder builder(defaultFontOf(document()));
    if (cursor.hasSelection() && document())
        gatherSelection(document(), cursor.selectionStart(), cursor.selectionEnd(), builder);
    // A selection of bare paragraph ends reads as the cursor does.
    if (!builder.seeded())
        builder.add(currentCharFormat(), currentListStyle());
    // The cache and the remembered state are complete before the first signal goes out, so a slot
    // that reads the cache sees all new values, and one that triggers refreshEditCache() again
    // finds nothing to do.
    m_cache = builder.cache();
    if (old.family != m_cache.family)
        emit editFontFamilyChanged(m_cache.family);
    // The flag is compared too, because a mixed selection holds a default QFont, which a real font
    // could equal.
    if (old.font != m_cache.font || old.fontValid != m_cache.fontValid)
        emit editFontChanged(m_cache.font, m_cache.fontValid);
    if (old.size != m_cache.size)
        emit editFontSizeChanged(m_cache.size);
    if (old.color != m_cache.color || old.colorValid != m_cache.colorValid)
        emit editTextColorChanged(m_cache.color, m_cache.colorValid);
    if (old.bold != m_cache.bold)
        emit editFontBoldChanged(m_cache.bold);
    if (old.italic != m_cache.italic)
        emit editFontItalicChanged(m_cache.italic);
    if (old.underline != m_cache.underline)
        emit editFontUnderlineChanged(m_cache.underline);
    if (old.verticalAlignment != m_cache.verticalAlignment)
        emit editVerticalAlignmentChanged(m_cache.verticalAlignment);
    if (old.listStyle != m_cache.listStyle)
        emit editTextListFormatChanged(m_cache.listStyle);
}

void TextEdit::addContextMenuAction(const QString& text, QObject* receiver, const char* slot)
{
    // The three lists are read by a common index, so each entry must be added to all of them. The
    // receiver is guarded; fillContextMenu() leaves out an entry whose receiver is gone. The slot
    // is a string in the form that SLOT() makes.
    m_extraTexts.append(text);
    m_extraReceivers.append(QPointer<QObject>(receiver));
    m_extraSlots.append(QString::fromLatin1(slot));
}

int TextEdit::currentListStyle() const
{
    return listStyleOf(textCursor().block());
}

int TextEdit::currentVerticalAlignment() const
{
    return int(currentCharFormat().verticalAlignment());
}

int TextEdit::cursorPosition() const
{
    return textCursor().position();
}

void TextEdit::setCursorPosition(int position)
{
    // textCursor() returns a copy, so a move takes effect only once the cursor is set back.
    // Setting the position without a mode also drops the selection.
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

void TextEdit::removeSelectedText()
{
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void TextEdit::moveCursorToColumn(int column, bool lastLine)
{
    // The focus is taken even for a negative column, which leaves the cursor where it was.
    setFocus(Qt::OtherFocusReason);
    if (column < 0)
        return;
    QTextCursor cursor = textCursor();
    if (lastLine) {
        // End followed by StartOfLine reaches the last line as laid out, which in a wrapped
        // paragraph is not the start of the paragraph.
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfLine);
    } else {
        cursor.movePosition(QTextCursor::Start);
    }
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    setTextCursor(cursor);
}

void TextEdit::setDefaultFont(const QFont& font)
{
    // Qt lays the whole document out again even for the same font.
    if (document() && document()->defaultFont() != font)
        document()->setDefaultFont(font);
}

void TextEdit::setBaseStyle(const QFont& font, const QColor& color)
{
    // The flag is tested along with the values so that the first call takes effect even if it
    // matches what the members held before.
    if (m_baseStyleSet && font == m_baseFont && color == m_baseColor)
        return;
    m_baseFont = font;
    m_baseColor = color;
    m_baseStyleSet = true;
    applyBaseStyle();
}

void TextEdit::resetBaseStyle()
{
    // Applies the stored style again, past the comparison in setBaseStyle() that would skip it.
    // Without a stored style nothing happens.
    if (m_baseStyleSet)
        applyBaseStyle();
}

void TextEdit::applyBaseStyle()
{
    setDefaultFont(m_baseFont);
    setCurrentFont(m_baseFont);
    setTextColor(m_baseColor);
    QTextCharFormat format;
    format.setFont(m_baseFont);
    format.setForeground(QBrush(m_baseColor, Qt::SolidPattern));
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    // This replaces the typing format instead of merging into it, so properties the new format
    // lacks, such as a background, are dropped. With a selection, Qt applies it to the selected
    // text as well.
    setCurrentCharFormat(format);
}

void TextEdit::setListStyle(int style)
{
    QTextCursor cursor = textCursor();
    // The edit block makes all the steps below a single undo.
    cursor.beginEditBlock();
    QTextList* list = cursor.currentList();
    if (style != 0) {
        QTextListFormat format;
        if (list) {
            format = list->format();
        } else {
            // The paragraph's indent moves to the new list, one level deeper: a block at indent 1
            // becomes a list at indent 2 with the block at 0. Left on the block, it would add to
            // the list's own.
            QTextBlockFormat blockFormat = cursor.blockFormat();
            format.setIndent(blockFormat.indent() + 1);
            blockFormat.setIndent(0);
            cursor.setBlockFormat(blockFormat);
        }
        // An existing list hands its format on, indent included, and only the style differs.
        format.setStyle(QTextListFormat::Style(style));
        cursor.createList(format);
    } else if (list) {
        QTextListFormat format = list->format();
        // Qt adds a list's indent to each block that leaves it. Taking off the level added at
        // creation first brings the blocks back to where they were: 1 became 2 and is 1 again.
        format.setIndent(format.indent() - 1);
        list->setFormat(format);
        // The whole list is dissolved, not just the current paragraph. Going from the last item to
        // the first keeps the remaining numbers valid, and count() is read only before the first
        // removal.
        for (int i = list->count() - 1; i >= 0; --i)
            list->removeItem(i);
    }
    cursor.endEditBlock();
    // A list change need not move the cursor, so the signal is raised by hand for its listeners.
    emit cursorPositionChanged();
}

void TextEdit::removeList()
{
    setListStyle(0);
}

void TextEdit::setVerticalAlignment(int alignment)
{
    // The format carries the alignment alone, so merging it leaves the font and colors as they
    // are.
    QTextCharFormat format;
    format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(alignment));
    mergeCurrentCharFormat(format);
}

void TextEdit::fitHeightToContents()
{
    if (!document())
        return;
    // Qt lays the whole text out again for any width it is given, also the
    // one it has; the text is laid out already when only its words changed.
    if (document()->textWidth() != viewport()->width())
        document()->setTextWidth(viewport()->width());
    // A new minimum updates the geometry itself; the same one must not, or
    // every keystroke lays out the layout holding this edit and all its
    // neighbours (the text view holds thousands).
    setMinimumHeight(int(std::ceil(document()->size().height())));
}

void TextEdit::refreshSpellChecking()
{
    // The lookup needs the full signature, the call just the name. An adapter that lacks the
    // method is passed over.
    if (m_spellAdapter && m_spellAdapter->metaObject()->indexOfMethod("handleTextDocumentChanged()") >= 0)
        QMetaObject::invokeMethod(m_spellAdapter, "handleTextDocumentChanged");
}

QObject* TextEdit::speechTextEdit()
{
    // Made on first use and then reused; if none could be made, null is returned and the next call
    // tries again.
    if (!m_speechAdapter)
        m_speechAdapter = OrbelWidgets::SpeechAdapterRegistry::makeForTextEdit(this, this);
    return m_speechAdapter;
}

// Opens Qt's protected check to other classes, with null data counting as "no".
bool TextEdit::canInsertMimeData(const QMimeData* data) const
{
    return data && canInsertFromMimeData(data);
}

bool TextEdit::canPasteFromClipboard() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && canInsertFromMimeData(data);
}

void TextEdit::insertMimeData(const QMimeData* data)
{
    if (data)
        insertFromMimeData(data);
}

void TextEdit::pasteFromClipboard()
{
    if (const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard))
        insertFromMimeData(data);
}

void TextEdit::editPastePlainText()
{
    // Takes just the text of the clipboard, so formats and pictures are left out and
    // insertFromMimeData() is not involved.
    if (const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard))
        insertPlainText(data->text());
}

bool TextEdit::isUndoAvailable() const
{
    return document() && document()->isUndoAvailable();
}

bool TextEdit::isRedoAvailable() const
{
    return document() && document()->isRedoAvailable();
}

void TextEdit::selectMisspelledWordAt(const QPoint& position)
{
    // A selection made before the click is kept, so its text stays the target of the menu.
    if (textCursor().hasSelection())
        return;
    QTextCursor cursor = cursorForPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    if (word.isEmpty() || !m_spellAdapter || !m_spellChecker)
        return;
    // The word was selected in a copy of the cursor; for a correct word that copy is dropped and
    // the editor's cursor does not move.
    if (!m_spellChecker->isCorrect(word))
        setTextCursor(cursor);
}

void TextEdit::fillContextMenu(QMenu* menu, const QPoint& position)
{
    if (m_spellAdapter && m_spellAdapter->metaObject()->indexOfMethod("addSpellingEntries(QMenu*,QPoint)") >= 0)
        QMetaObject::invokeMethod(m_spellAdapter, "addSpellingEntries", Q_ARG(QMenu*, menu),
                                  Q_ARG(QPoint, position));
    if (m_extraTexts.isEmpty())
        return;
    menu->addSeparator();
    for (int i = 0; i < m_extraTexts.size(); ++i) {
        QObject* receiver = m_extraReceivers.at(i);
        if (receiver)
            menu->addAction(m_extraTexts.at(i), receiver, m_extraSlots.at(i).toLatin1().constData());
    }
}

void TextEdit::showContextMenu(const QPoint& position, const QPoint& globalPosition)
{
    QMenu* menu = createStandardContextMenu(position);
    fillContextMenu(menu, position);
    // Qt leaves the menu to the caller, and popup() returns while it is still open, so it has to
    // delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void TextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The selection must come first, because the standard menu enables entries such as Copy by
    // whether there is one.
    selectMisspelledWordAt(event->pos());
    showContextMenu(event->pos(), event->globalPos());
}

void TextEdit::applyHighlighterPenColor(const QColor& color)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // Transparent works as an eraser: it removes the background instead of painting one.
    if (color == QColor(Qt::transparent)) {
        unsetTextBackgroundColor();
        return;
    }
    QTextCharFormat format;
    format.setBackground(color);
    cursor.mergeCharFormat(format);
    // The cursor collapses to the end of the marked text, so a selection from 3 to 7 leaves it at
    // 7 in either direction. The background is then cleared from the typing format, or newly typed
    // text would continue the marking.
    cursor.setPosition(qMax(cursor.anchor(), cursor.position()));
    setTextCursor(cursor);
    QTextCharFormat typing = currentCharFormat();
    typing.setBackground(QBrush(Qt::NoBrush));
    setCurrentCharFormat(typing);
}

void TextEdit::unsetTextBackgroundColor()
{
    QTextCharFormat format;
    // Merging can set properties but not remove them, so an empty brush is set over the old
    // background.
    format.setBackground(QBrush(Qt::NoBrush));
    mergeCurrentCharFormat(format);
}

void TextEdit::resetTextBackgroundColor()
{
    // The background is changed through the selection, so everything is selected for a moment and
    // the user's cursor put back afterwards.
    const QTextCursor kept = textCursor();
    selectAll();
    unsetTextBackgroundColor();
    setTextCursor(kept);
}

bool TextEdit::handleDeleteSelection(bool on)
{
    m_deleteSelection = on;
    return on;
}

void TextEdit::emitReturnHit()
{
    emit returnHit();
}

void TextEdit::handleTextChanged()
{
    if (m_fitHeightToContents)
        fitHeightToContents();
}

void TextEdit::handleSelectionChanged()
{
    // Turns Qt's signal without arguments into one that says whether there is a selection.
    emit selectionChanged(textCursor().hasSelection());
}

void TextEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_reportArrowHits && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const bool up = key == Qt::Key_Up;
        const int column = textCursor().positionInBlock();
        // A read-only edit reports each Up or Down and still passes the key on to QTextEdit below.
        if (isReadOnly()) {
            if (up)
                emit arrowUpHitAtTop(column);
            else
                emit arrowDownHitAtBottom(column);
        } else {
            // The move is tried on a copy. It fails only on the first or last line; then the hit
            // is reported and the key ends here, otherwise QTextEdit moves the real cursor.
            QTextCursor probe = textCursor();
            if (!probe.movePosition(up ? QTextCursor::Up : QTextCursor::Down)) {
                if (up)
                    emit arrowUpHitAtTop(column);
                else
                    emit arrowDownHitAtBottom(column);
                event->accept();
                return;
            }
        }
    }
    // Return never reaches QTextEdit, whatever the modifiers. With m_emitReturnHit set nothing is
    // inserted and the release of the key reports it; otherwise an editable edit gets a line
    // break.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (!m_emitReturnHit && !isReadOnly())
            insertPlainText(QStringLiteral("\n"));
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextEdit::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_emitReturnHit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The signal waits for the event loop, so this handler has finished when a slot closes or
        // deletes the edit. If the edit goes first, the call is dropped.
        QTimer::singleShot(0, this, &TextEdit::emitReturnHit);
        event->accept();
        return;
    }
    if (m_anchorKeyFilter && currentCharFormat().isAnchor()) {
        // With the filter on and the cursor in a link, only the arrow keys' releases reach
        // QTextEdit.
        if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)
            QTextEdit::keyReleaseEvent(event);
        return;
    }
    QTextEdit::keyReleaseEvent(event);
}

void TextEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    if (m_fitHeightToContents)
        fitHeightToContents();
}

void TextEdit::focusOutEvent(QFocusEvent* event)
{
    // The menu bar taking the focus must leave the selection as it is.
    if (event->reason() == Qt::MenuBarFocusReason)
        return;
    QTextEdit::focusOutEvent(event);
}

void TextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // Only a new width changes the line breaks. Fitting sets the minimum height, which can resize
    // the edit in turn, so a change of height alone must not fit again.
    if (m_fitHeightToContents && event->size().width() != event->oldSize().width())
        fitHeightToContents();
}

void TextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (isReadOnly())
        viewport()->setCursor(Qt::ForbiddenCursor);
    setFocus(Qt::OtherFocusReason);
    QTextEdit::dragEnterEvent(event);
}

void TextEdit::dropEvent(QDropEvent* event)
{
    // A QTextCursor follows edits to its document, so after the drop its bounds are already the
    // adjusted ones. If they are then 3 and 9, a cursor left at 6 brings the old selection back,
    // and one at 12 stays where the drop put it.
    const QTextCursor before = textCursor();
    emit keepCursorSelection(before);
    QTextEdit::dropEvent(event);
    const int position = textCursor().position();
    if (before.hasSelection() && position >= before.selectionStart() && position <= before.selectionEnd())
        setTextCursor(before);
}

} // namespace Orbel::TextEditUI
