/*
 * Checks the typed view options against the settings store beneath them: defaults, writes skipped
 * for equal values, typed change signals, texts stored for enumerations, and the reset. Each test
 * gets a new store and a container built on it. Tests write through the container's setters, then
 * read back either through its getters or straight from the store, where the raw value shows what
 * was really kept. Signals are watched at two levels, as untyped changes on the store and as typed
 * ones on the signaller.
 */
#include "core/options/mmviewoptionscontainer.h"
#include "core/options/mmviewoptionssignaller.h"
#include "core/options/mmviewvariables.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::MMViewOptionsUI::MMViewOptionsContainer;
using Orbel::MMViewOptionsUI::MMViewOptionsSignaller;
using Orbel::UIUtil::SettingsVariableContainerSingleton;

class TstMMViewOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStart();
    void settersWriteOnlyChanges();
    void signalsCarryTypedValues();
    void enumerationTexts();
    void restrictIsAlwaysOff();
    void restoreDefaultsKeepsTwo();
    void programWideAccessor();

private:
    // Borrowed: init() sets it anew for each test, because cleanup() destroys the singletons.
    SettingsVariableContainerSingleton* m_store = nullptr;
    std::unique_ptr<MMViewOptionsContainer> m_options;
};

void TstMMViewOptions::init()
{
    Orbel::Util::Settings::create();
    m_store = SettingsVariableContainerSingleton::create();
    // The container takes both the store and its declaration table, so the store has to exist
    // first.
    m_options = std::make_unique<MMViewOptionsContainer>(m_store, m_store->declarationTable());
}

void TstMMViewOptions::cleanup()
{
    // The container was built on the store, so it goes before the singletons are destroyed.
    m_options.reset();
    Orbel::Util::Singleton::destroyAll();
    // Empties the user's INI settings for this application, so that firstStart() does not depend
    // on what an earlier test saved.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void TstMMViewOptions::firstStart()
{
    QCOMPARE(m_options->ideaMaxIconSize(), 512);
    QCOMPARE(m_options->ideaIconBrightness(), 0.7);
    QVERIFY(m_options->ideaIconInBackground());
    QVERIFY(m_options->autoTransparencyIdeaIcon());
    QCOMPARE(m_options->linkByHoverTime(), 5);
    QCOMPARE(m_options->minZoomFactor(), 0.05);
    QCOMPARE(m_options->maxZoomFactor(), 4.0);
    QVERIFY(m_options->animateOpacityOfSelectedItems());
    QVERIFY(m_options->useDropShadowEffect());
    QCOMPARE(m_options->dropShadowBlurRadius(), 5.0);
    QCOMPARE(m_options->dropShadowOffset(), QPointF(1.0, 1.0));
    QVERIFY(m_options->highlightCentralIdea());
    QVERIFY(m_options->miniCanvasViewEnabled());
    QVERIFY(!m_options->miniCanvasViewAlwaysVisible());
    // The getter returns an int and QCOMPARE wants equal types, hence the cast.
    QCOMPARE(m_options->miniCanvasViewCorner(), int(Qt::BottomLeftCorner));
    QCOMPARE(m_options->miniCanvasViewRelativeSize(), 1);
    QCOMPARE(m_options->miniCanvasViewVisibleSeconds(), 10);
    // Declared once for the store, with the misspelt key kept.
    QVERIFY(m_store->declarationTable()->contains(QStringLiteral("dropshaddowoffset")));
    QCOMPARE(m_store->declaration(QStringLiteral("maxzoomfactor")).group(), 5);
    QVERIFY(m_store->declaration(QStringLiteral("maxzoomfactor")).isExported());
}

void TstMMViewOptions::settersWriteOnlyChanges()
{
    MMViewOptionsSignaller* signaller = m_options->signaller();
    QVERIFY(signaller);
    QCOMPARE(signaller->objectName(), QStringLiteral("mmviewoptionssignaller"));
    QCOMPARE(m_options->signaller(), signaller);
    // The signal is overloaded; this picks the form that carries the group number and the key.
    QSignalSpy changes(m_store, qOverload<int, const QString&>(&SettingsVariableContainerSingleton::variableChanged));

    // These five values equal the defaults checked in firstStart(), so none of them may reach the
    // store.
    m_options->setMaxZoomFactor(4.0);
    m_options->setMiniCanvasViewCorner(Qt::BottomLeftCorner);
    m_options->setMiniCanvasViewRelativeSize(1);
    // The y value is off by 1e-13, less than the relative 1e-12 that Qt's fuzzy comparison of
    // doubles tolerates, so the point must count as unchanged.
    m_options->setDropShadowOffset(QPointF(1.0, 1.0 + 1e-13));
    m_options->setLinkByHoverTime(5);
    QCOMPARE(changes.count(), 0);

    m_options->setMaxZoomFactor(3.5);
    QCOMPARE(changes.count(), 1);
    // A stored value that is not a number always counts as different.
    m_store->setVariable(QStringLiteral("minzoomfactor"), QStringLiteral("minzoomfactor"), QStringLiteral("lots"));
    // Drops whatever the direct write above announced, so the next count belongs to
    // setMinZoomFactor() alone.
    changes.clear();
    // Zero is the telling value: "lots" converts to 0.0 as well, so comparing only the converted
    // numbers would find no change and leave the text in the store.
    m_options->setMinZoomFactor(0.0);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m_options->minZoomFactor(), 0.0);
}

void TstMMViewOptions::signalsCarryTypedValues()
{
    MMViewOptionsSignaller* signaller = m_options->signaller();
    QSignalSpy corner(signaller, &MMViewOptionsSignaller::miniCanvasViewCornerChanged);
    QSignalSpy size(signaller, &MMViewOptionsSignaller::miniCanvasViewRelativeSizeChanged);
    QSignalSpy offset(signaller, &MMViewOptionsSignaller::dropShadowOffsetChanged);
    QSignalSpy zoom(signaller, &MMViewOptionsSignaller::maxZoomFactorChanged);
    QSignalSpy central(signaller, &MMViewOptionsSignaller::highlightCentralIdeaChanged);

    // Each new value differs from its default, for example 4.0 to 8.0 for the zoom, since an equal
    // value would be skipped and emit nothing.
    m_options->setMiniCanvasViewCorner(Qt::TopRightCorner);
    m_options->setMiniCanvasViewRelativeSize(2);
    m_options->setDropShadowOffset(QPointF(2.5, -1.0));
    m_options->setMaxZoomFactor(8.0);
    m_options->setHighlightCentralIdea(false);
    QCOMPARE(corner.count(), 1);
    QCOMPARE(corner.first().at(0).toInt(), int(Qt::TopRightCorner));
    QCOMPARE(size.first().at(0).toInt(), 2);
    QCOMPARE(offset.first().at(0).toPointF(), QPointF(2.5, -1.0));
    QCOMPARE(zoom.first().at(0).toDouble(), 8.0);
    QCOMPARE(central.first().at(0).toBool(), false);

    // Another group's change emits nothing.
    QSignalSpy any(signaller, &MMViewOptionsSignaller::maxZoomFactorChanged);
    // The key is right but the group is 7, while firstStart() finds this variable in group 5. The
    // signaller must therefore look at the group and not only at the key.
    emit m_store->variableChanged(7, QStringLiteral("maxzoomfactor"));
    QCOMPARE(any.count(), 0);
}

void TstMMViewOptions::enumerationTexts()
{
    m_options->setMiniCanvasViewCorner(Qt::BottomRightCorner);
    QCOMPARE(m_store->variable(QStringLiteral("minicanvasviewcorner")).toString(), QStringLiteral("bottomright"));
    // 42 is no Qt::Corner, whose values run from 0 to 3; the setter falls back to the top left
    // text.
    m_options->setMiniCanvasViewCorner(42);
    QCOMPARE(m_store->variable(QStringLiteral("minicanvasviewcorner")).toString(), QStringLiteral("topleft"));
    m_options->setMiniCanvasViewRelativeSize(0);
    QCOMPARE(m_store->variable(QStringLiteral("minicanvasviewrelativesize")).toString(), QStringLiteral("small"));

    // Unknown texts read back differently for the two options: the corner becomes 0, which is
    // Qt::TopLeftCorner, while the size becomes -1.
    m_store->setVariable(QStringLiteral("minicanvasviewcorner"), QStringLiteral("minicanvasviewcorner"),
                         QStringLiteral("middle"));
    m_store->setVariable(QStringLiteral("minicanvasviewrelativesize"), QStringLiteral("minicanvasviewrelativesize"),
                         QStringLiteral("enormous"));
    QCOMPARE(m_options->miniCanvasViewCorner(), 0);
    QCOMPARE(m_options->miniCanvasViewRelativeSize(), -1);
}

void TstMMViewOptions::restrictIsAlwaysOff()
{
    m_options->setRestrictIdeaIconSize(true);
    // Store and getter are checked apart because they differ: after both calls the store holds
    // true and the getter answers false.
    QCOMPARE(m_store->variable(QStringLiteral("restrictideaiconsize")).toBool(), true);
    m_options->setRestrictIdeaIconSize(false);
    QCOMPARE(m_store->variable(QStringLiteral("restrictideaiconsize")).toBool(), true);
    QVERIFY(!m_options->restrictIdeaIconSize());
}

void TstMMViewOptions::restoreDefaultsKeepsTwo()
{
    // All four options leave their defaults first. The reset brings back the zoom (9.0 to 4.0) and
    // the seconds (3 to 10), but 12 and false must survive it.
    m_options->setLinkByHoverTime(12);
    m_options->setAnimateOpacityOfSelectedItems(false);
    m_options->setMaxZoomFactor(9.0);
    m_options->setMiniCanvasViewVisibleSeconds(3);
    m_options->restoreDefaults();
    QCOMPARE(m_options->linkByHoverTime(), 12);
    QVERIFY(!m_options->animateOpacityOfSelectedItems());
    QCOMPARE(m_options->maxZoomFactor(), 4.0);
    QCOMPARE(m_options->miniCanvasViewVisibleSeconds(), 10);
}

void TstMMViewOptions::programWideAccessor()
{
    QCOMPARE(Orbel::MMViewOptionsUI::mmViewOptions(), nullptr);
    // Only a raw pointer is handed over; m_options stays the owner. Destroying the container must
    // therefore clear the accessor, or it would dangle.
    Orbel::MMViewOptionsUI::setMMViewOptions(m_options.get());
    QCOMPARE(Orbel::MMViewOptionsUI::mmViewOptions(), m_options.get());
    m_options.reset();
    QCOMPARE(Orbel::MMViewOptionsUI::mmViewOptions(), nullptr);
}

ORBEL_TEST_MAIN(TstMMViewOptions)

#include "tst_mmviewoptions.moc"
