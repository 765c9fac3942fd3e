// The native writer puts node attributes straight into its text and formats
// dates itself, both for speed: the bytes of a save must be the ones the
// stream writer alone makes, for every document.
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "format/xmldocxexporter.h"
#include "format/xmldocximporter.h"
#include "format/xmlsplitmerge.h"
#include "format/xmlstreamdocexporter.h"
#include "format/xmlstreamnodeattribwriter.h"
#include "format/xmlstreamnodetreewriter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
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
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#include <map>
#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLDocXExporter;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::Persistence::XMLStreamNodeAttribWriter;
using Orbel::Persistence::XMLStreamNodeTreeWriter;

namespace {

using Orbel::Test::flushDeferredDeletes;

// The generated documents read with their ids kept, so that their saves
// repeat from run to run; the content they had when the digests were taken.
std::unique_ptr<DocumentObj> readGenerated(int ideas, unsigned seed)
{
    // The unique_ptr keeps ownership while the importer fills the document through a plain
    // pointer. The buffer is a local, so the file's bytes are gone once this returns.
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(Orbel::Bench::generatedFile(ideas, seed, Orbel::Bench::FileContent::Plain));
    XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("generated.vlod"), target, false);
    return doc;
}

// Titles the writer must escape, clean or hand to the stream writer.
void giveAwkwardTitles(DocumentObj* doc)
{
    // Eighteen titles. Counting from 0, the '<' of the eighth sits at 7, the last place of the
    // first block of eight; the '>' of the next at 8, the first of the second block; the '&' at
    // 15. The astral character after "0123456" has its high half at 7 and its low half at 8.
    // Literals such as "\x02" "abcdef" are cut in two because a hex escape would otherwise take
    // the following letters a to f as digits.
    const QStringList titles = {
        QStringLiteral("<a href=\"x\">&amp; 'quoted'</a> ]]> >"),
        QStringLiteral("tab\there\nnew line\r\nand return"),
        QStringLiteral("control \x01\x08\x0b\x0c\x1f gone"),
        QString::fromUtf16(u"lone \xd800 high, lone \xdc00 low, \xfffe\xffff non-characters"),
        QString::fromUcs4(U"astral \U0001F4A1 and \U0001D49C kept, \u00e4\u65e5 too"),
        QString(),
        // Values are looked at eight characters at a time: the first
        // character to escape or clean at each place of a block, and a
        // surrogate pair split across two blocks.
        QStringLiteral("0123456789abcdef0123456789abcdef plain and long enough for several blocks"),
        QStringLiteral("0123456<89abcdef"),
        QStringLiteral("01234567>9abcdef"),
        QStringLiteral("0123456789abcde&"),
        QStringLiteral("012345678\"abcdef"),
        QStringLiteral("0123\t56789abcdef0"),
        QStringLiteral("01234567\x01\x02" "abcdef"),
        QString::fromUcs4(U"0123456\U0001F4A1bcdef"),
        QString::fromUtf16(u"01234567\xdc00" u"abcdef"),
        QString::fromUtf16(u"0123456789abcde\xd800"),
        QString::fromUtf16(u"0123456789\xffff"),
        QString::fromUtf16(u"0123456789\ud7ff\ue000\ufffd kept"),
    };
    // Titles are dealt out in turn: idea 0 gets the first, idea 17 the last, idea 18 the first
    // again. A document with fewer than eighteen ideas does not see the later ones.
    qsizetype next = 0;
    for (Node* node : doc->rootNode()->descendantsOfType(Node::IdeaNodeType))
        ideaNodeCast(node)->setTitle(titles.at(next++ % titles.size()));
}

// The digest of a save with what changes from run to run replaced: the
// dates of reading and the ids made new (the read ideas keep theirs).
QByteArray digest(const QByteArray& bytes, bool utf16)
{
    // For UTF-16 the byte count is halved to get code units. Both encodings end up as a QString
    // and are hashed as UTF-8 below, so the digest is of the decoded text and not of the raw
    // bytes.
    QString text = utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                         : QString::fromUtf8(bytes);
    // The lookahead spares ids that begin with 00000000-0000-4000-8000-, so
    // 00000000-0000-4000-8000-00000000002a stays and counts in the digest, while
    // 3f2a9c10-1b2c-4d3e-9f00-0123456789ab becomes "id". Only lower-case hex digits match.
    static const QRegularExpression newId(
        QStringLiteral("(?!00000000-0000-4000-8000-)[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    // The match ends at the seconds, so what follows them stays: 2026-01-02T13:05:09Z becomes
    // "dateZ". A date that changes from UTC to an offset therefore still changes the digest.
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    text.replace(newId, QStringLiteral("id")).replace(date, QStringLiteral("date"));
    // toHex gives 64 lower-case digits, the form the expected values are kept in.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

} // namespace

// Qt Test runs the private slots in turn and calls each _data slot ahead of its test to fill the
// rows. The documents kept in m_generated are shared by the tests, so a test may save them but
// must not change them; those that set titles or dates do so on a document of their own.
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
    void nodeDatesAreWrittenAsQtWritesThem_data();
    void nodeDatesAreWrittenAsQtWritesThem();
    void zippedFormReadsBackWhatTheNativeFormReads_data();
    void zippedFormReadsBackWhatTheNativeFormReads();
    void zippedPartsAreTheSplitOfTheNativeText_data();
    void zippedPartsAreTheSplitOfTheNativeText();
    void unformattedTextIsTheTextWithoutIndents_data();
    void unformattedTextIsTheTextWithoutIndents();

private:
    // Read once per seed: reading takes most of this test's time.
    DocumentObj* generated(unsigned seed)
    {
        // The index operator puts an empty pointer in the map for a seed not seen before, and the
        // reference lets the read document be stored in that same place.
        std::unique_ptr<DocumentObj>& doc = m_generated[seed];
        if (!doc)
            doc = readGenerated(300, seed);
        // The map stays the owner. The pointer holds until cleanupTestCase() clears the map, so
        // callers must not delete it.
        return doc.get();
    }

    // Keyed by seed only. The number of ideas is fixed in generated(), so a document of another
    // size has to be read separately, as the row with many awkward titles does.
    std::map<unsigned, std::unique_ptr<DocumentObj>> m_generated;
};

void TestSaveBytes::initTestCase()
{
    Orbel::Test::startRoundTripServices();
}

void TestSaveBytes::cleanupTestCase()
{
    // The order matters: the documents go first, then the deletes that are still pending are
    // carried out, and the singletons go last, so that whatever the deletes destroy can still
    // reach them.
    m_generated.clear();
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestSaveBytes::treeTextEqualsStreamWriterText_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("allLayers");
    // Each of the six documents gives two rows, one with all layers and one with layer 1 alone,
    // which makes twelve. The test picks its document by these exact names.
    for (const char* document :
         { "round trip", "awkward titles", "awkward titles, many ideas", "seed 1", "seed 2", "seed 3" }) {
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
    // Owns a document made for this row alone and stays empty when doc points into the shared
    // cache, so resetting it at the end never touches a cached document.
    std::unique_ptr<DocumentObj> fixture;
    DocumentObj* doc = nullptr;
    if (document == QLatin1String("round trip") || document == QLatin1String("awkward titles")) {
        fixture = Orbel::Test::roundTripDocument();
        doc = fixture.get();
    } else if (document == QLatin1String("awkward titles, many ideas")) {
        // Every awkward title on some idea.
        fixture = readGenerated(100, 4);
        doc = fixture.get();
    } else {
        // "seed 2" without its first five characters is "2". A name that leaves no number there
        // gives 0 and so quietly reads a document for seed 0: a new special name needs a branch
        // above.
        doc = generated(document.mid(5).toUInt());
    }
    // Both names that start this way have made a fixture above, so the new titles do not reach a
    // cached document, whose digest is checked in savedBytesStayAsTheyWere().
    if (document.startsWith(QLatin1String("awkward titles")))
        giveAwkwardTitles(doc);

    QByteArray expected;
    {
        QBuffer buffer(&expected);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // No direct text is set on this tree, so the attributes pass through QXmlStreamWriter and
        // its own escaping. This makes it the reference for the second text.
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        // A negative indent means tabs, here one for each level. Both writers need the same
        // setting, or the texts would differ in white space alone.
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
        // The tree gets the very string the stream writer appends to. Attributes put in directly
        // and tags from the writer have to land in one text, in the order they are made.
        tree.setDirectText(&text);
        tree.writeNode(doc->rootNode());
        writer.writeEndDocument();
    }
    // Two empty texts would also be equal, so the reference must have real content before the
    // comparison means something.
    QVERIFY(expected.size() > 1000);
    QCOMPARE(text.toUtf8(), expected);

    // The document goes before the flush, so that deletes it posts while being destroyed are
    // carried out within this row and do not pile up over the rows.
    fixture.reset();
    flushDeferredDeletes();
}

void TestSaveBytes::savedBytesStayAsTheyWere_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<bool>("trueUnicode");
    // Each value depends on the generated content for the seed, on the 300 ideas set in
    // generated(), on the exporter's settings in the test and on the replacements made in
    // digest(). A change to one of these calls for new values, even if the writer is untouched.
    QTest::addColumn<QByteArray>("expected");
    // What the writer made before it wrote its text itself.
    QTest::newRow("seed 1") << 1u << false << QByteArray("14aea6bee1fc5b77eb1569fea70349ad9b13c13ac17c56d337027f9aa4d467df");
    QTest::newRow("seed 2") << 2u << false << QByteArray("7ad1b5a45489e7ba9778fe5556be1e73a042175924d5d6ce68d9670a2bd4a7ce");
    QTest::newRow("seed 3") << 3u << false << QByteArray("66e75c3918f314fba8baf0503636b98169046dfcab97863fd28023aef2f9a80e");
    // The same document as the first row. As digest() hashes both encodings as UTF-8, the
    // different value means that the texts themselves differ, not just their bytes.
    QTest::newRow("seed 1, UTF-16") << 1u << true << QByteArray("725a387f64e9309b648d6718c55127f16e01fcc6e29e506f45346716a3df7c2a");
}

void TestSaveBytes::savedBytesStayAsTheyWere()
{
    QFETCH(unsigned, seed);
    QFETCH(bool, trueUnicode);
    QFETCH(QByteArray, expected);
    // The cached document is saved as it was read. Had another test changed it, the digest would
    // depend on which tests ran before.
    DocumentObj* doc = generated(seed);
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    exporter.trueUnicode = trueUnicode;
    QByteArray bytes;
    QVERIFY(exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc));
    // Larger than one of the blocks the writer hands to the device.
    QVERIFY(bytes.size() > 2 * 128 * 1024);
    QCOMPARE(digest(bytes, trueUnicode), expected);
}

void TestSaveBytes::isoDateTimeTextEqualsQt_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    // The milliseconds are there to be dropped: Qt::ISODate cuts them off without rounding, so the
    // text ends in 13:05:09 and not in 13:05:10.
    const QTime time(13, 5, 9, 987);
    QTest::newRow("local") << QDateTime(QDate(2026, 12, 15), time);
    // UTC is marked by a Z: 2026-01-02T13:05:09Z. The local row above has no suffix at all.
    QTest::newRow("UTC") << QDateTime(QDate(2026, 1, 2), time, Qt::UTC);
    QTest::newRow("midnight") << QDateTime(QDate(1999, 12, 31), QTime(0, 0), Qt::UTC);
    // 2 * 3600 + 30 * 60 is 9000 seconds, written as +02:30; the next row's -18000 seconds are
    // written as -05:00.
    QTest::newRow("offset") << QDateTime(QDate(2026, 6, 1), time, Qt::OffsetFromUTC, 2 * 3600 + 30 * 60);
    QTest::newRow("negative offset") << QDateTime(QDate(2026, 6, 1), time, Qt::OffsetFromUTC, -5 * 3600);
    // A time zone is written as its offset on that date, not by name: Berlin has summer time on 1
    // June, hence +02:00.
    QTest::newRow("time zone") << QDateTime(QDate(2026, 6, 1), time, QTimeZone("Europe/Berlin"));
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), time, Qt::UTC);
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    // ISO text in Qt covers years of up to four digits. For this year, for the one before year 1
    // and for the invalid and null rows Qt gives an empty string, and the writer's function must
    // do so too.
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), time, Qt::UTC);
    QTest::newRow("before year 1") << QDateTime(QDate(-44, 3, 15), time, Qt::UTC);
    QTest::newRow("invalid") << QDateTime(QDate(2026, 2, 30), time);
    QTest::newRow("null") << QDateTime();
}

void TestSaveBytes::isoDateTimeTextEqualsQt()
{
    QFETCH(QDateTime, dateTime);
    // The expected text comes from Qt at run time, so the local row holds in whatever time zone
    // the test runs.
    QCOMPARE(XMLStreamNodeAttribWriter::isoDateTimeText(dateTime), dateTime.toString(Qt::ISODate));
}

void TestSaveBytes::nodeDatesAreWrittenAsQtWritesThem_data()
{
    // Every idea gets the three dates of the row, so that each date follows
    // the same or another time kept as local time, UTC, an offset or a zone.
    QTest::addColumn<QDateTime>("added");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QDateTime>("visited");
    const QDateTime local(QDate(2026, 12, 15), QTime(13, 5, 9, 987));
    // The same instant as local, kept in another form. The rows that mix the two have dates that
    // are equal when compared but differ in their text, by the Z at least.
    const QDateTime utc = local.toUTC();
    QTest::newRow("one instant, UTC and local") << utc << local << utc;
    QTest::newRow("one instant, offset, UTC and local") << local.toOffsetFromUtc(2 * 3600 + 30 * 60) << utc << local;
    QTest::newRow("one instant, time zone") << local.toTimeZone(QTimeZone("Europe/Berlin")) << local << utc;
    // Both outer dates lie before the epoch and so have negative seconds; the one in 1901 is also
    // below what a signed 32-bit count can hold.
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40)) << utc
                                 << QDateTime(QDate(1901, 1, 1), QTime(0, 0), Qt::UTC);
    // Past the end of signed 32-bit seconds in January 2038. 2040 has a 29 February, while 2100 is
    // no leap year, so its 1 March follows 28 February.
    QTest::newRow("after 2038") << QDateTime(QDate(2040, 2, 29), QTime(23, 59, 59)) << local
                                << QDateTime(QDate(2100, 3, 1), QTime(1, 2, 3), Qt::UTC);
    // From 13:05:09.987 the second date is .988 in the same second and has the same text, while
    // the third falls in the next second and must read 13:05:10.
    QTest::newRow("a millisecond apart") << local << local.addMSecs(1) << local.addMSecs(1000);
    // A null date, then a real one, then null again: neither the empty text nor the real one may
    // be carried over to the next attribute.
    QTest::newRow("null between") << QDateTime() << local << QDateTime();
}

// The written dates of every idea, against Qt's text of each.
void TestSaveBytes::nodeDatesAreWrittenAsQtWritesThem()
{
    QFETCH(QDateTime, added);
    QFETCH(QDateTime, modified);
    QFETCH(QDateTime, visited);
    std::unique_ptr<DocumentObj> doc = Orbel::Test::roundTripDocument();
    const QList<Node*> ideas = doc->rootNode()->descendantsOfType(Node::IdeaNodeType);
    // Several ideas are needed so that dates are also written right after those of another idea,
    // not only within one.
    QVERIFY(ideas.size() > 3);
    for (Node* node : ideas) {
        IdeaNode* idea = ideaNodeCast(node);
        idea->setDateAdded(added);
        idea->setDateModified(modified);
        idea->setDateVisited(visited);
    }
    QString text;
    {
        QXmlStreamWriter writer(&text);
        XMLStreamNodeTreeWriter tree(&writer);
        tree.setAllLayers(true);
        tree.setDirectText(&text);
        tree.writeNode(doc->rootNode());
        writer.writeEndDocument();
    }
    // A null date is expected as empty text. An attribute that is missing also reads as empty, so
    // for null dates the test accepts either form.
    const auto expected = [](const QDateTime& date) {
        return date.isNull() ? QString() : date.toString(Qt::ISODate);
    };
    QXmlStreamReader reader(text);
    int checked = 0;
    while (!reader.atEnd()) {
        // An idea's element is known by its iscentralv attribute and not by its tag; other start
        // elements are passed over, as are the remaining kinds of token.
        if (reader.readNext() != QXmlStreamReader::StartElement
            || !reader.attributes().hasAttribute(QStringLiteral("iscentralv")))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        QCOMPARE(attributes.value(QStringLiteral("dateadded")).toString(), expected(added));
        QCOMPARE(attributes.value(QStringLiteral("datemodified")).toString(), expected(modified));
        QCOMPARE(attributes.value(QStringLiteral("datevisited")).toString(), expected(visited));
        ++checked;
    }
    // The reader also reports its end when it meets malformed text, so the loop alone would not
    // show a broken document.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    // Without the count, a text that lost some or all of its ideas would pass, since the loop
    // checks only those it finds.
    QCOMPARE(checked, ideas.size());

    doc.reset();
    flushDeferredDeletes();
}

void TestSaveBytes::zippedFormReadsBackWhatTheNativeFormReads_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("round trip") << QStringLiteral("round trip");
    QTest::newRow("seed 1") << QStringLiteral("seed 1");
    QTest::newRow("seed 2") << QStringLiteral("seed 2");
}

// The merge hands the reader the parts' text as it stands instead of a
// document tree written out again: what is read must not change.
void TestSaveBytes::zippedFormReadsBackWhatTheNativeFormReads()
{
    QFETCH(QString, document);
    std::unique_ptr<DocumentObj> fixture;
    DocumentObj* doc = nullptr;
    if (document == QLatin1String("round trip")) {
        fixture = Orbel::Test::roundTripDocument();
        doc = fixture.get();
    } else {
        doc = generated(document.mid(5).toUInt());
    }
    // Used both to make the native file and to write out what was read from each form, so that the
    // two readings are compared in one and the same format.
    const auto nativeBytes = [](DocumentObj* source) {
        XMLStreamDocExporter exporter;
        exporter.layersEnabled = true;
        QByteArray bytes;
        exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), source);
        return bytes;
    };
    // Taking the importer as auto&& lets one lambda serve both importer classes, passed as
    // temporaries. The ids are kept because each reading would otherwise make its own and the two
    // saves could not be equal.
    const auto read = [](auto&& importer, const QByteArray& bytes, const QString& name) {
        auto target = std::make_unique<DocumentObj>();
        QBuffer buffer;
        buffer.setData(bytes);
        importer.renewIds = false;
        DocumentObj* into = target.get();
        importer.Import(&buffer, name, into, false);
        return target;
    };

    QByteArray zipped;
    XMLDocXExporter zipper;
    QVERIFY(zipper.exportToBuffer(&zipped, QStringLiteral("saved.vlodx"), doc));
    std::unique_ptr<DocumentObj> fromZipped;
    std::unique_ptr<DocumentObj> fromNative;
    // The importers may throw. Caught here, the exception fails this row with its message, and the
    // other rows still run.
    try {
        fromZipped = read(XMLDocXImporter(), zipped, QStringLiteral("saved.vlodx"));
        fromNative = read(XMLDocImporter(), nativeBytes(doc), QStringLiteral("saved.vlod"));
    } catch (const Orbel::Util::Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    // Compared byte for byte, without the replacing that digest() does: ids and dates have to come
    // through both readings alike.
    QCOMPARE(nativeBytes(fromZipped.get()), nativeBytes(fromNative.get()));

    fromZipped.reset();
    fromNative.reset();
    fixture.reset();
    flushDeferredDeletes();
}

void TestSaveBytes::zippedPartsAreTheSplitOfTheNativeText_data()
{
    // The same three documents serve here. A row added there is run by this test and by the one
    // for unformatted text as well.
    zippedFormReadsBackWhatTheNativeFormReads_data();
}

// The zipped save splits a text of its own, written without line breaks
// and indents: its entries must be the parts of the native file's text.
void TestSaveBytes::zippedPartsAreTheSplitOfTheNativeText()
{
    using Orbel::UIUtil::XMLSplitMerge;
    QFETCH(QString, document);
    std::unique_ptr<DocumentObj> fixture;
    DocumentObj* doc = nullptr;
    if (document == QLatin1String("round trip")) {
        fixture = Orbel::Test::roundTripDocument();
        doc = fixture.get();
    } else {
        doc = generated(document.mid(5).toUInt());
    }
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    // The entries of the zip are held against the parts of a text without previews, so this
    // setting has to agree with what the zipped save writes.
    exporter.writePreviews = false;
    QByteArray native;
    QVERIFY(exporter.exportToBuffer(&native, QStringLiteral("saved.vlod"), doc));
    XMLSplitMerge::DocumentPartMap expected;
    QString error;
    QVERIFY2(XMLSplitMerge::split(native, expected, -1, false, &error), qPrintable(error));

    QByteArray zipped;
    XMLDocXExporter zipper;
    QVERIFY(zipper.exportToBuffer(&zipped, QStringLiteral("saved.vlodx"), doc));
    // The archive reads from this buffer and the buffer from zipped, so both must outlive it.
    // Declared in this order, they are destroyed after it.
    QBuffer buffer(&zipped);
    Orbel::Archive::ZipArchive zip(&buffer);
    QVERIFY2(zip.open(QIODevice::ReadOnly), qPrintable(zip.errorString()));
    QStringList names = expected.keys();
    // The manifest is not among the parts that split() returns, so its name is added by hand. Both
    // lists are then sorted, as the order of the entries is not under test, and comparing them
    // whole shows missing entries as well as extra ones.
    names.append(QStringLiteral("contents.xml"));
    QStringList entries = zip.directory()->entries();
    std::sort(names.begin(), names.end());
    std::sort(entries.begin(), entries.end());
    QCOMPARE(entries, names);
    for (auto part = expected.cbegin(); part != expected.cend(); ++part) {
        const Orbel::Archive::ArchiveFileEntry* file = zip.directory()->file(part.key());
        // Checked before the data is compared, so that a part that cannot be found fails with its
        // name and not with a null pointer.
        QVERIFY2(file, qPrintable(part.key()));
        QCOMPARE(file->data(), part->data);
    }
    const Orbel::Archive::ArchiveFileEntry* manifest = zip.directory()->file(QStringLiteral("contents.xml"));
    QVERIFY(manifest);
    // The manifest is built anew from the expected parts, so it must describe exactly the parts
    // that were just compared.
    QCOMPARE(manifest->data(), XMLSplitMerge::contentsText(expected));

    fixture.reset();
    flushDeferredDeletes();
}

void TestSaveBytes::unformattedTextIsTheTextWithoutIndents_data()
{
    zippedFormReadsBackWhatTheNativeFormReads_data();
}

// Without line breaks the writer puts the tags of ideas and links in the
// text itself: the text must be the formatted one without its indents,
// empty-element tags and all.
void TestSaveBytes::unformattedTextIsTheTextWithoutIndents()
{
    QFETCH(QString, document);
    std::unique_ptr<DocumentObj> fixture;
    DocumentObj* doc = nullptr;
    if (document == QLatin1String("round trip")) {
        fixture = Orbel::Test::roundTripDocument();
        doc = fixture.get();
    } else {
        doc = generated(document.mid(5).toUInt());
    }
    // Each call uses a new exporter, and the two differ in nothing but formatted, so that other
    // differences in the texts come from that switch.
    const auto text = [doc](bool formatted) {
        XMLStreamDocExporter exporter;
        exporter.layersEnabled = true;
        exporter.writePreviews = false;
        exporter.formatted = formatted;
        QByteArray bytes;
        exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc);
        return QString::fromUtf8(bytes);
    };
    // Styles switch line breaks on for themselves: indents are dropped
    // from both texts.
    const auto withoutIndents = [](QString text) {
        // Turns ">\n\t\t<" into "><". A line break next to other characters, as in ">\n\ttext", is
        // content and stays, so a difference there still fails the test.
        text.replace(QRegularExpression(QStringLiteral(">\n\t*<")), QStringLiteral("><"));
        // One line break at the very end has no tag after it, so the expression above does not
        // reach it.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text;
    };
    const QString formatted = text(true);
    const QString unformatted = text(false);
    // Shows that the switch had an effect. If both texts came out formatted, the comparison below
    // would hold without testing anything.
    QVERIFY(unformatted.size() < formatted.size());
    QCOMPARE(withoutIndents(unformatted), withoutIndents(formatted));

    fixture.reset();
    flushDeferredDeletes();
}

// The class with Q_OBJECT is declared in a source file, so the moc output included below has to be
// compiled in here; without it the meta-object code would be missing when linking.
ORBEL_TEST_MAIN(TestSaveBytes)

#include "tst_savebytes.moc"
