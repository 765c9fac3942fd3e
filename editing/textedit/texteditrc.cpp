/*
 * Extends TextEdit with pictures, notes, links and a document that several editors can share.
 * Pasted data passes through insertRichContent() to the insertUrl() and insertImage() overloads; a
 * picture is stored in the resource container and the text holds only its name, which
 * loadResource() turns back into a picture. A note is an image whose name carries the note's text.
 * With a shared document, cursor moves go out through it and come back from other editors.
 * m_contextCursor remembers a link selected by Delete or Backspace, so that the next press removes
 * it.
 */
#include "editing/textedit/texteditrc.h"

#include "core/uiutil/logclient.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/uiutil/resourcecontainer.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/pathutils.h"
#include "core/util/wordcount.h"
#include "editing/textedit/localfiles.h"
#include "media/icons/icondatabase.h"
#include "media/markup/anchortag.h"
#include "media/markup/clipboardfragments.h"
#include "media/markup/imgtag.h"
#include "media/textdocument/sharedtextdocument.h"
#include "widgets/logwindowlink.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

namespace Orbel::TextEditUI {

namespace {

// QTextCursor::selectedText() gives this character, not a newline, for a paragraph break.
constexpr QChar ParagraphSeparator(0x2029);
constexpr QChar NoBreakSpace(0x00a0);

// Moves the working copy over the run of characters around the cursor that
// pass the test, so that it selects the whole run: a link or one picture.
template<typename Test>
QTextCursor selectRun(const QTextCursor& start, Test sameRun)
{
    QTextCursor cursor(start);
    cursor.clearSelection();
    // charFormat() describes the character before the cursor, so the loop stops in front of the
    // run. In "ab", link "link", "cd" with the cursor at 4, it goes back to 2. At the start of a
    // paragraph charFormat() describes the character after it instead.
    while (sameRun(cursor.charFormat()) && cursor.movePosition(QTextCursor::Left))
        ;
    const bool moved = cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    // A run that opens a paragraph leaves the cursor at the end of the paragraph before, so the
    // step right took up only the separator. Moving left and right without KeepAnchor drops it and
    // puts the anchor at the paragraph's first character.
    if (cursor.selectedText() == QString(ParagraphSeparator)) {
        cursor.movePosition(QTextCursor::Left);
        cursor.movePosition(QTextCursor::Right);
    }
    // Grows the selection until it holds one character too many, then steps back. In the example
    // the cursor reaches 7, sees the "c" and returns to 6, leaving 2 to 6, "link". At the end of
    // the document no further step is possible and the selection stands.
    while (true) {
        if (!sameRun(cursor.charFormat())) {
            if (moved)
                cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
            break;
        }
        if (!cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor))
            break;
    }
    // A separator taken up at the end is given back, so that removing the selection does not join
    // two paragraphs. The selection was grown to the right, so its position is the end.
    if (cursor.selectedText().endsWith(ParagraphSeparator)) {
        const int anchor = cursor.anchor();
        const int end = cursor.position();
        cursor.setPosition(anchor);
        cursor.setPosition(end - 1, QTextCursor::KeepAnchor);
    }
    return cursor;
}

// Later tests overwrite earlier ones: left with top gives "top". Justified text matches none and
// gives an empty string, and imageTagAt() then leaves the attribute out.
QString alignmentText(Qt::Alignment alignment)
{
    QString text;
    if (alignment & Qt::AlignLeft)
        text = QStringLiteral("left");
    if (alignment & Qt::AlignRight)
        text = QStringLiteral("right");
    if (alignment & Qt::AlignTop)
        text = QStringLiteral("top");
    if (alignment & Qt::AlignBottom)
        text = QStringLiteral("bottom");
    if (alignment & Qt::AlignHCenter)
        text = QStringLiteral("middle");
    return text;
}

} // namespace

void showStatusMessage(const QString& text)
{
    // Without a log window the message is dropped. The window is called by method name, so it has
    // to offer an invokable "logMessage" taking an int and a string.
    UIUtil::LogWindowLink* link = UIUtil::LogWindowLink::link();
    QObject* window = link ? link->window() : nullptr;
    if (window)
        QMetaObject::invokeMethod(window, "logMessage",
                                  Q_ARG(int, UIUtil::LogClient::Warning | UIUtil::LogClient::StatusBar),
                                  Q_ARG(QString, text));
}

TextEditRC::TextEditRC(Orbel::Document::SpellCheckerInterface* spellChecker, QWidget* parent,
                       UIUtil::ResourceContainer* resources, bool liveUnderline)
    : TextEdit(spellChecker, parent, liveUnderline)
    , m_resources(resources)
{
    connect(this, &QTextEdit::textChanged, this, &TextEditRC::updateWordCount);
    connect(this, &QTextEdit::textChanged, this, &TextEditRC::updateToolTips);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    // onCursorChanged() has two forms. This one, without arguments, reports the editor's own
    // moves; the other takes in moves from the shared document.
    connect(this, &QTextEdit::cursorPositionChanged, this, qOverload<>(&TextEditRC::onCursorChanged));
    connect(this, &QTextEdit::textChanged, this, &TextEditRC::onTextChanged);
}

TextEditRC::~TextEditRC() = default;

int TextEditRC::clickDelay()
{
    // A fifth longer than the double-click interval, so that a second click would have come by
    // then: 400 ms gives 480.
    return int(QApplication::doubleClickInterval() * 1.2);
}

QVariant TextEditRC::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        // The name arrives as a URL, so it is decoded before it is compared with note names.
        const QString fileName = QFileInfo(name.path(QUrl::FullyDecoded)).fileName();
        // noteTextFromImageName() answers empty both for other pictures and for a note without
        // text, so the second test picks out the empty note. When no drawing is to be had, the
        // lookup goes on below.
        if (!noteTextFromImageName(fileName).isEmpty() || fileName == noteImageName(QString())) {
            const QPixmap note = notePicture();
            if (!note.isNull())
                return note;
        }
    }
    if (m_resources && m_resources->hasResource(type, name.toString()))
        return m_resources->resource(type, name.toString());
    // Nothing else: a valid empty answer keeps the document from reading
    // files or the network behind a source that pasted HTML named.
    if (type == QTextDocument::ImageResource)
        return QImage();
    return QByteArray();
}

QPixmap TextEditRC::notePicture() const
{
    // The note picture is drawn from the icon database's "note" drawing; the
    // pixmap database holds no raster copy of it.
    const int height = qMax(1, int(fontPointSize() > 0 ? fontPointSize() : font().pointSizeF()));
    if (!IconDB::IconDatabase::hasInstance())
        return QPixmap();
    const QPixmap note = IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("note"), height);
    return note.isNull() ? note : note.scaledToHeight(height, Qt::FastTransformation);
}

// Registers the note picture in the document under each note's full name, for the blocks touched
// by the given range. It runs on every change of a shared document, so it has to stay cheap.
void TextEditRC::provideNotePictures(int from, int length)
{
    QTextDocument* text = document();
    QPixmap note;
    // Starts at the block holding the first changed position, which may begin before it, and
    // includes a block that begins right at the end of the range.
    for (QTextBlock block = text->findBlock(from); block.isValid() && block.position() <= from + length;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() != QTextFormat::ImageObject)
                continue;
            const QString name = format.toImageFormat().name();
            if (!name.startsWith(QLatin1String("Note.")) || noteTextFromImageName(name).isEmpty())
                continue;
            const QUrl url(name);
            // A name that already yields a picture is left alone, so later edits add nothing for
            // it.
            if (text->resource(QTextDocument::ImageResource, url).isValid())
                continue;
            // Drawn when the first note needs it and then reused, so an edit without new notes
            // draws nothing.
            if (note.isNull())
                note = notePicture();
            if (note.isNull())
                return;
            text->addResource(QTextDocument::ImageResource, url, note);
        }
    }
}

UIUtil::SharedTextDocument* TextEditRC::sharedDocument() const
{
    return m_sharedDocument;
}

// A null document is ignored, so the link to the current one cannot be undone by passing null.
void TextEditRC::setSharedDocument(UIUtil::SharedTextDocument* document)
{
    if (!document)
        return;
    // Both directions are cut, or the old document would go on moving this editor's cursor and
    // hearing of its moves.
    if (m_sharedDocument) {
        disconnect(m_sharedDocument, nullptr, this, nullptr);
        disconnect(this, nullptr, m_sharedDocument, nullptr);
    }
    m_sharedDocument = document;
    setDocument(document);
    disconnect(m_noteWatch);
    // Qt::UniqueConnection does not work with a lambda, so the connection is kept in m_noteWatch
    // and dropped before a new one is made.
    m_noteWatch = connect(document, &QTextDocument::contentsChange, this,
                          [this](int from, int, int added) { provideNotePictures(from, added); });
    // contentsChange tells only of later edits; notes already in the document are handled here.
    provideNotePictures(0, document->characterCount());
    connect(document, &UIUtil::SharedTextDocument::cursorChanged, this,
            qOverload<bool, int, int>(&TextEditRC::onCursorChanged), Qt::UniqueConnection);
    connect(this, &TextEditRC::cursorChanged, document, &UIUtil::SharedTextDocument::onCursorChanged,
            Qt::UniqueConnection);
    if (m_wordCounting)
        storeWordCount(Util::countWords(toPlainText()));
    updateEditCache();
}

void TextEditRC::setWordCountEnabled(bool on)
{
    if (m_wordCounting == on)
        return;
    // While counting is off the number is not kept up, so turning it on counts at once. Turning it
    // off leaves the last number standing.
    m_wordCounting = on;
    if (on)
        storeWordCount(Util::countWords(toPlainText()));
}

// The shared document's count is used only while it is the document on show; otherwise the editor
// counts its own text.
void TextEditRC::updateWordCount()
{
    if (!m_wordCounting)
        return;
    // On a change the shared document has counted already, before its
    // editors hear of it.
    storeWordCount(m_sharedDocument && document() == m_sharedDocument ? m_sharedDocument->wordCount()
                                                                      : Util::countWords(toPlainText()));
}

void TextEditRC::storeWordCount(int count)
{
    // The signal goes out only when the number changes, not on each edit.
    if (count == m_wordCount)
        return;
    m_wordCount = count;
    emit wordCountChanged(count);
}

void TextEditRC::onCursorChanged()
{
    // Only the editor with the focus reports. The others move because of such a report and would
    // otherwise answer it. The false marks a position after a change; keyPressEvent() sends true
    // beforehand.
    if (m_sharedDocument && hasFocus()) {
        const QTextCursor cursor = textCursor();
        m_sharedDocument->onCursorChanged(false, cursor.position(), cursor.anchor());
    }
}

void TextEditRC::onCursorChanged(bool before, int position, int anchor)
{
    Q_UNUSED(before)
    QTextCursor cursor = textCursor();
    // Stops the echo when the report describes the place this cursor is already at.
    if (cursor.position() == position && cursor.anchor() == anchor)
        return;
    // characterCount() includes the final paragraph separator, so "abc" counts 4 and 3 is the last
    // valid position. A position outside the document is ignored, not clamped.
    const int last = document()->characterCount() - 1;
    if (position < 0 || anchor < 0 || position > last || anchor > last)
        return;
    // The anchor is set first, since moving with KeepAnchor then keeps the direction: anchor 5 and
    // position 2 select backwards.
    cursor.setPosition(anchor);
    cursor.setPosition(position, position == anchor ? QTextCursor::MoveAnchor : QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextEditRC::onTextChanged()
{
    // The shared document hears of its own contents changes and passes them
    // on; asking it again would only make it write its whole HTML once more.
}

// The run is matched by address, so neighbouring pieces of one link in different fonts are
// selected together. Outside a link the cursor comes back unchanged, with whatever selection it
// had.
QTextCursor TextEditRC::anchorSelection(const QTextCursor& cursor) const
{
    const QString href = cursor.charFormat().anchorHref();
    if (href.isEmpty())
        return cursor;
    return selectRun(cursor, [&href](const QTextCharFormat& format) { return format.anchorHref() == href; });
}

QTextCursor TextEditRC::imageSelection(const QTextCursor& cursor) const
{
    const QTextCharFormat start = cursor.charFormat();
    if (start.objectType() != QTextFormat::ImageObject)
        return cursor;
    // The whole image format is compared, not just the object type, so a neighbouring picture with
    // another name or size stays out of the selection.
    const QTextImageFormat image = start.toImageFormat();
    return selectRun(cursor, [&image](const QTextCharFormat& format) {
        return format.objectType() == QTextFormat::ImageObject && format.toImageFormat() == image;
    });
}

QString TextEditRC::noteImageName(const QString& text)
{
    // Escaping is undone by noteTextFromImageName(): "a<b" is kept as "Note.a&lt;b.png".
    return QStringLiteral("Note.%1.png").arg(text.toHtmlEscaped());
}

QString TextEditRC::noteTextFromImageName(const QString& name)
{
    // Nine is the length of "Note." plus ".png". "Note.png" passes both text tests by sharing its
    // dot, but has only 8 characters and is refused.
    if (!name.startsWith(QLatin1String("Note.")) || !name.endsWith(QLatin1String(".png")) || name.size() < 9)
        return QString();
    // For "Note.a&lt;b.png", 15 characters long, this takes 6 from index 5, "a&lt;b", and returns
    // "a<b".
    return UIUtil::unescapeXmlEntities(name.mid(5, name.size() - 9));
}

QMimeData* TextEditRC::mimeDataForContextImage() const
{
    if (!m_resources)
        return nullptr;
    const QImage image = m_resources->image(UIUtil::ImgTag(m_contextImage).src());
    if (image.isNull())
        return nullptr;
    // The picture goes to the clipboard as a side effect, besides being returned. The returned
    // object has no parent, so it is up to the caller to pass it on or delete it.
    QApplication::clipboard()->setImage(image, QClipboard::Clipboard);
    auto* data = new QMimeData;
    data->setImageData(image);
    return data;
}

// Answers for the character before the text cursor, not for the point, so the cursor has to be on
// the picture already.
QString TextEditRC::imageTagAt(const QPoint& position) const
{
    Q_UNUSED(position)
    const QTextCursor cursor = textCursor();
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() != QTextFormat::ImageObject)
        return QString();
    const QTextImageFormat image = format.toImageFormat();
    UIUtil::ImgTag tag;
    tag.name = QStringLiteral("img");
    tag.setSrc(image.name());
    tag.setHeight(int(image.height()));
    tag.setWidth(int(image.width()));
    const QString align = alignmentText(cursor.blockFormat().alignment());
    if (!align.isEmpty())
        tag.attributes.insert(QStringLiteral("align"), align);
    return tag.toString();
}

QString TextEditRC::noteAt(const QPoint& position) const
{
    const QString tag = imageTagAt(position);
    return tag.isEmpty() ? QString() : noteTextFromImageName(UIUtil::ImgTag(tag).src());
}

QString TextEditRC::linkDisplayText(const QString& href) const
{
    return href;
}

void TextEditRC::insertImage(const QImage& image, const QTextCursor& cursor, const QString& name)
{
    if (!m_resources || isReadOnly() || image.isNull())
        return;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    QString base = name;
    // Name, then the title stored in the picture, then a translated word: the first that is not
    // empty is used.
    if (base.isEmpty())
        base = image.text(QStringLiteral("title"));
    if (base.isEmpty())
        base = tr("image");
    QString unique = base;
    // The number is always put after the base name: with "image" and "image (1)" taken, the next
    // try is "image (2)".
    for (int n = 1; m_resources->hasImage(unique); ++n)
        unique = QStringLiteral("%1 (%2)").arg(base).arg(n);
    // The text refers to the name the container returns, which is what loadResource() will look
    // up.
    const QString stored = m_resources->addImage(unique, image);
    QTextImageFormat format;
    format.setName(stored);
    // Only the shown width is limited, and without a height Qt keeps the proportions. A picture
    // 2000 wide in an editor 800 wide is shown at 800, while the container gets it in full size.
    format.setWidth(qMin(image.width(), width()));
    QTextCursor at(cursor);
    at.insertImage(format);
}

void TextEditRC::insertImage(const QImage& image, const QPoint& position, const QString& name)
{
    insertImage(image, cursorForPosition(position), name);
}

void TextEditRC::insertImage(const QImage& image, const QString& name)
{
    if (!image.isNull())
        insertImage(image, textCursor(), name);
}

void TextEditRC::insertUrls(const QList<QUrl>& urls)
{
    // The cursor is fetched anew for each address: the insertion before has pushed it on, so the
    // addresses keep their order.
    for (const QUrl& url : urls)
        insertUrl(url, textCursor());
}

void TextEditRC::insertUrls(const QStringList& urls)
{
    QList<QUrl> list;
    for (const QString& text : urls)
        list.append(QUrl(text, QUrl::TolerantMode));
    insertUrls(list);
}

void TextEditRC::insertUrl(const QUrl& url, const QTextCursor& cursor)
{
    if (isReadOnly())
        return;
    if (url.isLocalFile()) {
        const LocalFileRead read = readLocalFile(url.toLocalFile());
        // A local file that cannot be read inserts nothing, not even a link. A readable file that
        // is no picture goes on and becomes a link.
        if (!read.error.isEmpty()) {
            showStatusMessage(read.error);
            return;
        }
        const QImage image = read.image();
        if (!image.isNull()) {
            insertImage(image, cursor, QFileInfo(url.toLocalFile()).baseName());
            return;
        }
    }
    // The address goes in as text with a link format, never as markup.
    QTextCursor at(cursor);
    // Both formats start from the one at the cursor, so the font stays. The link part is cleared
    // first, so that text following the new link does not inherit a link the cursor stood in.
    QTextCharFormat plain = at.charFormat();
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(url.toString());
    // Joins both insertions into one undo step.
    at.beginEditBlock();
    at.insertText(url.toString(), link);
    // Typed text takes the format of the character before it, so this plain space lets typing
    // continue outside the link.
    at.insertText(QString(NoBreakSpace), plain);
    at.endEditBlock();
}

void TextEditRC::insertUrl(const QUrl& url, const QPoint& position)
{
    insertUrl(url, cursorForPosition(position));
}

void TextEditRC::insertUrl(const QUrl& url)
{
    insertUrl(url, textCursor());
}

// Nothing is stored in the container: the text lives in the image name, and the picture is
// supplied when the document asks for it.
void TextEditRC::insertNote(const QString& text, const QTextCursor& cursor)
{
    if (!m_resources || isReadOnly())
        return;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    QTextImageFormat format;
    format.setName(noteImageName(text));
    QTextCursor at(cursor);
    at.insertImage(format);
}

void TextEditRC::insertNote(const QString& text, const QPoint& position)
{
    insertNote(text, cursorForPosition(position));
}

void TextEditRC::insertNote(const QString& text)
{
    insertNote(text, textCursor());
}

void TextEditRC::insertNoteInteractively(const QTextCursor& cursor)
{
    if (!m_resources || isReadOnly())
        return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, QString(), &ok);
    if (ok)
        insertNote(text, cursor);
}

void TextEditRC::insertNoteInteractively(const QPoint& position)
{
    insertNoteInteractively(cursorForPosition(position));
}

void TextEditRC::insertNoteInteractively()
{
    insertNoteInteractively(textCursor());
}

void TextEditRC::handleInsertNoteClicked()
{
    if (!m_resources || isReadOnly())
        return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, QString(), &ok);
    // Inserts at the remembered context position, not at the text cursor. Empty text is refused
    // here, whereas insertNoteInteractively() accepts it.
    if (ok && !text.isEmpty())
        insertNote(text, QTextCursor(m_contextCursor));
}

QString TextEditRC::editNoteText(const QString& text)
{
    bool ok = false;
    const QString edited =
        QInputDialog::getText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, text, &ok);
    // Cancelling returns the old text, so a caller cannot tell it from a confirmed text without
    // changes.
    return ok ? edited : text;
}

bool TextEditRC::canChangeBackgroundColor() const
{
    return false;
}

void TextEditRC::setBackgroundColor(const QColor& color)
{
    Q_UNUSED(color)
}

// An unchanged tag means no edit: editImageClicked() compares the two and then stops.
// editHyperlink() serves editHyperlinkClicked() in the same way.
UIUtil::ImgTag TextEditRC::editImage(const UIUtil::ImgTag& tag)
{
    return tag;
}

UIUtil::AnchorTag TextEditRC::editHyperlink(const UIUtil::AnchorTag& tag)
{
    return tag;
}

bool TextEditRC::canEditImages() const
{
    return false;
}

bool TextEditRC::canEditHyperlinks() const
{
    return false;
}

bool TextEditRC::notesEnabled() const
{
    return true;
}

bool TextEditRC::isLinkValid(const QString& href) const
{
    const QUrl url(href, QUrl::TolerantMode);
    // Only local files are looked at; other addresses count as valid without any network access.
    if (url.isLocalFile())
        return Util::isReadableFile(url.toLocalFile());
    return true;
}

QString TextEditRC::linkProblemText(const QString& href) const
{
    const QUrl url(href, QUrl::TolerantMode);
    if (url.isLocalFile() && !Util::isReadableFile(url.toLocalFile()))
        return tr("File '%1' not found.").arg(url.toLocalFile());
    return QString();
}

void TextEditRC::editHyperlinkClicked()
{
    // Address and text are escaped because they are put into markup here; a "<" or quote in them
    // would otherwise break the tag.
    const UIUtil::AnchorTag before(QStringLiteral("<a href=\"%1\">%2</a>")
                                       .arg(m_contextLink.toHtmlEscaped(),
                                            textCursor().selectedText().toHtmlEscaped()));
    const UIUtil::AnchorTag after = editHyperlink(before);
    if (after.isEqual(before))
        return;
    QTextCharFormat format = m_contextCursor.charFormat();
    QString href = after.href().toString();
    // Braces may come back percent-encoded; they are restored so that "%7Bid%7D" is stored as
    // "{id}".
    href.replace(QLatin1String("%7B"), QLatin1String("{")).replace(QLatin1String("%7D"), QLatin1String("}"));
    // Clearing the address in the editor turns the link into ordinary text.
    format.setAnchor(!href.isEmpty());
    format.setAnchorHref(href);
    // insertText() replaces the selection, so the link's text has to be selected in the text
    // cursor for the new text to take its place.
    textCursor().insertText(after.text, format);
}

void TextEditRC::deleteHyperlinkClicked()
{
    // Widened to the whole link first; the link's text is removed with it, not only its address.
    m_contextCursor = anchorSelection(m_contextCursor);
    m_contextCursor.removeSelectedText();
}

void TextEditRC::editImageClicked()
{
    const UIUtil::ImgTag before(m_contextImage);
    const UIUtil::ImgTag after = editImage(before);
    if (after.isEqual(before))
        return;
    QTextCursor selection = imageSelection(textCursor());
    const QTextBlock block = selection.block();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        QTextImageFormat format = it.fragment().charFormat().toImageFormat();
        // toImageFormat() gives an invalid format for ordinary text, so such fragments are passed
        // over.
        if (!format.isValid())
            continue;
        format.setName(after.src());
        format.setWidth(double(after.width()));
        format.setHeight(double(after.height()));
        selection.setCharFormat(format);
        break;
    }
}

bool TextEditRC::canInsertMimeData(const QMimeData* data) const
{
    return canInsertFromMimeData(data);
}

void TextEditRC::insertMimeData(const QMimeData* data)
{
    // The clipboard may have no data to hand out, so null has to be accepted here.
    if (data)
        insertFromMimeData(data);
}

void TextEditRC::pasteFromClipboard()
{
    insertMimeData(QApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

bool TextEditRC::canInsertFromMimeData(const QMimeData* source) const
{
    if (!source || isReadOnly() || source->formats().isEmpty())
        return false;
    // These kinds are accepted without asking TextEdit, because insertRichContent() deals with
    // them itself.
    if (source->hasUrls() || source->hasImage() || source->hasHtml())
        return true;
    return TextEdit::canInsertFromMimeData(source);
}

bool TextEditRC::insertRichContent(const QMimeData* source)
{
    // The order matters, since one copy often offers several kinds at once. Addresses come first,
    // then HTML, which can give a picture its name or address, and bare image data last. False
    // leaves the data to TextEdit.
    if (source->hasUrls()) {
        insertUrls(source->urls());
        return true;
    }
    if (source->hasHtml()) {
        const QString html = source->html();
        const QPair<QImage, QString> picture = UIUtil::dataUriImageFromHtmlFragment(html);
        if (!picture.first.isNull()) {
            insertImage(picture.first, picture.second);
            return true;
        }
        // insertUrl() makes a link of a web address and embeds a local picture file.
        const QPair<QUrl, QString> address = UIUtil::imageUrlFromHtmlFragment(html);
        if (!address.first.isEmpty()) {
            insertUrl(address.first, textCursor());
            return true;
        }
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            insertImage(image, QString());
            return true;
        }
    }
    return false;
}

void TextEditRC::insertFromMimeData(const QMimeData* source)
{
    // Qt's own insertion reads the first format without asking whether
    // there is one: data without any would crash it.
    if (!source || isReadOnly() || source->formats().isEmpty())
        return;
    if (!insertRichContent(source))
        TextEdit::insertFromMimeData(source);
}

void TextEditRC::keyPressEvent(QKeyEvent* event)
{
    // Reports the position before the key takes effect, marked by true.
    if (m_sharedDocument && hasFocus()) {
        const QTextCursor cursor = textCursor();
        m_sharedDocument->onCursorChanged(true, cursor.position(), cursor.anchor());
    }
    const int key = event->key();
    // Delete acts on the character after the cursor, which the cursor's own format does not
    // describe, so a step to the right looks at it. If a link begins there, the first press only
    // selects it; a selection of the user's own is deleted as usual.
    if (key == Qt::Key_Delete && !m_contextCursor.hasSelection()) {
        QTextCursor next(textCursor());
        next.clearSelection();
        const bool moved = next.movePosition(QTextCursor::Right);
        if (moved && next.charFormat().isAnchor() && !textCursor().hasSelection()) {
            m_contextCursor = anchorSelection(next);
            setTextCursor(m_contextCursor);
            event->accept();
            return;
        }
        TextEdit::keyPressEvent(event);
        return;
    }
    if (!currentCharFormat().isAnchor()) {
        TextEdit::keyPressEvent(event);
        return;
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The second press: the link chosen by the press before is removed whole and the memory
        // cleared. Otherwise this is the first press, which only selects it.
        if (m_contextCursor.hasSelection()) {
            QTextCursor link = anchorSelection(m_contextCursor);
            link.removeSelectedText();
            m_contextCursor.clearSelection();
        } else {
            m_contextCursor = anchorSelection(textCursor());
            setTextCursor(m_contextCursor);
        }
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Moving away forgets the chosen link, so the next Delete or Backspace selects again and
        // does not remove a link the user has left.
        m_contextCursor.clearSelection();
        break;
    default: {
        QTextCursor next(textCursor());
        next.clearSelection();
        // At the end of a link, typing takes the format of the plain character that follows, so
        // the link does not grow. Inside a link the next character is still link and the typed
        // text joins it.
        if (next.movePosition(QTextCursor::Right) && !next.charFormat().isAnchor())
            setCurrentCharFormat(next.charFormat());
        break;
    }
    }
    TextEdit::keyPressEvent(event);
}

// Nothing is stored, and paragraphStructureHighlighterEnabled() answers false whatever was set.
void TextEditRC::setEnableParagraphStructureHighlighter(bool on)
{
    Q_UNUSED(on)
}

bool TextEditRC::paragraphStructureHighlighterEnabled() const
{
    return false;
}

void TextEditRC::setParagraphStructureHighlighterStyle(int style)
{
    Q_UNUSED(style)
}

void TextEditRC::setParagraphStructureHighlighterElementColor(int element, const QColor& color)
{
    Q_UNUSED(element)
    Q_UNUSED(color)
}

// Connected to textChanged in the constructor, so anything put here runs on every edit.
void TextEditRC::updateToolTips() {}

void TextEditRC::handleChangeBackgroundColorClicked()
{
    emit changeBackgroundColorClicked();
}

void TextEditRC::editNoteClicked() {}

} // namespace Orbel::TextEditUI
