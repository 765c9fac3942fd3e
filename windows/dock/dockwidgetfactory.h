// What a manager implements to make the tool bar of a key it registered for
// with the dock widget manager, which then places and keeps it.
#pragma once

class QToolBar;
class QWidget;

namespace Orbel::DockWidgetMan {

class DockWidgetFactory
{
public:
    virtual ~DockWidgetFactory();
    // The new tool bar of the key with the parent, or none.
    virtual QToolBar* createToolBar(int key, QWidget* parent) = 0;
};

} // namespace Orbel::DockWidgetMan
