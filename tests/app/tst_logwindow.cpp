/*
 * Drives the log window, its shared singleton and the splash screen through their public calls,
 * and checks what reaches entries, signals and widgets. Messages enter as integer flags plus text,
 * by a direct call, a connected signal or a LogClient, and the results are read from child widgets
 * looked up by object name. Progress messages take a second path: their comma-separated text ends
 * in bars registered with the singleton under a group name. The singleton is created before the
 * window and destroyed after it, around each test. Several tests destroy targets or windows
 * midway, because the reaction to that is what they check.
 */
#include "app/logwindowimpl.h"
#include "app/logwindowsingleton.h"
#include "app/splashscreen.h"
#include "core/uiutil/logclient.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/msgbox.h"
#include "widgets/logwindowlink.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPicture>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <memory>

using Orbel::UIUtil::LogClient;
using Orbel::UIUtil::LogWindowImpl;
using Orbel::UIUtil::LogWindowSingleton;

namespace {

// Sends log messages through a signal, as the program's modules do.
class Sender : public QObject
{
    Q_OBJECT

public:
    // The object name becomes the entry's origin when a message arrives over a connection and its
    // text has no origin between colons.
    explicit Sender(const QString& name) { setObjectName(name); }

signals:
    void logMessage(int flags, const QString& text);
};

// A target of the window's button pairs.
class Target : public QObject
{
    Q_OBJECT

public:
    // Counts runs of hit(), so a target connected twice would show 2 after a single click.
    int clicks = 0;

public slots:
    void hit() { ++clicks; }
};

// Searches the whole tree below the window. The name must belong to a widget of type T, because
// callers use the result without a null check. The window may be const, yet the widget comes back
// mutable, so tests can click and change it.
template <typename T>
T* child(const QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

QStringList listedLines(const LogWindowImpl& window)
{
    // Splitting an empty string gives a list holding one empty string, so an empty browser is
    // handled apart; otherwise size() would report 1 line instead of 0.
    const QString text = child<QTextBrowser>(&window, "logTB")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The foreground colour of the first character of each listed line; an
// invalid colour where the line carries none.
QList<QColor> lineColors(const LogWindowImpl& window)
{
    QList<QColor> colors;
    const QTextDocument* document = child<QTextBrowser>(&window, "logTB")->document();
    // A document has at least one block even without text, so an empty list still gives one entry
    // here, while listedLines() gives none.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat format = block.begin().fragment().charFormat();
        // A format without a foreground returns a default brush, whose colour is a valid black.
        // Asking for the property first keeps an uncoloured line distinct from one painted black.
        colors.append(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor());
    }
    return colors;
}

} // namespace

// Qt Test runs the private slots as tests and treats init() and cleanup() as hooks. They also
// surround each data row of dispatch() and originParsing(), so a row starts with no entries left
// by the row before it.
class TstLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dispatch_data();
    void dispatch();
    void originParsing_data();
    void originParsing();
    void messagesShowAsText();
    void filterAndColours();
    void hiddenWindowListsOnShow();
    void refilledListStaysAtItsEnd();
    void progressGroups();
    void autoHideGroup();
    void logClientProgressReachesTheBar();
    void targetPairsCountApart();
    void pictureModeRestoresTheLook();
    void delayedShow();

    void singletonKeepsTheFirstWindow();
    void singletonIconRegistry();
    void singletonShowAndLink();
    void splashScreenShowsMessagesUnderItsHeader();

private:
    // Owned here and not held by the singleton until a test passes it to setLogWindow();
    // singletonIconRegistry() relies on that when it expects logWindow() to be null.
    std::unique_ptr<LogWindowImpl> m_window;
};

// The singleton comes first so that it is there when the window is built: autoHideGroup() finds
// the window's own bar in group "log" without registering it. The delay of -1 keeps logStart()
// from showing the window, so a test sees it only after asking for it.
void TstLogWindow::init()
{
    LogWindowSingleton::create();
    m_window = std::make_unique<LogWindowImpl>(QStringLiteral("Log"), nullptr, -1);
}

// The window goes while the singleton still exists. After singletonShowAndLink(), which destroys
// the singletons itself, destroyAll() runs here a second time.
void TstLogWindow::cleanup()
{
    m_window.reset();
    Orbel::Util::Singleton::destroyAll();
}

void TstLogWindow::dispatch_data()
{
    // The expected values do double duty: "entries" is also the number of messageLogged signals,
    // and "stepLine" also decides whether one status bar signal or none is due.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("stepLine");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("filter");

    // "Info" is the filter of a new window, so it stands for "unchanged" in the rows that expect
    // it.
    QTest::newRow("a level alone leaves no trace") << 4 << 0 << false << false << QStringLiteral("Info");
    // 4100 is 4096 + 4: the level of the row above, which left no trace, is recorded once 4096 is
    // added.
    QTest::newRow("info recorded") << 4100 << 1 << false << false << QStringLiteral("Info");
    QTest::newRow("status bar only") << 2048 << 0 << true << false << QStringLiteral("Info");
    // 6416 is 4096 + 2048 + 256 + 16, so this row expects the effects of the others together: one
    // entry, the step line and a visible window. It is also the row where the filter moves.
    QTest::newRow("error pops the window up") << 6416 << 1 << true << true << QStringLiteral("Error");
    QTest::newRow("show window alone") << 256 << 0 << false << true << QStringLiteral("Info");
}

void TstLogWindow::dispatch()
{
    QFETCH(int, flags);
    QFETCH(int, entries);
    QFETCH(bool, stepLine);
    QFETCH(bool, shown);
    QFETCH(QString, filter);

    // A spy records only what is emitted after its construction, so both must exist before the
    // message is sent.
    QSignalSpy logged(m_window.get(), &LogWindowImpl::messageLogged);
    QSignalSpy statusBar(m_window.get(), &LogWindowImpl::showStatusBarMessage);
    m_window->logMessage(flags, QStringLiteral("Disk full"));

    QCOMPARE(m_window->entries().size(), entries);
    QCOMPARE(logged.count(), entries);
    // first() needs a non-empty list. Rows that expect no entry are fully covered by the two
    // counts above.
    if (entries > 0) {
        // An entry keeps the level bits alone; the bits that steer recording and display are
        // masked off.
        QCOMPARE(m_window->entries().first().type, flags & LogClient::LevelMask);
        QCOMPARE(logged.first().at(1).toString(), QStringLiteral("Disk full"));
    }
    QCOMPARE(child<QLabel>(m_window.get(), "logStepTL")->text(), stepLine ? QStringLiteral("Disk full") : QString());
    QCOMPARE(statusBar.count(), stepLine ? 1 : 0);
    if (stepLine)
        QCOMPARE(statusBar.first().at(1).toInt(), 2000);
    QCOMPARE(m_window->isVisible(), shown);
    QCOMPARE(child<QComboBox>(m_window.get(), "logDetailCB")->currentText(), filter);
}

void TstLogWindow::originParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("message");

    // With a leading colon, the text up to the next colon is the origin and the rest is the
    // message.
    QTest::newRow("origin between colons") << QStringLiteral(":Importer:file read") << QString()
                                           << QStringLiteral("Importer") << QStringLiteral("file read");
    // The blank after the colon belongs to neither part: "Importer: file read" gives "Importer"
    // and "file read".
    QTest::newRow("origin before a colon") << QStringLiteral("Importer: file read") << QString()
                                           << QStringLiteral("Importer") << QStringLiteral("file read");
    // A named sender outranks the prefix before a single colon. The prefix then stays in the
    // message, since it was not used as the origin.
    QTest::newRow("sender names the origin") << QStringLiteral("Importer: file read") << QStringLiteral("Reader")
                                             << QStringLiteral("Reader") << QStringLiteral("Importer: file read");
    QTest::newRow("colons beat the sender") << QStringLiteral(":Importer:file read") << QStringLiteral("Reader")
                                            << QStringLiteral("Importer") << QStringLiteral("file read");
    // Nothing follows the colon, so the message keeps the full text instead of becoming empty,
    // while the origin is still taken from it.
    QTest::newRow("colon at the end") << QStringLiteral("Importer:") << QString() << QStringLiteral("Importer")
                                      << QStringLiteral("Importer:");
    QTest::newRow("no colon") << QStringLiteral("plain") << QString() << QString() << QStringLiteral("plain");
}

void TstLogWindow::originParsing()
{
    QFETCH(QString, text);
    QFETCH(QString, senderName);
    QFETCH(QString, origin);
    QFETCH(QString, message);

    const int flags = LogClient::Info | LogClient::Record;
    // An empty name selects the direct call, where no sender object is involved.
    if (senderName.isEmpty()) {
        m_window->logMessage(flags, text);
    } else {
        Sender sender(senderName);
        // qOverload picks the form taking flags and text. Both objects live in the same thread, so
        // the slot runs inside the emit and the entry exists when it returns.
        connect(&sender, &Sender::logMessage, m_window.get(), qOverload<int, const QString&>(&LogWindowImpl::logMessage));
        emit sender.logMessage(flags, text);
    }
    QCOMPARE(m_window->entries().size(), 1);
    QCOMPARE(m_window->entries().first().origin, origin);
    QCOMPARE(m_window->entries().first().text, message);
}

void TstLogWindow::messagesShowAsText()
{
    // Shown first because the list stays empty while the window is hidden, as
    // hiddenWindowListsOnShow() checks.
    m_window->show();
    m_window->logMessage(LogClient::Warning | LogClient::Record,
                         QStringLiteral(":Reader:Cannot read <b>x</b> & <a href=\"file:///etc\">y</a>"));
    const QStringList lines = listedLines(*m_window);
    QCOMPARE(lines.size(), 1);
    // Compares only the end of the line, as it starts with the time of logging. The level name
    // stands between origin and text.
    QVERIFY2(lines.first().endsWith(QLatin1String(" Reader: Warning: Cannot read <b>x</b> & <a href=\"file:///etc\">y</a>")),
             qPrintable(lines.first()));
    // toHtml() writes literal markup as "&lt;a href", so a raw "<a href" could only come from a
    // real link.
    QVERIFY(!child<QTextBrowser>(m_window.get(), "logTB")->toHtml().contains(QLatin1String("<a href")));
}

void TstLogWindow::filterAndColours()
{
    m_window->show();
    const int record = LogClient::Record;
    m_window->logMessage(LogClient::Debug | record, QStringLiteral("a: debug"));
    m_window->logMessage(LogClient::Detail | record, QStringLiteral("a: detail"));
    m_window->logMessage(LogClient::Info | record, QStringLiteral("a: info"));
    // A step title called directly has neither origin nor level name, hence the bare " : A step"
    // expected below.
    m_window->logStepTitle(QStringLiteral("A step"));
    m_window->logMessage(LogClient::Warning | record, QStringLiteral("a: warning"));
    m_window->logMessage(LogClient::Error | record, QStringLiteral("a: error"));
    m_window->logMessage(LogClient::FatalError | record, QStringLiteral("a: fatal"));

    QStringList lines = listedLines(*m_window);
    // Seven entries were logged; the initial Info filter holds back Debug and Detail, which leaves
    // five.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(0).endsWith(QLatin1String(" a: Info: info")));
    QVERIFY(lines.at(1).endsWith(QLatin1String(" : A step")));
    QVERIFY(lines.at(2).endsWith(QLatin1String(" a: Warning: warning")));
    QVERIFY(lines.at(3).endsWith(QLatin1String(" a: Error: error")));
    QVERIFY(lines.at(4).endsWith(QLatin1String(" a: Fatal Error: fatal")));
    // Info lines and step titles carry no colour of their own, which lineColors() reports as
    // invalid colours.
    QCOMPARE(lineColors(*m_window), (QList<QColor>{ QColor(), QColor(), QColor(0x80, 0x00, 0x80),
                                                    QColor(0xFF, 0xA5, 0x00), QColor(0xFF, 0x00, 0x00) }));
    // "HH:mm:ss.zzz"
    QVERIFY(QTime::fromString(lines.first().left(12), QStringLiteral("HH:mm:ss.zzz")).isValid());

    auto* filter = child<QComboBox>(m_window.get(), "logDetailCB");
    // The index is looked up by level value, so the test does not depend on the order of the combo
    // box items.
    filter->setCurrentIndex(filter->findData(LogClient::Debug));
    lines = listedLines(*m_window);
    // Debug and Detail lines reappear although they were filtered out when logged: the filter
    // rebuilds the list from the recorded entries.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines.at(0).endsWith(QLatin1String(" a: Debug: debug")));
    QVERIFY(lines.at(1).endsWith(QLatin1String(" a: Detail: detail")));

    filter->setCurrentIndex(filter->findData(LogClient::FatalError));
    lines = listedLines(*m_window);
    QCOMPARE(lines.size(), 2); // the step title shows at every level
    QVERIFY(lines.at(0).endsWith(QLatin1String(" : A step")));

    // An error that pops the window up selects Error: Info lines leave the view.
    filter->setCurrentIndex(filter->findData(LogClient::Info));
    m_window->logMessage(6416, QStringLiteral("a: broken"));
    QCOMPARE(filter->currentData().toInt(), int(LogClient::Error));
    lines = listedLines(*m_window);
    // Of the eight entries now recorded, the step title, "error", "fatal" and the new "broken"
    // pass the Error filter; the warning does not.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().endsWith(QLatin1String(" a: Error: broken")));
}

void TstLogWindow::hiddenWindowListsOnShow()
{
    m_window->logMessage(LogClient::Info | LogClient::Record, QStringLiteral("a: while hidden"));
    // The message is recorded at once, but the list is only filled when the window is shown.
    QVERIFY(listedLines(*m_window).isEmpty());
    m_window->show();
    QCOMPARE(listedLines(*m_window).size(), 1);
}

// A long list refilled by the filter is laid out in steps; shown at its end,
// it is still at its end when the last line is laid out.
void TstLogWindow::refilledListStaysAtItsEnd()
{
    for (int i = 0; i < 3000; ++i)
        m_window->logMessage(LogClient::Info | LogClient::Record, QStringLiteral("a: line %1").arg(i));
    m_window->setDetailsShown(true);
    // The small height makes 3000 lines overflow the view, so the scroll bar has a range to be at
    // the end of.
    m_window->resize(600, 300);
    m_window->show();
    auto* browser = child<QTextBrowser>(m_window.get(), "logTB");
    auto* filter = child<QComboBox>(m_window.get(), "logDetailCB");
    // Debug admits the same 3000 Info lines, so this changes no content but forces the refill
    // under test.
    filter->setCurrentIndex(filter->findData(LogClient::Debug));
    QScrollBar* bar = browser->verticalScrollBar();
    // A block has no lines until the layout reaches it, so a line count above 0 in the last block
    // marks the end of the stepwise layout. The wait keeps the event loop running, which the
    // layout needs to go on.
    QTRY_VERIFY_WITH_TIMEOUT(browser->document()->lastBlock().layout()->lineCount() > 0, 20000);
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(browser->document()->blockCount(), 3000);
}

void TstLogWindow::progressGroups()
{
    QProgressBar bar;
    // Registered without auto-hide, so the test shows the bar itself before it checks when the bar
    // gets hidden.
    LogWindowSingleton::registerProgressBar(QStringLiteral("main"), &bar, false);
    const int maximum = LogClient::ProgressTotalSteps;
    const int value = LogClient::ProgressValue;
    const int remove = LogClient::ProgressHide;

    // The text reads group, part, number. The bar shows sums over the parts: maximum 10 + 30 = 40,
    // and value 5 from "a" plus nothing from "b".
    m_window->logMessage(maximum, QStringLiteral("main,a,10"));
    m_window->logMessage(maximum, QStringLiteral("main,b,30"));
    m_window->logMessage(value, QStringLiteral("main,a,5"));
    QCOMPARE(bar.maximum(), 40);
    QCOMPARE(bar.value(), 5);

    bar.show();
    m_window->logMessage(remove, QStringLiteral("main,a,0"));
    // Removing "a" takes it out of the parts but leaves the bar's figures alone until the next
    // update, and the bar stays visible because "b" remains.
    QCOMPARE(bar.maximum(), 40);
    QCOMPARE(bar.value(), 5);
    QVERIFY(!bar.isHidden());
    QVERIFY(!LogWindowSingleton::progressParts(QStringLiteral("main")).contains(QStringLiteral("a")));

    // Two pieces name the group: the part is "main".
    m_window->logMessage(maximum, QStringLiteral("main,20"));
    // The sum is taken afresh from the remaining parts: 30 for "b" plus 20 for "main", without the
    // 10 of the removed "a".
    QCOMPARE(bar.maximum(), 50);
    QVERIFY(LogWindowSingleton::progressParts(QStringLiteral("main")).contains(QStringLiteral("main")));
    // One piece is a number for part "main" of group "main"; not a number is 0.
    m_window->logMessage(maximum, QStringLiteral("x"));
    // "x" sets part "main" to 0, so only the 30 of "b" is left.
    QCOMPARE(bar.maximum(), 30);

    m_window->logMessage(LogClient::ProgressStepText, QStringLiteral(":Job:Copying"));
    // The step text goes to the tool tip with its ":Job:" origin cut off.
    QCOMPARE(bar.toolTip(), QStringLiteral("Copying"));

    m_window->logMessage(remove, QStringLiteral("main,b,0"));
    // This takes the last part away; an empty group hides its bar. The maximum of 30 stays on the
    // hidden bar, as the check at the end shows.
    m_window->logMessage(remove, QStringLiteral("main,0"));
    QVERIFY(bar.isHidden());

    // A group without a bar changes nothing.
    m_window->logMessage(maximum, QStringLiteral("elsewhere,a,7"));
    QCOMPARE(bar.maximum(), 30);
}

void TstLogWindow::autoHideGroup()
{
    QProgressBar bar;
    // With auto-hide the value alone governs visibility: 2 shows the bar, 0 hides it and 1 brings
    // it back, with no show() in the test. The two-piece texts make the part carry the group's
    // name.
    LogWindowSingleton::registerProgressBar(QStringLiteral("cloudactorcount"), &bar, true);
    QVERIFY(LogWindowSingleton::isAutoHideProgressGroup(QStringLiteral("cloudactorcount")));
    m_window->logMessage(LogClient::ProgressTotalSteps, QStringLiteral("cloudactorcount,4"));
    m_window->logMessage(LogClient::ProgressValue, QStringLiteral("cloudactorcount,2"));
    QVERIFY(!bar.isHidden());
    m_window->logMessage(LogClient::ProgressValue, QStringLiteral("cloudactorcount,0"));
    QVERIFY(bar.isHidden());
    m_window->logMessage(LogClient::ProgressValue, QStringLiteral("cloudactorcount,1"));
    QVERIFY(!bar.isHidden());

    // The window's own bar is the auto-hide group "log".
    QVERIFY(LogWindowSingleton::isAutoHideProgressGroup(QStringLiteral("log")));
    QVERIFY(LogWindowSingleton::progressBars(QStringLiteral("log")).contains(child<QProgressBar>(m_window.get(), "logProgressBar")));
}

void TstLogWindow::logClientProgressReachesTheBar()
{
    QProgressBar bar;
    LogWindowSingleton::registerProgressBar(QStringLiteral("main"), &bar, true);
    LogClient client;
    client.setObjectName(QStringLiteral("Exporter"));
    // The client is tied to the window before it reports anything. It names no group, yet its
    // progress arrives at the bar registered as "main".
    client.setLogWindow(m_window.get());
    client.setTotalSteps(10);
    client.setProgress(4);
    QCOMPARE(bar.maximum(), 10);
    QCOMPARE(bar.value(), 4);
    QVERIFY(!bar.isHidden());
    client.setStepTitle(QStringLiteral("Exporting"));
    // The client's object name serves as the origin of its step title.
    QCOMPARE(m_window->entries().last().origin, QStringLiteral("Exporter"));
    QCOMPARE(m_window->entries().last().text, QStringLiteral("Exporting"));
}

void TstLogWindow::targetPairsCountApart()
{
    auto* retryPB = child<QPushButton>(m_window.get(), "retryPB");
    auto* retryTB = child<QToolButton>(m_window.get(), "retryTB");
    auto* cancelPB = child<QPushButton>(m_window.get(), "cancelPB");
    auto* logoutPB = child<QPushButton>(m_window.get(), "logoutPB");
    auto* logoutTB = child<QToolButton>(m_window.get(), "logoutTB");
    QVERIFY(retryPB->isHidden() && cancelPB->isHidden() && logoutPB->isHidden());

    Target retry;
    m_window->addRetryTarget(&retry, &Target::hit);
    // The second attach raises the count to 2 but adds no second connection.
    m_window->addRetryTarget(&retry, &Target::hit);
    QVERIFY(!retryPB->isHidden() && !retryTB->isHidden());
    retryPB->click();
    QCOMPARE(retry.clicks, 1); // one connection however often attached
    // Called by hand to give back one attachment at a time: after the first call the count is 1
    // and the buttons stay, after the second it is 0 and they hide.
    m_window->onRetryTargetDestroyed(&retry);
    QVERIFY(!retryPB->isHidden());
    m_window->onRetryTargetDestroyed(&retry);
    QVERIFY(retryPB->isHidden() && retryTB->isHidden());
    // click() also works on a hidden button, so the unchanged count shows more than the button
    // being out of sight.
    retryPB->click();
    QCOMPARE(retry.clicks, 1);

    // Cancel and Log out each keep their own count.
    auto cancel = std::make_unique<Target>();
    // Both targets are on the heap so that one can be destroyed while the other lives. Destroying
    // a target releases its attachment without an explicit call.
    auto logout = std::make_unique<Target>();
    m_window->addCancelTarget(cancel.get(), &Target::hit);
    m_window->addLogoutTarget(logout.get(), &Target::hit);
    logout.reset();
    QVERIFY(logoutPB->isHidden() && logoutTB->isHidden());
    QVERIFY(!cancelPB->isHidden());
    {
        // The inner scope ends the target's life, which must hide Retry again and leave the Cancel
        // count alone.
        Target retryAgain;
        m_window->addRetryTarget(&retryAgain, &Target::hit);
    }
    QVERIFY(retryPB->isHidden());
    QVERIFY(!cancelPB->isHidden());
    cancel.reset();
    QVERIFY(cancelPB->isHidden());

    Target quit;
    m_window->addQuitTarget(&quit, &Target::hit);
    child<QToolButton>(m_window.get(), "quitTB")->click();
    QCOMPARE(quit.clicks, 1);
    // Hides the buttons although the quit target is still attached, unlike the counted pairs
    // above.
    m_window->hideQuitButtons();
    QVERIFY(child<QPushButton>(m_window.get(), "quitPB")->isHidden());
}

void TstLogWindow::pictureModeRestoresTheLook()
{
    auto* browser = child<QTextBrowser>(m_window.get(), "logTB");
    auto* bar = child<QProgressBar>(m_window.get(), "logProgressBar");
    const QString browserSheet = QStringLiteral("QTextEdit { color: navy; }");
    const QString barSheet = QStringLiteral("QProgressBar { border: 1px solid; }");
    // Sheets that differ from the default make sure that leaving picture mode restores the earlier
    // value and does not merely clear it.
    browser->setStyleSheet(browserSheet);
    bar->setStyleSheet(barSheet);
    const int frame = browser->frameShape();
    const QPalette palette = m_window->palette();

    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 100, 50), Qt::blue);
    }
    m_window->setBackgroundPicture(picture);
    m_window->setBackgroundColor(Qt::red);
    m_window->show();
    // The second round would fail if entering picture mode saved an already altered look, or if
    // its additions piled up on the style sheet.
    for (int round = 0; round < 2; ++round) {
        m_window->setPictureMode(true);
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        // Picture mode appends its rules to the existing sheet, so the caller's rules must still
        // stand at the front.
        QVERIFY(browser->styleSheet().startsWith(browserSheet));
        QVERIFY(browser->styleSheet().contains(QLatin1String("transparent")));
        QCOMPARE(browser->frameShape(), QFrame::NoFrame);
        // A texture brush means the background is painted from a pixmap, not from a plain colour.
        QCOMPARE(m_window->palette().brush(QPalette::Window).style(), Qt::TexturePattern);

        m_window->setPictureMode(false);
        QCOMPARE(browser->styleSheet(), browserSheet);
        QCOMPARE(bar->styleSheet(), barSheet);
        QCOMPARE(int(browser->frameShape()), frame);
        QCOMPARE(m_window->palette().brush(QPalette::Window), palette.brush(QPalette::Window));
        QVERIFY(!(m_window->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(child<QStackedWidget>(m_window.get(), "logSW")->currentIndex(), 1);
        // Qt hides a top-level window when its flags change, so switching the frame on or off has
        // to show it again.
        QVERIFY(m_window->isVisible());
    }
}

void TstLogWindow::delayedShow()
{
    // A separate window is needed because m_window has a negative delay. The 20 ms run in the
    // event loop, which QTRY_VERIFY keeps going.
    LogWindowImpl delayed(QStringLiteral("Autoarrange Messages"), nullptr, 20);
    delayed.logStart();
    QTRY_VERIFY(delayed.isVisible());
    // The timer has no name to search for; looking at direct children only keeps timers inside
    // child widgets out of the result.
    auto* timer = delayed.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    // The timer goes on running after the window has appeared; logDone() is what stops it.
    QVERIFY(timer && timer->isActive());
    delayed.logDone();
    QVERIFY(!timer->isActive());

    // The start-up window's negative delay never shows it.
    m_window->logStart();
    auto* startupTimer = m_window->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(startupTimer && !startupTimer->isActive());
}

void TstLogWindow::singletonKeepsTheFirstWindow()
{
    // On the heap so that it can be destroyed midway, while the second window lives on.
    auto first = std::make_unique<LogWindowImpl>(QString(), nullptr, -1);
    LogWindowImpl second(QString(), nullptr, -1);
    LogWindowSingleton::setLogWindowIfNone(first.get());
    // Has no effect while a window is held; the same call succeeds further down, once the first
    // window is gone.
    LogWindowSingleton::setLogWindowIfNone(&second);
    QCOMPARE(LogWindowSingleton::logWindow(), first.get());

    first.reset();
    // The singleton does not own the window, but it drops its pointer when the window is
    // destroyed.
    QVERIFY(!LogWindowSingleton::hasLogWindow());
    QCOMPARE(LogWindowSingleton::logWindow(), nullptr);
    LogWindowSingleton::setLogWindowIfNone(&second);
    QCOMPARE(LogWindowSingleton::logWindow(), &second);

    // Held window's pairs through the singleton.
    Target cancel;
    LogWindowSingleton::addCancelTarget(&cancel, &Target::hit);
    QVERIFY(!child<QPushButton>(&second, "cancelPB")->isHidden());
    LogWindowSingleton::removeCancelTarget(&cancel);
    QVERIFY(child<QPushButton>(&second, "cancelPB")->isHidden());
}

void TstLogWindow::singletonIconRegistry()
{
    QVERIFY(LogWindowSingleton::icon(QStringLiteral("nothing")).isNull());
    // The icon needs a real pixmap to differ from the null icon returned for unknown names. Copies
    // of a QIcon share a cache key, so comparing keys tells whether the same icon came back.
    const QIcon red = [] {
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }();
    LogWindowSingleton::setIcon(QStringLiteral("quit"), red);
    QCOMPARE(LogWindowSingleton::icon(QStringLiteral("quit")).cacheKey(), red.cacheKey());

    // The icon has to be registered before this call, as the new window takes its button icons
    // from the registry.
    LogWindowImpl* made = LogWindowSingleton::createLogWindow(QStringLiteral("Autoarrange Messages"), nullptr, 200);
    QCOMPARE(made->windowTitle(), QStringLiteral("Autoarrange Messages"));
    QCOMPARE(child<QStackedWidget>(made, "logSW")->currentIndex(), 1);
    QCOMPARE(child<QPushButton>(made, "quitPB")->icon().cacheKey(), red.cacheKey());
    // createLogWindow() only builds the window; it does not make it the held one, so the test
    // deletes it itself.
    QCOMPARE(LogWindowSingleton::logWindow(), nullptr);
    delete made;
}

void TstLogWindow::singletonShowAndLink()
{
    LogWindowSingleton::setLogWindow(m_window.get());
    QCOMPARE(Orbel::UIUtil::LogWindowLink::link(), LogWindowSingleton::Instance());
    QCOMPARE(Orbel::UIUtil::LogWindowLink::link()->window(), m_window.get());

    m_window->setPictureMode(true);
    // The argument decides about picture mode: false shows the window as it is, true returns it to
    // the normal look.
    LogWindowSingleton::showLogWindow(false);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->pictureMode());
    Orbel::UIUtil::hideLogWindow();
    QVERIFY(!m_window->isVisible());
    LogWindowSingleton::showLogWindow(true);
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->pictureMode());

    // A modal box the user must answer does not stay behind the log window.
    Orbel::Test::ModalDriver driver({ Orbel::Test::ModalDriver::click(QMessageBox::Ok) });
    Orbel::UIUtil::MsgBox::warning(nullptr, QStringLiteral("Warning"), QStringLiteral("Look"));
    QVERIFY(driver.allStepsTaken());
    QVERIFY(!m_window->isVisible());

    // The link goes with the singleton.
    Orbel::Util::Singleton::destroyAll();
    // destroyAll() takes the singleton and its link but not the window, which m_window still owns.
    QCOMPARE(Orbel::UIUtil::LogWindowLink::link(), nullptr);
    QVERIFY(!m_window->isVisible()); // closed at shutdown
}

void TstLogWindow::splashScreenShowsMessagesUnderItsHeader()
{
    QCOMPARE(Orbel::UIUtil::splashScreen(), nullptr);
    Orbel::UIUtil::hideSplashScreen(); // nothing to hide

    auto splash = std::make_unique<Orbel::UIUtil::SplashScreen>();
    splash->setHeaderLine(QStringLiteral("Orbel 4.2"));
    splash->setMessagePrefix(QStringLiteral("> "));
    // The flags do not show up in the message; the text is header, line break, prefix and message.
    // The next message replaces this one and leaves the header in place.
    splash->showLogMessage(6148, QStringLiteral("Loading fonts"));
    QCOMPARE(splash->message(), QStringLiteral("Orbel 4.2\n> Loading fonts"));
    splash->showLogMessage(QStringLiteral("Ready"));
    QCOMPARE(splash->message(), QStringLiteral("Orbel 4.2\n> Ready"));

    QSignalSpy clicked(splash.get(), &Orbel::UIUtil::SplashScreen::clicked);
    splash->show();
    QTest::mouseClick(splash.get(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    // Registers the screen without handing over ownership: the unique_ptr still deletes it, and
    // the registered pointer must then turn null.
    Orbel::UIUtil::setSplashScreen(splash.get());
    splash->show();
    Orbel::UIUtil::hideSplashScreen();
    QVERIFY(!splash->isVisible());
    splash.reset();
    QCOMPARE(Orbel::UIUtil::splashScreen(), nullptr);
}

// Supplies main(). The moc include after it is needed because classes with Q_OBJECT are declared
// in this source file and not in a header.
ORBEL_TEST_MAIN(TstLogWindow)

#include "tst_logwindow.moc"
