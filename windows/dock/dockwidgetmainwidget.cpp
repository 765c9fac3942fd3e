/*
 * Builds the content of a side panel as a main window embedded in another widget, with one fixed
 * tool bar and, if asked for, a search bar from a registered factory. The constructor makes the
 * bars, and init() puts them at the edges that suit the dock's area, both at the start and when
 * the area changes. The hide and show handlers work as a pair and carry the search bar's
 * visibility over in m_finderWasVisible.
 */
#include "windows/dock/dockwidgetmainwidget.h"

#include "windows/windowslog.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>

namespace Orbel::DockWidgetMan {

namespace {

FinderToolBarFactory& finderFactory()
{
    static FinderToolBarFactory factory;
    return factory;
}

constexpr int FinderIconSize = 16;

} // namespace

void setFinderToolBarFactory(FinderToolBarFactory factory)
{
    finderFactory() = std::move(factory);
}

DockWidgetMainWidget::DockWidgetMainWidget(QWidget* parent, Qt::DockWidgetArea area, bool withSearch)
    : QMainWindow(parent)
{
    // QMainWindow makes itself a top-level window even with a parent; clearing the flags turns it
    // back into a child that can sit inside the dock.
    setWindowFlags(Qt::WindowFlags());
    m_toolBar = new QToolBar(this);
    m_toolBar->setMovable(false);
    if (withSearch) {
        if (finderFactory()) {
            m_finderToolBar = finderFactory()(this, tr("Search"), false, FinderIconSize);
        } else {
            // Static, so the warning appears once per run, not once per panel.
            static bool logged = false;
            if (!logged) {
                logged = true;
                qCWarning(lcWindows) << "No finder tool bar factory: side panels have no search bar";
            }
        }
        if (m_finderToolBar) {
            m_finderToolBar->setMovable(false);
            m_finderToolBar->hide();
        }
    }
    init(area);
}

DockWidgetMainWidget::~DockWidgetMainWidget() = default;

QToolBar* DockWidgetMainWidget::toolBar() const
{
    return m_toolBar;
}

QToolBar* DockWidgetMainWidget::finderToolBar() const
{
    return m_finderToolBar;
}

void DockWidgetMainWidget::init(Qt::DockWidgetArea area)
{
    if (!m_toolBar || m_toolBar->children().isEmpty())
        return;
    switch (area) {
    case Qt::LeftDockWidgetArea:
        addToolBar(Qt::LeftToolBarArea, m_toolBar);
        break;
    case Qt::RightDockWidgetArea:
        addToolBar(Qt::RightToolBarArea, m_toolBar);
        break;
    case Qt::TopDockWidgetArea:
        // The break ends this row, so the search bar added last gets a row of its own.
        addToolBar(Qt::TopToolBarArea, m_toolBar);
        if (m_finderToolBar)
            addToolBarBreak(Qt::TopToolBarArea);
        break;
    case Qt::BottomDockWidgetArea:
        addToolBar(Qt::BottomToolBarArea, m_toolBar);
        break;
    default:
        break;
    }
    if (m_finderToolBar)
        addToolBar(Qt::TopToolBarArea, m_finderToolBar);
}

void DockWidgetMainWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Emitted after each call, even when the visibility stays the same, so a listener must cope
    // with repeats.
    emit visibilityChanged(visible);
}

QMenu* DockWidgetMainWidget::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (menu && m_toolBar)
        menu->removeAction(m_toolBar->toggleViewAction());
    return menu;
}

void DockWidgetMainWidget::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_toolBar && !m_toolBar->isVisible())
        m_toolBar->show();
    if (m_finderToolBar && m_finderWasVisible)
        m_finderToolBar->show();
}

void DockWidgetMainWidget::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (m_finderToolBar)
        m_finderWasVisible = m_finderToolBar->isVisible();
}

} // namespace Orbel::DockWidgetMan
