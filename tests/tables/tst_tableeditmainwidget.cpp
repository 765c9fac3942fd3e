// The table editor window: tool bars and menus from the settings, the
// button size, controls that follow the selection quietly and edit it one
// step at a time, the read-only mode in which nothing edits the table, and
// anchors that open ideas or (when safe) links.
#include "core/uiutil/colorhelpers.h"
#include "model/ops/documentundostack.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableeditrc.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"
#include "tables/settings/tableeditsettingscontainer.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"
#include "tests/tables/helper_tableeditwindow.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>

#include <functional>
#include <memory>

using Orbel::TableEditOptionsUI::TableEditSettingsContainer;
using Orbel::TableEditUI::TableEditMainWidget;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableSelection;
using Orbel::Test::TableDocument;

namespace {

using Setter = void (TableEditSettingsContainer::*)(bool);
using BarGetter = QToolBar* (TableEditMainWidget::*)() const;

// Pairs a settings switch with the bars expected to hide when it is off. The list may hold two
// bars, as for the font row, or none, which means that no bar may react to the switch.
struct BarSetting
{
    Setter setter;
    QList<BarGetter> bars;
};

// A row's index is also its index in the names of toolBarsFromSettings_data(), so the order here
// and there must match. A row added here without a name there would read past the end of that
// array.
const BarSetting barSettings[] = {
    { &TableEditSettingsContainer::setShowFileToolbar, { &TableEditMainWidget::fileToolBar } },
    { &TableEditSettingsContainer::setShowEditToolbar, { &TableEditMainWidget::editToolBar } },
    { &TableEditSettingsContainer::setShowUndoToolbar, { &TableEditMainWidget::undoToolBar } },
    { &TableEditSettingsContainer::setShowFontToolbar,
      { &TableEditMainWidget::fontToolBar, &TableEditMainWidget::fontStyleToolBar } },
    { &TableEditSettingsContainer::setShowFormatToolbar, { &TableEditMainWidget::formatToolBar } },
    { &TableEditSettingsContainer::setShowStyleToolbar, { &TableEditMainWidget::styleToolBar } },
    { &TableEditSettingsContainer::setShowVAlignToolbar, { &TableEditMainWidget::superSubscriptToolBar } },
    // Settings of bars this window does not have change none of its bars.
    { &TableEditSettingsContainer::setShowExtraToolbar, {} },
    { &TableEditSettingsContainer::setShowFindToolbar, {} },
    { &TableEditSettingsContainer::setShowLinksToolbar, {} },
};

// The table bar is in no row of barSettings, so it has to stay visible whatever setting is turned
// off. The undo bar is null for a window over a table idea, so loops over this list need a window
// on an OwnTable.
const QList<BarGetter> allBars{ &TableEditMainWidget::fileToolBar,   &TableEditMainWidget::editToolBar,
                                &TableEditMainWidget::undoToolBar,   &TableEditMainWidget::fontToolBar,
                                &TableEditMainWidget::formatToolBar, &TableEditMainWidget::styleToolBar,
                                &TableEditMainWidget::superSubscriptToolBar, &TableEditMainWidget::fontStyleToolBar,
                                &TableEditMainWidget::tableToolBar };

// The window works on a table it is handed by plain pointer, so callers declare the table or
// document first and the window after it, which destroys the window first. A null idea stands for
// a table opened alone. Pending events are run before returning, so that checks see a settled
// window.
std::unique_ptr<TableEditMainWidget> windowOn(Table* table, Orbel::Document::IdeaNode* idea, int buttonSize = -1)
{
    auto window = std::make_unique<TableEditMainWidget>(idea, nullptr, nullptr, table, buttonSize, nullptr, nullptr, true);
    QCoreApplication::processEvents();
    return window;
}

// A table idea's table, whose steps go to the document's history.
std::unique_ptr<TableEditMainWidget> windowOver(const TableDocument& document, int buttonSize = -1)
{
    return windowOn(document.table(), document.idea, buttonSize);
}

// A table of its own with its own undo stack, as a file opened alone.
struct OwnTable
{
    // Declared before the table because members are destroyed in reverse order: the table, which
    // holds a pointer to this stack, goes first.
    QUndoStack stack;
    Table table{ QUuid(), nullptr, QSize(4, 6) };
    // The stack is attached before a window is built over the table, since the window's undo tool
    // bar depends on it.
    OwnTable() { table.setUndoStack(&stack); }
};

// Takes an address such as "A1". Callers use the result without a null check, so the cell must
// have been made before, as formatted() does.
TableCell* cellAt(const Table* table, const QString& address)
{
    return table->cellAt(CellCoords::fromString(address));
}

// Goes through the editor rather than the table, so the window's actions and combo boxes react as
// they do to a selection made in use. It takes one cell, "A1", or a range, "A2:D2".
void select(TableEditMainWidget& window, const QString& selection)
{
    window.tableEdit()->setSelection(TableSelection(selection));
}

// A cell whose formatting a test sets up without going through the window.
TableCell* formatted(TableDocument& document, const QString& address, const QFont& font, int alignment)
{
    TableCell* cell = document.table()->createCell(CellCoords::fromString(address));
    cell->setValueFromText(QStringLiteral("x"));
    cell->setFont(font);
    // The alignment is a set of bits, one horizontal and one vertical, joined by or. The tests
    // below use 2 for left, 4 right, 8 centre, 16 justify, 32 top, 64 bottom and 128 vertical
    // centre, so 8 | 32 is 40, centred at the top.
    cell->setAlignment(alignment);
    // Drops whatever steps the set-up left, so that a later count of 0 means no edit and a count
    // of 1 means the one edit under test.
    document.history()->clear();
    return cell;
}

QFont fontOf(int pointSize, bool bold, bool italic, bool underline)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    // The weight is set in both cases, so that a font that is not bold differs from a bold one by
    // an explicit value and not by a default.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Records what the desktop is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival, so a test can compare the whole list and notice an extra or
    // repeated request.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), so renaming the slot means
    // changing the "open" strings in anchors() as well.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. The settings and the clipboard outlive a single test, so init() resets them before
// each run. Tests change a setting first and build the window afterwards.
class TestTableEditMainWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, and cleanupTestCase() once after the last, so the services
    // stay up across the tests while windows and tables come and go within each one.
    void initTestCase() { Orbel::Test::startTableEditServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableEditServices(); }
    void init()
    {
        // Without this, a bar switched off by one row would still be off in the next: after the
        // "file" row, the "edit" row would find the file bar hidden and fail.
        Orbel::Test::tableEditSettings().removeStoredValues();
        // Text copied by an earlier test must not pass for the result of a later copy.
        QApplication::clipboard()->clear();
    }

    // The rows carry an index and not the setter itself, because an int is a type that Qt Test
    // columns can hold without further registration.
    void toolBarsFromSettings_data()
    {
        QTest::addColumn<int>("setting");
        const char* names[] = { "file", "edit", "undo", "font", "format", "style", "vertical alignment", "extra",
                                "find", "links" };
        // The bound comes from barSettings, not from the names. The cast keeps the comparison
        // between signed numbers.
        for (int i = 0; i < int(std::size(barSettings)); ++i)
            QTest::newRow(names[i]) << i;
    }

    // A bar whose setting is off is hidden, every other bar shows.
    void toolBarsFromSettings()
    {
        QFETCH(int, setting);
        const BarSetting& row = barSettings[setting];
        (Orbel::Test::tableEditSettings().*row.setter)(false);
        // The table has its own undo stack, so all nine bars exist and the null check in the loop
        // can apply to the undo bar too.
        OwnTable own;
        const auto window = windowOn(&own.table, nullptr);
        for (const BarGetter bar : allBars) {
            QToolBar* toolBar = (window.get()->*bar)();
            QVERIFY(toolBar);
            // The window is never shown, so isVisible() would be false for each bar; isHidden()
            // tells whether the bar itself was hidden. In the "font" row two bars must be hidden
            // and seven not, and in the "extra" row none of the nine may be.
            QCOMPARE(toolBar->isHidden(), row.bars.contains(bar));
        }
        // The menus are absent here because the menu bar is not switched on; menus() covers the
        // other case.
        QVERIFY(!window->fileMenu());
        QVERIFY(!window->editMenu());
    }

    void menus()
    {
        // Set before the window is built, which is when this test needs the menus to be made.
        Orbel::Test::tableEditSettings().setUseMenuBar(true);
        OwnTable own;
        const auto window = windowOn(&own.table, nullptr);
        QStringList titles;
        for (const QAction* action : window->menuBar()->actions())
            titles.append(action->text());
        // The texts include the ampersands that mark the access keys, so a changed access key
        // fails here as well as a changed order.
        QCOMPARE(titles, (QStringList{ "&File", "&Edit", "F&ormat" }));
        const QList<QAction*> edit = window->editMenu()->actions();
        QCOMPARE(edit.first(), window->undoAction());
        QVERIFY(edit.indexOf(window->cutAction()) < edit.indexOf(window->tablePropertiesAction()));
        QCOMPARE(edit.last(), window->moveColumnRightAction());
        QVERIFY(window->formatMenu()->actions().contains(window->boldAction()));
        QCOMPARE(window->boldAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        QVERIFY(window->fileMenu()->actions().contains(window->printPreviewAction()));
    }

    // The undo tool bar comes with a table's own undo stack; a table idea's
    // steps go to the document, whose window has its own.
    void undoBarWithOwnStack()
    {
        TableDocument document;
        // The window is a temporary that lasts until the end of this statement, so the document is
        // free again before the next window is built.
        QVERIFY(!windowOver(document)->undoToolBar());
        OwnTable own;
        const auto window = windowOn(&own.table, nullptr);
        QVERIFY(window->undoToolBar());
        QVERIFY(!window->undoAction()->isEnabled());
        select(*window, QStringLiteral("A1"));
        // Triggering the action takes the same way as a click on the button, and must put a step
        // on the table's own stack.
        window->boldAction()->trigger();
        QVERIFY(window->undoAction()->isEnabled());
        window->undoAction()->trigger();
        // Undoing may take away the cell that the bold step made or only give it back its plain
        // font. Either result is accepted, hence the null check first.
        QVERIFY(!own.table.cellAt(0, 0) || !own.table.cellAt(0, 0)->font().bold());
        QVERIFY(window->redoAction()->isEnabled());
    }

    void buttonSize()
    {
        Orbel::Test::tableEditSettings().setButtonSize(24);
        TableDocument document;
        QCOMPARE(windowOver(document)->toolBarIconSize(), 24);
        QCOMPARE(windowOver(document)->fileToolBar()->iconSize(), QSize(24, 24));
        // A size passed to the window wins over the setting: with 24 stored, 32 gives 32, while
        // the default of -1 in the lines above falls back to 24.
        QCOMPARE(windowOver(document, 32)->toolBarIconSize(), 32);
    }

    // Showing the current font and selecting cells are no edits.
    void openingLeavesHistoryEmpty()
    {
        TableDocument document;
        formatted(document, QStringLiteral("A1"), fontOf(14, true, false, false), 8);
        const auto window = windowOver(document);
        select(*window, QStringLiteral("A1"));
        // Going to an empty cell and back makes the controls change away from bold and 14 points
        // and then return. If one of those updates were taken for a user's change, it would leave
        // a step in the history.
        select(*window, QStringLiteral("C3"));
        select(*window, QStringLiteral("A1"));
        // Gives delayed handlers the chance to run, so that a step added late is counted too.
        QCoreApplication::processEvents();
        QCOMPARE(document.history()->count(), 0);
        // The controls must have followed the selection; otherwise an empty history would prove
        // nothing.
        QVERIFY(window->boldAction()->isChecked());
        QCOMPARE(window->fontSizeCombo()->currentText(), QStringLiteral("14"));
    }

    void controlsFollowSelection()
    {
        TableDocument document;
        formatted(document, QStringLiteral("A1"), fontOf(14, true, false, false), 8 | 32);
        // Differs from A1 in size, in all three style flags and in both alignment directions, so a
        // control that failed to update would still show A1's value and be caught.
        formatted(document, QStringLiteral("B1"), fontOf(10, false, true, true), 4 | 128);
        const auto window = windowOver(document);

        select(*window, QStringLiteral("A1"));
        QVERIFY(window->boldAction()->isChecked());
        QVERIFY(!window->italicAction()->isChecked());
        QVERIFY(!window->underlineAction()->isChecked());
        QVERIFY(window->alignCenterAction()->isChecked());
        QVERIFY(window->alignTopAction()->isChecked());
        QCOMPARE(window->fontSizeCombo()->currentText(), QStringLiteral("14"));
        const QString family = Orbel::UIUtil::primaryFontFamily(cellAt(document.table(), "A1")->font());
        // The family may be missing on the machine that runs the test, and the combo box could
        // then not show it, so the comparison is made only where the list has it.
        if (window->fontFamilyCombo()->findText(family) >= 0)
            QCOMPARE(window->fontFamilyCombo()->currentText(), family);

        select(*window, QStringLiteral("B1"));
        QVERIFY(!window->boldAction()->isChecked());
        QVERIFY(window->italicAction()->isChecked());
        QVERIFY(window->underlineAction()->isChecked());
        QVERIFY(window->alignRightAction()->isChecked());
        QVERIFY(window->alignVCenterAction()->isChecked());
        QCOMPARE(window->fontSizeCombo()->currentText(), QStringLiteral("10"));

        // An alignment of 130 checks left and vertical centre.
        window->handleAlignmentChanged(130);
        // 130 is 128 + 2, which replaces the right alignment of B1 and keeps its vertical centre.
        QVERIFY(window->alignLeftAction()->isChecked());
        QVERIFY(window->alignVCenterAction()->isChecked());
        // The handler was called directly with a value that differs from the cell's, and even so
        // it may only set the buttons, not write to the table.
        QCOMPARE(document.history()->count(), 0);
    }

    // Each control edits the selection as one step of the document.
    void controlsEditSelection_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("bold") << "bold";
        QTest::newRow("italic") << "italic";
        QTest::newRow("underline") << "underline";
        QTest::newRow("centre") << "centre";
        QTest::newRow("justify") << "justify";
        QTest::newRow("bottom") << "bottom";
        QTest::newRow("size") << "size";
        QTest::newRow("family") << "family";
        QTest::newRow("text colour") << "colour";
        QTest::newRow("highlighter") << "highlighter";
    }

    void controlsEditSelection()
    {
        QFETCH(QString, control);
        TableDocument document;
        // Both cells start plain, left and top, so each control in the rows makes a real change
        // that can be seen afterwards.
        formatted(document, QStringLiteral("A1"), fontOf(10, false, false, false), 2 | 32);
        formatted(document, QStringLiteral("A2"), fontOf(10, false, false, false), 2 | 32);
        const auto window = windowOver(document);
        select(*window, QStringLiteral("A1:A2"));
        QCOMPARE(document.history()->count(), 0);

        // The lambda is called on the spot. It makes the edit for the row's control and returns
        // the test that a changed cell must pass, which is then applied to both cells. The
        // returned tests capture nothing by reference, so they outlast the branch that made them.
        const std::function<bool(const TableCell*)> done = [&]() -> std::function<bool(const TableCell*)> {
            if (control == QLatin1String("bold")) {
                window->boldAction()->trigger();
                return [](const TableCell* c) { return c->font().weight() == QFont::Bold; };
            }
            if (control == QLatin1String("italic")) {
                window->italicAction()->trigger();
                return [](const TableCell* c) { return c->font().italic(); };
            }
            if (control == QLatin1String("underline")) {
                window->underlineAction()->trigger();
                return [](const TableCell* c) { return c->font().underline(); };
            }
            if (control == QLatin1String("centre")) {
                window->alignCenterAction()->trigger();
                // Checks one bit and not the whole value, since the vertical part is stored in the
                // same number: centred at the top is 8 + 32 = 40, and 40 & 8 is not zero.
                return [](const TableCell* c) { return (c->alignment() & 8) != 0; };
            }
            if (control == QLatin1String("justify")) {
                window->alignJustifyAction()->trigger();
                return [](const TableCell* c) { return (c->alignment() & 16) != 0; };
            }
            if (control == QLatin1String("bottom")) {
                window->alignBottomAction()->trigger();
                return [](const TableCell* c) { return (c->alignment() & 64) != 0; };
            }
            if (control == QLatin1String("size")) {
                window->fontSizeCombo()->setCurrentText(QStringLiteral("18"));
                return [](const TableCell* c) { return c->font().pointSize() == 18; };
            }
            if (control == QLatin1String("family")) {
                // findText() gives -1 when the family is not installed. The first entry is taken
                // then, and the check compares with whatever name ended up chosen.
                const int other = window->fontFamilyCombo()->findText(QStringLiteral("DejaVu Serif"));
                window->fontFamilyCombo()->setCurrentIndex(other >= 0 ? other : 0);
                const QString chosen = window->fontFamilyCombo()->currentText();
                return [chosen](const TableCell* c) { return c->font().family() == chosen; };
            }
            if (control == QLatin1String("colour")) {
                window->setTextColor(Qt::red);
                return [](const TableCell* c) { return c->color() == QColor(Qt::red); };
            }
            // The last row, the highlighter, has no condition of its own, so a new row needs its
            // branch above this line. The button's signal is emitted directly, which tests the
            // window's connection to it without opening the pen menu.
            emit window->highlighterPenButton()->applyHighlighterPen(Qt::yellow);
            return [](const TableCell* c) { return c->backgroundColor() == QColor(Qt::yellow); };
        }();
        // The action must show the new colour as well, not just pass it to the cells.
        if (control == QLatin1String("colour"))
            QCOMPARE(window->textColorAction()->textColor(), QColor(Qt::red));
        QVERIFY(done(cellAt(document.table(), "A1")));
        QVERIFY(done(cellAt(document.table(), "A2")));
        // Two cells changed, but the history may hold one step, so that a single undo takes back
        // the whole edit.
        QCOMPARE(document.history()->count(), 1);
    }

    // Copying, cutting, deleting and formatting cells need a selection; the
    // structure actions take the editor's answers.
    void selectionEnablesActions()
    {
        TableDocument document(6, 4);
        const auto window = windowOver(document);
        QVERIFY(!window->copyAction()->isEnabled());
        QVERIFY(!window->cutAction()->isEnabled());
        QVERIFY(!window->deleteAction()->isEnabled());
        QVERIFY(!window->formatCellsAction()->isEnabled());
        QVERIFY(window->tablePropertiesAction()->isEnabled());
        // The document has six rows and four columns, so A2:D2 is one complete row. For it,
        // inserting a row must be enabled and inserting a column must not.
        select(*window, QStringLiteral("A2:D2"));
        QVERIFY(window->copyAction()->isEnabled());
        QVERIFY(window->formatCellsAction()->isEnabled());
        // The action has to agree with the editor's own answer; the next check makes sure that
        // they do not agree on false.
        QCOMPARE(window->insertRowAction()->isEnabled(), window->tableEdit()->canAddRow());
        QVERIFY(window->insertRowAction()->isEnabled());
        QVERIFY(!window->insertColumnAction()->isEnabled());
        window->insertRowAction()->trigger();
        QCOMPARE(document.table()->rowCount(), 7);
    }

    void readOnlyToolBars()
    {
        // A bar turned off by its setting must stay hidden after the read-only mode ends, so one
        // is turned off before the window exists.
        Orbel::Test::tableEditSettings().setShowStyleToolbar(false);
        OwnTable own;
        const auto window = windowOn(&own.table, nullptr);
        window->setReadOnly(true);
        QVERIFY(window->isReadOnly());
        QVERIFY(window->tableEdit()->isReadOnly());
        for (const BarGetter bar : { &TableEditMainWidget::fileToolBar, &TableEditMainWidget::editToolBar,
                                     &TableEditMainWidget::undoToolBar, &TableEditMainWidget::fontToolBar,
                                     &TableEditMainWidget::formatToolBar, &TableEditMainWidget::styleToolBar,
                                     &TableEditMainWidget::superSubscriptToolBar })
            QVERIFY((window.get()->*bar)()->isHidden());
        QVERIFY(!window->tableToolBar()->isHidden());
        // Setting the mode twice must not count twice: the single call with false below has to
        // bring the editor and its bars back.
        window->setReadOnly(true);
        QVERIFY(window->isReadOnly());
        window->setReadOnly(false);
        QVERIFY(!window->tableEdit()->isReadOnly());
        // The bars come back according to the settings, so the style bar is the one still hidden.
        for (const BarGetter bar : allBars)
            QCOMPARE((window.get()->*bar)()->isHidden(), bar == &TableEditMainWidget::styleToolBar);
    }

    // While read-only nothing the user tries changes the table or its
    // history; copying still works.
    void readOnlyEditsNothing_data()
    {
        QTest::addColumn<QString>("attempt");
        for (const char* attempt : { "typing", "delete key", "paste key", "paste", "drop", "every action", "input bar",
                                     "cell name", "undo", "font" })
            QTest::newRow(attempt) << attempt;
    }

    // Takes the table's XML and the number of steps, makes one kind of attempt per row, and
    // expects both unchanged. Some attempts go through keys and actions, others call the window's
    // methods directly, so disabled buttons alone are not enough to pass.
    void readOnlyEditsNothing()
    {
        QFETCH(QString, attempt);
        TableDocument document(6, 4);
        document.table()->createCell(0, 0)->setValueFromText(QStringLiteral("kept"));
        document.table()->createCell(1, 0)->setValueFromText(QStringLiteral("copied"));
        const auto window = windowOver(document);
        // The set-up's steps are not cleared here, so the count is compared with this value and
        // not with 0.
        const int steps = document.history()->count();
        const QString before = document.table()->toXmlString();
        window->setReadOnly(true);
        select(*window, QStringLiteral("A2"));
        // Copies A2 while read-only, which shows that copying still works and gives the paste
        // attempts real content. With A1 selected next, a paste that got through would replace
        // "kept" by "copied".
        window->editCopy();
        QVERIFY(QApplication::clipboard()->mimeData());
        select(*window, QStringLiteral("A1"));
        QVERIFY(window->copyAction()->isEnabled());
        // The cast gives the list one element type; the text colour action has a class of its own,
        // and the loop could not deduce a common type without it.
        for (QAction* action : { window->cutAction(), window->deleteAction(), window->pasteAction(), window->boldAction(),
                                 window->alignCenterAction(), window->formatCellsAction(), window->tablePropertiesAction(),
                                 window->insertColumnAction(), window->openAction(),
                                 static_cast<QAction*>(window->textColorAction()) })
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        QVERIFY(!window->fontSizeCombo()->isEnabled());

        Orbel::TableEditUI::TableView* view = window->tableEdit()->view();
        if (attempt == QLatin1String("typing")) {
            QTest::keyClicks(view, QStringLiteral("typed"));
            // F2 is the usual key for editing the current cell and Return the one for accepting,
            // so both ways of starting an edit are tried, by plain typing and by key.
            QTest::keyClick(view, Qt::Key_F2);
            QTest::keyClicks(view, QStringLiteral("more"));
            QTest::keyClick(view, Qt::Key_Return);
        } else if (attempt == QLatin1String("delete key")) {
            QTest::keyClick(view, Qt::Key_Delete);
        } else if (attempt == QLatin1String("paste key")) {
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        } else if (attempt == QLatin1String("paste")) {
            // These calls pass by the disabled actions, so the methods themselves have to respect
            // the mode.
            window->editPaste();
            window->editCut();
            window->editDelete();
        } else if (attempt == QLatin1String("drop")) {
            QMimeData data;
            data.setText(QStringLiteral("dropped"));
            QVERIFY(!view->acceptDrops());
            // A fixed section cannot be resized with the mouse, so column widths are out of the
            // user's reach as well.
            QCOMPARE(view->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
            // Sent straight to the viewport without the drag events that normally come first, so a
            // view that merely refuses drags is tested on the drop itself.
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &drop);
        } else if (attempt == QLatin1String("every action")) {
            // trigger() does nothing on a disabled action, so this loop really runs those that are
            // still enabled. Closing, print preview and saving under a new name are left out.
            for (QAction* action : window->findChildren<QAction*>()) {
                if (action != window->closeAction() && action != window->printPreviewAction()
                    && action != window->saveAsAction())
                    action->trigger();
            }
        } else if (attempt == QLatin1String("input bar")) {
            QLineEdit* bar = window->tableEdit()->cellValueEdit();
            QVERIFY(bar->isReadOnly());
            // A read-only line edit stops the user's typing but not setText(), so the bar does
            // hold a changed text when Return is pressed, and the editor must not take it over.
            bar->setText(QStringLiteral("changed"));
            QTest::keyClick(bar, Qt::Key_Return);
        } else if (attempt == QLatin1String("cell name")) {
            window->tableEdit()->setSelectedCellName(QStringLiteral("named"));
        } else if (attempt == QLatin1String("undo")) {
            window->editUndo();
        } else if (attempt == QLatin1String("font")) {
            // The font differs from the cell's in size and all style flags, so if one of the
            // values were applied the XML would show it.
            window->applyFont(fontOf(30, true, true, true));
            window->applyTextColor(Qt::blue);
            window->textBoldToggled(true);
        }
        // An edit that was queued rather than made at once has to land before the comparison.
        QCoreApplication::processEvents();
        // Compares the table as a whole, so a change to some cell other than the selected one is
        // noticed too.
        QCOMPARE(document.table()->toXmlString(), before);
        QCOMPARE(document.history()->count(), steps);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void anchors()
    {
        TableDocument document;
        const auto window = windowOver(document);
        UrlCatcher catcher;
        // Sends both kinds of address to the catcher, so the test opens nothing on the desktop and
        // can see what would have been opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QSignalSpy clicked(window.get(), &TableEditMainWidget::anchorClicked);
        QSignalSpy doubleClicked(window.get(), &TableEditMainWidget::anchorDoubleClicked);
        const QUuid id = QUuid::createUuid();

        // Emitted by the editor and not called on the window, which checks the connection between
        // them as well. This id is written with braces and the next one without; both must give
        // the same id.
        emit window->tableEdit()->anchorClicked(QLatin1Char('#') + id.toString());
        QCOMPARE(clicked.size(), 1);
        // Taking the entry out empties the spy, so the isEmpty() checks below cover the calls that
        // follow.
        QCOMPARE(clicked.takeFirst().first().toUuid(), id);
        emit window->tableEdit()->anchorDoubleClicked(QLatin1Char('#') + id.toString(QUuid::WithoutBraces));
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.takeFirst().first().toUuid(), id);
        // The text after the sign is no id, so neither signal may be sent, and it may not be
        // treated as a link either.
        window->onAnchorClicked(QStringLiteral("#no-id"));
        window->onAnchorDoubleClicked(QStringLiteral("#no-id"));
        // A single click on a link opens nothing; the same address is opened below by a double
        // click.
        window->onAnchorClicked(QStringLiteral("https://example.org/page"));
        QVERIFY(clicked.isEmpty());
        QVERIFY(doubleClicked.isEmpty());
        QVERIFY(catcher.opened.isEmpty());

        // A double click opens a link outside, but never a script.
        QTemporaryDir folder;
        const QString script = folder.filePath(QStringLiteral("run.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho hi\n");
        file.close();
        // The file really exists and may be run by its owner, so it is refused for being a script
        // and not because it is missing.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        window->onAnchorDoubleClicked(script);
        QVERIFY(catcher.opened.isEmpty());
        window->onAnchorDoubleClicked(QStringLiteral("https://example.org/page"));
        // The list was empty up to here, so this also shows that the link was opened exactly once.
        QCOMPARE(catcher.opened, QList<QUrl>{ QUrl(QStringLiteral("https://example.org/page")) });
        // The handlers apply to the whole process and point to a local object, so they are removed
        // before it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void closing()
    {
        TableDocument document;
        const auto window = windowOver(document);
        QSignalSpy closing(window.get(), &TableEditMainWidget::closing);
        window->show();
        // close() returns true when the window accepted being closed. The signal must then have
        // come exactly once, so a listener does not handle the same closing twice.
        QVERIFY(window->close());
        QCOMPARE(closing.size(), 1);
    }
};

// Both QObject classes are defined in this source file, so the moc file has to be included after
// them; without it their signals and slots would have no meta-object code.
ORBEL_TEST_MAIN(TestTableEditMainWidget)
#include "tst_tableeditmainwidget.moc"
