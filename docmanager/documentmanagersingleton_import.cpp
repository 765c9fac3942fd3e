// Importing a file into the document of an open view.
#include "app/appenv.h"
#include "app/docview/docview.h"
#include "app/logwindowsingleton.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/importerfactory.h"
#include "format/xmldocimporter.h"
#include "model/document/documentobj.h"
#include "model/document/versionannouncementhold.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Orbel::DocMan {

using Document::DocumentObj;
using FeatureMan::FeatureManager;
using FeatureMan::Features;
using Persistence::DocImporter;

namespace {

// The local file of a file URL, a plain path as it is, else the URL's
// decoded path.
QString localPathOfUrl(const QString& text)
{
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile();
    // The absolute path test is needed on Windows, where QUrl takes the drive letter of
    // "C:/maps/a.xml" for a scheme. Without it such a path would fall through to the last return
    // and lose its drive.
    if (url.scheme().isEmpty() || QDir::isAbsolutePath(text))
        return text;
    return url.path(QUrl::FullyDecoded);
}

} // namespace

// Wraps importWithDialogThrow for callers that don't handle exceptions. A Util::Exception is shown
// in a message box and becomes false, so false may mean a cancelled dialog, a refused file or a
// failed read. Exceptions of other types still pass through.
bool DocumentManagerSingleton::importWithDialog(QWidget* parent, DocView* view, const QString& folder,
                                                const QList<int>& allowedTypes)
{
    try {
        return importWithDialogThrow(parent, view, folder, allowedTypes);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(parent, e);
    }
    return false;
}

bool DocumentManagerSingleton::importWithDialogThrow(QWidget* parent, DocView* view, const QString& folder,
                                                     const QList<int>& allowedTypes)
{
    QString selectedFilter;
    const QString chosen =
        UIUtil::FileDialog::getOpenFileUrl(parent, tr("Select File"), folder, openFileFilters(allowedTypes, true, true),
                                           &selectedFilter, QFileDialog::Options(), openDialogSchemes());
    // An empty choice ends the import without a message.
    if (chosen.isEmpty())
        return false;
    QString name = chosen;
    const QUrl url(chosen);
    // A file URL or a text without a scheme goes through checkForAutoSaveFile, and the name it
    // returns is the one imported. A URL with another scheme is passed on as chosen.
    if (url.isLocalFile() || url.scheme().isEmpty())
        name = checkForAutoSaveFile(parent, localPathOfUrl(chosen));
    return importFileIntoDocument(parent, view, name, allowedTypes);
}

// True means that the file was merged into the view's target document. Failures come back in two
// ways: as false, which is logged here, or as an exception from the import, which skips that log
// line and reaches the caller.
bool DocumentManagerSingleton::importFileIntoDocument(QWidget* parent, DocView* view, const QString& url,
                                                      const QList<int>& allowedTypes)
{
    if (!view)
        return false;
    emitLogMessage(LogInfo, tr("Importing %1").arg(url));
    auto* target = qobject_cast<DocumentObj*>(view->importTargetDocument());
    if (!target) {
        // A view without a target document gets the URL itself. The result is still false, so a
        // caller can't take false to mean that nothing was done.
        view->insertUrl(QUrl::fromUserInput(url));
        return false;
    }
    if (QUrl(url).isEmpty())
        return false;
    const QString path = localPathOfUrl(url);
    if (!importIntoDocumentThrow(target, parent, path, true, allowedTypes)) {
        emitLogMessage(LogError, tr("Failed to load '%1'").arg(url));
        return false;
    }
    // Reached only after a successful import, so a failed one leaves the last visited folder as it
    // was. The folder comes from the requested path, not from the name that makeLocalFile
    // returned.
    if (OrbelBase::AppEnv::hasInstance())
        OrbelBase::AppEnv::Instance()->setLastVisitedDocumentFolder(QFileInfo(path).absolutePath());
    return true;
}

// Gets a local file, settles its type, then hands both to the matching reader. The type is
// determined from the local name, and the reader opens that same name.
bool DocumentManagerSingleton::importIntoDocumentThrow(DocumentObj* doc, QWidget* parent, const QString& file,
                                                       bool merge, const QList<int>& allowedTypes)
{
    if (file.isEmpty() || !doc)
        return false;
    emitLogMessage(LogDetail, tr("Importing '%1'").arg(file));
    const QString local = makeLocalFile(parent, file);
    if (local.isEmpty())
        return false;
    // An empty list of allowed types means the default set, not that no type is allowed.
    const int type =
        determineImporterType(parent, local, allowedTypes.isEmpty() ? defaultImporterTypes() : allowedTypes);
    if (type == DocImporter::NoImporterType) {
        emitLogMessage(LogWarning, tr("Failed to find an importer for '%1'.").arg(local));
        return false;
    }
    emitLogMessage(LogDetail,
                   tr("Importing '%1' with the %2 importer.").arg(local, Persistence::importerDisplayName(type)));
    // The zipped form has its own reader, which the registry makes.
    return type == DocImporter::XMLDoc ? importNativeDocumentThrow(doc, local, merge)
                                       : importWithImporterThrow(doc, local, type, merge);
}

// Reads with an importer made for the type. Unlike importNativeDocumentThrow, it lets an exception
// from the reader pass on unchanged, and the document is then not marked dirty here.
bool DocumentManagerSingleton::importWithImporterThrow(DocumentObj* doc, const QString& file, int type, bool merge)
{
    if (!doc)
        return false;
    std::unique_ptr<DocImporter> importer = Persistence::createImporter(type);
    if (!importer)
        return false;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    if (UIUtil::LogWindowSingleton::hasLogWindow())
        importer->setLogWindow(UIUtil::LogWindowSingleton::logWindow());
    emitLogMessage(LogInfo, tr("Reading %1 %2...").arg(importer->displayName(), QDir::toNativeSeparators(file)));
    connectImporterLog(*importer, false);
    DocumentObj* target = doc;
    {
        // Every step of the import raises the version: the window answers
        // once, after the last.
        const DocLib::VersionAnnouncementHold quiet(doc);
        // The inner block ends the hold before the log line and setDirty below, and also when
        // importFile throws.
        importer->importFile(file, target, merge);
    }
    emitLogMessage(LogInfo, tr("Loaded document %1").arg(file));
    // The readers end a read clean; an import is a change to an open map
    // that must not be lost at close.
    doc->setDirty(true);
    return true;
}

bool DocumentManagerSingleton::importNativeDocumentThrow(DocumentObj* doc, const QString& file, bool merge)
{
    if (!doc)
        return false;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    const QString native = QDir::toNativeSeparators(file);
    emitLogMessage(LogInfo, tr("Reading document %1...").arg(native));
    Persistence::XMLDocImporter importer;
    // The instance check comes first, so isEnabled is not asked without a feature manager; all
    // layers are then not requested.
    importer.readAllLayers = FeatureManager::hasInstance() && FeatureManager::isEnabled(Features::Layers);
    connectImporterLog(importer, false);
    DocumentObj* target = doc;
    try {
        // Every step of the import raises the version: the window answers
        // once, after the last.
        const DocLib::VersionAnnouncementHold quiet(doc);
        importer.importFile(file, target, merge);
    } catch (const Util::Exception& e) {
        // The hold was destroyed when the try block was left, so it is no longer in force here.
        // The new exception is built from the caught one and adds the file name for whoever shows
        // it.
        emitLogMessage(LogError, tr("Failed to load document %1").arg(file));
        throw Util::Exception(e, tr("Failed to load file %1.<br>").arg(file));
    }
    // A read that raised no exception but left no document node counts as failed, and the dirty
    // flag is not set.
    if (!doc->documentNode())
        return false;
    // Pending events are handled here, after the hold has ended, so other handlers can run in the
    // middle of this method. The document must outlive them, since setDirty is called on it
    // afterwards.
    QCoreApplication::processEvents();
    emitLogMessage(LogInfo, tr("Loaded document %1").arg(file));
    doc->setDirty(true);
    return true;
}

} // namespace Orbel::DocMan
