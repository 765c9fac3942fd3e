/*
 * Checks how reference records and their helpers turn text into values and back: author strings,
 * tags, descriptions, HTML tables, XML and data taken from web pages. Most cases are tables: Qt
 * Test calls a slot ending in _data to fill the rows, then runs the slot of the same name once per
 * row, where QFETCH picks the columns up by name. The helpers at the top build a record from field
 * and text pairs and carry it to XML text and back, so rows can hold plain strings. Each run
 * builds its own records, so no order between the tests is needed.
 */
#include "core/uiutil/binarytext.h"
#include "model/bibref/bibrefauthor.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamWriter>

using namespace Orbel::BibRefLib;
using namespace Orbel::BibRefLib::BibUtils;

namespace {

// "last|first|initials" per name, joined by ";".
QString describe(const QList<BibRefAuthor>& authors)
{
    // Separators stay even when parts are empty: a lone last name gives "Ode||" and a blank person
    // gives "||". An empty string therefore means no author at all, which the tables need to tell
    // apart from one blank author.
    QStringList names;
    for (const BibRefAuthor& author : authors)
        names << author.lastName + '|' + author.firstName + '|' + author.initials;
    return names.join(';');
}

// Each text goes through the conversion for its field, so a date or address ends up stored as a
// QDate or QUrl, not as the string given in the table.
BibRefStruct record(int type, const QList<QPair<int, QString>>& fields)
{
    BibRefStruct result;
    result.setRefType(type);
    for (const auto& [field, text] : fields)
        result.setFieldFromString(field, text, true);
    return result;
}

QString toXml(const BibRefStruct& reference)
{
    // The writer keeps a pointer to this string, so the string is declared first and outlives it.
    // No XML declaration is written here, so the text begins directly with the record's own
    // element.
    QString xml;
    QXmlStreamWriter writer(&xml);
    reference.writeXml(&writer);
    return xml;
}

BibRefStruct fromXml(const QString& xml)
{
    QDomDocument document;
    // The explicit cast works whether setContent returns a plain bool or a result object that
    // converts to bool only on request.
    const bool parsed = bool(document.setContent(xml));
    BibRefStruct reference;
    // XML that does not parse gives an empty record, so a broken writer shows up as a failed
    // comparison in the calling test.
    if (parsed)
        reference.readXml(document.documentElement());
    return reference;
}

} // namespace

using Fields = QList<QPair<int, QString>>;
// The alias is needed because the comma inside the pair type would split the macro's argument in
// two. The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
// Without it the type could not be relied on as a column in the tables below.
Q_DECLARE_METATYPE(Fields)

class TestBibRefStruct : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("derive");
        QTest::addColumn<QString>("expected");
        // A name is dropped only when nothing at all stands between two semicolons. The next row
        // has a single space there, and that counts as a person with three empty parts.
        QTest::newRow("empty names skipped") << "Lind, Maren;;Ode" << false << "Lind|Maren|;Ode||";
        QTest::newRow("blank name is a person") << "A; ;B" << false << "A||;||;B||";
        QTest::newRow("parts simplified")
            << "  Nakamura ,  Ken   Ichi , K. I. " << false << "Nakamura|Ken Ichi|K. I.";
        // With derive set, each word of the first name gives its first letter in upper case and a
        // dot, joined by spaces: "mary ann" becomes "M. A.". The first name itself keeps its case.
        QTest::newRow("initials derived") << "Roe, mary ann" << true << "Roe|mary ann|M. A.";
        QTest::newRow("initials given stay") << "Roe, mary ann, X." << true << "Roe|mary ann|X.";
        // A name holds at most last name, first name and initials. A fourth part makes the whole
        // name drop out, while the names after it are still read.
        QTest::newRow("four parts skipped") << "a,b,c,d; Voss" << false << "Voss||";
        QTest::newRow("only separators") << ";;" << false << "";
        QTest::newRow("empty") << "" << true << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, derive);
        QFETCH(QString, expected);
        QCOMPARE(describe(parseAuthors(text, derive)), expected);
    }

    void same_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("expected");
        // One agreeing part is enough, and case is ignored: the last names match here although
        // "Maren" and "m" differ.
        QTest::newRow("last names agree") << "Lind, Maren" << "lind, m" << true;
        QTest::newRow("counts differ") << "Lind; Ode" << "Lind" << false;
        // The first names agree only after spaces are trimmed and case is ignored, and that
        // outweighs the different last names.
        QTest::newRow("first names agree") << "Lind, Maren" << "Voss,  maren " << true;
        QTest::newRow("initials agree") << "Lind, Maren, M." << "Voss, Karl, m." << true;
        // Names are not paired by position, so each one may find its partner anywhere in the other
        // list.
        QTest::newRow("order does not matter") << "Lind; Ode" << "ode; LIND" << true;
        // Empty first names and initials on both sides are no agreement.
        QTest::newRow("different last names alone") << "Lind" << "Voss" << false;
        QTest::newRow("no part agrees") << "Lind, Maren" << "Voss, Karl" << false;
        // Both texts parse to an empty list, the second because its empty names are skipped, and
        // two empty lists count as the same.
        QTest::newRow("both without names") << "" << ";" << true;
        // Unlike the row above, each side holds one person with three empty parts. They still
        // count as the same, although empty first names do not help when the last names differ.
        QTest::newRow("blank names") << " " << "  " << true;
    }
    void same()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, expected);
        QCOMPARE(sameAuthors(a, b), expected);
        // The comparison has to be symmetric, so every row also runs with its sides swapped.
        QCOMPARE(sameAuthors(b, a), expected);
    }

    void tag_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("expected");
        // The tag joins up to four characters of the last name, without its leading particles, and
        // the last two digits of the year: "van den Hoek" loses "van" and "den", and 1987 gives
        // "87".
        QTest::newRow("particles and year") << 2 << Fields{ { FieldAuthor, "van den Hoek, Pia" }, { FieldYear, "1987" } }
                                            << "Hoek87";
        QTest::newRow("particles in turn") << 2 << Fields{ { FieldAuthor, "van de Molen" }, { FieldYear, "2010" } }
                                           << "Mole10";
        // With a capital V the word is part of the name, so the tag starts with "Van". The space
        // after it does not reach the tag.
        QTest::newRow("particles are case-sensitive") << 2 << Fields{ { FieldAuthor, "Van Asch" }, { FieldYear, "12" } }
                                                      << "Van12";
        // Without an author the title is used, once its leading articles are removed one after the
        // other. A missing year is written as "00".
        QTest::newRow("title without its articles") << 2 << Fields{ { FieldTitle, "The An Owl Story" } } << "Owl00";
        // A year shorter than two digits is taken as it is and not padded, so the result is
        // "Moss7" and not "Moss07".
        QTest::newRow("short year") << 2 << Fields{ { FieldTitle, "Moss" }, { FieldYear, "7" } } << "Moss7";
        // The author field is set here, but ";;" parses to no names. The choice depends on the
        // parsed list and not on whether the field exists.
        QTest::newRow("no author parsed, so the title")
            << 2 << Fields{ { FieldAuthor, ";;" }, { FieldTitle, "Quiet Fields" } } << "Quie00";
        QTest::newRow("four-part name, so the title")
            << 2 << Fields{ { FieldAuthor, "a,b,c,d" }, { FieldTitle, "Tides" } } << "Tide00";
        QTest::newRow("web page address") << 14 << Fields{ { FieldUrl, "https://ex/p/q" }, { FieldYear, "2019" } }
                                          << "ex p q19";
        // With nothing usable the result is the bare word, without the "00" that stands for a
        // missing year elsewhere.
        QTest::newRow("address counts only for web pages") << 2 << Fields{ { FieldUrl, "https://ex/p" } } << "unknown";
        QTest::newRow("nothing") << 2 << Fields{} << "unknown";
        // A tag that was set is returned as it stands, space and punctuation included. The next
        // row shows that an empty one counts as not set.
        QTest::newRow("tag field wins")
            << 2 << Fields{ { FieldTag, "my tag!" }, { FieldAuthor, "Lind" }, { FieldYear, "1999" } } << "my tag!";
        QTest::newRow("empty tag field ignored") << 2 << Fields{ { FieldTag, "" }, { FieldAuthor, "Lind" } }
                                                 << "Lind00";
    }
    void tag()
    {
        QFETCH(int, type);
        QFETCH(Fields, fields);
        QFETCH(QString, expected);
        QCOMPARE(record(type, fields).tag(), expected);
    }

    void description_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("expected");
        // A title that is set but empty still takes precedence over the author. The description
        // would then be empty, and "ref" stands in for it.
        QTest::newRow("empty title") << Fields{ { FieldTitle, "" }, { FieldAuthor, "Lind" } } << "ref";
        QTest::newRow("title") << Fields{ { FieldTitle, "Glass Harbour" }, { FieldYear, "1999" } } << "Glass Harbour";
        QTest::newRow("author and year") << Fields{ { FieldAuthor, "Lind, M." }, { FieldYear, "1999" } }
                                         << "Lind, M. 1999";
        QTest::newRow("no fields") << Fields{} << "unknown author";
        // The year goes through a number conversion here, so "n.d." becomes 0 and is still
        // appended. With no year field at all, as in the row above, nothing is appended.
        QTest::newRow("year not a number") << Fields{ { FieldYear, "n.d." } } << "unknown author 0";
        // "unknown author" is used only when the author field is missing. An empty author
        // contributes nothing, which leaves "ref" here, and just the year without a leading space
        // in the next row.
        QTest::newRow("empty author") << Fields{ { FieldAuthor, "" } } << "ref";
        QTest::newRow("empty author and a year") << Fields{ { FieldAuthor, "" }, { FieldYear, "2002" } } << "2002";
    }
    void description()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, expected);
        QCOMPARE(record(RefBook, fields).shortDescription(), expected);
    }

    void htmlTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("wholePage");
        QTest::addColumn<QString>("expected");
        // The rows follow the field order of the type: the note is set first in the test but comes
        // last here. It has an empty text and still gets a row, because it is set.
        QTest::newRow("type order, listed fields, escaped")
            << int(RefBook) << false
            << "<table>\n"
               "<tr><td>Title</td><td>&nbsp;</td><td>Salt &amp; &lt;Stone&gt;</td></tr>\n"
               "<tr><td>Year</td><td>&nbsp;</td><td>2004</td></tr>\n"
               "<tr><td>Note</td><td>&nbsp;</td><td></td></tr>\n"
               "</table>\n";
        QTest::newRow("whole page")
            << int(RefMisc) << true
            << "<html><body>\n<table>\n"
               "<tr><td>Title</td><td>&nbsp;</td><td>Salt &amp; &lt;Stone&gt;</td></tr>\n"
               "<tr><td>Year</td><td>&nbsp;</td><td>2004</td></tr>\n"
               "<tr><td>Note</td><td>&nbsp;</td><td></td></tr>\n"
               "</table>\n</body></html>\n";
        // Type 0 lists no fields, so the table stays empty although the record holds four values.
        QTest::newRow("no type") << 0 << false << "<table>\n</table>\n";
    }
    void htmlTable()
    {
        QFETCH(int, type);
        QFETCH(bool, wholePage);
        QFETCH(QString, expected);
        // School is listed by neither type.
        const BibRefStruct reference = record(type, { { FieldNote, "" },
                                                      { FieldYear, "2004" },
                                                      { FieldSchool, "Hill College" },
                                                      { FieldTitle, "Salt & <Stone>" } });
        QCOMPARE(reference.toHtmlTable(wholePage), expected);
    }

    void settingFields()
    {
        BibRefStruct reference;
        QVERIFY(reference.isEmpty());
        QVERIFY(!reference.fieldValue(FieldTitle).isValid());
        // An empty string is a value like any other: the record is no longer empty, and the field
        // counts as set for the next call.
        reference.setFieldValue(FieldTitle, QString(""), true);
        QVERIFY(!reference.isEmpty());
        // With false as the last argument a value is stored only if the field is not set yet, so
        // the empty title stays. The same call with true replaces it.
        reference.setFieldValue(FieldTitle, QStringLiteral("Later"), false);
        QCOMPARE(reference.fieldValue(FieldTitle).toString(), QString());
        reference.setFieldValue(FieldTitle, QStringLiteral("Later"), true);
        QCOMPARE(reference.fieldText(FieldTitle), QStringLiteral("Later"));

        const BibRefStruct copy = reference;
        QCOMPARE(copy, reference);
        // Changing the original after copying must leave the copy alone, so the two differ and the
        // copy has no year.
        reference.setFieldValue(FieldYear, QStringLiteral("2001"), true);
        QVERIFY(copy != reference);
        QVERIFY(!copy.hasField(FieldYear));
        // A new type leaves the stored fields in place.
        reference.setRefType(RefArticle);
        QCOMPARE(reference.fieldIds(), (QList<int>{ FieldTitle, FieldYear }));

        // A record whose map was never made equals one whose map is empty.
        BibRefStruct typed;
        typed.setRefType(RefArticle);
        QCOMPARE(typed, record(RefArticle, {}));
    }

    void fromString_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("shown");
        const QDate day(2024, 3, 4);
        // Only Qt's own text form is read, here "Mon Mar 4 2024". In the next row ISO text still
        // stores a value, but an invalid date, whose text is empty.
        QTest::newRow("date in text form") << int(FieldAccessDate) << day.toString(Qt::TextDate) << QVariant(day)
                                           << day.toString(Qt::TextDate);
        QTest::newRow("ISO date does not read") << int(FieldAccessDate) << "2024-03-04" << QVariant(QDate())
                                                << QString();
        // The value and its shown text differ: the stored address has the space encoded as %20,
        // while the text gives it back decoded.
        QTest::newRow("address") << int(FieldUrl) << "http://ex.org/a b"
                                 << QVariant(QUrl(QStringLiteral("http://ex.org/a%20b"))) << "http://ex.org/a b";
        const QUuid id = QUuid::fromString(QStringLiteral("{6d7c9c7e-1f7e-4b4b-9a53-0e5f1a2b3c4d}"));
        QTest::newRow("uuid") << int(FieldId) << id.toString() << QVariant(id) << id.toString();
        // Text that is no uuid stores a null QUuid. Its shown text is what QUuid prints for a null
        // value, not an empty string.
        QTest::newRow("bad uuid") << int(FieldId) << "nope" << QVariant(QUuid()) << QUuid().toString();
        QTest::newRow("text") << int(FieldYear) << "1999" << QVariant(QStringLiteral("1999")) << "1999";
        QTest::newRow("unknown field keeps text") << 77 << "x" << QVariant(QStringLiteral("x")) << "x";
    }
    void fromString()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QFETCH(QString, shown);
        BibRefStruct reference;
        reference.setFieldFromString(field, text, true);
        QCOMPARE(reference.fieldValue(field), expected);
        QCOMPARE(reference.fieldText(field), shown);
    }

    void compare_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("expected");
        // The order goes by code units and not by the alphabet: "a" is 97 and "B" is 66, so
        // "apple" comes after "Banana".
        QTest::newRow("text by code unit") << int(FieldTitle) << QVariant("apple") << QVariant("Banana") << 1;
        QTest::newRow("equal text") << int(FieldTitle) << QVariant("x") << QVariant("x") << 0;
        QTest::newRow("missing is empty") << int(FieldTitle) << QVariant() << QVariant("") << 0;
        QTest::newRow("missing before text") << int(FieldTitle) << QVariant() << QVariant("a") << -1;
        QTest::newRow("dates by day") << int(FieldAccessDate) << QVariant(QDate(2020, 1, 2))
                                      << QVariant(QDate(2020, 1, 1)) << 1;
        // An invalid date sorts before every valid one, and the next row treats a missing date and
        // an invalid one as equal.
        QTest::newRow("invalid date first") << int(FieldAccessDate) << QVariant(QDate())
                                            << QVariant(QDate(1900, 1, 1)) << -1;
        QTest::newRow("two invalid dates") << int(FieldAccessDate) << QVariant() << QVariant(QDate()) << 0;
    }
    void compare()
    {
        QFETCH(int, field);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, expected);
        BibRefStruct first;
        BibRefStruct second;
        // An invalid QVariant in the table stands for a field that is never set, so the setter is
        // skipped for it.
        if (a.isValid())
            first.setFieldValue(field, a, true);
        if (b.isValid())
            second.setFieldValue(field, b, true);
        QCOMPARE(first.compareField(second, field), expected);
        // Swapping the records must turn the sign round. The results are compared exactly, so the
        // method has to return -1, 0 or 1 and not just a negative or positive number.
        QCOMPARE(second.compareField(first, field), -expected);
    }

    void matches_data()
    {
        QTest::addColumn<int>("otherType");
        QTest::addColumn<Fields>("other");
        QTest::addColumn<bool>("expected");
        // Only fields set in the other record are checked. It has no author while the fixed record
        // does, and they still match.
        QTest::newRow("same fields") << int(RefBook) << Fields{ { FieldTitle, "Tides" }, { FieldYear, "1999" } } << true;
        QTest::newRow("type differs") << int(RefMisc) << Fields{ { FieldTitle, "Tides" } } << false;
        // Authors are matched by the loose rules tested above, so an equal last name is enough
        // despite the different case and first name.
        QTest::newRow("names compared loosely") << int(RefBook) << Fields{ { FieldAuthor, "lind, m." } } << true;
        QTest::newRow("names differ") << int(RefBook) << Fields{ { FieldAuthor, "Voss, Karl" } } << false;
        QTest::newRow("empty text skipped") << int(RefBook) << Fields{ { FieldTitle, "" } } << true;
        QTest::newRow("text differs") << int(RefBook) << Fields{ { FieldYear, "2000" } } << false;
        // The check runs in one direction: a non-empty field of the other record that is absent
        // here is a mismatch, while an empty one, as above, is skipped.
        QTest::newRow("missing here") << int(RefBook) << Fields{ { FieldNote, "n" } } << false;
        QTest::newRow("id and tag ignored") << int(RefBook)
                                            << Fields{ { FieldId, QUuid::createUuid().toString() }, { FieldTag, "t" } }
                                            << true;
        QTest::newRow("other sets nothing") << int(RefBook) << Fields{} << true;
    }
    void matches()
    {
        QFETCH(int, otherType);
        QFETCH(Fields, other);
        QFETCH(bool, expected);
        const BibRefStruct reference = record(
            RefBook, { { FieldAuthor, "Lind, Maren" }, { FieldTitle, "Tides" }, { FieldYear, "1999" } });
        QCOMPARE(reference.matches(record(otherType, other)), expected);
    }

    // Every value type a field may hold goes out and comes back; a value of
    // another type written as a byte list is refused on reading.
    void xmlRoundTrip()
    {
        BibRefStruct reference;
        reference.setRefType(RefFilmStill);
        reference.setFieldValue(FieldId, QUuid::createUuid(), true);
        reference.setFieldValue(FieldTitle, QStringLiteral("Ode \"to\" <Salt> & 'more'"), true);
        reference.setFieldValue(FieldNote, QString(""), true);
        reference.setFieldValue(FieldUrl, QUrl(QStringLiteral("https://ex.org/a?b=c&d")), true);
        reference.setFieldValue(FieldAccessDate, QDate(2023, 12, 31), true);
        reference.setFieldValue(FieldDay, QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6, 7)), true);
        reference.setFieldValue(FieldNumber, 42, true);
        reference.setFieldValue(FieldPages, 2.5, true);
        reference.setFieldValue(FieldQuote, true, true);
        // The copy is taken before the last two values are added, because neither of them comes
        // back: the rectangle is written but refused on reading, and the invalid value is not
        // written at all.
        BibRefStruct expected = reference;
        reference.setFieldValue(FieldDimension, QRect(1, 2, 3, 4), true);
        reference.setFieldValue(FieldMedium, QVariant(), true);

        const QString xml = toXml(reference);
        // Makes sure the rectangle really went out as a byte list. Otherwise its absence after
        // reading would prove nothing about the refusal.
        QVERIFY2(xml.contains(QLatin1String("type=\"ComplexVariant\"><![CDATA[")), qPrintable(xml));
        QVERIFY(!xml.contains(QLatin1String("\"medium\"")));
        QVERIFY(xml.startsWith(QLatin1String("<BibRef reftype=\"filmstill\"><RefField name=\"id\" type=\"Uuid\"")));
        const BibRefStruct read = fromXml(xml);
        QCOMPARE(read, expected);
        // Variants holding different numeric types can compare equal, so the exact types are
        // checked separately.
        QCOMPARE(read.fieldValue(FieldNumber).metaType(), QMetaType::fromType<int>());
        QCOMPARE(read.fieldValue(FieldDay).metaType(), QMetaType::fromType<QDateTime>());
        QCOMPARE(toXml(read), toXml(expected));
    }

    void readingRefFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QVariant>("value");
        // A valid byte list for a string, produced by the same kind of encoding that the reader
        // has to undo.
        const QString text = Orbel::UIUtil::variantToString(QVariant(QStringLiteral("as bytes")));
        QTest::newRow("byte list of an allowed type")
            << "<RefField name=\"title\" type=\"complexvariant\"><![CDATA[" + text + "]]></RefField>" << true
            << QVariant(QStringLiteral("as bytes"));
        // A byte list that cannot be decoded leaves the field unset. It is not kept as text,
        // unlike the rows below with a type name that is not supported.
        QTest::newRow("byte list that does not decode")
            << "<RefField name=\"title\" type=\"ComplexVariant\">zz,zz</RefField>" << false << QVariant();
        // The list at the front is valid. The 1 << 20 = 1,048,576 commas after it make it too
        // long, and the field is left unset.
        QTest::newRow("byte list too long")
            << "<RefField name=\"title\" type=\"ComplexVariant\">" + text + QString(1 << 20, ',') + "</RefField>"
            << false << QVariant();
        QTest::newRow("another type stays text")
            << "<RefField name=\"title\" type=\"ByteArray\" value=\"abc\"/>" << true << QVariant(QStringLiteral("abc"));
        QTest::newRow("unknown type stays text")
            << "<RefField name=\"title\" type=\"Widget\" value=\"w\"/>" << true << QVariant(QStringLiteral("w"));
        QTest::newRow("number") << "<RefField name=\"volume\" type=\"Int\" value=\"12\"/>" << true << QVariant(12);
        QTest::newRow("unknown field") << "<RefField name=\"colour\" type=\"String\" value=\"x\"/>" << false
                                       << QVariant();
        QTest::newRow("tag in lower case") << "<reffield name=\"year\" type=\"String\" value=\"1990\"/>" << true
                                           << QVariant(QStringLiteral("1990"));
    }
    void readingRefFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, kept);
        QFETCH(QVariant, value);
        // The key "film" is read as the film still type, although writing that type gives
        // "filmstill".
        const BibRefStruct reference = fromXml("<BibRef reftype=\"film\">" + field + "</BibRef>");
        QCOMPARE(reference.refType(), int(RefFilmStill));
        QCOMPARE(reference.fieldIds().size(), kept ? 1 : 0);
        // first() needs a list that is not empty. QCOMPARE leaves the function when it fails, so
        // at this point a kept field is known to be there.
        if (kept)
            QCOMPARE(reference.fieldValue(reference.fieldIds().first()), value);
    }

    void nullWriterWritesNothing()
    {
        // There is nothing to compare: the test passes if the call returns.
        record(RefBook, { { FieldTitle, "x" } }).writeXml(nullptr);
    }

    // A page saved from a Debian documentation package.
    void webPageFromAFile()
    {
        QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/model/libffi-missing-features.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        const QUrl url(QStringLiteral("file:///usr/share/doc/libffi-dev/html/Missing-Features.html"));
        BibRefStruct reference;
        // Set beforehand to show that filling from a page adds to the record and does not clear
        // it.
        reference.setFieldValue(FieldAuthor, QStringLiteral("Kept, Already"), true);
        reference.setFromWebPage(url, page);
        QCOMPARE(reference.refType(), int(RefWebPage));
        const QString title = QStringLiteral("Missing Features (libffi: the portable foreign function interface library)");
        QCOMPARE(reference.fieldText(FieldTitle), title);
        QCOMPARE(reference.fieldText(FieldNote), title);
        QCOMPARE(reference.fieldValue(FieldUrl).toUrl(), url);
        QCOMPARE(reference.fieldValue(FieldAccessDate).toDate(), QDate::currentDate());
        QCOMPARE(reference.fieldText(FieldYear), QString::number(QDate::currentDate().year()));
        QCOMPARE(reference.fieldText(FieldAuthor), QStringLiteral("Kept, Already"));
        // The complete list also proves what was not set: this page gives no month and no
        // publisher.
        QCOMPARE(reference.fieldIds(),
                 (QList<int>{ FieldAuthor, FieldNote, FieldTitle, FieldYear, FieldUrl, FieldAccessDate }));
    }

    void webPageMetaTags_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("page");
        QTest::addColumn<Fields>("expected");
        QTest::newRow("short address keeps its scheme")
            << "http://ex.org/a" << "<html><body>x</body></html>"
            << Fields{ { FieldTitle, "Reference to http://ex.org/a" } };
        // The address is too long for a title, so its scheme is dropped and the rest cut to 20
        // characters, "example.org/a/long/p", followed by dots.
        QTest::newRow("long address shortened")
            << "https://example.org/a/long/path" << "<p>x</p>"
            << Fields{ { FieldTitle, "Reference to example.org/a/long/p..." } };
        // Commas and the word AND both become semicolons, so the text later parses as three
        // people. The second tag also names an author but comes too late.
        QTest::newRow("authors, first tag wins")
            << "http://e" << " <meta name=\"og:author\" content=\"Lind, Ode AND Voss\"><meta name=\"author\" content=\"X\">"
            << Fields{ { FieldAuthor, "Lind; Ode;Voss" } };
        // Entities in the content are decoded, and the month is taken out of the date as a number,
        // so "07" becomes "7".
        QTest::newRow("note, publisher, month")
            << "http://e"
            << " <meta name=\"og:description\" content=\"About &amp; more\"><meta name=\"article:publisher\" "
               "content=\"Quay Press\"><meta name=\"date\" content=\"2011-07-09T10:00:00\">"
            << Fields{ { FieldNote, "About & more" }, { FieldPublisher, "Quay Press" }, { FieldMonth, "7" } };
        QTest::newRow("date only") << "http://e" << " <meta name=\"date\" content=\"2011-11-30\">"
                                   << Fields{ { FieldMonth, "11" } };
        QTest::newRow("names are case-sensitive, other tags ignored")
            << "http://e" << " <meta name=\"Author\" content=\"A\"><meta name=\"title\" content=\"T\">"
            << Fields{ { FieldTitle, "Reference to http://e" } };
    }
    void webPageMetaTags()
    {
        QFETCH(QString, address);
        QFETCH(QString, page);
        QFETCH(Fields, expected);
        BibRefStruct reference;
        reference.setFromWebPage(QUrl(address), page);
        // Only the fields named in the row are checked. Others, such as the access date, may be
        // set as well.
        for (const auto& [field, text] : expected)
            QCOMPARE(reference.fieldText(field), text);
    }

    // Only the start of a huge page is searched.
    void hugeWebPage()
    {
        // 5 << 20 gives 5,242,880 spaces, which put the title element beyond the part that is
        // searched. The title then falls back to the address.
        const QString page = QString(5 << 20, QLatin1Char(' ')) + QStringLiteral("<title>Far</title>");
        BibRefStruct reference;
        reference.setFromWebPage(QUrl(QStringLiteral("http://e")), page);
        QCOMPARE(reference.fieldText(FieldTitle), QStringLiteral("Reference to http://e"));
    }
};

// The test class is defined in this source file, so the moc output for its Q_OBJECT has to be
// included after it.
ORBEL_TEST_GUILESS_MAIN(TestBibRefStruct)
#include "tst_bibrefstruct.moc"
