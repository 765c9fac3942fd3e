// What a view or idea editor implements to tell the ribbon which
// view-dependent pages it wants. The implementing QObject also has a signal
// selectionChanged() that the ribbon manager listens to while the view has
// the focus.
#pragma once

#include "app/base/container.h"

#include <QPointer>
#include <QStringList>

class QObject;
class QWidget;

namespace Orbel::RibbonMan {

class RibbonView
{
public:
    explicit RibbonView(OrbelBase::Container* container);
    virtual ~RibbonView();

    // Keys of the view-dependent pages wanted, the first to become current;
    // a first key "Nothing" (or an empty first key) makes none current. An
    // empty list leaves the pages as they are.
    virtual QStringList ribbonPages() = 0;

    // Focus entering the widget (with children: any descendant) makes the
    // view the ribbon manager's current view. Nothing once the container is
    // gone.
    void registerFocusWidget(QWidget* widget, QObject* view, bool withChildren);

    OrbelBase::Container* ribbonContainer() const { return m_container; }

private:
    QPointer<OrbelBase::Container> m_container;
};

} // namespace Orbel::RibbonMan
