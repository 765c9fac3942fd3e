/*
 * Walks a folder tree depth first on the calling thread, matching each entry's name and reporting
 * hits by signal. scan resets the results and the stop flag, then scanFolder calls itself for
 * subfolders, sharing one matcher and one set of visited folders. Slots and processed events may
 * stop the walk or delete the worker, so the stop flag is read before each entry and the worker's
 * survival is checked after control returns.
 */
#include "core/uiutil/filesystemworker.h"

#include "core/uiutil/filenamematcher.h"
#include "core/uiutil/mousecursorhandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTranslator>

namespace Orbel::UIUtil {

FileSystemWorker::FileSystemWorker(QObject* parent, QProgressDialog* progressDialog)
    : QObject(parent)
    , m_progressDialog(progressDialog)
{
}

FileSystemWorker::~FileSystemWorker() = default;

void FileSystemWorker::stop()
{
    m_stop = true;
}

void FileSystemWorker::scan(const QString& folder, const QString& pattern, int flags)
{
    m_found.clear();
    m_stop = false;
    const FileNameMatcher matcher(pattern, flags);
    QSet<QString> visited;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        visited.insert(canonical);
    // The result can be ignored because no member is touched after this call.
    scanFolder(folder, matcher, visited);
}

bool FileSystemWorker::scanFolder(const QString& folder, const FileNameMatcher& matcher,
                                  QSet<QString>& visited)
{
    // Nested walks keep the stop flag, so a stop or the result cap ends them all.
    QPointer<FileSystemWorker> self(this);

    // Each folder loads its own catalogue, so translations do not carry over into subfolders.
    QTranslator catalogue;
    bool translating = false;
    if (m_translateNames) {
        const QString catalogueFile = QDir(folder).filePath(QStringLiteral("filenames_") + m_languageCode
                                                            + QStringLiteral(".qm"));
        translating = QFileInfo(catalogueFile).isFile() && catalogue.load(catalogueFile);
    }

    const MouseCursorHandle waitCursor(Qt::WaitCursor);

    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (m_stop)
            break;
        if (m_excludedSuffixes.contains(entry.suffix().toLower()))
            continue;

        const QString path = entry.filePath();
        const bool isFolder = entry.isDir();
        // The base name ends at the first dot: "report.v2.txt" is matched as "report".
        QString name = entry.baseName();
        if (translating) {
            // Without a translation the result is empty and the name on disk is matched; the
            // reported path is never translated.
            const QString translated = catalogue.translate(isFolder ? "folder" : "file",
                                                           name.toUtf8().constData());
            if (!translated.isEmpty())
                name = translated;
        }

        if (matcher.matches(name)) {
            emit fileFound(path);
            if (!self)
                return false;
            // Added after the signal, so a slot calling found() does not see this path yet.
            m_found << path;
            if (m_found.size() > MaxResults)
                m_stop = true;
        }

        if (isFolder && !entry.isSymLink()) {
            const QString canonical = entry.canonicalFilePath();
            if (!canonical.isEmpty() && !visited.contains(canonical)) {
                // Recorded before descending, so a folder reached again by another path is not
                // entered twice.
                visited.insert(canonical);
                // False means the worker is gone; each outer level returns at once without
                // touching members.
                if (!scanFolder(path, matcher, visited))
                    return false;
            }
        }

        if (m_progressDialog) {
            m_progressDialog->setValue(0);
            m_progressDialog->setLabelText(path);
            QCoreApplication::processEvents();
            if (!self)
                return false;
            // The dialog is tested again because the events just processed may have deleted it.
            if (m_progressDialog && m_progressDialog->wasCanceled())
                m_stop = true;
        } else {
            QCoreApplication::processEvents();
            if (!self)
                return false;
        }
    }

    if (m_progressDialog)
        m_progressDialog->setValue(1);
    emit finished();
    // A slot of finished() may delete the worker too, so the pointer is read after the signal.
    return self;
}

} // namespace Orbel::UIUtil
