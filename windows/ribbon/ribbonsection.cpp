/*
 * Builds one section of a ribbon page and keeps it in two forms: a grid of controls over a title
 * row, and one large menu button for when room is short. The add calls place controls at a running
 * row and column of the grid, add up their size hints, and mostly repeat the actions in the
 * section's menu. That menu then feeds the collapsed button, so createCollapsedButton belongs
 * after the controls are added and before setCollapsed switches forms. Buttons and group boxes are
 * remembered through guarded pointers, so a later change of look or palette reaches those still
 * alive.
 */
#include "windows/ribbon/ribbonsection.h"

#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonlookstyle.h"
#include "windows/ribbon/ribbontext.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace Orbel::RibbonLib {

namespace {

// A name is only taken as an object name when it reads as a non-zero number.
void applyNumericName(QWidget* widget, const QString& name)
{
    // toInt leaves ok false for text such as "expanding" or an empty name. "0" does parse, but is
    // turned away by the second test. In both cases the widget keeps the object name it had.
    bool ok = false;
    const int number = name.toInt(&ok);
    if (ok && number != 0)
        widget->setObjectName(name);
}

// The colour the ribbon's sheet gave the line closing a section.
QColor sectionLineColour()
{
    return QColor(0xc0, 0xc0, 0xc0);
}

// The width a layout gives a widget it holds, as if the widget were shown,
// from the widget's hint and minimum hint.
int itemWidth(const QWidget* widget, int hintWidth, int minimumHintWidth)
{
    // An Ignored policy makes the hint count for nothing, so the widget adds no width here even
    // when it has a minimum width.
    if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return 0;
    // The limits are applied from the inside out, so the minimum width wins over the maximum. With
    // a hint of 40, a minimum hint of 55, a maximum of 50 and a minimum of 0, the steps give 55,
    // then 50, then 50.
    return std::max(std::min(std::max(hintWidth, minimumHintWidth), widget->maximumWidth()), widget->minimumWidth());
}

int itemWidth(const QWidget* widget)
{
    return itemWidth(widget, widget->sizeHint().width(), widget->minimumSizeHint().width());
}

int horizontalMargins(const QLayout* layout)
{
    const QMargins margins = layout->contentsMargins();
    return margins.left() + margins.right();
}

// Adds widths and heights alike, so running totals built with it are sums in both directions, not
// the bounds of a row or column.
QSize plus(const QSize& a, const QSize& b)
{
    return QSize(a.width() + b.width(), a.height() + b.height());
}

} // namespace

QString sectionSeparatorName()
{
    // The constructor gives this name to the line and sectionStyleRules selects by it. Both must
    // take it from here, or the rule no longer finds the line.
    return QStringLiteral("ribbonSectionSeparator");
}

QString sectionStyleRules()
{
    // Both places are filled in one arg call, giving "QFrame#ribbonSectionSeparator { color:
    // #c0c0c0; }".
    return QStringLiteral("QFrame#%1 { color: %2; }").arg(sectionSeparatorName(), sectionLineColour().name());
}

// The window colour is written into the sheet as text, so a box does not follow a palette change
// by itself. giveLook and updatePalette build the sheet anew for that reason.
QString RibbonSection::groupBoxStyleSheet() const
{
    // A group box keeps its sheet; below a drawn ribbon it carries the
    // buttons' rules the ribbon's sheet gave its buttons.
    return QStringLiteral("QGroupBox{ background-color: %1;margin-right: 5px;}")
               .arg(QApplication::palette().color(QPalette::Window).name())
        + (drawsLook() ? ribbonButtonStyleRules() : QString());
}

void RibbonSection::giveLook(const QColor& hoverFill, const QColor& hoverText)
{
    // Both colours are stored before anything else is done, because drawsLook() tests the stored
    // fill and groupBoxStyleSheet, called further down, depends on its answer.
    m_lookHoverFill = hoverFill;
    m_lookHoverText = hoverText;
    if (m_separator) {
        // As the sheet's colour rule set the line's palette, in each group.
        QPalette palette = m_separator->palette();
        QColor placeholder = sectionLineColour();
        // Half the line's alpha, rounded up: the opaque 255 becomes (255 + 1) / 2 = 128.
        placeholder.setAlpha((placeholder.alpha() + 1) / 2);
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Disabled, QPalette::Inactive }) {
            for (const QPalette::ColorRole role :
                 { QPalette::ButtonText, m_separator->foregroundRole(), QPalette::WindowText, QPalette::Text })
                palette.setBrush(group, role, sectionLineColour());
            palette.setBrush(group, QPalette::PlaceholderText, placeholder);
        }
        m_separator->setPalette(palette);
    }
    for (const auto& button : std::as_const(m_lookButtons)) {
        // The list holds guarded pointers, so a button deleted since it was added reads as null
        // and is passed over.
        if (button)
            RibbonLookStyle::giveRibbonButtonLook(button, m_lookHoverFill, m_lookHoverText);
    }
    // The ribbon's sheet, set again when the colours changed, polished the
    // widgets below the group boxes again (their sheets keep the palettes
    // the widgets had when polished): the boxes' sheets do that now, with
    // the window colour of the present palette.
    for (const auto& box : std::as_const(m_groupBoxes)) {
        if (box && box->testAttribute(Qt::WA_WState_Polished))
            box->setStyleSheet(groupBoxStyleSheet());
    }
}

// The button is listed even while no look is drawn, so that a later giveLook finds it. If the look
// is already there, the button takes it at once and does not wait for the next colour change.
void RibbonSection::lookAfter(RibbonButton* button)
{
    if (!button)
        return;
    m_lookButtons.append(button);
    if (drawsLook())
        RibbonLookStyle::giveRibbonButtonLook(button, m_lookHoverFill, m_lookHoverText);
}

RibbonSection::RibbonSection(const QIcon& optionsIcon, QWidget* parent, const QString& title, const QString& name)
    : QWidget(parent)
    , m_optionsIcon(optionsIcon)
    , m_expandedSize(-1, -1)
    , m_collapsedSize(-1, -1)
{
    if (!name.isEmpty())
        setObjectName(name);

    // The section is a row of two: the column with content and title, then the closing line.
    // Margins and spacing are zero throughout this frame, so the only inset comes from the content
    // grid and the title's own margin.
    auto* sectionLayout = new QHBoxLayout(this);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(0);

    m_columnWidget = new QWidget(this);
    m_columnLayout = new QVBoxLayout(m_columnWidget);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(0);
    sectionLayout->addWidget(m_columnWidget, 1);
    // A section named "expanding" gets no closing line. m_separator then stays null, which is why
    // giveLook and expandedWidthHint test it.
    if (name != QLatin1String("expanding")) {
        auto* separator = new QFrame(this);
        separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        // The horizontal policy is Fixed and the width is 3, so the line's stretch factor does not
        // widen it and spare width goes to the column.
        separator->setFixedWidth(3);
        separator->setContentsMargins(0, 3, 0, 3);
        separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Its colour comes from the ribbon's style sheet, by this name, or
        // from giveLook.
        separator->setObjectName(sectionSeparatorName());
        sectionLayout->addWidget(separator, 1);
        m_separator = separator;
    }

    m_contentWidget = new QWidget(m_columnWidget);
    m_contentGrid = new QGridLayout(m_contentWidget);
    m_contentGrid->setContentsMargins(10, 7, 10, 0);
    m_contentGrid->setSpacing(0);
    m_columnLayout->addWidget(m_contentWidget, 1);
    // The collapsed form (below the content), the options button (beside
    // the title) and the section's menu are made when first needed: many
    // sections never show them, and every widget below the ribbon's style
    // sheet costs its style rules.

    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleLabel = new QLabel(m_columnWidget);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setMargin(3);
    if (!title.isEmpty()) {
        m_titleLabel->setText(title);
        m_titleLabel->setAccessibleName(tr("%1 Section").arg(title));
        m_titleLabel->setAccessibleDescription(tr("%1 Ribbon Section").arg(title));
    } else {
        m_titleLabel->setAccessibleName(tr("Untitled Section"));
        m_titleLabel->setAccessibleDescription(tr("Untitled Ribbon Section"));
    }
    m_titleRow->addWidget(m_titleLabel, 1);
    // Kept until makeOptionsButton needs it, as the button is not made here.
    m_optionsText = title + QStringLiteral("&Options");

    m_columnLayout->addLayout(m_titleRow, 0);
}

// Const to callers, though the first call creates the button. Code that only wants to know whether
// there is one must test m_optionsButton instead, since calling this would make it.
RibbonButton* RibbonSection::optionsButton() const
{
    if (!m_optionsButton)
        const_cast<RibbonSection*>(this)->makeOptionsButton();
    return m_optionsButton;
}

void RibbonSection::makeOptionsButton()
{
    m_optionsButton = new RibbonButton(m_optionsIcon, m_optionsText, m_columnWidget);
    m_optionsButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    const QFontMetrics metrics(QApplication::font());
    // The size follows the application font: twice the advance of "^" by the height of "X". With
    // an advance of 6 and a height of 9 the button is at most 12 by 9.
    const QSize optionsSize(2 * metrics.horizontalAdvance(QStringLiteral("^")),
                            metrics.boundingRect(QStringLiteral("X")).height());
    m_optionsButton->setIconSize(optionsSize);
    m_optionsButton->setMaximumSize(optionsSize);
    // Hidden explicitly, so that showing the section does not bring it up. setOptionsAction is
    // what shows it.
    m_optionsButton->hide();
    lookAfter(m_optionsButton);
    // A click reaches the section's options action through activateDetails. The action set on the
    // button in the next step is a separate one that carries the text.
    connect(m_optionsButton, &QToolButton::clicked, this, &RibbonSection::activateDetails);
    m_optionsButton->setAction(new QAction(m_optionsText, this));
    if (isDarkColor(palette().color(QPalette::Window)))
        m_optionsButton->handlePaletteChanged();
    m_titleRow->addWidget(m_optionsButton, 0);
}

// The menu is a child of the section and is made by the first caller. createCollapsedButton tests
// m_sectionMenu directly, so that a section without entries does not get an empty menu.
QMenu* RibbonSection::sectionMenu() const
{
    if (!m_sectionMenu) {
        auto* self = const_cast<RibbonSection*>(this);
        self->m_sectionMenu = new QMenu(self);
        self->m_sectionMenu->hide();
    }
    return m_sectionMenu;
}

QWidget* RibbonSection::collapsedWidget() const
{
    if (!m_collapsedWidget)
        const_cast<RibbonSection*>(this)->makeCollapsedWidget();
    return m_collapsedWidget;
}

void RibbonSection::makeCollapsedWidget()
{
    m_collapsedWidget = new QWidget(m_columnWidget);
    m_collapsedGrid = new QGridLayout(m_collapsedWidget);
    m_collapsedGrid->setContentsMargins(10, 7, 10, 0);
    m_collapsedGrid->setSpacing(0);
    m_collapsedWidget->hide();
    // The collapsed form goes right after the content, at index 1, which moves the title row from
    // 1 to 2. Both forms have stretch 1, so whichever is showing takes the height above the title.
    m_columnLayout->insertWidget(m_columnLayout->indexOf(m_contentWidget) + 1, m_collapsedWidget, 1);
}

RibbonSection::~RibbonSection()
{
    // The widgets that actions show in the section's menu go with their
    // actions, before the menu: a menu that goes first hands each back as a
    // window of its own, restyled with all its children, only for the action
    // to delete it a moment later (a good part of closing a window).
    qDeleteAll(findChildren<QWidgetAction*>(Qt::FindDirectChildrenOnly));
}

QGridLayout* RibbonSection::contentGrid() const
{
    return m_contentGrid;
}

// The action must not be null, as it is read at once; the callers test it first. With
// nameWhenNotNull an empty but non-null name is still set as the object name, while without it an
// empty name is left out.
RibbonButton* RibbonSection::makeButton(QAction* action, const QString& name, bool nameWhenNotNull, QWidget* parent,
                                        bool look)
{
    auto* button = new RibbonButton(action->icon(), action->text(), name, parent);
    button->setAction(action);
    button->setToolTip(action->toolTip());
    // The tool tip stands in only when the help text is null. A text that is empty but not null is
    // passed on as it is.
    button->setWhatsThis(action->whatsThis().isNull() ? action->toolTip() : action->whatsThis());
    if (nameWhenNotNull ? !name.isNull() : !name.isEmpty())
        button->setObjectName(name);
    // Buttons inside a group box pass false here, because they take their rules from the box's own
    // style sheet.
    if (look)
        lookAfter(button);
    return button;
}

// Begins a new block at row 0, to the right of all columns used so far. After a block that fills
// columns 0 and 1, columnCount() is 2 and the next block starts at 2. The first block is set to 0
// explicitly, because an empty QGridLayout already reports one column.
void RibbonSection::startBlock()
{
    m_row = 0;
    m_blockStart = m_items.isEmpty() ? 0 : m_contentGrid->columnCount();
    m_column = m_blockStart;
}

// Places the widget at the current cell without moving on, so callers advance m_column themselves.
// The layout also reparents the widget to the content widget, which is why containers can be made
// without a parent.
void RibbonSection::placeInGrid(QWidget* widget, int rowSpan, int columnSpan)
{
    m_contentGrid->addWidget(widget, m_row, m_column, rowSpan, columnSpan);
    m_items.append(widget);
}

// The total starts at (-1, -1), so a first hint of 40 by 20 gives 39 by 19 and a second of 30 by
// 20 gives 69 by 39. Heights add up even for items side by side.
void RibbonSection::growExpandedSize(const QSize& hint)
{
    m_expandedSize = plus(m_expandedSize, hint);
}

// Either argument may be null. The two lists can therefore differ in length, and an entry in one
// does not match the entry at the same index in the other.
void RibbonSection::track(RibbonButton* button, QAction* action)
{
    if (button)
        m_trackedButtons.append(button);
    if (action)
        m_trackedActions.append(action);
}

void RibbonSection::addButton(QAction* action, bool showText, const QString& name)
{
    if (!action)
        return;
    RibbonButton* button = makeButton(action, name, false, m_contentWidget);
    // The second argument is false only for an action with exactly this text, ampersand included.
    // addLargeButton passes true there, and addButtonStrip passes its horizontal flag.
    button->setLabelStyle(showText, action->text() != QLatin1String("&Highlight Misspelled Words"));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (isDarkPalette())
        button->handlePaletteChanged();
    placeInGrid(button, 1, 1);
    m_column += 1;
    track(button, action);
    sectionMenu()->addAction(action);
    growExpandedSize(button->sizeHint());
}

// Starts its own block, so the caller need not call nextColumn first. The button covers two rows
// and two columns, the height of two rows of small buttons.
void RibbonSection::addLargeButton(QAction* action, bool showText, const QString& name)
{
    if (!action)
        return;
    RibbonButton* button = makeButton(action, name, true, m_contentWidget);
    button->setLabelStyle(showText, true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setIconSize(button->iconSize() * 2);
    startBlock();
    placeInGrid(button, 2, 2);
    m_column += 2;
    // This sets the spacing of the whole content grid, so items placed before the large button
    // move apart by a pixel too.
    m_contentGrid->setSpacing(1);
    track(button, action);
    sectionMenu()->addAction(action);
    growExpandedSize(button->sizeHint());
}

// A split button shows the action's icon and opens the menu from a part of its own. Otherwise the
// given icon is used and a press anywhere on the button opens the menu.
void RibbonSection::addMenuButton(QMenu* menu, QAction* action, const QIcon& icon, const QString& title, bool split,
                                  bool flattenIntoSectionMenu)
{
    if (!menu || !action)
        return;
    startBlock();
    menu->setTitle(title);
    auto* button = new RibbonButton(split ? action->icon() : icon, title, menu, m_contentWidget);
    button->setAction(action);
    // As every other button of a section: its command's tool tip from the
    // start, not only after the command first changes.
    button->setToolTip(action->toolTip());
    // The ribbon's style sheet (or look) gives these a narrower menu part.
    button->setProperty("sectionMenuButton", true);
    lookAfter(button);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (split) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        menu->setToolTipsVisible(true);
    } else {
        button->setPopupMode(QToolButton::InstantPopup);
    }
    button->setIconSize(button->iconSize() * 2);
    placeInGrid(button, 2, 2);
    m_column += 2;
    // Without split only the action is tracked. Such a button does not count towards the buttons
    // setCollapsed needs before it switches forms, and updatePalette does not reach it through the
    // tracked list.
    track(split ? button : nullptr, action);
    // Flattened, the menu's present actions are copied under a heading, so actions added to the
    // menu later do not appear there. Otherwise the menu itself becomes a submenu and later
    // additions show. The setText call renames the shared action wherever else it is shown.
    if (flattenIntoSectionMenu) {
        sectionMenu()->addSection(withoutAmpersands(title));
        action->setText(title);
        sectionMenu()->addAction(action);
        sectionMenu()->addActions(menu->actions());
    } else {
        menu->setIcon(button->icon());
        sectionMenu()->addMenu(menu);
    }
    growExpandedSize(button->sizeHint());
}

void RibbonSection::addButtonStrip(const QMap<int, QAction*>& actions, bool showText, bool horizontal,
                                   bool largeIcons, const QString& name)
{
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 1, 0);
    grid->setSpacing(0);
    const bool dark = isDarkPalette();
    int index = 0;
    // QMap yields its values in ascending key order, so the keys decide the order only. Null
    // entries are skipped without leaving a gap, since index moves on only for a real button.
    for (QAction* action : actions) {
        if (!action)
            continue;
        RibbonButton* button = makeButton(action, name, true, container);
        button->setLabelStyle(showText, horizontal);
        if (horizontal) {
            grid->addWidget(button, 0, index);
        } else {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            grid->addWidget(button, index, 0);
        }
        // The cast drops the fraction: an icon side of 16 becomes 24, and 15 becomes 22.
        if (largeIcons)
            button->setIconSize(QSize(int(button->iconSize().width() * 1.5), int(button->iconSize().height() * 1.5)));
        if (dark)
            button->handlePaletteChanged();
        track(button, action);
        sectionMenu()->addAction(action);
        ++index;
    }
    // The filler sits in the column after the last button and takes the spare width, which keeps
    // the buttons packed together at the start of the strip.
    if (horizontal) {
        auto* filler = new QWidget(container);
        filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grid->addWidget(filler, 0, index);
    }
    placeInGrid(container, horizontal ? 1 : 2, horizontal ? 2 : 1);
    m_column += horizontal ? 2 : 1;
    growExpandedSize(container->sizeHint());
}

void RibbonSection::addButtonGrid(const QMap<int, QAction*>& actions, const QString& name)
{
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The map's size counts null entries too, so the layout is chosen by the number of keys, not
    // by the number of buttons made.
    const bool square = actions.size() == 4;
    int index = 0;
    for (QAction* action : actions) {
        if (!action)
            continue;
        RibbonButton* button = makeButton(action, name, true, container);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Four entries fill a two by two square down each column first: index 0 goes to row 0,
        // column 0, index 1 to row 1, column 0, index 2 to row 0, column 1, and index 3 to row 1,
        // column 1. Other counts make a single column.
        if (square)
            grid->addWidget(button, index % 2, index / 2);
        else
            grid->addWidget(button, index, 0);
        track(button, action);
        sectionMenu()->addAction(action);
        ++index;
    }
    placeInGrid(container, 1, 2);
    m_column += 1;
    growExpandedSize(container->sizeHint());
}

void RibbonSection::addGroupBox(const QList<QWidget*>& widgets)
{
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    int rowIndex = 0;
    for (QWidget* widget : widgets) {
        if (widget)
            grid->addWidget(widget, rowIndex++, 0);
    }
    box->setStyleSheet(groupBoxStyleSheet());
    // Listed so that giveLook and updatePalette can renew the box's sheet when colours change.
    m_groupBoxes.append(box);
    placeInGrid(box, 1, 2);
    m_column += 2;
    auto* widgetAction = new QWidgetAction(this);
    // The action takes ownership of the box. It is a direct child of the section, which is how the
    // destructor finds it and deletes it, and the box with it, ahead of the menu.
    widgetAction->setDefaultWidget(box);
    sectionMenu()->addAction(widgetAction);
}

void RibbonSection::addButtonGroupBox(const QPair<QList<QWidget*>, QMap<int, QAction*>>& widgetsAndActions,
                                      const QString&)
{
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    int buttonCount = 0;
    for (QAction* action : widgetsAndActions.second) {
        if (!action)
            continue;
        RibbonButton* button = makeButton(action, QString(), false, this, false);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        grid->addWidget(button, 0, 0, 1, 2);
        grid->setVerticalSpacing(3);
        track(button, action);
        // Actions go to the front of the section's menu, ahead of those already there, so two
        // actions handled in the order A, B end up as B, A.
        const auto menuActions = sectionMenu()->actions();
        if (menuActions.isEmpty())
            sectionMenu()->addAction(action);
        else
            sectionMenu()->insertAction(menuActions.first(), action);
        ++buttonCount;
    }
    // The widgets are laid out only under a single button. With none, or with several, they are
    // left as the caller made them.
    if (buttonCount == 1) {
        bool first = true;
        for (QWidget* widget : widgetsAndActions.first) {
            if (!widget)
                continue;
            if (first) {
                widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
                grid->addWidget(widget, 1, 0);
                grid->setHorizontalSpacing(3);
                first = false;
            } else {
                grid->addWidget(widget, 1, 1);
            }
        }
    }
    box->setStyleSheet(groupBoxStyleSheet());
    m_groupBoxes.append(box);
    placeInGrid(box, 1, 2);
    m_column += 2;
    growExpandedSize(box->sizeHint());
}

// The label takes its text from the widget's tool tip at this moment, so the tool tip has to be
// set before the call. Label and widget each take span columns: from column 4 with a span of 2,
// the label starts at 4, the widget at 6, and m_column ends at 8. Only the widget's hint enters
// the expanded size.
void RibbonSection::addLabelledWidget(QWidget* widget, const QString& name, int span)
{
    if (!widget)
        return;
    auto* label = new QLabel(widget->toolTip(), m_contentWidget);
    placeInGrid(label, 1, span);
    m_column += span;
    applyNumericName(widget, name);
    placeInGrid(widget, 1, span);
    m_column += span;
    growExpandedSize(widget->sizeHint());
}

void RibbonSection::addLabelledWidgets(const QMap<int, QWidget*>& widgets)
{
    auto* container = new QWidget(m_contentWidget);
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    int rowIndex = 0;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        // The grid has no spacing, so the trailing blank is what keeps the label's text off the
        // widget.
        grid->addWidget(new QLabel(widget->toolTip() + QLatin1Char(' '), container), rowIndex, 0);
        grid->addWidget(widget, rowIndex, 1);
        ++rowIndex;
    }
    placeInGrid(container, 2, 2);
    m_column += 1;
    growExpandedSize(container->sizeHint());
}

void RibbonSection::addWidgetColumn(const QMap<int, QWidget*>& widgets)
{
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    int rowIndex = 0;
    for (QWidget* widget : widgets) {
        if (widget)
            grid->addWidget(widget, rowIndex++, 0);
    }
    // The column covers three rows from the current one, one more than a large button.
    placeInGrid(container, 3, 1);
    m_column += 1;
    growExpandedSize(container->sizeHint());
}

void RibbonSection::addWidget(QWidget* widget, const QString& name, int span)
{
    if (!widget)
        return;
    applyNumericName(widget, name);
    placeInGrid(widget, 1, span);
    m_column += span;
    growExpandedSize(widget->sizeHint());
}

void RibbonSection::addSpacer()
{
    auto* spacer = new QWidget(m_contentWidget);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // m_column and the expanded size stay as they were, but the spacer counts as an item, so the
    // next block opens to its right.
    placeInGrid(spacer, 1, 1);
}

// Such an action is in the menu only, with no button and no tracking. It still counts towards the
// two entries createCollapsedButton asks for.
void RibbonSection::addMenuAction(QAction* action)
{
    if (action)
        sectionMenu()->addAction(action);
}

// Returns to the start of the current block, not to column 0. In a block that began at column 2,
// the next row starts at column 2 again.
void RibbonSection::nextRow()
{
    ++m_row;
    m_column = m_blockStart;
}

void RibbonSection::nextColumn()
{
    startBlock();
}

// A null action makes no button. Otherwise optionsButton() creates the button if needed, and only
// after that call may m_optionsButton be used directly.
void RibbonSection::setOptionsAction(QAction* action)
{
    m_optionsAction = action;
    if (!action)
        return;
    optionsButton()->show();
    m_optionsButton->setToolTip(action->toolTip());
    m_optionsButton->setWhatsThis(action->whatsThis().isEmpty() ? action->toolTip() : action->whatsThis());
}

void RibbonSection::createCollapsedButton()
{
    // Without a tracked button, or with fewer than two menu entries, no collapsed button is made
    // and collapsedButton() stays null. Headings count as entries, since QMenu keeps them as
    // actions.
    if (m_trackedButtons.isEmpty() || !m_sectionMenu || m_sectionMenu->actions().size() < 2)
        return;
    // Collapsing hides the options button, so its action is offered in the menu instead.
    if (m_optionsButton && m_optionsAction)
        sectionMenu()->addAction(m_optionsAction);
    QIcon icon;
    for (const auto& action : std::as_const(m_trackedActions)) {
        if (action) {
            icon = action->icon();
            break;
        }
    }
    m_collapsedButton = new RibbonButton(icon, m_titleLabel->text(), sectionMenu(), nullptr, collapsedWidget());
    lookAfter(m_collapsedButton);
    // The first live checkable action becomes the button's action. The loop after it connects
    // every checkable menu entry, so that toggling one reaches changeMainIcon.
    for (const auto& action : std::as_const(m_trackedActions)) {
        if (action && action->isCheckable()) {
            m_collapsedButton->setAction(action);
            break;
        }
    }
    const auto menuActions = sectionMenu()->actions();
    for (QAction* action : menuActions) {
        if (action->isCheckable())
            connect(action, &QAction::toggled, m_collapsedButton.data(), &RibbonButton::changeMainIcon);
    }
    m_collapsedButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_collapsedButton->setPopupMode(QToolButton::InstantPopup);
    m_collapsedButton->setIconSize(m_collapsedButton->iconSize() * 2);
    // The cell is wherever the content left m_row and m_column. The collapsed grid has no spacing,
    // so the empty cells before it ask for no room.
    m_collapsedGrid->addWidget(m_collapsedButton, m_row, m_column, 2, 2);
    m_column += 2;
    m_items.append(m_collapsedButton);
    m_collapsedSize = plus(m_collapsedSize, m_collapsedButton->sizeHint());
}

void RibbonSection::setCollapsed(bool collapse)
{
    if (collapse) {
        m_titleLabel->hide();
        // Only a section with more than one tracked button switches forms. With one or none, the
        // content stays in view and just the title goes, yet isCollapsed() still answers true.
        if (m_trackedButtons.size() > 1) {
            m_contentWidget->hide();
            collapsedWidget()->show();
            if (m_optionsButton)
                m_optionsButton->hide();
        }
        m_collapsed = true;
    } else {
        m_contentWidget->show();
        m_titleLabel->show();
        if (m_collapsedWidget)
            m_collapsedWidget->hide();
        m_collapsed = false;
        // Only a section with something to open shows its options button
        // again; the button's own action does nothing.
        if (m_optionsButton && m_optionsAction)
            m_optionsButton->show();
    }
}

// Works the width out from the parts and not from the layout, so it is right in either form. With
// content 120, title 60 and a shown options button of 12, the column is max(120, 72) = 120, and
// the line's 3 makes 123.
int RibbonSection::expandedWidthHint() const
{
    // The title row: the title and, when it shows, the options button (the
    // row's spacing is its column's, none). Expanding shows the button when
    // the section has an options action.
    int title = itemWidth(m_titleLabel);
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false when
    // just a parent is not showing, and the button's width would be lost.
    if (m_optionsButton && (!m_optionsButton->isHidden() || (m_collapsed && m_optionsAction)))
        title += std::max(0, m_titleRow->spacing()) + itemWidth(m_optionsButton);
    title += horizontalMargins(m_titleRow);
    // The column holds the content over the title row; the collapsed form is
    // hidden.
    const int column = std::max(itemWidth(m_contentWidget), title) + horizontalMargins(m_columnLayout);
    // (A column's minimum hint is never above its hint.)
    int width = itemWidth(m_columnWidget, column, 0);
    if (m_separator)
        width += std::max(0, layout()->spacing()) + itemWidth(m_separator);
    const QMargins margins = contentsMargins();
    return width + horizontalMargins(layout()) + margins.left() + margins.right();
}

void RibbonSection::updatePalette()
{
    // Icons are inverted under a dark palette only: a change between two
    // light (or two dark) palettes leaves them as they are.
    const bool dark = isDarkPalette();
    const auto follow = [dark](RibbonButton* button) {
        if (button && button->isIconInverted() != dark)
            button->handlePaletteChanged();
    };
    for (const auto& button : std::as_const(m_trackedButtons))
        follow(qobject_cast<RibbonButton*>(button.data()));
    follow(m_optionsButton);
    follow(m_collapsedButton);
    // A box's sheet names the window colour it was made under.
    const QString sheet = groupBoxStyleSheet();
    for (const auto& box : std::as_const(m_groupBoxes)) {
        // Setting a sheet restyles the box and the widgets in it, so it is done only when the text
        // really differs.
        if (box && box->styleSheet() != sheet)
            box->setStyleSheet(sheet);
    }
}

void RibbonSection::changeEvent(QEvent* event)
{
    // A label whose text was never set keeps its size hint when its font
    // changes (fonts reach the section's widgets from the page above): the
    // title is told to measure again.
    if (event->type() == QEvent::FontChange && m_titleLabel && m_titleLabel->text().isEmpty())
        m_titleLabel->setIndent(m_titleLabel->indent());
    QWidget::changeEvent(event);
}

// Does nothing when no options action was set or when it has since been deleted, as the guarded
// pointer is then null. A disabled action ignores trigger().
void RibbonSection::activateDetails()
{
    if (m_optionsAction)
        m_optionsAction->trigger();
}

void RibbonSection::activateAction()
{
    // sender() is set only while a signal is being delivered, so a plain call to this slot, or a
    // signal from something other than a ribbon button, has no effect.
    auto* button = qobject_cast<RibbonButton*>(sender());
    if (button && button->action())
        button->action()->trigger();
}

} // namespace Orbel::RibbonLib
