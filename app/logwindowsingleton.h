// The program-wide holder of the application log window, and the registry
// that log windows need beside themselves: named groups of progress bars
// with their parts, the groups whose bars hide at 0, and named icons.
// Everything is static; the window operations do nothing while no window is
// held (or it is not of the kind they need).
#pragma once

#include "app/logwindowimpl.h"
#include "core/util/singleton.h"
#include "widgets/logwindowlink.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace Orbel::UIUtil {

// One part of a progress group: the group's bars show the sums over its
// parts.
struct ProgressPart
{
    int value = 0;
    int maximum = 0;
};

class LogWindowSingleton : public Orbel::Util::Singleton, public LogWindowLink
{
public:
    ~LogWindowSingleton() override;

    // Makes the holder and registers it as the widgets' log-window link.
    static LogWindowSingleton* create();
    static LogWindowSingleton* Instance();
    static bool hasInstance();

    // The held window; null when none was set or it is gone.
    static QObject* logWindow();
    static bool hasLogWindow();
    // Null clears it.
    static void setLogWindow(QObject* window);
    // Only while no living window is held.
    static void setLogWindowIfNone(QObject* window);
    static void closeLogWindow();
    static void hideLogWindow();
    // Leaves picture mode first when asked, then shows the window on its own
    // (without a parent), in normal state, raised.
    static void showLogWindow(bool leavePictureMode);
    static void hideQuitButtons();
    static void showHideButtons();

    template <typename Receiver, typename Base>
    static void addCancelTarget(Receiver* target, void (Base::*slot)())
    {
        if (LogWindowImpl* window = heldLogWindow())
            window->addCancelTarget(target, slot);
    }
    template <typename Receiver, typename Base>
    static void addLogoutTarget(Receiver* target, void (Base::*slot)())
    {
        if (LogWindowImpl* window = heldLogWindow())
            window->addLogoutTarget(target, slot);
    }
    template <typename Receiver, typename Base>
    static void addRetryTarget(Receiver* target, void (Base::*slot)())
    {
        if (LogWindowImpl* window = heldLogWindow())
            window->addRetryTarget(target, slot);
    }
    static void removeCancelTarget(QObject* target);
    static void removeLogoutTarget(QObject* target);
    static void removeRetryTarget(QObject* target);

    static void setIcon(const QString& name, const QIcon& icon);
    // An unknown name is entered with an empty icon, which is returned.
    static QIcon icon(const QString& name);

    // Adds the bar to the group (twice when registered twice); with autoHide
    // the group's bars hide while their value is 0.
    static void registerProgressBar(const QString& group, QWidget* bar, bool autoHide);
    // The group's bars that still live, in registration order.
    static QList<QObject*> progressBars(const QString& group);
    // The group's parts; made empty on first request.
    static QMap<QString, ProgressPart>& progressParts(const QString& group);
    // True once any bar was registered, living or not.
    static bool hasProgressBars();
    static bool isAutoHideProgressGroup(const QString& group);

    // A new window for one operation, on the details page with the
    // registered icons; not held here.
    static LogWindowImpl* createLogWindow(const QString& title, QWidget* parent, int showDelay);

    // Closes the held window.
    void shutdown() override;

    // LogWindowLink
    QObject* window() const override;
    void hideWindow() override;
    void showWindow(bool leavePictureMode) override;
    void addProgressBar(const QString& group, QWidget* bar, bool autoHide) override;

private:
    LogWindowSingleton();

    static LogWindowImpl* heldLogWindow();

    QPointer<QObject> m_window;
    QHash<QString, QList<QPointer<QObject>>> m_progressBars;
    bool m_anyProgressBar = false;
    QHash<QString, QMap<QString, ProgressPart>> m_parts;
    QHash<QString, QIcon> m_icons;
    QStringList m_autoHideGroups;
};

} // namespace Orbel::UIUtil
