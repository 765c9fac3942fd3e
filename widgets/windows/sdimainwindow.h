#pragma once

#include "widgets/windows/mainwindow.h"

#include <QList>
#include <QPointer>

namespace Orbel::OrbelWidgets {

// The main window of the single-document mode: it also carries the editor
// sub-windows that float over it and moves, raises and lowers them with
// itself.
class SDIMainWindow : public MainWindow
{
    Q_OBJECT

public:
    SDIMainWindow(QWidget* parent, bool showStatusBar);
    ~SDIMainWindow() override;

    // Ignored when null or already listed.
    void addSubWindowWidget(QWidget* widget);

    void raiseFloatingWindows() override;
    void lowerFloatingWindows() override;

protected:
    void moveEvent(QMoveEvent* event) override;

    const QList<QPointer<QWidget>>& subWindowWidgets() const { return m_subWindowWidgets; }

private:
    QList<QPointer<QWidget>> m_subWindowWidgets;
};

} // namespace Orbel::OrbelWidgets
