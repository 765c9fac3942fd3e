#pragma once

#include "model/node/node.h"
#include "widgets/windows/widgetactivationswitcher.h"

#include <QPointer>

namespace Orbel::Document {

// Selects an idea when the keyboard focus enters its editor widget or
// anything inside it; the idea editors of the text view make one each.
class NodeWidgetActivationSelector : public UIUtil::WidgetActivationSwitcher
{
    Q_OBJECT

public:
    // With exclusive set, the idea becomes the only selected one among its
    // siblings.
    NodeWidgetActivationSelector(QObject* parent, Node* idea, QWidget* watched, bool exclusive);
    ~NodeWidgetActivationSelector() override;

    Node* idea() const { return m_idea; }
    bool exclusive() const { return m_exclusive; }

public slots:
    void onActivated();
    // Leaving the editor changes no selection.
    void onDeactivated();

private:
    QPointer<Node> m_idea;
    bool m_exclusive;
};

} // namespace Orbel::Document
