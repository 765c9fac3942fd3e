/*
 * Takes small book records written as text along the path to a citation: parsing, collecting
 * ambiguous names, preparing the sorted, numbered and lettered list, and formatting. The
 * table-driven formatting test covers the whole path, with one word choosing the style and another
 * the output to look at; the other tests call single steps, among them the case without a style
 * and the escaping of field values. Records keep a pointer to their style and consult it when
 * asked for text, so a style has to outlive the records made with it.
 */
#include "model/bibref/bibrefstructtemp.h"
#include "model/bibref/bibutils.h"
#include "model/style/bibstyle.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Orbel::Document;
namespace BibUtils = Orbel::BibRefLib::BibUtils;
using Orbel::BibRefLib::BibRefAuthor;
using Orbel::BibRefLib::BibRefStruct;

namespace {

// A book record from "key=value" pairs separated by "|".
BibRefStructTemp record(const QString& fields, const BibStyle* style)
{
    BibRefStruct reference;
    reference.setRefType(BibUtils::RefBook);
    for (const QString& pair : fields.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may hold more of them, but not a bar. In
        // "author=Okafor, Ada; Lindqvist, Bo" the name is author and the rest is one value.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        reference.setFieldFromString(Orbel::BibRefLib::fieldFromName(pair.left(equals)), pair.mid(equals + 1), true);
    }
    // A new id per record keeps records with equal fields apart as separate ideas; indexOfIdea
    // looks entries up by it.
    return BibRefStructTemp(QUuid::createUuid(), reference, style);
}

QList<BibRefStructTemp> records(const QStringList& references, const BibStyle* style)
{
    QList<BibRefStructTemp> list;
    for (const QString& fields : references)
        list << record(fields, style);
    return list;
}

// "Hale 2005b" per record, as the list is ordered.
QString describeOrder(const QList<BibRefStructTemp>& list)
{
    // With no ambiguous names passed, the default style yields bare surnames, which keeps the
    // expected orders short.
    QStringList entries;
    for (const BibRefStructTemp& entry : list)
        entries << entry.authorsText(CitationMode::Indirect, {}, {}) + QLatin1Char(' ') + entry.yearText()
                + entry.letterText();
    return entries.join(QStringLiteral(", "));
}

// As the text view does it: ambiguous names over the cited records, the
// prepared list, then one citation of all of them in list order.
QString cite(const BibStyle& style, const QList<BibRefStructTemp>& cited, int mode)
{
    const AmbiguousAuthorNames ambiguous = collectAmbiguousAuthorNames(cited, &style);
    return citationText(&style, prepareReferenceList(cited, &style), mode, ambiguous.surnames,
                        ambiguous.keys);
}

} // namespace

class TestCitationFormat : public QObject
{
    Q_OBJECT

private slots:
    // With the default style: author-year citations, surnames with initials
    // only where needed, three authors at most in the text, no list limit.
    void formatting_data()
    {
        QTest::addColumn<QStringList>("references");
        // An unknown setup word leaves the default style as it is; an unknown operation leaves the
        // result empty, which no row expects.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");

        // Semicolons part the authors, and the comma parts a surname from its first names.
        const QStringList twoAuthors{ "author=Okafor, Ada; Lindqvist, Bo|year=2001" };
        QTest::newRow("two authors, direct") << twoAuthors << "" << "direct" << "Okafor and Lindqvist (2001)";
        QTest::newRow("two authors, indirect") << twoAuthors << "" << "indirect" << "Okafor and Lindqvist, 2001";
        QTest::newRow("two authors in the list, no and")
            << twoAuthors << "" << "list authors" << "Okafor, A., Lindqvist, B.";
        QTest::newRow("four authors: et al., spaces collapsed")
            << QStringList{ "author=Okafor, Ada; Lindqvist, Bo; Marsh, Cy; Tann, Di|year=2001" } << ""
            << "direct" << "Okafor et al. (2001)";

        // Given out of order: sorting puts A and B of 2001 before C, the two get a and b, and C
        // needs no letter. The citation names the author once and writes the shared year once,
        // giving 2001a; b.
        const QStringList sameAuthor{ "author=Okafor, Ada|year=2003|title=C",
                                      "author=Okafor, Ada|year=2001|title=A",
                                      "author=Okafor, Ada|year=2001|title=B" };
        QTest::newRow("same author and year lettered, direct")
            << sameAuthor << "" << "direct" << "Okafor (2001a; b), (2003)";
        QTest::newRow("same author and year lettered, indirect")
            << sameAuthor << "" << "indirect" << "Okafor, 2001a; b, 2003";
        QTest::newRow("three authors cited together")
            << QStringList{ "author=Adeyemi, Tolu|year=2001", "author=Brandt, Uwe|year=2002",
                            "author=Castell, Vera|year=2003" }
            << "" << "direct" << "Adeyemi (2001); Brandt (2002) and Castell (2003)";
        QTest::newRow("no author field") << QStringList{ "year=2001" } << "" << "direct" << "Anonymous (2001)";
        // Unlike two works of a named author and year, these get no letters and are not joined
        // under one name, as Anonymous need not be the same person twice.
        QTest::newRow("works without author never merge")
            << QStringList{ "year=2001|title=A", "year=2001|title=B" } << "" << "direct"
            << "Anonymous (2001) and Anonymous (2001)";
        QTest::newRow("year 0") << QStringList{ "author=Okafor, Ada|year=0" } << "" << "direct" << "Okafor (n.d.)";
        // Year 0 and a missing year count as the same unknown year, so the two works need the
        // letters a and b.
        QTest::newRow("unknown years still lettered")
            << QStringList{ "author=Okafor, Ada|year=0|title=A", "author=Okafor, Ada|title=B" } << ""
            << "direct" << "Okafor (n.d.a; b)";
        // Only the shared surname gets initials; Vesper, unique among the cited works, stays bare.
        QTest::newRow("ambiguous surnames get initials")
            << QStringList{ "author=Halloran, Jed|year=2001", "author=Halloran, Kit|year=2002",
                            "author=Vesper, Ann|year=2003" }
            << "" << "direct" << "Halloran, J. (2001); Halloran, K. (2002) and Vesper (2003)";
        QTest::newRow("indexed") << QStringList{ "author=Castell, Vera", "author=Adeyemi, Tolu", "author=Brandt, Uwe" }
                                 << "indexed" << "direct" << "[1]; [2] and [3]";
        QTest::newRow("names sorted inside a reference")
            << QStringList{ "author=Zeller, Ana; Abbot, Cy|year=2001" } << "sorted names" << "direct"
            << "Abbot and Zeller (2001)";

        // Counted from 0, the last of 27 works has number 26, one past z, where the suffix grows
        // to two letters.
        QStringList many;
        for (int i = 0; i < 27; ++i)
            many << QStringLiteral("author=Okafor, Ada|year=2001|title=T%1").arg(i);
        QTest::newRow("27th work of an author and year") << many << "" << "last letter" << "ba";

        // No address is set, so %address% goes together with the colon after it, and Weft Press
        // follows the title directly. The italic tags come from the macro and stay markup.
        QTest::newRow("unset field removed with its colon, then cleaned")
            << QStringList{ "author=Okafor, Ada|year=2001|title=Loom Theory|publisher=Weft Press" }
            << "macro:%author% (%year%). <i>%title%</i>. %address%: %publisher%" << "list text"
            << "Okafor, A. (2001). <i>Loom Theory</i>. Weft Press";

        // The order is that of the passes of neighbour exchanges: author
        // texts where one is a prefix of the other compare as equal, so Hale
        // 2005 never meets Hale 2001.
        QTest::newRow("prefix authors keep their places")
            << QStringList{ "author=Hale, Ivo|year=2005", "author=Haleby, Una|year=2001",
                            "author=Hale, Ivo|year=2001" }
            << "" << "order" << "Hale 2005, Haleby 2001, Hale 2001";
        // In the first pass Haleby and Hale 2003 count as equal and stay; Hale 2003 then moves
        // behind Brandt and behind Hale 2002. In the second pass Haleby changes places with
        // Brandt, and the rest stays.
        QTest::newRow("passes around a prefix author")
            << QStringList{ "author=Haleby, Una|year=2001", "author=Hale, Ivo|year=2003",
                            "author=Brandt, Uwe|year=2000", "author=Hale, Ivo|year=2002" }
            << "" << "order" << "Brandt 2000, Haleby 2001, Hale 2002, Hale 2003";
        QTest::newRow("years compare as text")
            << QStringList{ "author=Okafor, Ada|year=999", "author=Okafor, Ada|year=2001" } << "" << "order"
            << "Okafor 2001, Okafor 999";
        QTest::newRow("index order keeps the citing order, no letters")
            << QStringList{ "author=Okafor, Ada|year=2001|title=B", "author=Brandt, Uwe|year=2000",
                            "author=Okafor, Ada|year=2001|title=A" }
            << "index order" << "order" << "Okafor 2001, Brandt 2000, Okafor 2001";
        // The author field is present, so Anonymous does not step in, yet it yields no name; the
        // year then stands alone without a leading space.
        QTest::newRow("a lone semicolon is no author")
            << QStringList{ "author=;|year=2001" } << "" << "direct" << "(2001)";
    }
    void formatting()
    {
        QFETCH(QStringList, references);
        QFETCH(QString, setup);
        QFETCH(QString, operation);
        QFETCH(QString, expected);

        // Declared before the lists, since their records point to it, and set up before preparing,
        // which already applies the sort order.
        BibStyle style;
        if (setup == QLatin1String("indexed")) {
            // The template's %index% becomes the position in the prepared list. Sorted by index,
            // that is the citing order, so Castell comes out as [1] although Adeyemi would be
            // first by name.
            style.setRefStyle(BibUtils::RefStyleIndexed);
            style.setSortOrder(BibUtils::SortByIndex);
            style.setInTextIdStyleString(QStringLiteral("[%index%]"));
        } else if (setup == QLatin1String("sorted names")) {
            style.setSortAuthorsInRef(true);
        } else if (setup == QLatin1String("index order")) {
            style.setSortOrder(BibUtils::SortByIndex);
        } else if (setup.startsWith(QLatin1String("macro:"))) {
            style.setListTextMacroForType(BibUtils::RefBook, setup.mid(6));
        }
        const QList<BibRefStructTemp> cited = records(references, &style);
        const QList<BibRefStructTemp> prepared = prepareReferenceList(cited, &style);

        QString actual;
        if (operation == QLatin1String("direct"))
            actual = cite(style, cited, CitationMode::Direct);
        else if (operation == QLatin1String("indirect"))
            actual = cite(style, cited, CitationMode::Indirect);
        else if (operation == QLatin1String("list authors"))
            actual = prepared.first().authorsText(CitationMode::List, {}, {});
        else if (operation == QLatin1String("list text"))
            actual = prepared.first().listEntryText();
        else if (operation == QLatin1String("last letter"))
            actual = prepared.last().letterText();
        else if (operation == QLatin1String("order"))
            actual = describeOrder(prepared);
        QCOMPARE(actual, expected);
    }

    void preparedListIsNumberedAndFindsIdeas()
    {
        BibStyle style;
        const QList<BibRefStructTemp> cited
            = records({ "author=Castell, Vera", "author=Adeyemi, Tolu", "author=Brandt, Uwe" }, &style);
        const QList<BibRefStructTemp> prepared = prepareReferenceList(cited, &style);
        // Castell is cited first but sorts last, so its position is 2, while Adeyemi moves to 0.
        // An id that is not in the list gives -1.
        QCOMPARE(indexOfIdea(prepared, cited.at(0).ideaId()), 2);
        QCOMPARE(indexOfIdea(prepared, cited.at(1).ideaId()), 0);
        QCOMPARE(indexOfIdea(prepared, QUuid::createUuid()), -1);
        for (int i = 0; i < prepared.size(); ++i)
            QCOMPARE(prepared.at(i).index(), i + 1);
        // The caller's list is a copy: untouched.
        QCOMPARE(cited.first().index(), 0);
        // Indexed citations go by that position.
        style.setInListIdStyleString(QStringLiteral("[%index%]"));
        // The template was set after the list was prepared and still applies, so entries read the
        // style at the time of the call.
        QCOMPARE(prepared.at(2).listEntryId(), QStringLiteral("[3]"));
    }

    void authorNameAlgorithms_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("ambiguous");
        QTest::addColumn<QString>("expected");
        // Algorithm 1 ignores ambiguity, while 4 and 5 add to the surname only when it is
        // ambiguous. 6 starts from initials and turns to first names when even those do not tell
        // authors apart.
        QTest::newRow("surname") << 1 << true << "Marsh";
        QTest::newRow("initials") << 2 << false << "Marsh, C. R.";
        QTest::newRow("first names") << 3 << false << "Marsh, Cyrus Rolf";
        QTest::newRow("initials when ambiguous, unique") << 4 << false << "Marsh";
        QTest::newRow("initials when ambiguous") << 4 << true << "Marsh, C. R.";
        QTest::newRow("first names when ambiguous") << 5 << true << "Marsh, Cyrus Rolf";
        QTest::newRow("initials, first names when the key is ambiguous") << 6 << true << "Marsh, Cyrus Rolf";
        QTest::newRow("initials, key unique") << 6 << false << "Marsh, C. R.";
        // A number without a rule falls back to the bare surname.
        QTest::newRow("unknown algorithm") << 9 << true << "Marsh";
    }
    void authorNameAlgorithms()
    {
        QFETCH(int, algorithm);
        QFETCH(bool, ambiguous);
        QFETCH(QString, expected);
        const BibRefAuthor name{ QStringLiteral("Marsh"), QStringLiteral("Cyrus Rolf"), QStringLiteral("C. R.") };
        // One flag fills both sets. A key is the surname followed directly by the initials, here
        // MarshC. R., with no separator.
        const QSet<QString> surnames = ambiguous ? QSet<QString>{ "Marsh" } : QSet<QString>{};
        const QSet<QString> keys = ambiguous ? QSet<QString>{ "MarshC. R." } : QSet<QString>{};
        QCOMPARE(formatAuthorName(name, algorithm, surnames, keys), expected);
    }

    void ambiguousNamesByAlgorithm()
    {
        BibStyle style;
        const QList<BibRefStructTemp> cited = records(
            { "author=Halloran, Jed; Vesper, Ann", "author=Halloran, Kit", "author=Vesper, Alma" }, &style);
        // Halloran is listed because J. and K. tell the two apart. Vesper is not, as initials
        // would give A. for both; its key is recorded instead, so that first names can be used.
        AmbiguousAuthorNames found = collectAmbiguousAuthorNames(cited, &style);
        QCOMPARE(found.surnames, QSet<QString>{ "Halloran" });
        // Vesper, Ann and Vesper, Alma share the key "VesperA.".
        QCOMPARE(found.keys, QSet<QString>{ "VesperA." });

        // Now first names decide, and Ann and Alma differ, so Vesper joins the surnames.
        style.setAuthorNameAlgorithm(BibUtils::LastNameIfNotUniqueFirstName);
        found = collectAmbiguousAuthorNames(cited, &style);
        QCOMPARE(found.surnames, (QSet<QString>{ "Halloran", "Vesper" }));

        // This algorithm writes initials whether or not a name is ambiguous, so nothing is
        // collected.
        style.setAuthorNameAlgorithm(BibUtils::LastNameInitials);
        found = collectAmbiguousAuthorNames(cited, &style);
        QVERIFY(found.surnames.isEmpty() && found.keys.isEmpty());
    }

    void letterSuffixes()
    {
        QCOMPARE(letterSuffix(0), QStringLiteral("a"));
        QCOMPARE(letterSuffix(25), QStringLiteral("z"));
        // The letters are digits to base 26 with a as 0: 26 is 1 times 26 plus 0, hence ba, and 52
        // is 2 times 26 plus 0, hence ca.
        QCOMPARE(letterSuffix(26), QStringLiteral("ba"));
        QCOMPARE(letterSuffix(27), QStringLiteral("bb"));
        QCOMPARE(letterSuffix(52), QStringLiteral("ca"));
        QCOMPARE(letterSuffix(-1), QString());
    }

    void withoutStyleEverythingIsEmpty()
    {
        const BibRefStructTemp reference = record(QStringLiteral("author=Okafor, Ada|year=2001|title=T"), nullptr);
        QCOMPARE(reference.authorsText(CitationMode::Direct, {}, {}), QString());
        QCOMPARE(reference.expandMacro(QStringLiteral("%title%"), CitationMode::List), QString());
        QCOMPARE(reference.listEntryId(), QString());
        QCOMPARE(reference.listEntryText(), QString());
        // The year is the record's own value and needs no style.
        QCOMPARE(reference.yearText(), QStringLiteral("2001"));
        QCOMPARE(citationText(nullptr, { reference }, CitationMode::Direct, {}, {}), QString());
        QVERIFY(!reference.sortsAfter(reference, BibUtils::SortByAuthorYear));
    }

    // Field values reach the text view, prints and exports: whatever they
    // hold must come out as text, never as markup.
    void fieldValuesAreEscaped_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("unknownAuthor");
        QTest::addColumn<QString>("unknownYear");
        QTest::addColumn<QString>("expectedCitation");
        // Holds a tag, an ampersand and a quote, but none of the signs at which fields, names or
        // authors are split, so it arrives whole as one value.
        const QString hostile = QStringLiteral("<b>&\"");
        QTest::newRow("author") << "author=" + hostile + "Quill|year=2001" << "Anonymous" << "n.d."
                                << hostile + "Quill (2001)";
        QTest::newRow("year") << "author=Quill|year=" + hostile << "Anonymous" << "n.d." << "Quill (" + hostile + ")";
        QTest::newRow("unknown author") << "year=2001" << hostile << "n.d." << hostile + " (2001)";
        QTest::newRow("unknown year") << "author=Quill" << "Anonymous" << hostile << "Quill (" + hostile + ")";
    }
    void fieldValuesAreEscaped()
    {
        QFETCH(QString, fields);
        QFETCH(QString, unknownAuthor);
        QFETCH(QString, unknownYear);
        QFETCH(QString, expectedCitation);
        BibStyle style;
        style.setUnknownAuthorString(unknownAuthor);
        style.setUnknownYearString(unknownYear);
        // Gives the list entry the same form as the direct citation, so one expected text serves
        // both. The authors here have no first names, so the list adds no initials.
        style.setListTextMacroForType(BibUtils::RefBook, QStringLiteral("%author% (%year%)"));
        const QList<BibRefStructTemp> prepared = prepareReferenceList({ record(fields, &style) }, &style);

        const QString citation = citationText(&style, prepared, CitationMode::Direct, {}, {});
        const QString entry = prepared.first().listEntryText();
        // The first check finds a tag let through as markup. The second reads the HTML back as
        // text and must meet the raw value, which also finds values escaped twice, as they would
        // show entities in the text.
        for (const QString& html : { citation, entry }) {
            QVERIFY2(!html.contains(QLatin1String("<b>")), qPrintable(html));
            QCOMPARE(QTextDocumentFragment::fromHtml(html).toPlainText(), expectedCitation);
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCitationFormat)
#include "tst_citationformat.moc"
