// Snapshots: dated copies of a saved document in a folder beside its file.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <utility>

namespace Orbel::DocMan {

using Document::DocumentObj;

namespace {

// Holds the time source shared by setSnapshotClock() and takeSnapshot(). It is returned by
// reference so the setter can replace it in place, and it starts out as an empty function, which
// means the system time is used.
std::function<QDateTime()>& snapshotClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

// Passing an empty function goes back to the system time.
void DocumentManagerSingleton::setSnapshotClock(std::function<QDateTime()> clock)
{
    snapshotClock() = std::move(clock);
}

// Only the last suffix is dropped: "plan.v2.xml" gives "plan.v2_snapshots". Files in one folder
// that differ only in that suffix share a snapshot folder, and their snapshots are told apart by
// the suffix kept in snapshotFileName().
QString DocumentManagerSingleton::snapshotFolderName(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName() + QStringLiteral("_snapshots");
}

QString DocumentManagerSingleton::snapshotFileName(const QString& folder, const QString& fileName,
                                                   const QDateTime& time)
{
    const QFileInfo info(fileName);
    // The first 19 characters are date and time to the second; a zone mark such as "Z" after them
    // is cut off. 2024-05-01T13:45:10Z becomes 2024-05-01_13-45-10, without the colons that
    // Windows forbids in file names, and the names still sort by time.
    QString stamp = time.toString(Qt::ISODate).left(19);
    stamp.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('T'), QLatin1Char('_'));
    const QString stem = info.completeBaseName() + QLatin1Char('-') + stamp;
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir dir(folder);
    // Two snapshots within one second would share a name: the later one gets
    // a number instead of replacing the earlier.
    QString candidate = dir.filePath(stem + suffix);
    // exists() follows links and reports false for a dangling one, so links are tested separately
    // and their names count as taken. The first clash gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = dir.filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return candidate;
}

// An unnamed document throws, so callers need a handler besides checking the result; the other
// failures handled here are logged and return false.
bool DocumentManagerSingleton::takeSnapshot(DocLib::Doc* document)
{
    auto* doc = qobject_cast<DocumentObj*>(document);
    if (!doc)
        return false;
    const QString fileName = doc->fileName();
    if (fileName.isEmpty()) {
        emitLogMessage(LogWarning, tr("Failed to take a snapshot before the file has been saved."));
        throw Util::Exception(tr("Cannot take a snapshot for an unnamed file, please save the file first so that the "
                                 "snapshots can be saved next to it."));
    }
    const QFileInfo fileInfo(QDir::fromNativeSeparators(fileName));
    const QString parentPath = fileInfo.absolutePath();
    const QFileInfo parentInfo(parentPath);
    if (!parentInfo.isDir() || !parentInfo.isWritable()) {
        emitLogMessage(LogError,
                       tr("Failed to take a snapshot because the folder \"%1\" does not exist or is read-only.")
                           .arg(QDir::toNativeSeparators(parentPath)));
        return false;
    }
    QDir folder(parentPath);
    const QString folderName = snapshotFolderName(fileInfo.fileName());
    // A failed cd() leaves the QDir where it was, so filePath() and mkdir() below still work from
    // the parent folder.
    if (!folder.cd(folderName)) {
        // A link or a file of that name is no snapshot folder of ours.
        if (QFileInfo(folder.filePath(folderName)).isSymLink() || !folder.mkdir(folderName)) {
            emitLogMessage(LogError,
                           tr("Failed to take snapshot because the folder \"%1\" does not exist and could not be "
                              "created.")
                               .arg(folderName));
            return false;
        }
        if (!folder.cd(folderName)) {
            emitLogMessage(LogError,
                           tr("Failed to take snapshot because the folder \"%1\" was created but remains "
                              "inaccessible.")
                               .arg(folderName));
            return false;
        }
    }
    // Also covers a folder that was there before: cd() enters a link to a directory without
    // complaint, and absolutePath() does not resolve it, so the link is still seen here.
    const QFileInfo folderInfo(folder.absolutePath());
    if (!folderInfo.isDir() || !folderInfo.isWritable() || folderInfo.isSymLink()) {
        emitLogMessage(LogWarning,
                       tr("Failed to take snapshot because the snapshot folder \"%1\" does not exist or is read-only.")
                           .arg(QDir::toNativeSeparators(folder.absolutePath())));
        return false;
    }
    // The clock is tested before the call because calling an empty std::function throws.
    const QDateTime now = snapshotClock() ? snapshotClock()() : QDateTime::currentDateTime();
    const QString snapshot = snapshotFileName(folder.absolutePath(), fileInfo.fileName(), now);
    emitLogMessage(LogStatus, tr("Taking snapshot \"%1\"...").arg(QDir::toNativeSeparators(snapshot)));

    Persistence::XMLStreamDocExporter writer;
    writer.layersEnabled =
        FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::Layers);
    // The picture is optional: with no window manager, no window for the document or a null image,
    // the snapshot is written without setting one.
    if (DocWindowMan::DocWindowManagerSingleton::hasInstance()) {
        if (DocWindowMan::DocWindow* window = DocWindowMan::DocWindowManagerSingleton::Instance()->findWindowByDocument(doc)) {
            QImage image = window->documentImage(writer.mapImageBound());
            if (!image.isNull())
                writer.mapImage = QPixmap::fromImage(std::move(image));
        }
    }
    try {
        // A false result is turned into an exception so that both ways of failing end in the one
        // handler below.
        if (!writer.exportToFile(snapshot, doc))
            throw Util::Exception(tr("Nothing was written."));
    } catch (const Util::Exception& e) {
        emitLogMessage(LogWarning, tr("Failed to take snapshot document \"%1\".").arg(QDir::toNativeSeparators(snapshot)));
        return false;
    }
    emitLogMessage(LogStatus, tr("Snapshot saved to \"%1\"").arg(QDir::toNativeSeparators(snapshot)));
    // Recorded only after a successful write, so a failed attempt leaves the old snapshot version
    // in place, and before the signal, so that directly connected receivers already see the new
    // one.
    doc->setSnapshotVersion(doc->version());
    emit fileSnapshotCreated(doc->uuid(), snapshot);
    return true;
}

} // namespace Orbel::DocMan
