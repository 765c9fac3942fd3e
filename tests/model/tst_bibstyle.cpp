#include "model/style/bibstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QtTest>

using namespace Orbel::Document;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

class TestBibStyle : public QObject
{
    Q_OBJECT

private slots:
    void newStyle()
    {
        const BibStyle style;
        QCOMPARE(style.description(), QStringLiteral("Default Harvard Style"));
        QDomDocument document;
        document.setContent(style.toXmlString());
        const QDomElement element = document.documentElement();
        QCOMPARE(element.tagName(), QStringLiteral("BibStyle"));
        QCOMPARE(element.attribute(QStringLiteral("version")), QStringLiteral("1.4.0"));
        QCOMPARE(element.attribute(QStringLiteral("refstyle")), QStringLiteral("harvard"));
        QCOMPARE(element.attribute(QStringLiteral("listsortedby")), QStringLiteral("authoryear"));
        QCOMPARE(element.attribute(QStringLiteral("authoralgorithm")), QStringLiteral("lastnameifnotuniqueinitials"));
        QCOMPARE(element.attribute(QStringLiteral("etalauthor")), QStringLiteral(" et al."));
        QCOMPARE(element.attribute(QStringLiteral("intextquotestyle")), QStringLiteral("<i>\"%quote%\"</i>"));
    }

    // The first attributes are read always; those added later only when
    // present.
    void elementWithOnlyNameAndDescription()
    {
        BibStyle style;
        style.setInListIndent(12);
        style.readXmlString(QStringLiteral("<BibStyle name=\"n\" description=\"d\"/>"));
        QCOMPARE(style.bibTitle(), QString());
        QCOMPARE(style.dateFormat(), QString());
        QCOMPARE(int(style.sortOrder()), 0);
        QCOMPARE(int(style.refStyle()), 0);
        QCOMPARE(style.maxNoAuthorsInText(), 0);
        QVERIFY(!style.sortAuthorsInRef());
        QCOMPARE(style.inListIndent(), 12);
        QCOMPARE(style.authorNameAlgorithm(), BibUtils::LastNameIfNotUniqueInitials);
        QCOMPARE(style.inTextQuoteStyleString(), QStringLiteral("<i>\"%quote%\"</i>"));
    }

    void keysOfTheEnumerations_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("sortOrder");
        QTest::newRow("index") << "index" << 1;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("other case") << "Index" << 0;
    }
    void keysOfTheEnumerations()
    {
        QFETCH(QString, value);
        QFETCH(int, sortOrder);
        BibStyle style;
        style.readXmlString(QStringLiteral("<BibStyle listsortedby=\"%1\"/>").arg(value));
        QCOMPARE(int(style.sortOrder()), sortOrder);
        style.setSortOrder(QStringLiteral("authoryear"));
        QCOMPARE(style.sortOrder(), BibUtils::SortByAuthorYear);
    }

    void copyOfAnEqualStyleEmitsNothing()
    {
        BibStyle style;
        const BibStyle other;
        QSignalSpy titles(&style, &BibStyle::bibTitleChanged);
        QSignalSpy styles(&style, &BibStyle::refStyleChanged);
        style.copyFrom(&other);
        QCOMPARE(titles.size() + styles.size(), 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestBibStyle)
#include "tst_bibstyle.moc"
