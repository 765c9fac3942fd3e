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

    // What the main window asks of its sub-windows: to show, close or hide
    // with it, to write pending edits to their data, and a notice with one
    // number. Nothing here; each kind of window answers as it needs.
    virtual void showWithWindow() {}
    virtual void closeWithWindow() {}
    virtual void hideWithWindow() {}
    virtual void commitChanges() {}
    virtual void windowNotification(int notification) { Q_UNUSED(notification) }

private:
    SDIMainWindow* m_mainWindow;
};

} // namespace Orbel::OrbelWidgets
