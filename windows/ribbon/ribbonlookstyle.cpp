/*
 * Draws the ribbon's tab widget, bars and buttons through a proxy over the application's style.
 * The static give functions write colours into dynamic properties on a widget and then set the
 * shared instance() on it. The drawing, size, metric and hit area overrides read those properties
 * back, for buttons through buttonLook(), and pass what has no such property on to QProxyStyle.
 * The properties have to be in place before setStyle(), because that call polishes the widget and
 * polish() already reads them. Drawing, sizes and hit areas share the same ButtonLook values, so a
 * change to one number moves all of them together.
 */
#include "windows/ribbon/ribbonlookstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace Orbel::RibbonLib {

namespace {

// The properties the look is kept in, on the widgets it is given to.
const char* const BarFillProperty = "_orbel_ribbonBarFill";
const char* const HoverBorderProperty = "_orbel_ribbonHoverBorder";
// Stored on each quick button, but buttonLook() reads it only when "quickStyle" is "split" or
// "instant".
const char* const MenuTextProperty = "_orbel_ribbonMenuText";
const char* const HoverFillProperty = "_orbel_ribbonHoverFill";
const char* const HoverTextProperty = "_orbel_ribbonHoverText";
const char* const PaneFillProperty = "_orbel_ribbonPaneFill";
const char* const FillProperty = "_orbel_ribbonFill";
// A mark and not a colour: only its presence is tested, by pixelMetric().
const char* const RibbonTabBarProperty = "_orbel_ribbonTabBar";

// Tests that the property is set, not that its colour is valid: a QVariant holding an invalid
// QColor is itself valid. A widget given an invalid colour therefore still has the look. A null
// widget has none.
bool hasLook(const QWidget* widget, const char* property)
{
    return widget && widget->property(property).isValid();
}

// A disabled button under the pointer does not count as hovered, so it gets neither border nor
// fill.
bool isHovered(QStyle::State state)
{
    return (state & QStyle::State_Enabled) && (state & QStyle::State_MouseOver);
}

// As a sheet's foreground and background rules set the palette of the
// option they draw with: every colour group.
void setForeground(QPalette* palette, const QColor& colour)
{
    for (const QPalette::ColorRole role : { QPalette::ButtonText, QPalette::WindowText, QPalette::Text })
        palette->setBrush(role, colour);
}

// Sets the shades along with the background, so that edges the base style draws with this palette
// match the fill. The factors are percentages of the brightness: a grey of value 150 gives a Dark
// of 150 / 1.5 = 100 and a Shadow of 150 / 3 = 50.
void setBackground(QPalette* palette, QPalette::ColorRole role, const QColor& colour)
{
    palette->setBrush(role, colour);
    palette->setBrush(QPalette::Window, colour);
    palette->setBrush(QPalette::Light, colour.lighter(115));
    palette->setBrush(QPalette::Midlight, colour.lighter(107));
    palette->setBrush(QPalette::Dark, colour.darker(150));
    palette->setBrush(QPalette::Shadow, colour.darker(300));
}

// A ribbon whose pane and tab bar the style draws.
bool isLookRibbon(const QWidget* widget)
{
    return hasLook(widget, PaneFillProperty);
}

// A sub-control placed as a sheet places it: the size aligned in the
// origin box, then moved by the offset (mirrored right to left).
QRect placed(Qt::LayoutDirection direction, Qt::Alignment alignment, const QSize& size, const QRect& origin,
             const QPoint& offset)
{
    // alignedRect() already mirrors the alignment, so only the offset is left to mirror by hand. A
    // 13 by 20 part aligned right and centred in a 40 by 24 box at the origin lands at (27, 2),
    // and an offset of (1, 0) moves it to (28, 2), one pixel past the edge. Right to left it lands
    // at (0, 2) and moves to (-1, 2).
    QRect rect = QStyle::alignedRect(direction, alignment, size, origin);
    rect.translate(direction == Qt::LeftToRight ? offset.x() : -offset.x(), offset.y());
    return rect;
}

} // namespace

// QProxyStyle takes ownership of base, so it must be a style made for this object alone and not
// the one the application is using.
RibbonLookStyle::RibbonLookStyle(QStyle* base)
    : QProxyStyle(base)
{
}

RibbonLookStyle* RibbonLookStyle::instance()
{
    // One for each application style met; older ones stay for the widgets
    // that still use them.
    static QPointer<RibbonLookStyle> current;
    static QString currentName;
    const QString name = QApplication::style()->name();
    // The style is recognised by name, so a switch of the application style leads to a new proxy
    // on the next call. When the factory fails, current stays null and each later call tries
    // again.
    if (!current || currentName != name) {
        current = nullptr;
        currentName = name;
        // A style the factory cannot make again (none such is installed by
        // the program) gets no proxy: the widgets keep their sheets.
        if (QStyle* base = QStyleFactory::create(name)) {
            current = new RibbonLookStyle(base);
            // setStyle() on a widget does not take ownership, so the application object owns the
            // proxy. The QPointer turns null when the proxy is destroyed.
            current->setParent(qApp);
        }
    }
    return current;
}

// To be asked before the give functions: they pass instance() straight to setStyle(), and a null
// style there puts the widget back on the application's style.
bool RibbonLookStyle::canDrawLook()
{
    return qApp->styleSheet().isEmpty() && instance();
}

void RibbonLookStyle::giveBarLook(QToolBar* bar, const QColor& fill)
{
    if (!bar)
        return;
    bar->setProperty(BarFillProperty, QVariant::fromValue(fill));
    bar->setStyle(instance());
}

void RibbonLookStyle::giveQuickButtonLook(QWidget* button, const QColor& hoverBorder, const QColor& menuText)
{
    if (!button)
        return;
    button->setProperty(HoverBorderProperty, QVariant::fromValue(hoverBorder));
    button->setProperty(MenuTextProperty, QVariant::fromValue(menuText));
    button->setStyle(instance());
}

void RibbonLookStyle::giveRibbonLook(QTabWidget* ribbon, const QColor& paneFill)
{
    if (!ribbon)
        return;
    ribbon->setProperty(PaneFillProperty, QVariant::fromValue(paneFill));
    // setStyle() polishes the widget again, so a repeated call that only changes the colour skips
    // it.
    if (ribbon->style() != instance())
        ribbon->setStyle(instance());
    if (QTabBar* bar = ribbon->tabBar()) {
        bar->setProperty(RibbonTabBarProperty, true);
        // A bar that already has a sheet of its own is only marked. For this style to lie under
        // such a sheet, the look has to be given before the sheet is set.
        if (bar->styleSheet().isEmpty() && bar->style() != instance())
            bar->setStyle(instance());
    }
}

void RibbonLookStyle::giveRibbonButtonLook(QWidget* button, const QColor& hoverFill, const QColor& hoverText)
{
    if (!button)
        return;
    button->setProperty(HoverFillProperty, QVariant::fromValue(hoverFill));
    button->setProperty(HoverTextProperty, QVariant::fromValue(hoverText));
    if (button->style() != instance())
        button->setStyle(instance());
}

void RibbonLookStyle::giveFilledButtonLook(QWidget* button, const QColor& fill)
{
    if (!button)
        return;
    button->setProperty(FillProperty, QVariant::fromValue(fill));
    // The sheet's background rule set the button's own palette too, in
    // each group.
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Disabled, QPalette::Inactive }) {
        for (const QPalette::ColorRole role :
             { QPalette::Base, QPalette::Button, button->backgroundRole(), QPalette::Window })
            palette.setBrush(group, role, fill);
    }
    button->setPalette(palette);
    if (button->style() != instance())
        button->setStyle(instance());
}

// Reads the look afresh from the properties on each call, so a changed "quickStyle" or
// "sectionMenuButton" counts from the next size or paint request. The tests are in order of
// precedence: a constant fill wins over a hover fill, and that over a hover border. A widget that
// is not a QToolButton, or null, gives an invalid look even if it carries the properties.
RibbonLookStyle::ButtonLook RibbonLookStyle::buttonLook(const QWidget* widget)
{
    ButtonLook look;
    if (!qobject_cast<const QToolButton*>(widget))
        return look;
    if (hasLook(widget, FillProperty)) {
        look.valid = true;
        look.fill = widget->property(FillProperty).value<QColor>();
        return look;
    }
    if (hasLook(widget, HoverFillProperty)) {
        look.valid = true;
        look.hoverFill = widget->property(HoverFillProperty).value<QColor>();
        look.hoverText = widget->property(HoverTextProperty).value<QColor>();
        look.checkedFill = widget->property("buttonType").toString() == QLatin1String("ribbon");
        const bool sectionMenu = widget->property("sectionMenuButton").toBool();
        // A padding above zero also stops the label from shifting while pressed, see
        // pixelMetric().
        look.paddingRight = sectionMenu ? 3 : 0;
        // The indicator: 25 wide with 5 of padding, the default height,
        // centred at the bottom of the padding box, moved 1 right and down.
        look.indicatorSize = QSize(30, 13);
        look.indicatorAlignment = Qt::AlignHCenter | Qt::AlignBottom;
        look.indicatorOffset = QPoint(1, 1);
        // The menu part: 65 (a section's 50) by 33 with 1 of padding,
        // centred at the bottom, moved 1 right and 11 down; its arrow 25
        // wide with the default height, centred in it.
        look.menuButtonSize = QSize(sectionMenu ? 50 : 65, 34);
        look.menuButtonAlignment = Qt::AlignHCenter | Qt::AlignBottom;
        look.menuButtonOffset = QPoint(1, 11);
        look.menuArrowSize = QSize(25, 13);
        return look;
    }
    if (hasLook(widget, HoverBorderProperty)) {
        look.valid = true;
        look.hoverBorder = widget->property(HoverBorderProperty).value<QColor>();
        const QString quickStyle = widget->property("quickStyle").toString();
        if (quickStyle == QLatin1String("split") || quickStyle == QLatin1String("instant")) {
            look.text = widget->property(MenuTextProperty).value<QColor>();
            // Keeps the label clear of the arrow at the right edge, since the size hint gets no
            // other room for it.
            look.paddingRight = 10;
            if (quickStyle == QLatin1String("split")) {
                // Sizes of sub-controls count their padding, as the sheet's
                // placing does: 12 + 1 wide.
                look.menuButtonSize = QSize(13, 20);
                look.menuButtonAlignment = Qt::AlignRight | Qt::AlignVCenter;
                look.menuButtonOffset = QPoint(1, 0);
                look.menuArrowSize = QSize(13, 13);
            } else {
                look.indicatorSize = QSize(14, 13);
                look.indicatorAlignment = Qt::AlignRight | Qt::AlignVCenter;
            }
        }
    }
    return look;
}

// With WA_Hover Qt repaints the button when the pointer enters or leaves; without it the hover
// colours could appear late or stay behind. A look with only a constant fill needs neither
// attribute.
void RibbonLookStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The sheets had hover rules for these: hover events and mouse tracking.
    const ButtonLook look = buttonLook(widget);
    if (look.valid && (look.hoverBorder.isValid() || look.hoverFill.isValid())) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setMouseTracking(true);
    }
}

// Paints the box itself, then has the base style draw the label and the arrow from toolOpt, a copy
// of the option with changed palette, rectangle and features. Decisions are taken from the
// untouched tool, because flags are cleared on the copy along the way.
void RibbonLookStyle::drawButton(const QStyleOptionToolButton* tool, QPainter* painter, const QWidget* widget,
                                 const ButtonLook& look) const
{
    const bool hovered = isHovered(tool->state);
    // The checked state fills only buttons with checkedFill, and only while enabled. A hovered
    // button is filled whether checked or not.
    const bool filled = look.hoverFill.isValid()
        && (hovered || (look.checkedFill && (tool->state & State_On) && (tool->state & State_Enabled)));
    const int border = look.hoverBorder.isValid() && hovered ? 1 : 0;

    QStyleOptionToolButton toolOpt(*tool);
    if (filled) {
        setBackground(&toolOpt.palette, QPalette::Button, look.hoverFill);
        setForeground(&toolOpt.palette, look.hoverText);
    } else if (look.text.isValid()) {
        setForeground(&toolOpt.palette, look.text);
    }
    if (look.fill.isValid() && !filled)
        setBackground(&toolOpt.palette, QPalette::Button, look.fill);

    const bool drawDropDown = tool->features & QStyleOptionToolButton::MenuButtonPopup;
    const bool customDropDown = drawDropDown && look.menuButtonSize.isValid();
    const bool customDropDownArrow = customDropDown && look.menuArrowSize.isValid();
    const bool drawMenuIndicator = tool->features & QStyleOptionToolButton::HasMenu;
    // The menu part and indicator are drawn further down, so the copy given to the base style no
    // longer mentions them. Menu and MenuButtonPopup are the same flag in Qt, so clearing Menu
    // makes the copy a plain button.
    if (customDropDown) {
        toolOpt.subControls &= ~SC_ToolButtonMenu;
        if (customDropDownArrow)
            toolOpt.features &= ~(QStyleOptionToolButton::Menu | QStyleOptionToolButton::HasMenu);
    }
    if (!drawDropDown && drawMenuIndicator)
        toolOpt.features &= ~QStyleOptionToolButton::HasMenu;

    // The box: fill and border, then the label inside border and padding.
    if (filled)
        painter->fillRect(tool->rect, look.hoverFill);
    else if (look.fill.isValid())
        painter->fillRect(tool->rect, look.fill);
    // QRect's right() and bottom() are the last pixels inside the rectangle, so the four strips
    // lie within the button.
    if (border) {
        const QRect r = tool->rect;
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look.hoverBorder);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), look.hoverBorder);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), look.hoverBorder);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), look.hoverBorder);
    }
    // The label gives way to the border while hovered. In a split quick button 24 wide, the label
    // has 24 - 10 = 14 pixels, and 24 - 2 - 10 = 12 while hovered.
    const QRect paddingBox = tool->rect.adjusted(border, border, -border, -border);
    toolOpt.rect = paddingBox.adjusted(0, 0, -look.paddingRight, 0);
    baseStyle()->drawControl(CE_ToolButtonLabel, &toolOpt, painter, widget);

    if (drawDropDown) {
        // A split button whose look has no menu part or arrow size, such as a filled one, gets no
        // arrow.
        if ((tool->subControls & SC_ToolButtonMenu) && customDropDownArrow) {
            toolOpt.rect = QStyle::alignedRect(tool->direction, Qt::AlignCenter, look.menuArrowSize,
                                               menuButtonRect(tool, widget, look));
            baseStyle()->drawPrimitive(PE_IndicatorArrowDown, &toolOpt, painter, widget);
        }
    } else if (drawMenuIndicator) {
        // The indicator is aligned in the padding box, whereas the menu part of a split button is
        // aligned in the full rectangle and ignores the border.
        toolOpt.rect =
            placed(tool->direction, look.indicatorAlignment, look.indicatorSize, paddingBox, look.indicatorOffset);
        baseStyle()->drawPrimitive(PE_IndicatorArrowDown, &toolOpt, painter, widget);
    }
}

// Gives both the place of the arrow and the area returned by subControlRect(), so the two cannot
// drift apart. For a 70 by 66 button at the origin, a 65 by 34 part is aligned to (3, 32) and
// moved to (4, 43); its lower 11 rows reach below the button.
QRect RibbonLookStyle::menuButtonRect(const QStyleOptionComplex* option, const QWidget* widget,
                                      const ButtonLook& look) const
{
    QSize size = look.menuButtonSize;
    // A default QSize is -1 by -1, meaning not given. The width is asked of the base style because
    // this class's own pixelMetric() answers 0 for the same metric.
    if (size.width() < 0)
        size.setWidth(baseStyle()->pixelMetric(PM_MenuButtonIndicator, nullptr, widget));
    if (size.height() < 0)
        size.setHeight(option->rect.height());
    return placed(option->direction, look.menuButtonAlignment, size, option->rect, look.menuButtonOffset);
}

void RibbonLookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ToolButton) {
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            const ButtonLook look = buttonLook(widget);
            if (look.valid) {
                drawButton(tool, painter, widget, look);
                return;
            }
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void RibbonLookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element == CE_ToolBar && hasLook(widget, BarFillProperty)) {
        const QColor fill = widget->property(BarFillProperty).value<QColor>();
        if (fill.isValid())
            painter->fillRect(option->rect, fill);
        // Returns even when the colour is invalid, so the base style's bar background and border
        // never show on such a bar.
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void RibbonLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element == PE_FrameTabWidget && isLookRibbon(widget)) {
        if (const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option)) {
            // The pane's fill, then the base style's frame in its colours.
            const QColor fill = widget->property(PaneFillProperty).value<QColor>();
            // The caller's option is const and may be used again, so the colours are changed on a
            // copy.
            QStyleOptionTabWidgetFrame frameOpt(*frame);
            if (fill.isValid()) {
                painter->fillRect(option->rect, fill);
                setBackground(&frameOpt.palette, QPalette::Window, fill);
            }
            baseStyle()->drawPrimitive(element, &frameOpt, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QRect RibbonLookStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (isLookRibbon(widget) && option) {
        switch (element) {
        case SE_TabWidgetTabPane:
        case SE_TabWidgetTabContents:
            // The pages cover the whole pane.
            return QCommonStyle::subElementRect(SE_TabWidgetTabPane, option, widget);
        case SE_TabWidgetTabBar:
            // QCommonStyle is called by name to bypass the base style's own placing, and the
            // clipping keeps a bar wider than the ribbon inside it.
            return option->rect.intersected(QCommonStyle::subElementRect(element, option, widget));
        case SE_TabWidgetLeftCorner:
        case SE_TabWidgetRightCorner: {
            // While placing a corner the base style may ask its proxy, this object, for
            // PM_TabBarBaseOverlap. The flag lets pixelMetric() pass that question through. It has
            // to be cleared at once, or the pane and tab bar would get the overlap back as well.
            m_placingCorner = true;
            const QRect rect = baseStyle()->subElementRect(element, option, widget);
            m_placingCorner = false;
            return rect;
        }
        default:
            break;
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

int RibbonLookStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    // The tab bar rule placed the bar without naming a side.
    if (hint == SH_TabBar_Alignment && isLookRibbon(widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize RibbonLookStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    if (type == CT_ToolButton) {
        const ButtonLook look = buttonLook(widget);
        if (look.valid) {
            // Room for the 1 px border on both sides, only while hovered. Contents of 20 by 20 in
            // a split quick button give 20 + 3 + 10 = 33 by 23, and 35 by 25 while hovered.
            // Without an option no hover is assumed.
            const int border = look.hoverBorder.isValid() && option && isHovered(option->state) ? 2 : 0;
            return size + QSize(3 + look.paddingRight + border, 3 + border);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect RibbonLookStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl subControl, const QWidget* widget) const
{
    if (control == CC_ToolButton) {
        const ButtonLook look = buttonLook(widget);
        if (look.valid) {
            // The button part is the whole rectangle and the menu part lies on top of it.
            // QToolButton opens the menu for a press inside the menu part.
            if (subControl == SC_ToolButton)
                return option->rect;
            if (subControl == SC_ToolButtonMenu)
                return menuButtonRect(option, widget, look);
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

int RibbonLookStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    // The mark on the tab bar counts only while its parent is a ribbon with this look.
    case PM_TabBarBaseOverlap:
        // A pane rule took the overlap away, for the tab widget and its bar.
        if (!m_placingCorner && widget
            && (isLookRibbon(widget) || (hasLook(widget, RibbonTabBarProperty) && isLookRibbon(widget->parentWidget()))))
            return 0;
        break;
    case PM_ToolBarFrameWidth:
        if (hasLook(widget, BarFillProperty))
            return 0;
        break;
    // QToolButton adds this metric to the size hint of a split button. Zero keeps that from being
    // added on top of paddingRight.
    case PM_MenuButtonIndicator:
        if (buttonLook(widget).valid)
            return 0;
        break;
    // Keeps the label still while pressed, for looks with padding on the right; the others shift
    // as the base style says.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        if (buttonLook(widget).paddingRight > 0)
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace Orbel::RibbonLib
