// Which File commands are enabled. Runs on every selection change of the
// focused view: it reads states only, no files and no document walks.
#include "app/docview/docview.h"
#include "docmanager/documentmanager.h"
#include "format/docimporter.h"
#include "model/document/doc.h"
#include "windows/docwindow.h"

namespace Orbel::DocMan {

using Persistence::DocImporter;

namespace {

// The importer types asked of the focused view, in the order they are
// applied: 22 after 19, so the answer for plain text decides the text command.
constexpr int importRuleTypes[] = {
    DocImporter::NoImporterType, DocImporter::XMLDoc,       DocImporter::CSV,        DocImporter::EndNoteXML,
    DocImporter::HTML,           DocImporter::Inspiration,  DocImporter::MindGenius, DocImporter::MindView,
    DocImporter::MindManager,    DocImporter::PubMedXML,    DocImporter::RIS,        DocImporter::MSXmlBibliography,
    DocImporter::TabOutline,     DocImporter::Image,        DocImporter::SVG,        DocImporter::TextDoc,
};

void setEnabledIfMade(const QPointer<QAction>& action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

} // namespace

void DocumentManager::setImportCommandEnabled(DocumentManagerActions& actions, int importerType, bool enabled)
{
    switch (importerType) {
    case DocImporter::NoImporterType:
        setEnabledIfMade(actions.importAnyFile, enabled);
        break;
    case DocImporter::XMLDoc:
        setEnabledIfMade(actions.importIdeamapFile, enabled);
        break;
    case DocImporter::CSV:
        setEnabledIfMade(actions.importCsvFile, enabled);
        break;
    case DocImporter::EndNoteXML:
        setEnabledIfMade(actions.importEnwFile, enabled);
        break;
    case DocImporter::HTML:
        setEnabledIfMade(actions.importHtmlFile, enabled);
        break;
    case DocImporter::Inspiration:
        setEnabledIfMade(actions.importInspirationFile, enabled);
        break;
    case DocImporter::MindGenius:
        setEnabledIfMade(actions.importMindGeniusFile, enabled);
        break;
    case DocImporter::MindView:
        setEnabledIfMade(actions.importMindViewFile, enabled);
        break;
    case DocImporter::MindManager:
        setEnabledIfMade(actions.importMindManagerFile, enabled);
        break;
    case DocImporter::PubMedXML:
        setEnabledIfMade(actions.importPubMedXmlFile, enabled);
        break;
    case DocImporter::RIS:
        setEnabledIfMade(actions.importRisFile, enabled);
        break;
    case DocImporter::MSXmlBibliography:
        setEnabledIfMade(actions.importMsXmlBibFile, enabled);
        break;
    case DocImporter::TabOutline:
    case DocImporter::TextDoc:
        setEnabledIfMade(actions.importTextFile, enabled);
        break;
    case DocImporter::Image:
        setEnabledIfMade(actions.importImageFile, enabled);
        break;
    case DocImporter::SVG:
        setEnabledIfMade(actions.importSvgFile, enabled);
        break;
    default:
        break;
    }
}

void DocumentManager::doUpdateButtons()
{
    if (!m_actions)
        return;
    DocumentManagerActions& a = *m_actions;
    DocWindowMan::DocWindow* own = window();
    DocLib::Doc* doc = own ? own->doc() : nullptr;
    // Save follows the document's unsaved changes, so the title's " *",
    // the command and Ctrl+S agree.
    setEnabledIfMade(a.save, own && (!doc || doc->isDirty()));
    setEnabledIfMade(a.saveAs, own != nullptr);
    setEnabledIfMade(a.saveAsTemplate, own != nullptr);

    const DocView* view = currentDocView();
    for (const int type : importRuleTypes)
        setImportCommandEnabled(a, type, view && view->canImport(type));
}

} // namespace Orbel::DocMan
