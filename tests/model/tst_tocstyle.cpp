/*
 * Pins down how TOCStyle is written to and read from XML and when its setters signal a change.
 * Each test starts from a default style, alters it through setters or an XML string, and checks
 * the getters, the spies or the XML it writes. The maps from idea kind to true or false get the
 * closest look, since kinds are numbers in memory but names in the XML.
 */
#include "model/style/tocstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
namespace Types = Orbel::Document::IdeaNodeTypes;

class TestTOCStyle : public QObject
{
    Q_OBJECT

private slots:
    void writesKindMapsByKey()
    {
        const TOCStyle style;
        QDomDocument document;
        document.setContent(style.toXmlString());
        const QDomElement element = document.documentElement();
        QCOMPARE(element.attribute(QStringLiteral("version")), QStringLiteral("2.0.0"));
        // The pairs come out in alphabetical order of their names, with no ";" after the last one.
        const QString kinds = QStringLiteral("bib:true;bibref:false;hyperlink:false;image:false;loi:true;lot:true;"
                                             "table:false;text:true;toc:true");
        QCOMPARE(element.attribute(QStringLiteral("includeideatype")), kinds);
        QCOMPARE(element.attribute(QStringLiteral("ideatypeuseslabel")), kinds);
        QCOMPARE(element.attribute(QStringLiteral("indenttoclevel")), QStringLiteral("0"));
        QCOMPARE(element.attribute(QStringLiteral("pagecolumnwidth")), QStringLiteral("10"));
    }

    void kindsOutsideTheMap()
    {
        TOCStyle style;
        QVERIFY(!style.includeIdeaTypeInTOC(TOCStyle::IdeaNodeType(3)));
        QSignalSpy changes(&style, &TOCStyle::includeIdeaTypeInTOCChanged);
        // Entered as false first, silently.
        style.setIncludeIdeaTypeInTOC(TOCStyle::IdeaNodeType(3), false);
        // A missing kind already reads as false, so setting false changes nothing a listener could
        // see.
        QCOMPARE(changes.size(), 0);
        style.setIncludeIdeaTypeInTOC(TOCStyle::IdeaNodeType(512), true);
        QCOMPARE(changes.size(), 1);
        // The entry has nothing before its colon and stands ahead of the named kinds.
        QVERIFY(style.toXmlString().contains(QLatin1String("includeideatype=\":true;")));

        TOCStyle read;
        read.readXmlString(style.toXmlString());
        // Reading back leaves the nine named kinds; the nameless entry adds none.
        QCOMPARE(read.includeIdeaTypeInTOCList().size(), 9);
        style.setIncludeIdeaTypeInTOC(Types::Text, true);
        QCOMPARE(changes.size(), 1);
    }

    void readingRules_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("textListed");
        QTest::addColumn<bool>("indent");
        QTest::addColumn<int>("wordCountLevel");
        QTest::addColumn<int>("maxLevel");
        // A single pair without ";" is one entry named "default".
        QTest::newRow("single pair") << "includeideatype=\"text:false\"" << true << false << 1 << 0;
        // The trailing ";" is what makes this a list of pairs, so here text is really switched
        // off.
        QTest::newRow("single pair and ;") << "includeideatype=\"text:false;\"" << false << false << 1 << 0;
        // Names must match in case: "Text" leaves text as it was.
        QTest::newRow("other letter case") << "includeideatype=\"Text:false;toc:false\"" << true << false << 1 << 0;
        // The flag is read as a number. The word "true" does not switch it on, while 2 in the next
        // row does.
        QTest::newRow("indent true as text") << "indenttoclevel=\"true\"" << true << false << 1 << 0;
        QTest::newRow("indent 2") << "indenttoclevel=\"2\" maxtoclevel=\"4\"" << true << true << 1 << 4;
        QTest::newRow("word count level") << "showwordcountmaxlevel=\"3\"" << true << false << 3 << 0;
    }
    void readingRules()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, textListed);
        QFETCH(bool, indent);
        QFETCH(int, wordCountLevel);
        QFETCH(int, maxLevel);
        TOCStyle style;
        // An attribute that is left out keeps its default, so a row needs to name only what it
        // tests.
        style.readXmlString(QStringLiteral("<TOCStyle %1/>").arg(attributes));
        QCOMPARE(style.includeIdeaTypeInTOC(Types::Text), textListed);
        QCOMPARE(style.indentTOCLevel(), indent);
        QCOMPARE(style.showWordCountMaxLevel(), wordCountLevel);
        QCOMPARE(style.maxTOCLevel(), maxLevel);
        QVERIFY(!style.dropTrailingDotInTOC());
    }

    void listSlotsApplyInOrder()
    {
        TOCStyle style;
        QSignalSpy changes(&style, &TOCStyle::ideaTypeUsesLabelChanged);
        style.setIdeaTypeUsesLabelList({ { Types::Image, true }, { Types::Image, false }, { Types::Text, true } });
        // Image starts as false, so true and then false are two changes. Text is true already and
        // adds none.
        QCOMPARE(changes.size(), 2);
        QVERIFY(!style.ideaTypeUsesLabel(Types::Image));

        TOCStyle copy;
        style.setUseFullLabelNumberInTOC(false);
        QSignalSpy labels(&copy, &TOCStyle::useFullLableNumberInTOCChanged);
        copy.copyFrom(&style);
        // copyFrom() signals the property that differs between the two styles, once.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(copy.toXmlString(), style.toXmlString());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTOCStyle)
#include "tst_tocstyle.moc"
