/*
 * Routes the base switcher's argument-free signals to this class's own slots, so that activating
 * the watched widget or one of its descendants selects the idea held here.
 */
#include "widgets/windows/nodewidgetactivationselector.h"

#include "model/node/node.h"

namespace Orbel::Document {

NodeWidgetActivationSelector::NodeWidgetActivationSelector(QObject* parent, Node* idea, QWidget* watched,
                                                           bool exclusive)
    : WidgetActivationSwitcher(parent, watched, nullptr, nullptr, nullptr, true, nullptr, nullptr)
    , m_idea(idea)
    , m_exclusive(exclusive)
{
    // The base was given a null object, so it emits the overloads without an argument, which
    // qOverload<> picks.
    connect(this, qOverload<>(&WidgetActivationSwitcher::activated), this, &NodeWidgetActivationSelector::onActivated);
    connect(this, qOverload<>(&WidgetActivationSwitcher::deactivated), this,
            &NodeWidgetActivationSelector::onDeactivated);
}

NodeWidgetActivationSelector::~NodeWidgetActivationSelector() = default;

void NodeWidgetActivationSelector::onActivated()
{
    // The QPointer reads null once the idea is deleted.
    if (m_idea)
        m_idea->setSelected(true, m_exclusive);
}

void NodeWidgetActivationSelector::onDeactivated()
{
}

} // namespace Orbel::Document
