// The look the ribbon, its tool bars and buttons once took from style
// sheets, drawn by a proxy of the application's style instead. A widget under a
// style sheet is matched against the sheet's rules each time it is polished,
// which was most of the cost of showing a window's ribbon; this style gives
// the same pixels, sizes and hit areas for the widgets it is set on, and
// leaves everything else to the application's style.
#pragma once

#include <QColor>
#include <QPoint>
#include <QProxyStyle>
#include <QSize>

class QTabWidget;
class QToolBar;
class QStyleOptionToolButton;

namespace Orbel::RibbonLib {

class RibbonLookStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // The style for the application's present style (made on first use, and
    // again when the application's style is another one); null when the
    // style factory cannot make that style.
    static RibbonLookStyle* instance();
    // Whether the drawn look can stand for the sheets: not while the
    // application has a style sheet of its own, whose rules the widgets'
    // sheets used to join, nor without an instance().
    static bool canDrawLook();

    // The bar's fill, as the sheet "QToolBar { background-color: <fill>;
    // border: none; }" gave it. An invalid colour fills nothing.
    static void giveBarLook(QToolBar* bar, const QColor& fill);
    // A button of the quick tool bar: its colours as the bar's sheet had
    // them (a 1 px border while hovered; menu buttons' text).
    static void giveQuickButtonLook(QWidget* button, const QColor& hoverBorder, const QColor& menuText);
    // The ribbon's tab widget, as its sheet's pane and tab bar rules gave
    // them: the pane filled with paneFill, pages over the whole pane, the
    // tab bar at the top left without overlap. Its tab bar takes this style
    // under the sheet of tab rules it keeps.
    static void giveRibbonLook(QTabWidget* ribbon, const QColor& paneFill);
    // A button of a ribbon section, as the ribbon's button rules drew it:
    // no border; filled while hovered (and while checked for buttons of
    // type "ribbon"); the menu parts of the rules; a section's menu button
    // ("sectionMenuButton") with its padding and narrower menu part.
    static void giveRibbonButtonLook(QWidget* button, const QColor& hoverFill, const QColor& hoverText);
    // A button the sheet "QToolButton { background-color: <fill>; border:
    // none; }" drew (the ribbon's corner button).
    static void giveFilledButtonLook(QWidget* button, const QColor& fill);

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // One button's rules, as its sheet gave them.
    struct ButtonLook
    {
        bool valid = false;
        int paddingRight = 0;
        // A 1 px border of this colour while hovered (and enabled).
        QColor hoverBorder;
        // The text and arrow colour in every state.
        QColor text;
        // A fill in every state (under the hover fill).
        QColor fill;
        // Fill and text while hovered, and while checked when checkedFill.
        QColor hoverFill;
        QColor hoverText;
        bool checkedFill = false;
        // The menu indicator of a button whose menu opens at once: size
        // (with its padding), alignment in the padding box and offset.
        QSize indicatorSize{13, 13};
        Qt::Alignment indicatorAlignment = Qt::AlignRight | Qt::AlignBottom;
        QPoint indicatorOffset;
        // The menu part of a split button and its arrow.
        QSize menuButtonSize;
        Qt::Alignment menuButtonAlignment = Qt::AlignRight | Qt::AlignTop;
        QPoint menuButtonOffset;
        QSize menuArrowSize;
    };
    static ButtonLook buttonLook(const QWidget* widget);

private:
    explicit RibbonLookStyle(QStyle* base);

    void drawButton(const QStyleOptionToolButton* option, QPainter* painter, const QWidget* widget,
                    const ButtonLook& look) const;
    QRect menuButtonRect(const QStyleOptionComplex* option, const QWidget* widget, const ButtonLook& look) const;

    // Set while the base style places a ribbon's corner widget: the sheet
    // left those to the base style, with the base style's own overlap.
    mutable bool m_placingCorner = false;
};

} // namespace Orbel::RibbonLib
