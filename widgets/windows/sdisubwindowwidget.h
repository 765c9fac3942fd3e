#pragma once

#include <QWidget>

namespace Orbel::OrbelWidgets {

class SDIMainWindow;

// A tool window that floats over a document window (an editor window): the
// main window moves, raises and lowers it together with itself.
class SDISubWindowWidget : public QWidget
{
    Q_OBJECT

public:
    // Qt::Tool is added to the flags. Without a main window it is an
    // ordinary tool window.
    SDISubWindowWidget(SDIMainWindow* mainWindow, Qt::WindowFlags flags);
    ~SDISubWindowWidget() override;

    SDIMainWindow* mainWindow() const { return m_mainWindow; }

private:
    SDIMainWindow* m_mainWindow;
};

} // namespace Orbel::OrbelWidgets
