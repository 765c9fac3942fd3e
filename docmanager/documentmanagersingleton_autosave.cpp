// Autosave: the copy of a changed document beside its file, or under its
// own id in the user documents folder, written by the native writer
// through its save file so that a failed autosave keeps the last one.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "docmanager/cloudsavehook.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

namespace Orbel::DocMan {

using Document::DocumentObj;

namespace {

QString documentsFolder()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->userDocumentsFolder() : QString();
}

bool insideFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

QString DocumentManagerSingleton::autoSavePathFor(DocumentObj* doc) const
{
    if (!doc)
        return QString();
    const QString folder = documentsFolder();
    // The id is the document's own, never a name read from a file.
    const QString generated = folder.isEmpty() ? QString()
                                               : QDir(folder).filePath(doc->uuid().toString() + QLatin1Char('.')
                                                                       + m_documentExtension + QLatin1Char('~'));
    const QString fileName = doc->fileName();
    const QString stored = doc->autoSaveFileName();
    if (!stored.isEmpty() && QFileInfo(stored).isAbsolute()) {
        // A restored untitled document keeps its copy only where untitled
        // copies live.
        if (!fileName.isEmpty() || insideFolder(stored, folder))
            return stored;
    }
    if (!fileName.isEmpty())
        return fileName + QLatin1Char('~');
    return generated;
}

QString DocumentManagerSingleton::autoSaveLockPath(const QString& copy)
{
    return copy + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> DocumentManagerSingleton::tryLockAutoSaveCopy(const QString& copy)
{
    auto lock = std::make_unique<QLockFile>(autoSaveLockPath(copy));
    // An instance holds it for as long as it runs: only an owner that is no
    // longer alive makes it stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void DocumentManagerSingleton::holdAutoSaveLock(DocLib::Doc* doc, const QString& copy,
                                                std::unique_ptr<QLockFile> lock)
{
    if (!doc || !lock)
        return;
    m_autoSaveLocks[QDir::cleanPath(copy)] = { doc->uuid(), std::move(lock) };
    connect(doc, &DocLib::Doc::autoSaveFileNameChanged, this, &DocumentManagerSingleton::onAutoSaveFileNameChanged,
            Qt::UniqueConnection);
    // The registry lets a closed document go after its copy was deleted.
    connect(DocLib::DocRegistrySingleton::Instance(),
            qOverload<const QString&>(&DocLib::DocRegistrySingleton::docUnregistered), this,
            &DocumentManagerSingleton::releaseAutoSaveLock, Qt::UniqueConnection);
}

void DocumentManagerSingleton::releaseAutoSaveLock(const QString& copy)
{
    if (!copy.isEmpty())
        m_autoSaveLocks.erase(QDir::cleanPath(copy));
}

void DocumentManagerSingleton::onAutoSaveFileNameChanged(const QUuid& uuid, const QString& fileName)
{
    // Saved under a name, or the copy kept for the next start: the document
    // no longer writes the copy it held.
    const QString current = fileName.isEmpty() ? QString() : QDir::cleanPath(fileName);
    for (auto it = m_autoSaveLocks.begin(); it != m_autoSaveLocks.end();) {
        if (it->second.owner == uuid && it->first != current)
            it = m_autoSaveLocks.erase(it);
        else
            ++it;
    }
}

bool DocumentManagerSingleton::autoSave(DocLib::Doc* base)
{
    auto* doc = qobject_cast<DocumentObj*>(base);
    if (!doc || !doc->autoSaveEnabled())
        return false;
    if (m_cloudSaveHook && m_cloudSaveHook->isCloudFile(doc))
        return m_cloudSaveHook->autoSaveCloudFile(doc);

    const QString path = autoSavePathFor(doc);
    if (path.isEmpty())
        return false;

    // An untitled copy is another instance's to offer back only once this
    // one is gone; one that a living instance holds is not written over.
    std::unique_ptr<QLockFile> newLock;
    if (doc->fileName().isEmpty() && insideFolder(path, documentsFolder())
        && m_autoSaveLocks.find(QDir::cleanPath(path)) == m_autoSaveLocks.end()) {
        newLock = tryLockAutoSaveCopy(path);
        if (!newLock) {
            emitLogMessage(LogWarning, tr("Failed to autosave document to %1.").arg(path));
            return false;
        }
    }

    const QFileInfo info(path);
    if (info.isSymLink()) {
        // The save file would write through a link onto its target: the
        // link goes, and the copy takes its place.
        if (!QFile::remove(path)) {
            emitLogMessage(LogWarning, tr("Failed to autosave document to %1.").arg(path));
            return false;
        }
    } else if (info.exists()) {
        if (!info.isWritable()) {
            const QString shown = doc->fileName().isEmpty() ? path : doc->fileName();
            emitLogMessage(LogWarning, tr("Failed to autosave because \"%1\" is Read-Only.").arg(shown));
            return false;
        }
        Util::unhideFile(path);
    }

    emitLogMessage(LogInfo, tr("Autosaving to %1...").arg(path));
    std::unique_ptr<Persistence::DocExporter> writer =
        Persistence::DocExporter::create(Persistence::DocExporter::NativeXML, QFileInfo(path).absolutePath());
    bool written = false;
    if (writer) {
        writer->layersEnabled = FeatureMan::FeatureManager::hasInstance()
            && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::Layers);
        try {
            written = writer->exportToFile(path, doc);
        } catch (const Util::Exception&) {
            written = false;
        }
    }
    if (!written) {
        emitLogMessage(LogWarning, tr("Failed to autosave document to %1.").arg(path));
        return false;
    }

    holdAutoSaveLock(doc, path, std::move(newLock));
    doc->setAutoSaveFileName(path);
    Util::hideFile(path);
    emitLogMessage(LogInfo, tr("Autosaved to \"%1\"").arg(path));
    return true;
}

} // namespace Orbel::DocMan
