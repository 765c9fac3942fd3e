/*
 * Checks the values the program starts with: theme colours, file type descriptors, product texts
 * and the Zotero client credentials. Colours are compared through a table with one row for each
 * slot from 0 to 24, the rest by direct comparison with literals. Tests that need singletons
 * create them at their start, and cleanup destroys them after each test, so no test builds on what
 * another one set.
 */
#include "app/applicationdefaults.h"
#include "app/productdata.h"
#include "app/productinfosetting.h"
#include "app/zoterocredentials.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/themecolors.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QColor>
#include <QTest>

using Orbel::ProductInfo::ProductInfoSetting;

class TstDefaults : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void themeColors_data();
    void themeColors();
    void fileTypeDescriptors();
    void productInformation();
    void zoteroCredentials();
};

void TstDefaults::cleanup()
{
    // QtTest calls this after each data row as well, so every themeColors row applies the defaults
    // with fresh singletons.
    Orbel::Util::Singleton::destroyAll();
}

void TstDefaults::themeColors_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QColor>("color");

    const QColor accent(0xF7, 0xB2, 0x80);
    // The fourth argument is the alpha channel: 0x80 is 128 of 255. It is what sets slot 0 apart
    // from the plain accent of slots 1, 2, 3 and 11.
    QTest::newRow("0: accent at half opacity") << 0 << QColor(0xF7, 0xB2, 0x80, 0x80);
    for (const int slot : { 1, 2, 3, 11 })
        QTest::addRow("%d: accent", slot) << slot << accent;
    for (const int slot : { 4, 5 })
        QTest::addRow("%d: light accent", slot) << slot << QColor(0xFA, 0xD3, 0xB7);
    for (const int slot : { 6, 8, 9, 10, 13, 16 })
        QTest::addRow("%d: black", slot) << slot << QColor(Qt::black);
    for (const int slot : { 7, 14 })
        QTest::addRow("%d: dark grey", slot) << slot << QColor(0x47, 0x47, 0x4d);
    QTest::newRow("12: white") << 12 << QColor(Qt::white);
    QTest::newRow("15") << 15 << QColor(0xB3, 0xA9, 0xA2);
    QTest::newRow("17") << 17 << QColor(0x59, 0x58, 0x57);
    QTest::newRow("24") << 24 << QColor(0xef, 0xef, 0xef);
    // A default-constructed QColor is invalid and stands here for a slot that has no colour.
    for (int slot = 18; slot <= 23; ++slot)
        QTest::addRow("%d: unset", slot) << slot << QColor();
}

void TstDefaults::themeColors()
{
    QFETCH(int, slot);
    QFETCH(QColor, color);
    Orbel::OrbelApp::applyApplicationDefaults();
    const QColor actual = Orbel::UIUtil::themeColor(slot);
    // Validity is compared first because an invalid QColor still yields opaque black from rgba().
    // With the second check alone, an unset slot could pass for a black one.
    QCOMPARE(actual.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(actual.rgba(), color.rgba());
}

void TstDefaults::fileTypeDescriptors()
{
    QCOMPARE(Orbel::OrbelApp::documentFileTypeDescriptor(),
             (QStringList{ QStringLiteral("vlod"), QStringLiteral("Conflora.Document"),
                           QStringLiteral("application/x-conflora-doc") }));
    QCOMPARE(Orbel::OrbelApp::templateFileTypeDescriptor(),
             (QStringList{ QStringLiteral("vlot"), QStringLiteral("Conflora.Template"),
                           QStringLiteral("application/x-conflora-template") }));
}

void TstDefaults::productInformation()
{
    ProductInfoSetting* info = ProductInfoSetting::create();
    QCOMPARE(info->product(), int(Orbel::ProductInfo::NoProduct));
    QVERIFY(info->productFamilyName().isEmpty());
    // Without a product the addresses are empty, so the link and the e-mail line have nothing in
    // them. Only the start of the text is pinned; what follows may change freely.
    QVERIFY(info->supportInformation().startsWith(QLatin1String(
        "<html><body><b>Support Information:</b><br>support website: <a href=\"\"></a><br>support email: <br>")));

    info->setProduct(Orbel::ProductInfo::OrbelProduct);
    QCOMPARE(info->productFamilyName(), QStringLiteral("Orbel"));
    QCOMPARE(info->productTitle(), QStringLiteral("Orbel"));
    QVERIFY(info->supportInformation().contains(QLatin1String("<b>Help->About Orbel...</b>")));
    // Orbel publishes no contact addresses and has no download server.
    QVERIFY(info->supportWebAddress().isEmpty());
    QVERIFY(info->purchaseAddress().isEmpty());
    QVERIFY(info->downloadBaseUrl().isEmpty());
    QCOMPARE(info->publisherIndex(), 0);
}

void TstDefaults::zoteroCredentials()
{
    Orbel::Util::Settings::create();
    auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
    // The result is kept by value, so it still holds the built-in pair after the setting is
    // changed below. The later check therefore has to ask again.
    const Orbel::OrbelApp::ZoteroClientCredentials builtIn = Orbel::OrbelApp::zoteroClientCredentials();
    QCOMPARE(builtIn.key, QStringLiteral("e8b1c07d2f6a5b93e0c4"));
    QCOMPARE(builtIn.secret, QStringLiteral("d37a48d01fcc0fdc243d"));
    QVERIFY(Orbel::OrbelApp::zoteroClientKeySetting.isTransient());
    QVERIFY(!Orbel::OrbelApp::zoteroClientSecretSetting.isExported());

    // An installation replaces them through the settings.
    store->setVariable(Orbel::OrbelApp::zoteroClientKeySetting, QStringLiteral("0123456789abcdef0123"));
    QCOMPARE(Orbel::OrbelApp::zoteroClientCredentials().key, QStringLiteral("0123456789abcdef0123"));
    // The key has a value by now, yet the export must not even mention its setting. Joining the
    // lines first lets one search cover the whole export.
    QVERIFY(!store->exportXml().join(QString()).contains(QLatin1String("zoteroclient")));
}

ORBEL_TEST_MAIN(TstDefaults)

#include "tst_defaults.moc"
