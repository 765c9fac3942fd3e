// The rich-text window's file commands: reading HTML, text, RTF and picture
// files into the editor and saving its text as HTML or plain text.
#include "core/util/exception.h"
#include "core/util/wholefileio.h"
#include "editing/textedit/texteditmainwidget.h"
#include "editing/textedit/texteditrc.h"
#include "media/rtf/rtfreader.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QTextStream>

namespace Orbel::TextEditUI {

using UIUtil::MessageBox;

namespace {

// The text after the last dot of the file's name, in lower case; empty
// without one.
QString lowerSuffix(const QString& fileName)
{
    // The folder part is cut off first, so a dot in a folder name does not count: "/a.b/notes" has
    // no suffix.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end counts as none. "archive.tar.GZ" gives "gz", since only the last dot
    // matters.
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot + 1).toLower();
}

// Text bytes as a text stream with its defaults reads them: UTF-8 unless a
// byte-order mark says otherwise.
QString decodeText(const QByteArray& bytes)
{
    // QBuffer takes a pointer to a non-const array, hence the copy; implicit sharing keeps it from
    // duplicating the bytes.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    return stream.readAll();
}

} // namespace

// These strings are more than labels: handleSave() compares the filter chosen in the dialog with
// them to pick the format, so the dialog has to be given these same strings.
void TextEditMainWidget::setupFileFilters()
{
    m_readableFilter = tr("Readable Formats") + QStringLiteral("(*.htm *.html *.txt");
    if (m_rtfRead)
        m_readableFilter += QStringLiteral(" *.rtf");
    if (m_wordRead)
        m_readableFilter += QStringLiteral(" *.doc");
    // The bracket is closed last so that the optional patterns fall inside it; with both flags set
    // the list reads "(*.htm *.html *.txt *.rtf *.doc)".
    m_readableFilter += QLatin1Char(')');
    m_htmlFilter = tr("HTML Files") + QStringLiteral(" (*.htm *.html)");
    m_rtfFilter = tr("Rich Text Format Documents") + QStringLiteral(" (*.rtf)");
    m_wordFilter = tr("Microsoft (tm) Word Documents") + QStringLiteral(" (*.doc)");
    m_textFilter = tr("Text Files") + QStringLiteral(" (*.txt)");
    m_allFilesFilter = tr("All Files") + QStringLiteral(" (*.*)");
}

// The RTF and Word entries depend on the same flags that put their patterns into the combined
// filter, so the list and the combined filter agree.
QStringList TextEditMainWidget::openFilters() const
{
    QStringList filters{ m_readableFilter, m_htmlFilter };
    if (m_rtfRead)
        filters.append(m_rtfFilter);
    if (m_wordRead)
        filters.append(m_wordFilter);
    filters << m_textFilter << m_allFilesFilter;
    return filters;
}

QStringList TextEditMainWidget::saveFilters() const
{
    // No Word filter: nothing here writes Word documents, and a file named
    // .doc holding HTML would only mislead.
    return { m_htmlFilter, m_textFilter, m_allFilesFilter };
}

void TextEditMainWidget::fileOpen()
{
    QString selectedFilter;
    const QString fileName =
        UIUtil::FileDialog::getOpenFileName(m_restrictFileDialog, this, tr("Open File"), m_startFolder,
                                            openFilters().join(QStringLiteral(";;")), &selectedFilter);
    if (!fileName.isEmpty())
        openFile(fileName);
}

void TextEditMainWidget::openFile(const QString& fileName)
{
    if (!m_editor || !QFileInfo::exists(fileName))
        return;
    const qint64 size = QFileInfo(fileName).size();
    // Checked before the picture reader runs, so an oversized picture is not decoded either.
    // readFileContent() checks again, because loadFile() may run later, after the question box.
    if (size > maxLoadBytes) {
        MessageBox::warning(this, tr("Load from file..."),
                            tr("The file %1 is larger than %2 MB and is not loaded.")
                                .arg(QFileInfo(fileName).fileName())
                                .arg(maxLoadBytes / (1024 * 1024)));
        return;
    }
    // A picture goes in at the cursor; the text stays.
    QImageReader reader(fileName);
    if (reader.canRead()) {
        const QImage image = reader.read();
        // A file that looks like a picture but does not decode falls through and is treated as
        // text.
        if (!image.isNull()) {
            // With an empty name the editor names the picture after its embedded title, or "image"
            // when it has none.
            m_editor->insertImage(image, QString());
            return;
        }
    }
    // There is no text to lose here, so no question is asked.
    if (m_editor->document()->isEmpty()) {
        loadFile(fileName);
        return;
    }
    // The box calls loadFile() by name with the file name in a QVariant, so the slot must keep
    // this exact signature.
    MessageBox::question(this, tr("Load from file..."),
                         tr("Contents will be erased by the new file, do you want to continue?"),
                         { { QMessageBox::Yes, {}, this, SLOT(loadFile(QVariant)), fileName }, { QMessageBox::No } },
                         QMessageBox::No);
}

// Fills content only on success and error only on failure, and leaves the editor's text alone, so
// a caller can decide what to do before anything is replaced.
bool TextEditMainWidget::readFileContent(const QString& fileName, QString* content, QString* error) const
{
    const QString shownName = QFileInfo(fileName).fileName();
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isReadable() || info.isDir()) {
        *error = tr("The file %1 cannot be read.").arg(shownName);
        return false;
    }
    if (info.size() > maxLoadBytes) {
        *error = tr("The file %1 is larger than %2 MB and is not loaded.")
                     .arg(shownName)
                     .arg(maxLoadBytes / (1024 * 1024));
        return false;
    }
    // One read of at most the limit: the file may grow after the check.
    const QByteArray bytes = Util::readFileBytes(fileName, maxLoadBytes + 1);
    // The one extra byte requested above shows up here: 33554432 bytes pass, 33554433 mean the
    // file is over the limit.
    if (bytes.size() > maxLoadBytes) {
        *error = tr("The file %1 is larger than %2 MB and is not loaded.")
                     .arg(shownName)
                     .arg(maxLoadBytes / (1024 * 1024));
        return false;
    }
    // Nothing read from a file that has a size is a failure. A file that is really empty passes
    // and yields empty content.
    if (bytes.isEmpty() && info.size() > 0) {
        *error = tr("The file %1 cannot be read.").arg(shownName);
        return false;
    }
    // RTF is known by its first bytes, not by its suffix. With the flag off, the same bytes go on
    // to the plain text path below.
    if (m_rtfRead && bytes.startsWith("{\\rtf1")) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QTextStream stream(&buffer);
        // RTF is 7-bit text; what lies above that is escaped inside it.
        stream.setEncoding(QStringConverter::Latin1);
        UIUtil::RTFReader rtf;
        rtf.parseStream(&stream);
        *content = rtf.toHtml(m_editor ? m_editor->resourceContainer() : nullptr);
        return true;
    }
    if (Util::hasOleCompoundSignature(bytes)) {
        // Converting Word documents is not this editor's business; loading
        // one must not wipe the text for nothing.
        *error = tr("The file %1 is a Microsoft Word document, which cannot be loaded here. Save it as RTF, "
                    "HTML or text and open that file.")
                     .arg(shownName);
        return false;
    }
    *content = decodeText(bytes);
    return true;
}

// Also reached from the question box, when the editor may be gone, hence the new check. The file
// is read completely before replaceText() runs, so a failed read leaves the old text in place.
void TextEditMainWidget::loadFile(const QVariant& fileName)
{
    if (!m_editor)
        return;
    QString content;
    QString error;
    if (!readFileContent(fileName.toString(), &content, &error)) {
        MessageBox::warning(this, tr("Load from file..."), error);
        return;
    }
    replaceText(content);
}

// Expects a live editor; loadFile() has checked that.
void TextEditMainWidget::replaceText(const QString& content)
{
    // One edit: the old text goes in the same step the new one comes.
    m_editor->setText(content);
    m_editor->show();
    m_editor->viewport()->setFocus(Qt::OtherFocusReason);
}

void TextEditMainWidget::fileSaveAs()
{
    if (!m_editor)
        return;
    QString selectedFilter;
    // The dialog's own overwrite question is switched off because handleSave() may still add a
    // suffix, and then asks about the final name. A cancelled dialog gives an empty name, which
    // handleSave() ignores.
    const QString fileName = UIUtil::FileDialog::getSaveFileName(
        m_restrictFileDialog, this, tr("Save File As..."), m_startFolder, saveFilters().join(QStringLiteral(";;")),
        &selectedFilter, QFileDialog::DontConfirmOverwrite);
    handleSave(fileName, QString(), selectedFilter);
}

void TextEditMainWidget::handleSave(const QString& fileName, const QString& unused, const QString& selectedFilter)
{
    Q_UNUSED(unused)
    if (fileName.isEmpty())
        return;
    QString target = fileName;
    const QString suffix = lowerSuffix(fileName);
    bool html = false;
    // A known suffix wins over the chosen filter: "notes.txt" is saved as plain text even under
    // the HTML filter. Otherwise the filter decides and its suffix is added, so "v1.2" under the
    // text filter becomes "v1.2.txt". With neither, the user is told to choose a type.
    if (suffix == u"html" || suffix == u"htm") {
        html = true;
    } else if (suffix == u"txt") {
        html = false;
    } else if (selectedFilter == m_htmlFilter) {
        target += QStringLiteral(".html");
        html = true;
    } else if (selectedFilter == m_textFilter) {
        target += QStringLiteral(".txt");
    } else {
        MessageBox::warning(this, tr("Unknown Document Type"), tr("Please choose the document type."));
        return;
    }
    // The name with its suffix is tested, not the one typed: "notes" may be free while
    // "notes.html" exists.
    if (QFileInfo::exists(target)) {
        MessageBox::question(
            this, tr("File already exists"),
            tr("The file %1 already exists. Do you want to overwrite the file?").arg(target),
            { { QMessageBox::Yes, {}, this, html ? SLOT(saveAsHtmlFile(QVariant)) : SLOT(saveAsTextFile(QVariant)),
                target },
              { QMessageBox::No } },
            QMessageBox::No);
        return;
    }
    if (html)
        saveAsHtmlFile(target);
    else
        saveAsTextFile(target);
}

// May run from the overwrite question, so the editor is checked again; the same holds for
// saveAsHtmlFile().
void TextEditMainWidget::saveAsTextFile(const QVariant& fileName)
{
    if (m_editor)
        writeTextFile(fileName.toString(), m_editor->toPlainText());
}

void TextEditMainWidget::saveAsHtmlFile(const QVariant& fileName)
{
    if (m_editor)
        writeTextFile(fileName.toString(), m_editor->toHtml());
}

// The exceptions thrown here are caught here too and shown to the user, so none leaves through the
// slots that call this.
bool TextEditMainWidget::writeTextFile(const QString& fileName, const QString& text)
{
    try {
        // QSaveFile writes to a temporary file and puts it in place of the target on commit(), so
        // a failure on the way leaves an existing file as it was.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Util::Exception(tr("The file %1 cannot be written: %2").arg(fileName, file.errorString()));
        // UTF-8 without a byte-order mark, which decodeText() reads back as UTF-8 by default.
        const QByteArray bytes = text.toUtf8();
        // A short write counts as a failure, and commit() is not reached after one.
        if (file.write(bytes) != bytes.size() || !file.commit()) {
            // Taken before cancelWriting(), so that the message names the step that failed.
            const QString reason = file.errorString();
            file.cancelWriting();
            throw Util::Exception(tr("The file %1 could not be written completely: %2").arg(fileName, reason));
        }
        return true;
    } catch (const Util::Exception& error) {
        MessageBox::fatalError(this, error);
        return false;
    }
}

} // namespace Orbel::TextEditUI
