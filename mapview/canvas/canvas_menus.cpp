// The canvas's own entries of the map's background menu.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace Orbel::MMView {

void Canvas::fillBackgroundContextMenu(QMenu* menu)
{
    if (!menu)
        return;
    using FeatureMan::FeatureManager;
    using FeatureMan::Features;
    if (FeatureManager::isEnabled(Features::CopyMapAsImage)) {
        connect(menu->addAction(tr("Copy Idea &Map as Image")), &QAction::triggered, this, &Canvas::copyMapAsImage);
        menu->addSeparator();
    }
    connect(menu->addAction(tr("&Background Color...")), &QAction::triggered, this, &Canvas::chooseBackgroundColor);
    // Everything after this point belongs to the grid submenu, so entries that don't depend on the
    // grid must be added above.
    if (!FeatureManager::isEnabled(Features::Grid))
        return;

    // The parent matters: addMenu does not take ownership, so the submenu is deleted only because
    // it is a child of menu.
    auto* gridMenu = new QMenu(tr("Gri&d", "leads to grid options"), menu);
    // The group goes with the menu: one per request would otherwise pile up
    // on the canvas for the whole session.
    auto* group = new QActionGroup(gridMenu);
    group->setExclusive(true);
    const int visibility = gridVisibility();
    // This helper captures by reference because it runs only during this call. The connected
    // lambda outlives the call, so it copies the slot pointer instead.
    const auto addChoice = [&](const QString& text, int value, void (Canvas::*slot)()) {
        QAction* action = gridMenu->addAction(text);
        action->setCheckable(true);
        // Setting the tick does not emit triggered, so building the menu never calls a grid
        // setter.
        action->setChecked(visibility == value);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    addChoice(tr("Grid &Hidden"), Global::Enums::GridNotVisible, &Canvas::setGridVisibilityNone);
    // When the 3D feature is off, this value has no entry, and a grid set to it shows no choice
    // ticked.
    if (FeatureManager::isEnabled(Features::ThreeDView))
        addChoice(tr("Grid &Visible in 3D only"), Global::Enums::GridVisibleIn2D, &Canvas::setGridVisibilityIn3DOnly);
    addChoice(tr("Grid &Always Visible"), Global::Enums::GridVisibleAlways, &Canvas::setGridVisibilityAlways);
    if (FeatureManager::isEnabled(Features::SnapToGrid)) {
        // Kept out of the exclusive group, so snapping switches on and off without clearing the
        // visibility choice.
        QAction* snap = gridMenu->addAction(tr("&Snap to Grid"));
        snap->setCheckable(true);
        snap->setChecked(snapToGrid());
        connect(snap, &QAction::triggered, this, [this] { toggleSnapToGrid(); });
    }
    gridMenu->addSeparator();
    menu->addMenu(gridMenu);
}

} // namespace Orbel::MMView
