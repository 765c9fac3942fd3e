#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QToolBar;

namespace Orbel::DockWidgetMan {

// Makes a side panel's finder tool bar (parent, title, with a close button,
// icon size). The library of the find tools registers it; without one a
// panel asked for search has none.
using FinderToolBarFactory = std::function<QToolBar*(QWidget* parent, const QString& title, bool closeButton,
                                                      int iconSize)>;
void setFinderToolBarFactory(FinderToolBarFactory factory);

// The content of a side panel: an embedded main window with the panel's own
// tool bar along the edge that faces the dock's area, and optionally a
// search bar on top.
class DockWidgetMainWidget : public QMainWindow
{
    Q_OBJECT

public:
    DockWidgetMainWidget(QWidget* parent, Qt::DockWidgetArea area, bool withSearch);
    ~DockWidgetMainWidget() override;

    void setVisible(bool visible) override;
    // Without the panel tool bar's entry: it cannot be hidden.
    QMenu* createPopupMenu() override;
    // None once gone.
    virtual QToolBar* toolBar() const;
    virtual QToolBar* finderToolBar() const;

signals:
    void visibilityChanged(bool visible);

public slots:
    // Puts the tool bars where the dock's area wants them; the dock's
    // dockLocationChanged leads here.
    void init(Qt::DockWidgetArea area);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QToolBar> m_toolBar;
    QPointer<QToolBar> m_finderToolBar;
    bool m_finderWasVisible = false;
};

} // namespace Orbel::DockWidgetMan
