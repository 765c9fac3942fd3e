// The four small map settings dialogs and the "Ideamap View" options page:
// the dialogs show the view's value, send each change at once and delete
// themselves on close; the page shows and stores the map view options.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "mapview/dialogs/centralideasettingsdialog.h"
#include "mapview/dialogs/linkstylesettingsdialog.h"
#include "mapview/dialogs/linkwidthsettingsdialog.h"
#include "mapview/dialogs/lockeditemssettingsdialog.h"
#include "mapview/settings/mmviewoptionsdialog.h"
#include "model/settings/documentoptionscontainer.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <memory>

using Orbel::MMViewOptionsUI::MMViewOptionsContainer;
using Orbel::MMViewOptionsUI::MMViewOptionsDialog;
using Orbel::MMViewOptionsUI::MMViewOptionsSubDialogFactory;
using Orbel::UIUtil::SettingsVariableContainerSingleton;
using namespace Orbel::MMView;

namespace {

// Stands for the map view: records what the dialogs send.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // One list takes the bare bools of setFlag() and the strings of the two factor slots, so a
    // test can check values and their order together. The receiver lives through all test
    // functions; init() has to empty the list, or the values of one test would count in the next.
    QList<QVariant> received;

public slots:
    void setFlag(bool on) { received << on; }
    // The word in front tells which of the two factors was sent, as both arrive as a plain double.
    // The default number format drops trailing zeros: 10.0 is kept as "constant 10", 0.1 as
    // "constant 0.1". The comparisons in widthDialogClamps() rely on that.
    void setConstant(double factor) { received << QStringLiteral("constant %1").arg(factor); }
    void setGraduated(double factor) { received << QStringLiteral("graduated %1").arg(factor); }
};


} // namespace

// Each test function, and each data row, runs between init() and cleanup(), which build and take
// down the window, the settings store and the options container. The dialog tests use the window
// and the receiver. The page tests use the options container instead, and check a page by what it
// shows, by what store() writes and by what a second page then reads back.
class TestMapSettingsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkBoxDialog_data();
    void checkBoxDialog();
    void widthDialogClamps();
    void nothingWithoutReceiver();

    void pageShowsStoredValues();
    void pageEdgeCases();
    void brightnessComesBack_data();
    void brightnessComesBack();
    void storingWritesOnlyChanges();
    void hoverBoxAndSlider();
    void factory();

private:
    std::unique_ptr<QWidget> m_window;
    Receiver m_receiver;
    // Nothing here deletes this pointer: init() takes it from create() and cleanup() leaves it to
    // destroyAll(). It must not be used between the two.
    SettingsVariableContainerSingleton* m_store = nullptr;
    // Built over m_store, so it has to be released before the singletons are.
    std::unique_ptr<MMViewOptionsContainer> m_options;
};

void TestMapSettingsDialogs::init()
{
    // The dialogs take this window as their parent, and it is shown first because they open over
    // it.
    m_window = std::make_unique<QWidget>();
    m_window->show();
    m_receiver.received.clear();
    // The order matters: the settings come first, then the variable store, then the options
    // container, which is given the store and its declaration table.
    Orbel::Util::Settings::create();
    m_store = SettingsVariableContainerSingleton::create();
    m_options = std::make_unique<MMViewOptionsContainer>(m_store, m_store->declarationTable());
}

void TestMapSettingsDialogs::cleanup()
{
    // Deleting the window also deletes any dialog still open under it, which is the case when a
    // check failed before the dialog was closed. The options go next, while the store they were
    // built on still exists.
    m_window.reset();
    m_options.reset();
    Orbel::Util::Singleton::destroyAll();
    // Empties the user settings kept under the test's organisation and application names. Without
    // this a value stored by one test could come back in the next, and checks that count on
    // defaults, such as brightness 70 or hover time 5, would depend on the order of the tests.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

// The number picks the dialog in checkBoxDialog(), the bool is the value it opens with. One row
// starts checked and two start unchecked, so the first click is tried in both directions.
void TestMapSettingsDialogs::checkBoxDialog_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<bool>("value");
    QTest::newRow("link style, dotted") << 0 << true;
    QTest::newRow("central idea, no line") << 1 << false;
    QTest::newRow("locked items, no symbols") << 2 << false;
}

// Each opens window-modal over the window with the view's value, sends
// nothing while filling in, sends each change at once, and goes on close.
void TestMapSettingsDialogs::checkBoxDialog()
{
    QFETCH(int, dialog);
    QFETCH(bool, value);
    QDialog* opened = nullptr;
    QCheckBox* box = nullptr;
    // Passed as text and looked up in the receiver at run time: a misspelt slot name would still
    // compile, and would show only as a missing entry in the received list.
    const char* slot = SLOT(setFlag(bool));
    if (dialog == 0) {
        auto* d = LinkStyleSettingsDialog::open(m_window.get(), &m_receiver, value, slot);
        opened = d;
        box = d->drawReferenceLinksAsDottedLineCB;
        QCOMPARE(d->windowTitle(), QStringLiteral("Advanced Link Style Settings"));
        QVERIFY(box->toolTip().startsWith(QStringLiteral("<html><body><img src=\":Images/referencelink.png\"")));
    } else if (dialog == 1) {
        auto* d = CentralIdeaSettingsDialog::open(m_window.get(), &m_receiver, value, slot);
        opened = d;
        box = d->highlightCentralIdea;
        QCOMPARE(box->text(), QStringLiteral("S&urround central idea with line"));
    } else {
        auto* d = LockedItemsSettingsDialog::open(m_window.get(), &m_receiver, value, slot);
        opened = d;
        box = d->showLockedItemsCB;
        QCOMPARE(d->objectName(), QStringLiteral("LockedItemsSettingsDialogBase"));
    }
    QVERIFY(opened);
    // Turns null when the dialog is destroyed. The plain pointer can't tell that and must not be
    // used once the dialog has been closed.
    QPointer<QDialog> guard(opened);
    QCOMPARE(opened->windowModality(), Qt::WindowModal);
    QVERIFY(opened->isVisible());
    QCOMPARE(opened->parentWidget(), m_window.get());
    // The blank at the end is part of the expected tool tip in all three dialogs.
    QVERIFY(box->toolTip().endsWith(QLatin1Char(' ')));
    QCOMPARE(box->isChecked(), value);
    // Checked before the first click: setting the box to the view's value must not be sent back as
    // if the user had changed it.
    QVERIFY(m_receiver.received.isEmpty());

    box->click();
    // The change has to be there right after the click, with the dialog still open. For the dotted
    // row, which opens with true, the list now holds false.
    QCOMPARE(m_receiver.received, (QList<QVariant>{ !value }));
    box->click();
    // The second click brings the first value back and adds to the list: false, true for the row
    // that starts with true.
    QCOMPARE(m_receiver.received, (QList<QVariant>{ !value, value }));

    opened->close();
    // The deletion may wait for the event loop, so the check is repeated for a while instead of
    // being made once.
    QTRY_VERIFY(guard.isNull());
    // Still the two entries of the two clicks: closing sends nothing of its own.
    QCOMPARE(m_receiver.received.size(), 2);
}

void TestMapSettingsDialogs::widthDialogClamps()
{
    // Two different factors, so that boxes or slots mixed up with each other would show.
    auto* dialog = LinkWidthSettingsDialog::open(m_window.get(), &m_receiver, 2.5, 1.5, SLOT(setConstant(double)),
                                                 SLOT(setGraduated(double)));
    QVERIFY(dialog);
    QPointer<QDialog> guard(dialog);
    QCOMPARE(dialog->constantLinkWidthFactorDSB->value(), 2.5);
    QCOMPARE(dialog->graduatedLinkWidthFactorDSB->value(), 1.5);
    QVERIFY(m_receiver.received.isEmpty());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);

    // The spin box pulls a value outside its range to the nearest end. 250 becomes 100 here; the
    // graduated box below ends at 10, so its 50 becomes 10, and its 0 is raised to 0.1.
    dialog->constantLinkWidthFactorDSB->setValue(250);
    QCOMPARE(dialog->constantLinkWidthFactorDSB->value(), 100.0);
    dialog->graduatedLinkWidthFactorDSB->setValue(50);
    QCOMPARE(dialog->graduatedLinkWidthFactorDSB->value(), 10.0);
    dialog->graduatedLinkWidthFactorDSB->setValue(0.0);
    QCOMPARE(dialog->graduatedLinkWidthFactorDSB->value(), 0.1);
    // The receiver must get the value after clamping: 10 for the 50 that was set, then 0.1 for the
    // 0.
    QVERIFY(m_receiver.received.contains(QStringLiteral("graduated 10")));
    QCOMPARE(m_receiver.received.last(), QVariant(QStringLiteral("graduated 0.1")));
    for (const QVariant& sent : std::as_const(m_receiver.received)) {
        // Takes the part after the blank, so "graduated 0.1" gives 0.1. The limits are the lowest
        // and the highest value seen above, taken over both boxes.
        const double factor = sent.toString().section(QLatin1Char(' '), 1).toDouble();
        QVERIFY(factor >= 0.1 && factor <= 100.0);
    }
    dialog->close();
    QTRY_VERIFY(guard.isNull());
}

// With no receiver, or no parent window, open() returns null instead of a dialog. The first call
// leaves out the receiver, the other two the window.
void TestMapSettingsDialogs::nothingWithoutReceiver()
{
    QVERIFY(!LinkStyleSettingsDialog::open(m_window.get(), nullptr, true, SLOT(setFlag(bool))));
    QVERIFY(!CentralIdeaSettingsDialog::open(nullptr, &m_receiver, true, SLOT(setFlag(bool))));
    QVERIFY(!LinkWidthSettingsDialog::open(nullptr, &m_receiver, 1, 1, SLOT(setConstant(double)),
                                           SLOT(setGraduated(double))));
    // The first call did have this window as its parent, so a dialog it had built and left behind
    // would be found here.
    QVERIFY(m_window->findChildren<QDialog*>().isEmpty());
}

void TestMapSettingsDialogs::pageShowsStoredValues()
{
    // Set before the page is built, because the page takes its values while it is being
    // constructed. The zoom limits are factors in the options and percentages on the page: 0.05
    // shows as 5, 4.0 as 400.
    m_options->setMinZoomFactor(0.05);
    m_options->setMaxZoomFactor(4.0);
    m_options->setMiniCanvasViewCorner(3);
    m_options->setMiniCanvasViewRelativeSize(0);
    m_options->setHighlightCentralIdea(false);
    MMViewOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("MMViewOptionsDialogBase"));
    QCOMPARE(page.minZoomDSB->value(), 5.0);
    QCOMPARE(page.maxZoomDSB->value(), 400.0);
    // The stored corner is compared with the entry's data, not with its place in the list, so the
    // two need not be the same.
    QCOMPARE(page.miniCanvasViewCornerCB->currentData().toInt(), 3);
    QCOMPARE(page.miniCanvasViewCornerCB->currentText(), QStringLiteral("Bottom Right"));
    QCOMPARE(page.miniCanvasViewRelativeSizeCB->currentText(), QStringLiteral("Small"));
    QVERIFY(!page.highlightCentralIdeaCB->isChecked());
    // Not set above, so this is the default, as is the idea size of 100 below.
    QCOMPARE(page.iconBrightnessSlider->value(), 70);
    // The page is never shown here, so isVisible() would be false for every box on it. isHidden()
    // is true for a box that was itself hidden.
    QVERIFY(page.initialMapSizeGB->isHidden());
    QCOMPARE(page.initialIdeaSizeSB->value(), 100);
    QCOMPARE(page.helpPage(), QStringLiteral("ideamap_document_settings.html"));
}

void TestMapSettingsDialogs::pageEdgeCases()
{
    // Switched on in the options on purpose: the check below that the page's box is off would
    // otherwise prove nothing.
    m_options->setRestrictIdeaIconSize(true);
    m_options->setMiniCanvasViewAlwaysVisible(true);
    MMViewOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    // The stored 512 does not fit the boxes: both show 500, and 500 is
    // stored.
    QCOMPARE(page.maxIconWidthSB->value(), 500);
    QCOMPARE(page.maxIconHeightSB->value(), 500);
    // The restriction opens off every time, its boxes closed.
    QVERIFY(!page.restrictIconSizeCB->isChecked());
    QVERIFY(!page.maxIconWidthSB->isEnabled());
    page.restrictIconSizeCB->click();
    QVERIFY(page.maxIconWidthSB->isEnabled());
    // The two size boxes move together: 300 in the width box appears in the height box as well.
    page.maxIconWidthSB->setValue(300);
    QCOMPARE(page.maxIconHeightSB->value(), 300);
    // Back to 500, which is the size the options are expected to hold after store().
    page.maxIconWidthSB->setValue(500);
    // Always visible: the seconds box closes, even with the mini map on.
    QVERIFY(page.miniCanvasViewEnabledCB->isChecked());
    QVERIFY(page.minCanvasViewAlwaysVisibleRB->isChecked());
    QVERIFY(!page.miniCanvasViewVisibleSecondsSB->isEnabled());
    // The seconds box depends on two controls. It opens when the mini map is on and "when
    // scrolling" is chosen, and it closes again below when the mini map is switched off, though
    // the choice of "when scrolling" was not touched.
    page.miniCanvasViewVisibleWhenScrollingRB->click();
    QVERIFY(page.miniCanvasViewVisibleSecondsSB->isEnabled());
    page.miniCanvasViewEnabledCB->click();
    QVERIFY(!page.miniCanvasViewVisibleSecondsSB->isEnabled());
    QVERIFY(!page.miniCanvasViewCornerCB->isEnabled());
    // Percent on the page, factors in the options.
    page.minZoomDSB->setValue(20);
    page.maxZoomDSB->setValue(250);
    // The options are read after this call, so the checks are about what the page writes: 20
    // percent becomes 0.2 and 250 percent becomes 2.5.
    page.store();
    QCOMPARE(m_options->ideaMaxIconSize(), 500);
    QCOMPARE(m_options->minZoomFactor(), 0.2);
    QCOMPARE(m_options->maxZoomFactor(), 2.5);
    QVERIFY(!m_options->miniCanvasViewEnabled());
}

void TestMapSettingsDialogs::brightnessComesBack_data()
{
    QTest::addColumn<int>("shown");
    QTest::newRow("29") << 29;
    QTest::newRow("25") << 25;
    QTest::newRow("70") << 70;
    // A value below zero, where cutting off and rounding down go different ways.
    QTest::newRow("-57") << -57;
}

// Stored and loaded again, the slider shows what it showed: rounding keeps
// 29 at 29 instead of drifting to 28.
void TestMapSettingsDialogs::brightnessComesBack()
{
    QFETCH(int, shown);
    {
        // The inner block destroys this page before the next one is built, so the value can come
        // back only by way of the options.
        MMViewOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
        page.iconBrightnessSlider->setValue(shown);
        page.store();
    }
    // Each round stores again what it shows. A loss that sets in only on a later trip is caught
    // too, not just one on the first.
    for (int round = 0; round < 3; ++round) {
        MMViewOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
        QCOMPARE(page.iconBrightnessSlider->value(), shown);
        page.store();
    }
}

void TestMapSettingsDialogs::storingWritesOnlyChanges()
{
    MMViewOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    // Made after the page, so that only what store() writes is counted. The signal is named as
    // text, hence the isValid() check: an unknown name would give a spy that never counts
    // anything.
    QSignalSpy written(m_store, SIGNAL(variableChanged(int, QString)));
    QVERIFY(written.isValid());
    page.store();
    // The icon size boxes hold at most 500: the default 512 comes back so.
    QCOMPARE(written.count(), 1);
    // takeFirst() also empties the spy, so the next count starts at zero.
    QCOMPARE(written.takeFirst().at(1).toString(), QStringLiteral("maxideaiconsize"));
    // The options now hold 500 and the page shows 500, so a second store has nothing to write.
    page.store();
    QCOMPARE(written.count(), 0);
    page.highlightCentralIdeaCB->click();
    page.initialIdeaSizeSB->setValue(140);
    page.store();
    QStringList keys;
    for (const QList<QVariant>& change : std::as_const(written))
        keys << change.at(1).toString();
    // Sorted so that the test does not depend on the order in which the page writes its options.
    keys.sort();
    QCOMPARE(keys, (QStringList{ "defaultideasize", "highlightcentralidea" }));
    // The initial idea size is read back through the document options, a different container over
    // the same store.
    const Orbel::Document::DocumentOptionsContainer documents(m_store, m_store->declarationTable());
    QCOMPARE(documents.defaultIdeaSize(), 140);
}

// The box and the slider are two views of one number, in which 0 means off. Switching the box off
// moves the slider to 0, and moving the slider to 0 switches the box off.
void TestMapSettingsDialogs::hoverBoxAndSlider()
{
    MMViewOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    QVERIFY(page.linkByHoverTimeCB->isChecked());
    QCOMPARE(page.linkByHoverTimeSlider->value(), 5);
    page.linkByHoverTimeCB->click();
    QCOMPARE(page.linkByHoverTimeSlider->value(), 0);
    page.store();
    QCOMPARE(m_options->linkByHoverTime(), 0);
    // A second page, built after the 0 was stored, has to open with its box off.
    MMViewOptionsDialog reopened(m_options.get(), nullptr, nullptr, nullptr);
    QVERIFY(!reopened.linkByHoverTimeCB->isChecked());
    reopened.linkByHoverTimeCB->click();
    // Switching on from a stored 0 gives 1, the smallest time that counts as on, and not the 5 of
    // the start.
    QCOMPARE(reopened.linkByHoverTimeSlider->value(), 1);
    reopened.linkByHoverTimeSlider->setValue(0);
    QVERIFY(!reopened.linkByHoverTimeCB->isChecked());
}

void TestMapSettingsDialogs::factory()
{
    MMViewOptionsSubDialogFactory* factory = MMViewOptionsSubDialogFactory::create();
    QCOMPARE(factory->order(), 3);
    QCOMPARE(MMViewOptionsSubDialogFactory::group(), 3);
    QVERIFY(factory->isOptionsPage());
    QCOMPARE(factory->title(), QStringLiteral("Ideamap View"));
    QVERIFY(Orbel::OrbelUtil::SettingsSubDialogFactory::factories(true).contains(factory));
    // Compared with the feature's present state instead of a fixed value, so the test holds
    // whether or not editing is enabled.
    QCOMPARE(factory->isEnabled(),
             Orbel::FeatureMan::FeatureManager::isEnabled(Orbel::FeatureMan::Features::EditIdeaMap));

    auto container = factory->createSettingsContainer(m_store, m_store->declarationTable());
    // createPage() is handed this container below, so it has to be of the type the page works on.
    QVERIFY(dynamic_cast<MMViewOptionsContainer*>(container.get()));
    // Declared after the container and therefore destroyed before it: the page, a child of this
    // widget, goes while the container it was given still exists.
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    Orbel::OrbelUtil::SettingsSubDialog* page = factory->createPage(container.get(), nullptr, nullptr, parent.get());
    QVERIFY(page);
    QCOMPARE(page->widget()->parentWidget(), parent.get());
    QVERIFY(page->widget()->windowFlags() & Qt::Dialog);
    QCOMPARE(page->pageId(), 0);
    // Restoring the defaults goes through the kept container.
    m_options->setHighlightCentralIdea(false);
    // The page was given its own container, not m_options. Both stand on the same store, so the
    // default restored through one can be read through the other.
    page->restoreDefaults();
    QVERIFY(m_options->highlightCentralIdea());
}

ORBEL_TEST_MAIN(TestMapSettingsDialogs)
#include "tst_mapsettingsdialogs.moc"
