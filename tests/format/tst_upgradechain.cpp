// The upgrade chain as the native reader runs it: which rows a file of each
// version passes, the progress lines they write, the version left in the
// DOM, and old files opened through the reader into a document.
#include "core/uiutil/logclient.h"
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::UIUtil::LogClient;
using Orbel::Util::Exception;
using Orbel::Util::VersionId;

namespace {

// progressLines compares the level for equality, so a line sent with one flag too many or too few
// counts as wrong.
constexpr int progressLevel = LogClient::Info | LogClient::StatusBar | LogClient::Record;
// Needed at compile time for the index sequence in rowsRun, which first compares it with the size
// of the real chain. A row added to the chain needs a change here too, and in the expectations
// that end at 1.19.
constexpr std::size_t chainLength = 19;

// The rows whose step ran, by their "from" version.
QStringList ranSteps;

// The convert field is a plain function pointer and can't carry a captured row number, so the row
// is a template argument and each row gets its own function. The document is left alone on
// purpose: the version attribute that rowsRun finds afterwards must come from upgradeDom, not from
// the step.
template<std::size_t Row>
VersionId recordingStep(QDomDocument&)
{
    const XMLDocImporter::UpgradeRow& row = XMLDocImporter::upgradeChain().at(Row);
    ranSteps.append(QLatin1String(row.from));
    return VersionId(row.to);
}

// The real chain with each step replaced by one that only records its row.
template<std::size_t... Row>
QList<XMLDocImporter::UpgradeRow> recordingChain(std::index_sequence<Row...>)
{
    // A local copy, so the real chain keeps its steps. Rows whose convert is null stay null, which
    // keeps them distinguishable from rows that have a step.
    QList<XMLDocImporter::UpgradeRow> rows = XMLDocImporter::upgradeChain();
    ((rows[Row].convert = rows[Row].convert ? &recordingStep<Row> : nullptr), ...);
    return rows;
}

// "1.a to 1.b" for every row from minor version a on.
QStringList rowsFrom(int minor)
{
    // The last row starts at 1.18, hence the bound. For example, rowsFrom(17) gives "1.17 to 1.18"
    // and "1.18 to 1.19".
    QStringList rows;
    for (int from = minor; from < 19; ++from)
        rows << QStringLiteral("1.%1 to 1.%2").arg(from).arg(from + 1);
    return rows;
}

// Collects the conversion messages in the order they were sent and ignores other log output. Each
// spy entry holds the level at index 0 and the text at index 1.
QStringList progressLines(const QSignalSpy& spy)
{
    QStringList lines;
    for (const QList<QVariant>& arguments : spy) {
        const QString text = arguments.at(1).toString();
        if (text.startsWith(QLatin1String("Converting ")))
            lines << text;
        // A wrong level adds an extra entry behind the text, so comparisons of the lines and of
        // their mere number both fail.
        if (arguments.at(0).toInt() != progressLevel && text.startsWith(QLatin1String("Converting ")))
            lines << QStringLiteral("(wrong level %1)").arg(arguments.at(0).toInt());
    }
    return lines;
}

// The caller owns the spy. The tests declare its unique_ptr after the importer, so the spy is
// destroyed first.
QSignalSpy* logSpy(XMLDocImporter* importer)
{
    return new QSignalSpy(importer, qOverload<int, const QString&>(&LogClient::logMessage));
}

// A missing file gives a warning and an empty array. The failure then shows up in the caller, for
// example as setContent returning false or as a version attribute that isn't found.
QByteArray fixture(const QString& name)
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/format/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Looks at the direct children of the document node only and returns the first match, or nullptr
// if there is none or the document has no node.
IdeaNode* ideaTitled(const DocumentObj* doc, const QString& title)
{
    if (LayeredNode* layers = doc->documentNode()) {
        for (Node* child : layers->childNodes()) {
            auto* idea = qobject_cast<IdeaNode*>(child);
            if (idea && idea->title() == title)
                return idea;
        }
    }
    return nullptr;
}

using Orbel::Test::flushDeferredDeletes;

} // namespace

class TestUpgradeChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void rowsRun_data();
    void rowsRun();
    void oldDocumentReachesTheCurrentLayout();
    void readerRunsTheChain_data();
    void readerRunsTheChain();
    void oldFileOpens();
};

void TestUpgradeChain::initTestCase()
{
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
}

// QtTest calls this after each data row too, not just after each test function.
void TestUpgradeChain::cleanup()
{
    flushDeferredDeletes();
}

void TestUpgradeChain::cleanupTestCase()
{
    // Flushed first, so that objects still waiting for deletion go while the singletons exist.
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestUpgradeChain::rowsRun_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("reached");

    // The rows from 1.5, 1.6, 1.8, 1.11, 1.12, 1.15 and 1.16 have no step: they write a progress
    // line and raise the version, nothing more. The mid() offsets below are indexes into this
    // list, so mid(4) starts at "1.4" and mid(7) at "1.10".
    const QStringList everyStep
        = { "1.0", "1.1", "1.2", "1.3", "1.4", "1.7", "1.9", "1.10", "1.13", "1.14", "1.17", "1.18" };
    QTest::newRow("1.0") << "1.0" << rowsFrom(0) << everyStep << "1.19";
    // The trailing zero doesn't matter for finding the row, and the progress line shows the row's
    // own "1.4".
    QTest::newRow("1.4.0 is 1.4") << "1.4.0" << rowsFrom(4) << everyStep.mid(4) << "1.19";
    // Compared as text, "1.10" would sort before "1.9" and run the wrong rows.
    QTest::newRow("1.10 is later than 1.9") << "1.10" << rowsFrom(10) << everyStep.mid(7) << "1.19";
    QTest::newRow("1.9") << "1.9" << rowsFrom(9) << everyStep.mid(6) << "1.19";
    // Three progress lines but two steps, as the row from 1.16 has none.
    QTest::newRow("1.16") << "1.16" << rowsFrom(16) << QStringList { "1.17", "1.18" } << "1.19";
    QTest::newRow("1.18") << "1.18" << rowsFrom(18) << QStringList { "1.18" } << "1.19";
    // A file enters the chain only where its version equals the start of a row. 1.5.1 lies between
    // two rows, so nothing runs and the version stays.
    QTest::newRow("patch version") << "1.5.1" << QStringList() << QStringList() << "1.5.1";
    QTest::newRow("before 1.0") << "0.9" << QStringList() << QStringList() << "0.9";
    QTest::newRow("no version") << "" << QStringList() << QStringList() << "";
    QTest::newRow("1.19") << "1.19" << QStringList() << QStringList() << "1.19";
    QTest::newRow("1.20.0") << "1.20.0" << QStringList() << QStringList() << "1.20.0";
}

void TestUpgradeChain::rowsRun()
{
    QFETCH(QString, version);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, steps);
    QFETCH(QString, reached);

    // QCOMPARE leaves the function on failure, so a chain of another length never reaches the
    // indexing in recordingChain.
    QCOMPARE(XMLDocImporter::upgradeChain().size(), qsizetype(chainLength));
    const QList<XMLDocImporter::UpgradeRow> chain = recordingChain(std::make_index_sequence<chainLength>());
    // The list is shared by all data rows and would otherwise still hold the steps of the previous
    // one.
    ranSteps.clear();

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Orbel"));
    if (!version.isEmpty())
        root.setAttribute(QStringLiteral("version"), version);
    document.appendChild(root);

    XMLDocImporter importer;
    std::unique_ptr<QSignalSpy> spy(logSpy(&importer));
    const VersionId result = importer.upgradeDom(document, VersionId(version), QStringLiteral("old.vlod"), chain);

    QStringList expectedLines;
    for (const QString& row : std::as_const(rows)) {
        const QStringList versions = row.split(QStringLiteral(" to "));
        expectedLines << QStringLiteral("Converting old.vlod from version %1 to version %2...")
                             .arg(versions.at(0), versions.at(1));
    }
    QCOMPARE(progressLines(*spy), expectedLines);
    QCOMPARE(ranSteps, steps);
    // QDomElement is a handle to the node in the document, so root shows what upgradeDom wrote.
    QCOMPARE(root.attribute(QStringLiteral("version")), reached);
    // attribute() returns an empty string for a missing attribute as well, so this tells whether
    // one was added to a file without a version.
    QCOMPARE(root.hasAttribute(QStringLiteral("version")), !version.isEmpty());
    QCOMPARE(result, VersionId(reached.isEmpty() ? QStringLiteral("0.0") : reached));
}

// The hand-written 1.0 file through the real steps: the layout of today,
// with the old ids replaced everywhere, also inside the rich text.
void TestUpgradeChain::oldDocumentReachesTheCurrentLayout()
{
    QDomDocument document;
    QVERIFY(document.setContent(fixture(QStringLiteral("upgrade/native-1.0.vlod"))));
    XMLDocImporter importer;
    std::unique_ptr<QSignalSpy> spy(logSpy(&importer));

    const VersionId reached = importer.upgradeDom(document, VersionId("1.0"), QStringLiteral("old.vlod"),
                                                  XMLDocImporter::upgradeChain());

    QCOMPARE(reached, VersionId("1.19"));
    // One line for each row, including those without a step.
    QCOMPARE(progressLines(*spy).size(), 19);
    QCOMPARE(document.documentElement().attribute(QStringLiteral("version")), QStringLiteral("1.19"));
    const QString text = document.toString();
    // The old form ends in a group of eight digits, where the new one has four and then twelve, so
    // the old text can't match inside a converted id.
    QVERIFY2(!text.contains(QLatin1String("0000000b-0000-0000-00000000")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("idea:{0000000b-0000-0000-0000-000000000000}")), qPrintable(text));
    // The leading space and the ="  part limit the search to whole attribute names.
    for (const char* gone : { " family=\"", " pointsize=\"", " urltype=\"", " isurl=\"", " textlocation=\"" })
        QVERIFY2(!text.contains(QLatin1String(gone)), gone);
    QCOMPARE(document.elementsByTagName(QStringLiteral("Hyperlink")).size(), 1);
}

void TestUpgradeChain::readerRunsTheChain_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("lines");

    QTest::newRow("1.0") << "upgrade/native-1.0.vlod" << "1.0" << 19;
    QTest::newRow("1.19") << "native-1.19.vlod" << "1.19" << 0;
    // A main part that a merge builds has no root attributes.
    QTest::newRow("no version") << "native-1.19.vlod" << "" << 0;
    QTest::newRow("patch version") << "native-1.19.vlod" << "1.5.1" << 0;
}

// Older files are read, not refused; files the chain has no row for are
// read as they are.
void TestUpgradeChain::readerRunsTheChain()
{
    QFETCH(QString, file);
    QFETCH(QString, version);
    QFETCH(int, lines);

    QByteArray bytes = fixture(file);
    const QByteArray own = file.startsWith(QLatin1String("upgrade/")) ? "version=\"1.0\"" : "version=\"1.19\"";
    const qsizetype at = bytes.indexOf(own);
    // indexOf gives -1 if the fixture lacks the expected version, and the replacement below would
    // then go wrong.
    QVERIFY(at > 0);
    // An empty version removes the whole attribute instead of leaving version="" behind.
    bytes.replace(at, own.size(), version.isEmpty() ? QByteArray() : "version=\"" + version.toLatin1() + '"');

    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer(&bytes);
    XMLDocImporter importer;
    importer.renewIds = false;
    std::unique_ptr<QSignalSpy> spy(logSpy(&importer));
    DocumentObj* target = doc.get();
    try {
        QVERIFY(importer.Import(&buffer, QStringLiteral("old.vlod"), target, false));
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(progressLines(*spy).size(), lines);
    QVERIFY(doc->documentNode());
    QVERIFY(!doc->documentNode()->childNodes().isEmpty());
}

// Checks the document objects rather than the DOM: properties, ids, node types and links after the
// upgrade and the read.
void TestUpgradeChain::oldFileOpens()
{
    auto doc = std::make_unique<DocumentObj>();
    QByteArray bytes = fixture(QStringLiteral("upgrade/native-1.0.vlod"));
    QBuffer buffer(&bytes);
    XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    try {
        importer.Import(&buffer, QStringLiteral("old.vlod"), target, false);
    } catch (const Exception& e) {
        QFAIL(qPrintable(e.message()));
    }

    QCOMPARE(doc->title(), QStringLiteral("Written in 1.0"));
    QCOMPARE(doc->author(), QStringLiteral("Old Author"));
    QCOMPARE(doc->encoding(), QStringLiteral("UTF-8"));
    // Upgrading on opening must not count as a change by the user.
    QVERIFY(!doc->isDirty());

    IdeaNode* first = ideaTitled(doc.get(), QStringLiteral("First idea"));
    IdeaNode* second = ideaTitled(doc.get(), QStringLiteral("Second idea"));
    IdeaNode* homepage = ideaTitled(doc.get(), QStringLiteral("Homepage"));
    // Stops here if an idea is missing, before the pointers are used.
    QVERIFY(first && second && homepage);
    QCOMPARE(first->id(), QUuid(QStringLiteral("{0000000a-0000-0000-0000-000000000000}")));
    // This depends on the step from 1.13, which turns a Text with isurl="1" into a Hyperlink.
    QVERIFY(homepage->isOfType(Node::HyperlinkIdeaType, true));
    QCOMPARE(first->lineColor(), QColor(QStringLiteral("#112233")));

    // The link still joins the two ideas through the converted ids.
    LinkNode* link = second->upLink(0);
    QVERIFY(link);
    QCOMPARE(link->id(), QUuid(QStringLiteral("{0000000c-0000-0000-0000-000000000000}")));
    // Both ideas must hold the same link object, not two links with equal ids.
    QCOMPARE(first->firstDownLink(0), link);
}

QTEST_MAIN(TestUpgradeChain)
#include "tst_upgradechain.moc"
