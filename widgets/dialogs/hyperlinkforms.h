// What the hyperlink edit widget and the hyperlink edit dialog share: the
// forms of the five kinds of link, and keeping a linked file inside the
// document.
//
// A link is a local file (scheme "file"; the bare file name when the file
// is kept inside the document), a web address ("http" or "https"), a mail
// address ("mailto:"), an idea link (no scheme, the idea's braced id as the
// fragment) or any other URL.
#pragma once

#include <QMap>
#include <QString>
#include <QUuid>

class QByteArray;
class QFileInfo;
class QObject;
class QRadioButton;
class QUrl;
class QWidget;

namespace Orbel::OrbelUtil::HyperlinkForms {

// The pages of the editors' stacks, one per kind.
enum Page { FilePage = 0, WebPage = 1, MailPage = 2, OtherPage = 3, IdeaPage = 4 };

// The address part of a link: host (decoded), ":" and the port when one is
// set, path (decoded), "?" and the query when there is one, "#" and the
// fragment when there is one. A mail link's address.
QString addressPart(const QUrl& url);
// The link as the Other page shows it: its text, but empty for the texts
// "://", "//" and "///".
QString otherFieldText(const QUrl& url);
// A web link as the Web field shows it: its whole text; empty for a link
// that has a scheme and nothing else.
QString webFieldText(const QUrl& url);

// A typed web address: a text that starts with "http" is taken as it is,
// any other gets "http://" in front.
QUrl webLink(const QString& text);
// "mailto:" and the typed address.
QUrl mailLink(const QString& text);
// A local-file link of a path; "file:" alone for an empty path.
QUrl fileLink(const QString& path);
// A link to the idea with that id.
QUrl ideaLink(const QUuid& id);
// The idea a link points to when it is an idea link: idea links allowed, no
// scheme, and a fragment that is the id of a listed idea. A null id
// otherwise.
QUuid ideaTarget(const QUrl& url, const QMap<QUuid, QString>& ideas, bool ideaLinksAllowed);

// The path of a link's file, relative paths taken from the folder of the
// document's path when the document has one.
QString resolvedPath(const QString& path, const QString& documentPath);
// Where browsing for a file starts: for a relative field text, the
// document's folder (or the text itself when the document has no path);
// for an absolute one, its folder; for none, the default folder.
QString browseStartFolder(const QString& fieldText, const QString& documentPath, const QString& defaultFolder);
// The open-file dialog of the program, restricted as the options say: the
// chosen path, empty when cancelled.
QString chooseFile(QWidget* parent, const QString& caption, const QString& startFolder,
                   const QString& filter);

// The largest file a document keeps inside itself.
inline constexpr qint64 maxContainedFileSize = qint64(64) * 1024 * 1024;

// Whether the file may be kept inside the document: it exists, is a regular
// file (never a folder, device or pipe) and is no larger than
// maxContainedFileSize. Otherwise warns, non-modally (or modally, for
// callers that must not go on behind the box), and answers false. Texts
// are translated in the caller's context.
bool checkContainableFile(QWidget* parent, const char* context, const QFileInfo& file, bool modal);
// Reads a file to keep inside the document, checked as above first. A
// failure shows its message in a fatal-error box and answers false; *bytes
// is changed only on success.
bool readContainedFile(QWidget* parent, const char* context, const QFileInfo& file, bool modal,
                       QByteArray* bytes);
// The question whether to load the file into the document, without
// blocking: Yes calls the receiver's yesMember with the file's QFileInfo,
// No its noMember. No is the default.
void askToContainFile(QWidget* parent, const char* context, QObject* receiver, const QFileInfo& file,
                      const char* yesMember, const char* noMember);
// Asks where to save a contained file (proposing the name) and writes it
// whole; a failure leaves an existing file as it was and shows its message.
void saveContainedFile(QWidget* parent, const char* context, const QString& proposedName,
                       const QByteArray& bytes);

// The kind icons of the five radio buttons.
void setKindIcons(QRadioButton* file, QRadioButton* web, QRadioButton* mail, QRadioButton* idea,
                  QRadioButton* other);

} // namespace Orbel::OrbelUtil::HyperlinkForms
