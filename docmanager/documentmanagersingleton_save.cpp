// Saving: the save-as filters and the exporter types they select, the
// save-as dialog, the checks for existing files, the writers, and what a
// save records on the document. Every write goes through the writers' own
// save file, so a failed write leaves the previous file as it was.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "core/global/enums.h"
#include "core/util/pathutils.h"
#include "core/util/versionid.h"
#include "docmanager/cloudsavehook.h"
#include "docmanager/documentcachesingleton.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"
#include "windows/docwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPicture>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Orbel::DocMan {

using Document::DocumentObj;
using FeatureMan::FeatureManager;
using FeatureMan::Features;
using Persistence::DocExporter;

namespace {

// Must be the same text as the context in the table's QT_TRANSLATE_NOOP entries. With a different
// one the lookup would find nothing and the English source text would be shown.
constexpr const char* Context = "Orbel::DocMan::DocumentManagerSingleton";

// Looks the text up at each call, so the result follows the language installed at that moment. A
// text without a translation comes back as it is.
QString trSave(const char* text)
{
    return QCoreApplication::translate(Context, text);
}

// One save-as filter: the exporter type it selects and the extension it
// appends to a name without a known one.
struct FilterRow
{
    // The untranslated text doubles as the key to the row. saveFilters() and
    // singleFilterForExporterType() repeat it letter by letter, and a difference of one character
    // there would yield type 0.
    const char* text;
    // Not unique: several rows share a type. The JPEG, PNG and BMP rows all carry 8 and differ
    // only in their extension.
    int type;
    // Written without the dot. Where the filter lists several patterns, such as "*.jpeg *.jpg",
    // this is the one that gets appended.
    const char* extension;
};

// The order of the rows has no bearing on the dialog, which takes its order from saveFilters(). It
// would matter only if two texts had the same translation, as the first match wins.
constexpr FilterRow filterRows[] = {
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Conflora Document (*.vlod)"), 1, "vlod" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Orbel Professional Document (*.obk)"), 1, "obk" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Quillmark Document (*.qnd)"), 1, "qnd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Plainquay Document (*.zfd)"), 1, "zfd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Crestvale Document (*.cvd)"), 1, "cvd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Textorum Document (*.trd)"), 1, "trd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Pelmora Textorum Document (*.ptrd)"), 1, "ptrd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Conflora Document (16-bit Unicode) (*.vlod)"), 2,
      "vlod" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Orbel Professional Document (16-bit Unicode) (*.obk)"),
      2, "obk" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Quillmark Document (16-bit Unicode) (*.qnd)"), 2,
      "qnd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Plainquay Document (16-bit Unicode) (*.zfd)"), 2,
      "zfd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Crestvale Document (16-bit Unicode) (*.cvd)"), 2,
      "cvd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Textorum Document (16-bit Unicode) (*.trd)"), 2,
      "trd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Pelmora Textorum Document (16-bit Unicode) (*.ptrd)"),
      2, "ptrd" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Conflora Template (*.vlot)"), 3, "vlot" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Textorum Document Template (*.trt)"), 3, "trt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Orbel-Space Document Template (*.obq)"), 3,
      "obq" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Quillmark Document Template (*.qnt)"), 3, "qnt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Plainquay Document Template (*.zft)"), 3, "zft" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Crestvale Document Template (*.cvt)"), 3, "cvt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Conflora Blank Template (*.vlot)"), 4, "vlot" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Textorum Blank Template (*.trt)"), 4, "trt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Single HTML Document (*.html *.htm)"), 5, "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Single HTML Outline Document (*.html *.htm)"), 6,
      "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Website Files (*.html *.htm)"), 7, "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "JPEG Graphics File (*.jpeg *.jpg)"), 8, "jpeg" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "PNG Graphics File (*.png)"), 8, "png" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "BMP Graphics File (*.bmp)"), 8, "bmp" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Text File (*.txt)"), 12, "txt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Scalable Vector Graphics File (*.svg)"), 14,
      "svg" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Microsoft Word Document (*.doc) [using ActiveX]"),
      16, "doc" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Microsoft Word Outline Document (*.doc) [using ActiveX]"),
      17, "doc" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Microsoft Word 2007 Document (*.docx) [using ActiveX]"),
      18, "docx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Microsoft Word 2007 Outline Document (*.docx) [using ActiveX]"),
      19, "docx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Microsoft PowerPoint Document (*.pptx) [using ActiveX]"),
      20, "pptx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Microsoft Word 2007 Document (*.docx)"), 21,
      "docx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Microsoft Word 2007 Outline Document (*.docx)"),
      22, "docx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Single Simple HTML Document (*.html *.htm)"), 23,
      "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Single Simple HTML Outline Document (*.html *.htm)"),
      24, "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "Single HTML Document with Embedded Images (*.html *.htm)"),
      25, "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Bookmark HTML Document (*.html *.htm)"), 26,
      "html" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Tabulated Outline Text File (*.txt)"), 27, "txt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Open Document Format Document (*.odt)"), 28,
      "odt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Open Document Format Outline Document (*.odt)"),
      29, "odt" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "PDF File (*.pdf)"), 30, "pdf" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "CSV File (*.csv)"), 31, "csv" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton",
                        "CSV File with WBS (Work Breakdown Structure) Data (*.csv)"),
      32, "csv" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Microsoft PowerPoint Document (*.pptx)"), 33,
      "pptx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Microsoft XML Bibliography File (*.xml)"), 34,
      "xml" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Conflora Document (*.vlodx)"), 35, "vlodx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Textorum Document (*.trdx)"), 35, "trdx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Conflora Template Document (*.vlotx)"), 36,
      "vlotx" },
    { QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Textorum Template Document (*.trtx)"), 36,
      "trtx" },
};

// Compares translated texts, because the dialog hands back the filter as it was displayed. The
// filter must therefore come from the language still in use. An unknown or empty filter gives
// null.
const FilterRow* rowForFilter(const QString& filter)
{
    for (const FilterRow& row : filterRows) {
        if (trSave(row.text) == filter)
            return &row;
    }
    return nullptr;
}

// Without a feature manager a feature counts as off, so filters that depend on one disappear
// instead of the call failing.
bool enabled(int feature)
{
    return FeatureManager::hasInstance() && FeatureManager::isEnabled(feature);
}

// The environment may be absent, so callers test for null and have a fallback of their own.
OrbelBase::AppEnv* appEnv()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
}

bool autoSaveFilesOn()
{
    OrbelBase::AppEnv* env = appEnv();
    return env && env->autoSaveFiles();
}

bool restrictedDialog()
{
    OrbelBase::AppEnv* env = appEnv();
    return env && env->restrictFileDialog();
}

// The lower-case text after the last dot; empty without one or with the
// dot last.
QString lowerExtension(const QString& fileName)
{
    // The folder is cut off first so that its dots do not count: "/v1.2/report" has no extension,
    // while "/v1.2/a.tar.gz" has "gz".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the end, as in "report.", leaves nothing after it and counts as no extension.
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot + 1).toLower();
}

// The wait cursor for a stretch of work; gone before any dialog shows.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each one set here needs exactly one restore.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    // A copy would restore the cursor a second time and take away one that other code had set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // May be called early, before a dialog, and the destructor then does nothing. The flag makes
    // sure that the cursor is restored once.
    void release()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

// What the writer of a type asks of the window, taken from its focused
// view and else from its other view.
struct Payloads
{
    // Each member stays null or empty unless the exporter type asks for it, so a plain native save
    // draws nothing.
    QPicture picture;
    QPixmap pixmap;
    QString text;
};

// Collects what the writer will need while the window is at hand, because writeDocument() takes
// the finished data and uses the window only as a dialog parent. A null window gives empty
// payloads.
Payloads payloadsFor(DocWindowMan::DocWindow* window, int exporterType)
{
    Payloads payloads;
    if (!window)
        return payloads;
    // The two kinds of picture share one member. If a type asked for both, the ordinary map
    // picture would win.
    if (DocExporter::typeNeedsMapPicture(exporterType))
        payloads.picture = window->documentPicture(false);
    else if (DocExporter::typeNeedsExportMapPicture(exporterType))
        payloads.picture = window->documentPicture(true);
    if (DocExporter::typeNeedsMapImage(exporterType)) {
        // Drawn at the size the writer keeps: the whole of a large map is a
        // picture of hundreds of megabytes that the writer scales down.
        // Handed over, not copied: the pixmap takes the picture's pixels.
        QImage image = window->documentImage(DocExporter::typeMapImageBound(exporterType));
        // A window that can supply no image leaves the pixmap null, and nothing is converted.
        if (!image.isNull())
            payloads.pixmap = QPixmap::fromImage(std::move(image));
    }
    if (DocExporter::typeNeedsImageMap(exporterType))
        payloads.text = window->documentExportText();
    return payloads;
}

// Prefers the folder used last and falls back to the user's documents folder. Without an
// environment the result is empty.
QString startFolder()
{
    OrbelBase::AppEnv* env = appEnv();
    if (!env)
        return QString();
    const QString last = QDir::fromNativeSeparators(env->lastVisitedDocumentFolder());
    return last.isEmpty() ? env->userDocumentsFolder() : last;
}

// The dialog's start path for a proposed name: a relative one goes into
// the start folder, a path keeps its own folder; both without extension.
QString startPathFor(const QString& proposed)
{
    if (proposed.isEmpty())
        return startFolder();
    const QFileInfo info(proposed);
    // The complete base name drops only the last suffix: "/docs/plan.v2.obk" becomes
    // "/docs/plan.v2". The extension is left off because the filter chosen in the dialog supplies
    // it in saveDocumentAs().
    if (info.isAbsolute())
        return info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    // Only the base name of a relative proposal is used, so a folder in front of it is lost:
    // "sub/plan.obk" becomes "plan" in the start folder.
    return startFolder() + QDir::separator() + info.completeBaseName();
}

QString dialogTitle(int saveAsType)
{
    switch (saveAsType) {
    case Global::Enums::SaveAsMap:
        return trSave(QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Save Map As"));
    case Global::Enums::SaveAsText:
        return trSave(QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Save Text As"));
    default:
        return trSave(QT_TRANSLATE_NOOP("Orbel::DocMan::DocumentManagerSingleton", "Save File As"));
    }
}

} // namespace

// --- Filters ---

QStringList DocumentManagerSingleton::saveFilters(int saveAsType, bool withDocuments, bool withTemplates) const
{
    // The order of insertion is the order shown in the dialog, so the filters for the program's
    // own format have to be added first.
    QStringList filters;
    const auto add = [&filters](const char* text) {
        const QString filter = trSave(text);
        // Drops a repeated filter and keeps its first position. The lists below rely on this,
        // since the program's own format appears in more than one of them.
        if (!filters.contains(filter))
            filters.append(filter);
    };
    const auto addIf = [&add](bool on, const char* text) {
        if (on)
            add(text);
    };

    if (saveAsType == Global::Enums::SaveAsDocument) {
        if (withDocuments) {
            // The "*." in front makes the match exact at its start: "*.trd" is not found in
            // "(*.ptrd)", though "trd" alone would be.
            const QString own = QStringLiteral("*.") + m_documentExtension;
            for (const char* text :
                 { "Orbel Professional Document (*.obk)", "Quillmark Document (*.qnd)", "Plainquay Document (*.zfd)",
                   "Crestvale Document (*.cvd)", "Textorum Document (*.trd)", "Conflora Document (*.vlod)",
                   "Pelmora Textorum Document (*.ptrd)" }) {
                // The test for an empty extension is needed because "*." alone occurs in each of
                // these texts and would put all of them on top. With "zfd" only the Plainquay
                // filter is added here, ahead of the general list.
                if (!m_documentExtension.isEmpty() && QString::fromLatin1(text).contains(own))
                    add(text);
            }
            for (const char* text :
                 { "Orbel Professional Document (*.obk)", "Quillmark Document (*.qnd)", "Textorum Document (*.trd)",
                   "Crestvale Document (*.cvd)", "Conflora Document (*.vlodx)", "Textorum Document (*.trdx)" })
                add(text);
            // The 16-bit variants are added after the ordinary ones, so they never come first in
            // the list.
            if (enabled(Features::TrueUnicodeXML)) {
                for (const char* text : { "Orbel Professional Document (16-bit Unicode) (*.obk)",
                                          "Quillmark Document (16-bit Unicode) (*.qnd)",
                                          "Textorum Document (16-bit Unicode) (*.trd)",
                                          "Plainquay Document (16-bit Unicode) (*.zfd)",
                                          "Crestvale Document (16-bit Unicode) (*.cvd)",
                                          "Pelmora Textorum Document (16-bit Unicode) (*.ptrd)",
                                          "Conflora Document (16-bit Unicode) (*.vlod)" })
                    add(text);
            }
        }
        if (withTemplates) {
            const QString own = QStringLiteral("*.") + m_templateExtension;
            // Adds a whole group if its first text carries the program's template extension. With
            // "vlot" this gives the Conflora template and its blank variant. Only the first text
            // is tested, so the texts of one group must share their extension.
            const auto group = [&](std::initializer_list<const char*> texts) {
                if (m_templateExtension.isEmpty() || !QString::fromLatin1(*texts.begin()).contains(own))
                    return;
                for (const char* text : texts)
                    add(text);
            };
            group({ "Orbel-Space Document Template (*.obq)" });
            group({ "Quillmark Document Template (*.qnt)" });
            group({ "Plainquay Document Template (*.zft)" });
            group({ "Textorum Document Template (*.trt)", "Textorum Blank Template (*.trt)" });
            group({ "Crestvale Document Template (*.cvt)" });
            group({ "Conflora Template (*.vlot)", "Conflora Blank Template (*.vlot)" });
        }
    } else if (saveAsType == Global::Enums::SaveAsMap && withDocuments) {
        addIf(enabled(Features::ExportPDF), "PDF File (*.pdf)");
        addIf(enabled(Features::ExportImage), "JPEG Graphics File (*.jpeg *.jpg)");
        addIf(enabled(Features::ExportSVG), "Scalable Vector Graphics File (*.svg)");
        addIf(enabled(Features::ImportExportBookmarks), "Bookmark HTML Document (*.html *.htm)");
        addIf(enabled(Features::ExportImage), "BMP Graphics File (*.bmp)");
        addIf(enabled(Features::ExportImage), "PNG Graphics File (*.png)");
    } else if (saveAsType == Global::Enums::SaveAsText && withDocuments) {
        // Outline variants depend on this feature and, for Word and ODT, also on the feature of
        // the format itself. Turning outlines off thus leaves the plain variants in place.
        const bool outline = enabled(Features::ExportOutline);
        add("Single HTML Document (*.html *.htm)");
        addIf(outline, "Single HTML Outline Document (*.html *.htm)");
        add("Single Simple HTML Document (*.html *.htm)");
        add("Single HTML Document with Embedded Images (*.html *.htm)");
        addIf(outline, "Single Simple HTML Outline Document (*.html *.htm)");
        addIf(enabled(Features::ExportDOC), "Microsoft Word Document (*.doc) [using ActiveX]");
        addIf(enabled(Features::ExportDOC) && outline, "Microsoft Word Outline Document (*.doc) [using ActiveX]");
        addIf(enabled(Features::ExportDOCX), "Microsoft Word 2007 Document (*.docx) [using ActiveX]");
        addIf(enabled(Features::ExportDOCX) && outline,
              "Microsoft Word 2007 Outline Document (*.docx) [using ActiveX]");
        addIf(enabled(Features::ExportPPTX), "Microsoft PowerPoint Document (*.pptx) [using ActiveX]");
        addIf(enabled(Features::ExportDOCX), "Microsoft Word 2007 Document (*.docx)");
        addIf(enabled(Features::ExportDOCX) && outline, "Microsoft Word 2007 Outline Document (*.docx)");
        addIf(enabled(Features::ExportPPTX), "Microsoft PowerPoint Document (*.pptx)");
        addIf(enabled(Features::ExportODT), "Open Document Format Document (*.odt)");
        addIf(enabled(Features::ExportODT) && outline, "Open Document Format Outline Document (*.odt)");
        addIf(enabled(Features::WebsiteExport), "Website Files (*.html *.htm)");
        add("Text File (*.txt)");
        addIf(enabled(Features::ImportExportTabOutline), "Tabulated Outline Text File (*.txt)");
        addIf(enabled(Features::ExportPDF), "PDF File (*.pdf)");
        addIf(enabled(Features::ExportCSV), "CSV File (*.csv)");
        addIf(enabled(Features::ExportCSV) && enabled(Features::ProjectPlanner),
              "CSV File with WBS (Work Breakdown Structure) Data (*.csv)");
        addIf(enabled(Features::ExportMSXmlBibliograpy), "Microsoft XML Bibliography File (*.xml)");
    }
    return filters;
}

// Narrows the list to types that have a registered writer and keeps the order. The result can be
// empty even when features are on, which is why callers check for that before opening a dialog.
QStringList DocumentManagerSingleton::offeredSaveFilters(int saveAsType, bool withDocuments,
                                                         bool withTemplates) const
{
    QStringList offered;
    for (const QString& filter : saveFilters(saveAsType, withDocuments, withTemplates)) {
        if (DocExporter::isTypeRegistered(exporterTypeForFilter(filter)))
            offered.append(filter);
    }
    return offered;
}

QStringList DocumentManagerSingleton::templateSaveFilters() const
{
    return offeredSaveFilters(Global::Enums::SaveAsDocument, false, true);
}

// An unknown filter gives an empty string, and the callers in this code take that as nothing to
// append from the filter.
QString DocumentManagerSingleton::extensionForFilter(const QString& filter)
{
    const FilterRow* row = rowForFilter(filter);
    return row ? QString::fromLatin1(row->extension) : QString();
}

// The type 0 stands for an unknown filter. No row of the table carries it, so it cannot be
// confused with a real match.
int DocumentManagerSingleton::exporterTypeForFilter(const QString& filter)
{
    const FilterRow* row = rowForFilter(filter);
    return row ? row->type : 0;
}

// Gives the one filter to offer when a caller asks for a certain format. The filter's own type may
// differ from the one asked for: 10 gives the PNG filter, whose row has type 8, and 5 gives a
// filter of type 23. An empty result makes saveAsWithRequestThrow() offer the full list.
QString DocumentManagerSingleton::singleFilterForExporterType(int exporterType)
{
    const char* text = nullptr;
    switch (exporterType) {
    case 5: text = "Single Simple HTML Document (*.html *.htm)"; break;
    case 9: text = "BMP Graphics File (*.bmp)"; break;
    case 10: text = "PNG Graphics File (*.png)"; break;
    case 11: text = "JPEG Graphics File (*.jpeg *.jpg)"; break;
    case 14: text = "Scalable Vector Graphics File (*.svg)"; break;
    case 18: text = "Microsoft Word 2007 Document (*.docx) [using ActiveX]"; break;
    case 19: text = "Microsoft Word 2007 Outline Document (*.docx) [using ActiveX]"; break;
    case 20: text = "Microsoft PowerPoint Document (*.pptx) [using ActiveX]"; break;
    case 21: text = "Microsoft Word 2007 Document (*.docx)"; break;
    case 22: text = "Microsoft Word 2007 Outline Document (*.docx)"; break;
    case 30: text = "PDF File (*.pdf)"; break;
    case 31: text = "CSV File (*.csv)"; break;
    case 33: text = "Microsoft PowerPoint Document (*.pptx)"; break;
    case 34: text = "Microsoft XML Bibliography File (*.xml)"; break;
    default: return QString();
    }
    return trSave(text);
}

// Decides whether a typed extension is kept. It expects lower case and no dot, as lowerExtension()
// delivers it, because the comparison is exact.
bool DocumentManagerSingleton::isKnownSaveExtension(const QString& extension)
{
    static const QStringList always = { "obk",  "qnd",  "zfd",   "cvd",   "trd",  "html", "htm",
                                        "vlod", "vlot", "ptrd",  "ptrt",  "vlodx", "vlotx", "trdx",
                                        "trtx", "jpeg", "jpg",   "bmp",   "png",  "txt" };
    if (always.contains(extension))
        return true;
    const struct
    {
        const char* extension;
        int feature;
    } byFeature[] = { { "doc", Features::ExportDOC },   { "docx", Features::ExportDOCX },
                      { "odt", Features::ExportODT },   { "pptx", Features::ExportPPTX },
                      { "svg", Features::ExportSVG },   { "pdf", Features::ExportPDF },
                      { "csv", Features::ExportCSV },   { "xml", Features::ExportMSXmlBibliograpy } };
    // An extension whose feature is off counts as unknown. With PDF export disabled, "a.pdf" saved
    // through an HTML filter becomes "a.pdf.html" and so does not pass for a PDF file.
    for (const auto& entry : byFeature) {
        if (extension == QLatin1String(entry.extension))
            return enabled(entry.feature);
    }
    return false;
}

QString DocumentManagerSingleton::proposedFileName(const QString& caption)
{
    return Util::fileNameFromTitle(caption);
}

// --- Helpers ---

void DocumentManagerSingleton::prepareForSave(DocumentObj* doc)
{
    if (!doc)
        return;
    doc->setSafe();
    doc->cleanUp();
}

// Null for a missing window and also for a window whose document is of another class. The save
// methods treat both as nothing to save.
DocumentObj* DocumentManagerSingleton::windowDocument(DocWindowMan::DocWindow* window) const
{
    return window ? qobject_cast<DocumentObj*>(window->doc()) : nullptr;
}

// Asks the user about files that a save would replace and returns whether it may go on. It looks
// at all the paths before the first question, so the user sees one dialog and not one for each
// file. The fileName argument serves only the log.
bool DocumentManagerSingleton::checkExistingFiles(QWidget* parent, const QStringList& paths, const QString& fileName,
                                                  bool overwriteSilently)
{
    const QString title = tr("File already exists");
    // Each Retry starts over with a fresh look at the disk, so a file that was deleted or made
    // writable in the meantime no longer counts.
    for (;;) {
        QStringList existing;
        QString report;
        int problems = 0;
        for (const QString& path : paths) {
            const QFileInfo info(path);
            // exists() follows links and reports false for one whose target is gone. The second
            // test makes such a link count as something already there.
            if (!info.exists() && !info.isSymLink())
                continue;
            const QString absolute = info.absoluteFilePath();
            existing.append(absolute);
            if (info.isWritable()) {
                report += absolute.toHtmlEscaped() + QLatin1Char(' ') + tr("already exists<br>");
            } else {
                report += absolute.toHtmlEscaped() + QLatin1Char(' ') + tr("already exists and is <b>read-only</b><br>");
                ++problems;
            }
        }
        if (existing.isEmpty())
            return true;

        // Counts the files found, not the paths asked about: an export of three files of which one
        // exists gets the simple question.
        if (existing.size() == 1) {
            const QString shown = existing.constFirst().toHtmlEscaped();
            // Read-only files are dealt with before overwriteSilently is considered, so even a
            // silent save reports them. Agreeing to overwrite is not offered, only trying again or
            // giving up.
            if (problems > 0) {
                const auto answer = UIUtil::MsgBox::warning(
                    parent, title, tr("The file %1 already exists and is read-only.").arg(shown),
                    QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel);
                if (answer == QMessageBox::Retry)
                    continue;
                return false;
            }
            // Silent overwriting covers a single existing file. If several exist, the list below
            // is shown whatever this flag says.
            if (overwriteSilently)
                return true;
            const auto answer = UIUtil::MsgBox::information(
                parent, title, tr("The file %1 already exists. Do you want to overwrite it?").arg(shown),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer == QMessageBox::Yes)
                return true;
            emitLogMessage(LogInfo, tr("Save file %1 aborted").arg(fileName));
            return false;
        }

        // One read-only file among several blocks the whole save. The report names all the
        // existing files and marks those that are read-only.
        if (problems > 0) {
            const int answer = UIUtil::MsgBox::longMessage(
                parent, QMessageBox::Warning, tr("Files already exist"),
                tr("Cannot save until the following problems have been resolved:"), report,
                tr("Do you want to retry?"), QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
            if (answer == QMessageBox::Retry)
                continue;
            return false;
        }
        QStringList shown;
        // The paths are joined with line breaks in HTML, so each is escaped before that and the
        // breaks themselves stay intact.
        for (const QString& path : std::as_const(existing))
            shown.append(path.toHtmlEscaped());
        const int answer = UIUtil::MsgBox::longMessage(
            parent, QMessageBox::Question, tr("Files already exist"), tr("The following files already exist:"),
            shown.join(QStringLiteral("<br>")), tr("Do you want to overwrite these files?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            return true;
        emitLogMessage(LogInfo, tr("Save file %1 aborted").arg(fileName));
        return false;
    }
}

// --- Writing ---

bool DocumentManagerSingleton::writeDocument(QWidget* parent, DocumentObj* doc, int layer, int exporterType,
                                             const QString& fileName, bool overwriteSilently,
                                             const QPicture& picture, const QPixmap& pixmap, const QString& text)
{
    // The path shared by all the saves here: prepare the document, make the writer, ask about
    // existing files, write, then update the document. False means that nothing was written, for
    // instance because the user declined; a failed write throws.
    if (!doc)
        return false;
    emitLogMessage(LogInfo, tr("Saving %1...").arg(fileName));
    {
        // The block ends the wait cursor before checkExistingFiles() may open a dialog.
        const WaitCursor wait;
        prepareForSave(doc);
    }

    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    std::unique_ptr<DocExporter> writer = DocExporter::create(exporterType, folder);
    // A type without a writer ends the save here, before any file is looked at or touched.
    if (!writer)
        return false;

    // Read before the write, because a native save clears this name on the document further down.
    // With autosave off it stays empty, and then no copy is removed.
    const QString autoSaveFile = autoSaveFilesOn() ? doc->autoSaveFileName() : QString();

    // A writer may put further files next to the main one. They are sorted for a steady order and
    // the main file goes first: "site.html" with "b.png" and "a.png" is checked as site.html,
    // a.png, b.png.
    QStringList names = writer->extraFiles(target.fileName(), doc);
    std::sort(names.begin(), names.end());
    names.prepend(target.fileName());
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths.append(folder + QLatin1Char('/') + name);

    // The writer itself states what it uses, and only that is handed over. This has to match the
    // choice made by type in payloadsFor(); a payload not collected there arrives empty.
    if (writer->needsMapPicture() || writer->needsExportMapPicture())
        writer->mapPicture = picture;
    if (writer->needsMapImage())
        writer->mapImage = pixmap;
    if (writer->needsImageMap())
        writer->imageMapHtml = text;

    if (!checkExistingFiles(parent, paths, fileName, overwriteSilently))
        return false;

    // Connected before the export starts, so that the messages the writer sends while it works
    // appear in the log below the heading that follows.
    connect(writer.get(), qOverload<int, const QString&>(&UIUtil::LogClient::logMessage), this,
            &DocumentManagerSingleton::emitLogMessage);
    emitLogMessage(LogInfo, tr("%1 Exporter Messages").arg(writer->name()));
    writer->layer = layer;
    writer->layersEnabled = enabled(Features::Layers);

    bool written = false;
    {
        const WaitCursor wait;
        try {
            written = writer->exportToFile(fileName, doc);
        } catch (const Util::Exception& e) {
            // The writer is destroyed before the error travels on, so it has let go of what it
            // holds by the time a caller shows a dialog.
            writer.reset();
            emitLogMessage(LogError, tr("Failed to save document to '%1'").arg(fileName));
            throw Util::Exception(e, tr("Failed to save document to '%1'.").arg(fileName));
        }
    }
    if (!written)
        return false;
    // Lists of files must not show what the file held before.
    if (DocumentCacheSingleton::hasInstance())
        DocumentCacheSingleton::Instance()->fileWritten(fileName);

    // Only this type makes the written file the document's own. After an export, a template or a
    // 16-bit save the document keeps its caption, its autosave name and its dirty state, since its
    // own file is still out of date.
    if (exporterType == DocExporter::NativeXML) {
        doc->setCaption(fileName);
        doc->setAutoSaveFileName(QString());
        doc->setClean();
        // The autosave copy is older than what was just written. A link
        // there goes, not what it points to.
        if (!autoSaveFile.isEmpty() && !Util::isSameFile(autoSaveFile, fileName)) {
            // Reached only if the copy is a different file from the one just written. Without that
            // condition, saving a recovered document onto its own copy would delete the result.
            const QFileInfo autoSaveInfo(autoSaveFile);
            if (autoSaveInfo.exists() || autoSaveInfo.isSymLink())
                QFile::remove(autoSaveFile);
        }
    }
    writer.reset();
    emitLogMessage(LogInfo, tr("File %1 saved").arg(fileName));
    return true;
}

// Draws the payloads and writes the layer the window currently shows. The window also serves as
// the parent of any question. Errors are thrown on to the caller.
bool DocumentManagerSingleton::saveWindowDocumentToFile(DocWindowMan::DocWindow* window, int exporterType,
                                                        const QString& fileName, bool overwriteSilently)
{
    DocumentObj* doc = windowDocument(window);
    if (!doc)
        return false;
    doc->setSafe();
    const Payloads payloads = payloadsFor(window, exporterType);
    return writeDocument(window, doc, window->currentLayer(), exporterType, fileName, overwriteSilently,
                         payloads.picture, payloads.pixmap, payloads.text);
}

// --- Save and Save As ---

bool DocumentManagerSingleton::saveWindowDocument(DocWindowMan::DocWindow* window)
{
    // Plain Save: a cloud document goes to its hook, a named one is written to its own file, and
    // anything else goes to Save As. Exceptions end in a dialog here and the result is then false.
    if (!window)
        return false;
    try {
        WaitCursor wait;
        DocumentObj* doc = windowDocument(window);
        if (!doc)
            return false;
        doc->setSafe();
        const QString fileName = doc->fileName();
        doc->cleanUp();
        // Asked before the file name is looked at, so a cloud document is never written locally by
        // this method, whether or not it has a name.
        if (m_cloudSaveHook && m_cloudSaveHook->isCloudFile(doc)) {
            // The hook and the dialog below may talk to the user, so the wait cursor has to go
            // first.
            wait.release();
            return m_cloudSaveHook->updateCloudFile(window, doc);
        }
        // An example is sent to Save As even though it has a file name, so that the supplied file
        // is not overwritten. The own file of a document is replaced without a question.
        if (!fileName.isEmpty() && !doc->isExample())
            return saveWindowDocumentToFile(window, DocExporter::NativeXML, fileName, true);
        wait.release();
        return saveAsWithDialog(Global::Enums::SaveAsDocument, window,
                                proposedFileName(doc->captionFromCentralIdea()));
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(window, e);
    }
    return false;
}

// Offers the registered filters for this kind of save and hands the choice to saveDocumentAs(). A
// cancelled dialog gives an empty name, which is dealt with there.
bool DocumentManagerSingleton::saveAsWithDialog(int saveAsType, DocWindowMan::DocWindow* window,
                                                const QString& proposedName)
{
    try {
        DocumentObj* doc = windowDocument(window);
        if (!doc)
            return false;
        doc->setSafe();
        const QStringList filters = offeredSaveFilters(saveAsType, true, true);
        if (filters.isEmpty()) {
            emitLogMessage(LogInfo, tr("Saving aborted"));
            return false;
        }
        QString selectedFilter;
        // The dialog's own overwrite question is switched off. The final name may still gain an
        // extension, and there may be further files, so checkExistingFiles() asks later with the
        // full list.
        const QString chosen = UIUtil::FileDialog::getSaveFileName(
            restrictedDialog(), window, dialogTitle(saveAsType), startPathFor(proposedName),
            filters.join(QStringLiteral(";;")), &selectedFilter, QFileDialog::DontConfirmOverwrite);
        return saveDocumentAs(window, chosen, selectedFilter);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(window, e);
    }
    return false;
}

// Shows errors in a dialog. Callers that want to handle them on their own use the throwing
// variant.
bool DocumentManagerSingleton::saveAsWithRequest(DocWindowMan::DocWindow* window, const SaveRequest& request)
{
    try {
        return saveAsWithRequestThrow(window, request);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(window, e);
    }
    return false;
}

bool DocumentManagerSingleton::saveAsWithRequestThrow(DocWindowMan::DocWindow* window, const SaveRequest& request)
{
    DocumentObj* doc = windowDocument(window);
    if (!doc)
        return false;
    doc->setSafe();

    QStringList filters;
    // If the request names a format that has a single filter, the dialog offers just that one;
    // type 30, for example, leaves only PDF. Without a registered writer the list stays empty, and
    // the full list is not offered in its place.
    const QString single = singleFilterForExporterType(request.exporterType);
    if (single.isEmpty())
        filters = offeredSaveFilters(request.saveAsType, true, true);
    else if (DocExporter::isTypeRegistered(exporterTypeForFilter(single)))
        filters.append(single);
    // Nothing here can be written: ask for no name.
    if (filters.isEmpty()) {
        emitLogMessage(LogInfo, tr("Saving aborted"));
        return false;
    }

    // The second name is only a fallback for an empty first one. Should both be empty, the dialog
    // opens in the start folder without a name.
    const QString proposed = request.name.isEmpty() ? request.secondName : request.name;
    QString selectedFilter;
    const QString chosen = UIUtil::FileDialog::getSaveFileName(
        restrictedDialog(), window, dialogTitle(request.saveAsType), startPathFor(proposed),
        filters.join(QStringLiteral(";;")), &selectedFilter, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) {
        emitLogMessage(LogInfo, tr("Saving aborted"));
        return false;
    }
    return saveDocumentAs(window, chosen, selectedFilter);
}

bool DocumentManagerSingleton::saveDocumentAs(DocWindowMan::DocWindow* window, const QString& fileName,
                                              const QString& selectedFilter)
{
    DocumentObj* doc = windowDocument(window);
    if (!doc)
        return false;
    // The example mark is lifted for the time of the save and put back on each way out. A save
    // that makes the file the document's own sets this variable to false, so the same final call
    // then leaves the mark off for good.
    bool wasExample = doc->isExample();
    doc->setIsExample(false);
    const auto restoreExample = [&] { doc->setIsExample(wasExample); };
    prepareForSave(doc);

    if (fileName.isEmpty()) {
        emitLogMessage(LogInfo, tr("Saving aborted"));
        restoreExample();
        return false;
    }

    QString name = fileName;
    const QString extension = lowerExtension(name);
    // An ending that is not known counts as part of the name: "notes.v2" with the PNG filter
    // becomes "notes.v2.png", while "notes.png" is left alone.
    if (!isKnownSaveExtension(extension)) {
        const QString appended = extensionForFilter(selectedFilter);
        if (!appended.isEmpty())
            name += QLatin1Char('.') + appended;
    }
    const int type = exporterTypeForFilter(selectedFilter);
    const Payloads payloads = payloadsFor(window, type);

    // A native write adopts the name whatever its extension, so that the
    // next Save writes the file just written.
    const bool adopt = type == DocExporter::NativeXML
        || (!m_documentExtension.isEmpty() && lowerExtension(name) == m_documentExtension.toLower());
    bool written = false;
    try {
        if (adopt) {
            // Name and version are changed before the write so that the document is written with
            // its new values. The old ones are kept, because a failed or declined save has to
            // leave the document as it was.
            const QString oldName = doc->fileName();
            const Util::VersionId oldVersion = doc->version();
            Util::VersionId bumped = oldVersion;
            // Saving under a new name starts a new major version: 2.3.1 becomes 3.0.0.
            bumped.setMajor(oldVersion.major() + 1);
            bumped.setMinor(0);
            bumped.setPatch(0);
            doc->setFileName(name);
            doc->setVersion(bumped);
            try {
                written = writeDocument(window, doc, window->currentLayer(), type, name, false, payloads.picture,
                                        payloads.pixmap, payloads.text);
            } catch (const Util::Exception&) {
                // Puts the values back before the exception moves on. The outer handler then
                // restores the example mark, so the document is unchanged when the error is shown.
                doc->setFileName(oldName);
                doc->setVersion(oldVersion);
                throw;
            }
            if (written) {
                wasExample = false;
                addRecentFile(name);
            } else {
                // A return of false, such as a declined overwrite, throws nothing and needs the
                // same rollback here.
                doc->setFileName(oldName);
                doc->setVersion(oldVersion);
            }
        } else {
            const WaitCursor wait;
            written = writeDocument(window, doc, window->currentLayer(), type, name, false, payloads.picture,
                                    payloads.pixmap, payloads.text);
        }
    } catch (const Util::Exception&) {
        restoreExample();
        throw;
    }

    // The signal and the remembered folder belong to a completed save only. A cancelled one does
    // not move the folder in which the next dialog starts.
    if (written) {
        emit finished();
        if (OrbelBase::AppEnv* env = appEnv())
            env->setLastVisitedDocumentFolder(QFileInfo(name).absolutePath());
    }
    restoreExample();
    return written;
}

// --- Templates ---

bool DocumentManagerSingleton::saveAsTemplate(DocWindowMan::DocWindow* window)
{
    try {
        return saveAsTemplateThrow(window);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(window, e);
    }
    return false;
}

bool DocumentManagerSingleton::saveAsTemplateThrow(DocWindowMan::DocWindow* window)
{
    DocumentObj* doc = windowDocument(window);
    if (!doc)
        return false;
    {
        const WaitCursor wait;
        prepareForSave(doc);
    }

    // The user's own template folder is preferred, and the program's folder is used only if the
    // first is empty. Without an environment the path stays empty and the dialog chooses where to
    // open.
    QString folder;
    if (OrbelBase::AppEnv* env = appEnv())
        folder = env->userTemplatesFolder();
    if (folder.isEmpty()) {
        if (OrbelBase::AppEnv* env = appEnv())
            folder = env->programTemplatesFolder();
    }
    const QString language = applicationLanguageCode();
    // A subfolder for the language is used only if it already exists: with "de" and a folder
    // "templates/de" the dialog opens there, otherwise in "templates". Nothing is created.
    if (!folder.isEmpty() && !language.isEmpty() && QFileInfo(folder + QLatin1Char('/') + language).isDir())
        folder += QLatin1Char('/') + language;

    // Only template filters: a document filter here would write nothing.
    const QStringList filters = templateSaveFilters();
    if (filters.isEmpty()) {
        emitLogMessage(LogInfo, tr("Saving aborted"));
        return false;
    }
    QString selectedFilter;
    QString name = UIUtil::FileDialog::getSaveFileName(restrictedDialog(), window, dialogTitle(1), folder,
                                                       filters.join(QStringLiteral(";;")), &selectedFilter,
                                                       QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) {
        emitLogMessage(LogInfo, tr("Saving aborted"));
        return false;
    }

    static const QStringList templateExtensions = { "obq", "qnt", "trt", "zft", "cvt", "vlot", "vlotx", "trtx" };
    const QString extension = lowerExtension(name);
    // Appends the extension of the chosen filter unless a template one was typed: "letter" with
    // the Textorum filter becomes "letter.trt". A document extension does not count here, so
    // "letter.trd" becomes "letter.trd.trt".
    if (!templateExtensions.contains(extension)) {
        const QString appended = extensionForFilter(selectedFilter);
        if (!appended.isEmpty())
            name += QLatin1Char('.') + appended;
        else if (!extension.isEmpty())
            name += QLatin1Char('.') + extension;
    }

    // A document filter writes nothing here.
    int type = exporterTypeForFilter(selectedFilter);
    // Checks the type against the three template types, since a filter text that is not recognised
    // would otherwise pass type 0 along.
    const bool templateType = type == DocExporter::NativeXMLTemplate || type == DocExporter::NativeXMLBlankTemplate
        || type == DocExporter::ZippedNativeTemplate;
    if (!templateType)
        type = DocExporter::NoExporter;
    return saveWindowDocumentToFile(window, type, name, false);
}

// Writes the window's document to the fixed path of the blank template. The path is not the user's
// choice, so an existing file is replaced without a question; a read-only one is still reported.
bool DocumentManagerSingleton::saveSettingsAsBlankTemplate(DocWindowMan::DocWindow* window)
{
    try {
        const QString path = blankTemplateFileName();
        const QString folder = QFileInfo(path).absolutePath();
        // mkpath() also creates missing parent folders and succeeds if the folder is already
        // there, so only a real failure throws.
        if (!QDir().mkpath(folder))
            throw Util::Exception(tr("Failed to create folder %1 to store the blank template").arg(folder));
        return saveWindowDocumentToFile(window, DocExporter::NativeXMLBlankTemplate, path, true);
    } catch (const Util::Exception& e) {
        const QString failed = tr("Failed to save settings as blank template.");
        emitLogMessage(LogError, failed);
        // Wraps the original error in a new one, so the dialog can say that the blank template
        // failed and still carry the cause.
        UIUtil::MessageBox::fatalError(window, Util::Exception(e, failed));
    }
    return false;
}

} // namespace Orbel::DocMan
