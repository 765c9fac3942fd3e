/*
 * Converts between the text typed in a hyperlink editor and the QUrl that is stored, one pair of
 * rules per kind of link, and moves linked files into and out of a document. The conversions
 * depend only on their arguments and show nothing. The file functions talk to the user and take
 * the caller's translation context, since free functions have no tr of their own. Reading runs the
 * check first, then loads the bytes and measures them again. No state is kept between calls.
 */
#include "widgets/dialogs/hyperlinkforms.h"

#include "core/options/optionssettingscontainer.h"
#include "core/util/blobio.h"
#include "core/util/exception.h"
#include "media/icons/icondatabase.h"
#include "model/programoptions.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QUrl>

namespace Orbel::OrbelUtil::HyperlinkForms {

namespace {

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Without program options the dialog is unrestricted. The option is read at each call, so a change
// counts from the next dialog on.
bool restrictedFileDialog()
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options && options->restrictFileDialog();
}

void warn(QWidget* parent, bool modal, const QString& title, const QString& text)
{
    if (modal)
        UIUtil::MsgBox::warning(parent, title, text);
    else
        UIUtil::MessageBox::warning(parent, title, text);
}

} // namespace

// Scheme and user info are left out. Host h, port 8080, path /a, query x=1 and fragment top give
// "h:8080/a?x=1#top". A mail link has no host and no port, so its path, the mail address, is what
// remains.
QString addressPart(const QUrl& url)
{
    QString text = url.host(QUrl::FullyDecoded);
    if (url.port() != -1)
        text += QLatin1Char(':') + QString::number(url.port());
    text += url.path(QUrl::FullyDecoded);
    // The query stays encoded: a decoded "%23" would become a "#" and read as the start of the
    // fragment.
    const QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        text += QLatin1Char('?') + query;
    const QString fragment = url.fragment();
    if (!fragment.isEmpty())
        text += QLatin1Char('#') + fragment;
    return text;
}

QString otherFieldText(const QUrl& url)
{
    const QString text = url.toString();
    if (text == QLatin1String("://") || text == QLatin1String("//") || text == QLatin1String("///"))
        return QString();
    return text;
}

// The scheme is not looked at, so "http:" with nothing behind it gives an empty field instead of a
// bare scheme.
QString webFieldText(const QUrl& url)
{
    if (url.host().isEmpty() && url.path().isEmpty() && url.query().isEmpty() && url.fragment().isEmpty())
        return QString();
    return url.toString();
}

QUrl webLink(const QString& text)
{
    if (text.left(4) == QLatin1String("http"))
        return QUrl(text, QUrl::TolerantMode);
    return QUrl(QStringLiteral("http://%1").arg(text), QUrl::TolerantMode);
}

// The address becomes the URL's path, from where addressPart reads it back. An empty text still
// leaves the scheme "mailto".
QUrl mailLink(const QString& text)
{
    return QUrl(QStringLiteral("mailto:%1").arg(text), QUrl::TolerantMode);
}

QUrl fileLink(const QString& path)
{
    // An empty field still makes a file link, so that it stays one.
    if (path.isEmpty()) {
        // fromLocalFile gives an empty URL without a scheme for an empty path, so the scheme is
        // set by hand.
        QUrl link;
        link.setScheme(QStringLiteral("file"));
        return link;
    }
    return QUrl::fromLocalFile(path);
}

// The missing scheme is part of the form: ideaTarget refuses a URL that has one.
QUrl ideaLink(const QUuid& id)
{
    QUrl link;
    link.setFragment(id.toString());
    return link;
}

QUuid ideaTarget(const QUrl& url, const QMap<QUuid, QString>& ideas, bool ideaLinksAllowed)
{
    if (!ideaLinksAllowed || !url.scheme().isEmpty())
        return QUuid();
    // A fragment that is no id parses to a null id, so ordinary anchors drop out here. An id
    // missing from ideas is refused too, so a link to a removed idea has no target.
    const QUuid id = QUuid::fromString(url.fragment());
    if (id.isNull() || !ideas.contains(id))
        return QUuid();
    return id;
}

// Path "sub/a.txt" with document "/docs/plan" gives "/docs/sub/a.txt". The path is only put
// together; whether the file exists is not checked.
QString resolvedPath(const QString& path, const QString& documentPath)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || documentPath.isEmpty())
        return path;
    return QFileInfo(documentPath).absolutePath() + QLatin1Char('/') + path;
}

// With document "/docs/plan", the text "sub/a.txt" starts in "/docs", not in "/docs/sub"; the
// absolute "/data/a.txt" starts in "/data".
QString browseStartFolder(const QString& fieldText, const QString& documentPath, const QString& defaultFolder)
{
    if (fieldText.isEmpty())
        return defaultFolder;
    if (QDir::isRelativePath(fieldText))
        return documentPath.isEmpty() ? fieldText : QFileInfo(documentPath).absolutePath();
    return QFileInfo(fieldText).absolutePath();
}

QString chooseFile(QWidget* parent, const QString& caption, const QString& startFolder, const QString& filter)
{
    return UIUtil::FileDialog::getOpenFileName(restrictedFileDialog(), parent, caption, startFolder, filter);
}

bool checkContainableFile(QWidget* parent, const char* context, const QFileInfo& file, bool modal)
{
    // Escaped, so that characters such as "<" in a file name are not taken as markup in the
    // message.
    const QString name = file.fileName().toHtmlEscaped();
    // Existence is tested first because isFile is also false for a missing file, which would then
    // get the wrong message.
    if (!file.exists()) {
        warn(parent, modal, translated(context, "File not found"),
             translated(context, "Failed to find file %1.").arg(name));
        return false;
    }
    if (!file.isFile()) {
        warn(parent, modal, translated(context, "File is not a regular file"),
             translated(context, "File %1 is not a regular file.").arg(name));
        return false;
    }
    // A file of exactly 67108864 bytes still passes.
    if (file.size() > maxContainedFileSize) {
        warn(parent, modal, translated(context, "File too large"),
             translated(context, "File %1 is too large to be kept in the document (%2 bytes; at most %3 bytes).")
                 .arg(name)
                 .arg(file.size())
                 .arg(maxContainedFileSize));
        return false;
    }
    return true;
}

// The pointer bytes must not be null, as it is written to on success. Only Util::Exception is
// turned into a message; other exceptions reach the caller.
bool readContainedFile(QWidget* parent, const char* context, const QFileInfo& file, bool modal, QByteArray* bytes)
{
    if (!checkContainableFile(parent, context, file, modal))
        return false;
    try {
        QByteArray read = Util::BlobIO::readFile(file.absoluteFilePath());
        // The file may have grown since it was checked.
        if (read.size() > maxContainedFileSize) {
            warn(parent, modal, translated(context, "File too large"),
                 translated(context, "File %1 is too large to be kept in the document (%2 bytes; at most %3 bytes).")
                     .arg(file.fileName().toHtmlEscaped())
                     .arg(read.size())
                     .arg(maxContainedFileSize));
            return false;
        }
        *bytes = std::move(read);
        return true;
    } catch (const Util::Exception& error) {
        if (modal)
            UIUtil::MsgBox::fatalError(parent, error);
        else
            UIUtil::MessageBox::fatalError(parent, error);
        return false;
    }
}

// Nothing is checked or read here, and the size is only shown. The answer comes later, when the
// file may have changed, so the Yes member should load it through readContainedFile to have the
// limit applied.
void askToContainFile(QWidget* parent, const char* context, QObject* receiver, const QFileInfo& file,
                      const char* yesMember, const char* noMember)
{
    UIUtil::MessageBox::question(
        parent, translated(context, "Do you want to load the file?"),
        translated(context, "Do you want to load this file into the document (size %1 bytes)?").arg(file.size()),
        { UIUtil::ButtonAction{ QMessageBox::Yes, {}, receiver, yesMember, QVariant::fromValue(file) },
          UIUtil::ButtonAction{ QMessageBox::No, {}, receiver, noMember } },
        QMessageBox::No);
}

void saveContainedFile(QWidget* parent, const char* context, const QString& proposedName, const QByteArray& bytes)
{
    const QString path = UIUtil::FileDialog::getSaveFileName(restrictedFileDialog(), parent,
                                                             translated(context, "Save File As"), proposedName,
                                                             translated(context, "All files (*.*)"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    try {
        Util::BlobIO::writeFile(path, bytes);
    } catch (const Util::Exception& error) {
        UIUtil::MsgBox::fatalError(parent, error);
    }
}

// The five buttons must exist, as none is checked for null.
void setKindIcons(QRadioButton* file, QRadioButton* web, QRadioButton* mail, QRadioButton* idea, QRadioButton* other)
{
    IconDB::IconDatabase* icons = IconDB::IconDatabase::Instance();
    file->setIcon(icons->icon(QStringLiteral("filelink")));
    web->setIcon(icons->icon(QStringLiteral("weblink")));
    mail->setIcon(icons->icon(QStringLiteral("maillink")));
    idea->setIcon(icons->icon(QStringLiteral("mindmap")));
    other->setIcon(icons->icon(QStringLiteral("hyperlink")));
}

} // namespace Orbel::OrbelUtil::HyperlinkForms
