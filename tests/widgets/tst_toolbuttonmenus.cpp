/*
 * Exercises the tool buttons that carry a drop-down menu: the plain one and those for list styles,
 * highlighter colours, a list of pictures and spell checking. The tests build their buttons on a
 * local parent, drive them through setters, triggered entries or mouse clicks, and read back the
 * default action, the check marks and the signals a QSignalSpy has caught. A pattern runs through
 * them: setting a state from code moves the default action silently, while a user's choice emits a
 * signal. The spell checker differs, since its enabling setters do emit. init() and cleanup() put
 * a new WidgetServices around each test run, so m_services carries nothing over.
 */
#include "media/icons/icondatabase.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/actions/action.h"
#include "widgets/actions/highlighterpenaction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/controls/liststyletoolbuttonmenu.h"
#include "widgets/controls/pixmapvectortoolbuttonmenu.h"
#include "widgets/controls/spellcheckertoolbuttonmenu.h"
#include "widgets/controls/toolbuttonmenu.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using Orbel::OrbelWidgets::Action;
using Orbel::OrbelWidgets::HighlighterPenAction;
using Orbel::OrbelWidgets::HighlighterPenToolButtonMenu;
using Orbel::OrbelWidgets::ListStyleToolButtonMenu;
using Orbel::OrbelWidgets::PixmapVectorToolButtonMenu;
using Orbel::OrbelWidgets::SpellCheckerToolButtonMenu;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::ToolButtonMenu;

namespace {

// Identifies an icon by its cache key, because QIcon has no equality operator. Copies of one QIcon
// share the key, so a match shows that an action wears the icon the database returns for this
// name. This relies on the database giving out the same icon on repeated lookups; a newly built
// QIcon would have a different key.
qint64 iconKey(const char* name)
{
    return Orbel::IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name)).cacheKey();
}

// Builds the argument for setPixmapVector(): one picture per text, in the given order, so the
// position of a text is also the index that the clicked signal reports.
QList<QPair<QPixmap, QString>> pictures(const QStringList& texts)
{
    QList<QPair<QPixmap, QString>> list;
    for (const QString& text : texts) {
        QPixmap pixmap(16, 16);
        // A new QPixmap has undefined content until it is filled.
        pixmap.fill(Qt::red);
        list.append({ pixmap, text });
    }
    return list;
}

} // namespace

// Qt Test runs the private slots as tests, except init() and cleanup(), which it calls around
// them, and slots ending in _data, which supply the rows for the test of the same name.
class TestToolButtonMenus : public QObject
{
    Q_OBJECT

private:
    // Outlives the widgets of a test: they are locals, destroyed when the test function returns,
    // even early through a failed check, and cleanup() runs only after that.
    std::unique_ptr<WidgetServices> m_services;

private slots:
    void init() { m_services = std::make_unique<WidgetServices>(); }
    // Resetting here keeps two instances from overlapping. The assignment in init() builds the new
    // object before it releases the old one, so without this line both would exist for a moment.
    void cleanup() { m_services.reset(); }

    // The button takes the style of the main window it is built in and follows later changes;
    // under an ordinary widget it shows only its icon.
    void plainButtonFollowsItsMainWindow()
    {
        QMainWindow window;
        // Set before the button exists, so the first style check covers what the constructor picks
        // up and the second, after the next call, covers following a change.
        window.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        auto* inWindow = new ToolButtonMenu(&window);
        QVERIFY(inWindow->menu());
        QCOMPARE(inWindow->menu()->parent(), inWindow);
        QCOMPARE(inWindow->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(inWindow->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        window.setToolButtonStyle(Qt::ToolButtonTextOnly);
        QCOMPARE(inWindow->toolButtonStyle(), Qt::ToolButtonTextOnly);

        QWidget plain;
        // A button on the stack must be declared after its parent, here and in the tests below.
        // Locals die in reverse order, so the button goes first and detaches itself; the other way
        // round the parent would try to delete an object on the stack.
        ToolButtonMenu elsewhere(&plain);
        QCOMPARE(elsewhere.toolButtonStyle(), Qt::ToolButtonIconOnly);
    }

    void listStyleEntries()
    {
        QWidget parent;
        ListStyleToolButtonMenu button(&parent);
        QCOMPARE(button.menu()->title(), QStringLiteral("List Style"));
        const QList<QAction*> entries = button.menu()->actions();
        // QCOMPARE leaves the test function when it fails, so this check also keeps the loop below
        // inside the two tables of eight.
        QCOMPARE(entries.size(), 8);
        // In menu order: disc, square, circle, then the numbered styles. The first three share one
        // wording and differ only in the sample character: filled circle, filled square, open
        // circle.
        const QStringList texts = { QStringLiteral("Bullets (%1)").arg(QChar(0x25CF)),
                                    QStringLiteral("Bullets (%1)").arg(QChar(0x25A0)),
                                    QStringLiteral("Bullets (%1)").arg(QChar(0x25CB)),
                                    "List (&1,2,3)", "List (&a,b,c)", "List (A,&B,C)", "List (&i,ii,iii)",
                                    "Lis&t (I,II,III)" };
        // Runs parallel to texts: position i here and there describes the same menu entry, so a
        // new entry needs a line in both.
        const char* icons[] = { "listbulletdisc", "listbulletsquare", "listbulletcircle", "listdecimal",
                                "listalphalower", "listalphaupper", "listromanlower", "listromanupper" };
        for (int i = 0; i < entries.size(); ++i) {
            QAction* entry = entries.at(i);
            QCOMPARE(entry->text(), texts.at(i));
            QCOMPARE(entry->toolTip(), QStringLiteral("List Style"));
            QVERIFY(entry->isCheckable());
            QVERIFY(qobject_cast<Action*>(entry));
            // The entries live with the button's parent, not the button.
            QCOMPARE(entry->parent(), &parent);
            QCOMPARE(entry->icon().cacheKey(), iconKey(icons[i]));
        }
        // The help text carries no mnemonic: the entry reads "List (&1,2,3)", its help "List
        // (1,2,3)".
        QCOMPARE(entries.at(3)->whatsThis(), QStringLiteral("List (1,2,3)"));
        QCOMPARE(button.defaultAction(), button.bulletDiscAction());
    }

    // The style column holds QTextListFormat::Style values as plain integers, which run from -1
    // (disc) to -8 (upper roman). Menu positions do not simply mirror them: circle is -2 but sits
    // at position 2, and square is -3 but sits at position 1.
    void listStyleShownAndChosen_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("checked"); // menu position, -1 for none, -2 for "as before"
        QTest::newRow("disc") << -1 << 0;
        QTest::newRow("circle") << -2 << 2;
        QTest::newRow("square") << -3 << 1;
        QTest::newRow("decimal") << -4 << 3;
        QTest::newRow("lower alpha") << -5 << 4;
        QTest::newRow("upper alpha") << -6 << 5;
        QTest::newRow("lower roman") << -7 << 6;
        QTest::newRow("upper roman") << -8 << 7;
        // Zero is ListStyleUndefined. It is a valid request that clears the check mark, unlike the
        // two rows after it, which lie just outside the range -8 to 0 and leave the state alone.
        QTest::newRow("no list") << 0 << -1;
        QTest::newRow("-9 changes nothing") << -9 << -2;
        QTest::newRow("1 changes nothing") << 1 << -2;
    }

    void listStyleShownAndChosen()
    {
        QFETCH(int, style);
        QFETCH(int, checked);
        QWidget parent;
        ListStyleToolButtonMenu button(&parent);
        const QList<QAction*> entries = button.menu()->actions();
        // Starts from upper alpha, position 5, so that a row that must change nothing has a
        // visible state to keep, and "no list" has a check mark to clear.
        button.setStyle(QTextListFormat::ListUpperAlpha);
        QSignalSpy activated(&button, &ListStyleToolButtonMenu::styleActivated);

        button.setStyle(style);
        QVERIFY(activated.isEmpty());
        // Turns "as before" into the starting position. For style -9, checked is -2 and expected
        // becomes 5; for style 0 it stays -1, which matches no index in the loop, so no entry may
        // be checked.
        const int expected = checked == -2 ? 5 : checked;
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(entries.at(i)->isChecked(), i == expected);
        // With nothing checked the default falls back to the first entry, disc, so the button face
        // still has an action to offer.
        QCOMPARE(button.defaultAction(), entries.at(expected == -1 ? 0 : expected));

        // Choosing an entry asks for its style; choosing the checked entry
        // asks for the list to go.
        if (checked >= 0) {
            entries.at(checked)->trigger();
            QCOMPARE(activated.size(), 1);
            // The entry was checked by setStyle(), so triggering it switches the list off, and the
            // signal carries the undefined style instead of the entry's own.
            QCOMPARE(activated.at(0).at(0).value<QTextListFormat::Style>(), QTextListFormat::ListStyleUndefined);
            // Takes the next entry and wraps at the end: disc (0) leads to 1, square, and upper
            // roman (7) leads back to 0, disc.
            const int other = (checked + 1) % 8;
            entries.at(other)->trigger();
            QCOMPARE(activated.size(), 2);
            // Indexed by menu position, not by style value, so square comes before circle here
            // too.
            const QTextListFormat::Style styles[] = { QTextListFormat::ListDisc,       QTextListFormat::ListSquare,
                                                      QTextListFormat::ListCircle,     QTextListFormat::ListDecimal,
                                                      QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
                                                      QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman };
            QCOMPARE(activated.at(1).at(0).value<QTextListFormat::Style>(), styles[other]);
        }
    }

    // A click on the button face acts like choosing the default entry from the menu. Decimal is
    // both default and checked here, so the click asks for the list to go rather than for decimal
    // again.
    void listStyleButtonRepeatsTheDefault()
    {
        QWidget parent;
        ListStyleToolButtonMenu button(&parent);
        button.setStyle(QTextListFormat::ListDecimal);
        QSignalSpy activated(&button, &ListStyleToolButtonMenu::styleActivated);
        parent.show();
        button.show();
        // Four pixels from the left edge at half height hits the face of the button. The arrow at
        // the other end would open the menu instead of triggering the default action.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(4, button.height() / 2));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).value<QTextListFormat::Style>(), QTextListFormat::ListStyleUndefined);
    }

    // The menu holds nine palette entries, eight opaque colours and "none", followed by the reset
    // entry, which is not part of paletteActions().
    void highlighterPalette()
    {
        QWidget parent;
        HighlighterPenToolButtonMenu button(&parent, 16);
        QCOMPARE(button.menu()->title(), QStringLiteral("Text Highlighter"));
        const QList<HighlighterPenAction*> palette = button.paletteActions();
        QCOMPARE(palette.size(), 9);
        const QStringList colours = { "#ffff00", "#00ff00", "#0000ff", "#ff00ff", "#ff0000",
                                      "#808080", "#c0c0c0", "#000000" };
        // Covers positions 0 to 7; the ninth entry is checked on its own below, as it has no
        // opaque colour.
        for (int i = 0; i < colours.size(); ++i) {
            QCOMPARE(palette.at(i)->color(), QColor(colours.at(i)));
            QVERIFY(palette.at(i)->isCheckable());
        }
        // Qt::transparent is black with zero alpha, so this entry differs from the #000000 one
        // before it in alpha alone. Comparing only red, green and blue would confuse the two.
        QCOMPARE(palette.last()->color(), QColor(Qt::transparent));
        QCOMPARE(palette.last()->text(), QStringLiteral("none"));
        QCOMPARE(button.resetAction()->text(), QStringLiteral("Reset all..."));
        QVERIFY(!button.resetAction()->isCheckable());
        QCOMPARE(button.menu()->actions().size(), 10);
        QCOMPARE(button.menu()->actions().last(), button.resetAction());

        // Yellow by default, the button itself unchecked.
        QCOMPARE(button.defaultAction(), palette.first());
        QCOMPARE(button.currentColor(), QColor("#ffff00"));
        QVERIFY(!button.isChecked());

        // The fixed palette ignores a new one.
        button.setColorPalette({ Qt::white });
        // colorPalette() is empty although nine palette actions exist, so it cannot be used to
        // learn what the menu offers.
        QVERIFY(button.colorPalette().isEmpty());
        QCOMPARE(button.paletteActions().size(), 9);
    }

    // setCurrentColor() only moves the default, and only to a colour in the palette; triggering an
    // entry moves it and also emits applyHighlighterPen.
    void highlighterCurrentColour()
    {
        QWidget parent;
        HighlighterPenToolButtonMenu button(&parent, 16);
        QSignalSpy applied(&button, &HighlighterPenToolButtonMenu::applyHighlighterPen);
        QSignalSpy reset(&button, &HighlighterPenToolButtonMenu::resetHighlighterPen);

        button.setCurrentColor(QColor("#ff0000"));
        QCOMPARE(button.currentColor(), QColor("#ff0000"));
        // Position 4 is red in the palette order that highlighterPalette() checks.
        QCOMPARE(button.defaultAction(), button.paletteActions().at(4));
        QVERIFY(!button.isChecked());

        // A colour outside the palette keeps the old default.
        button.setCurrentColor(QColor("#123456"));
        QCOMPARE(button.currentColor(), QColor("#ff0000"));
        QVERIFY(!button.isChecked());
        // Covers both setCurrentColor() calls above, the accepted one and the ignored one.
        QVERIFY(applied.isEmpty());

        // Choosing an entry applies its colour and makes it the default.
        button.paletteActions().at(1)->trigger();
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.at(0).at(0).value<QColor>(), QColor("#00ff00"));
        QCOMPARE(button.currentColor(), QColor("#00ff00"));

        button.resetAction()->trigger();
        QCOMPARE(reset.size(), 1);
        // Still one: resetting has its own signal, does not count as applying a colour, and leaves
        // the current colour as it was.
        QCOMPARE(applied.size(), 1);
        QCOMPARE(button.currentColor(), QColor("#00ff00"));
    }

    // Follows one button through its life: no pictures, three pictures, selection from code,
    // selection by the user, and an empty list again.
    void pictureList()
    {
        QWidget parent;
        PixmapVectorToolButtonMenu button(&parent, QStringLiteral("Status"), 24);
        QCOMPARE(button.menu()->title(), QStringLiteral("Status"));
        // Before any pictures, the face is a transparent placeholder outside
        // the menu.
        QCOMPARE(button.entries().size(), 1);
        QAction* placeholder = button.defaultAction();
        QCOMPARE(placeholder, button.entries().first());
        QCOMPARE(placeholder->text(), QStringLiteral("Status"));
        // Samples the middle of the 24 by 24 picture; an alpha of zero there means nothing is
        // painted at that point.
        QCOMPARE(placeholder->icon().pixmap(24, 24).toImage().pixelColor(12, 12).alpha(), 0);
        QVERIFY(button.menu()->actions().isEmpty());

        QSignalSpy clicked(&button, &PixmapVectorToolButtonMenu::clicked);
        button.setPixmapVector(pictures({ "Open", "Done", "Late" }));
        // Three and not four: the placeholder leaves entries() once pictures arrive. This copy of
        // the list is also what the last check needs, since entries() is empty by then.
        const QList<QAction*> entries = button.entries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(button.menu()->actions(), entries);
        QCOMPARE(button.defaultAction(), entries.first());
        QVERIFY(entries.at(1)->isCheckable());

        button.setCurrentIndex(2);
        QCOMPARE(button.defaultAction(), entries.at(2));
        // Valid positions are 0 to 2. After -1 and 3, one below and one above that range, the
        // default is still entry 2.
        button.setCurrentIndex(-1);
        button.setCurrentIndex(3);
        QCOMPARE(button.defaultAction(), entries.at(2));
        // The spy was in place before the pictures were set, so this shows that neither
        // setPixmapVector() nor setCurrentIndex() emits clicked.
        QVERIFY(clicked.isEmpty());

        // From the menu and from the face: one signal each.
        entries.at(1)->trigger();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);
        QCOMPARE(button.defaultAction(), entries.at(1));
        parent.show();
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(4, button.height() / 2));
        QCOMPARE(clicked.size(), 2);
        // The face repeats the last choice: triggering entry 1 made it the default, so the click
        // reports index 1 again.
        QCOMPARE(clicked.at(1).at(0).toInt(), 1);

        // An empty list empties the menu and keeps the face.
        button.setPixmapVector({});
        QVERIFY(button.menu()->actions().isEmpty());
        QVERIFY(button.entries().isEmpty());
        QCOMPARE(button.defaultAction(), entries.at(1));
    }

    void spellCheckerStates()
    {
        QWidget parent;
        // The first flag is the initial check mark of the underline entry, the second adds the
        // options entry. That makes three menu entries here; spellCheckerSignals() builds a button
        // without options and finds two.
        SpellCheckerToolButtonMenu button(&parent, true, true);
        Action* check = button.spellCheckAction();
        Action* underline = button.continuousAction();
        QCOMPARE(button.menu()->title(), QStringLiteral("Spell Checking"));
        QCOMPARE(button.menu()->actions().size(), 3);
        QCOMPARE(button.defaultAction(), check);
        QVERIFY(underline->isChecked());
        QCOMPARE(check->toolTip(), QStringLiteral("Click to check the spelling."));
        QCOMPARE(underline->toolTip(), QStringLiteral("Continuous spell checking"));
        QCOMPARE(underline->whatsThis(),
                 QStringLiteral("When enabled, the program will underline any misspelled words."));
        QCOMPARE(button.optionsAction()->text(), QStringLiteral("Spell Checker &Options"));

        // State 0 right after construction changes nothing.
        button.setSpellCheckerState(0);
        QCOMPARE(check->toolTip(), QStringLiteral("Click to check the spelling."));

        // One expected appearance: the state to set, then the icon names and tool tips of the
        // check and underline actions.
        struct Row
        {
            int state;
            const char* checkIcon;
            const char* underlineIcon;
            QString checkToolTip;
            QString underlineToolTip;
        };
        const QString noDictionary = QStringLiteral("No dictionary selected. Click to select.");
        const QString notDownloaded = QStringLiteral("Dictionaries not yet available. Click to download.");
        // The rows run in this order on one button, so state 0 is reached from state 2 and is a
        // real change, unlike the call above. Qt derives the missing tool tips from the texts
        // without their mnemonics: "Sp&ell Check" gives "Spell Check" and "&Underline" gives
        // "Underline".
        const Row rows[] = {
            { 1, "spellcheckunknown", "spellcheckcontinuousunknown", noDictionary, noDictionary },
            { 2, "spellcheckdownload", "spellcheckcontinuousdownload", notDownloaded, notDownloaded },
            // State 0 was recorded before the tool tips were set: without
            // one, Qt shows the text.
            { 0, "spellcheck", "spellcheckcontinuous", "Spell Check", "Underline" },
        };
        for (const Row& row : rows) {
            button.setSpellCheckerState(row.state);
            QCOMPARE(button.spellCheckerState(), row.state);
            // The texts must survive each change of state; only icons and tool tips move with it.
            QCOMPARE(check->text(), QStringLiteral("Sp&ell Check"));
            QCOMPARE(underline->text(), QStringLiteral("&Underline"));
            QCOMPARE(check->icon().cacheKey(), iconKey(row.checkIcon));
            QCOMPARE(underline->icon().cacheKey(), iconKey(row.underlineIcon));
            QCOMPARE(check->toolTip(), row.checkToolTip);
            QCOMPARE(underline->toolTip(), row.underlineToolTip);
        }
    }

    void spellCheckerSignals()
    {
        QWidget parent;
        SpellCheckerToolButtonMenu button(&parent, false, true);
        QSignalSpy toggled(&button, &SpellCheckerToolButtonMenu::spellCheckerToggled);
        QSignalSpy continuous(&button, &SpellCheckerToolButtonMenu::continuousSpellCheckerEnabledToggled);
        QSignalSpy options(&button, &SpellCheckerToolButtonMenu::spellCheckerOptionsTriggered);
        QVERIFY(!button.continuousAction()->isChecked());

        button.setEnableSpellChecker(true);
        // The repeated call must be silent: the signal reports a change of state, not a call, so
        // two calls give one signal.
        button.setEnableSpellChecker(true);
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), true);
        button.setEnableContinousSpellChecker(true);
        QCOMPARE(continuous.size(), 1);
        button.optionsAction()->trigger();
        QCOMPARE(options.size(), 1);

        SpellCheckerToolButtonMenu without(&parent, false, false);
        QCOMPARE(without.menu()->actions().size(), 2);
        // Without the options flag optionsAction() returns null, so code that uses it must check
        // first.
        QVERIFY(!without.optionsAction());
    }

    // setButtonEnabled() disables the button together with its choices. The highlighter's reset
    // entry and the spell checker's options entry stay enabled.
    void setButtonEnabledReachesTheEntries()
    {
        QWidget parent;
        ListStyleToolButtonMenu list(&parent);
        HighlighterPenToolButtonMenu pen(&parent, 16);
        PixmapVectorToolButtonMenu pictures(&parent, QStringLiteral("Status"), 16);
        // The leading colons are needed: the local button named pictures hides the helper function
        // of that name.
        pictures.setPixmapVector(::pictures({ "A", "B" }));
        SpellCheckerToolButtonMenu spelling(&parent, false, true);

        list.setButtonEnabled(false);
        pen.setButtonEnabled(false);
        pictures.setButtonEnabled(false);
        spelling.setButtonEnabled(false);
        // The element type is spelled out because the four pointers have different types, from
        // which a bare braced list could not deduce a common one.
        for (QToolButton* button : std::initializer_list<QToolButton*>{ &list, &pen, &pictures, &spelling })
            QVERIFY(!button->isEnabled());
        for (QAction* entry : list.menu()->actions())
            QVERIFY(!entry->isEnabled());
        for (HighlighterPenAction* entry : pen.paletteActions())
            QVERIFY(!entry->isEnabled());
        QVERIFY(pen.resetAction()->isEnabled());
        for (QAction* entry : pictures.entries())
            QVERIFY(!entry->isEnabled());
        QVERIFY(!spelling.spellCheckAction()->isEnabled());
        QVERIFY(!spelling.continuousAction()->isEnabled());
        QVERIFY(spelling.optionsAction()->isEnabled());

        list.setButtonEnabled(true);
        for (QAction* entry : list.menu()->actions())
            QVERIFY(entry->isEnabled());

        // Through a QWidget pointer, as a layout or the ribbon reaches it:
        // the button alone, as QWidget::setEnabled always does.
        QWidget* asWidget = &list;
        asWidget->setEnabled(false);
        QVERIFY(!list.isEnabled());
        QVERIFY(list.bulletDiscAction()->isEnabled());
        asWidget->setEnabled(true);
        QVERIFY(list.isEnabled());
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so the generated .moc must be included
// after it; without that the meta-object code is not compiled in.
ORBEL_TEST_MAIN(TestToolButtonMenus)
#include "tst_toolbuttonmenus.moc"
