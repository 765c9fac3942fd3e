// The save-as filters by save-as type, what a dialog may offer of them (a
// filter only with a writer behind it), and the extension and writer each
// filter selects.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Test::DocManagerServices;

namespace {

// The expected list for save-as type 1, in order, since QStringLists compare item by item. The
// first seven are the plain and zipped forms and the last seven the 16-bit ones;
// sixteenBitFiltersFollowTheFeature() relies on that split, so a new entry must go into the right
// half.
const QStringList documentFilters = {
    "Conflora Document (*.vlod)",
    "Orbel Professional Document (*.obk)",
    "Quillmark Document (*.qnd)",
    "Textorum Document (*.trd)",
    "Crestvale Document (*.cvd)",
    "Conflora Document (*.vlodx)",
    "Textorum Document (*.trdx)",
    "Orbel Professional Document (16-bit Unicode) (*.obk)",
    "Quillmark Document (16-bit Unicode) (*.qnd)",
    "Textorum Document (16-bit Unicode) (*.trd)",
    "Plainquay Document (16-bit Unicode) (*.zfd)",
    "Crestvale Document (16-bit Unicode) (*.cvd)",
    "Pelmora Textorum Document (16-bit Unicode) (*.ptrd)",
    "Conflora Document (16-bit Unicode) (*.vlod)",
};

// Both have the same extension, so the text in front is all that tells a template (type 3) from a
// blank one (type 4).
const QStringList templateFilters = { "Conflora Template (*.vlot)", "Conflora Blank Template (*.vlot)" };

// Expected for save-as type 2.
const QStringList mapFilters = {
    "PDF File (*.pdf)",
    "JPEG Graphics File (*.jpeg *.jpg)",
    "Scalable Vector Graphics File (*.svg)",
    "Bookmark HTML Document (*.html *.htm)",
    "BMP Graphics File (*.bmp)",
    "PNG Graphics File (*.png)",
};

// Expected for save-as type 3. Some formats are listed both with and without the ActiveX mark;
// these are different filters with writer types of their own, such as 18 and 21 for the Word 2007
// document.
const QStringList textFilters = {
    "Single HTML Document (*.html *.htm)",
    "Single HTML Outline Document (*.html *.htm)",
    "Single Simple HTML Document (*.html *.htm)",
    "Single HTML Document with Embedded Images (*.html *.htm)",
    "Single Simple HTML Outline Document (*.html *.htm)",
    "Microsoft Word Document (*.doc) [using ActiveX]",
    "Microsoft Word Outline Document (*.doc) [using ActiveX]",
    "Microsoft Word 2007 Document (*.docx) [using ActiveX]",
    "Microsoft Word 2007 Outline Document (*.docx) [using ActiveX]",
    "Microsoft PowerPoint Document (*.pptx) [using ActiveX]",
    "Microsoft Word 2007 Document (*.docx)",
    "Microsoft Word 2007 Outline Document (*.docx)",
    "Microsoft PowerPoint Document (*.pptx)",
    "Open Document Format Document (*.odt)",
    "Open Document Format Outline Document (*.odt)",
    "Website Files (*.html *.htm)",
    "Text File (*.txt)",
    "Tabulated Outline Text File (*.txt)",
    "PDF File (*.pdf)",
    "CSV File (*.csv)",
    "CSV File with WBS (Work Breakdown Structure) Data (*.csv)",
    "Microsoft XML Bibliography File (*.xml)",
};

} // namespace

// The list tests ask a manager from fresh services, because the lists depend on its extensions and
// on the enabled features. The others call static functions that turn a filter, an extension or a
// caption into a fixed result, so a table of rows is enough for them.
class TestSaveFilters : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveFilters_data();
    void saveFilters();
    void filtersFollowTheExtensions();
    void sixteenBitFiltersFollowTheFeature();
    void extensionAndTypeOfEveryFilter_data();
    void extensionAndTypeOfEveryFilter();
    void knownExtensions_data();
    void knownExtensions();
    void proposedNames_data();
    void proposedNames();

private:
    std::unique_ptr<DocManagerServices> m_services;
};

void TestSaveFilters::init()
{
    // Built anew for each test, as one of them changes the manager's document and template
    // extensions.
    m_services = std::make_unique<DocManagerServices>();
}

void TestSaveFilters::cleanup()
{
    m_services.reset();
}

void TestSaveFilters::saveFilters_data()
{
    QTest::addColumn<int>("saveAsType");
    QTest::addColumn<bool>("documents");
    QTest::addColumn<bool>("templates");
    QTest::addColumn<QStringList>("filters");
    // What remains of the filters once those without a writer are left out; an empty list where no
    // writer is there.
    QTest::addColumn<QStringList>("offered");

    // The 16-bit and zipped forms have writers here; the map and text
    // formats wait for their writers.
    QTest::newRow("1 documents") << 1 << true << false << documentFilters << documentFilters;
    QTest::newRow("1 templates") << 1 << false << true << templateFilters << templateFilters;
    // Documents come first and templates after them, in one list.
    QTest::newRow("1 both") << 1 << true << true << (documentFilters + templateFilters)
                            << (documentFilters + templateFilters);
    // All map filters are known, yet none is offered. When a writer is added for one of them, this
    // last column has to change.
    QTest::newRow("2 map") << 2 << true << true << mapFilters << QStringList();
    QTest::newRow("3 text") << 3 << true << true << textFilters << QStringList();
    // Templates alone bring nothing here: the map filters depend on the documents flag.
    QTest::newRow("2 without documents") << 2 << false << true << QStringList() << QStringList();
    // A type outside 1 to 3 gives an empty list even with both flags set.
    QTest::newRow("0 none") << 0 << true << true << QStringList() << QStringList();
}

void TestSaveFilters::saveFilters()
{
    QFETCH(int, saveAsType);
    QFETCH(bool, documents);
    QFETCH(bool, templates);
    QFETCH(QStringList, filters);
    QFETCH(QStringList, offered);

    DocumentManagerSingleton* manager = m_services->manager();
    QCOMPARE(manager->saveFilters(saveAsType, documents, templates), filters);
    // The same arguments as above, so that the two lists differ by the writers alone.
    QCOMPARE(manager->offeredSaveFilters(saveAsType, documents, templates), offered);
}

void TestSaveFilters::filtersFollowTheExtensions()
{
    DocumentManagerSingleton* manager = m_services->manager();
    manager->setDocumentExtension(QStringLiteral("trd"));
    manager->setTemplateExtension(QStringLiteral("trt"));
    const QStringList filters = manager->saveFilters(1, true, true);
    // The filter of the chosen extension leads the list, as *.vlod did before.
    QCOMPARE(filters.first(), QStringLiteral("Textorum Document (*.trd)"));
    // It stands fourth in the default list, so a count of 1 shows that it moved to the front and
    // was not added a second time.
    QCOMPARE(filters.count(QStringLiteral("Textorum Document (*.trd)")), 1);
    // The template names follow the template extension, and the *.vlot filters are gone.
    QCOMPARE(manager->saveFilters(1, false, true),
             QStringList({ "Textorum Document Template (*.trt)", "Textorum Blank Template (*.trt)" }));
}

void TestSaveFilters::sixteenBitFiltersFollowTheFeature()
{
    using Orbel::FeatureMan::Features;
    // Gathers the ids of all features enabled now except TrueUnicodeXML. Handing this list to
    // readjust() changes that one feature and keeps the rest, so a difference in the filters can
    // have no other cause.
    QList<int> all;
    for (int id = 0; id < Features::BitCount; ++id) {
        if (id != Features::TrueUnicodeXML && Orbel::FeatureMan::FeatureManager::isEnabled(id))
            all.append(id);
    }
    Orbel::FeatureMan::FeatureManager::readjust(all, {});
    // The first seven entries are those without "(16-bit Unicode)". The zipped *.vlodx and *.trdx
    // are among them and stay.
    QCOMPARE(m_services->manager()->saveFilters(1, true, false), documentFilters.mid(0, 7));
}

void TestSaveFilters::extensionAndTypeOfEveryFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("type");

    // Each row pairs the exact filter text with the extension and the writer type it must select.
    // With several patterns the first one wins: "*.html *.htm" gives html and "*.jpeg *.jpg" gives
    // jpeg. The whole text counts, not the extension: *.vlod is type 1, but type 2 with the 16-bit
    // mark. Text that matches no filter gives no extension and type 0, and so does a known one in
    // lower case.
    const struct
    {
        const char* filter;
        const char* extension;
        // Several filters may share a type: the three pixel graphics all have 8 and differ by
        // extension alone, as do *.vlodx and *.trdx with 35.
        int type;
    } rows[] = {
        { "Conflora Document (*.vlod)", "vlod", 1 },
        { "Orbel Professional Document (*.obk)", "obk", 1 },
        { "Quillmark Document (*.qnd)", "qnd", 1 },
        { "Plainquay Document (*.zfd)", "zfd", 1 },
        { "Crestvale Document (*.cvd)", "cvd", 1 },
        { "Textorum Document (*.trd)", "trd", 1 },
        { "Pelmora Textorum Document (*.ptrd)", "ptrd", 1 },
        { "Conflora Document (16-bit Unicode) (*.vlod)", "vlod", 2 },
        { "Orbel Professional Document (16-bit Unicode) (*.obk)", "obk", 2 },
        { "Pelmora Textorum Document (16-bit Unicode) (*.ptrd)", "ptrd", 2 },
        { "Conflora Template (*.vlot)", "vlot", 3 },
        { "Textorum Document Template (*.trt)", "trt", 3 },
        { "Conflora Blank Template (*.vlot)", "vlot", 4 },
        { "Textorum Blank Template (*.trt)", "trt", 4 },
        { "Single HTML Document (*.html *.htm)", "html", 5 },
        { "Single HTML Outline Document (*.html *.htm)", "html", 6 },
        { "Website Files (*.html *.htm)", "html", 7 },
        { "JPEG Graphics File (*.jpeg *.jpg)", "jpeg", 8 },
        { "PNG Graphics File (*.png)", "png", 8 },
        { "BMP Graphics File (*.bmp)", "bmp", 8 },
        { "Text File (*.txt)", "txt", 12 },
        { "Scalable Vector Graphics File (*.svg)", "svg", 14 },
        { "Microsoft Word Document (*.doc) [using ActiveX]", "doc", 16 },
        { "Microsoft Word Outline Document (*.doc) [using ActiveX]", "doc", 17 },
        { "Microsoft Word 2007 Document (*.docx) [using ActiveX]", "docx", 18 },
        { "Microsoft Word 2007 Outline Document (*.docx) [using ActiveX]", "docx", 19 },
        { "Microsoft PowerPoint Document (*.pptx) [using ActiveX]", "pptx", 20 },
        { "Microsoft Word 2007 Document (*.docx)", "docx", 21 },
        { "Microsoft Word 2007 Outline Document (*.docx)", "docx", 22 },
        { "Single Simple HTML Document (*.html *.htm)", "html", 23 },
        { "Single Simple HTML Outline Document (*.html *.htm)", "html", 24 },
        { "Single HTML Document with Embedded Images (*.html *.htm)", "html", 25 },
        { "Bookmark HTML Document (*.html *.htm)", "html", 26 },
        { "Tabulated Outline Text File (*.txt)", "txt", 27 },
        { "Open Document Format Document (*.odt)", "odt", 28 },
        { "Open Document Format Outline Document (*.odt)", "odt", 29 },
        { "PDF File (*.pdf)", "pdf", 30 },
        { "CSV File (*.csv)", "csv", 31 },
        { "CSV File with WBS (Work Breakdown Structure) Data (*.csv)", "csv", 32 },
        { "Microsoft PowerPoint Document (*.pptx)", "pptx", 33 },
        { "Microsoft XML Bibliography File (*.xml)", "xml", 34 },
        { "Conflora Document (*.vlodx)", "vlodx", 35 },
        { "Textorum Document (*.trdx)", "trdx", 35 },
        { "Conflora Template Document (*.vlotx)", "vlotx", 36 },
        { "Textorum Template Document (*.trtx)", "trtx", 36 },
        { "no filter at all", "", 0 },
        { "", "", 0 },
        { "conflora document (*.vlod)", "", 0 },
    };
    // The filter text doubles as the row's name, so a failure names the filter at once.
    for (const auto& row : rows)
        QTest::newRow(row.filter) << QString::fromLatin1(row.filter) << QString::fromLatin1(row.extension) << row.type;
}

void TestSaveFilters::extensionAndTypeOfEveryFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, extension);
    QFETCH(int, type);

    // Static calls, so the result cannot depend on the extensions set in a manager. That is why
    // the table may hold filters missing from the default lists, such as the *.vlotx one.
    QCOMPARE(DocumentManagerSingleton::extensionForFilter(filter), extension);
    QCOMPARE(DocumentManagerSingleton::exporterTypeForFilter(filter), type);
}

void TestSaveFilters::knownExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("known");

    // Without the dot. Both html and htm are known, although a filter with the two patterns
    // selects html.
    for (const char* known : { "vlod", "vlot", "vlodx", "trd", "txt", "html", "htm", "png", "pdf", "docx", "xml" })
        QTest::newRow(known) << QString::fromLatin1(known) << true;
    // "TXT" shows that the comparison minds the case, and "vlod~" that a known extension with
    // something added does not pass.
    for (const char* unknown : { "", "TXT", "notes", "vlod~", "exe" })
        QTest::newRow(unknown[0] ? unknown : "(none)") << QString::fromLatin1(unknown) << false;
}

void TestSaveFilters::knownExtensions()
{
    QFETCH(QString, extension);
    QFETCH(bool, known);
    // Callers pass the extension in lower case.
    QCOMPARE(DocumentManagerSingleton::isKnownSaveExtension(extension), known);
}

void TestSaveFilters::proposedNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("proposed");

    QTest::newRow("plain") << "Plans" << "Plans";
    // The colon becomes a hyphen and the space after it stays, while the full stop at the end is
    // dropped.
    QTest::newRow("colon and full stop") << "Part 1: Ideas." << "Part 1- Ideas";
    // Blanks and quotation marks are taken off both ends, which leaves the bare word.
    QTest::newRow("spaces and punctuation around") << "  \"Essay\" " << "Essay";
}

void TestSaveFilters::proposedNames()
{
    QFETCH(QString, caption);
    QFETCH(QString, proposed);
    // The proposal has no extension; it is the caption made fit for a file name.
    QCOMPARE(DocumentManagerSingleton::proposedFileName(caption), proposed);
}

ORBEL_TEST_MAIN(TestSaveFilters)
#include "tst_savefilters.moc"
