// A side panel of a document window: a dock widget that knows its manager
// and key, tells the manager when it is shown or closed, and keeps its place
// in the user settings under "ToolBars/<KEY>".
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QString>

namespace Orbel::DockWidgetMan {

class DockWidgetManager;

class DockWidget : public QDockWidget
{
    Q_OBJECT

public:
    DockWidget(DockWidgetManager* manager, int key, QWidget* window, const QString& title);
    ~DockWidget() override;

    int key() const { return m_key; }
    // The menu entry's text, filled in by the manager.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Applies the saved area, visibility and floating place; a value Qt
    // would refuse, or a floating rectangle that no screen shows, leaves the
    // manager's placing. Always true.
    bool restoreState();
    void saveState();

    // The settings group of a dock key.
    static QString settingsGroup(int key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<DockWidgetManager> m_manager;
    int m_key;
    QString m_title;
};

} // namespace Orbel::DockWidgetMan
