// The tool bar that carries the ribbon of a document window; its context
// menu offers the customise-ribbon command.
#pragma once

#include <QPointer>
#include <QToolBar>

class QAction;

namespace Orbel::RibbonLib {

class RibbonToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit RibbonToolBar(QWidget* parent = nullptr, QAction* customizeAction = nullptr);
    ~RibbonToolBar() override;

    QAction* customizeAction() const { return m_customizeAction; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QAction> m_customizeAction;
};

// The sheet of the ribbon's tool bars (the quick tool bar adds its buttons'
// rules to it).
QString ribbonToolBarStyleSheet();

} // namespace Orbel::RibbonLib
