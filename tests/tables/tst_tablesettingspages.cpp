// The table editor options page over a settings store and the table
// reference style page over a real document: what a fresh store gives,
// button sizes by class, storing unchanged pages writes nothing, Restore
// Defaults shows the defaults, and table-set edits stay in the page's
// working copy until it is stored.
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "model/document/documentobj.h"
#include "model/settings/documentsettings.h"
#include "model/style/tableset.h"
#include "model/style/tablestyle.h"
#include "tables/settings/tableeditoptionsdialog.h"
#include "tables/settings/tableeditoptionssubdialogfactory.h"
#include "tables/settings/tableeditsettingscontainer.h"
#include "tables/settings/tablestylesettingsdialog.h"
#include "tables/settings/tablestylesettingssubdialogfactory.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"
#include "tests/tables/helper_tableeditwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

using Orbel::Document::TableSet;
using Orbel::Document::TableStyle;
using Orbel::TableEditOptionsUI::TableEditOptionsDialog;
using Orbel::TableEditOptionsUI::TableEditSettingsContainer;
using Orbel::TableStyleSettingsUI::TableStyleSettingsDialog;
using Orbel::Test::ModalDriver;
using Orbel::Test::TableDocument;
using Orbel::UIUtil::SettingsVariableContainerSingleton;

namespace {

// The table tool bar has a key too, which is not in this list and which clearStore() adds. A key
// the container starts to use has to be listed here, or its value stays in the store for the next
// test.
const QStringList storedKeys{ "tableeditinitialwidth",      "tableeditinitialheight",     "tableedittoolbarsatbottom",
                              "tableeditusemenubar",        "tableeditshowfiletoolbar",   "tableeditshowedittoolbar",
                              "tableeditshowformattoolbar", "tableeditshowstyletoolbar",  "tableeditshowfonttoolbar",
                              "tableeditshowvaligntoolbar", "tableeditshowextratoolbar",  "tableeditshowfindtoolbar",
                              "tableeditshowlinkstoolbar",  "tableeditshowundotoolbar",   "tableeditbuttonsize" };

// One store for the whole program. The tests share it, so init() has to clear it before each of
// them.
SettingsVariableContainerSingleton* store()
{
    return SettingsVariableContainerSingleton::Instance();
}

void clearStore()
{
    // The key is passed for both arguments, in the same way restoreDefaults() writes its variable.
    for (const QString& key : storedKeys + QStringList{ "tableeditshowtabletoolbar" })
        store()->removeVariable(key, key);
}

// Whatever is not named here keeps the value a new TableSet starts with.
TableSet namedSet(const QString& name, const QString& description = {})
{
    TableSet set;
    set.setName(name);
    set.setDescription(description);
    return set;
}

// A document whose table style holds the sets, the first the default.
void setSets(TableDocument& document, const QList<TableSet>& sets)
{
    // This is the style of the document itself, not the working copy of a page. The tests fill it
    // before they build the page, which loads its lists from it. The default is held as a name,
    // and an empty list gives an empty one.
    TableStyle* style = document.document->documentSettings()->tableStyle();
    style->setTableSets(sets);
    style->setDefaultTableSetName(sets.isEmpty() ? QString() : sets.first().name());
}

// Takes the working style of a page as well as the style of the document, so the tests can compare
// the two in the same form.
QStringList setNames(const TableStyle* style)
{
    return style->styleSetNames();
}

// Sends the signal directly, without a mouse event or a visible page. The signal does not move the
// current row of the list by itself. The row has to exist, since item() gives null beyond the
// list.
void clickSet(TableStyleSettingsDialog& page, int row)
{
    emit page.tableSetsLW->itemClicked(page.tableSetsLW->item(row));
}

} // namespace

class TestTableSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    // Started once for the whole program and stopped after the last test, unlike the store, which
    // is cleared for each one.
    void initTestCase() { Orbel::Test::startTableEditServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableEditServices(); }
    void init() { clearStore(); }

    void factories()
    {
        // A second call must return the same object, as the next check shows, so the registered
        // factory and the one tested here are the same.
        auto* options = Orbel::TableEditOptionsUI::TableEditOptionsSubDialogFactory::createInstance();
        QCOMPARE(Orbel::TableEditOptionsUI::TableEditOptionsSubDialogFactory::createInstance(), options);
        QCOMPARE(options->title(), QStringLiteral("Table Editor"));
        QCOMPARE(options->order(), 20);
        QVERIFY(options->isOptionsPage());
        auto* refs = Orbel::TableStyleSettingsUI::TableStyleSettingsSubDialogFactory::createInstance();
        QCOMPARE(refs->title(), QStringLiteral("Table Refs"));
        QCOMPARE(refs->order(), 23);
        QVERIFY(!refs->isOptionsPage());
        // The style page works on a document and not on the settings store, so its factory answers
        // null when asked for a container.
        QVERIFY(!refs->createSettingsContainer(store(), nullptr));
        // The flag picks the list: true gives the factories of option pages, false the others. It
        // has to agree with isOptionsPage() of the factory.
        QVERIFY(Orbel::OrbelUtil::SettingsSubDialogFactory::factories(true).contains(options));
        QVERIFY(Orbel::OrbelUtil::SettingsSubDialogFactory::factories(false).contains(refs));

        // Declared before the page, so it is destroyed after it. The page is given a plain pointer
        // to the container and must not outlive it.
        const std::unique_ptr<Orbel::UIUtil::SettingsContainer> container = options->createSettingsContainer(store(), nullptr);
        QVERIFY(dynamic_cast<TableEditSettingsContainer*>(container.get()));
        std::unique_ptr<Orbel::OrbelUtil::SettingsSubDialog> page(options->createPage(container.get(), nullptr, nullptr, nullptr));
        QCOMPARE(page->widget()->objectName(), QStringLiteral("TableEditOptionsDialogBase"));
        QCOMPARE(page->helpPage(), QStringLiteral("TableEdit_options.html"));
        QCOMPARE(page->pageId(), 0);
    }

    void freshStore()
    {
        // init() has removed the variables, so these values are the defaults of the container and
        // not something stored.
        TableEditSettingsContainer settings(store(), nullptr);
        QCOMPARE(settings.initialSize(), QSize(800, 600));
        QCOMPARE(settings.buttonSize(), 16);
        QVERIFY(!settings.useMenuBar());
        QVERIFY(!settings.toolbarsAtBottom());
        // The getters share one signature, so the loop calls them through member pointers. Each
        // tool bar is shown by default, the table tool bar included.
        for (const auto getter : { &TableEditSettingsContainer::showFileToolbar, &TableEditSettingsContainer::showEditToolbar,
                                   &TableEditSettingsContainer::showFormatToolbar, &TableEditSettingsContainer::showStyleToolbar,
                                   &TableEditSettingsContainer::showFontToolbar, &TableEditSettingsContainer::showVAlignToolbar,
                                   &TableEditSettingsContainer::showExtraToolbar, &TableEditSettingsContainer::showFindToolbar,
                                   &TableEditSettingsContainer::showLinksToolbar, &TableEditSettingsContainer::showUndoToolbar,
                                   &TableEditSettingsContainer::showTableToolbar })
            QVERIFY((settings.*getter)());
        TableEditOptionsDialog page(&settings, nullptr, nullptr);
        QCOMPARE(page.initialTableEditWidthSpinBox->value(), 800);
        QVERIFY(page.smallButtonSizeRB->isChecked());
        QVERIFY(page.tableEditToolBarsAtTopRB->isChecked());
        // isVisible() is false for a child as long as its window is hidden. The page is shown
        // first so that the two checks below say something about the controls themselves.
        page.show();
        QVERIFY(!page.tableEditUseMenuBarCheckBox->isVisible());
        QVERIFY(!page.toolBarPositionBG->isVisible());
    }

    // Three classes with their edges: 16 is still small, 24 still medium, 25 already large. A
    // stored size that is no class value is replaced on storing, as 20 is by 24.
    void buttonSizes_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("storedBack");
        QTest::newRow("0") << 0 << "small" << 16;
        QTest::newRow("16") << 16 << "small" << 16;
        QTest::newRow("20") << 20 << "medium" << 24;
        QTest::newRow("24") << 24 << "medium" << 24;
        QTest::newRow("25") << 25 << "large" << 32;
    }

    void buttonSizes()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(int, storedBack);
        TableEditSettingsContainer settings(store(), nullptr);
        // Set before the page is built, because the page reads the settings when it is
        // constructed.
        settings.setButtonSize(stored);
        TableEditOptionsDialog page(&settings, nullptr, nullptr);
        // The three comparisons together require that one button is checked and the other two are
        // not.
        QCOMPARE(page.smallButtonSizeRB->isChecked(), shown == QLatin1String("small"));
        QCOMPARE(page.mediumButtonSizeRB->isChecked(), shown == QLatin1String("medium"));
        QCOMPARE(page.largeButtonSizeRB->isChecked(), shown == QLatin1String("large"));
        page.store();
        // The page knows the class and not the number it came from, so it writes the size of the
        // class: 25 was shown as large and comes back as 32.
        QCOMPARE(settings.buttonSize(), storedBack);
    }

    // Storing what was loaded writes nothing; one change writes its key(s).
    void storingWritesChangesOnly()
    {
        TableEditSettingsContainer settings(store(), nullptr);
        TableEditOptionsDialog page(&settings, nullptr, nullptr);
        // Both spies are needed, as a variable that was not in the store is reported as added and
        // an existing one as changed. They start after the page was loaded, so that reading the
        // settings is not counted. The signal is overloaded and the cast picks the version with a
        // single text.
        QSignalSpy changed(store(), qOverload<const QString&>(&SettingsVariableContainerSingleton::variableChanged));
        QSignalSpy added(store(), &SettingsVariableContainerSingleton::variableAdded);
        page.store();
        // The store is empty here. Even writing a default value would show up as an added
        // variable, so the page has to compare before it writes.
        QCOMPARE(changed.size() + added.size(), 0);
        // The height goes from 600 to 700 while the width stays at 800.
        page.initialTableEditHeightSpinBox->setValue(700);
        page.store();
        QCOMPARE(settings.initialSize(), QSize(800, 700));
        QStringList written;
        // Both spies are lists of argument lists, so they can be joined. The first argument of a
        // call is the key.
        for (const auto& call : changed + added)
            written.append(call.first().toString());
        QVERIFY(written.contains(QStringLiteral("tableeditinitialheight")));
        // Width and height are set together as one size, so the key of the width may be written
        // too. Keys outside that pair may not.
        for (const QString& key : written)
            QVERIFY2(key.startsWith(QLatin1String("tableeditinitial")), qPrintable(key));
    }

    // Restore Defaults shows the defaults, so that OK keeps them; the table
    // tool bar keeps its value.
    void restoreDefaults()
    {
        // The values are stored before the page is built, so it starts with controls that differ
        // from the defaults.
        TableEditSettingsContainer settings(store(), nullptr);
        settings.setButtonSize(32);
        settings.setShowEditToolbar(false);
        settings.setInitialSize(QSize(1000, 900));
        // Written to the store directly. It is false here against a default of true, and it must
        // still be false at the end, after Restore Defaults and storing.
        store()->setVariable(QStringLiteral("tableeditshowtabletoolbar"), QStringLiteral("tableeditshowtabletoolbar"), false);
        TableEditOptionsDialog page(&settings, nullptr, nullptr);
        QVERIFY(page.largeButtonSizeRB->isChecked());
        page.restoreDefaults();
        // The controls are checked before store() is called and the settings after it, which
        // separates showing the defaults from keeping them.
        QVERIFY(page.smallButtonSizeRB->isChecked());
        QVERIFY(page.tableEditShowEditToolbar->isChecked());
        QCOMPARE(page.initialTableEditWidthSpinBox->value(), 800);
        page.store();
        QCOMPARE(settings.buttonSize(), 16);
        QVERIFY(settings.showEditToolbar());
        QCOMPARE(settings.initialSize(), QSize(800, 600));
        QVERIFY(!settings.showTableToolbar());
    }

    // Table-set edits stay in the page until it is stored.
    void tableSetEditsWaitForStore()
    {
        TableDocument document;
        setSets(document, { namedSet(QStringLiteral("Table"), QStringLiteral("tables")), namedSet(QStringLiteral("Figure")) });
        // Points at the style in the document. The checks below hold it against workingStyle() of
        // the page to see where an edit has arrived.
        const TableStyle* style = document.document->documentSettings()->tableStyle();
        TableStyleSettingsDialog page(document.document.get(), nullptr);
        QCOMPARE(page.tableSetsLW->count(), 2);
        // An entry is the name followed by the description in brackets. The brackets stay when the
        // description is empty.
        QCOMPARE(page.tableSetsLW->item(0)->text(), QStringLiteral("Table (tables)"));
        QCOMPARE(page.tableSetsLW->item(1)->text(), QStringLiteral("Figure ()"));
        // No set has been clicked yet, so there is nothing to delete. The button becomes usable
        // with the first click.
        QVERIFY(!page.deleteTableSetTB->isEnabled());

        clickSet(page, 1);
        QCOMPARE(page.tableSetNameLE->text(), QStringLiteral("Figure"));
        QVERIFY(page.deleteTableSetTB->isEnabled());
        // Typed key by key, because setText() on a QLineEdit does not send textEdited(). The typed
        // text has to be in the working copy at once, without store().
        QTest::keyClicks(page.tableSetInListLE, QStringLiteral("Fig."));
        page.inTextConcatLE->setText(QStringLiteral(" & "));
        // The text of this field is kept as string 5 of the set. Set 1 of the working copy has it,
        // set 1 of the document is still empty.
        QCOMPARE(page.workingStyle()->tableSet(1).string(5), QStringLiteral("Fig."));
        QCOMPARE(style->tableSet(1).string(5), QString());
        QVERIFY(style->styleString(TableStyle::InTextConcat) != QStringLiteral(" & "));
        // Clicking one set after another changes neither.
        clickSet(page, 0);
        clickSet(page, 1);
        // A click fills the fields from the set. Filling them must not be taken for an edit and
        // written back, least of all to the set that was shown before.
        QCOMPARE(page.workingStyle()->tableSet(0).numberStyle(), style->tableSet(0).numberStyle());

        // Brings both kinds of edit into the document: the text of a single set and the text that
        // belongs to the whole style.
        page.store();
        QCOMPARE(style->tableSet(1).string(5), QStringLiteral("Fig."));
        QCOMPARE(style->styleString(TableStyle::InTextConcat), QStringLiteral(" & "));
    }

    void newSetNames()
    {
        TableDocument document;
        setSets(document, { namedSet(QStringLiteral("Table")) });
        TableStyleSettingsDialog page(document.document.get(), nullptr);
        // The name has to be free each time. The first click gets the plain name, the next ones
        // find it taken and get (1) and (2).
        page.newTableSetClicked();
        page.newTableSetClicked();
        page.newTableSetClicked();
        QCOMPARE(setNames(page.workingStyle()),
                 (QStringList{ "Table", "new table set", "new table set (1)", "new table set (2)" }));
        // Table is at 0 and the three new sets are at 1 to 3, so the newest is selected and its
        // name is ready to be changed.
        QCOMPARE(page.currentTableSetIndex(), 3);
        QCOMPARE(page.tableSetNameLE->text(), QStringLiteral("new table set (2)"));
    }

    void renamingTheDefault()
    {
        TableDocument document;
        setSets(document, { namedSet(QStringLiteral("Table")), namedSet(QStringLiteral("Figure")) });
        TableStyleSettingsDialog page(document.document.get(), nullptr);
        clickSet(page, 0);
        // With the old name selected, the first key replaces it. Otherwise the typed letters would
        // be added to it.
        page.tableSetNameLE->selectAll();
        QTest::keyClicks(page.tableSetNameLE, QStringLiteral("Chart"));
        // The default is known by its name alone. Renaming the set has to rename the default along
        // with it, or it would point to a set that no longer exists. The list and the combo box
        // must show the new name before anything is stored.
        QCOMPARE(page.workingStyle()->defaultTableSetName(), QStringLiteral("Chart"));
        QCOMPARE(page.defaultTableSetNameCB->currentText(), QStringLiteral("Chart"));
        QCOMPARE(page.tableSetsLW->item(0)->text(), QStringLiteral("Chart ()"));
        page.store();
        QCOMPARE(document.document->documentSettings()->tableStyle()->defaultTableSetName(), QStringLiteral("Chart"));
    }

    // The last row deletes the default itself. Table is gone, so Figure, now first in the list,
    // takes over. In the other rows the default stays where it was.
    void deleting_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("no keeps it") << 1 << false << QStringList{ "Table", "Figure", "Plate" } << "Table";
        QTest::newRow("yes deletes") << 1 << true << QStringList{ "Table", "Plate" } << "Table";
        QTest::newRow("the default moves to the first") << 0 << true << QStringList{ "Figure", "Plate" } << "Figure";
    }

    void deleting()
    {
        QFETCH(int, row);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        QFETCH(QString, defaultName);
        TableDocument document;
        setSets(document, { namedSet(QStringLiteral("Table")), namedSet(QStringLiteral("Figure")), namedSet(QStringLiteral("Plate")) });
        TableStyleSettingsDialog page(document.document.get(), nullptr);
        // Selects the set to delete, since deleteTableSetClicked() takes no row.
        clickSet(page, row);
        // Set up before the call below, because the question is a modal box and the call does not
        // return until it is answered.
        ModalDriver driver({ ModalDriver::click(yes ? QMessageBox::Yes : QMessageBox::No) });
        page.deleteTableSetClicked();
        // Makes sure that the box really appeared. Without it, a page that ignored the click would
        // pass the row that answers no.
        QVERIFY(driver.allStepsTaken());
        QVERIFY(driver.texts().join(QLatin1Char(' ')).contains(QStringLiteral("Delete Table Set?")));
        QCOMPARE(setNames(page.workingStyle()), left);
        QCOMPARE(page.workingStyle()->defaultTableSetName(), defaultName);
        QCOMPARE(page.defaultTableSetNameCB->currentText(), defaultName);
        // The document keeps its sets until the page is stored.
        QCOMPARE(setNames(document.document->documentSettings()->tableStyle()), (QStringList{ "Table", "Figure", "Plate" }));
        // After storing, the document has the same sets as the working copy, and with the answer
        // no that is the full list.
        page.store();
        QCOMPARE(setNames(document.document->documentSettings()->tableStyle()), left);
    }

    // Importing document settings loads the page from them.
    void loadFromImport()
    {
        TableDocument document;
        setSets(document, { namedSet(QStringLiteral("Table")) });
        TableStyleSettingsDialog page(document.document.get(), nullptr);
        QCOMPARE(page.pageId(), 256);
        // Settings without a document, filled by hand in place of an import.
        Orbel::Document::DocumentSettings imported(nullptr, nullptr, nullptr);
        imported.tableStyle()->setTableSets({ namedSet(QStringLiteral("Imported")) });
        imported.tableStyle()->setString(TableStyle::InListMacro, QStringLiteral("%tableno%"));
        // Replaces what the page has loaded: one set is listed and the macro field shows the
        // imported text. The document keeps its own set, as store() is not called.
        page.loadFrom(imported);
        QCOMPARE(page.tableSetsLW->count(), 1);
        QCOMPARE(page.inListTableReferenceMacroLE->text(), QStringLiteral("%tableno%"));
        QCOMPARE(setNames(document.document->documentSettings()->tableStyle()), QStringList{ "Table" });
    }
};

ORBEL_TEST_MAIN(TestTableSettingsPages)
#include "tst_tablesettingspages.moc"
