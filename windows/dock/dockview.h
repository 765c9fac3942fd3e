#pragma once

#include "core/global/enums.h"

#include <QList>
#include <QPointer>

class QObject;
class QWidget;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::DockWidgetMan {

// A document view that becomes its window's current view for the dock
// widget manager while it has the keyboard focus.
class DockView
{
public:
    explicit DockView(OrbelBase::Container* container);
    virtual ~DockView();

    // The tool bars the view would want; nobody asks yet.
    virtual QList<Global::Enums::ToolBarKey> toolBarKeys() const { return {}; }

    // While the container lives: focus entering the widget (and, with the
    // flag, its children) makes the view the dock widget manager's current
    // view.
    void registerFocusWidget(QObject* view, QWidget* widget, bool withChildren);

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::DockWidgetMan
