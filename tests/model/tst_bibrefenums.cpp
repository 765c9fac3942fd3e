/*
 * Checks the lookup tables for reference types, fields, sort orders, reference styles and author
 * name algorithms: number to key, key back to number, labels and field lists. Expected values are
 * mostly plain numbers, so renumbering a constant fails here even if the tables still agree with
 * each other. Qt Test runs a _data method first, then its namesake once per row. The class holds
 * no state, so the tests don't depend on their order.
 */
#include "model/bibref/bibutils.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QMetaType>
#include <QSet>
#include <QTest>

using namespace Orbel::BibRefLib;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

class TestBibRefEnums : public QObject
{
    Q_OBJECT

private slots:
    // Every listed type and field reads back from its key; the list holds
    // each type once, in table order.
    void keysRoundTrip()
    {
        const QList<int> types = refTypes();
        QCOMPARE(types.size(), 23);
        // The set drops duplicates, so a repeated type would make it smaller than the list.
        QCOMPARE(QSet<int>(types.cbegin(), types.cend()).size(), 23);
        QCOMPARE(types.first(), int(BibUtils::RefArticle));
        QCOMPARE(types.at(1), int(BibUtils::RefElectronicArticle));
        QCOMPARE(types.last(), int(BibUtils::RefMagazineImage));
        // The numbering has a gap: 23 is unused while 24 is a type. Counting from 1 up to the
        // list's size would hit the gap and miss 24, so callers need the list itself.
        QVERIFY(!types.contains(23));
        for (const int type : types) {
            // Two types sharing a key would fail here, because a key leads back to one number
            // only.
            QCOMPARE(refTypeFromName(refTypeName(type)), type);
            QVERIFY(!refTypeLabel(type).isEmpty());
            QVERIFY(!refTypeDescription(type).isEmpty());
        }
        const QList<int> fields = fieldTypes();
        QCOMPARE(fields.size(), 49);
        for (const int field : fields) {
            QCOMPARE(fieldFromName(fieldName(field)), field);
            QVERIFY(!fieldLabel(field).isEmpty());
            QVERIFY(!fieldHelp(field).isEmpty());
        }
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("field");
        QTest::newRow("article") << "article" << 1 << 0;
        QTest::newRow("capital letter") << "Article" << 0 << 0;
        // A second key for type 19, accepted on reading only: refTypeName(19) gives "filmstill",
        // so the round trip above never covers "film".
        QTest::newRow("film reads as film still") << "film" << 19 << 0;
        QTest::newRow("unpublished") << "unpublished" << 24 << 0;
        QTest::newRow("field key") << "accessdate" << 0 << 32;
        QTest::newRow("report type field") << "type" << 0 << 26;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void lookups()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(int, field);
        // Each key goes through both lookups, so the one it doesn't belong to must answer 0:
        // "accessdate" is no type but field 32, "type" is no type but field 26.
        QCOMPARE(refTypeFromName(key), type);
        QCOMPARE(fieldFromName(key), field);
    }

    void unknownIdsGiveEmptyTexts()
    {
        // 0 is also what a failed key lookup returns, so its result can be passed straight on and
        // yields empty texts.
        for (const int id : { 0, 23, 25, -1 }) {
            QCOMPARE(refTypeName(id), QString());
            QCOMPARE(refTypeLabel(id), QString());
            QCOMPARE(refTypeDescription(id), QString());
            QCOMPARE(refTypeFields(id, false), QList<int>());
        }
        for (const int id : { 0, 50, -1 }) {
            QCOMPARE(fieldName(id), QString());
            QCOMPARE(fieldLabel(id), QString());
            QCOMPARE(fieldHelp(id), QString());
            // 0 is QMetaType::UnknownType.
            QCOMPARE(fieldValueType(id), 0);
            QVERIFY(!fieldIsNameList(id));
            QCOMPARE(sortOrderLabel(id), QString());
            QCOMPARE(refStyleDescription(id), QString());
            QCOMPARE(authorNameAlgorithmLabel(id), QString());
        }
        QCOMPARE(refTypeName(19), QStringLiteral("filmstill"));
        QCOMPARE(refTypeLabel(19), QStringLiteral("Film still photograph"));
    }

    void typeFields_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("requiredOnly");
        // Lists compare element by element, so the order of a type's fields counts as well as
        // their presence: a book gives 9, 24, 21, not ascending numbers.
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("misc requires the month alone") << 8 << true << QList<int>{ 15 };
        QTest::newRow("book, required") << 2 << true << QList<int>{ 5, 9, 24, 21, 27 };
        QTest::newRow("web page, all")
            << 14 << false << QList<int>{ 5, 24, 19, 27, 28, 32, 16, 33 };
        QTest::newRow("film still, all")
            << 19 << false << QList<int>{ 24, 42, 27, 43, 45, 46, 35, 28, 32, 16 };
        QTest::newRow("magazine image, required") << 22 << true << QList<int>{ 34, 24 };
    }
    void typeFields()
    {
        QFETCH(int, type);
        QFETCH(bool, requiredOnly);
        QFETCH(QList<int>, expected);
        QCOMPARE(refTypeFields(type, requiredOnly), expected);
    }

    void fieldTableOrderAndTypes()
    {
        const QList<int> fields = fieldTypes();
        // Compares positions in the table, not numbers: field 15 has to come before field 14.
        const auto before = [&fields](int a, int b) { return fields.indexOf(a) < fields.indexOf(b); };
        QVERIFY(before(15, 14));
        QVERIFY(before(31, 21));
        QVERIFY(before(28, 27) && before(29, 27) && before(30, 27));
        for (const int early : { 47, 48, 49 }) {
            for (const int late : { 44, 46, 45 })
                QVERIFY(before(early, late));
        }
        QCOMPARE(fieldValueType(28), int(QMetaType::QUrl));
        QCOMPARE(fieldValueType(32), int(QMetaType::QDate));
        QCOMPARE(fieldValueType(1), int(QMetaType::QUuid));
        QCOMPARE(fieldValueType(27), int(QMetaType::QString));
        QCOMPARE(fieldValueType(50), 0);
        QList<int> nameLists;
        for (const int field : fields) {
            if (fieldIsNameList(field))
                nameLists << field;
        }
        // Collected in table order, so this also pins the order: 47, 48 and 49 come ahead of 44.
        QCOMPARE(nameLists, (QList<int>{ 5, 6, 9, 21, 34, 41, 43, 47, 48, 49, 44 }));
    }

    void smallTables()
    {
        QCOMPARE(sortOrders(), (QList<int>{ 1, 2 }));
        // The flag makes no difference for sort orders; both calls give the same list.
        QCOMPARE(sortOrders(true), (QList<int>{ 1, 2 }));
        QCOMPARE(refStyles(true), (QList<int>{ 1, 2 }));
        QCOMPARE(authorNameAlgorithms(), (QList<int>{ 1, 2, 3, 4, 5, 6 }));
        QCOMPARE(sortOrderLabel(2), QStringLiteral("By Author & Year"));
        QCOMPARE(refStyleLabel(1), QStringLiteral("Indexed"));
        QCOMPARE(authorNameAlgorithmName(6), QStringLiteral("lastnameinitialsifnotuniquefirstname"));
        // Algorithm names match by exact case too, and no match gives 0.
        QCOMPARE(authorNameAlgorithmFromName(QStringLiteral("LastName")), 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestBibRefEnums)
#include "tst_bibrefenums.moc"
