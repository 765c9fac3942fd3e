// The text editor options: their defaults, setters that write only
// changes, restoring defaults, and the "Text Editor" page in a test host.
#include "core/features/featuremanager.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "editing/texteditoptions/texteditoptionsdialog.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

using Orbel::TextEditOptionsUI::TextEditOptionsDialog;
using Orbel::TextEditOptionsUI::TextEditOptionsSubDialogFactory;
using Orbel::TextEditOptionsUI::TextEditSettingsContainer;
using Orbel::UIUtil::SettingsVariableContainerSingleton;

// Drives the text editor settings container and its options page against a live settings store. Qt
// Test runs init() and cleanup() around each test function and each data row, so no test sees
// values another one stored. Values travel from the container into a page when the page is
// constructed, and back only when store() is called. The tests therefore set the container first,
// build the page, change its widgets and then read the container again. The _data functions supply
// rows that the test of the same name fetches by column.
class TestTextEditOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaults();
    void settersWriteOnlyChanges();
    void restoreDefaultsKeepsPasteBehaviour();
    void buttonSizes_data();
    void buttonSizes();
    void pageShowsItsGroups();
    void pasteBehaviour_data();
    void pasteBehaviour();
    void factory();

private:
    // Not deleted by the tests. init() assigns it anew, so the pointer must not be used between
    // cleanup() and the next init().
    SettingsVariableContainerSingleton* m_store = nullptr;
    // Built on m_store, so it has to be reset before the singletons are destroyed.
    std::unique_ptr<TextEditSettingsContainer> m_options;
};

void TestTextEditOptions::init()
{
    // Values left in the INI file by an earlier run would otherwise pass for defaults. The
    // temporary QSettings is gone at the end of the statement, before the singletons are created.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    Orbel::Util::Settings::create();
    Orbel::FeatureMan::FeatureManager::create();
    m_store = SettingsVariableContainerSingleton::create();
    // The container takes the store and its declaration table in the constructor, so it comes
    // last.
    m_options = std::make_unique<TextEditSettingsContainer>(m_store, m_store->declarationTable());
}

void TestTextEditOptions::cleanup()
{
    m_options.reset();
    Orbel::Util::Singleton::destroyAll();
    // Clearing after the singletons are gone also removes anything written while they were torn
    // down.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void TestTextEditOptions::defaults()
{
    QCOMPARE(m_options->initialSize(), QSize(600, 600));
    QVERIFY(!m_options->toolBarsAtBottom());
    QVERIFY(!m_options->useMenuBar());
    QVERIFY(m_options->showFileToolBar());
    QVERIFY(m_options->showEditToolBar());
    QVERIFY(m_options->showFormatToolBar());
    QVERIFY(m_options->showStyleToolBar());
    QVERIFY(m_options->showFontToolBar());
    QVERIFY(m_options->showVAlignToolBar());
    QVERIFY(m_options->showExtraToolBar());
    QVERIFY(m_options->showFindToolBar());
    QVERIFY(m_options->showLinksToolBar());
    QVERIFY(m_options->showUndoToolBar());
    QVERIFY(m_options->autoBulletList());
    QCOMPARE(m_options->buttonSize(), 24);
    QCOMPARE(m_options->pasteTextBehaviour(), 0);
    // These two checks ask the store for the declaration by variable name, so they pin the group
    // and the export flag, which the container's getters do not show.
    QCOMPARE(m_store->declaration(QStringLiteral("texteditpastetextbehaviour")).group(), 14);
    QVERIFY(m_store->declaration(QStringLiteral("texteditbuttonsize")).isExported());
}

void TestTextEditOptions::settersWriteOnlyChanges()
{
    // The spy must be connected before the first setter runs. The signal is overloaded, hence
    // qOverload.
    QSignalSpy changes(m_store, qOverload<int, const QString&>(&SettingsVariableContainerSingleton::variableChanged));
    // These four values equal the ones checked in defaults(), so none of the calls may report a
    // change.
    m_options->setInitialSize(QSize(600, 600));
    m_options->setButtonSize(24);
    m_options->setAutoBulletList(true);
    m_options->setPasteTextBehaviour(0);
    QCOMPARE(changes.count(), 0);
    m_options->setInitialSize(QSize(600, 400));
    QCOMPARE(m_options->initialSize(), QSize(600, 400));
    m_options->setShowFindToolBar(false);
    QVERIFY(!m_options->showFindToolBar());
    // Two settings were changed. The lower bound leaves open how many signals a single setter
    // causes.
    QVERIFY(changes.count() >= 2);
}

void TestTextEditOptions::restoreDefaultsKeepsPasteBehaviour()
{
    // All three values differ from their defaults of 24, false and 0, so a restored value can be
    // told from a kept one.
    m_options->setButtonSize(32);
    m_options->setToolBarsAtBottom(true);
    m_options->setPasteTextBehaviour(2);
    m_options->restoreDefaults();
    QCOMPARE(m_options->buttonSize(), 24);
    QVERIFY(!m_options->toolBarsAtBottom());
    QCOMPARE(m_options->pasteTextBehaviour(), 2);
}

void TestTextEditOptions::buttonSizes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("written");
    // 20 is as far from 16 as from 24, and the medium button is expected. 12 and 48 lie outside
    // the range 16 to 32 and go to the nearest end.
    QTest::newRow("20 is medium") << 20 << "mediumButtonSizeRB" << 24;
    QTest::newRow("12 is small") << 12 << "smallButtonSizeRB" << 16;
    QTest::newRow("48 is large") << 48 << "largeButtonSizeRB" << 32;
    QTest::newRow("24 stays") << 24 << "mediumButtonSizeRB" << 24;
}

void TestTextEditOptions::buttonSizes()
{
    QFETCH(int, stored);
    QFETCH(QString, checked);
    m_options->setButtonSize(stored);
    TextEditOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    // The button is found by its object name, so the "checked" column has to match the names used
    // in the page.
    auto* button = page.findChild<QRadioButton*>(checked);
    QVERIFY(button);
    QVERIFY(button->isChecked());
    // Nothing was clicked, yet storing writes the size of the checked button: a stored 20 becomes
    // 24.
    page.store();
    QTEST(m_options->buttonSize(), "written");
}

void TestTextEditOptions::pageShowsItsGroups()
{
    m_options->setInitialSize(QSize(800, 500));
    m_options->setShowUndoToolBar(false);
    TextEditOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    page.show();
    // isVisible() is true only when the parents are shown too, so the visibility checks below mean
    // something only once the page is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.pasteTextBehaviourGB->isVisible());
    QVERIFY(page.autoFormattingGB->isVisible());
    QVERIFY(page.initialiSizeGB->isVisible());
    QVERIFY(page.toolbarsShownGB->isVisible());
    QVERIFY(page.toolbarsShownGB->isEnabled());
    QVERIFY(page.buttonSizeGB->isVisible());
    QVERIFY(!page.textEditUseMenuBarCheckBox->isVisible());
    QVERIFY(!page.toolBarPositionBG->isVisible());
    QCOMPARE(page.initialTextEditWidthSpinBox->value(), 800);
    QCOMPARE(page.initialTextEditHeightSpinBox->value(), 500);
    QVERIFY(!page.textEditShowUndoToolbar->isChecked());
    QVERIFY(page.textEditShowFileToolbar->isChecked());
    QCOMPARE(page.pasteTextBehaviourCB->count(), 3);

    // Widget changes reach the container only through store(). The width is left alone, so 800 by
    // 500 becomes 800 by 700.
    page.textEditShowUndoToolbar->setChecked(true);
    page.initialTextEditHeightSpinBox->setValue(700);
    page.textEditAutoBulletListCB->setChecked(false);
    page.store();
    QVERIFY(m_options->showUndoToolBar());
    QCOMPARE(m_options->initialSize(), QSize(800, 700));
    QVERIFY(!m_options->autoBulletList());
}

void TestTextEditOptions::pasteBehaviour_data()
{
    // "chosen" is the index the user picks, with -1 for no pick. "shown" is the index before that
    // pick, where -1 means no current item.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("written");
    QTest::newRow("known, untouched") << 2 << -1 << 2 << 2;
    QTest::newRow("known, changed") << 0 << 1 << 0 << 1;
    // A value no item lists stays unless the user picks an item.
    QTest::newRow("unknown, untouched") << 7 << -1 << -1 << 7;
    QTest::newRow("unknown, chosen") << 7 << 2 << -1 << 2;
}

void TestTextEditOptions::pasteBehaviour()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    m_options->setPasteTextBehaviour(stored);
    TextEditOptionsDialog page(m_options.get(), nullptr, nullptr, nullptr);
    QTEST(page.pasteTextBehaviourCB->currentIndex(), "shown");
    // Passing -1 on to setCurrentIndex() would clear the selection and spoil the untouched rows.
    if (chosen >= 0)
        page.pasteTextBehaviourCB->setCurrentIndex(chosen);
    page.store();
    QTEST(m_options->pasteTextBehaviour(), "written");
}

void TestTextEditOptions::factory()
{
    TextEditOptionsSubDialogFactory* factory = TextEditOptionsSubDialogFactory::create();
    QCOMPARE(factory->title(), QStringLiteral("Text Editor"));
    QCOMPARE(factory->order(), 19);
    QVERIFY(factory->isOptionsPage());
    QVERIFY(factory->isEnabled());
    // Declared before the page, so the page, which was given a plain pointer to it, is destroyed
    // first.
    auto container = factory->createSettingsContainer(m_store, m_store->declarationTable());
    QVERIFY(dynamic_cast<TextEditSettingsContainer*>(container.get()));
    std::unique_ptr<Orbel::OrbelUtil::SettingsSubDialog> page(
        factory->createPage(container.get(), nullptr, nullptr, nullptr));
    QVERIFY(dynamic_cast<TextEditOptionsDialog*>(page.get()));
    QCOMPARE(page->pageId(), 0);
    // A container of another kind is not kept: storing writes nothing.
    page->setSettingsContainer(nullptr);
    // No check follows: the call only has to return without a container to write to.
    page->store();
}

QTEST_MAIN(TestTextEditOptions)
#include "tst_texteditoptions.moc"
