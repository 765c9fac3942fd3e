#pragma once

class QObject;
class QString;
class QWidget;

namespace Orbel::UIUtil {

// The widgets' way to the application's log window, which lives in the
// application frame above this library. The frame's log-window singleton
// implements the link and registers it when it is made; until then (and in
// tests that register none) every call through it does nothing.
class LogWindowLink
{
public:
    virtual ~LogWindowLink();

    // The log window object: it has the slot logMessage(int, QString) and the
    // signal showStatusBarMessage(QString, int). Null when there is none.
    virtual QObject* window() const = 0;
    virtual void hideWindow() = 0;
    virtual void showWindow(bool leavePictureMode) = 0;
    // Hands a progress bar of a window to the log window, which drives it
    // for the given group of progress messages.
    virtual void addProgressBar(const QString& group, QWidget* bar, bool autoHide) = 0;

    // The one registered link of the process; null clears it. Not owned.
    static void setLink(LogWindowLink* link);
    static LogWindowLink* link();
};

// Hides the log window (before a modal box, so that it cannot cover it).
void hideLogWindow();

} // namespace Orbel::UIUtil
