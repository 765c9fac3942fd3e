#include "widgets/windows/mainwidget.h"

#include "widgets/windows/widgetactivationswitcher.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace Orbel::OrbelWidgets {

MainWidget::MainWidget(QWidget* parent, bool enableStatusBar, bool autoHideToolBars, bool toolBarsAtTop)
    : QWidget(parent)
    , m_enableStatusBar(enableStatusBar)
    , m_autoHideToolBars(autoHideToolBars)
    , m_toolBarsAtTop(toolBarsAtTop)
{
    // Owned as a child; it follows the focus into the editor and out.
    new UIUtil::WidgetActivationSwitcher(this, this, this, SLOT(onActivated()), SLOT(onDeactivated()), true,
                                         nullptr, nullptr);
}

MainWidget::~MainWidget() = default;

void MainWidget::dropPart(QWidget* old, QWidget* replacement)
{
    if (old && old != replacement && old->parent() == this) {
        old->hide();
        old->deleteLater();
    }
}

void MainWidget::setMenuBar(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    dropPart(m_menuBar, menuBar);
    m_menuBar = menuBar;
}

void MainWidget::setTopWidget(QWidget* widget)
{
    if (!widget)
        return;
    dropPart(m_topWidget, widget);
    m_topWidget = widget;
}

void MainWidget::setBottomWidget(QWidget* widget)
{
    if (!widget)
        return;
    dropPart(m_bottomWidget, widget);
    m_bottomWidget = widget;
}

void MainWidget::addToolBar(QToolBar* toolBar)
{
    if (toolBar)
        m_toolBars.append(toolBar);
}

void MainWidget::addToolBarBreak()
{
    m_toolBars.append(nullptr);
}

void MainWidget::setCentralWidget(QWidget* widget)
{
    dropPart(m_centralWidget, widget);
    m_centralWidget = widget;
}

QMenuBar* MainWidget::menuBar()
{
    if (!m_menuBar)
        m_menuBar = new QMenuBar(this);
    return m_menuBar;
}

QWidget* MainWidget::centralWidget() const
{
    return m_centralWidget;
}

QStatusBar* MainWidget::statusBar()
{
    if (!m_statusBar)
        m_statusBar = new QStatusBar(this);
    return m_statusBar;
}

QWidget* MainWidget::bottomWidget()
{
    if (!m_bottomWidget)
        m_bottomWidget = new QFrame(this);
    return m_bottomWidget;
}

QWidget* MainWidget::topWidget()
{
    if (!m_topWidget)
        m_topWidget = new QFrame(this);
    return m_topWidget;
}

QToolBar* MainWidget::createToolBar(const QString& title)
{
    auto* toolBar = new QToolBar(title);
    toolBar->setIconSize(QSize(m_toolBarIconSize, m_toolBarIconSize));
    addToolBar(toolBar);
    return toolBar;
}

QList<QToolBar*> MainWidget::toolBarList() const
{
    QList<QToolBar*> list;
    for (const QPointer<QToolBar>& toolBar : m_toolBars)
        list.append(toolBar);
    return list;
}

QList<QWidget*> MainWidget::layoutPlan(int width) const
{
    // The parts from top to bottom; a null entry ends a tool-bar row.
    QList<QWidget*> plan;
    if (m_menuBar)
        plan.append(m_menuBar);
    if (m_topWidget)
        plan.append(m_topWidget);
    if (!m_toolBarsAtTop && m_centralWidget)
        plan.append(m_centralWidget);
    int rowWidth = 0;
    bool rowOpen = false;
    const auto endRow = [&] {
        if (!rowOpen)
            return;
        plan.append(nullptr);
        rowOpen = false;
        rowWidth = 0;
    };
    for (const QPointer<QToolBar>& entry : m_toolBars) {
        QToolBar* toolBar = entry;
        if (!toolBar) {
            // A break, or a tool bar that has gone.
            if (width == 0)
                endRow();
            continue;
        }
        const int hintWidth = toolBar->sizeHint().width();
        if (width != 0 && hintWidth + rowWidth > width)
            endRow();
        plan.append(toolBar);
        rowOpen = true;
        rowWidth += hintWidth;
    }
    endRow();
    if (m_toolBarsAtTop && m_centralWidget)
        plan.append(m_centralWidget);
    if (m_bottomWidget)
        plan.append(m_bottomWidget);
    if (m_enableStatusBar && m_statusBar)
        plan.append(m_statusBar);
    return plan;
}

void MainWidget::rebuildLayout(int width)
{
    const QList<QWidget*> plan = layoutPlan(width);
    // Most resizes leave every tool bar in its row: the column in place
    // already is the one this plan would fill. A part that has gone since
    // (its guard is null) makes the plans differ.
    const bool unchanged = m_column && layout() == m_column && plan.size() == m_builtPlan.size()
        && std::equal(plan.cbegin(), plan.cend(), m_builtPlan.cbegin(), [](QWidget* planned, const BuiltPart& built) {
               return planned ? built.part == planned : built.rowEnd;
           });
    if (!unchanged)
        fillColumn(plan);

    if (m_autoHideToolBars && m_centralWidget && !m_centralWidget->hasFocus())
        hideToolBars();
}

void MainWidget::fillColumn(const QList<QWidget*>& plan)
{
    // One column for the widget's life, emptied and filled anew: a resize
    // can come from inside the column's own activation (a window grown to
    // its new minimum size), where deleting the column would pull it from
    // under its feet.
    if (!m_column || layout() != m_column) {
        delete layout();
        m_column = new QVBoxLayout;
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
        setLayout(m_column);
    }
    QVBoxLayout* column = m_column;
    while (QLayoutItem* item = column->takeAt(0)) {
        // A row is a layout of its own; widgets stay where they are.
        delete item;
    }

    m_builtPlan.clear();
    QHBoxLayout* row = nullptr;
    for (QWidget* part : plan) {
        m_builtPlan.append({ part, part == nullptr });
        if (!part) {
            row->addStretch(1);
            row = nullptr;
        } else if (auto* toolBar = qobject_cast<QToolBar*>(part); toolBar && m_toolBars.contains(toolBar)) {
            if (!row) {
                row = new QHBoxLayout;
                row->setSpacing(0);
                column->addLayout(row);
            }
            row->addWidget(toolBar);
        } else {
            column->addWidget(part, part == m_centralWidget ? 1 : 0);
        }
    }
    column->invalidate();
    // A column filled while the widget is being shown (its first resize
    // comes then) would otherwise wait for the next change to be laid out.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void MainWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuildLayout(event->size().width());
}

void MainWidget::showToolBars()
{
    for (const QPointer<QToolBar>& toolBar : std::as_const(m_toolBars)) {
        if (toolBar)
            toolBar->show();
    }
}

void MainWidget::hideToolBars()
{
    for (const QPointer<QToolBar>& toolBar : std::as_const(m_toolBars)) {
        if (toolBar)
            toolBar->hide();
    }
}

void MainWidget::showMenuBar()
{
    menuBar()->show();
}

void MainWidget::hideMenuBar()
{
    if (m_menuBar)
        m_menuBar->hide();
}

void MainWidget::showStatusBar()
{
    statusBar()->show();
}

void MainWidget::hideStatusBar()
{
    if (m_statusBar)
        m_statusBar->hide();
}

void MainWidget::setCaption(const QString& caption)
{
    if (QWidget* parent = parentWidget())
        parent->setWindowTitle(caption);
    else
        setWindowTitle(caption);
}

void MainWidget::setAutoHideToolBars(bool enable)
{
    if (enable == m_autoHideToolBars)
        return;
    m_autoHideToolBars = enable;
    rebuildLayout(0);
}

void MainWidget::setEnableStatusBar(bool enable)
{
    if (enable == m_enableStatusBar)
        return;
    m_enableStatusBar = enable;
    rebuildLayout(0);
}

void MainWidget::setToolBarsAtTop(bool enable)
{
    if (enable == m_toolBarsAtTop)
        return;
    m_toolBarsAtTop = enable;
    rebuildLayout(0);
}

void MainWidget::onActivated()
{
    if (m_autoHideToolBars)
        showToolBars();
}

void MainWidget::onDeactivated()
{
    if (m_autoHideToolBars)
        hideToolBars();
}

} // namespace Orbel::OrbelWidgets
