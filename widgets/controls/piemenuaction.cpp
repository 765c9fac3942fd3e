/*
 * Turns the activated() signal of a pie menu item into a call on a QAction or on a slot named by
 * its signature. The connections are made once, in the constructors, and the menu then only has to
 * emit the signal.
 */
#include "widgets/controls/piemenuaction.h"

#include "widgets/widgetslog.h"

#include <QAction>

namespace Orbel::UIUtil {

PieMenuAction::PieMenuAction(const QIcon& icon, const QString& text, QAction* action)
    : PieMenuItem(icon, text, nullptr)
    , m_action(action)
{
    if (!action)
        return;
    connect(action, &QAction::changed, this, &PieMenuAction::handleActionChanged);
    if (!action->isEnabled())
        return;
    if (action->isCheckable()) {
        connect(action, &QAction::toggled, this, &PieMenuAction::handleToggled);
        connect(this, &PieMenuAction::activated, action, &QAction::toggle);
    } else {
        connect(this, &PieMenuAction::activated, action, &QAction::trigger);
    }
}

PieMenuAction::PieMenuAction(const QIcon& icon, QObject* receiver, const char* member)
    : PieMenuItem(icon, QString(), nullptr)
{
    connectMember(receiver, member);
}

PieMenuAction::PieMenuAction(const QString& text, QObject* receiver, const char* member)
    : PieMenuItem(text, nullptr)
{
    connectMember(receiver, member);
}

PieMenuAction::~PieMenuAction() = default;

int PieMenuAction::type() const
{
    // Anything but 1, which PieMenu takes for a sub-menu.
    return 2;
}

void PieMenuAction::handleToggled(bool)
{
}

void PieMenuAction::handleActionChanged()
{
    // The guarded pointer is null once the action has been deleted.
    if (m_action)
        setIcon(m_action->icon());
}

void PieMenuAction::connectMember(QObject* receiver, const char* member)
{
    if (!receiver || !member)
        return;
    // A signature given as text is checked only at run time; on a mismatch the item stays in the
    // menu without effect, and the log names the slot.
    if (!connect(this, SIGNAL(activated()), receiver, member))
        qCWarning(lcWidgets) << "A pie menu item could not connect to" << member << "of"
                             << receiver->metaObject()->className();
}

} // namespace Orbel::UIUtil
