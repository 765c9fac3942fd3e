/*
 * Adds the document side to the table editor: it filters pastes, names and stores images, looks up
 * resources and turns a recorded click into signals. Insert calls funnel into the overload that
 * takes a cursor, so overriding that one redirects the shorter forms too. Click dispatch runs over
 * shared state: setClickRecord stores the cursor and the clicked anchor, image and note, and the
 * emit and handle slots read them afterwards. While the pending flag is set the single-click
 * signals are held back; emitDoubleClicked and the double-click handlers clear it.
 */
#include "tables/editor/tableeditrc.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/uiutil/resourcecontainer.h"
#include "core/uiutil/xmlescape.h"
#include "media/markup/anchortag.h"
#include "media/markup/imgtag.h"
#include "tables/model/table.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QMimeData>

namespace Orbel::TableEditUI {

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::TableCursor;

namespace {

const QLatin1String notePrefix("Note.");
const QLatin1String noteSuffix(".png");

// A name that stays a name wherever the store's names end up (a file in an
// export, a URL in a rich text): no folders, no control characters.
bool isPlainName(const QString& name)
{
    // Size counts UTF-16 units, so 255 passes and 256 fails. The leading dot test also rules out
    // "." and "..".
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        // A colon could be read as a drive letter or a URL scheme, so "a:b" fails just as "a/b"
        // does.
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

} // namespace

TableEditRC::TableEditRC(Orbel::Document::IdeaNode* node, QWidget* parent,
                         Orbel::UIUtil::ResourceContainer* imageStore, bool noAutoResize)
    : TableEdit(node, parent, noAutoResize)
    , m_imageStore(imageStore)
    , m_clickCursor(nullptr)
{
    connect(this, &TableEdit::tableChanged, this, &TableEditRC::updateWordCount);
    connect(this, &TableEdit::tableChanged, this, &TableEditRC::updateToolTips);
    // Without this attribute Qt reports mouse moves only while a button is held down.
    setAttribute(Qt::WA_MouseTracking);
}

TableEditRC::~TableEditRC() = default;

// The event stays accepted, because nothing here calls ignore() as QWidget's default handler does;
// the request therefore does not travel on to the parent widget.
void TableEditRC::contextMenuEvent(QContextMenuEvent*) {}

// --- Pasting ------------------------------------------------------------------------------

bool TableEditRC::canInsertFromMimeDataAt(const QMimeData* data, const CellCoords& cell)
{
    // Data that holds text beside a link or a picture is refused as a whole; the text is not
    // picked out.
    if (!data || isReadOnly() || data->hasUrls() || data->hasImage())
        return false;
    return TableEdit::canInsertFromMimeDataAt(data, cell);
}

bool TableEditRC::canInsertFromMimeData(const QMimeData* data)
{
    if (!data)
        return false;
    // Where a paste would land: the table answers for a real cell only.
    return canInsertFromMimeDataAt(data, currentCursor().topLeft());
}

bool TableEditRC::canPaste()
{
    // The data belongs to the clipboard and may change once control returns to the event loop, so
    // the pointer is used within this call only.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && canInsertFromMimeData(data);
}

void TableEditRC::insertFromMimeDataAt(const QMimeData* data, const CellCoords& cell)
{
    if (!data || isReadOnly())
        return;
    // The base asks canInsertFromMimeDataAt, which refuses links and
    // pictures here.
    TableEdit::insertFromMimeDataAt(data, cell);
}

void TableEditRC::editPaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return;
    // Asks no canPaste first; the read-only test and the refusals are left to
    // insertFromMimeDataAt.
    insertFromMimeDataAt(data, currentCursor().topLeft());
}

// --- Rich content hooks -----------------------------------------------------------------

QString TableEditRC::imageTagAt(int, int)
{
    return QString();
}

QString TableEditRC::noteOfImageTag(const QString& tagText)
{
    if (tagText.isEmpty())
        return QString();
    const QString src = Orbel::UIUtil::ImgTag(tagText).src();
    // The size test stops an overlap: "Note.png" has both the prefix and the suffix, sharing one
    // dot, but its 8 characters are fewer than 5 + 4.
    if (!src.startsWith(notePrefix) || !src.endsWith(noteSuffix) || src.size() < notePrefix.size() + noteSuffix.size())
        return QString();
    // For "Note.Hello.png" this takes 14 - 5 - 4 = 5 characters from index 5, "Hello". "Note..png"
    // passes the tests above and gives an empty text.
    return Orbel::UIUtil::unescapeXmlEntities(src.mid(notePrefix.size(), src.size() - notePrefix.size() - noteSuffix.size()));
}

QString TableEditRC::noteAt(int x, int y)
{
    // imageTagAt is virtual, so a subclass that overrides it alone gets working notes here as
    // well.
    return noteOfImageTag(imageTagAt(x, y));
}

QString TableEditRC::anchorToolTip(const QString& href)
{
    return href;
}

QString TableEditRC::uniqueImageName(const Orbel::UIUtil::ResourceContainer& store, const QImage& image,
                                     const QString& title)
{
    QString name = title;
    if (name.isEmpty())
        name = image.text(QStringLiteral("title"));
    // An empty name fails this test too. A title such as "a/b" goes straight to the fallback; the
    // image's own text is not tried then.
    if (!isPlainName(name))
        name = tr("image");
    if (!store.hasImage(name))
        return name;
    const QString pattern = name + QStringLiteral(" (%1)");
    // The lowest free number wins, so gaps are filled: with "image" and "image (2)" stored, the
    // result is "image (1)".
    for (int n = 1;; ++n) {
        const QString numbered = pattern.arg(n);
        if (!store.hasImage(numbered))
            return numbered;
    }
}

// The cursor is unnamed because this level only puts the picture into the store and writes nothing
// to a cell. The area is multiplied as qint64, since the product of two int sides can overflow
// int.
void TableEditRC::insertImage(const QImage& image, const TableCursor&, const QString& title)
{
    if (!m_imageStore || isReadOnly() || image.isNull())
        return;
    // The same bounds as every picture the program reads.
    if (image.width() > Orbel::UIUtil::maxImageSide || image.height() > Orbel::UIUtil::maxImageSide
        || qint64(image.width()) * image.height() > Orbel::UIUtil::maxImagePixels)
        return;
    const Orbel::UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    m_imageStore->addImage(uniqueImageName(*m_imageStore, image, title), image);
}

void TableEditRC::insertImage(const QImage& image)
{
    insertImage(image, TableCursor(nullptr), QString());
}

void TableEditRC::insertImageAtCursor(const QImage& image)
{
    insertImage(image, currentCursor(), QString());
}

void TableEditRC::insertHyperlinks(const QList<QUrl>& urls)
{
    // Each link asks for the current cursor anew, so an override that moves the cursor also moves
    // the place of the next link.
    for (const QUrl& url : urls)
        insertHyperlinkAtCursor(url);
}

void TableEditRC::insertHyperlinks(const QStringList& texts)
{
    QList<QUrl> urls;
    urls.reserve(texts.size());
    // A text that makes no valid URL is still appended, so the list keeps the length and order of
    // the texts.
    for (const QString& text : texts)
        urls.append(QUrl(text, QUrl::TolerantMode));
    insertHyperlinks(urls);
}

void TableEditRC::insertHyperlink(const QUrl&, const TableCursor&) {}

void TableEditRC::insertHyperlink(const QUrl& url)
{
    insertHyperlink(url, TableCursor(nullptr));
}

void TableEditRC::insertHyperlinkAtCursor(const QUrl& url)
{
    insertHyperlink(url, currentCursor());
}

void TableEditRC::insertNote(const TableCursor&) {}

void TableEditRC::insertNote()
{
    // The type is spelled out because insertNote also has an overload for a note's text.
    insertNote(TableCursor(nullptr));
}

void TableEditRC::insertNoteAtCursor()
{
    insertNote(currentCursor());
}

void TableEditRC::insertNote(const QString&, const TableCursor&) {}

void TableEditRC::insertNote(const QString& text)
{
    insertNote(text, TableCursor(nullptr));
}

void TableEditRC::insertNoteAtCursor(const QString& text)
{
    insertNote(text, currentCursor());
}

QVariant TableEditRC::loadResource(int type, const QUrl& name)
{
    // toString() decodes most percent escapes, so a URL written "image%20(1)" is looked up as
    // "image (1)". An invalid QVariant tells the caller that there is no store or no such
    // resource.
    if (m_imageStore && m_imageStore->hasResource(type, name.toString()))
        return m_imageStore->resource(type, name.toString());
    return QVariant();
}

bool TableEditRC::hasDocument()
{
    return false;
}

void TableEditRC::setDocumentBackgroundColor(const QColor&) {}

Orbel::UIUtil::ImgTag TableEditRC::editImgTag(const Orbel::UIUtil::ImgTag& tag)
{
    return tag;
}

Orbel::UIUtil::AnchorTag TableEditRC::editAnchorTag(const Orbel::UIUtil::AnchorTag& tag)
{
    return tag;
}

bool TableEditRC::askNoteText(const QString& start, QString* text)
{
    // On cancel getText returns a null string, which overwrites *text, so callers must go by the
    // returned bool.
    bool ok = false;
    *text = QInputDialog::getText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, start, &ok);
    return ok;
}

QString TableEditRC::editNote(const QString& text)
{
    QString entered;
    // An accepted empty answer is returned as empty; only a cancel keeps the old text.
    return askNoteText(text, &entered) ? entered : text;
}

bool TableEditRC::canEditImages()
{
    // With false here, handleImageDoubleClicked emits its signals whatever
    // m_editImagesOnDoubleClick says.
    return false;
}

bool TableEditRC::canEditHyperlinks()
{
    return false;
}

bool TableEditRC::canEditNotes()
{
    return true;
}

// --- Click dispatch ------------------------------------------------------------------------

void TableEditRC::setClickRecord(const TableCursor& cursor, const QString& anchor, const QString& image,
                                 const QString& note)
{
    // The four fields are replaced together, so nothing of an earlier click survives. The pending
    // flag is separate and keeps its value.
    m_clickCursor = cursor;
    m_clickedAnchor = anchor;
    m_clickedImage = image;
    m_clickedNote = note;
}

void TableEditRC::emitClicked()
{
    if (!m_clickPending)
        emit clicked(m_clickCursor);
}

void TableEditRC::emitDoubleClicked()
{
    // Emitted before the flag is cleared, so a directly connected slot still sees the click as
    // pending.
    emit doubleClicked(m_clickCursor);
    m_clickPending = false;
}

void TableEditRC::emitAnchorClicked()
{
    if (m_clickPending)
        return;
    // "#top" counts as an anchor inside the document; anything else, an empty string included,
    // goes out as a hyperlink. Both signal forms are sent, so a receiver connected to both reacts
    // twice.
    if (m_clickedAnchor.startsWith(QLatin1Char('#'))) {
        emit anchorClicked(m_clickCursor, m_clickedAnchor);
        emit anchorClicked(m_clickedAnchor);
    } else {
        emit hyperlinkClicked(m_clickCursor, m_clickedAnchor);
        emit hyperlinkClicked(m_clickedAnchor);
    }
}

void TableEditRC::emitAnchorDoubleClicked()
{
    if (m_clickedAnchor.startsWith(QLatin1Char('#'))) {
        emit anchorDoubleClicked(m_clickCursor, m_clickedAnchor);
        emit anchorDoubleClicked(m_clickedAnchor);
    } else {
        emit hyperlinkDoubleClicked(m_clickCursor, m_clickedAnchor);
        emit hyperlinkDoubleClicked(m_clickedAnchor);
    }
}

void TableEditRC::handleAnchorDoubleClicked()
{
    // The signals are withheld only when editing is both possible and switched on.
    if (!(canEditHyperlinks() && m_editHyperlinksOnDoubleClick))
        emitAnchorDoubleClicked();
    // Cleared in either case, or the single-click signals would stay blocked.
    m_clickPending = false;
}

void TableEditRC::emitImageClicked()
{
    if (m_clickPending)
        return;
    emit imageClicked(m_clickCursor, m_clickedImage);
    emit imageClicked(m_clickedImage);
}

void TableEditRC::handleImageDoubleClicked()
{
    if (!(canEditImages() && m_editImagesOnDoubleClick)) {
        emit imageDoubleClicked(m_clickCursor, m_clickedImage);
        emit imageDoubleClicked(m_clickedImage);
    }
    m_clickPending = false;
}

void TableEditRC::editImageClicked() {}

void TableEditRC::editHyperlinkClicked() {}

void TableEditRC::deleteHyperlinkClicked() {}

void TableEditRC::emitNoteClicked()
{
    if (m_clickPending)
        return;
    emit noteClicked(m_clickCursor, m_clickedNote);
    emit noteClicked(m_clickedNote);
}

void TableEditRC::editNoteClicked() {}

void TableEditRC::handleNoteDoubleClicked()
{
    // Notes can be edited here, but the switch starts as false, so the signals go out until
    // setEditNotesOnDoubleClick(true).
    if (!(canEditNotes() && m_editNotesOnDoubleClick)) {
        emit noteDoubleClicked(m_clickCursor, m_clickedNote);
        emit noteDoubleClicked(m_clickedNote);
    }
    m_clickPending = false;
}

void TableEditRC::handleInsertNoteClicked()
{
    QString text;
    // The note goes to the recorded click's cursor, not to the current cell. A cancel or an empty
    // answer inserts nothing.
    if (askNoteText(QString(), &text) && !text.isEmpty())
        insertNote(text, m_clickCursor);
}

void TableEditRC::updateToolTips() {}

void TableEditRC::handleChangeBackgroundColorClicked()
{
    emit changeBackgroundColorClicked();
}

void TableEditRC::updateWordCount() {}

} // namespace Orbel::TableEditUI
