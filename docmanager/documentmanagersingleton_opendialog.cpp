// The Open dialog and opening a named file without one.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docimporter.h"
#include "format/importerfactory.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"
#include "windows/docwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace Orbel::DocMan {

using Document::DocumentObj;
using DocWindowMan::DocWindow;
using FeatureMan::FeatureManager;
using FeatureMan::Features;
using Persistence::DocImporter;
using OptionGetter = bool (OptionsUI::OptionsSettingsContainer::*)() const;

namespace {

// The feature and the option a foreign type needs before a dialog offers
// it; types without a row need only be allowed.
struct TypeGate
{
    int type;
    int feature;
    // Null if the feature alone decides. isOffered calls the getter on the AppEnv, which works
    // because AppEnv derives from OptionsSettingsContainer.
    OptionGetter option;
};

// isOffered goes through the whole table, so a type given a second row would have to pass both.
const TypeGate typeGates[] = {
    { DocImporter::Inspiration, Features::ImportInspiration,
      &OptionsUI::OptionsSettingsContainer::enableOpenInspirationDocument },
    { DocImporter::MindGenius, Features::ImportMindGenius,
      &OptionsUI::OptionsSettingsContainer::enableOpenMindGeniusDocument },
    { DocImporter::MindManager, Features::ImportMindManager,
      &OptionsUI::OptionsSettingsContainer::enableOpenMindManagerDocument },
    { DocImporter::MindView, Features::ImportMindView, &OptionsUI::OptionsSettingsContainer::enableOpenMindViewDocument },
    { DocImporter::HTML, Features::ImportHTML, &OptionsUI::OptionsSettingsContainer::enableOpenHTMLDocument },
    { DocImporter::Bookmark, Features::ImportExportBookmarks,
      &OptionsUI::OptionsSettingsContainer::enableOpenBookmarkDocument },
    { DocImporter::CSV, Features::ImportCSV, &OptionsUI::OptionsSettingsContainer::enableOpenCSVDocument },
    { DocImporter::TabOutline, Features::ImportExportTabOutline,
      &OptionsUI::OptionsSettingsContainer::enableOpenTabOutlineDocument },
    { DocImporter::EndNoteXML, Features::ImportEndNoteXML, nullptr },
    { DocImporter::PubMedXML, Features::ImportPubMed, nullptr },
    { DocImporter::RIS, Features::ImportRIS, nullptr },
    { DocImporter::MSXmlBibliography, Features::ImportMSXmlBibliography, nullptr },
};

OrbelBase::AppEnv* appEnv()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
}

// Allowed, let through by its feature and option, and readable: a filter for
// a type without a registered importer would offer files that cannot be read.
bool isOffered(const QList<int>& allowed, int type)
{
    // An empty list allows every type. AllSupported does not stand for the others here: a type
    // must be in the list itself to pass.
    if (!allowed.isEmpty() && !allowed.contains(type))
        return false;
    for (const TypeGate& gate : typeGates) {
        if (gate.type != type)
            continue;
        // Without a FeatureManager a type with a row is withheld, while one without a row is not
        // affected.
        if (!FeatureManager::hasInstance() || !FeatureManager::isEnabled(gate.feature))
            return false;
        if (gate.option) {
            OrbelBase::AppEnv* env = appEnv();
            // Without an AppEnv the option counts as switched off.
            if (!env || !(env->*gate.option)())
                return false;
        }
    }
    return Persistence::isImporterTypeRegistered(type);
}

QString productName()
{
    OrbelBase::AppEnv* env = appEnv();
    return env ? env->productName() : QString();
}

QString imageFilterPatterns()
{
    // Built from the image formats Qt can read at run time: "png" and "jpg" become "*.png *.jpg".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    return patterns.join(QLatin1Char(' '));
}

// A chosen location as a local path: the file of a file URL, a plain path
// as it is; empty for any other address.
QString localPathOf(const QString& location)
{
    if (location.isEmpty())
        return {};
    const QUrl url(location);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A plain path is no URL: '#' and '?' in it are part of the name.
    if (url.scheme().isEmpty() || QDir::isAbsolutePath(location))
        return location;
    return {};
}

} // namespace

// openWithDialogThrow compares the filter the user picked with this text to learn whether
// templates were chosen. The entry in the dialog must therefore come from this method and not from
// a copy of the string.
QString DocumentManagerSingleton::readableTemplatesFilter() const
{
    return tr("%1 Readable Templates").arg(productName()) + QStringLiteral(" ( ")
        + Persistence::importerFilterText(DocImporter::XMLDoc, false, true) + QStringLiteral(")");
}

QStringList DocumentManagerSingleton::openDialogSchemes() const
{
    // Web addresses come with the program's web-file opener.
    return { QStringLiteral("file") };
}

// Builds the filter string in the order the dialog shows it: the summary entries if AllSupported
// is in the list, then one entry for each offered type, and "All Files" if the list is empty. With
// both flags false the result is empty.
QString DocumentManagerSingleton::openFileFilters(const QList<int>& allowedTypes, bool documents,
                                                  bool templates) const
{
    if (!documents && !templates)
        return {};
    QStringList entries;
    if (allowedTypes.contains(DocImporter::AllSupported)) {
        QString summary = documents && templates ? tr("%1 Readable Documents and Templates")
            : documents                          ? tr("%1 Readable Documents")
                                                 : tr("%1 Readable Templates");
        summary = summary.arg(productName()) + QStringLiteral(" (");
        // Types without patterns add nothing. Patterns "*.a *.b" turn a summary ending in " ("
        // into one ending in " ( *.a *.b", and the bracket is closed after the loop.
        auto addPatterns = [&](int type) {
            const QString patterns = Persistence::importerFilterText(type, documents, templates);
            if (!patterns.isEmpty())
                summary += QLatin1Char(' ') + patterns;
        };
        // Types left out here, such as CSV and RIS, can still get an entry of their own below.
        for (const int type : { DocImporter::XMLDoc, DocImporter::XMLDocX, DocImporter::Image, DocImporter::SVG,
                                DocImporter::Inspiration, DocImporter::MindGenius, DocImporter::MindManager,
                                DocImporter::MindView, DocImporter::WakeletJson, DocImporter::HTML,
                                DocImporter::Style }) {
            if (!isOffered(allowedTypes, type))
                continue;
            addPatterns(type);
            // Text files ride along with HTML: they need a registered importer but need not be in
            // allowedTypes, and they are left out of the summary when HTML is not offered.
            if (type == DocImporter::HTML && Persistence::isImporterTypeRegistered(DocImporter::TextDoc))
                addPatterns(DocImporter::TextDoc);
        }
        entries.append(summary + QLatin1Char(')'));
        if (templates)
            entries.append(readableTemplatesFilter());
    }
    // One importer type stands behind all four entries, so they appear or vanish together. The
    // documents and templates flags do not change them.
    if (isOffered(allowedTypes, DocImporter::XMLDoc)) {
        entries << tr("Conflora Documents (*.vlod *.vlot)") << tr("Orbel Professional Documents (*.obk *.obq)")
                << tr("Textorum Documents (*.trd *.trt)") << tr("Quillmark Documents (*.qnd *.qnt)");
    }
    // Filled anew on each call, so the texts follow the translation in use. The order of the rows
    // is the order in the dialog.
    const struct
    {
        int type;
        QString text;
    } fixedEntries[] = {
        { DocImporter::Inspiration, tr("Inspiration 7 Documents (*.isf *.ist)") },
        { DocImporter::MindGenius, tr("MindGenius Documents (*.mgmx)") },
        { DocImporter::MindManager, tr("MindManager Documents (*.mmap)") },
        { DocImporter::MindView, tr("MindView 7 Documents (*.mvdx)") },
        { DocImporter::HTML, tr("Hypertext Markup Language Documents (*.html *.htm)") },
        { DocImporter::Bookmark, tr("Bookmark Documents (*.html *.htm)") },
        { DocImporter::CSV, tr("CSV Documents (*.csv)") },
        { DocImporter::TabOutline, tr("Tabulated Outline Text Documents (*.txt)") },
        { DocImporter::EndNoteXML, tr("EndNote References (*.xml *.enw)") },
        { DocImporter::PubMedXML, tr("PubMed References (*.xml)") },
        { DocImporter::MSXmlBibliography, tr("Microsoft Xml Bibliography File (*.xml)") },
        { DocImporter::RIS, tr("RIS Reference (*.ris)") },
        { DocImporter::Image, QString() },
        { DocImporter::SVG, tr("SVG Image Files (*.svg)") },
        { DocImporter::TextDoc, tr("Text Files (*.txt)") },
        { DocImporter::Style, tr("Style Files (*.style *.xml)") },
        { DocImporter::WakeletJson, tr("Wakelet Json Files (*.json)") },
    };
    for (const auto& entry : fixedEntries) {
        if (!isOffered(allowedTypes, entry.type))
            continue;
        // The image row has no text of its own because its patterns are known only at run time.
        entries.append(entry.type == DocImporter::Image ? tr("Image Files (%1)").arg(imageFilterPatterns())
                                                         : entry.text);
    }
    // Only an unrestricted dialog offers this. With a list of allowed types the user could
    // otherwise pick files that the reader then has to refuse.
    if (allowedTypes.isEmpty())
        entries.append(tr("All Files (*.*)"));
    // Qt expects two semicolons between the filters of a file dialog.
    return entries.join(QStringLiteral(";;"));
}

QUuid DocumentManagerSingleton::openWithDialog(QWidget* parent, DocWindow* window, const QString& folder,
                                               const QList<int>& allowedTypes, bool asExample)
{
    try {
        return openWithDialogThrow(parent, window, folder, allowedTypes, asExample);
    } catch (const Util::Exception& e) {
        // Shown over the target window if there is one, otherwise over the parent. The caller gets
        // a null id, the same as after a cancelled dialog.
        UIUtil::MessageBox::fatalError(window ? window : parent, e);
    }
    return {};
}

// Returns a null id if the user cancels. A file that is open already only has its windows shown;
// otherwise the autosave question comes first and openFileIntoWindow does the reading. Failures
// leave as exceptions, which openWithDialog turns into a box.
QUuid DocumentManagerSingleton::openWithDialogThrow(QWidget* parent, DocWindow* window, const QString& folder,
                                                    const QList<int>& allowedTypes, bool asExample)
{
    QString selectedFilter;
    const QString chosen =
        UIUtil::FileDialog::getOpenFileUrl(parent, tr("Select File"), folder, openFileFilters(allowedTypes, true, true),
                                           &selectedFilter, QFileDialog::Options(), openDialogSchemes());
    if (chosen.isEmpty())
        return {};
    const QString local = localPathOf(chosen);
    if (!local.isEmpty()) {
        // Comes before the autosave question, so a file that is open already is neither asked
        // about nor read a second time.
        if (DocLib::Doc* open = findDocumentByFileName(QDir::toNativeSeparators(local))) {
            const QUuid id = open->uuid();
            showDocumentWindows(QDir::toNativeSeparators(local));
            return id;
        }
    }
    // The chosen filter decides what happens to a template file. Under the readable templates
    // filter it is opened with asTemplate false and without the autosave question; under any other
    // filter its file name makes asTemplate true.
    const bool templatesChosen = selectedFilter == readableTemplatesFilter();
    QString realName = chosen;
    bool isAutoSave = false;
    if (!templatesChosen && !local.isEmpty())
        realName = checkForAutoSaveFile(parent, local, &isAutoSave);
    const bool asTemplate = !templatesChosen && isTemplateFileName(realName);
    const QUuid id = openFileIntoWindow(window, chosen, realName, allowedTypes, asExample, isAutoSave, asTemplate);
    if (!id.isNull() && isAutoSave) {
        // The document has been handed over by now, so it is looked up again by its id.
        if (DocLib::Doc* doc = findDocument(id))
            doc->setAutoSaveFileName(realName);
    }
    return id;
}

// name is what the document goes by and realName is what gets read. They differ when an autosave
// is restored: "/docs/a.obk" is then read from "/docs/a.obk~".
QUuid DocumentManagerSingleton::openFileIntoWindow(DocWindow* window, const QString& name, const QString& realName,
                                                   const QList<int>& allowedTypes, bool asExample, bool isAutoSave,
                                                   bool asTemplate)
{
    emitLogMessage(LogInfo, tr("Opening %1").arg(realName));
    if (QUrl(realName).isEmpty())
        return {};
    const QString localReal = localPathOf(realName);
    if (localReal.isEmpty()) {
        // Downloading comes with the program's web-file opener: nothing is
        // fetched from here.
        emitLogMessage(LogWarning, tr("Cannot open the web address %1 yet")
                                       .arg(QUrl(realName).toDisplayString(QUrl::RemoveUserInfo)));
        return {};
    }
    // If name is no local path, the document goes by the file that is read.
    const QString localName = localPathOf(name).isEmpty() ? localReal : localPathOf(name);
    auto doc = makeDocumentObjFromAutoDetectTypeFileThrow(window, localName, localReal, allowedTypes, asExample,
                                                          isAutoSave, asTemplate);
    if (!doc) {
        // A file the detection refuses (damaged, or of no type allowed here)
        // would otherwise fail with nothing but a log line.
        emitLogMessage(LogError, tr("Failed to load '%1'").arg(realName));
        throw Util::Exception(tr("Failed to load '%1'").arg(localReal));
    }
    // The reader leaves the document in its right state (a restored
    // autosave stays changed): it is not marked clean here.
    const QRect geometry = window ? windowGeometryFor(window) : QRect();
    // The geometry and this flag matter only if a new window is made, which then takes after the
    // given one. placeOpenedDocument ignores both when it reuses the window.
    const bool maximised = window && window->isMaximized();
    const QUuid id = placeOpenedDocument(std::move(doc), window, geometry, maximised);
    if (!id.isNull()) {
        // The folder is remembered only once the document has its place, so a failed attempt does
        // not change it.
        if (OrbelBase::AppEnv* env = appEnv())
            env->setLastVisitedDocumentFolder(QFileInfo(localReal).absolutePath());
    }
    return id;
}

// Opens a file whose name is known already. Unlike the dialog route it does not look for an
// autosave file, does not restrict the types and passes asTemplate as false even for a template's
// file name. Failures end in a box and a null id.
QUuid DocumentManagerSingleton::openFile(QWidget* parent, DocWindow* window, const QString& fileName, bool asExample)
{
    try {
        if (fileName.isEmpty())
            return {};
        const QString local = localPathOf(fileName);
        if (local.isEmpty()) {
            emitLogMessage(LogWarning, tr("Cannot open the web address %1 yet")
                                           .arg(QUrl(fileName).toDisplayString(QUrl::RemoveUserInfo)));
            return {};
        }
        if (DocLib::Doc* open = findDocumentByFileName(QDir::toNativeSeparators(local))) {
            const QUuid id = open->uuid();
            showDocumentWindows(QDir::toNativeSeparators(local));
            return id;
        }
        auto doc = makeDocumentObjFromAutoDetectTypeFileThrow(parent, local, local, {}, asExample, false, false);
        if (!doc) {
            emitLogMessage(LogError, tr("Failed to load '%1'").arg(local));
            // Caught by the handler below, so a file the reader gives no document for ends in the
            // same box as one that makes it throw.
            throw Util::Exception(tr("Failed to load '%1'").arg(local));
        }
        return placeOpenedDocument(std::move(doc), window, QRect(), false);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(parent, e);
    }
    return {};
}

// Takes ownership of the document and puts it either into the given window or into a new one.
// Returns the document's id, or a null id if there was no document or no new window could be
// shown.
QUuid DocumentManagerSingleton::placeOpenedDocument(std::unique_ptr<DocumentObj> doc, DocWindow* window,
                                                    const QRect& geometry, bool maximised)
{
    if (!doc)
        return {};
    // Read first, because both ways below give the document away.
    const QUuid id = doc->uuid();
    // Only a document that holds no unsaved change gives way: an untitled
    // document whose style or layers were changed has no ideas, yet
    // replacing it would lose that work.
    DocLib::Doc* current = window ? window->doc() : nullptr;
    if (current && givesWayToOpenedFile(current) && !current->isDirty()) {
        // setDoc takes a plain pointer, so release() lets go of the document; otherwise it would
        // be deleted when this method returns.
        window->setDoc(doc.release());
        return id;
    }
    // A document without a file name, such as one made from a template, shows its caption in the
    // title.
    const QString title = doc->fileName().isEmpty() ? doc->caption() : doc->fileName();
    return showInNewWindow(std::move(doc), title, geometry, maximised) ? id : QUuid();
}

} // namespace Orbel::DocMan
