/*
 * Checks the feature registry through its static calls: row lookups, the enabled state, the
 * document defaults, the change signal and the HTML report. Each test runs between init(), which
 * creates the singleton, and cleanup(), which destroys it, so a test may switch features off
 * without switching them on again. allFeatureIds() and allIdeaTypes() supply the full lists that
 * readjust() takes and the values that the results are compared with. Literal counts and sampled
 * rows pin down the table itself, and reportTables() turns the report back into cells so that it
 * can be compared with the registry's answers.
 */
#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::FeatureRow;
using Orbel::FeatureMan::Features;
namespace IdeaNodeTypes = Orbel::Document::IdeaNodeTypes;

namespace {

using Table = QList<QStringList>;

// The rows of the report's tables, each row the texts of its cells, header
// rows included; fails the test when the report is not well-formed.
QList<Table> reportTables(const QString& report)
{
    QList<Table> tables;
    QXmlStreamReader reader(report);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // The guards keep last() from being called on an empty list, so a cell outside a row is
        // skipped. readElementText() reads on to the closing td and raises a reader error when the
        // cell holds a child element, so unescaped markup in a cell also leads to the empty result
        // below.
        if (reader.name() == QLatin1String("table"))
            tables.append(Table());
        else if (reader.name() == QLatin1String("tr") && !tables.isEmpty())
            tables.last().append(QStringList());
        else if (reader.name() == QLatin1String("td") && !tables.isEmpty() && !tables.last().isEmpty())
            tables.last().last().append(reader.readElementText());
    }
    if (reader.hasError())
        qWarning() << "report not well-formed:" << reader.errorString() << "at line" << reader.lineNumber();
    // Tables read before an error are dropped. The callers check for exactly two tables, and that
    // check is what fails on an empty list.
    return reader.hasError() ? QList<Table>() : tables;
}

// Ids in table order, without the category rows, whose platform mask is 0. With 249 rows and 8
// categories this gives 241 ids.
QList<int> allFeatureIds()
{
    QList<int> ids;
    // The table has no stored length here; a row with a null name ends it.
    for (const FeatureRow* row = Features::table(); row->name; ++row) {
        if (row->platformMask > 0)
            ids.append(row->id);
    }
    return ids;
}

// The idea types as plain ints, the form readjust() takes. Passing this whole list keeps all types
// enabled while a test varies only the features.
QList<int> allIdeaTypes()
{
    QList<int> types;
    for (const IdeaNodeTypes::IdeaNodeType type : IdeaNodeTypes::ideaTypeList())
        types.append(type);
    return types;
}

// Translates one feature name into a text that needs escaping in HTML.
class MarkupTranslator : public QTranslator
{
public:
    // Context and source text must both match. For other texts the null string tells Qt that there
    // is no translation here, so the source text is used.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "Orbel::FeatureMan::Features") == 0 && qstrcmp(source, "OrbelsFlying") == 0)
            return QStringLiteral("<Fish & \"Chips\">");
        return QString();
    }
    // A QTranslator that has loaded no file counts as empty, and installTranslator() reports
    // failure for an empty one. The translation here lives in code, so the class has to say that
    // it has some.
    bool isEmpty() const override { return false; }
};

} // namespace

// QTest runs the private slots as tests, with init() and cleanup() around each of them and around
// each data row.
class TestFeatureManager : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a registry as the start-up makes it.
    void init() { FeatureManager::create(); }
    // Runs after a failed test too, so a registry changed halfway through a test does not reach
    // the next one.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // A query before the start-up made the registry is a programming error:
    // it is logged, and the query still answers from a fresh registry.
    void queryBeforeCreateIsLogged()
    {
        // init() has already made a registry, so it has to go before the missing one can be
        // tested.
        Orbel::Util::Singleton::destroyAll();
        QVERIFY(!FeatureManager::hasInstance());
        // The expectation must be set before the call that logs. QTest also fails the test if the
        // message never comes, so this line is the check that the warning is given.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^SOFT ASSERT: FeatureManager::Instance\\(\\)")));
        QVERIFY(FeatureManager::isEnabled(Features::NewFile));
        QVERIFY(FeatureManager::hasInstance());
        QCOMPARE(FeatureManager::featureName(Features::NewFile), QStringLiteral("NewFile"));
    }

    // The registry from init() exists already, so both create() calls here must hand back that
    // same object instead of replacing it.
    void createOnce()
    {
        FeatureManager* first = FeatureManager::create();
        QCOMPARE(FeatureManager::Instance(), first);
        QCOMPARE(FeatureManager::create(), first);
    }

    // QTest calls this first and then runs tableSample() once for each row. The rows mix ordinary
    // features, categories, numbers without a row and names used twice.
    void tableSample_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("enabled");

        // A category row has a name and a title like a feature, but its mask is 0 and it never
        // counts as enabled.
        QTest::newRow("category file") << 0 << "FileFeatures" << "File Features" << 0 << false;
        QTest::newRow("new file") << 1 << "NewFile" << "New File" << 127 << true;
        // Mask 1 here and mask 64 in the download row both expect true in the same run, so the
        // enabled state does not depend on the platform the test runs on. 127 is the sum of the
        // seven lowest bits, 1 to 64.
        QTest::newRow("import doc") << 11 << "ImportDOC" << "Import Word Documents" << 1 << true;
        QTest::newRow("true unicode") << 30 << "TrueUnicodeXML" << "True Unicode XML Files" << 127 << true;
        QTest::newRow("download") << 55 << "FileDownloadCurrentDocument" << "Download current file" << 64 << true;
        QTest::newRow("category tools") << 66 << "ToolsFeatures" << "Tools" << 0 << false;
        QTest::newRow("clipart") << 73 << "ClipartViewer" << "Icons Viewer" << 127 << true;
        QTest::newRow("brainstorming") << 95 << "OrbelsFlying" << "Brainstorming Mode" << 127 << true;
        QTest::newRow("undo") << 99 << "Undo" << "Undo/Redo" << 127 << true;
        // A number without a row still gets an answer: 124 gives the name "unknown_124", the title
        // "unknown feature 124", mask 0 and disabled.
        QTest::newRow("no row 124") << 124 << "unknown_124" << "unknown feature 124" << 0 << false;
        QTest::newRow("tables") << 125 << "ViewTableIdeas" << "View Tables and List of Tables" << 127 << true;
        QTest::newRow("no row 146") << 146 << "unknown_146" << "unknown feature 146" << 0 << false;
        QTest::newRow("text view cat") << 181 << "EditTextViewFeatures" << "Text View/Edit" << 0 << false;
        // 233 and 234 share a name, as do 243 and 244, and differ in the title. Only the id
        // identifies a feature, so a lookup by name would be ambiguous.
        QTest::newRow("buttons 2015") << 233 << "Buttons2015" << "Use 2015 button set" << 127 << true;
        QTest::newRow("buttons 2018") << 234 << "Buttons2015" << "Use 2018 (flat) button set" << 127 << true;
        QTest::newRow("cloud") << 243 << "Cloud" << "Cloud storage access" << 127 << true;
        QTest::newRow("cloud settings") << 244 << "Cloud" << "Cloud settings support" << 127 << true;
        QTest::newRow("no row 245") << 245 << "unknown_245" << "unknown feature 245" << 0 << false;
        QTest::newRow("internal") << 247 << "InternalOnlyFeatures" << "Internal" << 0 << false;
        QTest::newRow("gl view") << 251 << "GLView" << "OpenGL View" << 127 << true;
        QTest::newRow("no row 253") << 253 << "unknown_253" << "unknown feature 253" << 0 << false;
        QTest::newRow("negative") << -1 << "unknown_-1" << "unknown feature -1" << 0 << false;
        QTest::newRow("beyond bits") << 254 << "unknown_254" << "unknown feature 254" << 0 << false;
    }

    void tableSample()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, mask);
        QFETCH(bool, enabled);

        QCOMPARE(FeatureManager::featureName(id), name);
        QCOMPARE(FeatureManager::featureTitle(id), title);
        QCOMPARE(FeatureManager::platformMask(id), mask);
        QCOMPARE(FeatureManager::isEnabled(id), enabled);
    }

    void tableShape()
    {
        int rows = 0;
        int categories = 0;
        int previous = -1;
        for (const FeatureRow* row = Features::table(); row->name; ++row) {
            ++rows;
            // Ids must rise strictly, which also rules out duplicates. Starting from -1 lets the
            // first row have id 0.
            QVERIFY2(row->id > previous, qPrintable(QString::number(row->id)));
            previous = row->id;
            if (row->platformMask == 0)
                ++categories;
            // Only the two internal rows carry aux.
            QCOMPARE(row->aux, (row->id == Features::SaveFeatureMatrix || row->id == Features::GLView) ? 1 : 0);
        }
        // These totals change with each row added or removed, and so does their difference, 241,
        // which everyFeatureAndIdeaTypeEnabled() expects.
        QCOMPARE(rows, 249);
        QCOMPARE(categories, 8);
        QCOMPARE(Features::findRow(Features::ImportDOC)->flag, 0);
        QCOMPARE(Features::findRow(Features::Buttons2018)->flag, 0);
        QCOMPARE(Features::findRow(Features::ExportDOC)->flag, 1);
    }

    void everyFeatureAndIdeaTypeEnabled()
    {
        const QList<int> ids = allFeatureIds();
        QCOMPARE(ids.size(), 241);
        // The range runs from -1 up to and including BitCount, so gaps, categories and both ends
        // are checked: an id is enabled exactly when allFeatureIds() lists it.
        for (int id = -1; id <= Features::BitCount; ++id)
            QCOMPARE(FeatureManager::isEnabled(id), ids.contains(id));
        for (const int type : allIdeaTypes())
            QVERIFY(FeatureManager::isIdeaTypeEnabled(type));
        // Text is 1 and Image is 128, so the argument is 129. Each type is enabled on its own, but
        // a combination is not a type and must be refused.
        QVERIFY(!FeatureManager::isIdeaTypeEnabled(IdeaNodeTypes::Text | IdeaNodeTypes::Image));
    }

    void allAndAnyEnabled()
    {
        // For an empty list "all" holds and "any" does not. In the longer lists 124 has no row and
        // FileFeatures is a category; both count as disabled, so a single one makes allEnabled()
        // false.
        QVERIFY(FeatureManager::allEnabled({}));
        QVERIFY(!FeatureManager::anyEnabled({}));
        QVERIFY(FeatureManager::allEnabled({ Features::NewFile, Features::OrbelsFlying }));
        QVERIFY(!FeatureManager::allEnabled({ Features::NewFile, 124 }));
        QVERIFY(FeatureManager::anyEnabled({ 124, Features::NewFile }));
        QVERIFY(!FeatureManager::anyEnabled({ 124, Features::FileFeatures }));
    }

    void documentDefaults()
    {
        QCOMPARE(FeatureManager::defaultShapeName(), QStringLiteral("circle"));
        QCOMPARE(FeatureManager::defaultColor(), QColor(Qt::white));
        const QFont font = FeatureManager::defaultFont();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(!font.italic());

        const QList<QColor> fill = FeatureManager::ideaFillColorPalette();
        const QList<QColor> text = FeatureManager::ideaTextColorPalette();
        QCOMPARE(fill.size(), 11);
        QCOMPARE(text.size(), 11);
        QCOMPARE(fill.first(), QColor(0xfd, 0x8a, 0x5e));
        QCOMPARE(fill.last(), QColor(0xc6, 0xc6, 0x94));
        QCOMPARE(text.at(0), QColor(Qt::white));
        QCOMPARE(text.at(3), QColor(Qt::black));
        // The line palette is compared whole with the fill palette, so a change to one has to be
        // made in the other.
        QCOMPARE(FeatureManager::ideaLineColorPalette(), fill);
    }

    void readjustEmitsChangesOnly()
    {
        QSignalSpy spy(FeatureManager::Instance(), &FeatureManager::featureEnabledChanged);
        QList<int> ids = allFeatureIds();
        ids.removeOne(Features::SaveFile);

        // readjust() takes the complete list of features to be on; SaveFile goes off because it is
        // missing from the list. That is one change and one signal. The same list again changes
        // nothing and sends nothing, and the full list sends one signal for SaveFile coming back.
        FeatureManager::readjust(ids, allIdeaTypes());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0), (QList<QVariant>{ int(Features::SaveFile), false }));
        QVERIFY(!FeatureManager::isEnabled(Features::SaveFile));

        spy.clear();
        FeatureManager::readjust(ids, allIdeaTypes());
        QCOMPARE(spy.size(), 0);

        FeatureManager::readjust(allFeatureIds(), allIdeaTypes());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0), (QList<QVariant>{ int(Features::SaveFile), true }));
    }

    void readjustListenerSeesLowerNumbersChanged()
    {
        // Ids 8 and 28 go off together, so a listener can catch the registry between the two
        // changes.
        QList<int> ids = allFeatureIds();
        ids.removeOne(Features::ImportRTF);
        ids.removeOne(Features::ExportPDF);
        QStringList seen;
        const QMetaObject::Connection connection =
            connect(FeatureManager::Instance(), &FeatureManager::featureEnabledChanged, this, [&](int id, bool on) {
                // Each entry reads: id, new state, then what the registry says at that moment
                // about 8 and 28.
                seen << QStringLiteral("%1 %2: %3 %4")
                            .arg(id)
                            .arg(on)
                            .arg(FeatureManager::isEnabled(Features::ImportRTF))
                            .arg(FeatureManager::isEnabled(Features::ExportPDF));
            });
        FeatureManager::readjust(ids, allIdeaTypes());
        FeatureManager::readjust(allFeatureIds(), allIdeaTypes());
        // The listener holds a reference to the local list, so it is cut off before the
        // comparison, which leaves the function early when it fails.
        disconnect(connection);
        // Signals come in ascending id, each after its own change and before the next one. "8 0: 0
        // 1" means that 8 is already off while 28 still answers on; at "28 0: 0 0" both are off.
        // Switching on follows the same order.
        QCOMPARE(seen, (QStringList{ "8 0: 0 1", "28 0: 0 0", "8 1: 1 0", "28 1: 1 1" }));
    }

    void readjustReplacesIdeaTypesSilently()
    {
        QSignalSpy spy(FeatureManager::Instance(), &FeatureManager::featureEnabledChanged);
        // The given types replace the earlier set instead of adding to it, which is why Table goes
        // off.
        FeatureManager::readjust(allFeatureIds(), { IdeaNodeTypes::Text, IdeaNodeTypes::Image });
        QVERIFY(FeatureManager::isIdeaTypeEnabled(IdeaNodeTypes::Image));
        QVERIFY(!FeatureManager::isIdeaTypeEnabled(IdeaNodeTypes::Table));
        const QList<Table> tables = reportTables(FeatureManager::enabledFeaturesReport());
        QCOMPARE(tables.size(), 2);
        // mid(1) drops the header row; what is left must be exactly the two types passed in,
        // listed by value.
        QCOMPARE(tables.at(1).mid(1), (Table{ { "1", "text" }, { "128", "image" } }));

        FeatureManager::readjust(allFeatureIds(), allIdeaTypes());
        QVERIFY(FeatureManager::isIdeaTypeEnabled(IdeaNodeTypes::Table));
        // Counts over both calls: the features stayed the same, and a change of types sends no
        // feature signal.
        QCOMPARE(spy.size(), 0);
    }

    void reportIsWellFormed()
    {
        const QString report = FeatureManager::enabledFeaturesReport();
        QVERIFY(report.startsWith(QLatin1String("<html><body>\n<p><b>Enabled Features</b></p>\n<table>\n")));
        const QList<Table> tables = reportTables(report);
        QCOMPARE(tables.size(), 2);

        const Table& features = tables.at(0);
        QCOMPARE(features.first(), (QStringList{ "Feature Id", "Title", "Description" }));
        QList<int> listed;
        // The listed ids are collected from the cells, then compared as a whole with the table's,
        // which checks completeness, order and duplicates at once.
        for (const QStringList& row : features.mid(1)) {
            QCOMPARE(row.size(), 3);
            const int id = row.at(0).toInt();
            listed.append(id);
            QCOMPARE(row.at(1), FeatureManager::featureName(id));
            QCOMPARE(row.at(2), FeatureManager::featureTitle(id));
        }
        // Every feature once, ascending, and no category row.
        QCOMPARE(listed, allFeatureIds());
        QVERIFY(features.contains(QStringList{ "243", "Cloud", "Cloud storage access" }));
        QVERIFY(features.contains(QStringList{ "244", "Cloud", "Cloud settings support" }));
        // The cell text is already unescaped here. A raw ampersand in the report would have been a
        // reader error, so this row also shows that titles are escaped.
        QVERIFY(features.contains(QStringList{ "27", "ImportExportBookmarks", "Import & Export Bookmarks" }));

        const Table& types = tables.at(1);
        QCOMPARE(types.first(), (QStringList{ "Type Id", "Title" }));
        // One header row and nine types. As the header takes index 0, index 5 holds the fifth
        // type, 16, and index 9 the ninth, 256.
        QCOMPARE(types.size(), 10);
        QCOMPARE(types.at(5), (QStringList{ "16", "bibref" }));
        QCOMPARE(types.at(9), (QStringList{ "256", "loi" }));
    }

    void reportEscapesNames()
    {
        // The registry was made in init(), before this translator was installed, so the report
        // must translate names when it is built. The text is kept, and the checks run on it after
        // the translator is removed.
        MarkupTranslator translator;
        QCoreApplication::installTranslator(&translator);
        const QString report = FeatureManager::enabledFeaturesReport();
        QCoreApplication::removeTranslator(&translator);

        // Looks at the raw text for the escaped form; the parsed table below must then give back
        // the original characters.
        QVERIFY(report.contains(QLatin1String("<td>95</td><td>&lt;Fish &amp; &quot;Chips&quot;&gt;</td>")));
        const QList<Table> tables = reportTables(report);
        QCOMPARE(tables.size(), 2);
        QVERIFY(tables.at(0).contains(QStringList{ "95", "<Fish & \"Chips\">", "Brainstorming Mode" }));
    }

    void destroyedWithTheOtherSingletons()
    {
        // Leaves SaveFile off, so that finding it on at the end proves that no state outlived the
        // old registry.
        FeatureManager::readjust({ Features::NewFile }, allIdeaTypes());
        Orbel::Util::Singleton::destroyAll();
        QVERIFY(!FeatureManager::hasInstance());

        // Made again, it starts with every feature enabled.
        FeatureManager::create();
        QVERIFY(FeatureManager::isEnabled(Features::SaveFile));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
ORBEL_TEST_GUILESS_MAIN(TestFeatureManager)

#include "tst_featuremanager.moc"
