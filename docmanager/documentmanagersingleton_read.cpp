// Reading a file by the importer its content calls for.
#include "app/appenv.h"
#include "app/logwindowsingleton.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "core/util/versionid.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/importerfactory.h"
#include "format/xmldocimporter.h"
#include "format/xmldocximporter.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace Orbel::DocMan {

using Document::DocumentObj;
using FeatureMan::FeatureManager;
using FeatureMan::Features;
using Persistence::DocImporter;

namespace {

QString tabOutlineQuestionTitle()
{
    return DocumentManagerSingleton::tr("Filetype unknown, try to import as Tab Outline?");
}

// Any answer but Yes counts as a refusal, and No is the preselected button, so a reflexive Enter
// does not start an import that may fill a very large map.
bool askTabOutline(QWidget* parent, const QString& text)
{
    return UIUtil::MsgBox::question(parent, tabOutlineQuestionTitle(), text,
                                    QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                    QMessageBox::No)
        == QMessageBox::Yes;
}

// Covers format characters as well as control characters. U+202E, the right-to-left override, is
// one of them: left in a name it would make the text after it display reversed.
bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// Enough for the declaration, a document type and the root element's start
// tag of any native file.
constexpr qint64 NativeStartBytes = 64 * 1024;
// Read in steps of this size: the root's start tag usually stands in the
// first few hundred bytes, and the stream reader decodes all it is given.
constexpr qint64 NativeStartStep = 4 * 1024;

// Whether a regular file carries a native suffix and begins as a native
// document: its first element is the native root with a format version.
// Only the start is read, so a file cut or damaged further on still
// qualifies.
bool isNamedAndStartsAsNative(const QString& fileName)
{
    // The cheap test comes first: a file without a native suffix is turned away before the disk is
    // touched. The suffix is lowered so that "PLAN.OBK" and "plan.obk" are treated alike.
    if (!Persistence::XMLDocImporter::allNativeExtensions().contains(Util::fileSuffix(fileName).toLower()))
        return false;
    // A FIFO or a device would block in open().
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The same tokens as from the whole start at once: a token cut at the
    // end of a step waits for the next step.
    QXmlStreamReader reader;
    // Counts the bytes handed to the reader. With full reads of 4 KiB the limit of 64 KiB is
    // reached after 16 steps, and a file without a root element by then is not taken as native.
    qint64 taken = 0;
    while (taken < NativeStartBytes) {
        const QByteArray step = file.read(std::min(NativeStartStep, NativeStartBytes - taken));
        // An empty step means the end of the file or a failed read. Either way no root element was
        // seen, so the file is left to the general content test.
        if (step.isEmpty())
            return false;
        taken += step.size();
        reader.addData(step);
        while (!reader.atEnd()) {
            // The declaration, comments and a document type are passed over here. The first start
            // element decides, so the loop never looks at a second one.
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.qualifiedName() != QLatin1String("Orbel"))
                return false;
            // A root element alone is not enough. A version of "7.2.1" has major 7 and passes,
            // while "0.9" has major 0 and is refused.
            return Util::VersionId(reader.attributes().value(QLatin1String("version")).toString()).major() > 0;
        }
        // Running out of data is the one error that more data can cure, so it leads to the next
        // step. Any other error means that the start is not well-formed XML, and further reading
        // would not change that.
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return false;
    }
    return false;
}

} // namespace

// Compares the first four letters before building a QUrl, which spares most names the parsing.
// "https" passes this first test as well, since it begins with "http". The scheme then decides:
// "filelist.txt" passes the first test but has no scheme, so it stays a local name.
bool DocumentManagerSingleton::isFetchedAddress(const QString& name)
{
    // A local name that merely begins with "file" or "http" is a name.
    const QString head = name.left(4).toLower();
    if (head != QLatin1String("http") && head != QLatin1String("file"))
        return false;
    const QString scheme = QUrl(name).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

QString DocumentManagerSingleton::loadFailureContext(const QString& fileName)
{
    return tr("Failed to load file %1.<br>").arg(fileName);
}

// Connects an importer's plain messages in any case and its messages with a level only on request.
// The overloaded signal has to be picked with qOverload, or the connect would not compile.
void DocumentManagerSingleton::connectImporterLog(DocImporter& importer, bool withLogMessage)
{
    connect(&importer, &UIUtil::LogClient::message, this, &DocumentManagerSingleton::onLogMessage);
    if (withLogMessage)
        connect(&importer, qOverload<int, const QString&>(&UIUtil::LogClient::logMessage), this,
                &DocumentManagerSingleton::emitLogMessage);
}

// Compares the lower-case suffix with the list a temporary native importer reports. Only the name
// is looked at, so the file need not exist.
bool DocumentManagerSingleton::isTemplateFileName(const QString& fileName)
{
    const Persistence::XMLDocImporter importer;
    return importer.extensions(false, true).contains(Util::fileSuffix(fileName).toLower());
}

// A fixed list that depends on no feature and no user option, unlike defaultImporterTypes(). It
// holds no plain text, HTML, CSV or tab outline type.
QList<int> DocumentManagerSingleton::queueImporterTypes()
{
    return { DocImporter::AllSupported, DocImporter::XMLDoc,     DocImporter::XMLDocX,    DocImporter::XMLDocXTemplate,
             DocImporter::Inspiration,  DocImporter::MindGenius, DocImporter::MindView,   DocImporter::MindManager };
}

// Builds the list used when a caller names no types. RIS, EndNote, PubMed and the Microsoft
// bibliography need only their feature. Bookmarks, HTML, CSV and tab outlines need the feature and
// also the user's option to open such files as documents.
QList<int> DocumentManagerSingleton::defaultImporterTypes()
{
    auto* env = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
    // Without an application environment each option reads as off, so the four types that depend
    // on one are left out instead of a null pointer being followed.
    auto option = [env](bool (OptionsUI::OptionsSettingsContainer::*getter)() const) {
        return env && (env->*getter)();
    };
    QList<int> types{ DocImporter::SVG,         DocImporter::Image,      DocImporter::XMLDoc,
                      DocImporter::Inspiration, DocImporter::MindView,   DocImporter::MindGenius,
                      DocImporter::MindManager, DocImporter::WakeletJson, DocImporter::Style };
    if (FeatureManager::isEnabled(Features::ImportRIS))
        types.append(DocImporter::RIS);
    if (FeatureManager::isEnabled(Features::ImportExportBookmarks)
        && option(&OptionsUI::OptionsSettingsContainer::enableOpenBookmarkDocument))
        types.append(DocImporter::Bookmark);
    if (FeatureManager::isEnabled(Features::ImportHTML)
        && option(&OptionsUI::OptionsSettingsContainer::enableOpenHTMLDocument))
        types.append(DocImporter::HTML);
    if (FeatureManager::isEnabled(Features::ImportEndNoteXML))
        types.append(DocImporter::EndNoteXML);
    if (FeatureManager::isEnabled(Features::ImportPubMed))
        types.append(DocImporter::PubMedXML);
    if (FeatureManager::isEnabled(Features::ImportMSXmlBibliography))
        types.append(DocImporter::MSXmlBibliography);
    if (FeatureManager::isEnabled(Features::ImportCSV)
        && option(&OptionsUI::OptionsSettingsContainer::enableOpenCSVDocument))
        types.append(DocImporter::CSV);
    if (FeatureManager::isEnabled(Features::ImportExportTabOutline)
        && option(&OptionsUI::OptionsSettingsContainer::enableOpenTabOutlineDocument))
        types.append(DocImporter::TabOutline);
    types.append(DocImporter::TextDoc);
    return types;
}

// Returns the importer type for a file, or 0 when the user declines the tab outline import. An
// empty list of allowed types means the default list, not that nothing is allowed.
int DocumentManagerSingleton::determineImporterType(QWidget* parent, const QString& fileName,
                                                    const QList<int>& allowedTypes)
{
    const QList<int> types = allowedTypes.isEmpty() ? defaultImporterTypes() : allowedTypes;
    // The native content test parses the whole file: a native file damaged
    // after its start would be refused as of no known type, and the user
    // would never learn what is wrong with it. A file whose name and start
    // say it is native goes to the native reader, which names the damage;
    // a sound one is then parsed once instead of twice.
    if (types.contains(DocImporter::XMLDoc) && isNamedAndStartsAsNative(fileName))
        return DocImporter::XMLDoc;
    const int type = Persistence::importerTypeForFile(types, fileName);
    // A tab outline match is a guess, since nearly any text could pass for one. It is therefore
    // the one result that needs the user's consent.
    if (type != DocImporter::TabOutline)
        return type;
    // The file name is escaped because the message contains it as rich text: a name such as
    // "a<b>.txt" would otherwise lose characters and change the formatting.
    const QString text =
        tr("The program has not managed to identify the filetype of the file '%1' which you are trying to open. "
           "Do you want to try to import it as a tabbed outline text document? This may create a very large map.")
            .arg(fileName.toHtmlEscaped());
    return askTabOutline(parent, text) ? type : 0;
}

// The counterpart of determineImporterType() for data without a file name. There is no suffix to
// look at, so the shortcut for native files does not apply and the content test alone decides.
int DocumentManagerSingleton::determineImporterTypeFromDevice(QWidget* parent, QIODevice* device,
                                                              const QList<int>& allowedTypes)
{
    const int type =
        Persistence::importerTypeForDevice(allowedTypes.isEmpty() ? defaultImporterTypes() : allowedTypes, device);
    if (type != DocImporter::TabOutline)
        return type;
    const QString text =
        tr("The program has not managed to identify the filetype of the file which you are trying to open. Do you "
           "want to try to import it as a tabbed outline text document? This may create a very large map.");
    return askTabOutline(parent, text) ? type : 0;
}

// Turns the last segment of an address into an unused path directly inside the folder. An empty
// result means that there is no folder or that the path would have ended up elsewhere, and callers
// must not write then.
QString DocumentManagerSingleton::downloadTargetFileName(const QString& folder, const QUrl& url)
{
    if (folder.isEmpty())
        return {};
    // The server chooses this name: only its last segment counts, and
    // nothing in it may lead out of the folder or hide in a listing.
    QString name = QUrl::fromPercentEncoding(url.fileName(QUrl::FullyEncoded).toUtf8());
    // The percent codes are decoded before this step, not after it. "..%2Fa.txt" first becomes
    // "../a.txt" and then "..a.txt"; filtering first would let the encoded slash through.
    name.removeIf([](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\') || isControlCharacter(c); });
    QString suffix = Util::fileSuffix(name);
    QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    // An overlong suffix is dropped, not shortened, since part of an extension would name a
    // different type. The base was cut off before this, so the long ending does not come back
    // through it.
    if (suffix.size() > MaxDownloadFileNameLength / 2)
        suffix.clear();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("download");
    // Keeps 8 characters free for the counter added below, which is enough up to "(999999)". The
    // dot is counted only when there is a suffix to follow it.
    const int maxBase = MaxDownloadFileNameLength - int(suffix.size()) - (suffix.isEmpty() ? 0 : 1) - 8;
    if (base.size() > maxBase)
        base.truncate(maxBase);
    const QString dot = suffix.isEmpty() ? QString() : QStringLiteral(".");
    const QDir dir(folder);
    QString candidate = base + dot + suffix;
    // Counts upward until a name is free: with "report.pdf" and "report(1).pdf" present the result
    // is "report(2).pdf". The file is not created here, so the name is free only at the moment of
    // the test.
    for (int k = 1; Util::fileExists(dir.filePath(candidate)); ++k)
        candidate = QStringLiteral("%1(%2)%3%4").arg(base).arg(k).arg(dot, suffix);
    const QString target = QDir::cleanPath(dir.absoluteFilePath(candidate));
    // A last check on the finished path: its parent must be exactly the chosen folder. Both sides
    // are cleaned first, so that a "." or a doubled slash in the folder does not make equal paths
    // differ.
    if (QFileInfo(target).absolutePath() != QDir::cleanPath(dir.absolutePath()))
        return {};
    return target;
}

// Maps a name to a path that can be read. Plain names come back unchanged and file addresses
// become local paths. A web address gives an empty string, which the caller takes as a sign to
// stop.
QString DocumentManagerSingleton::makeLocalFile(QWidget* parent, const QString& name)
{
    if (!isFetchedAddress(name))
        return name;
    const QUrl url = QUrl::fromUserInput(name);
    // A web address that ends in a slash has no last segment to name a file after. It returns
    // empty here, before any message is logged or shown.
    if (url.isLocalFile() || url.fileName().isEmpty())
        return url.isLocalFile() ? url.toLocalFile() : QString();
    const QString folder =
        OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->userDocumentsFolder() : QString();
    const QString target = downloadTargetFileName(folder, url);
    // User name and password are taken out of the address, because the text goes into the log and
    // onto the screen.
    const QString address = url.toDisplayString(QUrl::RemoveUserInfo);
    // Fetching documents over the web comes with the program's HTTP file
    // loader; until then an address is refused as a failed download.
    const QString reason = target.isEmpty() ? tr("There is no folder to download into.")
                                            : tr("Downloading documents is not available in this version.");
    emitLogMessage(LogWarning, tr("Failed to download '%1' to local file. %2").arg(address, reason));
    // The dialog text is rich text and gets escaped copies, while the log line above receives the
    // plain ones.
    UIUtil::MessageBox::warning(
        parent, tr("Download failed"),
        tr("Failed to download '%1' to local file. %2").arg(address.toHtmlEscaped(), reason.toHtmlEscaped()));
    return {};
}

// Finds the importer for a file and reads it. A null result covers an empty name, an address that
// gave no local file, no usable type and a native file that is already open. Errors while reading
// arrive as Util::Exception.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::makeDocumentObjFromAutoDetectTypeFileThrow(
    QWidget* parent, const QString& fileName, const QString& realFileName, const QList<int>& allowedTypes,
    bool isExample, bool isAutoSave, bool asTemplate)
{
    if (realFileName.isEmpty())
        return nullptr;
    const QString local = makeLocalFile(parent, realFileName);
    if (local.isEmpty())
        return nullptr;
    // If an address was resolved to a local path, that path also becomes the document's name.
    // Otherwise the name given by the caller is kept, which may differ from the file actually
    // read, as with an autosave copy.
    const QString name = local != realFileName ? local : fileName;
    emitLogMessage(LogDebug,
                   QStringLiteral("DocumentManagerSingleton::makeDocumentObjFromAutoDetectTypeFileThrow fileName %1 "
                                  "realFileName %2 trying to establish best importer")
                       .arg(name, local));
    int type = 0;
    try {
        type = determineImporterType(parent, local, allowedTypes);
    } catch (const Util::Exception&) {
        // A Util::Exception already carries its own message and passes unchanged. Everything else
        // is turned into one below, so callers that catch only this type still see the failure.
        throw;
    } catch (...) {
        throw Util::Exception(tr("Unknown error when trying to determine best importer"));
    }
    if (type == 0) {
        emitLogMessage(LogError, tr("Failed to determine the importer for '%1'").arg(local));
        return nullptr;
    }
    emitLogMessage(LogDebug,
                   QStringLiteral("DocumentManagerSingleton::makeDocumentObjFromAutoDetectTypeFileThrow fileName %1 "
                                  "realFileName %2 using importer %3")
                       .arg(name, local, Persistence::importerDisplayName(type)));

    std::unique_ptr<DocumentObj> doc;
    // A template read swaps the document type for its template counterpart, which the importer
    // factory then receives. Types without a counterpart keep their own importer.
    if (asTemplate) {
        if (type == DocImporter::XMLDoc)
            type = DocImporter::XMLDocTemplate;
        else if (type == DocImporter::XMLDocX)
            type = DocImporter::XMLDocXTemplate;
        doc = readDocumentWithImporterThrow(local, type, true);
    } else if (type == DocImporter::XMLDoc) {
        doc = readNativeDocumentThrow(local, name, isAutoSave, isExample, false, asTemplate);
    } else {
        doc = readDocumentWithImporterThrow(local, type, false);
    }
    // Only ordinary native documents enter the recent list. Examples, autosave copies, templates
    // and imports from other formats are left out, as is a read that gave no document.
    if (doc && type == DocImporter::XMLDoc && !isExample && !isAutoSave && !asTemplate)
        addRecentFile(name);
    return doc;
}

// Reads a native file and gives it its name, flags and dirty state. A null realName means that the
// document is named after the file. An empty but non-null one means that it has no name yet, which
// matters for recovered autosave copies.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::readNativeDocumentThrow(const QString& fileName,
                                                                               const QString& realName,
                                                                               bool isAutoSave, bool isExample,
                                                                               bool dontSaveOnClosed,
                                                                               bool checkTemplate)
{
    const QString file = QDir::toNativeSeparators(fileName);
    const QString real = realName.isNull() ? QString() : QDir::toNativeSeparators(realName);
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);

    // A file that is already open is brought to the front and not read a second time, so a null
    // result here is no failure.
    if (isFileOpen(file)) {
        showDocumentWindows(file);
        return nullptr;
    }
    auto doc = newUntitledDocument();
    emitLogMessage(LogInfo, tr("Reading document %1...").arg(file));

    Persistence::XMLDocImporter importer;
    importer.readAllLayers = FeatureManager::isEnabled(Features::Layers);
    importer.isTemplate = checkTemplate && isTemplateFileName(file);
    connectImporterLog(importer, true);
    DocumentObj* target = doc.get();
    try {
        importer.importFile(file, target, false);
    } catch (const Util::Exception& e) {
        // The partly filled document is destroyed before the message goes out and the error is
        // passed on, so no receiver can meet it half read.
        doc.reset();
        emitLogMessage(LogError,
                       tr("Failed to load document %1 (error %2 '%3')").arg(file).arg(e.code).arg(e.message()));
        throw Util::Exception(e, loadFailureContext(file));
    }
    if (!doc->documentNode())
        return nullptr;

    activateDocument(doc.get(), true);
    if (importer.isTemplate) {
        doc->clear();
    } else {
        const QString name = realName.isNull() ? file : real;
        doc->setCaption(name);
        doc->setFileName(name);
    }
    // The copy's path is remembered so that a later native save can remove the copy. If the
    // document never had a name, it gets an untitled caption in place of the empty one set above.
    if (isAutoSave) {
        doc->setAutoSaveFileName(file);
        if (realName.isEmpty())
            assignUntitledCaption(doc.get(), false);
    }
    doc->setIsExample(isExample);
    doc->setDontSaveOnClosed(dontSaveOnClosed);
    // Comes after activation, which marks the document clean. A recovered copy starts dirty
    // because its content has not yet reached the document's own file; any other native read
    // starts clean.
    doc->setDirty(isAutoSave);
    emitLogMessage(LogInfo, tr("Loaded document %1").arg(file));
    return doc;
}

// Reads a file through whichever importer belongs to the type. An unknown type is logged and gives
// null, while a failed import is logged and thrown with the file name added.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::readDocumentWithImporterThrow(const QString& fileName,
                                                                                     int type, bool asTemplate)
{
    std::unique_ptr<DocImporter> importer = Persistence::createImporter(type);
    if (!importer) {
        emitLogMessage(LogError, tr("Failed to make importer of type %1").arg(type));
        return nullptr;
    }
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    if (UIUtil::LogWindowSingleton::hasLogWindow())
        importer->setLogWindow(UIUtil::LogWindowSingleton::logWindow());
    auto doc = std::make_unique<DocumentObj>();
    {
        // Setting the language is part of making the document, so undo recording is paused for it;
        // otherwise it would be the first step the user could undo. The block ends the pause
        // before the import starts.
        const OpMan::UndoStack::RecordingPause pause(doc->undoStack());
        doc->setLanguage(applicationLanguageCode());
    }
    const QString displayName = importer->displayName();
    emitLogMessage(LogInfo,
                   tr("Reading %1 with the %2 importer...").arg(QDir::toNativeSeparators(fileName), displayName));
    connectImporterLog(*importer, false);

    bool complete = false;
    DocumentObj* target = doc.get();
    try {
        complete = importer->importFile(fileName, target, false);
    } catch (const Util::Exception& e) {
        emitLogMessage(LogError, tr("Failed to load %1 %2").arg(displayName, fileName));
        throw Util::Exception(e, loadFailureContext(fileName));
    }

    // Activation marks the document clean, so it comes first: an import is
    // then marked dirty, and the user is asked before it is closed.
    activateDocument(doc.get(), false);
    const bool untitledTemplate = asTemplate && type == DocImporter::XMLDocTemplate;
    if (untitledTemplate)
        assignUntitledCaption(doc.get(), true);
    else
        doc->setFileName(documentFileNameForImport(
            *importer, fileName, !asTemplate && type == DocImporter::XMLDoc && isTemplateFileName(fileName)));
    emitLogMessage(LogInfo, tr("Loaded document %1").arg(fileName));
    // An untitled document made from a template holds nothing of the user's yet, so it can be
    // closed without a question. An import is dirty because its content exists only in the foreign
    // file.
    if (untitledTemplate)
        doc->setClean();
    else
        doc->setDirty();
    if (!complete)
        (void)importer.release(); // it completes the document and deletes itself
    return doc;
}

// Gives an imported document the name under which it would be saved natively. If the importer
// lists "mmap" and the document extension is "obk", "plan.mmap" becomes "plan.obk". A name with
// none of the listed suffixes keeps its ending.
QString DocumentManagerSingleton::documentFileNameForImport(const DocImporter& importer, const QString& fileName,
                                                            bool useTemplateExtension) const
{
    QString name = fileName;
    while (name.endsWith(QLatin1Char('~')))
        name.chop(1);
    const QString extension = useTemplateExtension ? m_templateExtension : m_documentExtension;
    const QStringList suffixes = importer.extensions(true, true);
    for (const QString& suffix : suffixes) {
        const QString dotted = QLatin1Char('.') + suffix;
        if (!fileName.endsWith(dotted))
            continue;
        // Only the final suffix: a folder named like "m.mmap.d" stays as it is.
        if (name.endsWith(dotted))
            name = name.left(name.size() - dotted.size()) + QLatin1Char('.') + extension;
        break;
    }
    return name;
}

// Detects the type with no parent window and with the default types, then reads from the same
// device.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::documentFromDevice(QIODevice* device, const QString& name)
{
    const int type = determineImporterTypeFromDevice(nullptr, device, {});
    return readDocumentFromDeviceThrow(device, name, type);
}

std::unique_ptr<DocumentObj> DocumentManagerSingleton::readDocumentFromDeviceThrow(QIODevice* device,
                                                                                   const QString& name, int type)
{
    // The template type is settled by the name before the importer is made, because both the
    // importer and the closing steps below depend on it.
    if (type == DocImporter::XMLDoc && isTemplateFileName(name))
        type = DocImporter::XMLDocTemplate;
    std::unique_ptr<DocImporter> importer = Persistence::createImporter(type);
    if (!importer || !device)
        return nullptr;
    auto doc = std::make_unique<DocumentObj>();
    {
        const OpMan::UndoStack::RecordingPause pause(doc->undoStack());
        doc->setLanguage(applicationLanguageCode());
    }
    emitLogMessage(LogInfo, tr("Reading..."));
    connectImporterLog(*importer, true);
    DocumentObj* target = doc.get();
    try {
        importer->Import(device, name, target, false);
    } catch (const Util::Exception& e) {
        emitLogMessage(LogError, tr("Failed to load %1 %2").arg(importer->displayName(), name));
        throw Util::Exception(e, loadFailureContext(name));
    }
    activateDocument(doc.get(), false);
    if (type == DocImporter::XMLDocTemplate) {
        assignUntitledCaption(doc.get(), false);
        emitLogMessage(LogInfo, tr("Loaded template document %1").arg(name));
        // A document made from a template starts its own version count, so the number stored in
        // the template is replaced.
        doc->setVersion(Util::VersionId("1.0.0"));
        doc->setClean();
    } else {
        doc->setFileName(documentFileNameForImport(*importer, name, false));
        emitLogMessage(LogInfo, tr("Loaded document %1").arg(name));
        doc->setDirty();
    }
    return doc;
}

// Builds a document from bytes in memory. No exception from parsing leaves this method: each
// failure is logged and returned as null.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::makeDocumentObjFromData(const QString& name,
                                                                               const QByteArray& bytes,
                                                                               const QString& mimeType,
                                                                               bool clearFileName)
{
    auto doc = newUntitledDocument();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return nullptr;
    DocumentObj* target = doc.get();
    try {
        // Only this type selects the zipped reader. Any other type, an empty one included, is read
        // as plain native XML.
        if (mimeType == QLatin1String("application/x-conflora-docx")) {
            Persistence::XMLDocXImporter importer;
            importer.Import(&buffer, name, target, false);
        } else {
            Persistence::XMLDocImporter importer;
            importer.Import(&buffer, name, target, false);
        }
    } catch (const Util::Exception& e) {
        emitLogMessage(LogError, tr("Failed to parse document %1, error %2").arg(name, e.message()));
        return nullptr;
    } catch (...) {
        emitLogMessage(LogError, tr("Failed to parse document %1.").arg(name));
        return nullptr;
    }
    // An import can return without throwing and still leave the document incomplete. All three
    // nodes are checked before activation, so an unusable document never becomes the active one.
    if (!doc->rootNode() || !doc->documentNode() || !doc->resourcesNode()) {
        emitLogMessage(LogError, tr("Failed to make document from data."));
        return nullptr;
    }
    activateDocument(doc.get(), false);
    // Without a file name the next plain Save cannot overwrite the place the data came from;
    // saveWindowDocument() opens the Save As dialog instead, unless the cloud hook handles the
    // document.
    if (clearFileName)
        doc->setFileName(QString());
    return doc;
}

// The entry point for callers that do not handle exceptions: each one is logged here and becomes
// null. The file is treated as a template only if the caller asks for the check and the name has a
// template suffix.
std::unique_ptr<DocumentObj> DocumentManagerSingleton::makeDocumentObjForFile(QWidget* parent,
                                                                              const QString& fileName,
                                                                              const QString& realFileName,
                                                                              bool isExample, bool isAutoSave,
                                                                              bool checkTemplate)
{
    const bool asTemplate = checkTemplate && isTemplateFileName(fileName);
    try {
        auto doc = makeDocumentObjFromAutoDetectTypeFileThrow(parent, fileName, realFileName, {}, isExample,
                                                              isAutoSave, asTemplate);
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

} // namespace Orbel::DocMan
