// Hyperlink ideas: following the link, the linked file's path, reloading a
// contained file and the re-emitters of the hyperlink content.
//
// A document comes from anywhere and its links are chosen by whoever wrote
// it, so following one is guarded: a file the document carries is written
// only into a folder private to the user, under its bare name and without
// execute permission, and opened only when the user agrees; a linked file
// that would run as a program, and any scheme besides the web and mail
// ones, are opened only when the user agrees.

#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/inflate.h"
#include "core/util/blobio.h"
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "core/util/programfolders.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/modellog.h"
#include "model/notifiersingleton.h"
#include "model/programoptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <unistd.h>

#include <algorithm>

namespace Orbel::Document {

namespace {

QString tr(const char* text)
{
    return IdeaNode::tr(text);
}

QString documentFileName(const Node* node)
{
    const DocumentObj* document = node->document();
    return document ? document->fileName() : QString();
}

// The file's name without any folder part, whichever separator the
// document's author used, and without leading dots: "../x", "..\\x" and
// ".x" all give "x", ".." gives nothing.
QString bareFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    return name.mid(dots);
}

// The temporary-files folder of the program options, or the system's
// before the options exist.
QString temporaryFilesFolder()
{
    const OptionsUI::OptionsSettingsContainer* options = programOptions();
    const QString folder = options ? options->temporaryFilesFolder() : Util::tempFolder(false);
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

// The user's own folder for opened copies under the temporary-files folder,
// which may be shared with other users (/tmp): made 0700, and refused when
// it is a link or belongs to someone else. Throws Util::Exception.
QString privateCopyFolder()
{
    const QString base = temporaryFilesFolder();
    if (base.isEmpty() || !Util::ensureFolderExists(base))
        throw Util::Exception(tr("Failed to find or make the folder for temporary files \"%1\".").arg(base));
    const QString folder = base + QStringLiteral("/orbel-") + QString::number(::getuid());
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner;
    // Fails when the folder exists; what is there is checked below.
    QDir().mkdir(folder, ownerOnly);
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        throw Util::Exception(tr("The folder \"%1\" for opened files is not the user's own.").arg(folder));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((info.permissions() & others) && !QFile::setPermissions(folder, ownerOnly)) {
        throw Util::Exception(tr("Failed to make the folder \"%1\" private.").arg(folder));
    }
    return folder;
}

// Writes the bytes to the named file in the private folder, readable and
// writable by the user alone, and answers its path. Whatever is at that
// path is replaced, a link included (never followed). Throws
// Util::Exception.
QString writePrivateCopy(const QString& name, const QByteArray& bytes)
{
    const QString folder = privateCopyFolder();
    const QString target = folder + QLatin1Char('/') + name;
    const QFileInfo existing(target);
    // The save file would write through a link to wherever it points.
    if (existing.isSymLink() && !QFile::remove(target))
        throw Util::Exception(tr("Failed to replace the link \"%1\".").arg(target));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw Util::Exception(tr("Failed to open file %1 for writing.\n%2").arg(target, file.errorString()));
    const qint64 written = file.write(bytes);
    // The copy keeps no execute bit even where an earlier copy had one.
    if (written != bytes.size() || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        throw Util::Exception(tr("Failed to write data to file %1.\n%2").arg(target, file.errorString()));
    }
    if (!file.commit())
        throw Util::Exception(tr("Failed to save file %1.\n%2").arg(target, file.errorString()));
    if (!Util::isPathUnderFolder(target, folder))
        throw Util::Exception(tr("The file %1 is not inside the folder %2.").arg(target, folder));
    return target;
}

bool isPlainWebOrMailScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
}

} // namespace

QString IdeaNode::localFilePath(bool makeAbsolute) const
{
    const QUrl link = url();
    if (link.scheme() != QLatin1String("file"))
        return QString();
    QString path = link.toLocalFile();
    if (makeAbsolute && !path.isEmpty() && QFileInfo(path).isRelative()) {
        const QString documentFile = documentFileName(this);
        if (!documentFile.isEmpty())
            path = QFileInfo(documentFile).path() + QDir::separator() + path;
    }
    return path;
}

void IdeaNode::followHyperlink(int layer, const QUuid& originator)
{
    const QUrl link = url();
    if (!link.isValid()) {
        emit editActionSignal(id(), layer, originator);
        return;
    }
    QUrl target = link;
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("file") && isFileContained()) {
        // Only the bare name is used, so no path in the document can lead
        // the copy out of the private folder.
        const QString name = bareFileName(link.toLocalFile());
        if (name.isEmpty()) {
            NotifierSingleton::warning(tr("Hyperlink idea file name problem"), tr("Filename required."));
            return;
        }
        if (!NotifierSingleton::confirm(tr("Open contained file"),
                                        tr("This document carries the file \"%1\". Opening it may run a program "
                                           "written by the document's author.\nDo you want to open it?")
                                            .arg(name))) {
            return;
        }
        QString copy;
        try {
            copy = writePrivateCopy(name, fileBlob());
        } catch (const Util::Exception& error) {
            NotifierSingleton::fatalError(error);
            return;
        }
        target = QUrl::fromLocalFile(copy);
    } else if (scheme == QLatin1String("file")) {
        QString path = link.path(QUrl::FullyDecoded);
        // An empty path stays empty: made absolute it would name the
        // document's folder.
        if (path.isEmpty()) {
            NotifierSingleton::warning(tr("Hyperlink idea file name problem"), tr("Filename required."));
            return;
        }
        const QString documentFile = documentFileName(this);
        if (QFileInfo(path).isRelative() && !documentFile.isEmpty()) {
            path = QFileInfo(documentFile).absolutePath() + QDir::separator() + path;
            target.setPath(path, QUrl::DecodedMode);
        }
        const QString localPath = target.toLocalFile();
        if (!QFileInfo::exists(localPath)) {
            NotifierSingleton::warning(tr("Hyperlink idea file not found"), tr("Failed to find file %1").arg(localPath));
            return;
        }
        if (Util::runsAsProgram(localPath)
            && !NotifierSingleton::confirm(tr("Open program file"),
                                           tr("The file \"%1\" is a program, a script or a launcher. Opening it "
                                              "may run it.\nDo you want to open it?")
                                               .arg(localPath))) {
            return;
        }
    } else if (!isPlainWebOrMailScheme(scheme)) {
        if (!NotifierSingleton::confirm(tr("Open hyperlink"),
                                        tr("The link \"%1\" is neither a web nor a mail address. Opening it may "
                                           "start another program.\nDo you want to open it?")
                                            .arg(link.toString()))) {
            return;
        }
    }
    if (!NotifierSingleton::openUrl(target)) {
        NotifierSingleton::warning(tr("Hyperlink problem"),
                                   tr("Failed to launch hyperlink '%1'").arg(target.toString()));
    }
}

bool IdeaNode::reloadContainedFile()
{
    const QString path = localFilePath(true);
    QByteArray bytes;
    try {
        // A path named by the document: do not read more than a document
        // may hold in one piece.
        const QFileInfo info(path);
        // A device or a pipe has no size to check and may never end.
        if (info.exists() && !info.isFile())
            throw Util::Exception(tr("Failed to read file %1: it is not a regular file.").arg(path));
        if (info.size() > UIUtil::maxPayloadSize) {
            throw Util::Exception(tr("Failed to read file %1: it is larger than %2 bytes.")
                                      .arg(path)
                                      .arg(UIUtil::maxPayloadSize));
        }
        bytes = Util::BlobIO::readFile(path);
    } catch (const Util::Exception& error) {
        qCWarning(lcModel, "%s", qUtf8Printable(error.message()));
        return false;
    }
    // The undoable setter compares and pushes the change in its own step.
    setFileBlob(bytes);
    return true;
}

int IdeaNode::emitUrlChanged()
{
    if (mayBeHeard<&IdeaNode::urlChanged>())
        emit urlChanged(url());
    return ChangeContent;
}

int IdeaNode::emitFileContainedChanged()
{
    if (mayBeHeard<&IdeaNode::fileContainedChanged>())
        emit fileContainedChanged(isFileContained());
    return ChangeContent;
}

int IdeaNode::emitFileBlobChanged()
{
    if (mayBeHeard<&IdeaNode::fileBlobChanged>())
        emit fileBlobChanged(fileBlob());
    return ChangeContent;
}

int IdeaNode::emitPreviewChanged()
{
    if (mayBeHeard<&IdeaNode::previewChanged>())
        emit previewChanged(preview());
    return ChangeContent;
}

IdeaNode* addHyperlinkIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    const OrbelUtil::OperationHandle operation = parent->startOperation(IdeaNode::tr("add hyperlink idea"));
    return createIdeaUndoable(IdeaNodeTypes::Hyperlink, parent, layer, position);
}

} // namespace Orbel::Document
