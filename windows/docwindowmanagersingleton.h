#pragma once

#include "app/docview/activedocwidgetprovider.h"
#include "core/util/singleton.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUuid>
#include <QWidget>

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::DocWindowMan {

class DocWindow;

// The one place that knows every document window: it makes a window with
// its container, keeps the list of live windows (a closed window leaves a
// free entry that the next one takes), answers lookups by document, id and
// file, brings windows forward, and keeps the geometry of the last closed
// window for the next first one.
class DocWindowManagerSingleton : public QObject,
                                  public Util::Singleton,
                                  public DocMan::ActiveDocWidgetProvider
{
    Q_OBJECT
    Q_MOC_INCLUDE("windows/docwindow.h")

public:
    static constexpr int defaultWidth = 1022;
    static constexpr int defaultHeight = 736;
    static constexpr int showHideStatusBarFeature = 239;
    static constexpr int logFlags = 6148;

    ~DocWindowManagerSingleton() override;

    static DocWindowManagerSingleton* create();
    static DocWindowManagerSingleton* Instance();
    static bool hasInstance();

    // The index of the entry the window now holds.
    int registerWindow(QObject* window);
    void unregisterWindow(DocWindow* window);

    // None when no container factory is installed. A null geometry asks for
    // the automatic placement; maximised counts only with a geometry.
    DocWindow* createWindow(DocLib::Doc* document, const QString& title, const QRect& geometry, bool maximised);

    int windowCount() const;
    QList<DocWindow*> windows() const;
    QWidget* firstMainWindow() const;
    QWidget* activeDocWidget() const override;
    DocWindow* findWindowByDocument(DocLib::Doc* document) const;
    DocWindow* findWindowByDocumentId(const QUuid& id) const;
    DocWindow* findWindowById(const QUuid& id) const;
    bool hasWindowForDocument(const QUuid& id) const;
    // By canonical path, so a relative path finds the window too.
    bool hasWindowForFile(const QString& path) const;
    // Raises only, by exact file name with either separators.
    void raiseWindowsForFile(const QString& path);
    void showWindowForDocument(const QUuid& id);
    void setActiveWindow(QObject* window);
    QWidget* activeWindow() const { return m_activeWindow.data(); }

    // Puts the stored "mainwindowgeometry" on the window when it restores
    // and lies on a screen; else the default size centred on the primary
    // screen. False when the default was used.
    bool restoreStoredGeometry(QWidget* window, const QByteArray& base64);

signals:
    void newDocWindowInFocus();
    void docWindowGoesOutOfFocus(Orbel::DocWindowMan::DocWindow* window);
    void logMessage(int flags, const QString& text);
    void noOpenDocWindows();
    void docWindowCountChanged(int count);

public slots:
    virtual void onWindowActivated(QWidget* widget);
    virtual void onDocWindowClosing(Orbel::DocWindowMan::DocWindow* window);
    void showDocument(const QString& fileName);
    void emitLogMessage(int flags, const QString& text);
    // Closes every top-level window; a window whose client refuses stays.
    void handleQuit();

private:
    DocWindowManagerSingleton();
    void shutdown() override;

    QList<QPointer<DocWindow>> m_windows;
    QPointer<QWidget> m_activeWindow;
};

// Registers the windows library with the layers below: the creators of the
// window commands (slot 3) and the view manager (slot 25), and the guards'
// way from a container to its window's document.
void registerWindowsLibrary();

} // namespace Orbel::DocWindowMan
