#include "media/textdocument/sharedtextdocument.h"

#include "core/util/exception.h"
#include "core/util/wordcount.h"
#include "platform/diffpatch/diffmatchpatch.h"

#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QtDebug>

namespace Orbel::UIUtil {

using DiffPatch::DiffMatchPatch;
using DiffPatch::PatchApplyResult;
using DiffPatch::PatchList;

SharedTextDocument::SharedTextDocument(QObject* parent)
    : QTextDocument(parent)
    , m_lastHtml(toHtml())
{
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
    if (fromB) {
        a->setHtml(b->toHtml());
        a->onCursorChanged(true, b->m_cursorPosition, b->m_cursorAnchor);
    } else {
        b->setHtml(a->toHtml());
        b->onCursorChanged(true, a->m_cursorPosition, a->m_cursorAnchor);
    }
    b->blockSignals(bBlocked);
    a->blockSignals(aBlocked);

    connect(a, &SharedTextDocument::htmlChanged, b, &SharedTextDocument::onOtherHtmlChanged,
            Qt::UniqueConnection);
    connect(b, &SharedTextDocument::htmlChanged, a, &SharedTextDocument::onOtherHtmlChanged,
            Qt::UniqueConnection);
    connect(a, &SharedTextDocument::cursorChanged, b, &SharedTextDocument::onCursorChanged,
            Qt::UniqueConnection);
    connect(b, &SharedTextDocument::cursorChanged, a, &SharedTextDocument::onCursorChanged,
            Qt::UniqueConnection);
    connect(a, &SharedTextDocument::defaultFontChanged, b, &SharedTextDocument::onDefaultFontChanged,
            Qt::UniqueConnection);
    connect(b, &SharedTextDocument::defaultFontChanged, a, &SharedTextDocument::onDefaultFontChanged,
            Qt::UniqueConnection);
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
        result = DiffMatchPatch().patch_apply(patches, m_lastHtml);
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
        setHtml(result.text);
    }
    return true;
}

void SharedTextDocument::resynchronize()
{
    const QString current = toHtml();
    if (current == m_lastHtml)
        return;
    m_lastHtml = current;
    emit htmlChanged(current);
}

void SharedTextDocument::onOtherHtmlChanged(const QString& html)
{
    if (html == m_lastHtml)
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
    // default font changes.
    QTextCursor cursor(this);
    for (const Fragment& fragment : std::as_const(fragments)) {
        cursor.setPosition(fragment.position);
        cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fragment.format);
    }
    emit defaultFontChanged(f);
}

void SharedTextDocument::onContentsChanged()
{
    const QString html = toHtml();
    if (html == m_lastHtml)
        return;

    // Counted first, so that whoever hears of the change reads the new count.
    m_wordCount = Util::countWords(toPlainText());

    const auto [redo, undo] = makePatches(m_lastHtml, html);
    if (redo.isEmpty() && undo.isEmpty())
        return;
    m_lastHtml = html;
    emit htmlChanged(html);
    emit htmlPatched(redo, undo);
}

} // namespace Orbel::UIUtil
