#include "core/uiutil/archiveworker.h"

#include "core/uiutil/filenamematcher.h"
#include "core/uiutil/mousecursorhandle.h"
#include "platform/archive/archive.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"

#include <QProgressDialog>
#include <QTimer>

namespace Orbel::UIUtil {

namespace {

using Orbel::Archive::ArchiveDirectory;
using Orbel::Archive::ArchiveEntry;
using Orbel::Archive::ArchiveFileEntry;

// Every file entry under a folder, in archive order, as "/folder/.../name".
void listFiles(const ArchiveDirectory* directory, const QString& prefix, QStringList& paths)
{
    for (const ArchiveEntry* entry : directory->entryList()) {
        const QString path = prefix + QLatin1Char('/') + entry->name();
        if (entry->isDirectory())
            listFiles(static_cast<const ArchiveDirectory*>(entry), path, paths);
        else if (entry->isFile())
            paths << path;
    }
}

// The base name of an entry path: its last level up to the first ".".
QString baseName(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.left(name.indexOf(QLatin1Char('.')));
}

} // namespace

ArchiveWorker::ArchiveWorker(QObject* parent, QProgressDialog* progressDialog)
    : QObject(parent)
    , m_progressDialog(progressDialog)
{
}

ArchiveWorker::~ArchiveWorker() = default;

void ArchiveWorker::stop()
{
    m_stop = true;
}

void ArchiveWorker::start(Orbel::Archive::Archive* archive, const QString& pattern, int flags)
{
    if (!archive)
        return;
    const FileNameMatcher matcher(pattern, flags);
    m_archive = archive;

    QStringList files;
    if (const ArchiveDirectory* root = archive->directory())
        listFiles(root, QString(), files);
    if (files.isEmpty())
        return;

    const MouseCursorHandle waitCursor(Qt::WaitCursor);
    m_pending.clear();
    for (const QString& path : std::as_const(files)) {
        if (matcher.matches(baseName(path)))
            m_pending << path;
    }
    if (!m_pending.isEmpty()) {
        m_stop = false;
        // A walk already under way takes the new list; a second timer chain
        // would end the walk twice.
        if (!m_walking) {
            m_walking = true;
            scheduleNext();
        }
    }
}

void ArchiveWorker::scheduleNext()
{
    QTimer::singleShot(1, this, &ArchiveWorker::nextFile);
}

void ArchiveWorker::nextFile()
{
    const ArchiveDirectory* root = m_archive ? m_archive->directory() : nullptr;
    if (m_stop || m_pending.isEmpty() || !root) {
        m_walking = false;
        emit finished();
        return;
    }

    QPointer<ArchiveWorker> self(this);
    const QString path = m_pending.takeFirst();
    if (const ArchiveFileEntry* file = root->file(path)) {
        QByteArray contents;
        // A damaged entry is not handed over as if it were whole.
        if (file->readData(&contents))
            emit fileFound(path, contents);
        else
            qWarning("Cannot read %s from the archive: %s", qPrintable(path),
                     qPrintable(m_archive ? m_archive->errorString() : QString()));
    }
    if (!self)
        return; // a receiver deleted this worker

    if (m_progressDialog) {
        m_progressDialog->setValue(0);
        m_progressDialog->setLabelText(path);
        if (m_progressDialog->wasCanceled()) {
            m_stop = true;
            m_walking = false;
            emit finished();
            return;
        }
    }
    scheduleNext();
}

} // namespace Orbel::UIUtil
