/*
 * Checks the key text that describes a screen layout and the test whether a rectangle lies on a
 * screen, both against a fixed pair of virtual screens. main puts the platform choice into the
 * environment before it constructs the application, because Qt picks its platform plugin at that
 * point. The tests then query the live QGuiApplication, so the numbers they expect follow from the
 * JSON layout.
 */
#include "core/uiutil/screenconfiguration.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QGuiApplication>
#include <QScreen>

using namespace Orbel::UIUtil;

// Runs on two offscreen screens side by side: 1920x1080 at the origin and
// 1280x1024 to its right.
class TestScreenConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void key()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // br is the inclusive corner, as QRect::bottomRight gives it: 1920 pixels from 0 end at
        // 1919, and 1280 pixels from 1920 end at 3199.
        QCOMPARE(screenConfigurationKey(),
                 QStringLiteral("sc=2,{i=0,tl={0,0},br={1919,1079}},{i=1,tl={1920,0},br={3199,1023}}"));
    }

    void rectOnAnyScreen_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("first screen") << QRect(100, 100, 800, 600) << true;
        QTest::newRow("whole first screen") << QRect(0, 0, 1920, 1080) << true;
        QTest::newRow("second screen") << QRect(2000, 500, 1000, 500) << true;
        // Covers x 1800 to 2199, across the seam at 1920. No single screen holds it whole, so it
        // counts as off screen although all of it is visible.
        QTest::newRow("spans both") << QRect(1800, 100, 400, 300) << false;
        QTest::newRow("below the second") << QRect(2000, 1000, 100, 100) << false;
        QTest::newRow("off every screen") << QRect(-50, 0, 100, 100) << false;
    }

    void rectOnAnyScreen()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, onScreen);
        QCOMPARE(isRectOnAnyScreen(rect), onScreen);
    }
};

int main(int argc, char* argv[])
{
    Orbel::Test::prepareEnvironment();
    const QString screens = Orbel::Test::testDataFolder() + QStringLiteral("/screenconfiguration/twoscreens.json");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QGuiApplication app(argc, argv);
    Orbel::Test::prepareApplication();
    TestScreenConfiguration tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_screenconfiguration.moc"
