/*
 * Rebuilds the ribbon's style-sheet look on a live ribbon and makes the palettes it can be tried
 * under. The sheet text takes its colours from the application palette and the theme at the moment
 * of the call, so a palette has to be set on the application before the sheets are given, and the
 * sheets given again after it changes. Taking the drawn look off comes first, then a check that
 * none of it is left, and the ribbon's own sheet goes on last.
 */
#include "tests/windows/helper_ribbonsheet.h"

#include "core/uiutil/themecolors.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonlookstyle.h"
#include "windows/ribbon/ribbonsection.h"

#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QPalette>
#include <QTabBar>

namespace Orbel::Test {

// Joins three pieces of sheet text. Each piece fills its own placeholders before the joining, so
// %1 is the window colour in the tab rules but the hover colour in the button rules.
QString oldRibbonSheet()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    const QString name = window.name();
    // value() is the brightness from 0 to 255, the largest of the three channels. The "dark" test
    // window (40, 40, 40) gives 40 and "dim" (20, 30, 45) gives 45, so both take theme colour 12;
    // "custom" (200, 225, 250) gives 250 and takes 6.
    const QString selected = UIUtil::themeColorName(window.value() > 50 ? 6 : 12);
    const QString hover = UIUtil::themeColorName(4);
    const QString text = UIUtil::themeColorName(9);
    return QStringLiteral(
               "QTabWidget::pane {background:  %1;top: 0px;}"
               "QTabWidget::tab-bar{background:  %1;top: 0px; }"
               "QTabBar::tab{background:  %1;margin: 0px;padding: 0px;margin-bottom: -2px;border-bottom: 0px;}"
               "QTabBar::tab:selected {background:  %1;padding-left: 10px;padding-right: 10px;"
               "padding-bottom: 0px;padding-top: 2px;color: %2;}"
               "QTabBar::tab:!selected {padding-left: 10px;padding-right: 10px;padding-bottom: 0px;"
               "padding-top: 2px;background: none;height: 25px;color: %3;}"
               "QTabBar::tab::disabled{ width: 0; height:0; margin: 0; padding: 0; border: none;}")
        .arg(name, selected, UIUtil::themeColorName(7))
        + QStringLiteral(
              "Orbel--RibbonLib--RibbonButton { border: none; }"
              "Orbel--RibbonLib--RibbonButton:hover { background-color: %1; color: %2;}"
              "Orbel--RibbonLib--RibbonButton[buttonType='ribbon']:checked:enabled { background-color: %1; color: %2;}"
              "Orbel--RibbonLib--RibbonButton::menu-indicator {width: 25px;padding-left: 5px; subcontrol-origin: "
              "padding; subcontrol-position: center bottom; bottom: -1px; left: 1px;}"
              "Orbel--RibbonLib--RibbonButton::menu-button {width: 65px; height: 33px; border: none; background: "
              "none; padding-bottom: 1px; subcontrol-position: center bottom; bottom: -11px; left: 1px;}"
              "Orbel--RibbonLib--RibbonButton::menu-arrow{ padding-top: 5px; width: 25px; }"
              "Orbel--RibbonLib--RibbonButton QMenu::item:selected { background-color: %1; color: %2;}"
              "Orbel--RibbonLib--RibbonButton QMenu::item:checked { background-color: %1; color: %2;}"
              "Orbel--RibbonLib--RibbonButton[sectionMenuButton='true'] { padding-right: 3px; }"
              "Orbel--RibbonLib--RibbonButton[sectionMenuButton='true']::menu-button{ width: 50px; }")
              .arg(hover, text)
        + QStringLiteral("QFrame#ribbonSectionSeparator { color: #c0c0c0; }");
}

// On false the ribbon's own sheet has not been set, but the styles, palettes and box sheets are
// already changed.
bool giveOldRibbonSheets(RibbonLib::Ribbon* ribbon)
{
    QStyle* look = RibbonLib::RibbonLookStyle::instance();
    QList<QWidget*> widgets = ribbon->findChildren<QWidget*>();
    // findChildren leaves out the ribbon itself, which can carry the look too.
    widgets.prepend(ribbon);
    // The tab bar first: without its sheet it shows the style under it.
    ribbon->tabBar()->setStyleSheet(QString());
    for (QWidget* widget : std::as_const(widgets)) {
        // Widgets with another style keep it. A null style puts the widget back on the
        // application's style.
        if (widget->style() == look)
            widget->setStyle(nullptr);
    }
    if (QWidget* corner = ribbon->hideShowButton()) {
        // A default palette has no colours set of its own, so this also clears WA_SetPalette and
        // the widget inherits its colours again.
        corner->setPalette(QPalette());
        corner->setStyleSheet(
            QStringLiteral("QToolButton { background-color: %1; border: none; }").arg(UIUtil::themeColorName(1)));
    }
    for (QFrame* line : ribbon->findChildren<QFrame*>(RibbonLib::sectionSeparatorName()))
        line->setPalette(QPalette());
    const QString boxSheet = QStringLiteral("QGroupBox{ background-color: %1;margin-right: 5px;}")
                                 .arg(QApplication::palette().color(QPalette::Window).name());
    for (QGroupBox* box : ribbon->findChildren<QGroupBox*>())
        box->setStyleSheet(boxSheet);
    // (The sheet sets the lines' palettes again when it polishes them.)
    for (QWidget* widget : std::as_const(widgets)) {
        // This still matches if the look is the application's style, as a null style then leads
        // back to it.
        if (widget->style() == look)
            return false;
        if (widget->objectName() == RibbonLib::sectionSeparatorName() && widget->testAttribute(Qt::WA_SetPalette))
            return false;
    }
    ribbon->setStyleSheet(oldRibbonSheet());
    return true;
}

// Replaces five colour roles and keeps the rest of light. A name that matches none of the three
// gives light back unchanged.
QPalette namedTestPalette(const QPalette& light, const QString& name)
{
    QPalette palette = light;
    const auto set = [&palette](const QColor& window, const QColor& text, const QColor& button) {
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Button, button);
        palette.setColor(QPalette::ButtonText, text);
        // The base is the button colour at 1.2 times its brightness: (90, 20, 20) becomes about
        // (108, 24, 24). For "custom" the brightness of 250 would pass the top and stops at 255.
        palette.setColor(QPalette::Base, button.lighter(120));
    };
    if (name == QLatin1String("dark"))
        set(QColor(40, 40, 40), QColor(230, 230, 230), QColor(90, 20, 20));
    else if (name == QLatin1String("dim"))
        set(QColor(20, 30, 45), QColor(200, 220, 240), QColor(30, 60, 40));
    else if (name == QLatin1String("custom"))
        set(QColor(200, 225, 250), QColor(20, 20, 120), QColor(250, 230, 200));
    return palette;
}

} // namespace Orbel::Test
