// Base of every importer, exporter and other long work: turns progress
// reports into signals and into coded messages for the application's log
// window, and lets the event loop run after each report so that the window
// repaints and a cancel click arrives while the work goes on.
#pragma once

#include "core/util/progresshandler.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Orbel::UIUtil {

class LogClient : public QObject, public Orbel::Util::ProgressHandler
{
    Q_OBJECT

public:
    // The flags of logMessage(int, QString): a level in the low bits and
    // commands to the log window above them.
    enum LogFlag : int {
        Debug = 0x1,
        Detail = 0x2,
        Info = 0x4,
        Warning = 0x8,
        Error = 0x10,
        FatalError = 0x20,
        LevelMask = 0x3f,
        ShowWindow = 0x100, // show and raise the log window
        StartDelayedShow = 0x200, // show it later if the work still runs
        StopDelayedShow = 0x400, // alone: stop that timer
        StatusBar = 0x800, // also in the status bar (2000 ms) and the label
        Record = 0x1000, // also in the window's message list
        // A progress message; its kind is the value of the bits ProgressKindMask.
        // Its text is "n", "bar,n" or "bar,part,n"; the bar is "main" by default.
        ProgressMessage = 0x2000,
        ProgressKindMask = 0x7e000,
        ProgressStepText = 0x6000,
        ProgressTotalSteps = 0xA000,
        ProgressValue = 0x12000,
        ProgressShow = 0x22000,
        ProgressHide = 0x42000,
    };

    LogClient();
    ~LogClient() override;

    void setAllowCancel(bool allow) override;
    bool isCancelled() const override;
    void setTotalSteps(int steps) override;
    void setProgress(int value) override;
    void incProgress() override;
    void hideProgress() override;
    void setLabelText(const QString& text) override;
    void setStepTitle(const QString& title) override;
    void log(int flags, const QString& text) override;
    void logStepMessage(const QString& text) override;
    void showDelayed() override;
    void cancelDelayedShow() override;

    virtual void showProgress();

    // One line of a report, for importers and exporters.
    void logMessageAndProcessEvents(int flags, const QString& text);

    // Connects the reports to a log window's slots of the same names (and
    // the client's destruction to its logDone(), its cancelClicked() to the
    // client) after dropping the connections to the previous window. The
    // window is not owned; none only disconnects.
    void setLogWindow(QObject* window);

signals:
    void logAllowCancel(bool allow);
    void logMessage(int flags, const QString& text);
    void logMessage(const QString& text);
    // For derived classes and their receivers; not sent by this class.
    void message(const QString& text, int flags);
    void logStepTitle(const QString& title);
    void logSetLabelText(const QString& text);
    void logTotalSteps(int steps);
    void logProgress(int value);
    void logIncProgress();
    void logHideProgress();
    void logShowProgress();
    // For derived classes; the log window learns of the end from destroyed().
    void logDone();
    void logStart();

public slots:
    // Cancelled stays set for the client's lifetime.
    void cancelClicked();

private:
    void connectWindow(QObject* window);
    void disconnectWindow(QObject* window);

    QPointer<QObject> m_logWindow;
    bool m_cancelled = false;
};

} // namespace Orbel::UIUtil
