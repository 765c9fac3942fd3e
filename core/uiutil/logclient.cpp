/*
 * Reports the progress of long work by emitting signals, several of them in two forms: a typed
 * signal such as logProgress(int) and a coded logMessage(int, QString) whose flags name the kind
 * of report. Apart from setAllowCancel(), the reporting calls then run processEvents(), so other
 * slots and timers can run before a report returns. A window attached with setLogWindow() gets the
 * signals by slot name and sends its cancel click back to a flag, which the work has to poll.
 */
#include "core/uiutil/logclient.h"

#include <QCoreApplication>

namespace Orbel::UIUtil {

LogClient::LogClient()
    : QObject(nullptr)
{
}

// QObject's destructor emits destroyed(), which connectWindow() ties to the window's logDone(), so
// the window hears of the end even if a derived class never says so.
LogClient::~LogClient() = default;

// Does not run the event loop, so the changed button may be painted only during the next report.
void LogClient::setAllowCancel(bool allow)
{
    emit logAllowCancel(allow);
}

// The work must ask this between its steps; nothing here interrupts it.
bool LogClient::isCancelled() const
{
    return m_cancelled;
}

// With 12 steps the typed signal carries 12 and the coded one the flags 0xA000 with the text "12".
// No bar is named in that text, so it means the default bar.
void LogClient::setTotalSteps(int steps)
{
    emit logTotalSteps(steps);
    emit logMessage(ProgressTotalSteps, QString::number(steps));
    QCoreApplication::processEvents();
}

void LogClient::setProgress(int value)
{
    emit logProgress(value);
    emit logMessage(ProgressValue, QString::number(value));
    QCoreApplication::processEvents();
}

// Has no coded form, since a coded value is absolute and the client keeps no count. A receiver of
// logMessage(int, QString) alone does not see these increments.
void LogClient::incProgress()
{
    emit logIncProgress();
    QCoreApplication::processEvents();
}

void LogClient::hideProgress()
{
    emit logHideProgress();
    emit logMessage(ProgressHide, QString());
    QCoreApplication::processEvents();
}

void LogClient::setLabelText(const QString& text)
{
    emit logSetLabelText(text);
    emit logMessage(ProgressHide, QString());
    QCoreApplication::processEvents();
}

void LogClient::setStepTitle(const QString& title)
{
    emit logStepTitle(title);
    QCoreApplication::processEvents();
}

void LogClient::log(int flags, const QString& text)
{
    emit logMessage(flags, text);
    QCoreApplication::processEvents();
}

// Sent through both overloads: the plain one as a line of text, the coded one as the text of the
// current step.
void LogClient::logStepMessage(const QString& text)
{
    emit logMessage(text);
    emit logMessage(ProgressStepText, text);
    QCoreApplication::processEvents();
}

void LogClient::showDelayed()
{
    emit logMessage(StartDelayedShow, QString());
    QCoreApplication::processEvents();
}

void LogClient::cancelDelayedShow()
{
    emit logMessage(StopDelayedShow, QString());
    QCoreApplication::processEvents();
}

// connectWindow() does not link logShowProgress(), so an attached log window learns of this
// through the coded message.
void LogClient::showProgress()
{
    emit logShowProgress();
    emit logMessage(ProgressShow, QString());
    QCoreApplication::processEvents();
}

void LogClient::logMessageAndProcessEvents(int flags, const QString& text)
{
    emit logMessage(flags, text);
    QCoreApplication::processEvents();
}

// Usually runs inside the processEvents() of a report, so the caller can see the flag as soon as
// that report returns.
void LogClient::cancelClicked()
{
    m_cancelled = true;
}

// Passing the current window again is harmless: its connections are dropped and made anew.
void LogClient::setLogWindow(QObject* window)
{
    // A window deleted meanwhile has lost its connections already.
    if (m_logWindow)
        disconnectWindow(m_logWindow);
    m_logWindow = window;
    if (window)
        connectWindow(window);
}

// The window belongs to a later layer of the program, so it is reached by
// slot names; it must have every slot below.
void LogClient::connectWindow(QObject* window)
{
    // The names are matched at run time: a misspelt or missing slot gives a warning from Qt and no
    // connection, not a compile error. Qt::UniqueConnection keeps a repeated call from delivering
    // a report twice.
    connect(this, SIGNAL(logMessage(int,QString)), window, SLOT(logMessage(int,QString)), Qt::UniqueConnection);
    connect(this, SIGNAL(logMessage(QString)), window, SLOT(logMessage(QString)), Qt::UniqueConnection);
    connect(this, SIGNAL(logStepTitle(QString)), window, SLOT(logStepTitle(QString)), Qt::UniqueConnection);
    connect(this, SIGNAL(logTotalSteps(int)), window, SLOT(logTotalSteps(int)), Qt::UniqueConnection);
    connect(this, SIGNAL(logProgress(int)), window, SLOT(logProgress(int)), Qt::UniqueConnection);
    connect(this, SIGNAL(logIncProgress()), window, SLOT(logIncProgress()), Qt::UniqueConnection);
    connect(this, SIGNAL(logHideProgress()), window, SLOT(logHideProgress()), Qt::UniqueConnection);
    connect(this, SIGNAL(logStart()), window, SLOT(logStart()), Qt::UniqueConnection);
    connect(this, SIGNAL(destroyed()), window, SLOT(logDone()), Qt::UniqueConnection);
    // The one connection that runs from the window to the client.
    connect(window, SIGNAL(cancelClicked()), this, SLOT(cancelClicked()), Qt::UniqueConnection);
    connect(this, SIGNAL(logAllowCancel(bool)), window, SLOT(setShowCancelButton(bool)), Qt::UniqueConnection);
}

// Must mirror connectWindow() line by line: a pair missing here would keep the old window
// receiving that signal. Naming the pairs leaves alone any other connections between the two
// objects.
void LogClient::disconnectWindow(QObject* window)
{
    disconnect(this, SIGNAL(logMessage(int,QString)), window, SLOT(logMessage(int,QString)));
    disconnect(this, SIGNAL(logMessage(QString)), window, SLOT(logMessage(QString)));
    disconnect(this, SIGNAL(logStepTitle(QString)), window, SLOT(logStepTitle(QString)));
    disconnect(this, SIGNAL(logTotalSteps(int)), window, SLOT(logTotalSteps(int)));
    disconnect(this, SIGNAL(logProgress(int)), window, SLOT(logProgress(int)));
    disconnect(this, SIGNAL(logIncProgress()), window, SLOT(logIncProgress()));
    disconnect(this, SIGNAL(logHideProgress()), window, SLOT(logHideProgress()));
    disconnect(this, SIGNAL(logStart()), window, SLOT(logStart()));
    disconnect(this, SIGNAL(destroyed()), window, SLOT(logDone()));
    disconnect(window, SIGNAL(cancelClicked()), this, SLOT(cancelClicked()));
    disconnect(this, SIGNAL(logAllowCancel(bool)), window, SLOT(setShowCancelButton(bool)));
}

} // namespace Orbel::UIUtil
