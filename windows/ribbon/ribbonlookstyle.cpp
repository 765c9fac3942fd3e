#include "windows/ribbon/ribbonlookstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace Orbel::RibbonLib {

namespace {

// The properties the look is kept in, on the widgets it is given to.
const char* const BarFillProperty = "_orbel_ribbonBarFill";
const char* const HoverBorderProperty = "_orbel_ribbonHoverBorder";
const char* const MenuTextProperty = "_orbel_ribbonMenuText";

bool hasLook(const QWidget* widget, const char* property)
{
    return widget && widget->property(property).isValid();
}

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

void setBackground(QPalette* palette, const QColor& colour)
{
    for (const QPalette::ColorRole role : { QPalette::Button, QPalette::Window, QPalette::Base })
        palette->setBrush(role, colour);
}

// A sub-control placed as a sheet places it: the size aligned in the
// origin box, then moved by the offset (mirrored right to left).
QRect placed(Qt::LayoutDirection direction, Qt::Alignment alignment, const QSize& size, const QRect& origin,
             const QPoint& offset)
{
    QRect rect = QStyle::alignedRect(direction, alignment, size, origin);
    rect.translate(direction == Qt::LeftToRight ? offset.x() : -offset.x(), offset.y());
    return rect;
}

} // namespace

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
    if (!current || currentName != name) {
        current = nullptr;
        currentName = name;
        // A style the factory cannot make again (none such is installed by
        // the program) gets no proxy: the widgets keep their sheets.
        if (QStyle* base = QStyleFactory::create(name)) {
            current = new RibbonLookStyle(base);
            current->setParent(qApp);
        }
    }
    return current;
}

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

RibbonLookStyle::ButtonLook RibbonLookStyle::buttonLook(const QWidget* widget)
{
    ButtonLook look;
    if (!qobject_cast<const QToolButton*>(widget))
        return look;
    if (hasLook(widget, HoverBorderProperty)) {
        look.valid = true;
        look.hoverBorder = widget->property(HoverBorderProperty).value<QColor>();
        const QString quickStyle = widget->property("quickStyle").toString();
        if (quickStyle == QLatin1String("split") || quickStyle == QLatin1String("instant")) {
            look.text = widget->property(MenuTextProperty).value<QColor>();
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

void RibbonLookStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The sheets had hover rules for these: hover events and mouse tracking.
    if (buttonLook(widget).valid) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setMouseTracking(true);
    }
}

void RibbonLookStyle::drawButton(const QStyleOptionToolButton* tool, QPainter* painter, const QWidget* widget,
                                 const ButtonLook& look) const
{
    const bool hovered = isHovered(tool->state);
    const bool filled = look.hoverFill.isValid()
        && (hovered || (look.checkedFill && (tool->state & State_On) && (tool->state & State_Enabled)));
    const int border = look.hoverBorder.isValid() && hovered ? 1 : 0;

    QStyleOptionToolButton toolOpt(*tool);
    if (filled) {
        setBackground(&toolOpt.palette, look.hoverFill);
        setForeground(&toolOpt.palette, look.hoverText);
    } else if (look.text.isValid()) {
        setForeground(&toolOpt.palette, look.text);
    }

    const bool drawDropDown = tool->features & QStyleOptionToolButton::MenuButtonPopup;
    const bool customDropDown = drawDropDown && look.menuButtonSize.isValid();
    const bool customDropDownArrow = customDropDown && look.menuArrowSize.isValid();
    const bool drawMenuIndicator = tool->features & QStyleOptionToolButton::HasMenu;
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
    if (border) {
        const QRect r = tool->rect;
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look.hoverBorder);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), look.hoverBorder);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), look.hoverBorder);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), look.hoverBorder);
    }
    const QRect paddingBox = tool->rect.adjusted(border, border, -border, -border);
    toolOpt.rect = paddingBox.adjusted(0, 0, -look.paddingRight, 0);
    baseStyle()->drawControl(CE_ToolButtonLabel, &toolOpt, painter, widget);

    if (drawDropDown) {
        if ((tool->subControls & SC_ToolButtonMenu) && customDropDownArrow) {
            toolOpt.rect = QStyle::alignedRect(tool->direction, Qt::AlignCenter, look.menuArrowSize,
                                               menuButtonRect(tool, widget, look));
            baseStyle()->drawPrimitive(PE_IndicatorArrowDown, &toolOpt, painter, widget);
        }
    } else if (drawMenuIndicator) {
        toolOpt.rect =
            placed(tool->direction, look.indicatorAlignment, look.indicatorSize, paddingBox, look.indicatorOffset);
        baseStyle()->drawPrimitive(PE_IndicatorArrowDown, &toolOpt, painter, widget);
    }
}

QRect RibbonLookStyle::menuButtonRect(const QStyleOptionComplex* option, const QWidget* widget,
                                      const ButtonLook& look) const
{
    QSize size = look.menuButtonSize;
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
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize RibbonLookStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    if (type == CT_ToolButton) {
        const ButtonLook look = buttonLook(widget);
        if (look.valid) {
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
    case PM_ToolBarFrameWidth:
        if (hasLook(widget, BarFillProperty))
            return 0;
        break;
    case PM_MenuButtonIndicator:
        if (buttonLook(widget).valid)
            return 0;
        break;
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
