#include "media/textdocument/sharedtextdocument.h"

#include "core/util/exception.h"
#include "core/util/wordcount.h"
#include "platform/diffpatch/diffmatchpatch.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QList>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <numeric>

namespace Orbel::UIUtil {

using DiffPatch::DiffMatchPatch;
using DiffPatch::PatchApplyResult;
using DiffPatch::PatchList;

namespace {

// Numbers the changes passed between linked documents (GUI thread only).
quint64 g_lastWave = 0;

template <typename Format>
Format withoutObject(Format format)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

// A paragraph's text as toPlainText gives it, so that the words of all
// paragraphs add up to the words of the whole plain text.
int paragraphWords(const QTextBlock& block)
{
    QString text = block.text();
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0xfdd0: // frame start
        case 0xfdd1: // frame end
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return Util::countWords(text);
}

// The characters of a paragraph from `from` to `to` in runs of one format
// each, however the document happens to split them into fragments.
QList<QPair<QString, QTextCharFormat>> formatRuns(const QTextBlock& block, int from, int to)
{
    QList<QPair<QString, QTextCharFormat>> runs;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = std::max(from, fragment.position());
        const int end = std::min(to, fragment.position() + fragment.length());
        if (start >= end)
            continue;
        const QString text = fragment.text().mid(start - fragment.position(), end - start);
        const QTextCharFormat format = fragment.charFormat();
        if (!runs.isEmpty() && runs.last().second == format)
            runs.last().first += text;
        else
            runs.append({ text, format });
    }
    return runs;
}

// The number of the paragraph that holds the last character from `from` up
// to `to` (a change that only inserts holds the one at from).
int lastParagraph(const QTextDocument& document, int from, int to)
{
    return document.findBlock(to > from ? to - 1 : from).blockNumber();
}

bool isParagraphEnd(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return block.isValid() && position == block.position() + block.length() - 1;
}

bool touchesList(const QTextDocument& document, int from, int to)
{
    const QTextBlock last = document.findBlockByNumber(lastParagraph(document, from, to));
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        if (block.textList())
            return true;
        if (block == last)
            break;
    }
    return false;
}

// Whether both paragraphs are in a list, at the same place, or neither.
// (The copy touches no list, so the lists' formats are left as they were,
// written perhaps differently for the same look.)
bool sameListItem(const QTextBlock& mine, const QTextBlock& theirs)
{
    const QTextList* myList = mine.textList();
    const QTextList* theirList = theirs.textList();
    if (bool(myList) != bool(theirList))
        return false;
    return !myList || myList->itemNumber(mine) == theirList->itemNumber(theirs);
}

// Whether a paragraph the copy touched came out as the source's: its text,
// its formats (its character format where the copy reached it), its place in
// a list and the characters copied into it with their formats. (Characters
// the copy left alone keep their own formats, which may be written
// differently from the source's for the same look.)
bool sameTouchedParagraph(const QTextBlock& mine, const QTextBlock& theirs, int from, int to)
{
    if (mine.isValid() != theirs.isValid())
        return false;
    if (!mine.isValid())
        return true;
    return mine.position() == theirs.position() && mine.length() == theirs.length() &&
           mine.text() == theirs.text() && withoutObject(mine.blockFormat()) == withoutObject(theirs.blockFormat()) &&
           (mine.position() <= from || mine.charFormat() == theirs.charFormat()) && sameListItem(mine, theirs) &&
           formatRuns(mine, from, to) == formatRuns(theirs, from, to);
}

const QMetaMethod& htmlChangedSignal()
{
    static const QMetaMethod method = QMetaMethod::fromSignal(&SharedTextDocument::htmlChanged);
    return method;
}

const QMetaMethod& htmlPatchedSignal()
{
    static const QMetaMethod method = QMetaMethod::fromSignal(&SharedTextDocument::htmlPatched);
    return method;
}

} // namespace

SharedTextDocument::SharedTextDocument(QObject* parent)
    : QTextDocument(parent)
    , m_lastHtml(toHtml())
{
    // Qt tells the range of a change only to a document that has a layout.
    // With no page size that layout lays nothing out, so a document that no
    // editor shows costs nothing for it; an editor gives it its width.
    documentLayout();
    setPageSize(QSizeF(0, 0));
    m_blockWords.assign(1, 0);
    m_recordedCount = characterCount();
    connect(this, &QTextDocument::contentsChange, this, &SharedTextDocument::onContentsChange);
    connect(this, &QTextDocument::contentsChanged, this, &SharedTextDocument::onContentsChanged);
}

QPair<QString, QString> SharedTextDocument::makePatches(const QString& oldHtml, const QString& newHtml)
{
    // A fresh kit for every operation, each with the program's settings.
    PatchList redo;
    PatchList undo;
    try {
        redo = DiffMatchPatch().patch_make(oldHtml, newHtml);
        undo = DiffMatchPatch().patch_make(newHtml, oldHtml);
    } catch (const DiffPatch::Error& e) {
        throw Util::Exception(e.message());
    }
    if (redo.isEmpty() && undo.isEmpty())
        return {};
    return { DiffMatchPatch().patch_toText(redo), DiffMatchPatch().patch_toText(undo) };
}

void SharedTextDocument::linkDocuments(SharedTextDocument* a, SharedTextDocument* b, bool fromB)
{
    if (!a || !b || a == b)
        return;

    const bool aBlocked = a->blockSignals(true);
    const bool bBlocked = b->blockSignals(true);
    // With the target's signals blocked its own change recording does not run,
    // so its last HTML stays as it was.
    SharedTextDocument* source = fromB ? b : a;
    SharedTextDocument* target = fromB ? a : b;
    target->copyWholeText(*source);
    target->onCursorChanged(true, source->m_cursorPosition, source->m_cursorAnchor);
    target->forgetTracking();
    b->blockSignals(bBlocked);
    a->blockSignals(aBlocked);

    if (!a->m_links.contains(b))
        a->m_links.append(b);
    if (!b->m_links.contains(a))
        b->m_links.append(a);
    connect(a, &SharedTextDocument::cursorChanged, b, &SharedTextDocument::onCursorChanged,
            Qt::UniqueConnection);
    connect(b, &SharedTextDocument::cursorChanged, a, &SharedTextDocument::onCursorChanged,
            Qt::UniqueConnection);
    connect(a, &SharedTextDocument::defaultFontChanged, b, &SharedTextDocument::onDefaultFontChanged,
            Qt::UniqueConnection);
    connect(b, &SharedTextDocument::defaultFontChanged, a, &SharedTextDocument::onDefaultFontChanged,
            Qt::UniqueConnection);
}

QString SharedTextDocument::lastHtml() const
{
    if (m_lastHtmlStale) {
        m_lastHtml = toHtml();
        m_lastHtmlStale = false;
    }
    return m_lastHtml;
}

int SharedTextDocument::wordCount() const
{
    if (!m_wordsKnown)
        recountAllWords();
    return m_wordCount;
}

void SharedTextDocument::connectNotify(const QMetaMethod& signal)
{
    // From now on every change is recorded as HTML, against the text as it is.
    if (signal == htmlChangedSignal() || signal == htmlPatchedSignal())
        lastHtml();
    QTextDocument::connectNotify(signal);
}

bool SharedTextDocument::recordsHtml() const
{
    return isSignalConnected(htmlChangedSignal()) || isSignalConnected(htmlPatchedSignal());
}

bool SharedTextDocument::patchHtml(const QString& patch)
{
    if (patch.isEmpty())
        return true;

    // This slot runs inside undo and redo: a failure must not leave it as an
    // exception, and a patch that fits only in part must not leave a
    // half-patched text behind.
    PatchApplyResult result;
    try {
        const PatchList patches = DiffMatchPatch().patch_fromText(patch);
        if (patches.isEmpty())
            return true;
        result = DiffMatchPatch().patch_apply(patches, lastHtml());
    } catch (const DiffPatch::Error& e) {
        qWarning().noquote() << "SharedTextDocument::patchHTML" << e.message();
        emit htmlPatchFailed(tr("The change to the text could not be read, so the text was left as it was.\n%1")
                                 .arg(e.message()));
        return false;
    }

    if (result.applied.contains(false)) {
        qWarning("SharedTextDocument::patchHTML Failed to apply all patches");
        resynchronize();
        emit htmlPatchFailed(
            tr("The change to the text does not fit the text as it is now, so the text was left as it was."));
        return false;
    }

    emit prepareHtmlChanged();
    const QString current = toHtml();
    if (result.text != current) {
        // The change is recorded against what the document really shows.
        m_lastHtml = current;
        m_lastHtmlStale = false;
        setHtml(result.text);
    }
    return true;
}

void SharedTextDocument::resynchronize()
{
    forgetTracking();
    if (recordsHtml()) {
        const QString current = toHtml();
        if (current != m_lastHtml) {
            m_lastHtml = current;
            emit htmlChanged(current);
        }
    } else {
        m_lastHtmlStale = true;
    }
    // The linked documents may have missed what changed unheard.
    handOver(Range());
}

void SharedTextDocument::forgetTracking()
{
    m_changeFrom = -1;
    m_recordedCount = characterCount();
    m_wordsKnown = false;
}

void SharedTextDocument::onOtherHtmlChanged(const QString& html)
{
    if (!m_lastHtmlStale && html == m_lastHtml)
        return;

    const bool before = m_cursorBefore;
    int position = m_cursorPosition;
    int anchor = m_cursorAnchor;
    setHtml(html);

    // Editors that follow this document may have reported a cursor while the
    // text was set; move the remembered one a single step toward it.
    const auto stepToward = [](int value, int target) {
        return value < target ? value + 1 : value > target ? value - 1 : value;
    };
    position = stepToward(position, m_cursorPosition);
    anchor = stepToward(anchor, m_cursorAnchor);
    if (before == m_cursorBefore && position == m_cursorPosition && anchor == m_cursorAnchor)
        return;
    m_cursorBefore = before;
    m_cursorPosition = position;
    m_cursorAnchor = anchor;
    emit cursorChanged(before, position, anchor);
}

void SharedTextDocument::onCursorChanged(bool before, int pos, int anchor)
{
    if (before == m_cursorBefore && pos == m_cursorPosition && anchor == m_cursorAnchor)
        return;
    m_cursorBefore = before;
    m_cursorPosition = pos;
    m_cursorAnchor = anchor;
    emit cursorChanged(before, pos, anchor);
}

void SharedTextDocument::onDefaultFontChanged(const QFont& f)
{
    if (f == defaultFont())
        return;

    struct Fragment
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Fragment> fragments;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            fragments.append({ fragment.position(), fragment.length(), fragment.charFormat() });
        }
    }

    setDefaultFont(f);

    // Characters keep the formats they had; only what they left to the
    // default font changes. One change for the linked documents and the
    // idea's history, not one per run.
    QTextCursor cursor(this);
    cursor.beginEditBlock();
    for (const Fragment& fragment : std::as_const(fragments)) {
        cursor.setPosition(fragment.position);
        cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fragment.format);
    }
    cursor.endEditBlock();
    emit defaultFontChanged(f);
}

void SharedTextDocument::onContentsChange(int position, int removed, int added)
{
    // One change of the document may come as several reports, each on the
    // text the one before left: keep the span that covers them all.
    if (m_changeFrom < 0) {
        m_changeFrom = position;
        m_changeOldEnd = position + removed;
        m_changeNewEnd = position + added;
        return;
    }
    const int end = position + removed;
    m_changeOldEnd += std::max(0, end - m_changeNewEnd);
    m_changeNewEnd = std::max(m_changeNewEnd, end) + added - removed;
    m_changeFrom = std::min(m_changeFrom, position);
}

SharedTextDocument::Range SharedTextDocument::takeChangedRange()
{
    Range range;
    const int count = characterCount();
    const int from = m_changeFrom;
    int oldEnd = m_changeOldEnd;
    int newEnd = m_changeNewEnd;
    // Qt's reports are trusted only when the text after them is as long as
    // it was.
    if (from >= 0 && from <= oldEnd && from <= newEnd && count - newEnd >= 0 &&
        m_recordedCount - oldEnd == count - newEnd) {
        if (newEnd == count) {
            // The final paragraph end is always there.
            --oldEnd;
            --newEnd;
        }
        if (from <= oldEnd && from <= newEnd)
            range = { from, oldEnd, newEnd };
    }
    m_changeFrom = -1;
    m_recordedCount = count;
    return range;
}

void SharedTextDocument::onContentsChanged()
{
    // A highlighter's pass ends with this signal too, though only the formats
    // shown changed, not the text: Qt then reports no range.
    const bool textChanged = m_changeFrom >= 0 || characterCount() != m_recordedCount;
    const Range range = takeChangedRange();
    // Counted first, so that whoever hears of the change reads the new count.
    if (textChanged)
        recountWords(range);

    if (recordsHtml()) {
        const QString html = toHtml();
        if (html != m_lastHtml) {
            const auto [redo, undo] = makePatches(m_lastHtml, html);
            if (!redo.isEmpty() || !undo.isEmpty()) {
                m_lastHtml = html;
                emit htmlChanged(html);
                emit htmlPatched(redo, undo);
            }
        }
    } else if (textChanged) {
        m_lastHtmlStale = true;
    }
    if (textChanged)
        handOver(range);
}

void SharedTextDocument::handOver(const Range& range)
{
    if (m_links.isEmpty())
        return;
    const quint64 wave = m_receivingWave ? m_receivingWave : ++g_lastWave;
    m_wave = wave;
    // A link may go while the change travels.
    const QList<QPointer<SharedTextDocument>> links = m_links;
    for (const QPointer<SharedTextDocument>& link : links) {
        if (!link || link == m_receivingFrom || link->m_wave == wave)
            continue;
        link->takeChange(*this, range, wave);
    }
    m_links.removeIf([](const QPointer<SharedTextDocument>& link) { return link.isNull(); });
}

void SharedTextDocument::takeChange(SharedTextDocument& source, const Range& range, quint64 wave)
{
    m_wave = wave;
    QScopedValueRollback<quint64> receiving(m_receivingWave, wave);
    const QScopedValueRollback<SharedTextDocument*> from(m_receivingFrom, &source);
    if (range.isValid() && copyRange(source, range))
        return;
    // The whole text, as a change of its own: documents that took a copy that
    // came out wrong take this one too.
    m_receivingWave = ++g_lastWave;
    m_wave = m_receivingWave;
    source.m_wave = m_receivingWave;
    takeWholeText(source);
}

void SharedTextDocument::copyWholeText(const SharedTextDocument& source)
{
    // Characters and formats as they are, without writing and reading HTML
    // (a third of the time, and no format written differently on the way).
    // As taking whole HTML does, the copy leaves no step in this document's
    // own undo history.
    const bool undoable = isUndoRedoEnabled();
    if (undoable)
        setUndoRedoEnabled(false);
    QTextCursor cursor(this);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
    cursor.insertFragment(QTextDocumentFragment(&source));
    cursor.endEditBlock();
    if (undoable)
        setUndoRedoEnabled(true);
}

void SharedTextDocument::takeWholeText(const SharedTextDocument& source)
{
    onOtherHtmlChanged(source.toHtml());
}

bool SharedTextDocument::copyRange(const SharedTextDocument& source, const Range& changed)
{
    // A paragraph whose format changed is reported with its end; that end
    // stays where it is (only the next paragraph's character format sits on
    // it, set below), so that the next paragraph keeps its place in a list.
    Range range = changed;
    const bool keptEnd = range.oldEnd > range.position && range.newEnd > range.position &&
                         isParagraphEnd(*this, range.oldEnd - 1) && isParagraphEnd(source, range.newEnd - 1);
    if (keptEnd) {
        --range.oldEnd;
        --range.newEnd;
    }
    const int count = characterCount();
    const int sourceCount = source.characterCount();
    if (range.oldEnd >= count || range.newEnd >= sourceCount || count - range.oldEnd != sourceCount - range.newEnd)
        return false;
    // Tables and other frames, and changes that touch lists, are copied as
    // whole HTML: a list is one object over many paragraphs (and Qt reports
    // a change in one item as a change of them all).
    if (!rootFrame()->childFrames().isEmpty() || !source.rootFrame()->childFrames().isEmpty() ||
        touchesList(*this, range.position, range.oldEnd) || touchesList(source, range.position, range.newEnd))
        return false;

    // A change taken from another document is no step of this one's own undo
    // history (taking whole HTML cleared that history too).
    const bool undoable = isUndoRedoEnabled();
    if (undoable)
        setUndoRedoEnabled(false);

    QTextCursor cursor(this);
    cursor.beginEditBlock();
    cursor.setPosition(range.position);
    if (range.oldEnd > range.position) {
        cursor.setPosition(range.oldEnd, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    // The source's characters of the range, run by run, and its paragraph ends.
    for (QTextBlock block = source.findBlock(range.position); block.isValid() && block.position() <= range.newEnd;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(range.position, fragment.position());
            const int end = std::min(range.newEnd, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // A picture the source holds itself (pasted, not from the
                // resource container) comes along.
                const QUrl name(format.toImageFormat().name());
                if (!resource(QTextDocument::ImageResource, name).isValid()) {
                    const QVariant image = source.resource(QTextDocument::ImageResource, name);
                    if (image.isValid())
                        addResource(QTextDocument::ImageResource, name, image);
                }
            }
            cursor.insertText(fragment.text().mid(start - fragment.position(), end - start), format);
        }
        const int separator = block.position() + block.length() - 1;
        if (separator >= range.position && separator < range.newEnd) {
            const QTextBlock next = block.next();
            cursor.insertBlock(withoutObject(next.blockFormat()), next.charFormat());
        }
    }

    // Now both have the same characters: give every touched paragraph the
    // source's paragraph formats.
    const int lastNumber = lastParagraph(source, range.position, range.newEnd);
    QTextBlock theirs = source.findBlock(range.position);
    QTextBlock mine = findBlock(range.position);
    while (theirs.isValid() && mine.isValid()) {
        cursor.setPosition(mine.position());
        const QTextBlockFormat wanted = withoutObject(theirs.blockFormat());
        if (withoutObject(mine.blockFormat()) != wanted)
            cursor.setBlockFormat(wanted);
        // A paragraph's own character format sits on the paragraph end
        // before it.
        if (mine.position() > range.position && mine.charFormat() != theirs.charFormat())
            cursor.setBlockCharFormat(theirs.charFormat());
        if (theirs.blockNumber() >= lastNumber)
            break;
        theirs = theirs.next();
        mine = mine.next();
    }
    if (keptEnd) {
        const QTextBlock theirNext = theirs.next();
        const QTextBlock myNext = mine.next();
        if (theirNext.isValid() && myNext.isValid() && myNext.charFormat() != theirNext.charFormat()) {
            cursor.setPosition(myNext.position());
            cursor.setBlockCharFormat(theirNext.charFormat());
        }
    }
    cursor.endEditBlock();
    if (undoable)
        setUndoRedoEnabled(true);

    // Equal where the copy went, with the list numbering of a paragraph on
    // either side.
    if (characterCount() != sourceCount || blockCount() != source.blockCount())
        return false;
    theirs = source.findBlock(range.position);
    mine = findBlock(range.position);
    if (!sameListItem(mine.previous(), theirs.previous()))
        return false;
    for (;;) {
        if (!sameTouchedParagraph(mine, theirs, range.position, range.newEnd))
            return false;
        if (theirs.blockNumber() >= lastNumber)
            break;
        theirs = theirs.next();
        mine = mine.next();
    }
    return sameListItem(mine.next(), theirs.next());
}

void SharedTextDocument::recountWords(const Range& range)
{
    if (!range.isValid() || !m_wordsKnown) {
        recountAllWords();
        return;
    }
    const int first = findBlock(range.position).blockNumber();
    const int newLast = findBlock(range.newEnd).blockNumber();
    const int tail = blockCount() - 1 - newLast;
    const int oldLast = int(m_blockWords.size()) - 1 - tail;
    if (first < 0 || newLast < first || oldLast < first || tail < 0) {
        recountAllWords();
        return;
    }
    std::vector<int> fresh;
    fresh.reserve(std::size_t(newLast - first + 1));
    QTextBlock block = findBlock(range.position);
    for (int number = first; number <= newLast && block.isValid(); ++number, block = block.next())
        fresh.push_back(paragraphWords(block));
    const auto oldBegin = m_blockWords.begin() + first;
    const auto oldEnd = m_blockWords.begin() + oldLast + 1;
    m_wordCount += std::accumulate(fresh.cbegin(), fresh.cend(), 0) - std::accumulate(oldBegin, oldEnd, 0);
    const auto at = m_blockWords.erase(oldBegin, oldEnd);
    m_blockWords.insert(at, fresh.cbegin(), fresh.cend());
}

void SharedTextDocument::recountAllWords() const
{
    m_blockWords.clear();
    m_blockWords.reserve(std::size_t(blockCount()));
    m_wordCount = 0;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        m_blockWords.push_back(paragraphWords(block));
        m_wordCount += m_blockWords.back();
    }
    m_wordsKnown = true;
}

} // namespace Orbel::UIUtil
