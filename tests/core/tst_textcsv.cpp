/*
 * Checks reading and writing of separated text from several ends: whole files, open devices, lists
 * of lines, raw bytes and single records. A slot whose name ends in _data fills a table, and Qt
 * Test runs the slot of the same name once for each of its rows. File tests write exact bytes to a
 * new file in a temporary folder and read them back through the function under test. Joining is
 * checked as the inverse of splitting, first for single records and at the end for a whole file.
 */
#include "core/util/textcsv.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QTemporaryDir>

using namespace Orbel::Util;

using Rows = QList<QStringList>;

// Some slots carry the name of the function they test and so hide it inside the class. Calls to
// those functions need the Orbel::Util:: prefix; without it the name would find the slot.
class TestTextCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so the files are f1.txt, f2.txt and so on, and no test overwrites
    // the file of another.
    int m_count = 0;

    // A new file with exactly these bytes.
    QString writeFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.txt").arg(++m_count));
        QFile file(path);
        // A short write counts as a failure too, and qFatal ends the run, since comparisons
        // against a truncated file would mean nothing.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        // The file object is destroyed on return, which flushes and closes it, so the caller finds
        // all the bytes on disk.
        return path;
    }

    // Encodes the text as UTF-16 behind its byte order mark, one code unit at a time. U+00FC
    // becomes FC 00 in little endian and 00 FC in big endian.
    static QByteArray utf16(const QString& text, bool littleEndian)
    {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            // The empty array in front turns each + into an append. low + high alone would add the
            // two bytes as integers.
            bytes += littleEndian ? QByteArray{} + low + high : QByteArray{} + high + low;
        }
        return bytes;
    }

    static QByteArray utf32le(const QString& text)
    {
        // The length is given because the mark contains zero bytes. Taken as a plain C string it
        // would end after FF FE, which is the UTF-16 LE mark.
        QByteArray bytes("\xFF\xFE\x00\x00", 4);
        for (char32_t c : text.toUcs4()) {
            // Lowest byte first: U+65E5 is written as E5 65 00 00.
            for (int i = 0; i < 4; ++i)
                bytes += char((c >> (8 * i)) & 0xFF);
        }
        return bytes;
    }

private slots:
    void readTextFileLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("lines");

        // The final line feed ends the third line and does not begin a fourth, empty one.
        const QByteArray three("one\ntwo\nthree\n");
        QTest::newRow("no cap") << three << -1 << QStringList{"one", "two", "three"};
        QTest::newRow("cap 2") << three << 2 << QStringList{"one", "two"};
        // A cap of 0 means no lines at all; only the negative value lifts the limit.
        QTest::newRow("cap 0") << three << 0 << QStringList{};
        QTest::newRow("last line without line feed")
            << QByteArray("one\ntwo") << -1 << QStringList{"one", "two"};
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << -1 << QStringList{"one", "two"};
        QTest::newRow("empty lines kept")
            << QByteArray("a\n\n\nb\n") << -1 << QStringList{"a", "", "", "b"};
        QTest::newRow("empty file") << QByteArray() << -1 << QStringList{};

        const QString text = QStringLiteral("Grüße\n日本");
        const QStringList textLines{QStringLiteral("Grüße"), QStringLiteral("日本")};
        QTest::newRow("UTF-8 without mark") << text.toUtf8() << -1 << textLines;
        QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + text.toUtf8() << -1 << textLines;
        // In UTF-16 the line feed is two bytes, so the bytes must be decoded before they are split
        // into lines.
        QTest::newRow("UTF-16 LE mark") << utf16(text, true) << -1 << textLines;
        QTest::newRow("UTF-16 BE mark") << utf16(text, false) << -1 << textLines;
        // This mark begins with the two bytes of the UTF-16 LE mark, so the row fails if the
        // shorter mark is accepted first.
        QTest::newRow("UTF-32 LE mark") << utf32le(text) << -1 << textLines;
        // A single-byte code page is not guessed: read as UTF-8.
        QTest::newRow("Latin-1 read as UTF-8")
            << QByteArray("caf\xE9\n") << -1 << QStringList{QStringLiteral("caf\uFFFD")};
    }

    void readTextFileLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxLines);
        QFETCH(QStringList, lines);
        const QString path = writeFile(bytes);
        QCOMPARE(Orbel::Util::readTextFileLines(path, maxLines), lines);
        // Byte E9 would be a letter in the encoding named here, yet the expected lines stay the
        // same, so the name must not change how these bytes are read.
        QCOMPARE(Orbel::Util::readTextFileLines(path, maxLines, QStringLiteral("ISO-8859-1")), lines);
    }

    // A source that cannot be read gives an empty list, the same result as an empty file, so
    // callers cannot tell the two apart.
    void unreadableSourcesGiveNothing()
    {
        QVERIFY(Orbel::Util::readTextFileLines(m_dir.filePath(QStringLiteral("missing.txt")), -1).isEmpty());
        QVERIFY(readCsvFile(m_dir.filePath(QStringLiteral("missing.csv")), -1).isEmpty());
        QVERIFY(readTsvRows(m_dir.path(), -1).isEmpty()); // a folder
        QVERIFY(readDeviceLines(nullptr, -1).isEmpty());

        // This device is already open, but without read access, so opening it on demand is no way
        // out.
        QBuffer writeOnly;
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        QVERIFY(readDeviceLines(&writeOnly, -1).isEmpty());
    }

    void deviceIsOpenedAndLeftOpen()
    {
        // The buffer works on this array through a pointer, so the array is declared first and
        // outlives it.
        QByteArray bytes("a\nb\n");
        QBuffer buffer(&bytes);
        QCOMPARE(readDeviceLines(&buffer, -1), (QStringList{"a", "b"}));
        QVERIFY(buffer.isOpen());
    }

    void tabSeparatedFiles()
    {
        // The doubled tab and the leading tab yield no empty field, while the empty third line
        // still yields an empty row.
        const QString path = writeFile("a\t\tb\n"
                                       "\tonly\n"
                                       "\n"
                                       "x\ty\tz\n");
        QCOMPARE(readTsvRows(path, -1), (Rows{{"a", "b"}, {"only"}, {}, {"x", "y", "z"}}));
        // Empty fields take no column, and short lines give nothing.
        QCOMPARE(readTsvColumn(path, 1, -1), (QStringList{"b", "y"}));
        // The cap of 2 stops before the empty line. Column 0 of the second line is "only", because
        // the empty field before the tab is dropped.
        QCOMPARE(readTsvColumn(path, 0, 2), (QStringList{"a", "only"}));
        QVERIFY(readTsvColumn(path, -1, -1).isEmpty());
    }

    void splitCsvLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("quoted separator") << "a,\"b,c\",d" << "," << QStringList{"a", "b,c", "d"};
        QTest::newRow("doubled quote") << "\"a\"\"b\"" << "," << QStringList{"a\"b"};
        QTest::newRow("trailing separator") << "a," << "," << QStringList{"a", ""};
        // A quote opens a quoted field only as the first character of the field; further in, it is
        // ordinary text.
        QTest::newRow("quote inside a field") << "a\"b" << "," << QStringList{"a\"b"};
        // An empty line has no fields, whereas a lone separator has two empty ones, one on each
        // side.
        QTest::newRow("empty line") << "" << "," << QStringList{};
        QTest::newRow("only a separator") << "," << "," << QStringList{"", ""};
        QTest::newRow("empty quoted field") << "\"\",x" << "," << QStringList{"", "x"};
        QTest::newRow("blanks kept, late quote ordinary")
            << " a , \"b\"" << "," << QStringList{" a ", " \"b\""};
        QTest::newRow("text after the closing quote") << "\"ab\"cd,e" << "," << QStringList{"abcd", "e"};
        QTest::newRow("line feed inside quotes") << "\"a\nb\",c" << "," << QStringList{"a\nb", "c"};
        // Without a closing quote the field runs to the end of the line and takes the comma with
        // it.
        QTest::newRow("unclosed quote") << "a,\"b,c" << "," << QStringList{"a", "b,c"};
        // The separators are a set of single characters: the semicolon and the tab each split, and
        // the comma is then plain text.
        QTest::newRow("several separators") << "a;b\tc,d" << ";\t" << QStringList{"a", "b", "c,d"};
    }

    void splitCsvLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, separators);
        QFETCH(QStringList, fields);
        QCOMPARE(Orbel::Util::splitCsvLine(line, separators), fields);
    }

    void joinCsvFields_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("record");

        QTest::newRow("plain") << QStringList{"a", "b c"} << "," << "a,b c";
        // A leading minus, equals or plus sign causes quoting even where no separator or quote is
        // present.
        QTest::newRow("formula-like and comma")
            << QStringList{"-5", "x,y", "=1", "+2"} << "," << "\"-5\",\"x,y\",\"=1\",\"+2\"";
        QTest::newRow("line feed") << QStringList{"a\nb"} << "," << "\"a\nb\"";
        QTest::newRow("comma quoted whatever the separator")
            << QStringList{"a,b", "c"} << ";" << "\"a,b\";c";
        // These three would not come back unquoted.
        QTest::newRow("quotes") << QStringList{"\"q\"", "a\"b"} << "," << "\"\"\"q\"\"\",\"a\"\"b\"";
        QTest::newRow("the separator") << QStringList{"a;b", "c"} << ";" << "\"a;b\";c";
        QTest::newRow("carriage return") << QStringList{"a\rb"} << "," << "\"a\rb\"";
        // Empty fields are written bare; the single comma splits back into two empty fields.
        QTest::newRow("empty fields") << QStringList{"", ""} << "," << ",";
    }

    void joinCsvFields()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, separator);
        QFETCH(QString, record);
        const QString joined = Orbel::Util::joinCsvFields(fields, separator);
        QCOMPARE(joined, record);
        // Whatever was quoted, splitting with the same separator must give back the original
        // fields.
        QCOMPARE(Orbel::Util::splitCsvLine(joined, separator), fields);
    }

    void parseCsvLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("records") << QStringList{"a,b", "c"} << Rows{{"a", "b"}, {"c"}};
        QTest::newRow("empty line gives an empty row")
            << QStringList{"a", "", "b"} << Rows{{"a"}, {}, {"b"}};
        QTest::newRow("quoted field over two lines keeps its line break")
            << QStringList{"1,\"first", "second\",x", "2,y"}
            << Rows{{"1", "first\nsecond", "x"}, {"2", "y"}};
        // Lines are joined with a line feed while a quote is open, so the empty line in the middle
        // leaves two line feeds in a row.
        QTest::newRow("empty line inside quotes")
            << QStringList{"\"a", "", "b\""} << Rows{{"a\n\nb"}};
        // A quote that never closes takes in all the remaining lines, and the comma in "rest,of"
        // no longer splits.
        QTest::newRow("ends inside a quote")
            << QStringList{"a,b", "c,\"open", "rest,of", "data"}
            << Rows{{"a", "b"}, {"c", "open\nrest,of\ndata"}};
    }

    void parseCsvLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(Rows, rows);
        QCOMPARE(Orbel::Util::parseCsvLines(lines), rows);
    }

    void parseCsvData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("line feeds") << QByteArray("a,b\nc") << Rows{{"a", "b"}, {"c"}};
        // Unlike the reading of lines from a file, the text behind the final line feed counts as a
        // line here, and it is empty.
        QTest::newRow("final line feed gives a last empty row")
            << QByteArray("a,b\n") << Rows{{"a", "b"}, {}};
        QTest::newRow("CR LF leaves no CR")
            << QByteArray("a,b\r\nc,\"d\r\ne\"\r\n") << Rows{{"a", "b"}, {"c", "d\ne"}, {}};
        QTest::newRow("lone CR stays") << QByteArray("a\rb") << Rows{{"a\rb"}};
        QTest::newRow("UTF-8 text") << QByteArray("\xC3\xA4,\xE6\x97\xA5") << Rows{{"ä", "日"}};
        QTest::newRow("empty data is one empty row") << QByteArray() << Rows{{}};
        QTest::newRow("ends inside a quote")
            << QByteArray("x,\"never\nclosed") << Rows{{"x", "never\nclosed"}};
    }

    void parseCsvData()
    {
        QFETCH(QByteArray, data);
        QFETCH(Rows, rows);
        QCOMPARE(Orbel::Util::parseCsvData(data), rows);
    }

    void csvFiles()
    {
        // One file combines a UTF-8 mark, CR LF line ends, a line break inside quotes, a record
        // with one field and an unclosed quote. The mark must not end up in the first field, "id".
        const QString path = writeFile("\xEF\xBB\xBFid,title\r\n"
                                       "1,\"Hello, world\"\r\n"
                                       "2,\"two\r\nlines\"\r\n"
                                       "3\r\n"
                                       "4,\"unclosed");
        const Rows all{{"id", "title"}, {"1", "Hello, world"}, {"2", "two\nlines"}, {"3"},
                       {"4", "unclosed"}};
        QCOMPARE(readCsvFile(path, -1), all);
        QCOMPARE(readCsvFile(path, 2), all.mid(0, 2));
        // The cap counts lines, not records: the quoted field is cut short.
        QCOMPARE(readCsvFile(path, 3), (Rows{{"id", "title"}, {"1", "Hello, world"}, {"2", "two"}}));
        // The record "3" has no second field and is skipped, so positions in this list do not
        // match row numbers: four entries for five records.
        QCOMPARE(readCsvColumn(path, 1), (QStringList{"title", "Hello, world", "two\nlines", "unclosed"}));
        QCOMPARE(readCsvColumn(path, 0), (QStringList{"id", "1", "2", "3", "4"}));
    }

    void writtenFieldsReadBack()
    {
        // The fields cover the cases that need quoting, a comma, a leading minus, quotes and a
        // line break, beside an empty field and plain ones.
        const Rows rows{{"plain", "with, comma", "-1", "\"quoted\""},
                        {"two\nlines", "", "semi;colon", "x"}};
        QByteArray data;
        for (const QStringList& row : rows)
            data += Orbel::Util::joinCsvFields(row, QStringLiteral(",")).toUtf8() + '\n';
        const QString path = writeFile(data);
        QCOMPARE(readCsvFile(path, -1), rows);
        // The same bytes give one more, empty row here, because the last record also ends with a
        // line feed.
        QCOMPARE(Orbel::Util::parseCsvData(data), rows + Rows{{}});
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTextCsv)

#include "tst_textcsv.moc"
