// The ribbon's widgets: buttons that follow their actions, sections and
// their grid, the tab widget's collapsing, fitting and palette handling, and
// the quick tool bar.
#include "core/uiutil/themecolors.h"
#include "tests/support/testenvironment.h"
#include "tests/support/ribbonservices.h"
#include "tests/windows/helper_ribbonsheet.h"
#include "widgets/actions/action.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbonsection.h"
#include "windows/ribbon/ribbontoolbar.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>

using Orbel::RibbonLib::Ribbon;
using Orbel::RibbonLib::RibbonButton;
using Orbel::RibbonLib::RibbonPage;
using Orbel::RibbonLib::RibbonQuickToolbar;
using Orbel::RibbonLib::RibbonSection;

namespace {

// The style option a tool button paints from; its filler is protected.
struct StyleOptionReader : QToolButton
{
    // initStyleOption() is protected, but a derived class may name it. The resulting member
    // pointer belongs to QToolButton, so it can be called on a button that is no
    // StyleOptionReader; none is ever created.
    static QStyleOptionToolButton read(const QToolButton& button)
    {
        QStyleOptionToolButton option;
        (button.*(&StyleOptionReader::initStyleOption))(&option);
        return option;
    }
};

QStyleOptionToolButton styleOptionOf(const QToolButton& button)
{
    return StyleOptionReader::read(button);
}

// One flat colour makes the icon recognisable by a single pixel, which iconCentre() reads back.
QIcon colourIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Reads the middle pixel of the icon at the button's own icon size. A button without an icon gives
// an invalid colour, which matches none of the expected ones.
QColor iconCentre(const QAbstractButton* button)
{
    const QImage image = button->icon().pixmap(button->iconSize()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Gives row, column, row span and column span. For a widget that is not in the grid the zeros stay
// as they are, and a span of 0 matches no expected position.
QList<int> gridPosition(QGridLayout* grid, QWidget* widget)
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

QPalette paletteWithWindow(const QColor& colour)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, colour);
    return palette;
}

// A page of sections with two buttons each, so every section has a
// collapsed form.
RibbonPage* addFilledPage(Ribbon& ribbon, const QString& name, int sectionCount, QObject* actionParent)
{
    // The actions belong to actionParent and not to the section, so they survive when a test
    // deletes a section.
    RibbonPage* page = ribbon.addPage(name, QStringLiteral("&") + name, false);
    for (int i = 0; i < sectionCount; ++i) {
        RibbonSection* section = ribbon.addSection(name, QStringLiteral("%1%2").arg(name).arg(i),
                                                   QStringLiteral("Section %1").arg(i));
        for (int j = 0; j < 2; ++j) {
            auto* action = new QAction(colourIcon(Qt::red), QStringLiteral("Long command name %1").arg(j),
                                       actionParent);
            section->addLargeButton(action, true, QString());
        }
        // Called after the buttons are in: a section with only one button gets no collapsed form,
        // as sectionCollapsedForm() checks.
        section->createCollapsedButton();
    }
    // The fit leaves a section of this name out, and the tests recognise it by the name too.
    ribbon.addSection(name, QStringLiteral("expanding"), QString());
    return page;
}

// A page with every kind of section item: large, small, icon-only and
// checked buttons, split and instant menu buttons, a strip, a section with
// options and a collapsed section.
void fillSamplePage(Ribbon& ribbon)
{
    ribbon.addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
    const auto action = [&ribbon](const QColor& colour, const QString& text) {
        // The ribbon owns the actions, so two ribbons filled by this function share none and can
        // be compared widget by widget.
        return new QAction(colourIcon(colour), text, &ribbon);
    };
    RibbonSection* first = ribbon.addSection(QStringLiteral("home"), QStringLiteral("first"), QStringLiteral("First"));
    first->addLargeButton(action(Qt::red, QStringLiteral("Large command")), true, QString());
    first->addButton(action(Qt::green, QStringLiteral("Small")), true, QString());
    first->nextRow();
    QAction* checked = action(Qt::blue, QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    first->addButton(checked, true, QString());
    first->addButton(action(Qt::cyan, QStringLiteral("Icon only")), false, QString());
    first->setOptionsAction(action(Qt::gray, QStringLiteral("Options")));

    RibbonSection* menus = ribbon.addSection(QStringLiteral("home"), QStringLiteral("menus"), QStringLiteral("Menus"));
    // The split button comes first, then the instant one. Two ribbons compared by index rely on
    // such a fixed order.
    for (const bool split : { true, false }) {
        auto* menu = new QMenu(menus);
        menu->addAction(action(Qt::yellow, QStringLiteral("Entry")));
        menus->addMenuButton(menu, action(Qt::magenta, split ? QStringLiteral("Split") : QStringLiteral("Instant")),
                             colourIcon(Qt::darkRed), split ? QStringLiteral("Split") : QStringLiteral("Instant"), split,
                             false);
    }
    QMap<int, QAction*> strip;
    for (int i = 0; i < 3; ++i)
        strip.insert(i, action(Qt::darkGreen, QStringLiteral("Strip %1").arg(i)));
    menus->addButtonStrip(strip, true, true, false, QString());

    RibbonSection* folded = ribbon.addSection(QStringLiteral("home"), QStringLiteral("folded"), QStringLiteral("Folded"));
    folded->addLargeButton(action(Qt::darkBlue, QStringLiteral("One")), true, QString());
    folded->addLargeButton(action(Qt::darkCyan, QStringLiteral("Two")), true, QString());
    folded->createCollapsedButton();
    // The collapsed button has to exist before the section folds, as it is what the folded section
    // shows.
    folded->setCollapsed(true);
    ribbon.addSection(QStringLiteral("home"), QStringLiteral("expanding"), QString());
}

// The ribbon's look as each button and section line once had it: a style
// sheet of its own, the ribbon's sheet holding only the tab rules.
void giveEveryWidgetItsOwnSheet(Ribbon& ribbon)
{
    // A failing check here returns from this helper only, so the caller asks
    // QTest::currentTestFailed() before it compares anything.
    QVERIFY(Orbel::Test::giveOldRibbonSheets(&ribbon));
    const QString shared = Orbel::RibbonLib::ribbonButtonStyleRules() + Orbel::RibbonLib::sectionStyleRules();
    // The next line cuts the shared rules off by their length alone. That is right only if they
    // really are the tail of the sheet.
    QVERIFY(ribbon.styleSheet().endsWith(shared));
    ribbon.setStyleSheet(ribbon.styleSheet().chopped(shared.size()));
    const QString hover = Orbel::UIUtil::themeColorName(4);
    const QString text = Orbel::UIUtil::themeColorName(9);
    const QString buttonSheet =
        QStringLiteral("QToolButton { border: none; }"
                       "QToolButton:hover { background-color: %1; color: %2;}"
                       "QToolButton[buttonType='ribbon']:checked:enabled { background-color: %1; color: %2;}"
                       "QToolButton::menu-indicator {width: 25px;padding-left: 5px; subcontrol-origin: padding; "
                       "subcontrol-position: center bottom; bottom: -1px; left: 1px;}"
                       "QToolButton::menu-button {width: 65px; height: 33px; border: none; background: none; "
                       "padding-bottom: 1px; subcontrol-position: center bottom; bottom: -11px; left: 1px;}"
                       "QToolButton::menu-arrow{ padding-top: 5px; width: 25px; }"
                       "QMenu::item:selected { background-color: %1; color: %2;}"
                       "QMenu::item:checked { background-color: %1; color: %2;}")
            .arg(hover, text);
    const auto buttons = ribbon.findChildren<RibbonButton*>();
    for (RibbonButton* button : buttons) {
        QString sheet = buttonSheet;
        // The extra rules are appended because, of two equally specific rules, the later one wins:
        // the menu part becomes 50px wide instead of the 65px set above.
        if (button->property("sectionMenuButton").toBool())
            sheet += QStringLiteral("QToolButton { padding-right: 3px; }QToolButton::menu-button{ width: 50px; }");
        button->setStyleSheet(sheet);
    }
    const auto lines = ribbon.findChildren<QFrame*>(Orbel::RibbonLib::sectionSeparatorName());
    // Without a match the loop below would do nothing and the lines would be compared without the
    // sheet they are meant to have.
    QVERIFY(!lines.isEmpty());
    for (QFrame* line : lines)
        line->setStyleSheet(QStringLiteral("QFrame { color: #c0c0c0; }"));
}

// A page of sections of several kinds: with a collapsed form, with a single
// button (no collapsed form), with an options button, and a section taking
// the remaining width in the middle besides the one at the end.
RibbonPage* addMixedPage(Ribbon& ribbon, QObject* actionParent)
{
    const QString name = QStringLiteral("mixed");
    RibbonPage* page = ribbon.addPage(name, QStringLiteral("&Mixed"), false);
    // Adds one section with the given number of buttons, alternating large and small: three
    // buttons come out as large, small, large.
    const auto add = [&](const QString& sectionName, int buttons, bool options) {
        RibbonSection* section = ribbon.addSection(name, sectionName, QStringLiteral("Title of ") + sectionName);
        for (int j = 0; j < buttons; ++j) {
            auto* action = new QAction(colourIcon(Qt::blue), QStringLiteral("Command %1 of %2").arg(j).arg(sectionName),
                                       actionParent);
            if (j % 2)
                section->addButton(action, true, QString());
            else
                section->addLargeButton(action, true, QString());
        }
        if (options)
            section->setOptionsAction(new QAction(QStringLiteral("Options"), actionParent));
        section->createCollapsedButton();
    };
    // The page ends up with eight sections: a, b, c, expanding, d, e, f, expanding. In the word of
    // collapsedStates() the expanding ones are therefore the letters at index 3 and 7.
    add(QStringLiteral("a"), 3, false);
    add(QStringLiteral("b"), 1, false);
    add(QStringLiteral("c"), 2, true);
    ribbon.addSection(name, QStringLiteral("expanding"), QString());
    add(QStringLiteral("d"), 4, false);
    add(QStringLiteral("e"), 1, true);
    add(QStringLiteral("f"), 2, false);
    ribbon.addSection(name, QStringLiteral("expanding"), QString());
    return page;
}

// Says whether the fit may collapse the section. A null entry and an expanding section are both
// refused, and neither adds to the summed widths.
bool takesPart(const RibbonSection* section)
{
    return section && section->objectName() != QLatin1String("expanding");
}

// Which sections show collapsed, as a word of 'c' and 'e', one letter per
// section (the sections that take the remaining width included).
QString collapsedStates(const RibbonPage* page)
{
    // The letter at index i belongs to sections()[i], which the tests use to compare states
    // section by section. The entries are not checked for null, so all sections of the page must
    // still exist.
    QString states;
    for (const auto& section : page->sections())
        states += section->isCollapsed() ? QLatin1Char('c') : QLatin1Char('e');
    return states;
}

// The fit as it was before it became a function of the width: it counted on
// the states and hints the previous fits left. Run on a page whose sections
// are all expanded (and laid out), it is what the fit does now.
void fitAsBefore(RibbonPage* page, int availableWidth)
{
    const auto sections = page->sections();
    // First the width of all fitting sections is summed, then the sections are walked from right
    // to left and the sum is corrected with each change, without asking the layout again.
    int sum = 0;
    for (const auto& section : sections) {
        if (takesPart(section))
            sum += section->sizeHint().width();
    }
    for (auto it = sections.crbegin(); it != sections.crend(); ++it) {
        RibbonSection* section = *it;
        if (!takesPart(section))
            continue;
        // Taken before the state changes, because the size hint may differ once the section is
        // collapsed or expanded.
        const int width = section->sizeHint().width();
        // With a sum of 1000, 950 available, and a last section of 200 that collapses to 60, the
        // sum becomes 1000 + 60 + 23 - 200 = 883. That fits, so the sections further left stay
        // expanded.
        if (sum > availableWidth && !section->isCollapsed()) {
            section->setCollapsed(true);
            // A section without a collapsed form has an invalid collapsed size. It is marked
            // collapsed all the same, but frees no width in the sum.
            if (section->collapsedSize().isValid())
                sum = sum + section->collapsedSize().width() + 23 - width;
        } else if (sum <= availableWidth && section->isCollapsed()
                   && sum - section->collapsedSize().width() + section->expandedSize().width() + 23
                          < availableWidth) {
            // Reached only when the sum with this section expanded, plus 23, stays below the
            // available width. Being just equal is not enough.
            section->setCollapsed(false);
            sum = sum + section->expandedSize().width() + 23 - width;
        }
        // Nothing is left to do when it is too wide with all sections collapsed, or when there is
        // room and none is collapsed.
        if ((sum >= availableWidth && Ribbon::allSectionsCollapsed(page))
            || (sum < availableWidth && !Ribbon::anySectionCollapsed(page)))
            break;
    }
}

// The widths of the page's sections when all are expanded and laid out.
int expandedWidthSum(RibbonPage* page)
{
    // Besides returning the sum this resets the page: all its sections are expanded afterwards,
    // and fitDependsOnTheWidthAlone() calls it for that effect alone.
    for (const auto& section : page->sections())
        section->setCollapsed(false);
    // Lets the posted layout requests run, so the size hints below belong to the expanded state.
    QCoreApplication::processEvents();
    int sum = 0;
    for (const auto& section : page->sections()) {
        if (takesPart(section))
            sum += section->sizeHint().width();
    }
    return sum;
}

} // namespace

class TestRibbonWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_services = std::make_unique<Orbel::Test::RibbonServices>(); }
    void cleanup()
    {
        // Drops a palette that a test has set on the application, so the next test does not start
        // dark.
        QApplication::setPalette(QPalette());
        m_services.reset();
    }

    void buttonFollowsItsAction_data();
    void buttonFollowsItsAction();
    void buttonTakesTitleAndDescriptionOfProgramActions();
    void buttonNamesAndClicks();
    void quickAndMenuButtonsKeepWhatTheyWereGiven();
    void iconOnlyButtonsInvertOnPaletteChanges();

    void sectionGridPlacesItemsInBlocks();
    void sectionButtonGridAndSizes();
    void sectionCollapsedForm();
    void sectionMenuButtons();

    void ribbonCollapsesAndExpands();
    void fitSectionsCollapsesFromTheRight();
    void fitDependsOnTheWidthAlone_data();
    void fitDependsOnTheWidthAlone();
    void fitMovesOneWayWithTheWidth();
    void fitLeavesOtherTabsAlone();
    void darkPaletteInvertsIconsAndRestylesTabs();
    void pageNamesDecideLayoutAndLastMainPage();
    void tabsAddedWhileHeldMeasureAsAddedOneByOne();
    void contextualPagesComeAndGo();
    void pageHintsFollowChanges_data();
    void pageHintsFollowChanges();
    void pagesShareOnlyTheEnvironmentTheyHave_data();
    void pagesShareOnlyTheEnvironmentTheyHave();
    void sharedStyleLooksLikeSheetsOfTheirOwn();

    void quickToolbarButtons();
    void quickToolbarLooksLikeSheetsOfTheirOwn();
    void quickToolbarHomeAndHelp();
    void ribbonToolBarContextMenu();

private:
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
};

void TestRibbonWidgets::buttonFollowsItsAction_data()
{
    QTest::addColumn<QString>("change");
    // Each row runs one branch of the test on a fresh action and button, so the changes do not
    // build on each other.
    QTest::newRow("enabled") << "enabled";
    QTest::newRow("checked") << "checked";
    QTest::newRow("text") << "text";
    QTest::newRow("icon") << "icon";
    QTest::newRow("shortcut") << "shortcut";
}

void TestRibbonWidgets::buttonFollowsItsAction()
{
    QFETCH(QString, change);
    // Locals are destroyed in reverse order: the button goes before the action it follows and
    // before its parent, which would otherwise delete an object on the stack.
    QWidget parent;
    QAction action(colourIcon(Qt::red), QStringLiteral("&Cut"), nullptr);
    action.setCheckable(true);
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    RibbonButton button(action.icon(), action.text(), QString(), &parent);
    button.setAction(&action);
    // The "&" that marks the access key in the action's text is not taken into the button's text.
    QCOMPARE(button.text(), QStringLiteral("Cut"));
    QVERIFY(button.isCheckable());
    // The action makes no menu: no arrow drawn over the text, no one-entry
    // menu on a long press.
    QVERIFY(!(styleOptionOf(button).features & QStyleOptionToolButton::HasMenu));
    QMenu menu;
    menu.addAction(QStringLiteral("Paste Special"));
    // The counterpart to the check above: a button built with a menu does report one, so the flag
    // is a valid sign.
    RibbonButton menuButton(action.icon(), QStringLiteral("Paste"), &menu, &parent);
    QVERIFY(styleOptionOf(menuButton).features & QStyleOptionToolButton::HasMenu);

    if (change == QLatin1String("enabled")) {
        action.setEnabled(false);
        QVERIFY(!button.isEnabled());
        action.setEnabled(true);
        QVERIFY(button.isEnabled());
    } else if (change == QLatin1String("checked")) {
        action.setChecked(true);
        QVERIFY(button.isChecked());
        // A click toggles the button and triggers the action, which ends
        // unchecked again: both agree.
        button.click();
        QVERIFY(!action.isChecked());
        QVERIFY(!button.isChecked());
    } else if (change == QLatin1String("text")) {
        action.setText(QStringLiteral("C&opy && paste"));
        // All ampersands go, the doubled one too, which leaves the two blanks that stood around
        // it.
        QCOMPARE(button.text(), QStringLiteral("Copy  paste"));
    } else if (change == QLatin1String("icon")) {
        action.setIcon(colourIcon(Qt::blue));
        QCOMPARE(iconCentre(&button), QColor(Qt::blue));
    } else {
        // The shortcut is the action's own, live while the button is shown.
        parent.show();
        // A shortcut fires only in the active window, so a key sent earlier could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&parent));
        // Changed after setAction(), so the key press shows that the new shortcut is the one in
        // force.
        action.setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::keyClick(&parent, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        button.hide();
        // The window is still active and only the button is hidden; the count staying at 1 shows
        // that the shortcut goes with the button.
        QTest::keyClick(&parent, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
    }
}

void TestRibbonWidgets::buttonTakesTitleAndDescriptionOfProgramActions()
{
    QWidget parent;
    Orbel::OrbelWidgets::Action action(QStringLiteral("&Paste"), nullptr);
    action.setToolTip(QStringLiteral("Paste the clipboard"));
    action.setTitle(QStringLiteral("Paste"));
    RibbonButton button(action.icon(), action.text(), QString(), &parent);
    button.setAction(&action);
    // The title gives the accessible name, and the tool tip serves as description as long as the
    // action has none of its own.
    QCOMPARE(button.accessibleName(), QStringLiteral("Paste"));
    QCOMPARE(button.accessibleDescription(), QStringLiteral("Paste the clipboard"));
    action.setDescription(QStringLiteral("Inserts what was copied"));
    action.setToolTip(QStringLiteral("Paste"));
    // A description of its own wins, even over a tool tip that is set later.
    QCOMPARE(button.accessibleDescription(), QStringLiteral("Inserts what was copied"));
    action.setTitle(QString());
    action.setText(QStringLiteral("&Insert"));
    // Without a title the name falls back to the action's text. Here the "&" is kept, unlike in
    // the text shown on the button.
    QCOMPARE(button.accessibleName(), QStringLiteral("&Insert"));
}

void TestRibbonWidgets::buttonNamesAndClicks()
{
    QWidget parent;
    // The count goes on across all buttons of the process, so the expected name is worked out from
    // its current value: after 41 buttons the next one is qribbonbut_0042.
    const int before = RibbonButton::buttonCount();
    RibbonButton unnamed(QIcon(), QStringLiteral("&Options"), &parent);
    QCOMPARE(unnamed.objectName(), QStringLiteral("qribbonbut_%1").arg(before + 1, 4, 10, QLatin1Char('0')));
    QCOMPARE(unnamed.property("buttonType").toString(), QStringLiteral("ribbon"));
    QCOMPARE(unnamed.text(), QStringLiteral("Options"));
    // text() has lost the "&", while keyText() keeps the title as it was given, access key
    // included.
    QCOMPARE(unnamed.keyText(), QStringLiteral("&Options"));

    QAction action(QStringLiteral("Go"), nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);
    RibbonButton plain(QIcon(), QStringLiteral("Go"), QStringLiteral("go"), &parent);
    plain.setAction(&action);
    QTest::mouseClick(&plain, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);

    RibbonButton home(QIcon(), QStringLiteral("Home"), RibbonButton::Placement::Quick, &parent);
    home.setAction(&action);
    QCOMPARE(home.property("buttonType").toString(), QStringLiteral("quick"));
    QTest::mouseClick(&home, Qt::LeftButton);
    // The count is still the 1 from the plain button: the click on this one does not trigger the
    // action, although the action is set on it.
    QCOMPARE(triggered.count(), 1);
}

void TestRibbonWidgets::quickAndMenuButtonsKeepWhatTheyWereGiven()
{
    QWidget parent;
    QAction action(colourIcon(Qt::red), QStringLiteral("Save"), nullptr);
    RibbonButton quick(colourIcon(Qt::green), action.text(), RibbonButton::Placement::Quick, &parent);
    quick.setAction(&action);
    action.setIcon(colourIcon(Qt::blue));
    // A quick button keeps the icon it was built with: neither the red icon at setAction() nor the
    // later blue one replaces the green.
    QCOMPARE(iconCentre(&quick), QColor(Qt::green));

    QMenu menu;
    // This constructor makes the button of kind "menu", whose own title stays when the action's
    // text changes.
    RibbonButton collapsed(QIcon(), QStringLiteral("Edit"), &menu, nullptr, &parent);
    QCOMPARE(collapsed.property("buttonType").toString(), QStringLiteral("menu"));
    collapsed.setAction(&action);
    action.setText(QStringLiteral("Save as"));
    QCOMPARE(collapsed.text(), QStringLiteral("Edit"));
}

void TestRibbonWidgets::iconOnlyButtonsInvertOnPaletteChanges()
{
    QWidget parent;
    QAction action(colourIcon(QColor(10, 20, 30)), QStringLiteral("Bold"), nullptr);
    RibbonButton button(action.icon(), action.text(), &parent);
    button.setAction(&action);
    // Inverting takes each channel from 255: (10, 20, 30) becomes (245, 235, 225). A second call
    // turns it back, so the number of calls decides what is shown.
    button.handlePaletteChanged();
    QVERIFY(button.isIconInverted());
    QCOMPARE(iconCentre(&button), QColor(245, 235, 225));
    // The inverted icon stays when the action changes otherwise.
    action.setToolTip(QStringLiteral("Bold text"));
    QCOMPARE(iconCentre(&button), QColor(245, 235, 225));
    button.handlePaletteChanged();
    QCOMPARE(iconCentre(&button), QColor(10, 20, 30));

    QAction textAction(colourIcon(QColor(10, 20, 30)), QStringLiteral("&Text"), nullptr);
    // Built like the button above and with the same icon colour, but for the action text "&Text":
    // this one keeps its icon as it is.
    RibbonButton textButton(textAction.icon(), textAction.text(), &parent);
    textButton.setAction(&textAction);
    textButton.handlePaletteChanged();
    QVERIFY(!textButton.isIconInverted());
    QCOMPARE(iconCentre(&textButton), QColor(10, 20, 30));

    // Buttons with text are never inverted.
    RibbonButton withText(action.icon(), action.text(), QString(), &parent);
    withText.setAction(&action);
    withText.handlePaletteChanged();
    QVERIFY(!withText.isIconInverted());
}

void TestRibbonWidgets::sectionGridPlacesItemsInBlocks()
{
    QWidget page;
    RibbonSection section(QIcon(), &page, QStringLiteral("Font"), QStringLiteral("font"));
    QList<QAction*> actions;
    for (int i = 0; i < 6; ++i)
        actions.append(new QAction(colourIcon(Qt::red), QStringLiteral("A%1").arg(i), &section));
    section.addButton(actions[0], false, QString());
    section.addButton(actions[1], false, QString());
    // Goes back to the first column of the current block, one row down, so the next two buttons
    // land below the first two.
    section.nextRow();
    section.addButton(actions[2], false, QString());
    section.addButton(actions[3], false, QString());
    section.addLargeButton(actions[4], true, QString());
    section.nextColumn();
    section.addButton(actions[5], true, QString());

    QGridLayout* grid = section.contentGrid();
    const QList<QWidget*> items = section.items();
    QCOMPARE(items.size(), 6);
    // The first four buttons fill rows 0 and 1 of columns 0 and 1. The large button takes two rows
    // and two columns from column 2 on, so after nextColumn() the next free place is column 2 + 2
    // = 4.
    QCOMPARE(gridPosition(grid, items[0]), (QList<int>{0, 0, 1, 1}));
    QCOMPARE(gridPosition(grid, items[1]), (QList<int>{0, 1, 1, 1}));
    QCOMPARE(gridPosition(grid, items[2]), (QList<int>{1, 0, 1, 1}));
    QCOMPARE(gridPosition(grid, items[3]), (QList<int>{1, 1, 1, 1}));
    QCOMPARE(gridPosition(grid, items[4]), (QList<int>{0, 2, 2, 2}));
    QCOMPARE(gridPosition(grid, items[5]), (QList<int>{0, 4, 1, 1}));
    QCOMPARE(section.buttons().size(), 6);
    // Each button's action also goes into the section's menu, which is how the commands stay
    // reachable in a collapsed section.
    QCOMPARE(section.sectionMenu()->actions().size(), 6);
}

void TestRibbonWidgets::sectionButtonGridAndSizes()
{
    QWidget page;
    RibbonSection section(QIcon(), &page, QStringLiteral("Title"), QStringLiteral("title"));
    // The size starts at (-1, -1), which matters for the sum expected at the end of this test.
    QCOMPARE(section.expandedSize(), QSize(-1, -1));
    QMap<int, QAction*> four;
    for (int i = 0; i < 4; ++i)
        four.insert(i, new QAction(QStringLiteral("P%1").arg(i), &section));
    section.addButtonGrid(four, QString());
    // The four buttons sit in one container widget, which is the only item in the section's grid.
    // It spans two columns there, yet column() moves on by just one.
    QCOMPARE(gridPosition(section.contentGrid(), section.items().first()), (QList<int>{0, 0, 1, 2}));
    QCOMPARE(section.column(), 1);
    QWidget* container = section.items().first();
    auto* inner = qobject_cast<QGridLayout*>(container->layout());
    QVERIFY(inner);
    const auto buttons = container->findChildren<RibbonButton*>();
    QCOMPARE(buttons.size(), 4);
    // Column by column.
    QCOMPARE(gridPosition(inner, buttons[1]).mid(0, 2), (QList<int>{1, 0}));
    QCOMPARE(gridPosition(inner, buttons[2]).mid(0, 2), (QList<int>{0, 1}));
    const QSize hint = container->sizeHint();
    // The container's hint is added to the starting (-1, -1): a hint of 120 by 50 gives an
    // expanded size of 119 by 49.
    QCOMPARE(section.expandedSize(), QSize(hint.width() - 1, hint.height() - 1));
}

void TestRibbonWidgets::sectionCollapsedForm()
{
    QWidget page;
    // Declared first and so destroyed last. It owns the actions a and b, which the two sections
    // further down use as well.
    RibbonSection single(QIcon(), &page, QStringLiteral("One"), QStringLiteral("one"));
    auto* a = new QAction(QStringLiteral("A"), &single);
    auto* b = new QAction(QStringLiteral("B"), &single);
    single.addLargeButton(a, true, QString());
    single.createCollapsedButton();
    // One button would gain nothing from folding, so no collapsed button is made. The invalid size
    // is how a caller can tell that there is no collapsed form.
    QVERIFY(!single.collapsedButton());
    QVERIFY(!single.collapsedSize().isValid());

    RibbonSection section(QIcon(), &page, QStringLiteral("Two"), QStringLiteral("two"));
    section.addLargeButton(a, true, QString());
    b->setCheckable(true);
    section.addLargeButton(b, true, QString());
    auto* options = new QAction(QStringLiteral("Settings"), &section);
    QSignalSpy optionsTriggered(options, &QAction::triggered);
    section.setOptionsAction(options);
    section.createCollapsedButton();
    QVERIFY(section.collapsedButton());
    // The collapsed button stands for one of the section's commands; here it is b, the checkable
    // action and the last one added.
    QCOMPARE(section.collapsedButton()->action(), b);
    // The options button belongs to the expanded look, so its action is offered in the menu too.
    QVERIFY(section.sectionMenu()->actions().contains(options));
    QVERIFY(section.collapsedSize().isValid());

    // The page itself is not shown, so isVisible() would be false throughout. The checks use
    // isHidden(), which tells whether the part itself is hidden.
    section.show();
    section.setCollapsed(true);
    QVERIFY(section.isCollapsed());
    QVERIFY(section.contentWidget()->isHidden());
    QVERIFY(!section.collapsedWidget()->isHidden());
    QVERIFY(section.titleLabel()->isHidden());
    section.setCollapsed(false);
    QVERIFY(!section.contentWidget()->isHidden());
    QVERIFY(!section.optionsButton()->isHidden());
    section.optionsButton()->click();
    QCOMPARE(optionsTriggered.count(), 1);

    // Without an options action there is nothing for the button to open, so
    // it stays hidden after a collapse and an expansion.
    RibbonSection plain(QIcon(), &page, QStringLiteral("Three"), QStringLiteral("three"));
    plain.addLargeButton(a, true, QString());
    plain.addLargeButton(b, true, QString());
    plain.createCollapsedButton();
    plain.show();
    plain.setCollapsed(true);
    plain.setCollapsed(false);
    QVERIFY(plain.optionsButton()->isHidden());
}

void TestRibbonWidgets::sectionMenuButtons()
{
    QWidget page;
    RibbonSection section(QIcon(), &page, QStringLiteral("Create"), QStringLiteral("create"));
    auto* head = new QAction(colourIcon(Qt::red), QStringLiteral("New"), &section);
    auto* entry = new QAction(QStringLiteral("Other"), &section);
    auto* splitMenu = new QMenu(&section);
    splitMenu->addAction(entry);
    // The head's icon is red and the one passed in is blue, so the checks can tell which of the
    // two a button took: the head's for a split button, the given one for an instant button.
    section.addMenuButton(splitMenu, head, colourIcon(Qt::blue), QStringLiteral("New"), true, false);
    auto* split = qobject_cast<RibbonButton*>(section.items().last());
    QVERIFY(split);
    QCOMPARE(split->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(iconCentre(split), QColor(Qt::red));
    QCOMPARE(section.buttons().size(), 1);
    // This menu goes into the section's menu as a submenu, through its menuAction().
    QVERIFY(section.sectionMenu()->actions().contains(splitMenu->menuAction()));

    auto* viewMenu = new QMenu(&section);
    viewMenu->addAction(entry);
    section.addMenuButton(viewMenu, head, colourIcon(Qt::blue), QStringLiteral("View"), false, false);
    auto* instant = qobject_cast<RibbonButton*>(section.items().last());
    QCOMPARE(instant->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(iconCentre(instant), QColor(Qt::blue));
    // Only split buttons count as buttons of the section.
    QCOMPARE(section.buttons().size(), 1);

    // Flattened into the section's menu under a heading without "&".
    auto* colourMenu = new QMenu(&section);
    colourMenu->addAction(entry);
    // The last argument asks for flattening: the entries themselves go into the section's menu in
    // place of a submenu.
    section.addMenuButton(colourMenu, head, colourIcon(Qt::blue), QStringLiteral("&Fill"), false, true);
    const QList<QAction*> menuActions = section.sectionMenu()->actions();
    const int header = menuActions.indexOf(head);
    // Also guards the access at header - 1 below, which would be out of range for an action that
    // is missing or stands first.
    QVERIFY(header > 0);
    // The expected run is a separator carrying the title, then the head action, then the menu's
    // entry.
    QVERIFY(menuActions[header - 1]->isSeparator());
    QCOMPARE(menuActions[header - 1]->text(), QStringLiteral("Fill"));
    QCOMPARE(menuActions.value(header + 1), entry);
    QVERIFY(section.sectionMenu()->actions().contains(viewMenu->menuAction()));
}

void TestRibbonWidgets::ribbonCollapsesAndExpands()
{
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    addFilledPage(*ribbon, QStringLiteral("home"), 2, ribbon);
    addFilledPage(*ribbon, QStringLiteral("view"), 1, ribbon);
    ribbon->createHideShowButton();
    window.resize(900, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Created after the window is shown, so only what the clicks below cause is recorded.
    QSignalSpy visibility(ribbon, &Ribbon::ribbonVisibilityChanged);
    const QSize before = ribbon->size();
    QTest::mouseClick(ribbon->hideShowButton(), Qt::LeftButton);
    QVERIFY(ribbon->isCollapsed());
    QCOMPARE(visibility.takeFirst().first().toBool(), false);
    // Collapsed, the ribbon asks for its former width but only for the height of the tab bar, so
    // the layout gives the rest to the window's content.
    QCOMPARE(ribbon->sizeHint(), QSize(before.width(), ribbon->tabBar()->height()));
    QVERIFY(ribbon->currentWidget()->isHidden());

    // A click on the current tab shows the pages for a moment, a second one
    // hides them again; the ribbon stays collapsed.
    const QPoint currentTab = ribbon->tabBar()->tabRect(0).center();
    QTest::mouseClick(ribbon->tabBar(), Qt::LeftButton, {}, currentTab);
    QVERIFY(ribbon->isCollapsed());
    QVERIFY(!ribbon->arePagesHidden());
    QVERIFY(!ribbon->currentWidget()->isHidden());
    // While the pages are shown for a moment, the ribbon asks for its full size again, although
    // isCollapsed() is still true.
    QCOMPARE(ribbon->sizeHint(), before);
    QTest::mouseClick(ribbon->tabBar(), Qt::LeftButton, {}, currentTab);
    QVERIFY(ribbon->arePagesHidden());
    QVERIFY(ribbon->currentWidget()->isHidden());

    // Another tab expands the ribbon for good.
    QTest::mouseClick(ribbon->tabBar(), Qt::LeftButton, {}, ribbon->tabBar()->tabRect(1).center());
    QCOMPARE(ribbon->currentIndex(), 1);
    QVERIFY(!ribbon->isCollapsed());
    QVERIFY(!ribbon->currentWidget()->isHidden());
    QCOMPARE(visibility.last().first().toBool(), true);

    QTest::mouseClick(ribbon->hideShowButton(), Qt::LeftButton);
    QVERIFY(ribbon->isCollapsed());
    // The same button works both ways: it expands the ribbon when that is collapsed.
    QTest::mouseClick(ribbon->hideShowButton(), Qt::LeftButton);
    QVERIFY(!ribbon->isCollapsed());
    QVERIFY(ribbon->sizeHint().height() > ribbon->tabBar()->height());
}

void TestRibbonWidgets::fitSectionsCollapsesFromTheRight()
{
    QWidget holder;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &holder);
    RibbonPage* page = addFilledPage(*ribbon, QStringLiteral("home"), 5, ribbon);
    ribbon->createHideShowButton();
    // A resize() on a visible widget sends its resize event at once. That is why the states below
    // can be checked straight after each call, without running the event loop.
    holder.show();
    QList<RibbonSection*> sections;
    int full = 0;
    for (const auto& section : page->sections()) {
        if (section->objectName() != QLatin1String("expanding")) {
            sections.append(section);
            // Summed while all sections are expanded, so this is the width at which they just fit.
            full += section->sizeHint().width();
        }
    }
    QCOMPARE(sections.size(), 5);

    ribbon->resize(full + 200, 150);
    for (RibbonSection* section : sections)
        QVERIFY(!section->isCollapsed());

    // A little too narrow: the last section goes first.
    ribbon->resize(full - 10, 150);
    QVERIFY(sections.last()->isCollapsed());
    QVERIFY(!sections.first()->isCollapsed());

    // Very narrow: all of them.
    ribbon->resize(50, 150);
    for (RibbonSection* section : sections)
        QVERIFY(section->isCollapsed());

    // Wide again: all come back, the rightmost first as room allows.
    ribbon->resize(full + 5 * 23 + 200, 150);
    for (RibbonSection* section : sections)
        QVERIFY2(!section->isCollapsed(), qPrintable(section->objectName()));
}

void TestRibbonWidgets::fitDependsOnTheWidthAlone_data()
{
    // The width as a share of the expanded sections' sum, plus pixels.
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("pixels");
    // For a sum of 1000 the rows give 1150, 1000, 999, 850, 750, 500, 330, 200, 40 and 0 pixels.
    QTest::newRow("roomy") << 100 << 150;
    QTest::newRow("exact") << 100 << 0;
    QTest::newRow("one short") << 100 << -1;
    QTest::newRow("a section short") << 85 << 0;
    QTest::newRow("three quarters") << 75 << 0;
    QTest::newRow("half") << 50 << 0;
    QTest::newRow("a third") << 33 << 0;
    QTest::newRow("a fifth") << 20 << 0;
    QTest::newRow("narrow") << 0 << 40;
    QTest::newRow("none") << 0 << 0;
}

void TestRibbonWidgets::fitDependsOnTheWidthAlone()
{
    QFETCH(int, percent);
    QFETCH(int, pixels);
    QWidget holder;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &holder);
    RibbonPage* page = addMixedPage(*ribbon, ribbon);
    ribbon->createHideShowButton();
    // Wide enough that no section needs to collapse, so the page is laid out in its expanded form.
    ribbon->resize(4000, 150);
    holder.show();
    QCoreApplication::processEvents();
    const int full = expandedWidthSum(page);
    // Whole-number arithmetic: a third of 1013 is 1013 * 33 / 100 = 334.
    const int width = full * percent / 100 + pixels;
    for (const auto& section : page->sections()) {
        // The reference fit adds up the size hints of expanded sections. The stored expanded width
        // must be the same number, or the two fits could decide differently at the border.
        if (takesPart(section))
            QCOMPARE(section->expandedWidthHint(), section->sizeHint().width());
    }

    // What the old fit gave from all sections expanded.
    fitAsBefore(page, width);
    const QString expected = collapsedStates(page);

    // The same wherever the fit comes from: straight, after a fit at another
    // width, after several, with or without a layout in between.
    const QList<QList<int>> histories = {
        {}, {0}, {2 * full}, {width - 1}, {width + 1}, {0, 2 * full}, {2 * full, 0}, {full / 3, full, full / 2, 40},
    };
    for (const bool laidOut : { false, true }) {
        for (const QList<int>& history : histories) {
            // Called for its reset: each history starts from an expanded, laid-out page and does
            // not inherit the states of the one before.
            expandedWidthSum(page);
            for (const int step : history) {
                ribbon->fitSections(QSize(step, 150));
                // With the events processed, the sections' hints match their states before the
                // next fit. Without it that fit meets hints from before the change, which must not
                // influence the result.
                if (laidOut)
                    QCoreApplication::processEvents();
            }
            ribbon->fitSections(QSize(width, 150));
            QStringList steps;
            for (const int step : history)
                steps.append(QString::number(step));
            const QString label =
                QStringLiteral("after %1 (laid out: %2)").arg(steps.join(QLatin1Char(','))).arg(laidOut);
            QVERIFY2(collapsedStates(page) == expected,
                     qPrintable(label + QStringLiteral(": ") + collapsedStates(page) + QStringLiteral(" != ")
                                + expected));
            // Again at the same width: nothing changes.
            QCoreApplication::processEvents();
            ribbon->fitSections(QSize(width, 150));
            QCOMPARE(collapsedStates(page), expected);
        }
    }

    // Through resizes of the ribbon, from either side.
    for (const int from : { 30, 3 * full }) {
        ribbon->resize(from, 150);
        QCoreApplication::processEvents();
        ribbon->resize(width, 150);
        QCoreApplication::processEvents();
        QCOMPARE(collapsedStates(page), expected);
    }
}

void TestRibbonWidgets::fitMovesOneWayWithTheWidth()
{
    QWidget holder;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &holder);
    RibbonPage* page = addMixedPage(*ribbon, ribbon);
    ribbon->createHideShowButton();
    holder.show();
    QCoreApplication::processEvents();
    const int full = expandedWidthSum(page);
    const auto sections = page->sections();
    // Narrowing never expands a section, widening never collapses one; the
    // sections that take the remaining width never collapse.
    QString previous = collapsedStates(page);
    bool anyCollapsed = false;
    // Ends at 0, 1 or 2 pixels, depending on the sum, where no section fits expanded any more.
    for (int width = full + 60; width >= 0; width -= 3) {
        ribbon->fitSections(QSize(width, 150));
        const QString states = collapsedStates(page);
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (!takesPart(sections[i]))
                QCOMPARE(states[i], QLatin1Char('e'));
            else if (previous[i] == QLatin1Char('c'))
                QVERIFY2(states[i] == QLatin1Char('c'), qPrintable(QStringLiteral("at %1").arg(width)));
        }
        anyCollapsed = anyCollapsed || states.contains(QLatin1Char('c'));
        previous = states;
        // In steps of 3 the width is odd every second time, so fits with and without a layout in
        // between take turns.
        if (width % 2)
            QCoreApplication::processEvents();
    }
    // Without a collapse on the way down the loop above would have proved nothing.
    QVERIFY(anyCollapsed);
    // All six fitting sections are collapsed, b among them, which has no collapsed form but still
    // takes the state. The two "e" are the expanding sections.
    QCOMPARE(previous, QStringLiteral("ccceccce"));
    for (int width = 0; width <= full + 60; width += 3) {
        ribbon->fitSections(QSize(width, 150));
        const QString states = collapsedStates(page);
        for (qsizetype i = 0; i < sections.size(); ++i) {
            // The same check the other way round, starting from the collapsed states the first
            // loop left in previous.
            if (previous[i] == QLatin1Char('e'))
                QVERIFY2(states[i] == QLatin1Char('e'), qPrintable(QStringLiteral("at %1").arg(width)));
        }
        previous = states;
        if (width % 2)
            QCoreApplication::processEvents();
    }
    QVERIFY(!previous.contains(QLatin1Char('c')));
}

void TestRibbonWidgets::fitLeavesOtherTabsAlone()
{
    QWidget holder;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &holder);
    RibbonPage* page = addMixedPage(*ribbon, ribbon);
    ribbon->addPage(QStringLiteral("empty"), QStringLiteral("&Empty"), false);
    auto* plain = new QWidget;
    // addTab() makes the ribbon the owner of the widget. It is no RibbonPage, so a fit on this tab
    // finds no sections.
    ribbon->addTab(plain, QStringLiteral("Plain"));
    ribbon->createHideShowButton();
    holder.show();
    ribbon->resize(4000, 150);
    QCoreApplication::processEvents();
    // Taken at 4000 pixels with the page current. The page has to show these states both after the
    // fits on other tabs and at the end.
    const QString roomy = collapsedStates(page);
    QVERIFY(!roomy.contains(QLatin1Char('c')));
    // A page without sections and a tab that is no page: nothing to fit, and
    // the other page keeps its states until it is current again.
    for (const int tab : { 1, 2 }) {
        ribbon->setCurrentIndex(tab);
        for (const int width : { 0, 30, 4000 }) {
            ribbon->fitSections(QSize(width, 150));
            ribbon->resize(width, 150);
            QCoreApplication::processEvents();
        }
        QCOMPARE(collapsedStates(page), roomy);
    }
    // A page made current again takes the states of the width it finds.
    ribbon->setCurrentIndex(0);
    // Collapses the page while it is current, so it is left in states that are wrong for the width
    // set next.
    ribbon->resize(30, 150);
    QCoreApplication::processEvents();
    QCOMPARE(collapsedStates(page), QStringLiteral("ccceccce"));
    ribbon->setCurrentIndex(2);
    // The ribbon becomes wide while another tab is current. The page can therefore take the new
    // states only when it is selected again.
    ribbon->resize(4000, 150);
    QCoreApplication::processEvents();
    ribbon->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QCOMPARE(collapsedStates(page), roomy);
}

void TestRibbonWidgets::darkPaletteInvertsIconsAndRestylesTabs()
{
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
    RibbonSection* section = ribbon->addSection(QStringLiteral("home"), QStringLiteral("font"), QStringLiteral("Font"));
    auto* bold = new QAction(colourIcon(QColor(10, 20, 30)), QStringLiteral("Bold"), ribbon);
    section->addButton(bold, false, QString());
    auto* button = qobject_cast<RibbonButton*>(section->items().first());
    QVERIFY(button);
    // The tab rules: the tab bar's sheet while the ribbon draws its look.
    const auto tabSheet = [ribbon] { return ribbon->drawsLook() ? ribbon->tabBar()->styleSheet() : ribbon->styleSheet(); };
    QVERIFY(ribbon->drawsLook());
    QVERIFY(tabSheet().contains(Orbel::UIUtil::themeColorName(6)));
    // Kept to check at the end that the sheet is rewritten and does not grow with each palette
    // change.
    const qsizetype styleLength = tabSheet().size();

    // The palette reaches the ribbon through the window's paletteChanged.
    QApplication::setPalette(paletteWithWindow(QColor(30, 30, 30)));
    // The change arrives through the window's events, so the check is repeated until it has. Once
    // the icon is inverted the other effects are compared directly.
    QTRY_VERIFY(button->isIconInverted());
    QCOMPARE(iconCentre(button), QColor(245, 235, 225));
    QVERIFY(tabSheet().contains(QStringLiteral("color: %1;}").arg(Orbel::UIUtil::themeColorName(12))));

    QApplication::setPalette(paletteWithWindow(QColor(240, 240, 240)));
    // The dark window colour (30, 30, 30) reads #1e1e1e in a style sheet; its absence shows that
    // the dark rules are gone.
    QTRY_VERIFY(!tabSheet().contains(QStringLiteral("#1e1e1e")));
    QCOMPARE(iconCentre(button), QColor(10, 20, 30));
    // Repeated calls under an unchanged palette must leave the sheet as long as at the start.
    // Rules that were appended instead of replaced would show here.
    for (int i = 0; i < 5; ++i)
        ribbon->handlePaletteChanged();
    QCOMPARE(tabSheet().size(), styleLength);
}

void TestRibbonWidgets::pageNamesDecideLayoutAndLastMainPage()
{
    QWidget holder;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &holder);
    QObject receiver;
    int layoutCalls = 0;
    // Translated titles: the page names decide, never the tab texts.
    ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Accueil"), false);
    // The receiver and the function are called when this page is selected; the test counts the
    // calls.
    ribbon->addPage(QStringLiteral("layout"), QStringLiteral("&Disposition"), false, &receiver,
                    [&layoutCalls] { ++layoutCalls; });
    ribbon->addPage(QStringLiteral("fake"), QStringLiteral("&Layout"), false);
    // A contextual page takes no tab until it is shown, so index 3 below is the page "other".
    ribbon->addPage(QStringLiteral("text"), QStringLiteral("T&exte"), true);
    ribbon->addPage(QStringLiteral("other"), QStringLiteral("&Text"), false);
    ribbon->createHideShowButton();
    QSignalSpy layoutSelected(ribbon, &Ribbon::layoutTabSelected);

    ribbon->setCurrentIndex(1);
    QCOMPARE(layoutSelected.count(), 1);
    QCOMPARE(layoutCalls, 1);
    QCOMPARE(ribbon->lastMainPage(), ribbon->pageByName(QStringLiteral("layout")));
    ribbon->setCurrentIndex(2);
    // The page "fake" bears the title "Layout", but its name is different, so the signal is not
    // sent again.
    QCOMPARE(layoutSelected.count(), 1);

    ribbon->setCurrentIndex(3);
    // "other" counts as a main page although its title reads "Text": being contextual is a
    // property of the page and does not come from the title.
    QCOMPARE(ribbon->lastMainPage(), ribbon->pageByName(QStringLiteral("other")));
    ribbon->showPage(QStringLiteral("text"));
    ribbon->setCurrentWidget(ribbon->pageByName(QStringLiteral("home")));
    // Selecting a contextual page leaves lastMainPage() at the page that was current before, here
    // "home".
    ribbon->setCurrentWidget(ribbon->pageByName(QStringLiteral("text")));
    QCOMPARE(ribbon->currentPageName(), QStringLiteral("text"));
    QCOMPARE(ribbon->lastMainPage(), ribbon->pageByName(QStringLiteral("home")));
}

void TestRibbonWidgets::contextualPagesComeAndGo()
{
    QWidget holder;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &holder);
    ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
    ribbon->addPage(QStringLiteral("idea"), QStringLiteral("&Idea"), false);
    RibbonPage* table = ribbon->addPage(QStringLiteral("table"), QStringLiteral("&Table"), true);
    ribbon->createHideShowButton();
    // Leaves "home" as the current page, with "idea" visited before it. Hiding "table" later has
    // to lead back to "home".
    ribbon->setCurrentIndex(1);
    ribbon->setCurrentIndex(0);
    QCOMPARE(ribbon->count(), 2);
    QCOMPARE(ribbon->indexOf(table), -1);
    QVERIFY(!ribbon->pageByName(QStringLiteral("nothing")));
    // An unknown page name gives null and creates no page, so callers that may pass one have to
    // check the result.
    QVERIFY(!ribbon->addSection(QStringLiteral("nothing"), QStringLiteral("s"), QStringLiteral("S")));

    QSignalSpy changed(ribbon, &Ribbon::currentIndexChanged);
    ribbon->showPage(QStringLiteral("table"));
    QCOMPARE(ribbon->count(), 3);
    QCOMPARE(ribbon->tabText(2), QStringLiteral("Table"));
    QCOMPARE(ribbon->currentPageName(), QStringLiteral("table"));
    // showPage() makes the page current without sending currentIndexChanged, so code that waits
    // for this signal hears nothing of it.
    QCOMPARE(changed.count(), 0);

    ribbon->hidePage(QStringLiteral("table"), false);
    QCOMPARE(ribbon->count(), 2);
    QCOMPARE(ribbon->currentPageName(), QStringLiteral("home"));
    // Out of the tab bar the page still has a parent, so it stays owned and does not turn into a
    // window of its own.
    QCOMPARE(table->parentWidget() != nullptr, true);

    ribbon->hidePage(QStringLiteral("idea"), false);
    // A page that is not contextual keeps its place when hidden: only its tab becomes invisible,
    // and index 1 still means "idea".
    QVERIFY(!ribbon->isTabVisible(1));
    ribbon->showPage(QStringLiteral("idea"));
    QVERIFY(ribbon->isTabVisible(1));
    ribbon->setCurrentPage(1);
    // In contrast to showPage() above, setCurrentPage() announces the new index.
    QCOMPARE(changed.last().first().toInt(), 1);
}

// The ways in which pageHintsFollowChanges() alters a page. They pass through the data table as
// int, so the enum needs no registration with Qt's meta types.
enum class PageChange { AddButton, RemoveSection, AddSection, Font, StyleSheet, Margins, CollapseSections };

void TestRibbonWidgets::pageHintsFollowChanges_data()
{
    QTest::addColumn<int>("changeNumber");
    QTest::addColumn<bool>("onHiddenPage");
    QTest::addColumn<bool>("hintChanges");

    for (const bool hidden : {false, true}) {
        const char* where = hidden ? "hidden page" : "current page";
        // A hidden page's inner layouts never ran, so Qt passes a new button
        // up no further than its section: the page's hint stays, cached or not.
        QTest::addRow("button added, %s", where) << int(PageChange::AddButton) << hidden << !hidden;
        QTest::addRow("section removed, %s", where) << int(PageChange::RemoveSection) << hidden << true;
        QTest::addRow("section added, %s", where) << int(PageChange::AddSection) << hidden << true;
        // The font reaches the buttons (no style sheet holds it back any
        // more); the page must answer as a fresh layout does.
        QTest::addRow("font, %s", where) << int(PageChange::Font) << hidden << true;
        QTest::addRow("style sheet, %s", where) << int(PageChange::StyleSheet) << hidden << true;
        QTest::addRow("margins, %s", where) << int(PageChange::Margins) << hidden << true;
        // As with the added button, a collapse on a page that is not shown does not reach the
        // page's hint.
        QTest::addRow("sections collapsed, %s", where) << int(PageChange::CollapseSections) << hidden << !hidden;
    }
}

// Each page keeps its hint between queries; whatever changes below a page,
// shown or not, must give the hint a fresh layout computes.
void TestRibbonWidgets::pagesShareOnlyTheEnvironmentTheyHave_data()
{
    QTest::addColumn<QString>("change");
    // The only row in which both pages live under equal conditions. The test takes its expected
    // answer from that: equal here, different in the others.
    QTest::newRow("none") << QString();
    QTest::newRow("own style sheet") << "sheet";
    QTest::newRow("font") << "font";
    QTest::newRow("direction") << "direction";
    QTest::newRow("other parent") << "parent";
}

// A page takes the environment text of the page read before only when its
// own would be the same text.
void TestRibbonWidgets::pagesShareOnlyTheEnvironmentTheyHave()
{
    QFETCH(QString, change);
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    RibbonPage* first = ribbon->addPage(QStringLiteral("first"), QStringLiteral("&First"), false);
    RibbonPage* second = ribbon->addPage(QStringLiteral("second"), QStringLiteral("&Second"), false);
    // In the row "other parent" it owns the second page. Declared after the window, it is
    // destroyed first and takes the page along before the ribbon goes.
    QWidget otherParent;
    otherParent.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    if (change == QLatin1String("sheet")) {
        second->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    } else if (change == QLatin1String("font")) {
        QFont font = second->font();
        font.setPointSize(font.pointSize() + 3);
        second->setFont(font);
    } else if (change == QLatin1String("direction")) {
        second->setLayoutDirection(Qt::RightToLeft);
    } else if (change == QLatin1String("parent")) {
        second->setParent(&otherParent);
    }
    // There may be no page read before, so null has to be accepted and means that nothing is
    // shared.
    QVERIFY(!second->hasEnvironmentOf(nullptr));
    QCOMPARE(second->hasEnvironmentOf(first), change.isEmpty());
    // Asked from both sides, as the answer must not depend on which page was read first.
    QCOMPARE(first->hasEnvironmentOf(second), change.isEmpty());
    // Compares the texts themselves, so the quick answer of hasEnvironmentOf() is held against
    // what it stands for.
    QCOMPARE(second->lookEnvironment() == first->lookEnvironment(), change.isEmpty());
}

void TestRibbonWidgets::pageHintsFollowChanges()
{
    QFETCH(int, changeNumber);
    const auto change = PageChange(changeNumber);
    QFETCH(bool, onHiddenPage);
    QFETCH(bool, hintChanges);

    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    RibbonPage* home = addFilledPage(*ribbon, QStringLiteral("home"), 2, ribbon);
    RibbonPage* view = addFilledPage(*ribbon, QStringLiteral("view"), 3, ribbon);
    ribbon->createHideShowButton();
    window.resize(1200, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(ribbon->currentWidget(), home);

    RibbonPage* page = onHiddenPage ? view : home;
    // Makes sure that the page under test really is shown or hidden as the row says; the expected
    // results depend on it.
    QCOMPARE(page->isVisible(), !onHiddenPage);
    // This query has to come before the change: it makes the page keep a hint, and only a kept
    // hint can turn out stale later.
    const QSize before = page->sizeHint();
    // The qualified call passes by the page's own sizeHint() and asks the layout directly, which
    // gives the value to compare with.
    QCOMPARE(before, page->QWidget::sizeHint());
    const QSize ribbonBefore = ribbon->sizeHint();
    // Asking again computes nothing new and answers the same.
    QCOMPARE(page->sizeHint(), before);

    RibbonSection* first = page->sections().first();
    switch (change) {
    case PageChange::AddButton:
        first->addLargeButton(new QAction(colourIcon(Qt::blue), QStringLiteral("A much longer command name"), ribbon),
                              true, QString());
        break;
    case PageChange::RemoveSection:
        // Its actions belong to the ribbon and stay. The page must cope with a section that
        // disappears without being told by a call.
        delete first;
        break;
    case PageChange::AddSection: {
        RibbonSection* section = ribbon->addSection(page->name(), QStringLiteral("extra"), QStringLiteral("Extra"));
        section->addLargeButton(new QAction(colourIcon(Qt::green), QStringLiteral("Extra command"), ribbon), true,
                                QString());
        break;
    }
    case PageChange::Font: {
        QFont font = page->font();
        // Far larger than a usual font, so the hint is sure to change if the font arrives.
        font.setPixelSize(40);
        page->setFont(font);
        break;
    }
    case PageChange::StyleSheet:
        // Appended, so the rules already on the ribbon stay in force and only the padding is new.
        ribbon->setStyleSheet(ribbon->styleSheet() + QStringLiteral("QToolButton { padding: 12px; }"));
        break;
    case PageChange::Margins:
        page->setContentsMargins(7, 9, 7, 9);
        break;
    case PageChange::CollapseSections:
        for (const auto& section : page->sections()) {
            if (section && section->objectName() != QLatin1String("expanding"))
                section->setCollapsed(true);
        }
        break;
    }
    // Shown layouts pass their changes up through posted layout requests.
    QCoreApplication::processEvents();

    const QSize after = page->sizeHint();
    QCOMPARE(after, page->QWidget::sizeHint());
    QCOMPARE(after != before, hintChanges);
    // The ribbon's own hint is checked the same way, against the one QTabWidget works out from its
    // pages.
    QCOMPARE(ribbon->sizeHint(), ribbon->QTabWidget::sizeHint());
    // The tab widget takes the largest of its pages, so a page that grows without passing the
    // ribbon's former width need not widen it.
    if (hintChanges && after.width() > ribbonBefore.width())
        QVERIFY(ribbon->sizeHint().width() > ribbonBefore.width());
}

// The buttons and section lines take their look from one sheet on the
// ribbon; it must draw and size them exactly as a sheet of their own did,
// also hovered, checked and with menus.
void TestRibbonWidgets::sharedStyleLooksLikeSheetsOfTheirOwn()
{
    Ribbon shared(QIcon(), QIcon(), colourIcon(Qt::black), nullptr);
    Ribbon own(QIcon(), QIcon(), colourIcon(Qt::black), nullptr);
    fillSamplePage(shared);
    fillSamplePage(own);
    giveEveryWidgetItsOwnSheet(own);
    // The checks inside the helper end only the helper. Without this question the test would go on
    // to compare a ribbon that is only half prepared.
    if (QTest::currentTestFailed())
        return;
    for (Ribbon* ribbon : { &shared, &own }) {
        ribbon->createHideShowButton();
        ribbon->resize(900, 150);
        ribbon->show();
        QVERIFY(QTest::qWaitForWindowExposed(ribbon));
    }

    const auto sharedButtons = shared.findChildren<RibbonButton*>();
    const auto ownButtons = own.findChildren<RibbonButton*>();
    QCOMPARE(sharedButtons.size(), ownButtons.size());
    // Keeps the loop from passing on a sample page that came out nearly empty.
    QVERIFY(sharedButtons.size() >= 10);
    for (qsizetype i = 0; i < sharedButtons.size(); ++i) {
        // A sheet on the button itself would mean that its look does not come from the ribbon, and
        // the comparison would say nothing about the shared rules.
        QVERIFY(sharedButtons[i]->styleSheet().isEmpty());
        QCOMPARE(sharedButtons[i]->sizeHint(), ownButtons[i]->sizeHint());
    }
    for (Ribbon* ribbon : { &shared, &own }) {
        // The mouse over the large button.
        auto* hovered = qobject_cast<RibbonButton*>(ribbon->sectionByName(QStringLiteral("first"))->items().first());
        QVERIFY(hovered);
        // The style draws the hovered look from this attribute, so no real mouse is needed and
        // both ribbons can be hovered at once.
        hovered->setAttribute(Qt::WA_UnderMouse);
    }
    QCOMPARE(shared.currentPage()->sizeHint(), own.currentPage()->sizeHint());
    QCOMPARE(shared.sizeHint(), own.sizeHint());

    const QImage sharedImage = shared.grab().toImage();
    const QImage ownImage = own.grab().toImage();
    QCOMPARE(sharedImage.size(), ownImage.size());
    QVERIFY(sharedImage == ownImage);
    // And the images show something: the hovered button's background.
    const QWidget* hovered = shared.sectionByName(QStringLiteral("first"))->items().first();
    // One pixel in from the corner is clear of icon and text, so the hover background shows there.
    // The point is translated because the picture is of the whole ribbon.
    const QPoint corner = hovered->mapTo(&shared, QPoint(1, 1));
    QCOMPARE(sharedImage.pixelColor(corner), QColor(Orbel::UIUtil::themeColorName(4)));
}

// Pages added while the ribbon holds its tab layout: once let go, the tab
// bar measures and draws as when each page was measured at its insert.
void TestRibbonWidgets::tabsAddedWhileHeldMeasureAsAddedOneByOne()
{
    Ribbon held(QIcon(), QIcon(), colourIcon(Qt::black), nullptr);
    Ribbon oneByOne(QIcon(), QIcon(), colourIcon(Qt::black), nullptr);
    const QStringList titles = {QStringLiteral("&Home"), QStringLiteral("&Idea"),
                                QStringLiteral("A much longer &page title"), QStringLiteral("La&yers"),
                                QStringLiteral("&X")};
    // Has to come before the first addPage(); oneByOne is filled in the same way without it and
    // gives the measures to compare with.
    held.holdTabLayout(true);
    for (Ribbon* ribbon : { &held, &oneByOne }) {
        // The page name is the title in small letters without "&", so "La&yers" is added under the
        // name "layers".
        for (const QString& title : titles)
            ribbon->addPage(title.toLower().remove(QLatin1Char('&')), title, false);
        // A contextual page stays out of the tab bar until shown.
        ribbon->addPage(QStringLiteral("text"), QStringLiteral("T&ext"), true);
    }
    // Asked while held, the bar answers a layout of empty tabs; letting go
    // measures them all.
    QVERIFY(held.tabBar()->tabRect(2).width() < oneByOne.tabBar()->tabRect(2).width());
    held.holdTabLayout(false);
    // Five tabs for six pages added, as the contextual one is not among them.
    QCOMPARE(held.tabBar()->count(), titles.size());
    QCOMPARE(held.tabBar()->sizeHint(), oneByOne.tabBar()->sizeHint());
    QCOMPARE(held.tabBar()->minimumSizeHint(), oneByOne.tabBar()->minimumSizeHint());
    QCOMPARE(held.sizeHint(), oneByOne.sizeHint());
    for (Ribbon* ribbon : { &held, &oneByOne }) {
        ribbon->createHideShowButton();
        ribbon->resize(700, 120);
        ribbon->show();
        QVERIFY(QTest::qWaitForWindowExposed(ribbon));
        // Adds a tab after the hold has ended, so this later insert is compared as well.
        ribbon->showPage(QStringLiteral("text"));
    }
    QCOMPARE(held.tabBar()->count(), oneByOne.tabBar()->count());
    for (int i = 0; i < held.tabBar()->count(); ++i)
        QCOMPARE(held.tabBar()->tabRect(i), oneByOne.tabBar()->tabRect(i));
    // The long title must be wider than "X". Equal widths in both ribbons alone could also mean
    // that the titles were not measured in either.
    QVERIFY(held.tabBar()->tabRect(2).width() > held.tabBar()->tabRect(4).width());
    QVERIFY(held.grab().toImage() == oneByOne.grab().toImage());
}

void TestRibbonWidgets::quickToolbarButtons()
{
    Orbel::Test::PlainMainWindow window;
    auto* bar = new RibbonQuickToolbar(&window, &window);
    window.addToolBar(bar);
    auto* undo = new QAction(QStringLiteral("&Undo"), &window);
    auto* save = new QAction(QStringLiteral("&Save"), &window);
    auto* saveAs = new QAction(QStringLiteral("Save &As"), &window);
    auto* print = new QAction(QStringLiteral("&Print"), &window);
    QSignalSpy saved(save, &QAction::triggered);
    QSignalSpy printed(print, &QAction::triggered);
    RibbonButton* undoButton = bar->addActionButton(undo, QStringLiteral("monodarkundo"));
    QMenu saveMenu;
    // The same action is the face of the split button and an entry of its menu.
    saveMenu.addAction(save);
    saveMenu.addAction(saveAs);
    RibbonButton* saveButton = bar->addMenuButton(&saveMenu, save, QStringLiteral("monodarksavefile"), save->text(), true);
    QMenu printMenu;
    printMenu.addAction(print);
    RibbonButton* printButton =
        bar->addMenuButton(&printMenu, print, QStringLiteral("monodarkprintpreview"), print->text(), false);
    // Placed before the last button on purpose: what is added later goes behind the help button,
    // as the positions at the end show.
    bar->addSpacerAndHelpButton();
    auto* later = new QAction(QStringLiteral("Later"), &window);
    RibbonButton* laterButton = bar->addActionButton(later, QStringLiteral("monodarkproperties"));
    window.resize(800, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The actions stand in the order of adding; the spacer and the help button do not appear among
    // them.
    QCOMPARE(bar->buttonActions(), (QList<QAction*>{undo, save, print, later}));
    QVERIFY(!undoButton->icon().isNull());
    QCOMPARE(undoButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(saveButton->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(printButton->popupMode(), QToolButton::InstantPopup);

    // The face of the split button saves; the instant button only opens its
    // menu.
    QTest::mouseClick(saveButton, Qt::LeftButton, {}, QPoint(4, saveButton->height() / 2));
    QCOMPARE(saved.count(), 1);
    // Set up before the click because opening the menu blocks: mouseClick() returns only when the
    // menu is closed. The timer fires inside the menu's own event loop and closes it.
    QTimer::singleShot(0, &printMenu, [&printMenu] { printMenu.close(); });
    QTest::mouseClick(printButton, Qt::LeftButton);
    QCOMPARE(printed.count(), 0);

    // The help button sits at the far end of what was added before it.
    QVERIFY(bar->helpButton());
    QVERIFY(bar->helpButton()->x() > printButton->x());
    QVERIFY(laterButton->x() > bar->helpButton()->x());
}

// The quick buttons and the spacer take their looks from the bar's one
// sheet; drawn and sized exactly as with a sheet of their own each, also
// hovered.
void TestRibbonWidgets::quickToolbarLooksLikeSheetsOfTheirOwn()
{
    const QString barSheet = QStringLiteral("QToolBar { background-color: #202020; border: none; }");
    struct Bar
    {
        // The window owns the bar and the actions. It is declared before the menus and therefore
        // outlives them.
        Orbel::Test::PlainMainWindow window;
        RibbonQuickToolbar* bar = nullptr;
        QMenu saveMenu;
        QMenu printMenu;
    };
    Bar shared;
    Bar own;
    for (Bar* b : { &shared, &own }) {
        b->bar = new RibbonQuickToolbar(&b->window, &b->window);
        b->window.addToolBar(b->bar);
        b->bar->setStyleSheet(barSheet + Orbel::RibbonLib::quickToolbarStyleRules());
        const auto action = [b](const QColor& colour, const QString& text) {
            return new QAction(colourIcon(colour), text, &b->window);
        };
        b->bar->addActionButton(action(Qt::red, QStringLiteral("&Undo")), QStringLiteral("monodarkundo"));
        auto* save = action(Qt::green, QStringLiteral("&Save"));
        b->saveMenu.addAction(save);
        b->bar->addMenuButton(&b->saveMenu, save, QStringLiteral("monodarksavefile"), save->text(), true);
        auto* print = action(Qt::blue, QStringLiteral("&Print"));
        b->printMenu.addAction(print);
        b->bar->addMenuButton(&b->printMenu, print, QStringLiteral("monodarkprintpreview"), print->text(), false);
        // No receiver and no function: only the look matters here, and the button is not clicked.
        b->bar->addHomeButton(nullptr, {});
        b->bar->addSpacerAndHelpButton();
    }
    // The old form: the bar's own rule only, a sheet on every button and
    // on the spacer.
    own.bar->setStyleSheet(barSheet);
    int looks = 0;
    for (RibbonButton* button : own.bar->findChildren<RibbonButton*>()) {
        // A button without a menu takes the plain sheet. For the others the argument tells a split
        // button, whose menu part has to be styled too, from an instant one.
        button->setStyleSheet(!button->menu() ? Orbel::RibbonLib::quickButtonStyleSheet()
                                              : Orbel::RibbonLib::quickMenuButtonStyleSheet(
                                                  button->popupMode() == QToolButton::MenuButtonPopup));
        ++looks;
    }
    // The five are undo, save, print, home and help. Another number would mean that a button was
    // missed or that the bar builds more than the test knows.
    QCOMPARE(looks, 5);
    QWidget* ownSpacer = own.bar->findChild<QWidget*>(QStringLiteral("ribbonQuickSpacer"));
    QVERIFY(ownSpacer);
    ownSpacer->setStyleSheet(QStringLiteral("QWidget { background-color: #000000; }"));

    for (Bar* b : { &shared, &own }) {
        // The spacer has no height of its own; given some, it shows its colour.
        b->bar->findChild<QWidget*>(QStringLiteral("ribbonQuickSpacer"))->setMinimumHeight(6);
        b->window.resize(500, 120);
        b->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b->window));
        // The mouse over the undo button and the split menu button.
        const auto buttons = b->bar->findChildren<RibbonButton*>();
        buttons.at(0)->setAttribute(Qt::WA_UnderMouse);
        buttons.at(1)->setAttribute(Qt::WA_UnderMouse);
    }
    const auto sharedButtons = shared.bar->findChildren<RibbonButton*>();
    const auto ownButtons = own.bar->findChildren<RibbonButton*>();
    for (qsizetype i = 0; i < sharedButtons.size(); ++i) {
        // As long as the shared bar's buttons have no sheet of their own, their look can only come
        // from the bar.
        QVERIFY(sharedButtons[i]->styleSheet().isEmpty());
        QCOMPARE(sharedButtons[i]->sizeHint(), ownButtons[i]->sizeHint());
        // Equal hints are not enough: the spacer and the margins decide the positions, so the
        // laid-out places are compared too.
        QCOMPARE(sharedButtons[i]->geometry(), ownButtons[i]->geometry());
    }
    QCOMPARE(shared.bar->sizeHint(), own.bar->sizeHint());
    const QImage sharedImage = shared.bar->grab().toImage();
    const QImage ownImage = own.bar->grab().toImage();
    QCOMPARE(sharedImage.size(), ownImage.size());
    QVERIFY(sharedImage == ownImage);
    // The images show the looks: the hovered border and the black spacer.
    const QWidget* undo = sharedButtons.at(0);
    // Half-way down the left edge lies only the border, away from the icon and the corners.
    QCOMPARE(sharedImage.pixelColor(undo->mapTo(shared.bar, QPoint(0, undo->height() / 2))),
             QColor(Orbel::UIUtil::themeColorName(24)));
    const QWidget* spacer = shared.bar->findChild<QWidget*>(QStringLiteral("ribbonQuickSpacer"));
    // The pixel read next lies at x = 1, so the spacer has to be wider than that for the colour to
    // be its own.
    QVERIFY(spacer && spacer->width() > 2);
    QCOMPARE(sharedImage.pixelColor(spacer->mapTo(shared.bar, QPoint(1, spacer->height() / 2))), QColor(Qt::black));
}

void TestRibbonWidgets::quickToolbarHomeAndHelp()
{
    QWidget holder;
    RibbonQuickToolbar bar(&holder, nullptr);
    QObject receiver;
    int homeCalls = 0;
    // A click calls the given function for the receiver; the call is counted below.
    RibbonButton* home = bar.addHomeButton(&receiver, [&homeCalls] { ++homeCalls; });
    QCOMPARE(home->toolTip(), QStringLiteral("Go to the homepage"));
    home->click();
    QCOMPARE(homeCalls, 1);
    // The home button is not one of the commands the bar reports, so code that goes through
    // buttonActions() does not meet it.
    QVERIFY(!bar.buttonActions().contains(home->action()));

    // No product support address here: the help button cannot open anything.
    QVERIFY(RibbonQuickToolbar::helpAddress().isEmpty());
    RibbonButton* help = bar.addHelpButton();
    // Disabled, yet with its icon: the button keeps its place and look in the bar.
    QVERIFY(!help->isEnabled());
    QVERIFY(!help->icon().isNull());
}

void TestRibbonWidgets::ribbonToolBarContextMenu()
{
    QWidget holder;
    auto* customize = new QAction(QStringLiteral("Customize"), &holder);
    Orbel::RibbonLib::RibbonToolBar bar(&holder, customize);
    bar.resize(200, 40);
    holder.show();
    bool shown = false;
    bool offered = false;
    // Queued before the event is sent, because sendEvent() below does not return while the menu is
    // open. The function runs inside the menu's loop, looks at the menu and closes it; without a
    // menu both flags stay false.
    QTimer::singleShot(0, &bar, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            offered = menu->actions().contains(customize);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), bar.mapToGlobal(QPoint(5, 5)));
    // sendEvent() delivers directly, so by its return the menu has been opened and closed and the
    // flags can be read.
    QApplication::sendEvent(&bar, &event);
    QVERIFY(shown);
    QVERIFY(offered);
    QVERIFY(!QApplication::activePopupWidget());

    // Without its action the menu is still shown, empty.
    delete customize;
    shown = false;
    QTimer::singleShot(0, &bar, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The flag now stands for two things at once: the menu was opened, and it had no
            // entries.
            shown = menu->actions().isEmpty();
            menu->close();
        }
    });
    QApplication::sendEvent(&bar, &event);
    QVERIFY(shown);
}

ORBEL_TEST_MAIN(TestRibbonWidgets)

#include "tst_ribbonwidgets.moc"
