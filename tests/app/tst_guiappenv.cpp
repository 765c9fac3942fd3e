/*
 * Checks GUIAppEnv, which holds product texts, reads user settings and keeps the page set-up of
 * the printer. Each test starts with new Settings and a new GUIAppEnv from init, and cleanup
 * destroys both and clears the stored values. The tests cover defaults first and then changes,
 * including which values are read again at each call and which only once. One test runs without
 * Settings, and the printer test adapts to whether the machine has a printer.
 */
#include "core/uiutil/guiappenv.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using Orbel::UIUtil::GUIAppEnv;

class TstGUIAppEnv : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void productTexts();
    void userSettings();
    void withoutStore();
    void printerDefaults();
};

void TstGUIAppEnv::init()
{
    Orbel::Util::Settings::create();
    GUIAppEnv::create();
}

void TstGUIAppEnv::cleanup()
{
    Orbel::Util::Singleton::destroyAll();
    // Destroying the singletons does not touch the settings on disk, so the values written by
    // userSettings are cleared here.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void TstGUIAppEnv::productTexts()
{
    GUIAppEnv* environment = GUIAppEnv::Instance();
    QCOMPARE(environment->productFamilyName(), QStringLiteral("Unknown"));
    QCOMPARE(environment->productName(), QStringLiteral("Unknown"));
    QVERIFY(environment->copyright().isEmpty());
    environment->setCopyright(QStringLiteral("(c) 2024 A, (c) 2025 B, (C) C"));
    // Every "(c)" in lower case becomes the HTML entity, while the capital "(C)" stays as it is.
    QCOMPARE(environment->copyrightHtml(), QStringLiteral("&copy; 2024 A, &copy; 2025 B, (C) C"));
    environment->setProductFamilyName(QStringLiteral("Orbel"));
    QCOMPARE(environment->productFamilyName(), QStringLiteral("Orbel"));
    QVERIFY(!environment->reservedFlag());
}

void TstGUIAppEnv::userSettings()
{
    QSettings* store = Orbel::Util::Settings::userSettings();
    GUIAppEnv* environment = GUIAppEnv::Instance();
    // Nothing is stored yet, so this is the default. The changed value below is seen at once,
    // which means that this setting is read at each call.
    QVERIFY(environment->showSplashScreen());
    store->setValue(QStringLiteral("ShowSplashScreen"), false);
    QVERIFY(!environment->showSplashScreen());

    // The number is stored as text, as an INI file would hand it back, and must still be converted
    // to 350.
    store->setValue(QStringLiteral("DoubleClickInterval"), QStringLiteral("350"));
    QCOMPARE(environment->doubleClickInterval(), 350);
    store->setValue(QStringLiteral("DoubleClickInterval"), QStringLiteral("900"));
    QCOMPARE(environment->doubleClickInterval(), 350); // read once

    environment->setLanguageCode(QStringLiteral("en"));
    QCOMPARE(environment->languageList(), QStringList{ QStringLiteral("en") });
    environment->setLanguageCode(QStringLiteral("de_DE"));
    // The list goes from the exact locale to the bare language and ends with English as the
    // fallback. For "en" alone, as above, English is not listed twice.
    QCOMPARE(environment->languageList(),
             (QStringList{ QStringLiteral("de_DE"), QStringLiteral("de"), QStringLiteral("en") }));
}

void TstGUIAppEnv::withoutStore()
{
    Orbel::Util::Singleton::destroyAll();
    // init has already made both singletons, so they are destroyed first and only GUIAppEnv comes
    // back. Without a settings store, the defaults apply and the interval is Qt's own.
    GUIAppEnv* environment = GUIAppEnv::create();
    QVERIFY(environment->showSplashScreen());
    QCOMPARE(environment->doubleClickInterval(), QApplication::doubleClickInterval());
}

void TstGUIAppEnv::printerDefaults()
{
    GUIAppEnv* environment = GUIAppEnv::Instance();
    QSignalSpy changed(environment, &GUIAppEnv::printOptionsChanged);
    QVERIFY(environment->printer());
    // Whether this machine has a printer decides the answers: without one
    // the page set-up reads A4 portrait and cannot be changed.
    if (!environment->printerAvailable()) {
        QCOMPARE(environment->paperSize(), QPageSize::A4);
        QCOMPARE(environment->pageOrientation(), 0);
        environment->setPaperSize(QPageSize::Letter);
        environment->setPageOrientation(1);
        // The setters were called with other values, but without a printer they change nothing and
        // send no signal.
        QCOMPARE(environment->paperSize(), QPageSize::A4);
        QCOMPARE(changed.count(), 0);
        return;
    }
    // Setting the value that is already there must not send the signal.
    environment->setPaperSize(environment->paperSize());
    QCOMPARE(changed.count(), 0);
    // The new size is chosen to differ from the current one, whatever the machine's printer starts
    // with, so exactly one signal is due. The spy keeps counting, hence 2 after the orientation
    // changes.
    environment->setPaperSize(environment->paperSize() == QPageSize::A4 ? QPageSize::Letter : QPageSize::A4);
    QCOMPARE(changed.count(), 1);
    environment->setPageOrientation(environment->pageOrientation() == 0 ? 1 : 0);
    QCOMPARE(changed.count(), 2);
}

ORBEL_TEST_MAIN(TstGUIAppEnv)

#include "tst_guiappenv.moc"
