// Untitled and blank documents, and documents made from templates.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "core/util/versionid.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmldocimporter.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/ops/undostack.h"
#include "model/ops/documentundostack.h"

#include <QDir>

namespace Orbel::DocMan {

using Document::DocumentObj;
using FeatureMan::FeatureManager;
using FeatureMan::Features;

// Makes documents that have no file of their own yet: untitled ones, blank ones and ones read from
// a template. Blank and template documents both start in newUntitledDocument, get their content
// from readTemplateIntoDocument or from default nodes, and end active and clean. The methods
// ending in Throw pass failures on as exceptions, while makeDocumentObjFromTemplateFile and
// newBlankDocument turn them into log lines and a null result. The window methods at the end hand
// the finished document to showInNewWindow and return its id.
QString DocumentManagerSingleton::applicationLanguageCode()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->languageCode() : QString();
}

void DocumentManagerSingleton::activateDocument(DocumentObj* doc, bool withDefaultNodes)
{
    // The pause lasts until the method returns, so neither the state change nor the default nodes
    // become something the user can undo.
    const OpMan::UndoStack::RecordingPause pause(doc->undoStack());
    doc->setState(Document::Node::Active);
    if (withDefaultNodes)
        doc->createDefaultNodes();
    // Comes last, so that nothing done above counts as an unsaved change.
    doc->setClean();
}

QString DocumentManagerSingleton::nextUntitledCaption()
{
    // With 3 as the next number, the untranslated caption is "Document3".
    return tr("Document%1").arg(nextUntitledNumber());
}

std::unique_ptr<DocumentObj> DocumentManagerSingleton::newUntitledDocument()
{
    auto doc = std::make_unique<DocumentObj>();
    {
        // The language of a new document is where it starts, not an edit.
        const OpMan::UndoStack::RecordingPause pause(doc->undoStack());
        doc->setLanguage(applicationLanguageCode());
    }
    doc->setCaption(nextUntitledCaption());
    return doc;
}

// Cuts a document loose from its file: it gets a fresh caption and an empty file name, and goes
// back to version 1.0 only if setVersion is true. A null document is ignored.
void DocumentManagerSingleton::assignUntitledCaption(DocumentObj* doc, bool setVersion)
{
    if (!doc)
        return;
    doc->setCaption(nextUntitledCaption());
    doc->setFileName(QString());
    if (setVersion)
        doc->setVersion(Util::VersionId("1.0"));
}

QString DocumentManagerSingleton::blankTemplateBaseName() const
{
    // The name goes through tr(), so a translation of it changes which file is looked for on disk.
    return tr("Blank.%1").arg(m_templateExtension);
}

QString DocumentManagerSingleton::blankTemplateFileName() const
{
    QString language = applicationLanguageCode();
    // Only this one code is mapped: "en_us" looks in the folder "en", while any other code is used
    // as the folder name unchanged.
    if (language == QLatin1String("en_us"))
        language = QStringLiteral("en");
    const QString folder = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->userTemplatesFolder()
                                                            : QString();
    return QDir::cleanPath(folder + QLatin1Char('/') + language + QLatin1Char('/') + blankTemplateBaseName());
}

std::unique_ptr<DocumentObj> DocumentManagerSingleton::makeEmptyDocumentThrow()
{
    auto doc = newUntitledDocument();
    bool read = false;
    if (FeatureManager::isEnabled(Features::NewFromTemplateFile)) {
        // The order is the priority: the user's own template comes first, then the program's
        // templates in the order of languageList(). The first readable file wins.
        QStringList candidates{ blankTemplateFileName() };
        if (OrbelBase::AppEnv::hasInstance()) {
            auto* env = OrbelBase::AppEnv::Instance();
            const QString folder = env->programTemplatesFolder();
            for (const QString& code : env->languageList())
                candidates.append(
                    QDir::cleanPath(folder + QLatin1Char('/') + code + QLatin1Char('/') + blankTemplateBaseName()));
        }
        for (const QString& candidate : std::as_const(candidates)) {
            if (!Util::isReadableFile(candidate))
                continue;
            try {
                readTemplateIntoDocument(candidate, doc->caption(), doc.get());
            } catch (const Util::Exception& e) {
                // A readable template that fails to load ends the attempt; the later candidates
                // and the default nodes are not tried in its place.
                emitLogMessage(LogError, tr("Failed to load blank template."));
                throw Util::Exception(e, tr("Failed to load blank template."));
            }
            read = true;
            break;
        }
    }
    if (read) {
        doc->setClean(); // already active
    } else {
        // Reached when the feature is off or no candidate was readable. The nodes are made here
        // because the check below needs them, so activateDocument is told not to make them again.
        doc->createDefaultNodes();
        if (!doc->hasDefaultNodes())
            doc->ensureCanvasNode();
        activateDocument(doc.get(), false);
    }
    return doc;
}

QUuid DocumentManagerSingleton::readTemplateIntoDocument(const QString& fileName, const QString& caption,
                                                         DocumentObj* doc)
{
    if (!doc)
        return {};
    emitLogMessage(LogInfo, tr("Reading template %1...").arg(QDir::toNativeSeparators(fileName)));
    Persistence::XMLDocImporter importer;
    importer.isTemplate = true;
    importer.readAllLayers = FeatureManager::isEnabled(Features::Layers);
    connectImporterLog(importer, false);
    DocumentObj* target = doc;
    importer.importFile(fileName, target, false);
    // Activated first, so that the version given afterwards is the one the
    // clean document keeps.
    activateDocument(doc, false);
    // These three replace whatever the import left in the document, so that it does not pass for
    // the template file itself.
    doc->setCaption(caption);
    doc->setFileName(QString());
    doc->setVersion(Util::VersionId("1.0"));
    // The setters above ran after activateDocument had marked the document clean, so it is marked
    // once more.
    doc->setClean();
    return doc->uuid();
}

std::unique_ptr<DocumentObj> DocumentManagerSingleton::makeDocumentObjFromTemplateFileThrow(const QString& fileName)
{
    auto doc = newUntitledDocument();
    try {
        QUuid id;
        if (Util::isReadableFile(fileName))
            id = readTemplateIntoDocument(fileName, doc->caption(), doc.get());
        // The id stays null when the file is not readable. That case gives a null pointer, while a
        // failed read gives an exception.
        if (id.isNull())
            return nullptr;
        doc->setClean();
        return doc;
    } catch (const Util::Exception& e) {
        const QString context = tr("Failed to load template document %1.").arg(fileName);
        emitLogMessage(LogError, context);
        throw Util::Exception(e, context);
    }
}

// Does not pass on the exceptions of the Throw variant: an unreadable file, a failed read and any
// other exception each leave a log line and give null.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::makeDocumentObjFromTemplateFile(const QString& fileName)
{
    try {
        auto doc = makeDocumentObjFromTemplateFileThrow(fileName);
        if (!doc)
            emitLogMessage(LogError, tr("Failed to make document for file '%1'.").arg(fileName));
        return doc;
    } catch (const Util::Exception& e) {
        emitLogMessage(LogError, tr("Failed to make document %1").arg(e.message()));
    } catch (...) {
        emitLogMessage(LogError, tr("Failed to make document"));
    }
    return nullptr;
}

QUuid DocumentManagerSingleton::newDocWindowFromEmptyDoc(const QRect& geometry)
{
    auto doc = makeEmptyDocumentThrow();
    if (!doc)
        throw Util::Exception(tr("Failed to make an empty document."));
    // The id and the caption are read before the move, because doc is empty afterwards.
    const QUuid id = doc->uuid();
    const QString caption = doc->caption();
    return showInNewWindow(std::move(doc), caption, geometry, false) ? id : QUuid();
}

QUuid DocumentManagerSingleton::newDocWindowFromEmptyDoc()
{
    return newDocWindowFromEmptyDoc(QRect());
}

// Does the same as newDocWindowFromEmptyDoc without a geometry, but logs a failure and returns a
// null id where that one throws.
QUuid DocumentManagerSingleton::newBlankDocument()
{
    try {
        auto doc = makeEmptyDocumentThrow();
        if (!doc)
            return {};
        const QUuid id = doc->uuid();
        const QString caption = doc->caption();
        return showInNewWindow(std::move(doc), caption, QRect(), false) ? id : QUuid();
    } catch (const Util::Exception& e) {
        emitLogMessage(LogError, tr("Failed to create blank document window, error %1").arg(e.message()));
    } catch (...) {
        emitLogMessage(LogError, tr("Failed to create blank document window."));
    }
    return {};
}

} // namespace Orbel::DocMan
