/*
 * Fills a bar with one theme colour, through the look style where that can draw and a style sheet
 * otherwise, and builds its context menu afresh for each request.
 */
#include "windows/ribbon/ribbontoolbar.h"

#include "core/uiutil/themecolors.h"
#include "windows/ribbon/ribbonlookstyle.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace Orbel::RibbonLib {

QString ribbonToolBarStyleSheet()
{
    return QStringLiteral("QToolBar { background-color: %1; border: none; }").arg(UIUtil::themeColorName(1));
}

RibbonToolBar::RibbonToolBar(QWidget* parent, QAction* customizeAction)
    : QToolBar(parent)
    , m_customizeAction(customizeAction)
{
}

RibbonToolBar::~RibbonToolBar() = default;

void RibbonToolBar::giveLook()
{
    if (!RibbonLookStyle::canDrawLook()) {
        setStyleSheet(ribbonToolBarStyleSheet());
        return;
    }
    m_drawsLook = true;
    RibbonLookStyle::giveBarLook(this, QColor(UIUtil::themeColorName(1)));
}

void RibbonToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // Null once the action is destroyed, which leaves the menu without this entry. The menu takes
    // no ownership, so the action outlives it.
    if (m_customizeAction)
        menu.addAction(m_customizeAction);
    menu.exec(event->globalPos());
}

} // namespace Orbel::RibbonLib
