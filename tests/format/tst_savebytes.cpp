// The native writer puts node attributes straight into its text and formats
// dates itself, both for speed: the bytes of a save must be the ones the
// stream writer alone makes, for every document.
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "format/xmlstreamnodeattribwriter.h"
#include "format/xmlstreamnodetreewriter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEvent>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QTimeZone>
#include <QXmlStreamWriter>

#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::Persistence::XMLStreamNodeAttribWriter;
using Orbel::Persistence::XMLStreamNodeTreeWriter;

namespace {

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The generated documents read with their ids kept, so that their saves
// repeat from run to run.
std::unique_ptr<DocumentObj> generatedDocument(int ideas, unsigned seed)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(Orbel::Bench::generatedFile(ideas, seed));
    XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("generated.vlod"), target, false);
    return doc;
}

// Titles the writer must escape, clean or hand to the stream writer.
void giveAwkwardTitles(DocumentObj* doc)
{
    const QStringList titles = {
        QStringLiteral("<a href=\"x\">&amp; 'quoted'</a> ]]> >"),
        QStringLiteral("tab\there\nnew line\r\nand return"),
        QStringLiteral("control \x01\x08\x0b\x0c\x1f gone"),
        QString::fromUtf16(u"lone \xd800 high, lone \xdc00 low, \xfffe\xffff non-characters"),
        QString::fromUcs4(U"astral \U0001F4A1 and \U0001D49C kept, \u00e4\u65e5 too"),
        QString(),
    };
    qsizetype next = 0;
    for (Node* node : doc->rootNode()->descendantsOfType(Node::IdeaNodeType))
        ideaNodeCast(node)->setTitle(titles.at(next++ % titles.size()));
}

// The digest of a save with what changes from run to run replaced: the
// dates of reading and the ids made new (the read ideas keep theirs).
QByteArray digest(const QByteArray& bytes, bool utf16)
{
    QString text = utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                         : QString::fromUtf8(bytes);
    static const QRegularExpression newId(
        QStringLiteral("(?!00000000-0000-4000-8000-)[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    text.replace(newId, QStringLiteral("id")).replace(date, QStringLiteral("date"));
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestSaveBytes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void treeTextEqualsStreamWriterText_data();
    void treeTextEqualsStreamWriterText();
    void savedBytesStayAsTheyWere_data();
    void savedBytesStayAsTheyWere();
    void isoDateTimeTextEqualsQt_data();
    void isoDateTimeTextEqualsQt();
};

void TestSaveBytes::initTestCase()
{
    Orbel::Util::Settings::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::UIUtil::SettingsVariableContainerSingleton::create()->setAutoSync(false);
    Orbel::Test::declareRoundTripVariables();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    Orbel::Test::TestTable::registerFactory();
}

void TestSaveBytes::cleanupTestCase()
{
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestSaveBytes::treeTextEqualsStreamWriterText_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("allLayers");
    for (const char* document : { "round trip", "awkward titles", "seed 1", "seed 2", "seed 3" }) {
        QTest::addRow("%s, all layers", document) << QString::fromLatin1(document) << 0 << true;
        QTest::addRow("%s, second layer", document) << QString::fromLatin1(document) << 1 << false;
    }
}

// The node tree written into a text, with the attributes put in directly,
// against the stream writer writing everything into a device.
void TestSaveBytes::treeTextEqualsStreamWriterText()
{
    QFETCH(QString, document);
    QFETCH(int, layer);
    QFETCH(bool, allLayers);
    std::unique_ptr<DocumentObj> doc;
    if (document == QLatin1String("round trip") || document == QLatin1String("awkward titles"))
        doc = Orbel::Test::roundTripDocument();
    else
        doc = generatedDocument(300, document.mid(5).toUInt());
    if (document == QLatin1String("awkward titles"))
        giveAwkwardTitles(doc.get());

    QByteArray expected;
    {
        QBuffer buffer(&expected);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(-1);
        XMLStreamNodeTreeWriter tree(&writer);
        tree.setLayer(layer);
        tree.setAllLayers(allLayers);
        tree.writeNode(doc->rootNode());
        writer.writeEndDocument();
    }
    QString text;
    {
        QXmlStreamWriter writer(&text);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(-1);
        XMLStreamNodeTreeWriter tree(&writer);
        tree.setLayer(layer);
        tree.setAllLayers(allLayers);
        tree.setDirectText(&text);
        tree.writeNode(doc->rootNode());
        writer.writeEndDocument();
    }
    QVERIFY(expected.size() > 1000);
    QCOMPARE(text.toUtf8(), expected);

    doc.reset();
    flushDeferredDeletes();
}

void TestSaveBytes::savedBytesStayAsTheyWere_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<bool>("trueUnicode");
    QTest::addColumn<QByteArray>("expected");
    // What the writer made before it wrote its text itself.
    QTest::newRow("seed 1") << 1u << false << QByteArray("33732a990e378477f5229c55a275317cb1cb4b05daf6ed17f53b6c832c508bc3");
    QTest::newRow("seed 2") << 2u << false << QByteArray("7a651ef79359e2c80aeada839270f769a2e3c27feccdb2c48a6769cf934bd409");
    QTest::newRow("seed 3") << 3u << false << QByteArray("bbfea1b4bb5e15a8b7b5a223c0e5220c3c6dcc23cbc6440b20b168a9c29624d0");
    QTest::newRow("seed 1, UTF-16") << 1u << true << QByteArray("5f79f04f84e7cb8e4f1f5e3b9128ed1fcbd471e0e72d9dab6dcc79584df8d921");
}

void TestSaveBytes::savedBytesStayAsTheyWere()
{
    QFETCH(unsigned, seed);
    QFETCH(bool, trueUnicode);
    QFETCH(QByteArray, expected);
    std::unique_ptr<DocumentObj> doc = generatedDocument(2000, seed);
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    exporter.trueUnicode = trueUnicode;
    QByteArray bytes;
    QVERIFY(exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc.get()));
    // Larger than one of the blocks the writer hands to the device.
    QVERIFY(bytes.size() > 1024 * 1024);
    QCOMPARE(digest(bytes, trueUnicode), expected);

    doc.reset();
    flushDeferredDeletes();
}

void TestSaveBytes::isoDateTimeTextEqualsQt_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    const QTime time(13, 5, 9, 987);
    QTest::newRow("local") << QDateTime(QDate(2026, 12, 15), time);
    QTest::newRow("UTC") << QDateTime(QDate(2026, 1, 2), time, Qt::UTC);
    QTest::newRow("midnight") << QDateTime(QDate(1999, 12, 31), QTime(0, 0), Qt::UTC);
    QTest::newRow("offset") << QDateTime(QDate(2026, 6, 1), time, Qt::OffsetFromUTC, 2 * 3600 + 30 * 60);
    QTest::newRow("negative offset") << QDateTime(QDate(2026, 6, 1), time, Qt::OffsetFromUTC, -5 * 3600);
    QTest::newRow("time zone") << QDateTime(QDate(2026, 6, 1), time, QTimeZone("Europe/Berlin"));
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), time, Qt::UTC);
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), time, Qt::UTC);
    QTest::newRow("before year 1") << QDateTime(QDate(-44, 3, 15), time, Qt::UTC);
    QTest::newRow("invalid") << QDateTime(QDate(2026, 2, 30), time);
    QTest::newRow("null") << QDateTime();
}

void TestSaveBytes::isoDateTimeTextEqualsQt()
{
    QFETCH(QDateTime, dateTime);
    QCOMPARE(XMLStreamNodeAttribWriter::isoDateTimeText(dateTime), dateTime.toString(Qt::ISODate));
}

ORBEL_TEST_MAIN(TestSaveBytes)

#include "tst_savebytes.moc"
