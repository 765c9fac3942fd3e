#pragma once

#include <QAction>
#include <QPointer>
#include <QToolButton>

namespace Orbel::UIUtil {

// The status-bar face of an action: a flat tool button that shows the
// action's icon, text and state and triggers it when clicked. Once the
// action is gone the button keeps its last look and does nothing.
class ActionStatusBarButton : public QToolButton
{
    Q_OBJECT

public:
    ActionStatusBarButton(QAction* action, QWidget* parent);
    ~ActionStatusBarButton() override;

    QAction* action() const { return m_action; }

public slots:
    void onActionChanged();

private:
    QPointer<QAction> m_action;
};

} // namespace Orbel::UIUtil
