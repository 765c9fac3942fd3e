// The ribbon's tool bars and buttons drawn without style sheets look, size
// and answer hit tests exactly as they did with their sheets, whose text is
// kept here as the reference: each widget kind in each state, in both
// palettes and both directions, grabbed both ways and compared byte for byte.
#include "core/uiutil/themecolors.h"
#include "tests/support/ribbonservices.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_ribbonsheet.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonlookstyle.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbonsection.h"
#include "windows/ribbon/ribbontoolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommonStyle>
#include <QHoverEvent>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QStyleOptionToolButton>
#include <QTest>

#include <memory>

using Orbel::RibbonLib::RibbonButton;
using Orbel::RibbonLib::RibbonQuickToolbar;
using Orbel::RibbonLib::RibbonToolBar;

namespace {

// Checked and Disabled reach the buttons through their actions, Hovered and Pressed through
// putInState(), and Focused goes to a single button. The test data carry the value as an int,
// which the tests cast back.
enum class State { Plain, Hovered, Pressed, Checked, Disabled, Focused };

// Names the state in the data row labels. The switch has no default, so a compiler that warns
// about unhandled enum values points here when a state is added; the return at the end is reached
// only by a value outside the enum.
const char* stateName(State state)
{
    switch (state) {
    case State::Plain:
        return "plain";
    case State::Hovered:
        return "hovered";
    case State::Pressed:
        return "pressed";
    case State::Checked:
        return "checked";
    case State::Disabled:
        return "disabled";
    case State::Focused:
        return "focused";
    }
    return "";
}

// The sheets as the program set them before the look was drawn: the bars'
// rule, and the quick buttons' three looks and the spacer in the quick bar's
// sheet.
QString barSheet()
{
    // The colour is written into the text at the time of the call, so a sheet already set on a
    // widget does not follow a later change of colour.
    return QStringLiteral("QToolBar { background-color: %1; border: none; }")
        .arg(Orbel::UIUtil::themeColorName(1));
}

// Narrows rules written for QToolButton to the ribbon buttons whose quickStyle property has the
// given value. With look "split", "QToolButton:hover{" becomes
// "Orbel--RibbonLib--RibbonButton[quickStyle="split"]:hover{"; style sheets write the "::" of a
// class name as "--". The rules are copied first because replace() changes the string it is called
// on.
QString quickLookSheet(const QString& look, const QString& rules)
{
    return QString(rules).replace(QLatin1String("QToolButton"),
                                  QStringLiteral("Orbel--RibbonLib--RibbonButton[quickStyle=\"%1\"]").arg(look));
}

// Builds the reference that the drawn quick bar is measured against. Changing a number here
// changes what the drawn look has to match, so it is not a place to adjust the look.
QString quickBarSheet()
{
    const QString border = Orbel::UIUtil::themeColorName(24);
    const QString text = Orbel::UIUtil::themeColorName(17);
    const QString plain = QStringLiteral("QToolButton { border: none; }QToolButton:hover{ border: 1px solid %1;}")
                              .arg(border);
    // The common start of the split and instant looks. The padding on the right keeps a strip of
    // the button free of its content, beside which the two looks then place their own menu parts.
    const QString menu = QStringLiteral("QToolButton{color:%1; border: none; padding-right: 10px;}"
                                        "QToolButton:hover{ border: 1px solid %2;}"
                                        "QToolButton::menu { border: none; }")
                             .arg(text, border);
    // A split button has a menu part of its own beside the button, so its rules address
    // ::menu-button and the arrow within it.
    const QString split =
        menu
        + QStringLiteral("QToolButton::menu-button { width: 12px; height: 20px; border: none; background: none; "
                         "padding-right: 1px; subcontrol-position: right; left: 1px;}"
                         "QToolButton::menu-arrow { width: 13px; height: 13px; color: red; "
                         "subcontrol-position: center;}");
    // An instant button opens its menu from anywhere, so there is no separate part, only an
    // indicator laid over the right side.
    const QString instant =
        menu
        + QStringLiteral("QToolButton::icon { width: 30px; height: 20px; border: none; background: none; "
                         "padding-right: 0px; subcontrol-position: left; left: 0px;}"
                         "QToolButton::menu-indicator { width: 13px; height: 13px; color: red; "
                         "padding-right:1px; subcontrol-position: right center;}");
    // A button has one quickStyle value and so matches only one of the three looks, which makes
    // their order here irrelevant. The spacer is addressed by its object name.
    return barSheet() + quickLookSheet(QStringLiteral("plain"), plain)
        + quickLookSheet(QStringLiteral("split"), split) + quickLookSheet(QStringLiteral("instant"), instant)
        + QStringLiteral("QWidget#ribbonQuickSpacer { background-color: #000000; }");
}

// A plain block of colour as an icon: if it is moved, scaled or greyed differently, the pixel
// comparison shows it at once.
QIcon colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Fakes the two states that need a mouse; for the other states it does nothing. Call it after the
// layout has settled, since the hover point is taken from the button's rect.
void putInState(QAbstractButton* button, State state)
{
    if (state == State::Hovered) {
        // Style options take their mouse-over state from this attribute, so the look changes
        // without a real pointer. The event then tells the button that the pointer came in, from a
        // point outside it.
        button->setAttribute(Qt::WA_UnderMouse, true);
        const QPointF centre = QRectF(button->rect()).center();
        QHoverEvent enter(QEvent::HoverEnter, centre, centre, QPointF(-1, -1));
        QApplication::sendEvent(button, &enter);
    } else if (state == State::Pressed) {
        // Shows the button as held down without emitting pressed() or clicked(), so no action runs
        // and no menu opens.
        button->setDown(true);
    }
}

// The options a split button is hit-tested with.
QStyleOptionToolButton splitOption(const QToolButton* button)
{
    // Filled by hand because QToolButton keeps its own initStyleOption() protected.
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.rect = button->rect();
    // Buttons without a menu get these features too. That way the style is asked for the menu part
    // of each button, and the drawn look has to give the same answer as the sheet even there.
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    return option;
}

// A quick tool bar as the ribbon manager fills it: a plain button, a split
// and an instant menu button, the home button, the spacer and the help
// button. With sheets, the bar takes its old sheet instead of the look.
struct QuickBar
{
    // Owns the bar and the actions, which are its children. The two menus are members declared
    // later, so they are destroyed before the window.
    Orbel::Test::PlainMainWindow window;
    RibbonQuickToolbar* bar = nullptr;
    QMenu saveMenu;
    QMenu printMenu;

    QuickBar(bool sheets, State state, Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        bar = new RibbonQuickToolbar(&window, &window);
        window.addToolBar(bar);
        window.resize(420, 120);
        window.show();
        // Both kinds take their look at the same point, with the window shown and the bar still
        // empty, so a difference between the two images comes from the look and not from the order
        // of the steps.
        if (sheets)
            bar->setStyleSheet(quickBarSheet());
        else
            bar->giveLook();
        // Makes an action in the wanted state; Checked and Disabled pass from it to the button.
        // The window owns it.
        const auto action = [this, state](const QColor& colour, const QString& text) {
            auto* made = new QAction(colourIcon(colour), text, &window);
            made->setCheckable(state == State::Checked);
            made->setChecked(state == State::Checked);
            made->setEnabled(state != State::Disabled);
            return made;
        };
        // The order of these calls gives the buttons their places in buttons(): undo 0, save 1,
        // print 2, home 3, help 4. The tests rely on the split button being at 1. The last
        // argument of addMenuButton() makes the button split (true) or instant (false).
        bar->addActionButton(action(Qt::red, QStringLiteral("&Undo")), QStringLiteral("monodarkundo"));
        QAction* save = action(Qt::green, QStringLiteral("&Save"));
        saveMenu.addAction(save);
        bar->addMenuButton(&saveMenu, save, QStringLiteral("monodarksavefile"), save->text(), true);
        QAction* print = action(Qt::blue, QStringLiteral("&Print"));
        printMenu.addAction(print);
        bar->addMenuButton(&printMenu, print, QStringLiteral("monodarkprintpreview"), print->text(), false);
        bar->addHomeButton(nullptr, {});
        bar->addSpacerAndHelpButton();
        // The spacer has no height of its own; given some, it shows its colour.
        bar->findChild<QWidget*>(QStringLiteral("ribbonQuickSpacer"))->setMinimumHeight(6);
        // Runs the layouts that adding the buttons has left pending, so that putInState() finds
        // the buttons at their final size.
        QCoreApplication::processEvents();
        for (RibbonButton* button : buttons())
            putInState(button, state);
        if (state == State::Focused) {
            // The split button has the keyboard focus in the active window.
            QApplication::setActiveWindow(&window);
            // Focus needs the active window, hence the call before this one. The Tab reason marks
            // it as keyboard focus, for which styles draw a focus frame that they may leave out
            // after a mouse click.
            buttons().at(1)->setFocus(Qt::TabFocusReason);
        }
    }

    // Searches the whole tree below the bar. Two bars filled in the same way give their buttons in
    // the same order, so the tests can pair them by index.
    QList<RibbonButton*> buttons() const { return bar->findChildren<RibbonButton*>(); }
    // Renders the whole window rather than copying the screen, so windows lying on top do not
    // matter.
    QImage image() { return window.grab().toImage(); }
};

// The tool bar that carries the ribbon, as the ribbon manager fills it: a
// ribbon with a page of two sections (the ribbon keeps a sheet of its own).
// With sheets, the bar takes its old sheet instead of the look.
struct RibbonBar
{
    Orbel::Test::PlainMainWindow window;
    RibbonToolBar* bar = nullptr;
    Orbel::RibbonLib::Ribbon* ribbon = nullptr;

    RibbonBar(bool sheets, bool movable, Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        bar = new RibbonToolBar(&window);
        bar->setMovable(movable);
        window.addToolBar(bar);
        window.resize(520, 220);
        window.show();
        // The bar has its look before the ribbon is put into it, for both kinds alike.
        if (sheets)
            bar->setStyleSheet(barSheet());
        else
            bar->giveLook();
        ribbon = new Orbel::RibbonLib::Ribbon(QIcon(), QIcon(), QIcon(), bar);
        ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
        // This page gets no sections, so when it is shown the bar's background is compared around
        // a bare page.
        ribbon->addPage(QStringLiteral("view"), QStringLiteral("&View"), false);
        for (const QString& name : { QStringLiteral("first"), QStringLiteral("second") }) {
            Orbel::RibbonLib::RibbonSection* section = ribbon->addSection(QStringLiteral("home"), name, name);
            for (const QColor& colour : { QColor(Qt::red), QColor(Qt::blue) })
                section->addLargeButton(new QAction(colourIcon(colour), name + colour.name(), &window), true,
                                        QString());
            // Gives the section the form it takes when space runs out; the narrow window in the
            // test depends on it.
            section->createCollapsedButton();
        }
        // Closes the page with an untitled "expanding" section, the same rule that the ribbon
        // tables follow.
        ribbon->addSection(QStringLiteral("home"), QStringLiteral("expanding"), QString());
        ribbon->createHideShowButton();
        bar->addWidget(ribbon);
        QCoreApplication::processEvents();
    }

    QImage image() { return window.grab().toImage(); }
};

// A ribbon with sections of every kind the builder makes: large and small
// buttons (checkable, icon only), split and instant menu buttons, a strip, a
// grid, a group box with a button and two fields, an options button, a
// section with its collapsed form, and a second page. With sheets, the
// ribbon takes its old sheets instead of the drawn look.
struct SampleRibbon
{
    Orbel::Test::PlainMainWindow window;
    RibbonToolBar* bar = nullptr;
    Orbel::RibbonLib::Ribbon* ribbon = nullptr;
    // In the order they are made, split first and then instant, so that the tests can compare the
    // menus of two samples by index.
    QList<QMenu*> menus;
    // The result of giveOldRibbonSheets(). It stays true for a drawn ribbon, which never calls it;
    // the test checks it on the sample with sheets before comparing anything.
    bool stripped = true;

    SampleRibbon(bool sheets, State state, Qt::LayoutDirection direction, int width)
    {
        using Orbel::RibbonLib::RibbonSection;
        window.setLayoutDirection(direction);
        bar = new RibbonToolBar(&window);
        window.addToolBar(bar);
        // The bar is drawn in both kinds, so only the ribbon inside it differs between them.
        bar->giveLook();
        ribbon = new Orbel::RibbonLib::Ribbon(colourIcon(Qt::darkGray), colourIcon(Qt::gray), colourIcon(Qt::black), bar);
        ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
        ribbon->addPage(QStringLiteral("view"), QStringLiteral("&View"), false);
        // With checkable set, the button can be checked but is not, except in the Checked state,
        // where all the buttons are both. This gives the other states a checkable button to
        // compare as well.
        const auto action = [this, state](const QColor& colour, const QString& text, bool checkable = false) {
            auto* made = new QAction(colourIcon(colour), text, &window);
            made->setCheckable(checkable || state == State::Checked);
            made->setChecked(state == State::Checked);
            made->setEnabled(state != State::Disabled);
            return made;
        };
        RibbonSection* buttons = ribbon->addSection(QStringLiteral("home"), QStringLiteral("buttons"), QStringLiteral("Buttons"));
        buttons->addLargeButton(action(Qt::red, QStringLiteral("Large")), true, QString());
        buttons->nextColumn();
        buttons->addButton(action(Qt::green, QStringLiteral("Small"), true), true, QString());
        buttons->nextRow();
        buttons->addButton(action(Qt::cyan, QStringLiteral("Icon only")), false, QString());
        buttons->setOptionsAction(action(Qt::gray, QStringLiteral("Options")));

        RibbonSection* menuSection = ribbon->addSection(QStringLiteral("home"), QStringLiteral("menus"), QStringLiteral("Menus"));
        for (const bool split : { true, false }) {
            auto* menu = new QMenu(menuSection);
            menu->addAction(action(Qt::yellow, QStringLiteral("Entry")));
            menus.append(menu);
            const QString title = split ? QStringLiteral("Split") : QStringLiteral("Instant");
            menuSection->addMenuButton(menu, action(Qt::magenta, title), colourIcon(Qt::darkRed), title, split, false);
        }
        // A QMap is walked in the order of its keys, so the numbers fix the order of the buttons
        // in the strip; the same goes for the grid below.
        QMap<int, QAction*> strip;
        for (int i = 0; i < 3; ++i)
            strip.insert(i, action(Qt::darkGreen, QStringLiteral("Strip %1").arg(i)));
        menuSection->addButtonStrip(strip, true, true, false, QString());
        menuSection->createCollapsedButton();

        RibbonSection* grid = ribbon->addSection(QStringLiteral("home"), QStringLiteral("grid"), QStringLiteral("Grid"));
        QMap<int, QAction*> four;
        for (int i = 0; i < 4; ++i)
            four.insert(i, action(Qt::darkYellow, QStringLiteral("Grid %1").arg(i)));
        grid->addButtonGrid(four, QString());
        auto* combo = new QComboBox;
        combo->addItems({ QStringLiteral("8"), QStringLiteral("10") });
        auto* spin = new QSpinBox;
        QMap<int, QAction*> boxed;
        boxed.insert(0, action(Qt::darkMagenta, QStringLiteral("Boxed")));
        grid->addButtonGroupBox({ { combo, spin }, boxed }, QString());
        grid->createCollapsedButton();
        ribbon->addSection(QStringLiteral("home"), QStringLiteral("expanding"), QString());

        RibbonSection* other = ribbon->addSection(QStringLiteral("view"), QStringLiteral("other"), QStringLiteral("Other"));
        other->addLargeButton(action(Qt::blue, QStringLiteral("Other")), true, QString());
        other->addLargeButton(action(Qt::darkBlue, QStringLiteral("Another")), true, QString());
        other->createCollapsedButton();
        ribbon->createHideShowButton();
        bar->addWidget(ribbon);
        // The old sheets go on once the ribbon is filled and before the window is first shown, so
        // the first layout the user would see is already made with them.
        if (sheets)
            stripped = Orbel::Test::giveOldRibbonSheets(ribbon);
        // The width decides whether the sections fit or collapse, and is set before the window
        // shows.
        window.resize(width, 260);
        window.show();
        // Collapsing a section can ask for another layout, so one pass may not bring the ribbon to
        // rest. The button states are set only afterwards, on settled sizes.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        for (RibbonButton* button : ribbon->findChildren<RibbonButton*>())
            putInState(button, state);
        if (state == State::Focused) {
            QApplication::setActiveWindow(&window);
            // The first item put into this section is the split menu button, because the loop
            // above starts with true.
            qobject_cast<QWidget*>(menuSection->items().first())->setFocus(Qt::TabFocusReason);
        }
    }

    QImage image() { return window.grab().toImage(); }
};

// Sets the application palette with another window colour for one scope.
class PaletteScope
{
public:
    // Saves the palette even when dark is false. A scope made that way changes nothing itself, but
    // still undoes whatever the test sets later, which ribbonFollowsApplicationPalette relies on.
    explicit PaletteScope(bool dark)
        : m_saved(QApplication::palette())
    {
        if (!dark)
            return;
        QPalette palette = m_saved;
        // Window, button and their texts each get a colour of their own, so a look that reads the
        // wrong role gives different pixels.
        palette.setColor(QPalette::Window, QColor(40, 40, 40));
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        palette.setColor(QPalette::Button, QColor(90, 20, 20));
        palette.setColor(QPalette::ButtonText, QColor(240, 240, 200));
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// Which widget: "class "name" in parent class".
QString describe(const QWidget* widget)
{
    // A widget without a parent is described with nothing after "in".
    const QWidget* parent = widget->parentWidget();
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             parent ? QString::fromLatin1(parent->metaObject()->className()) : QString());
}

// Crosses 2 palettes, 6 states and 2 directions into 24 rows, shared by the quick bar test and the
// ribbon test.
void addStateRows()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("direction");
    for (const bool dark : { false, true }) {
        for (const State state :
             { State::Plain, State::Hovered, State::Pressed, State::Checked, State::Disabled, State::Focused }) {
            for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
                QTest::addRow("%s, %s, %s", dark ? "dark" : "light", stateName(state),
                              direction == Qt::LeftToRight ? "ltr" : "rtl")
                    << dark << int(state) << int(direction);
            }
        }
    }
}

} // namespace

class TestRibbonLook : public QObject
{
    Q_OBJECT

private slots:
    // Runs around each data row, so every row starts with new services. The windows are local to
    // the test functions and are gone before cleanup() drops the services they were built on.
    void init() { m_services = std::make_unique<Orbel::Test::RibbonServices>(); }
    void cleanup() { m_services.reset(); }

    void quickToolbarLooksAsWithItsSheet_data() { addStateRows(); }
    void quickToolbarLooksAsWithItsSheet()
    {
        QFETCH(bool, dark);
        QFETCH(int, state);
        QFETCH(int, direction);
        // Declared before the bars and therefore destroyed after them: they are built and compared
        // under this palette, and the old one returns only when they are gone.
        const PaletteScope palette(dark);
        QuickBar sheets(true, State(state), Qt::LayoutDirection(direction));
        QuickBar drawn(false, State(state), Qt::LayoutDirection(direction));
        // giveLook() can fall back to a sheet. Without these two checks the test could then
        // compare one sheet with another and prove nothing.
        QVERIFY(drawn.bar->drawsLook());
        QVERIFY(drawn.bar->styleSheet().isEmpty());
        // If the focus had not arrived, this row would only repeat the plain one.
        if (State(state) == State::Focused)
            QVERIFY(drawn.buttons().at(1)->hasFocus());
        const auto sheetButtons = sheets.buttons();
        const auto drawnButtons = drawn.buttons();
        QCOMPARE(drawnButtons.size(), 5);
        for (qsizetype i = 0; i < drawnButtons.size(); ++i) {
            // Qt sets this attribute on widgets styled by a sheet, including one set on an
            // ancestor, so it shows more than the button's own empty sheet would.
            QVERIFY(!drawnButtons[i]->testAttribute(Qt::WA_StyleSheet));
            QCOMPARE(drawnButtons[i]->sizeHint(), sheetButtons[i]->sizeHint());
            QCOMPARE(drawnButtons[i]->geometry(), sheetButtons[i]->geometry());
            const QStyleOptionToolButton sheetOption = splitOption(sheetButtons[i]);
            const QStyleOptionToolButton drawnOption = splitOption(drawnButtons[i]);
            // The rectangle in which a click on a split button opens the menu instead of running
            // the action. Each button asks its own style, so this compares the hit areas, which
            // the image cannot show.
            QCOMPARE(drawnButtons[i]->style()->subControlRect(QStyle::CC_ToolButton, &drawnOption,
                                                              QStyle::SC_ToolButtonMenu, drawnButtons[i]),
                     sheetButtons[i]->style()->subControlRect(QStyle::CC_ToolButton, &sheetOption,
                                                              QStyle::SC_ToolButtonMenu, sheetButtons[i]));
        }
        QCOMPARE(drawn.bar->sizeHint(), sheets.bar->sizeHint());
        QCOMPARE(drawn.bar->geometry(), sheets.bar->geometry());
        const QImage expected = sheets.image();
        QCOMPARE(drawn.image(), expected);
        // The states the sheet gave a look of their own show: pressed,
        // checked and focused look plain on these buttons.
        if (State(state) == State::Hovered || State(state) == State::Disabled) {
            // A third bar, as a counter-check: if the hovered or disabled image were the same as
            // the plain one, the state would not have taken effect and the match above would say
            // nothing about it.
            QuickBar plain(false, State::Plain, Qt::LayoutDirection(direction));
            QVERIFY(plain.image() != expected);
        }
    }

    // Gives 2 x 2 x 2 = 8 rows. A movable bar also has a handle, which has to be drawn alike.
    void ribbonToolBarLooksAsWithItsSheet_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("movable");
        QTest::addColumn<int>("direction");
        for (const bool dark : { false, true }) {
            for (const bool movable : { false, true }) {
                for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
                    QTest::addRow("%s, %s, %s", dark ? "dark" : "light", movable ? "movable" : "fixed",
                                  direction == Qt::LeftToRight ? "ltr" : "rtl")
                        << dark << movable << int(direction);
                }
            }
        }
    }
    void ribbonToolBarLooksAsWithItsSheet()
    {
        QFETCH(bool, dark);
        QFETCH(bool, movable);
        QFETCH(int, direction);
        const PaletteScope palette(dark);
        RibbonBar sheets(true, movable, Qt::LayoutDirection(direction));
        RibbonBar drawn(false, movable, Qt::LayoutDirection(direction));
        QVERIFY(drawn.bar->drawsLook());
        QVERIFY(drawn.bar->styleSheet().isEmpty());
        QCOMPARE(drawn.bar->sizeHint(), sheets.bar->sizeHint());
        QCOMPARE(drawn.bar->geometry(), sheets.bar->geometry());
        QCOMPARE(drawn.ribbon->geometry(), sheets.ribbon->geometry());
        // A sheet can alter the palettes of widgets below it, so the ribbon inside the bar is
        // compared and not only the bar.
        QCOMPARE(drawn.ribbon->palette(), sheets.ribbon->palette());
        QCOMPARE(drawn.image(), sheets.image());
        // The other page and a narrow window (collapsed sections) alike.
        for (RibbonBar* bar : { &sheets, &drawn }) {
            bar->ribbon->setCurrentIndex(1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(drawn.image(), sheets.image());
        for (RibbonBar* bar : { &sheets, &drawn }) {
            // Back to the home page before the window shrinks, since only that page has sections
            // that can collapse.
            bar->ribbon->setCurrentIndex(0);
            bar->window.resize(140, 220);
            // Collapsing sections asks for layouts in turn: the bars may take
            // a different number of passes to come to rest.
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents();
        }
        // Makes sure that a width of 140 really led to collapsed sections; otherwise the last
        // comparison would not cover them.
        QVERIFY(Orbel::RibbonLib::Ribbon::anySectionCollapsed(drawn.ribbon->currentPage()));
        QCOMPARE(drawn.image(), sheets.image());
    }

    // The ribbon, its pages, sections, buttons in every state and the
    // collapsed forms drawn without the ribbon's sheet: the same pixels,
    // sizes and menu parts as under the old sheet.
    void ribbonLooksAsWithItsSheet_data() { addStateRows(); }
    void ribbonLooksAsWithItsSheet()
    {
        QFETCH(bool, dark);
        QFETCH(int, state);
        QFETCH(int, direction);
        const PaletteScope palette(dark);
        // Each width builds both ribbons anew, one with plenty of room and one that is tight.
        for (const int width : { 1100, 300 }) {
            SampleRibbon sheets(true, State(state), Qt::LayoutDirection(direction), width);
            SampleRibbon drawn(false, State(state), Qt::LayoutDirection(direction), width);
            QVERIFY(sheets.stripped);
            QVERIFY(drawn.ribbon->drawsLook());
            QVERIFY(drawn.ribbon->styleSheet().isEmpty());
            // The tab bar is the exception: it keeps a sheet with the tab rules, while the ribbon
            // itself has none.
            QCOMPARE(drawn.ribbon->tabBar()->styleSheet(), Orbel::RibbonLib::Ribbon::tabStyleRules());
            const auto sheetButtons = sheets.ribbon->findChildren<RibbonButton*>();
            const auto drawnButtons = drawn.ribbon->findChildren<RibbonButton*>();
            QCOMPARE(drawnButtons.size(), sheetButtons.size());
            // Two empty lists would have equal sizes too; the lower bound makes sure that the
            // sample's buttons were found.
            QVERIFY(drawnButtons.size() >= 15);
            for (qsizetype i = 0; i < drawnButtons.size(); ++i) {
                QCOMPARE(drawnButtons[i]->sizeHint(), sheetButtons[i]->sizeHint());
                QCOMPARE(drawnButtons[i]->geometry(), sheetButtons[i]->geometry());
                // Catches a section that collapses in one ribbon and not in the other, even where
                // the sizes agree.
                QCOMPARE(drawnButtons[i]->isVisible(), sheetButtons[i]->isVisible());
                const QStyleOptionToolButton sheetOption = splitOption(sheetButtons[i]);
                const QStyleOptionToolButton drawnOption = splitOption(drawnButtons[i]);
                QCOMPARE(drawnButtons[i]->style()->subControlRect(QStyle::CC_ToolButton, &drawnOption,
                                                                  QStyle::SC_ToolButtonMenu, drawnButtons[i]),
                         sheetButtons[i]->style()->subControlRect(QStyle::CC_ToolButton, &sheetOption,
                                                                  QStyle::SC_ToolButtonMenu, sheetButtons[i]));
            }
            QCOMPARE(drawn.ribbon->sizeHint(), sheets.ribbon->sizeHint());
            QCOMPARE(drawn.ribbon->minimumSizeHint(), sheets.ribbon->minimumSizeHint());
            QCOMPARE(drawn.ribbon->geometry(), sheets.ribbon->geometry());
            QCOMPARE(drawn.ribbon->currentWidget()->geometry(), sheets.ribbon->currentWidget()->geometry());
            QCOMPARE(drawn.ribbon->tabBar()->geometry(), sheets.ribbon->tabBar()->geometry());
            QCOMPARE(drawn.image(), sheets.image());
            // The other page, and the section menus as they open.
            for (SampleRibbon* sample : { &sheets, &drawn }) {
                sample->ribbon->setCurrentIndex(1);
                QCoreApplication::processEvents();
            }
            QCOMPARE(drawn.image(), sheets.image());
            for (qsizetype i = 0; i < drawn.menus.size(); ++i) {
                // A menu that was never opened has not been given its proper size yet. Sized here,
                // it can be grabbed without popping up.
                drawn.menus[i]->adjustSize();
                sheets.menus[i]->adjustSize();
                QCOMPARE(drawn.menus[i]->grab().toImage(), sheets.menus[i]->grab().toImage());
            }
            // The change of palette is tried on the wide ribbon only.
            if (width != 1100)
                continue;
            // The palette changes while the ribbon shows: the old ribbon set
            // its sheet again, the drawn one takes the new colours.
            QPalette other = QApplication::palette();
            // Crosses over in brightness: a dark start gets a light window colour and a light
            // start gets a dark one. The other roles stay as they are.
            other.setColor(QPalette::Window, dark ? QColor(236, 233, 216) : QColor(30, 30, 30));
            // The palette stays set after this pass, as the scope at the top restores it only at
            // the end of the function. The narrow pass that follows builds both of its ribbons
            // under it.
            QApplication::setPalette(other);
            drawn.ribbon->handlePaletteChanged();
            // A sheet's text holds fixed colours, so the old ribbon needs a newly built one, and
            // its pages are told separately. The drawn ribbon gets by with the one call above.
            sheets.ribbon->setStyleSheet(Orbel::Test::oldRibbonSheet());
            for (Orbel::RibbonLib::RibbonPage* page : sheets.ribbon->pages())
                page->updatePalette();
            for (SampleRibbon* sample : { &sheets, &drawn }) {
                // The comparison of the second page left index 1 showing; this returns both
                // samples to the page with the most kinds of button.
                sample->ribbon->setCurrentIndex(0);
                QCoreApplication::processEvents();
            }
            QCOMPARE(drawn.ribbon->sizeHint(), sheets.ribbon->sizeHint());
            QCOMPARE(drawn.image(), sheets.image());
        }
    }

    // After any sequence of application palette changes, a shown ribbon
    // looks as one made under the last palette: every widget's palette and
    // the pixels of both pages, wide and narrow, also with a section added
    // after the changes. Light is the palette the test starts with; custom
    // is light in other colours, dim dark in other colours.
    void ribbonFollowsApplicationPalette_data()
    {
        // The first name is the palette the ribbon is made under; the rest are set one after
        // another while it shows. A row with two names therefore tests one change, and a row with
        // three tests two.
        QTest::addColumn<QStringList>("palettes");
        QTest::addColumn<bool>("applicationSheet");
        const auto row = [](const char* name, const QStringList& palettes, bool applicationSheet = false) {
            QTest::newRow(name) << palettes << applicationSheet;
        };
        row("light to dark", { "light", "dark" });
        row("dark to light", { "dark", "light" });
        row("light to dark to light", { "light", "dark", "light" });
        row("light to custom", { "light", "custom" });
        row("dark to dim", { "dark", "dim" });
        row("dark to custom to light", { "dark", "custom", "light" });
        row("light to dark, application sheet", { "light", "dark" }, true);
        row("dark to light, application sheet", { "dark", "light" }, true);
    }
    void ribbonFollowsApplicationPalette()
    {
        QFETCH(QStringList, palettes);
        QFETCH(bool, applicationSheet);
        const PaletteScope restore(false);
        // Read before anything is changed, because all the named palettes are derived from it.
        const QPalette light = QApplication::palette();
        const auto named = [&light](const QString& name) { return Orbel::Test::namedTestPalette(light, name); };
        // Under an application sheet the ribbon does not draw its look, as the check on
        // drawsLook() below confirms, so these rows test how its own sheets follow the palette.
        if (applicationSheet)
            qApp->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(222,250,251); }"));
        // A failing check returns from the function at once. The guard clears the sheet in that
        // case too, so it cannot leak into the tests that follow.
        const auto sheetReset = qScopeGuard([applicationSheet] {
            if (applicationSheet)
                qApp->setStyleSheet(QString());
        });
        for (const int width : { 1100, 300 }) {
            // The pass before left the last palette set, so each width starts again from the
            // first.
            QApplication::setPalette(named(palettes.first()));
            SampleRibbon changed(false, State::Plain, Qt::LeftToRight, width);
            QCOMPARE(changed.ribbon->drawsLook(), !applicationSheet);
            for (qsizetype i = 1; i < palettes.size(); ++i) {
                // Only the application palette is set. Nothing calls handlePaletteChanged() here,
                // unlike in ribbonLooksAsWithItsSheet, so the ribbon has to notice the change by
                // itself while the events run.
                QApplication::setPalette(named(palettes.at(i)));
                for (int pass = 0; pass < 3; ++pass)
                    QCoreApplication::processEvents();
            }
            // The reference: a ribbon that has known no palette but the last one.
            SampleRibbon fresh(false, State::Plain, Qt::LeftToRight, width);
            for (SampleRibbon* sample : { &changed, &fresh }) {
                // Both samples get this section after the changes. In the changed ribbon its
                // widgets must take the present palette and not the one the ribbon was made under.
                Orbel::RibbonLib::RibbonSection* late =
                    sample->ribbon->addSection(QStringLiteral("view"), QStringLiteral("late"), QStringLiteral("Late"));
                late->addButton(new QAction(colourIcon(Qt::darkCyan), QStringLiteral("Late"), &sample->window), false,
                                QString());
                late->setOptionsAction(new QAction(colourIcon(Qt::gray), QStringLiteral("Options"), &sample->window));
                QCoreApplication::processEvents();
            }
            QList<QWidget*> changedWidgets = changed.ribbon->findChildren<QWidget*>();
            QList<QWidget*> freshWidgets = fresh.ribbon->findChildren<QWidget*>();
            // findChildren() leaves out the widget it is called on, so the ribbon itself is added
            // in front. Pairing by index works because both trees were built by the same steps.
            changedWidgets.prepend(changed.ribbon);
            freshWidgets.prepend(fresh.ribbon);
            QCOMPARE(changedWidgets.size(), freshWidgets.size());
            for (qsizetype i = 0; i < changedWidgets.size(); ++i) {
                const QWidget* widget = changedWidgets[i];
                // A plain comparison would not say which widget is wrong, so the message carries
                // its class, name and parent.
                QVERIFY2(widget->palette() == freshWidgets[i]->palette(), qPrintable(describe(widget)));
                QVERIFY2(widget->styleSheet() == freshWidgets[i]->styleSheet(), qPrintable(describe(widget)));
            }
            QCOMPARE(changed.bar->grab().toImage(), fresh.bar->grab().toImage());
            for (SampleRibbon* sample : { &changed, &fresh }) {
                // Shows the page that holds the late section, which the first image did not cover.
                sample->ribbon->setCurrentIndex(1);
                for (int pass = 0; pass < 3; ++pass)
                    QCoreApplication::processEvents();
            }
            QCOMPARE(changed.bar->grab().toImage(), fresh.bar->grab().toImage());
        }
    }

    // Under an application style sheet the bar's rules join the
    // application's, as before: the bar takes its sheet.
    void applicationSheetKeepsTheBarsSheet()
    {
        // Set before the bars are made, because they choose between sheet and drawn look when
        // giveLook() is called.
        qApp->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(222,250,251); }"));
        QuickBar bar(false, State::Plain, Qt::LeftToRight);
        RibbonBar ribbonBar(false, true, Qt::LeftToRight);
        // Cleared before the checks, since a failing check returns at once and would leave the
        // sheet on for later tests. The bars keep the choice they made.
        qApp->setStyleSheet(QString());
        QVERIFY(!ribbonBar.bar->drawsLook());
        QCOMPARE(ribbonBar.bar->styleSheet(), Orbel::RibbonLib::ribbonToolBarStyleSheet());
        QVERIFY(!bar.bar->drawsLook());
        QCOMPARE(bar.bar->styleSheet(), Orbel::RibbonLib::ribbonToolBarStyleSheet()
                                            + Orbel::RibbonLib::quickToolbarStyleRules());
        // The buttons must not be on the drawing style either, or they would be drawn by it while
        // the bar uses its sheet.
        for (RibbonButton* button : bar.buttons())
            QVERIFY(button->style() != Orbel::RibbonLib::RibbonLookStyle::instance());
    }

    // A style the style factory cannot make again gets no proxy: the bar
    // keeps its sheet.
    void styleWithoutFactoryKeepsTheBarsSheet()
    {
        // Setting another style deletes the present one, so only its name is kept, from which the
        // style is made again below.
        const QString before = QApplication::style()->name();
        QApplication::setStyle(new QCommonStyle);
        const bool drawable = Orbel::RibbonLib::RibbonLookStyle::canDrawLook();
        // Starts as true, the value that fails, so the check holds only if the bar really reported
        // false.
        bool drawsLook = true;
        {
            // The block ends the bar's life while the plain style is still set, before the old one
            // is brought back.
            QuickBar bar(false, State::Plain, Qt::LeftToRight);
            drawsLook = bar.bar->drawsLook();
        }
        QApplication::setStyle(before);
        // The checks wait until the style is back, so a failure cannot leave the wrong style for
        // later tests. The last one shows that the answer follows the current style and is not
        // remembered from the first call.
        QVERIFY(!drawable);
        QVERIFY(!drawsLook);
        QVERIFY(Orbel::RibbonLib::RibbonLookStyle::canDrawLook());
    }

private:
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
};

ORBEL_TEST_MAIN(TestRibbonLook)
#include "tst_ribbonlook.moc"
