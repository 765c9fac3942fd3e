#include "mapview/view/mindmapview.h"

#include "app/base/container.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "widgets/controls/piemenu.h"

#include <QMenu>

namespace Orbel::MMView {

MindmapView::MindmapView(OrbelBase::Container* container)
    : m_container(container)
{
}

MindmapView::~MindmapView() = default;

MindmapViewManager* MindmapView::mindmapViewManager() const
{
    return m_container ? m_container->mindmapViewManager() : nullptr;
}

void MindmapView::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    if (MindmapViewManager* manager = mindmapViewManager())
        manager->registerFocusWidget(view, focusWidget, withChildren);
}

void MindmapView::addManagerContextPieEntries(QWidget* pie, bool readOnly)
{
    MindmapViewManager* manager = mindmapViewManager();
    auto* parentPie = qobject_cast<UIUtil::PieMenu*>(pie);
    if (!manager || !parentPie)
        return;
    auto* showPie = new UIUtil::PieMenu(QStringLiteral("Show"), parentPie->parentWidget(), nullptr, 20, 90);
    parentPie->insertItem(showPie, -1);
    manager->addPieMenuItems(this, showPie, readOnly);
}

void MindmapView::addManagerContextMenuEntries(QMenu* menu, bool readOnly)
{
    if (MindmapViewManager* manager = mindmapViewManager())
        manager->addContextMenuItems(this, menu, readOnly);
}

} // namespace Orbel::MMView
