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
#include "model/document/documentobj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

    doc->setAutoSaveFileName(path);
    Util::hideFile(path);
    emitLogMessage(LogInfo, tr("Autosaved to \"%1\"").arg(path));
    return true;
}

} // namespace Orbel::DocMan
