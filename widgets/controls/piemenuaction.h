#pragma once

#include "widgets/controls/piemenuitem.h"

#include <QPointer>

class QAction;

namespace Orbel::UIUtil {

// A command of a pie menu, bound to a QAction or to a receiver's slot (given
// by signature text, as Qt's SLOT() makes it). Its activated() runs the
// command.
class PieMenuAction : public PieMenuItem
{
    Q_OBJECT

public:
    // A checkable action is toggled, any other triggered; an action that is
    // disabled when the item is made is never run by it.
    PieMenuAction(const QIcon& icon, const QString& text, QAction* action);
    PieMenuAction(const QIcon& icon, QObject* receiver, const char* member);
    PieMenuAction(const QString& text, QObject* receiver, const char* member);
    ~PieMenuAction() override;

    QAction* action() const { return m_action; }
    int type() const override;

signals:
    void activated();
    void toggled(bool on);

public slots:
    void handleToggled(bool on);
    // Takes the action's current icon.
    void handleActionChanged();

private:
    void connectMember(QObject* receiver, const char* member);

    QPointer<QAction> m_action;
};

} // namespace Orbel::UIUtil
