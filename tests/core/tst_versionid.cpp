/*
 * Checks a three-part version number: how it is read from text, written back, compared, carried in
 * QVariant and looked up in an XML tree. Parsing yields the numbers and also a count of the parts
 * read, and that count decides how toString writes the version. Comparison leaves the count out,
 * so versions that are equal may still be written differently. The XML lookup searches for a tag
 * and ends in the same text form, which is what its cases compare.
 */
#include "core/util/versionid.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QTest>

using Orbel::Util::VersionId;

// The functions share no members, so they can run alone or in another order.
class TestVersionId : public QObject
{
    Q_OBJECT

private slots:
    // Reading stops at the first part that is not a number, and the parts after it stay 0. In
    // "1..3" nothing stands between the dots, so the count is 1 and the 3 is not seen. The count
    // shapes the written form: 3 and 2 give three numbers, 1 gives "5.0" and 0 gives "0". Text of
    // blanks alone counts as -1, which is distinct from 0 and is written "0.0.0".
    void parsesText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<int>("givenParts");
        QTest::addColumn<QString>("written");

        QTest::newRow("three parts, leading zeros") << "4.2.0002" << 4 << 2 << 2 << 3 << "4.2.2";
        QTest::newRow("two parts") << "1.19" << 1 << 19 << 0 << 2 << "1.19.0";
        QTest::newRow("one part") << "5" << 5 << 0 << 0 << 1 << "5.0";
        QTest::newRow("no leading number") << "R1.2" << 0 << 0 << 0 << 0 << "0";
        QTest::newRow("empty") << "" << 0 << 0 << 0 << -1 << "0.0.0";
        QTest::newRow("blanks only") << " \t " << 0 << 0 << 0 << -1 << "0.0.0";
        QTest::newRow("trailing text ignored") << "1.2.3beta" << 1 << 2 << 3 << 3 << "1.2.3";
        QTest::newRow("empty middle part") << "1..3" << 1 << 0 << 0 << 1 << "1.0";
        // Blanks are skipped before a number, after a dot as well as at the start.
        QTest::newRow("blanks before numbers") << " 7. 8" << 7 << 8 << 0 << 2 << "7.8.0";
        QTest::newRow("signed numbers") << "-1.+2" << -1 << 2 << 0 << 2 << "-1.2.0";
        QTest::newRow("fourth part ignored") << "1.2.3.4" << 1 << 2 << 3 << 3 << "1.2.3";
        // 99999999999 does not fit an int and is held at the largest one; the part after the dot
        // is still read.
        QTest::newRow("huge number saturates") << "99999999999.1" << 2147483647 << 1 << 0 << 2
                                               << "2147483647.1.0";
    }

    void parsesText()
    {
        QFETCH(QString, text);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(int, givenParts);
        QFETCH(QString, written);

        const VersionId version(text);
        QCOMPARE(version.major(), major);
        QCOMPARE(version.minor(), minor);
        QCOMPARE(version.patch(), patch);
        QCOMPARE(version.givenParts(), givenParts);
        QCOMPARE(version.toString(), written);

        // The C-string form reads the same and reports the count.
        VersionId fromBytes;
        // The byte array from toLatin1 is a temporary that lives to the end of this expression, so
        // the pointer is valid for the call but must not be kept.
        QCOMPARE(fromBytes.parse(text.toLatin1().constData()), givenParts);
        QCOMPARE(fromBytes.toString(), written);
    }

    void defaultAndReparse()
    {
        VersionId version;
        // A default version reports 2 parts although nothing was read, so it is written with three
        // numbers.
        QCOMPARE(version.givenParts(), 2);
        QCOMPARE(version.toString(), QStringLiteral("0.0.0"));
        version.parse(QStringLiteral("3.4.5"));
        // Parsing again replaces the whole value. Without a reset, the 4 and 5 of the earlier text
        // would remain behind the 9.
        version.parse(QStringLiteral("9"));
        QCOMPARE(version.toString(), QStringLiteral("9.0"));
        QCOMPARE(version.patch(), 0);
    }

    // Both copying and assigning must carry the part count along. If assignment copied just the
    // numbers, the target would keep its count of 3 and write "5.0.0".
    void copiesKeepTheWrittenForm()
    {
        const VersionId original("5");
        const VersionId copy(original);
        VersionId assigned("1.2.3");
        assigned = original;
        QCOMPARE(copy.toString(), QStringLiteral("5.0"));
        QCOMPARE(assigned.toString(), QStringLiteral("5.0"));
    }

    void ordering_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("higher");
        // As text, "1.2.10" would sort before "1.2.9"; the parts have to be compared as numbers.
        QTest::newRow("patch numerically") << "1.2.9" << "1.2.10";
        QTest::newRow("major first") << "1.99.99" << "2.0.0";
        QTest::newRow("minor before patch") << "1.1.99" << "1.2.0";
        QTest::newRow("signed") << "-1.0.0" << "0.0.0";
    }

    void ordering()
    {
        QFETCH(QString, lower);
        QFETCH(QString, higher);
        const VersionId a(lower);
        const VersionId b(higher);
        QVERIFY(a < b);
        QVERIFY(b > a);
        QVERIFY(a != b);
        // Guards against an ordering that claims both directions at once, which sorting cannot
        // work with.
        QVERIFY(!(b < a));
    }

    void equalityIgnoresWrittenForm()
    {
        QVERIFY(VersionId("1.19") == VersionId("1.19.0"));
        QVERIFY(VersionId("") == VersionId());
    }

    void travelsInVariants()
    {
        // Looking up by name finds a type only once it is registered, so this stands ahead of the
        // fromType and fromValue calls below.
        const QMetaType type = QMetaType::fromName("Orbel::Util::VersionId");
        QVERIFY(type.isValid());
        QCOMPARE(type, QMetaType::fromType<VersionId>());
        const QVariant a = QVariant::fromValue(VersionId("1.2"));
        const QVariant b = QVariant::fromValue(VersionId("1.2.0"));
        const QVariant c = QVariant::fromValue(VersionId("1.3"));
        // Comparison inside QVariant goes through the operators of the held type, so the versions
        // "1.2" and "1.2.0" are equal here too.
        QVERIFY(a == b);
        QCOMPARE(QVariant::compare(a, c), QPartialOrdering::Less);
        QCOMPARE(a.value<VersionId>().toString(), QStringLiteral("1.2.0"));
    }

    void searchesDocument_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("written");

        // The start element itself is tested first. If it has the tag, the search goes no deeper,
        // even when it carries no version and the result is zero.
        QTest::newRow("root matches") << R"(<map version="3.1"><map version="4.0"/></map>)" << "map" << "3.1.0";
        QTest::newRow("root matches without version")
            << R"(<map><map version="4.0"/></map>)" << "map" << "0.0.0";
        // A match below the start with version zero does not end the search, which goes on to
        // later elements.
        QTest::newRow("first zero passed over")
            << R"(<doc><style version="0.0.0"/><x><style version="1.2"/></x></doc>)" << "style" << "1.2.0";
        // The nested "2" comes before the later "3.0.0", so the first match in reading order wins,
        // not the highest or the shallowest.
        QTest::newRow("depth first, document order")
            << R"(<doc><a><b><style version="2"/></b></a><style version="3.0.0"/></doc>)" << "style" << "2.0";
        // Passing over a zero match passes over its children as well, so the 5.5 inside is not
        // found.
        QTest::newRow("subtree of a zero match skipped")
            << R"(<doc><style version="0"><style version="5.5"/></style></doc>)" << "style" << "0.0.0";
        QTest::newRow("tag names are case-sensitive")
            << R"(<doc><Style version="9"/><style version="1.1.1"/></doc>)" << "style" << "1.1.1";
        QTest::newRow("none found") << R"(<doc><a/><b/></doc>)" << "style" << "0.0.0";
    }

    void searchesDocument()
    {
        QFETCH(QString, xml);
        QFETCH(QString, tag);
        QFETCH(QString, written);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        QCOMPARE(VersionId(document.documentElement(), tag).toString(), written);
    }

    void searchFromDocumentNode()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral(R"(<doc><style version="0.0.0"/><style version="1.2"/></doc>)")));
        // The search also accepts the document node, which has no tag of its own to match. The
        // part count of 2 comes from the "1.2" that was found, not from the zero version before
        // it.
        const VersionId found(document, QStringLiteral("style"));
        QCOMPARE(found.toString(), QStringLiteral("1.2.0"));
        QCOMPARE(found.givenParts(), 2);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestVersionId)
#include "tst_versionid.moc"
