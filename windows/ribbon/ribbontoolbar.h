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
    // The bar's fill without a style sheet, as its sheet drew it (see
    // RibbonLookStyle); the sheet where the look cannot stand for it.
    void giveLook();
    bool drawsLook() const { return m_drawsLook; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QAction> m_customizeAction;
    bool m_drawsLook = false;
};

// The sheet of the ribbon's tool bars (the quick tool bar adds its buttons'
// rules to it).
QString ribbonToolBarStyleSheet();

} // namespace Orbel::RibbonLib
