// A plain widget that behaves like a small main window of its own: menu bar,
// a widget above the tool bars, rows of tool bars that wrap to its width, a
// central widget, a widget below it and a status bar. The idea editors are
// built on it.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMenuBar;
class QResizeEvent;
class QStatusBar;
class QToolBar;
class QVBoxLayout;

namespace Orbel::OrbelWidgets {

class MainWidget : public QWidget
{
    Q_OBJECT

public:
    // enableStatusBar: the status bar takes part in the layout;
    // autoHideToolBars: the tool bars show only while the keyboard focus is
    // inside; toolBarsAtTop: tool-bar rows above (or below) the central
    // widget.
    MainWidget(QWidget* parent, bool enableStatusBar, bool autoHideToolBars, bool toolBarsAtTop);
    ~MainWidget() override;

    // Each replaces its part; null is ignored. A replaced part that is a
    // child of this widget is deleted.
    virtual void setMenuBar(QMenuBar* menuBar);
    virtual void setTopWidget(QWidget* widget);
    virtual void setBottomWidget(QWidget* widget);
    // Appends a tool bar (null is ignored).
    virtual void addToolBar(QToolBar* toolBar);
    // Starts a new tool-bar row where the rows are laid out strictly (a
    // rebuild with width 0); wrapping to a width ignores breaks.
    virtual void addToolBarBreak();
    // Null clears the central widget.
    virtual void setCentralWidget(QWidget* widget);
    // The parts, each made on first use but the central widget.
    virtual QMenuBar* menuBar();
    virtual QWidget* centralWidget() const;
    virtual QStatusBar* statusBar();
    virtual QWidget* bottomWidget();
    virtual QWidget* topWidget();
    // Lays the parts out anew: with width 0 the tool bars fill rows up to
    // each break; with a width they wrap to it, breaks ignored.
    virtual void rebuildLayout(int width);

    // A tool bar with that title and icons of toolBarIconSize, appended.
    QToolBar* createToolBar(const QString& title);
    // The side of tool-bar icons in pixels; 0 until the subclass sets it
    // from its options, before it makes its tool bars.
    int toolBarIconSize() const { return m_toolBarIconSize; }
    void setToolBarIconSize(int size) { m_toolBarIconSize = size; }

    // The tool-bar list in order; a null entry is a row break or a tool bar
    // that has gone.
    QList<QToolBar*> toolBarList() const;
    bool enableStatusBar() const { return m_enableStatusBar; }
    bool autoHideToolBars() const { return m_autoHideToolBars; }
    bool toolBarsAtTop() const { return m_toolBarsAtTop; }

public slots:
    virtual void showToolBars();
    virtual void hideToolBars();
    // Makes the part when needed.
    virtual void showMenuBar();
    virtual void hideMenuBar();
    virtual void showStatusBar();
    virtual void hideStatusBar();
    // The window title of the parent widget, or of this widget without one.
    virtual void setCaption(const QString& caption);
    // Each rebuilds the layout strictly (width 0) when the value changes.
    virtual void setAutoHideToolBars(bool enable);
    virtual void setEnableStatusBar(bool enable);
    virtual void setToolBarsAtTop(bool enable);
    // The keyboard focus entered or left the widget.
    void onActivated();
    void onDeactivated();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A part given up for another: deleted when it is this widget's child.
    void dropPart(QWidget* old, QWidget* replacement);
    // The parts in the order the column holds them for that width, a null
    // entry after each tool-bar row.
    QList<QWidget*> layoutPlan(int width) const;
    void fillColumn(const QList<QWidget*>& plan);

    // A null entry is a row break, or a tool bar that has gone.
    QList<QPointer<QToolBar>> m_toolBars;
    QPointer<QVBoxLayout> m_column;
    // The plan the column was last filled from; a part that has gone since
    // reads as null, unlike the end of a row.
    struct BuiltPart
    {
        QPointer<QWidget> part;
        bool rowEnd = false;
    };
    QList<BuiltPart> m_builtPlan;
    QPointer<QWidget> m_centralWidget;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QStatusBar> m_statusBar;
    QPointer<QWidget> m_topWidget;
    QPointer<QWidget> m_bottomWidget;
    int m_toolBarIconSize = 0;
    bool m_enableStatusBar;
    bool m_autoHideToolBars;
    bool m_toolBarsAtTop;
};

} // namespace Orbel::OrbelWidgets
