#pragma once

#include <QAction>
#include <QPointer>
#include <QString>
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
    // The action's text with its "&", which the key tips read. A ribbon
    // menu that holds the action shows it without its "&": such a change
    // keeps the key text.
    QString keyText() const { return m_keyText; }

public slots:
    void onActionChanged();

private:
    QPointer<QAction> m_action;
    QString m_keyText;
};

} // namespace Orbel::UIUtil
