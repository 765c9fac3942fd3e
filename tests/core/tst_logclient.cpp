/*
 * Checks how LogClient passes the reports of a long task to a log window and how a cancel click
 * comes back. LogReceiver plays the window: setLogWindow connects the client's signals to its
 * slots, which append each call to a list, and connects its cancelClicked signal to the client.
 * Some reports arrive twice, through a slot of their own and then as a logMessage with a flags
 * number and a text. Further tests change, clear or delete the window while the client is using
 * it, and the last one cancels running work.
 */
#include "core/uiutil/logclient.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

using Orbel::UIUtil::LogClient;

namespace {

// Stands in for the application's log window: the slots and the signal the
// client connects to, by the same signatures. Records every call.
class LogReceiver : public QObject
{
    Q_OBJECT

public:
    // Entries stand in order of arrival, so comparing the list checks the sequence of calls as
    // well as their content.
    QStringList calls;
    int lastProgress = -1;
    // logProgress with this value queues a click on the cancel button, as a
    // user would make one while the work runs.
    int cancelAtProgress = -1;

signals:
    void cancelClicked();

public slots:
    void logMessage(int flags, const QString& text)
    {
        // An empty text leaves a trailing space after the number, which is why some expected
        // entries end in one, as in "logMessage 270336 ".
        calls << QStringLiteral("logMessage %1 %2").arg(flags).arg(text);
    }
    void logMessage(const QString& text) { calls << QStringLiteral("logMessage ") + text; }
    void logStepTitle(const QString& text) { calls << QStringLiteral("logStepTitle ") + text; }
    void logTotalSteps(int steps) { calls << QStringLiteral("logTotalSteps %1").arg(steps); }
    void logProgress(int value)
    {
        calls << QStringLiteral("logProgress %1").arg(value);
        lastProgress = value;
        if (value == cancelAtProgress)
            QMetaObject::invokeMethod(this, &LogReceiver::cancelClicked, Qt::QueuedConnection);
    }
    void logIncProgress() { calls << QStringLiteral("logIncProgress"); }
    void logHideProgress() { calls << QStringLiteral("logHideProgress"); }
    void logStart() { calls << QStringLiteral("logStart"); }
    void logDone() { calls << QStringLiteral("logDone"); }
    // arg() formats the bool as a number, so true is recorded as 1.
    void setShowCancelButton(bool show) { calls << QStringLiteral("setShowCancelButton %1").arg(show); }
};

// Long work as an importer does it: one report per step, polling for cancel.
int runSteps(LogClient& client, int steps)
{
    client.setTotalSteps(steps);
    int done = 0;
    // Cancel is checked before a step and not after it, so the step during which the click arrives
    // still counts as done.
    for (int step = 1; step <= steps && !client.isCancelled(); ++step) {
        client.setProgress(step);
        done = step;
    }
    // Runs after a cancel too, so the window is told to hide its progress however the loop ended.
    client.hideProgress();
    return done;
}

} // namespace

class TestLogClient : public QObject
{
    Q_OBJECT

private slots:
    // Lists the exact calls that one client method causes in the window. Where there are two, the
    // specific slot comes before the general message, which repeats the value as text:
    // setTotalSteps(12) gives "logTotalSteps 12" and then "logMessage 40960 12".
    void reportsReachWindow_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("setAllowCancel") << "setAllowCancel" << QStringList{ "setShowCancelButton 1" };
        QTest::newRow("setTotalSteps") << "setTotalSteps"
                                       << QStringList{ "logTotalSteps 12", "logMessage 40960 12" };
        QTest::newRow("setProgress") << "setProgress" << QStringList{ "logProgress 37", "logMessage 73728 37" };
        QTest::newRow("incProgress") << "incProgress" << QStringList{ "logIncProgress" };
        QTest::newRow("hideProgress") << "hideProgress" << QStringList{ "logHideProgress", "logMessage 270336 " };
        // The label itself does not reach the window. The message has an empty text and the same
        // number as the one from hideProgress.
        QTest::newRow("setLabelText") << "setLabelText" << QStringList{ "logMessage 270336 " };
        QTest::newRow("setStepTitle") << "setStepTitle" << QStringList{ "logStepTitle Reading" };
        // log() hands its flags on unchanged: Warning, StatusBar and Record combined make 6152.
        QTest::newRow("log") << "log" << QStringList{ "logMessage 6152 Odd entry" };
        // Both overloads of logMessage are used here, first the one with text only and then the
        // one with flags.
        QTest::newRow("logStepMessage") << "logStepMessage"
                                        << QStringList{ "logMessage Reading", "logMessage 24576 Reading" };
        QTest::newRow("showDelayed") << "showDelayed" << QStringList{ "logMessage 512 " };
        QTest::newRow("cancelDelayedShow") << "cancelDelayedShow" << QStringList{ "logMessage 1024 " };
        QTest::newRow("showProgress") << "showProgress" << QStringList{ "logMessage 139264 " };
        QTest::newRow("logMessageAndProcessEvents") << "logMessageAndProcessEvents"
                                                    << QStringList{ "logMessage 4098 line 3" };
        QTest::newRow("logStart") << "logStart" << QStringList{ "logStart" };
    }

    void reportsReachWindow()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, calls);

        // Declared before the client so that it is destroyed after it, because a client sends
        // logDone to its window when it goes away.
        LogReceiver window;
        LogClient client;
        client.setLogWindow(&window);

        // A row can carry only data, so it names its action and this map supplies the call to
        // make.
        const std::map<QString, std::function<void()>> reports = {
            { "setAllowCancel", [&] { client.setAllowCancel(true); } },
            { "setTotalSteps", [&] { client.setTotalSteps(12); } },
            { "setProgress", [&] { client.setProgress(37); } },
            { "incProgress", [&] { client.incProgress(); } },
            { "hideProgress", [&] { client.hideProgress(); } },
            { "setLabelText", [&] { client.setLabelText(QStringLiteral("Label")); } },
            { "setStepTitle", [&] { client.setStepTitle(QStringLiteral("Reading")); } },
            { "log", [&] { client.log(LogClient::Warning | LogClient::StatusBar | LogClient::Record,
                                      QStringLiteral("Odd entry")); } },
            { "logStepMessage", [&] { client.logStepMessage(QStringLiteral("Reading")); } },
            { "showDelayed", [&] { client.showDelayed(); } },
            { "cancelDelayedShow", [&] { client.cancelDelayedShow(); } },
            { "showProgress", [&] { client.showProgress(); } },
            { "logMessageAndProcessEvents",
              [&] {
                  client.logMessageAndProcessEvents(LogClient::Detail | LogClient::Record, QStringLiteral("line 3"));
              } },
            // Sent by derived classes; it reaches the window too.
            { "logStart", [&] { emit client.logStart(); } },
        };
        // at() throws for a name that is not in the map, so a row without an action cannot pass
        // unnoticed.
        reports.at(report)();
        QCOMPARE(window.calls, calls);
    }

    void reportsNotForTheWindow()
    {
        LogReceiver window;
        LogClient client;
        client.setLogWindow(&window);
        // These two signals have no slot in the window, so spies on the client itself show that
        // they are sent and carry the label.
        QSignalSpy label(&client, &LogClient::logSetLabelText);
        QSignalSpy show(&client, &LogClient::logShowProgress);

        client.setLabelText(QStringLiteral("Converting"));
        client.showProgress();

        QCOMPARE(label.size(), 1);
        QCOMPARE(label.at(0).at(0).toString(), QStringLiteral("Converting"));
        QCOMPARE(show.size(), 1);
        QCOMPARE(window.calls, (QStringList{ "logMessage 270336 ", "logMessage 139264 " }));
    }

    void reportsWithoutWindow()
    {
        LogClient client;
        // logMessage has two overloads, so the one with flags must be picked explicitly. The
        // report is sent even though no window is set.
        QSignalSpy spy(&client, qOverload<int, const QString&>(&LogClient::logMessage));
        client.setProgress(5);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0), (QList<QVariant>{ 73728, QStringLiteral("5") }));
    }

    void setLogWindowTwiceConnectsOnce()
    {
        LogReceiver window;
        LogClient client;
        client.setLogWindow(&window);
        // A second set of connections would record each report twice, so setting the same window
        // again must not add one.
        client.setLogWindow(&window);
        client.incProgress();
        QCOMPARE(window.calls, QStringList{ "logIncProgress" });
    }

    void setLogWindowMovesConnections()
    {
        LogReceiver first;
        LogReceiver second;
        LogClient client;
        client.setLogWindow(&first);
        client.setLogWindow(&second);
        client.incProgress();
        // The old window must be cut off in both directions: it gets no more reports, and its
        // cancel button no longer stops the client.
        emit first.cancelClicked();
        QVERIFY(first.calls.isEmpty());
        QCOMPARE(second.calls, QStringList{ "logIncProgress" });
        QVERIFY(!client.isCancelled());

        // Null detaches the current window without setting another, again for reports as well as
        // for cancel.
        client.setLogWindow(nullptr);
        client.incProgress();
        emit second.cancelClicked();
        QCOMPARE(second.calls, QStringList{ "logIncProgress" });
        QVERIFY(!client.isCancelled());
    }

    void windowDeletedWhileSet()
    {
        auto window = std::make_unique<LogReceiver>();
        LogReceiver next;
        LogClient client;
        client.setLogWindow(window.get());
        // The window goes away while the client still has it set. Both the next report and the
        // change to another window must cope with that.
        window.reset();
        client.incProgress();
        client.setLogWindow(&next);
        client.incProgress();
        QCOMPARE(next.calls, QStringList{ "logIncProgress" });
    }

    void destroyingClientEndsWindowWork()
    {
        LogReceiver window;
        auto client = std::make_unique<LogClient>();
        client->setLogWindow(&window);
        // logDone comes from the client's destruction alone, since no report was made before it.
        client.reset();
        QCOMPARE(window.calls, QStringList{ "logDone" });
    }

    void cancelStopsWork()
    {
        LogReceiver window;
        window.cancelAtProgress = 5;
        LogClient client;
        client.setLogWindow(&window);
        client.setAllowCancel(true);

        // The queued click arrives while the report of step 5 lets events run.
        QCOMPARE(runSteps(client, 100), 5);
        QVERIFY(client.isCancelled());
        // Step 6 was never reported, because the loop saw the cancel before starting it.
        QCOMPARE(window.lastProgress, 5);
        // The last entry comes from hideProgress, so the clean-up after the loop ran despite the
        // cancel.
        QCOMPARE(window.calls.last(), QStringLiteral("logMessage 270336 "));

        // Cancelled stays cancelled.
        window.cancelAtProgress = -1;
        // No new click is queued this time. The loop ends at its first check, since setTotalSteps
        // does not clear an earlier cancel.
        QCOMPARE(runSteps(client, 3), 0);
        QVERIFY(client.isCancelled());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLogClient)

#include "tst_logclient.moc"
