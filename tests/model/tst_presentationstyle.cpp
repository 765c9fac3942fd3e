#include "model/style/ideamapstyle.h"
#include "model/style/presentationstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QtTest>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;

class TestPresentationStyle : public QObject
{
    Q_OBJECT

private slots:
    void newStyleWrites()
    {
        IdeaMapStyle::setThreeDViewEnabled(true);
        const PresentationStyle style;
        IdeaMapStyle::setThreeDViewEnabled(false);
        QDomDocument document;
        document.setContent(style.toXmlString());
        const QDomElement element = document.documentElement();
        QCOMPARE(element.attribute(QStringLiteral("version")), QStringLiteral("1.2.0"));
        QCOMPARE(element.attribute(QStringLiteral("highlightcurrentideacolor")), QStringLiteral("#000000"));
        QCOMPARE(element.attribute(QStringLiteral("ideawait")), QStringLiteral("30"));
        QCOMPARE(element.attribute(QStringLiteral("controlpanelposition")), QStringLiteral("topleft"));
        QCOMPARE(element.attribute(QStringLiteral("use3dtilt")), QStringLiteral("true"));
        QCOMPARE(element.attribute(QStringLiteral("splitterlayout")), QStringLiteral("maptext"));
        QCOMPARE(element.attribute(QStringLiteral("iconsize")), QStringLiteral("normal"));
        QCOMPARE(element.attribute(QStringLiteral("textviewscalepercent")), QStringLiteral("100"));
        QVERIFY(!PresentationStyle().presentationUse3DTilt());
    }

    // The first fifteen attributes are read always, the later six only
    // when present.
    void elementWithoutAttributes()
    {
        PresentationStyle style;
        style.setPresentationControlPanelPosition(Enums::PanelBottomRight);
        style.setPresentationIconSize(Orbel::UIUtil::IconSizeEnum::Huge);
        style.readXmlString(QStringLiteral("<PresentationStyle/>"));
        QVERIFY(!style.presentationUseFullScreen());
        QVERIFY(!style.presentationUseRotation());
        QCOMPARE(style.presentationIdeaWait(), 0);
        QCOMPARE(style.presentationControlPanelPosition(), Enums::PanelTopLeft);
        QCOMPARE(style.presentationIconSize(), Orbel::UIUtil::IconSizeEnum::Huge);
        QVERIFY(style.presentationShowTextView());
        QCOMPARE(style.presentationTextViewScalePercent(), 100);
    }

    void keysThatAreNoKeys_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("iconSize");
        QTest::newRow("middle panel") << "controlpanelposition=\"middle\"" << 0 << 2;
        QTest::newRow("Huge icons") << "controlpanelposition=\"bottomleft\" iconsize=\"Huge\"" << 2 << -1;
    }
    void keysThatAreNoKeys()
    {
        QFETCH(QString, attributes);
        QFETCH(int, panel);
        QFETCH(int, iconSize);
        PresentationStyle style;
        style.readXmlString(QStringLiteral("<PresentationStyle %1/>").arg(attributes));
        QCOMPARE(int(style.presentationControlPanelPosition()), panel);
        QCOMPARE(int(style.presentationIconSize()), iconSize);
    }

    void panelPositionIsNeverNone()
    {
        PresentationStyle style;
        QSignalSpy positions(&style, &PresentationStyle::presentationControlPanelPositionChanged);
        style.setPresentationControlPanelPosition(Enums::ControlPanelPosition(-1));
        QCOMPARE(positions.size(), 0);
        style.setPresentationControlPanelPosition(Enums::PanelBottomRight);
        style.setPresentationControlPanelPosition(Enums::ControlPanelPosition(-1));
        QCOMPARE(positions.size(), 2);
        QCOMPARE(positions.at(1).at(0).toInt(), 0);

        PresentationStyle copy;
        QSignalSpy any(&copy, &PresentationStyle::presentationLoopChanged);
        copy.copyFrom(&style);
        QCOMPARE(any.size(), 0);
        QCOMPARE(copy.toXmlString(), style.toXmlString());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestPresentationStyle)
#include "tst_presentationstyle.moc"
