// The export and import commands' slots: each a fixed save-as or import
// request.
#include "app/docview/docview.h"
#include "core/global/enums.h"
#include "core/util/exception.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "format/docimporter.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/messagebox.h"
#include "windows/docwindow.h"

namespace Orbel::DocMan {

using Document::DocumentObj;
using Global::Enums::SaveAsDocument;
using Global::Enums::SaveAsMap;
using Global::Enums::SaveAsText;
using Persistence::DocExporter;
using Persistence::DocImporter;

// Both arguments matter separately: the first is the save-as type, the second the exporter type.
// Each export slot here is this one call with another pair of values.
void DocumentManager::exportTextToDOCX()
{
    saveAs(SaveAsText, DocExporter::AutomationDOCX);
}

void DocumentManager::exportOutlineToDOCX()
{
    saveAs(SaveAsText, DocExporter::AutomationDOCXOutline);
}

void DocumentManager::exportTextToPPTX()
{
    saveAs(SaveAsText, DocExporter::AutomationPPTX);
}

void DocumentManager::exportTextToPDF()
{
    saveAs(SaveAsText, DocExporter::PDF);
}

void DocumentManager::exportMapToPDF()
{
    // PDF is written for text and for the map, so only the first argument separates this command
    // from exportTextToPDF.
    saveAs(SaveAsMap, DocExporter::PDF);
}

void DocumentManager::exportMapToBMP()
{
    saveAs(SaveAsMap, DocExporter::ImageBMP);
}

void DocumentManager::exportMapToJPG()
{
    saveAs(SaveAsMap, DocExporter::ImageJPEG);
}

void DocumentManager::exportMapToPNG()
{
    saveAs(SaveAsMap, DocExporter::ImagePNG);
}

void DocumentManager::exportMapToSVG()
{
    saveAs(SaveAsMap, DocExporter::SVG);
}

void DocumentManager::exportTextToHTML()
{
    saveAs(SaveAsText, DocExporter::HTMLText);
}

void DocumentManager::exportAsCSV()
{
    // CSV, like the bibliography XML below, goes out under SaveAsDocument and not under the text
    // or map type.
    saveAs(SaveAsDocument, DocExporter::CSV);
}

void DocumentManager::exportBibliographyAsXML()
{
    saveAs(SaveAsDocument, DocExporter::MSXmlBibliography);
}

void DocumentManager::exportOutlineToHTML()
{
    saveAs(SaveAsText, DocExporter::HTMLOutline);
}

// Shared path of the import slots: it brings the window's document up to date, then hands the view
// and the allowed types to the singleton, which asks for the file.
void DocumentManager::importIntoCurrentView(DocView* view, const QList<int>& importerTypes)
{
    DocWindowMan::DocWindow* own = window();
    auto* doc = own ? qobject_cast<DocumentObj*>(own->doc()) : nullptr;
    DocumentManagerSingleton* manager = singleton();
    // The cast gives null for a missing window, a missing document or another kind of Doc; the
    // command then ends without a message.
    if (!doc || !manager)
        return;
    try {
        // setSafe() comes first so that values still being typed are in the document before
        // cleanUp() drops what is unused.
        doc->setSafe();
        doc->cleanUp();
    } catch (const Util::Exception& e) {
        // A document that could not be made ready is not imported into: the error is shown and no
        // file dialog opens.
        UIUtil::MessageBox::fatalError(mainWidget(), e);
        return;
    }
    // Outside the try because importWithDialog shows its own failures over the parent; its result,
    // true when something was imported, is not needed here.
    manager->importWithDialog(mainWidget(), view, openStartFolder(), importerTypes);
}

void DocumentManager::importAnyFile()
{
    // The empty list names no type, so this command leaves the choice of formats to the manager.
    importIntoCurrentView(currentDocView(), {});
}

void DocumentManager::importIdeamapFile()
{
    // The dialog gets four native types, though the command is enabled by the view's answer for
    // XMLDoc alone.
    importIntoCurrentView(currentDocView(), { DocImporter::XMLDoc, DocImporter::XMLDocTemplate, DocImporter::XMLDocX,
                                              DocImporter::XMLDocXTemplate });
}

void DocumentManager::importInspirationFile()
{
    // The view is looked up when the command runs, so the import goes to the view that is current
    // then.
    importIntoCurrentView(currentDocView(), { DocImporter::Inspiration });
}

void DocumentManager::importMindGeniusFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::MindGenius });
}

void DocumentManager::importMindViewFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::MindView });
}

void DocumentManager::importMindManagerFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::MindManager });
}

void DocumentManager::importSVGFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::SVG });
}

void DocumentManager::importHtmlFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::HTML });
}

void DocumentManager::importCSVFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::CSV });
}

void DocumentManager::importTextFile()
{
    // TextDoc is also the type whose answer is applied last to this command in doUpdateButtons(),
    // so the enabled state and the request agree.
    importIntoCurrentView(currentDocView(), { DocImporter::TextDoc });
}

void DocumentManager::importImageFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::Image });
}

void DocumentManager::importRISFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::RIS });
}

void DocumentManager::importPubMedXMLFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::PubMedXML });
}

void DocumentManager::importENWFile()
{
    // setImportCommandEnabled() switches importEnwFile by this same type; change both together, or
    // the command is enabled for one format and asks for another.
    importIntoCurrentView(currentDocView(), { DocImporter::EndNoteXML });
}

void DocumentManager::importMSXmlBibliographyFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::MSXmlBibliography });
}

void DocumentManager::importWakeletJsonFile()
{
    importIntoCurrentView(currentDocView(), { DocImporter::WakeletJson });
}

} // namespace Orbel::DocMan
