/*
 * Feeds XML byte strings to the version reader and checks either the version it leaves behind or
 * the place its error message names. The data rows go through probe(), which turns a thrown
 * exception into a message, so a row can expect success or failure without a try block of its own.
 * Failure rows carry a line and a column, and the line is compared a second time with xmllint
 * where that tool is installed. The remaining tests cover a null device, a device not at its
 * start, and entities.
 */
#include "core/util/exception.h"
#include "format/xmldocversionreader.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <utility>

using Orbel::Persistence::XMLDocVersionReader;
using Orbel::Util::Exception;
using Orbel::Util::VersionId;

namespace {

const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The version found, or the exception's message.
struct ProbeResult
{
    bool ok = false;
    VersionId version;
    QString message;
};

// The version is copied only after read() has returned, so a failed read leaves ok false and the
// version at its default. Exceptions of other types pass through to the caller.
ProbeResult probe(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ProbeResult result;
    XMLDocVersionReader reader;
    try {
        reader.read(&buffer);
        result.ok = true;
        result.version = reader.version;
    } catch (const Exception& e) {
        result.message = e.message();
    }
    return result;
}

// The line of the first error xmllint reports for the bytes, or 0 when it
// has none to report.
int xmllintErrorLine(const QString& xmllint, const QByteArray& bytes)
{
    // xmllint is given a path, so the bytes go into a temporary file first. A failed write or a
    // run over 30 seconds gives -1, which equals no line a row expects.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return -1;
    // Closed before the process starts, since buffered bytes might otherwise not be on disk yet.
    file.close();
    QProcess process;
    process.start(xmllint, { QStringLiteral("--noout"), path });
    if (!process.waitForFinished(30000))
        return -1;
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    // For a message such as "probe.xml:4: parser error" the digits between the colons are the
    // line, here 4. The first match belongs to the first error.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(":(\\d+): ")).match(errors);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

class TestVersionProbe : public QObject
{
    Q_OBJECT

private slots:
    void readsVersion_data();
    void readsVersion();
    void failsAtTheDamage_data();
    void failsAtTheDamage();
    void noDeviceThrows();
    void readsOnFromTheCurrentPosition();
    void fetchesNoExternalEntity();
    void expandsNoEntityBomb();
};

void TestVersionProbe::readsVersion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1.19") << declaration + "<Orbel version=\"1.19\"/>\n" << "1.19.0";
    QTest::newRow("1.20") << declaration + "<Orbel version=\"1.20\"/>\n" << "1.20.0";
    QTest::newRow("1.20.0") << declaration + "<Orbel version=\"1.20.0\"/>\n" << "1.20.0";
    QTest::newRow("one number") << declaration + "<Orbel version=\"2\"/>\n" << "2.0.0";
    QTest::newRow("four numbers") << declaration + "<Orbel version=\"1.2.3.4\"/>\n" << "1.2.3";
    QTest::newRow("not a number") << declaration + "<Orbel version=\"x1.19\"/>\n" << "0.0.0";
    QTest::newRow("no version") << declaration + "<Orbel title=\"t\"/>\n" << "0.0.0";
    QTest::newRow("another root") << declaration + "<html version=\"4.0\"><p/></html>\n" << "0.0.0";
    QTest::newRow("the last Orbel wins")
        << declaration + "<Orbel version=\"1.0\"><Orbel version=\"1.5\"/></Orbel>\n" << "1.5.0";
    QTest::newRow("among other attributes")
        << declaration + "<Orbel contentver=\"7.1.2\" version=\"1.18\" title=\"1.0\"/>\n" << "1.18.0";
    // A bare literal in a row is stored as a QString, so bytes without the declaration in front
    // need an explicit QByteArray to match their column.
    QTest::newRow("no declaration") << QByteArray("<Orbel version=\"1.19\"/>") << "1.19.0";
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + declaration + "<Orbel version=\"1.19\"/>" << "1.19.0";
    QTest::newRow("non-ASCII text")
        << declaration + "<Orbel version=\"1.19\" title=\"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80\"/>" << "1.19.0";
    // The last well-formed sequence below each edge of the second byte's
    // ranges: before the surrogates, U+FFFD, U+10FFFF, the first of four bytes.
    QTest::newRow("sequences at the edges")
        << declaration + "<Orbel version=\"1.19\" title=\"\xED\x9F\xBF \xEF\xBF\xBD \xF4\x8F\xBF\xBF \xF0\x90\x80\x80 \xE0\xA0\x80\"/>"
        << "1.19.0";
    // A byte that is not UTF-8 is fine in a file that declares Latin-1.
    QTest::newRow("Latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                           "<Orbel version=\"1.17\" title=\"caf\xE9\"/>")
                             << "1.17.0";
}

void TestVersionProbe::readsVersion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    const ProbeResult result = probe(bytes);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.version.toString(), expected);
}

void TestVersionProbe::failsAtTheDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const QByteArray head = declaration + "<Orbel version=\"1.19\">\n\t<node title=\"a\"/>\n";
    QTest::newRow("empty") << QByteArray() << 1 << 1;
    QTest::newRow("truncated") << head + "\t<node" << 4 << 7;
    QTest::newRow("bad UTF-8") << head + "\t<node title=\"a\xFF\xFE\"/>\n</Orbel>\n" << 4 << 16;
    QTest::newRow("overlong UTF-8") << head + "\t<node title=\"\xC0\xAF\"/>\n</Orbel>\n" << 4 << 15;
    QTest::newRow("damaged end") << head + "</Orbel>\n<tail" << 5 << 2;
    QTest::newRow("tag mismatch") << head + "</Orbal>\n" << 4 << 8;
    // ASCII is passed over in words of eight bytes: damage at each place in
    // and after such a word, and behind a valid sequence, is still found.
    for (const int run : { 7, 8, 9, 15, 16, 17 }) {
        // The opening quote is at column 14, so the run starts at 15 and the bad byte follows it:
        // a run of 8 gives 23.
        QTest::addRow("bad byte after %d ASCII bytes", run)
            << head + "\t<node title=\"" + QByteArray(run, 'x') + "\x80\"/>\n</Orbel>\n" << 4 << 15 + run;
    }
    // The bytes C3 A9 are one character and take one column: 14 up to the quote, then 16, 1 and 16
    // make 47, so the bad byte is at 48. Counting bytes would give 49.
    QTest::addRow("bad byte behind a valid sequence")
        << head + "\t<node title=\"" + QByteArray(16, 'x') + "\xC3\xA9" + QByteArray(16, 'y') + "\xE9\"/>\n</Orbel>\n"
        << 4 << 48;
    // Each edge of the second byte's ranges, just past it: overlong forms of
    // three and four bytes, a surrogate, beyond U+10FFFF, a lead beyond F4.
    const std::pair<const char*, QByteArray> pastTheEdge[] = {
        { "overlong of three bytes", "\xE0\x9F\xBF" }, { "overlong of four bytes", "\xF0\x8F\xBF\xBF" },
        { "surrogate", "\xED\xA0\x80" },               { "beyond U+10FFFF", "\xF4\x90\x80\x80" },
        { "lead beyond F4", "\xF5\x80\x80\x80" },
    };
    for (const auto& [name, sequence] : pastTheEdge)
        QTest::addRow("%s", name) << head + "\t<node title=\"" + sequence + "\"/>\n</Orbel>\n" << 4 << 15;
    QTest::addRow("sequence cut at the end") << head + "</Orbel>\n<!--" + QByteArray(20, 'z') + "\xE6\x97" << 5 << 25;
}

// The document reader refuses such a file before it builds a DOM, so the
// probe must report where the damage is, as an outside checker does.
void TestVersionProbe::failsAtTheDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, column);

    const ProbeResult result = probe(bytes);
    QVERIFY(!result.ok);
    // The message must be a heading and one line with the place. Only the start and the closing
    // quote are fixed; the parser's own words between the quotes are left open.
    const QStringList lines = result.message.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Failed to parse file."));
    const QString expected = QStringLiteral("Fatal error on line %1 column %2 '").arg(line).arg(column);
    QVERIFY2(lines.at(1).startsWith(expected) && lines.at(1).endsWith(QLatin1Char('\'')), qPrintable(lines.at(1)));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The skip comes after the reader's own line and column have been checked, so only the outside
    // comparison is lost.
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (package libxml2-utils): the line is not checked against it");
    QCOMPARE(xmllintErrorLine(xmllint, bytes), line);
}

void TestVersionProbe::noDeviceThrows()
{
    XMLDocVersionReader reader;
    QVERIFY_THROWS_EXCEPTION(Exception, reader.read(nullptr));
}

void TestVersionProbe::readsOnFromTheCurrentPosition()
{
    QBuffer buffer;
    buffer.setData("garbage" + declaration + "<Orbel version=\"1.9\"/>");
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Seven is the length of "garbage". A reader that went back to the start would meet that text
    // before the declaration and fail.
    QVERIFY(buffer.seek(7));
    XMLDocVersionReader reader;
    reader.read(&buffer);
    QCOMPARE(reader.version, VersionId("1.9"));
    QVERIFY(buffer.atEnd());
}

void TestVersionProbe::fetchesNoExternalEntity()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outside.xml"));
    QFile outside(path);
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("<Orbel version=\"9.9\"/>");
    outside.close();

    // The root is r, so the only Orbel element is in the outside file, and fetching it would give
    // 9.9. Refusing the document and finding no version both pass.
    const QByteArray bytes = declaration + "<!DOCTYPE r [<!ENTITY outside SYSTEM \""
        + QUrl::fromLocalFile(path).toEncoded() + "\">]>\n<r>&outside;</r>\n";
    const ProbeResult result = probe(bytes);
    QVERIFY(!result.ok || result.version == VersionId());
}

void TestVersionProbe::expandsNoEntityBomb()
{
    QByteArray bytes = declaration + "<!DOCTYPE Orbel [\n<!ENTITY a0 \"xxxxxxxxxx\">\n";
    // Each level names the one below ten times: a0 is 10 characters, a1 100, and a9 would be ten
    // thousand million. The second arg() fills all ten %2 places at once.
    for (int i = 1; i < 10; ++i)
        bytes += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                     .arg(i)
                     .arg(i - 1)
                     .toLatin1();
    bytes += "]>\n<Orbel version=\"1.19\" title=\"&a9;\"/>\n";
    Orbel::Test::ProcessorTimer timer;
    timer.start();
    const ProbeResult result = probe(bytes);
    QVERIFY2(timer.elapsed() < 5000, "the parser expanded the nested entities");
    Q_UNUSED(result)
}

ORBEL_TEST_GUILESS_MAIN(TestVersionProbe)

#include "tst_versionprobe.moc"
