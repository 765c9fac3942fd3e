/*
 * Turns flagged reports into what the log window shows: a step line, a filtered list of messages,
 * progress bars and action buttons. A report enters logMessage(int, QString), which deals with
 * window and timer commands first, then the step line, then works out an origin, records the entry
 * and hands progress commands to the bars of their group. The recorded entries are the master copy
 * and the text document is only a view of them, rebuilt when the filter changes or the window is
 * shown. Action button pairs follow counts of attached targets, and picture mode saves the look it
 * replaces so that it can be undone.
 */
#include "app/logwindowimpl.h"

#include "app/logwindowsingleton.h"
#include "core/uiutil/logclient.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace Orbel::UIUtil {

namespace {

constexpr int stepTitleType = LogClient::Info | LogClient::StatusBar | LogClient::Record; // 6148
constexpr int statusBarTimeoutMs = 2000;
constexpr int progressCommandMask = LogClient::ProgressKindMask;

const char* const logTextTransparent = "QTextEdit { background-color: transparent; }";
const char* const progressTransparent = "QProgressBar { background-color: transparent; }";

// Matches the exact level, so a type that still carries command bits, such as the 6148 of a step
// title, falls to the default and gets no prefix. The text goes in as an argument, so a percent
// sign within it is left as it stands.
QString levelText(int type, const QString& text)
{
    switch (type) {
    case LogClient::Debug:
        return LogWindowImpl::tr("Debug: %1").arg(text);
    case LogClient::Detail:
        return LogWindowImpl::tr("Detail: %1").arg(text);
    case LogClient::Info:
        return LogWindowImpl::tr("Info: %1").arg(text);
    case LogClient::Warning:
        return LogWindowImpl::tr("Warning: %1").arg(text);
    case LogClient::Error:
        return LogWindowImpl::tr("Error: %1").arg(text);
    case LogClient::FatalError:
        return LogWindowImpl::tr("Fatal Error: %1").arg(text);
    default:
        return text;
    }
}

// An invalid colour means "no colour of its own": lineFormat then sets no foreground and the line
// keeps the default text colour of the view.
QColor levelColor(int type)
{
    switch (type) {
    case LogClient::Warning:
        return QColor(0x80, 0x00, 0x80);
    case LogClient::Error:
        return QColor(0xFF, 0xA5, 0x00);
    case LogClient::FatalError:
        return QColor(0xFF, 0x00, 0x00);
    default:
        return QColor();
    }
}

// "HH:mm:ss.zzz", without the format parsing of QTime::toString, which
// costs more than the rest of a line when a long list is shown again.
QString timeText(const QDateTime& time)
{
    const QTime clock = time.time();
    // Pads with zeros on the left so that the columns line up: 9:05:03 and 7 ms becomes
    // "09:05:03.007".
    const auto twoDigits = [](int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return twoDigits(clock.hour()) + QLatin1Char(':') + twoDigits(clock.minute()) + QLatin1Char(':')
        + twoDigits(clock.second()) + QLatin1Char('.') + QString::number(clock.msec()).rightJustified(3, QLatin1Char('0'));
}

// Appends one line of the list as plain text, coloured by its level.
// Messages carry file names and server texts: as text, markup in them is
// never interpreted.
QString lineText(const LogEntry& entry)
{
    // A warning "slow" from "net" reads "09:05:03.007 net: Warning: slow".
    return timeText(entry.time) + QLatin1Char(' ') + entry.origin + QLatin1String(": ")
        + levelText(entry.type, entry.text);
}

QTextCharFormat lineFormat(const QColor& color)
{
    QTextCharFormat format;
    if (color.isValid())
        format.setForeground(color);
    return format;
}

void appendLine(QTextCursor& cursor, const LogEntry& entry)
{
    // An empty document already holds one empty block, and the first line goes into it; inserting
    // a block there too would leave a blank line at the top. The fresh formats keep the look of
    // the line before from carrying over.
    if (!cursor.document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(lineText(entry), lineFormat(levelColor(entry.type)));
}

// Appends the lines of many entries; the lines of one colour in a row go in
// as one text (each line break becomes a block), which costs a fraction of
// inserting them one by one.
void appendLines(QTextCursor& cursor, const QList<LogEntry>& entries, int level)
{
    // Text gathered but not yet inserted, all in runColor. Both start out empty or invalid, so a
    // first entry with a colour flushes nothing.
    QString run;
    QColor runColor;
    const auto flush = [&]() {
        if (!run.isEmpty())
            cursor.insertText(run, lineFormat(runColor));
        run.clear();
    };
    // Tracked by hand because the document stays empty until the first flush, however many lines
    // the run already holds.
    bool first = cursor.document()->isEmpty();
    for (const LogEntry& entry : entries) {
        // A step title stored as 6148 passes each filter choice, since its command bits lie above
        // the level bits.
        if (entry.type < level)
            continue;
        const QColor color = levelColor(entry.type);
        if (color != runColor) {
            flush();
            runColor = color;
        }
        // The break goes before a line, not after it, so the list never ends in an empty block.
        // With two plain lines A and B and then an error C, the inserts are "A\nB" and, in the
        // error colour, "\nC".
        if (!first)
            run += QLatin1Char('\n');
        first = false;
        run += lineText(entry);
    }
    // The last run has no colour change after it to push it out.
    flush();
}

void scrollToEnd(QTextBrowser* browser)
{
    QScrollBar* bar = browser->verticalScrollBar();
    if (bar && bar->isVisible())
        bar->setValue(bar->maximum());
}

} // namespace

// Builds the form, then hides whatever has nothing to show yet. The widgets exist only once
// setupUi has run, so that call stays ahead of all use of m_form.
LogWindowImpl::LogWindowImpl(const QString& title, QWidget* parent, int showDelay)
    : QWidget(parent, Qt::Window)
    , m_showDelay(showDelay)
{
    m_form.setupUi(this);
    // A list that only grows: nothing to undo.
    m_form.logTB->setUndoRedoEnabled(false);
    // A list shown at its end stays at its end while it grows, also while a
    // refilled list is still being laid out in the background.
    QScrollBar* bar = m_form.logTB->verticalScrollBar();
    // When the list grows, the range changes before the value does, so the flag still says whether
    // the view stood at the old end. At value 90 of 90 it is true, and a new maximum of 120 moves
    // the bar to 120; at 50 of 90 it is false and the view stays put.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { m_followEnd = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_followEnd)
            bar->setValue(maximum);
    });

    connect(m_form.hidePB, &QPushButton::clicked, this, &LogWindowImpl::onCloseClicked);
    connect(m_form.hideTB, &QToolButton::clicked, this, &LogWindowImpl::onCloseClicked);
    setWindowTitle(title);
    m_form.logStepTL->clear();

    // The four action pairs start hidden to match their target counts of zero; attachTarget shows
    // a pair. The casts give the list elements one common type, which the braced list needs.
    for (QWidget* button : { static_cast<QWidget*>(m_form.retryPB), static_cast<QWidget*>(m_form.retryTB),
                             static_cast<QWidget*>(m_form.cancelPB), static_cast<QWidget*>(m_form.cancelTB),
                             static_cast<QWidget*>(m_form.quitPB), static_cast<QWidget*>(m_form.quitTB),
                             static_cast<QWidget*>(m_form.logoutPB), static_cast<QWidget*>(m_form.logoutTB) })
        button->hide();

    m_form.retryPB->setToolTip(tr("Retry"));
    m_form.hidePB->setToolTip(tr("Hide"));
    m_form.cancelPB->setToolTip(tr("Cancel"));
    m_form.quitPB->setToolTip(tr("Quit"));
    m_form.logoutPB->setToolTip(tr("Log out"));
    m_form.retryTB->setToolTip(m_form.retryPB->toolTip());
    m_form.hideTB->setToolTip(m_form.hidePB->toolTip());
    m_form.cancelTB->setToolTip(m_form.cancelPB->toolTip());
    m_form.quitTB->setToolTip(m_form.quitPB->toolTip());
    m_form.logoutTB->setToolTip(m_form.logoutPB->toolTip());
    m_form.showDetailsTB->setToolTip(tr("Show log details"));

    m_form.logSW->setCurrentIndex(0);
    connect(m_form.showDetailsTB, &QToolButton::clicked, this, &LogWindowImpl::onShowDetailsClicked);
    m_form.logTextLabel->hide();
    m_form.logProgressBar->hide();
    // Sizes the window after the text label and progress bar are hidden, so that no room is kept
    // for them.
    adjustSize();

    const struct
    {
        const char* text;
        int level;
    } levels[] = {
        { QT_TR_NOOP("Debug"), LogClient::Debug },     { QT_TR_NOOP("Detail"), LogClient::Detail },
        { QT_TR_NOOP("Info"), LogClient::Info },       { QT_TR_NOOP("Warning"), LogClient::Warning },
        { QT_TR_NOOP("Error"), LogClient::Error },     { QT_TR_NOOP("Fatal"), LogClient::FatalError },
    };
    // The level is stored as the item's data: filterLevel reads it back from the current item and
    // selectDetailLevel searches for it, so neither depends on the order of the items. The names
    // are only marked in the table and translated here.
    for (const auto& level : levels)
        m_form.logDetailCB->addItem(tr(level.text), level.level);
    // Starts at Info, the third item. This comes before the connect below, so that the choice does
    // not rebuild a list that is still empty.
    m_form.logDetailCB->setCurrentIndex(2);
    connect(m_form.logDetailCB, &QComboBox::currentIndexChanged, this, &LogWindowImpl::onLogDetailSelected);

    connect(m_form.cancelPB, &QPushButton::clicked, this, &LogWindowImpl::onCancelClicked);
    connect(m_form.cancelTB, &QToolButton::clicked, this, &LogWindowImpl::onCancelClicked);
    connect(m_form.logoutPB, &QPushButton::clicked, this, &LogWindowImpl::onLogoutClicked);
    connect(m_form.logoutTB, &QToolButton::clicked, this, &LogWindowImpl::onLogoutClicked);

    // Makes this window's own bar reachable for progress commands that name the group "log".
    LogWindowSingleton::registerProgressBar(QStringLiteral("log"), m_form.logProgressBar, true);
}

LogWindowImpl::~LogWindowImpl()
{
    // A target that goes after the window (one of its children, say) must not
    // reach the detach slots of a window that is half destroyed.
    for (const QPointer<QObject>& target : std::as_const(m_watchedTargets)) {
        // The pointer is null for a target that has already gone, and its connections went with
        // it.
        if (target)
            disconnect(target, &QObject::destroyed, this, nullptr);
    }
}

// --- Targets ---------------------------------------------------------------

QAbstractButton* LogWindowImpl::toolButton(TargetPair pair) const
{
    switch (pair) {
    case Retry:
        return m_form.retryTB;
    case Cancel:
        return m_form.cancelTB;
    case Logout:
        return m_form.logoutTB;
    case Quit:
        return m_form.quitTB;
    }
    return nullptr;
}

QAbstractButton* LogWindowImpl::pushButton(TargetPair pair) const
{
    switch (pair) {
    case Retry:
        return m_form.retryPB;
    case Cancel:
        return m_form.cancelPB;
    case Logout:
        return m_form.logoutPB;
    case Quit:
        return m_form.quitPB;
    }
    return nullptr;
}

// Returns a reference so that attachTarget and detachTarget change the counter in place. Quit
// leaves the switch and shares the final return, which gives the function a valid result on each
// path.
int& LogWindowImpl::targetCount(TargetPair pair)
{
    switch (pair) {
    case Retry:
        return m_retryCount;
    case Cancel:
        return m_cancelCount;
    case Logout:
        return m_logoutCount;
    case Quit:
        break;
    }
    return m_quitCount;
}

// Binds both buttons of a pair and watches the target's destruction. A null slot arrives as an
// empty connector, so the guard drops it along with a null target and nothing is counted or shown.
void LogWindowImpl::attachTarget(TargetPair pair, QObject* target, const ButtonConnector& connectButton)
{
    QAbstractButton* tool = toolButton(pair);
    QAbstractButton* push = pushButton(pair);
    if (!tool || !push || !target || !connectButton)
        return;
    connectButton(tool);
    connectButton(push);
    if (!m_watchedTargets.contains(target))
        m_watchedTargets.append(target);
    // The destroyed signal carries the object but not the pair it served, hence one slot for each
    // pair. A target bound to Retry and Cancel triggers both slots and leaves both pairs.
    switch (pair) {
    case Retry:
        connect(target, &QObject::destroyed, this, &LogWindowImpl::onRetryTargetDestroyed, Qt::UniqueConnection);
        break;
    case Cancel:
        connect(target, &QObject::destroyed, this, &LogWindowImpl::onCancelTargetDestroyed, Qt::UniqueConnection);
        break;
    case Logout:
        connect(target, &QObject::destroyed, this, &LogWindowImpl::removeLogoutTarget, Qt::UniqueConnection);
        break;
    case Quit:
        connect(target, &QObject::destroyed, this, &LogWindowImpl::onQuitTargetDestroyed, Qt::UniqueConnection);
        break;
    }
    ++targetCount(pair);
    tool->show();
    push->show();
}

// Undoes attachTarget, either on request or from a destroyed signal. In the second case the target
// is already reduced to its QObject part, so only QObject connections may be touched here, nothing
// of its own class.
void LogWindowImpl::detachTarget(TargetPair pair, QObject* target)
{
    QAbstractButton* tool = toolButton(pair);
    QAbstractButton* push = pushButton(pair);
    if (!tool || !push || !target)
        return;
    // The null slot matches whatever slot the target had bound, which is not remembered here.
    disconnect(tool, &QAbstractButton::clicked, target, nullptr);
    disconnect(push, &QAbstractButton::clicked, target, nullptr);
    // Without this, a target removed by hand and destroyed later would be detached a second time
    // and take away a count that belongs to another target.
    switch (pair) {
    case Retry:
        disconnect(target, &QObject::destroyed, this, &LogWindowImpl::onRetryTargetDestroyed);
        break;
    case Cancel:
        disconnect(target, &QObject::destroyed, this, &LogWindowImpl::onCancelTargetDestroyed);
        break;
    case Logout:
        disconnect(target, &QObject::destroyed, this, &LogWindowImpl::removeLogoutTarget);
        break;
    case Quit:
        disconnect(target, &QObject::destroyed, this, &LogWindowImpl::onQuitTargetDestroyed);
        break;
    }
    int& count = targetCount(pair);
    // Only the last target hides the pair: going from 2 to 1 leaves it visible, going from 1 to 0
    // hides it. A removal at 0 stays at 0.
    if (count == 1) {
        tool->hide();
        push->hide();
    }
    count = std::max(0, count - 1);
}

void LogWindowImpl::removeLogoutTarget(QObject* target)
{
    detachTarget(Logout, target);
}

void LogWindowImpl::onRetryTargetDestroyed(QObject* target)
{
    detachTarget(Retry, target);
}

void LogWindowImpl::onCancelTargetDestroyed(QObject* target)
{
    detachTarget(Cancel, target);
}

void LogWindowImpl::onQuitTargetDestroyed(QObject* target)
{
    detachTarget(Quit, target);
}

// --- Buttons and pages -----------------------------------------------------

void LogWindowImpl::hideQuitButtons()
{
    m_form.quitTB->hide();
    m_form.quitPB->hide();
}

void LogWindowImpl::showHideButtons()
{
    m_form.hideTB->show();
    m_form.hidePB->show();
}

void LogWindowImpl::setHideButtonsHidden(bool hidden)
{
    m_hideButtonsHidden = hidden;
    m_form.hideTB->setHidden(hidden);
    m_form.hidePB->setHidden(hidden);
}

void LogWindowImpl::setDetailsShown(bool shown)
{
    if (shown == m_detailsShown)
        return;
    m_detailsShown = shown;
    m_form.logSW->setCurrentIndex(shown ? 1 : 0);
}

void LogWindowImpl::setLogFont(const QFont& font)
{
    for (QWidget* widget : { static_cast<QWidget*>(m_form.logStepTL), static_cast<QWidget*>(m_form.logTextLabel),
                             static_cast<QWidget*>(m_form.logDetailCB), static_cast<QWidget*>(m_form.logDetailTL),
                             static_cast<QWidget*>(m_form.logTB) })
        widget->setFont(font);
}

void LogWindowImpl::setShowCancelButton(bool show)
{
    m_form.cancelPB->setVisible(show);
    m_form.cancelTB->setVisible(show);
}

void LogWindowImpl::abortOrCloseButtonClicked()
{
    emit cancelClicked();
}

void LogWindowImpl::showLogBrowser()
{
    if (m_form.logTB->isHidden()) {
        m_form.logTB->show();
        adjustSize();
    }
}

// The line is logged before the signal goes out, because directly connected receivers run inside
// the emit and may take long. This slot was connected in the constructor, ahead of any attached
// target, so it also runs before a target's slot on the same click.
void LogWindowImpl::onLogoutClicked()
{
    showLogBrowser();
    logMessage(stepTitleType, tr("Logging out..."));
    emit logoutClicked();
}

void LogWindowImpl::onCloseClicked()
{
    close();
}

void LogWindowImpl::onCancelClicked()
{
    showLogBrowser();
    logMessage(stepTitleType, tr("Cancelling..."));
    emit cancelClicked();
}

void LogWindowImpl::onLogDetailSelected(int index)
{
    Q_UNUSED(index)
    rerenderEntries();
}

void LogWindowImpl::onShowDetailsClicked()
{
    m_form.logSW->setCurrentIndex(1);
}

void LogWindowImpl::setupIcons()
{
    m_form.showDetailsTB->setIcon(LogWindowSingleton::icon(QStringLiteral("information")));
    m_form.cancelTB->setIcon(LogWindowSingleton::icon(QStringLiteral("cancel")));
    m_form.cancelPB->setIcon(LogWindowSingleton::icon(QStringLiteral("cancel")));
    m_form.retryTB->setIcon(LogWindowSingleton::icon(QStringLiteral("refresh")));
    m_form.retryPB->setIcon(LogWindowSingleton::icon(QStringLiteral("refresh")));
    m_form.hideTB->setIcon(LogWindowSingleton::icon(QStringLiteral("delete")));
    m_form.hidePB->setIcon(LogWindowSingleton::icon(QStringLiteral("delete")));
    m_form.logoutTB->setIcon(LogWindowSingleton::icon(QStringLiteral("logout")));
    m_form.logoutPB->setIcon(LogWindowSingleton::icon(QStringLiteral("logout")));
    m_form.quitPB->setIcon(LogWindowSingleton::icon(QStringLiteral("quit")));
    m_form.quitTB->setIcon(LogWindowSingleton::icon(QStringLiteral("quit")));
}

// --- Messages --------------------------------------------------------------

void LogWindowImpl::logStart()
{
    logMessage(LogClient::StartDelayedShow, QString());
}

void LogWindowImpl::logDone()
{
    logMessage(LogClient::StopDelayedShow, QString());
}

// Same report with the arguments swapped, for signals that send the text first. Being a plain call
// within the slot, it leaves sender() intact for the overload that looks up the origin.
void LogWindowImpl::logMessage(const QString& text, int flags)
{
    logMessage(flags, text);
}

void LogWindowImpl::logMessage(const QString& text)
{
    showLogBrowser();
    logMessage(stepTitleType, text);
}

// Records the title without going through logMessage, so neither the step line nor messageLogged
// takes part. The type is stored with its command bits, which is why the line shows no level
// prefix and passes the filter at any choice.
void LogWindowImpl::logStepTitle(const QString& title)
{
    const QObject* from = sender();
    appendEntry(LogEntry{ from ? from->objectName() : QString(), QDateTime::currentDateTime(), stepTitleType, title });
}

void LogWindowImpl::logTotalSteps(int steps)
{
    if (m_form.logProgressBar->isHidden()) {
        m_form.logProgressBar->show();
        adjustSize();
    }
    m_form.logProgressBar->setMaximum(steps);
}

void LogWindowImpl::logProgress(int value)
{
    m_form.logProgressBar->setValue(value);
}

void LogWindowImpl::logIncProgress()
{
}

void LogWindowImpl::logHideProgress()
{
    m_form.logProgressBar->hide();
}

void LogWindowImpl::showIfHidden()
{
    bringUp();
}

// The first call shows and raises the window even if it is already visible; later calls act only
// when it is hidden, so a stream of reports does not keep pulling it to the front.
void LogWindowImpl::bringUp()
{
    if (!isVisible() || m_firstShowPending) {
        show();
        raise();
    }
    m_firstShowPending = false;
}

void LogWindowImpl::logMessage(int flags, const QString& text)
{
    if (flags == 0)
        return;
    if (flags & LogClient::ShowWindow) {
        bringUp();
        if (flags == LogClient::ShowWindow)
            return;
        // The level sent along becomes the filter: ShowWindow together with Error selects Error
        // and hides entries of a lower type. The list is rebuilt from m_entries, so none of them
        // is lost.
        selectDetailLevel(flags & LogClient::LevelMask);
    }
    if (flags & LogClient::StartDelayedShow) {
        // Created on first use and owned by the window. It is not single-shot: it fires at each
        // interval until StopDelayedShow, and a tick does nothing while the window that bringUp
        // has shown stays visible. Starting it while it runs begins the interval anew.
        if (!m_showTimer) {
            m_showTimer = new QTimer(this);
            connect(m_showTimer, &QTimer::timeout, this, &LogWindowImpl::showIfHidden);
        }
        if (m_showDelay >= 0)
            m_showTimer->start(m_showDelay);
        return;
    }
    if (flags == LogClient::StopDelayedShow) {
        if (m_showTimer)
            m_showTimer->stop();
        return;
    }

    // Uses the text as it arrived, before an origin is split off below.
    if (flags & LogClient::StatusBar) {
        emit showStatusBarMessage(text, statusBarTimeoutMs);
        m_form.logStepTL->setText(text);
        // The start-up's longest steps (reading the files it was given) do
        // not return to the event loop until they are done: their line
        // shows before they begin.
        if (m_pictureMode && isVisible())
            m_form.logStepTL->repaint();
    }

    QString origin;
    QString message = text;
    // An origin written into the text wins over the other two sources. In ":net:up" the second
    // colon is at 4, so the origin is "net" and the message "up". The search starts at 1 to pass
    // over the opening colon.
    const qsizetype secondColon = text.startsWith(QLatin1Char(':')) ? text.indexOf(QLatin1Char(':'), 1) : -1;
    if (secondColon > 0) {
        origin = text.mid(1, secondColon - 1);
        message = text.mid(secondColon + 1);
    }
    if (origin.isEmpty()) {
        // Next comes the object name of the signal's sender, and the message is then the whole
        // text. On a direct call outside a slot there is no sender, and one without a name leaves
        // the origin empty for the last attempt.
        if (const QObject* from = sender()) {
            origin = from->objectName();
            message = text;
        }
    }
    if (origin.isEmpty()) {
        // Last, the part before the first colon: "net: up" has its colon at 3, so the origin is
        // "net" and the message starts at 5 with "up".
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            origin = text.left(colon);
            // Meant for ": "; a colon at the very end leaves the text whole.
            if (colon + 2 <= text.size())
                message = text.mid(colon + 2);
        }
    }

    if (flags & LogClient::Record) {
        // The command bits are masked off so that the stored type is a bare level, which levelText
        // and levelColor match exactly.
        const LogEntry entry{ origin, QDateTime::currentDateTime(), flags & LogClient::LevelMask, message };
        appendEntry(entry);
        emit messageLogged(entry.origin, entry.text, entry.time, entry.type);
    }
    if ((flags & LogClient::ProgressMessage) && LogWindowSingleton::hasProgressBars())
        runProgressCommand(flags, text, message);
}

int LogWindowImpl::filterLevel() const
{
    return m_form.logDetailCB->currentData().toInt();
}

// Selects the filter entry for a level and rebuilds the list. A level the box does not offer
// leaves the choice as it is, but the rebuild still takes place.
void LogWindowImpl::selectDetailLevel(int level)
{
    const int index = m_form.logDetailCB->findData(level);
    if (index >= 0 && index != m_form.logDetailCB->currentIndex()) {
        // Without the blocker the index change would reach onLogDetailSelected and build the whole
        // list twice.
        const QSignalBlocker blocker(m_form.logDetailCB);
        m_form.logDetailCB->setCurrentIndex(index);
    }
    rerenderEntries();
}

// Records first, whatever the filter or visibility. An entry that arrives while the window is
// hidden is not drawn, because showEvent rebuilds the list from m_entries anyway.
void LogWindowImpl::appendEntry(const LogEntry& entry)
{
    m_entries.append(entry);
    if (isVisible() && entry.type >= filterLevel())
        renderEntry(entry);
}

void LogWindowImpl::renderEntry(const LogEntry& entry)
{
    QTextCursor cursor(m_form.logTB->document());
    cursor.movePosition(QTextCursor::End);
    appendLine(cursor, entry);
    scrollToEnd(m_form.logTB);
}

void LogWindowImpl::rerenderEntries()
{
    // The list is written into a new document that no layout watches yet.
    // Handed to the browser whole, it is laid out the way a browser lays out
    // any long text: the visible part at once, the rest in steps from the
    // event loop, so a window with a hundred thousand lines stays responsive.
    // Cleared and refilled in place, every line would be laid out before
    // the window could paint again.
    const int level = filterLevel();
    QTextDocument* previous = m_form.logTB->document();
    auto* document = new QTextDocument(m_form.logTB);
    // The undo setting belongs to the document, not the browser, so the one made in the
    // constructor does not carry over. The same goes for the font, margin and text options copied
    // below.
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(previous->defaultFont());
    document->setDocumentMargin(previous->documentMargin());
    document->setDefaultTextOption(previous->defaultTextOption());
    QTextCursor cursor(document);
    appendLines(cursor, m_entries, level);
    // The browser deletes the document it replaces when that is its child,
    // as every document but its first made here is; its first belongs to it
    // by its own rule.
    m_form.logTB->setDocument(document);
    scrollToEnd(m_form.logTB);
}

// --- Progress --------------------------------------------------------------

void LogWindowImpl::runProgressCommand(int flags, const QString& text, const QString& message)
{
    // Defaults for a text that is only a number: "5" sets 5 on part "main" of group "main". "dl,5"
    // names the group, "dl,a,5" the group and the part. Text that is no number counts as 0.
    QString group = QStringLiteral("main");
    QString part = QStringLiteral("main");
    int number = text.toInt(nullptr, 10);
    const QStringList pieces = text.split(QLatin1Char(','));
    if (pieces.size() == 2) {
        group = pieces.at(0);
        number = pieces.at(1).toInt(nullptr, 10);
    } else if (pieces.size() == 3) {
        group = pieces.at(0);
        part = pieces.at(1);
        number = pieces.at(2).toInt(nullptr, 10);
    }

    // A reference to the shared parts of the group, so changes made here last beyond this call and
    // are seen by other users of the group.
    QMap<QString, ProgressPart>& parts = LogWindowSingleton::progressParts(group);
    // A bar shows the sum over its group's parts: 4 of 10 and 6 of 30 give 10 of 40. The maximum
    // is set first because QProgressBar ignores a value beyond its range.
    const auto recompute = [&parts](QProgressBar* bar) {
        int maximum = 0;
        int value = 0;
        for (const ProgressPart& each : std::as_const(parts)) {
            maximum += each.maximum;
            value += each.value;
        }
        bar->setMaximum(maximum);
        bar->setValue(value);
    };
    const int command = flags & progressCommandMask;
    const QList<QObject*> bars = LogWindowSingleton::progressBars(group);
    // The parts are updated inside the loop, once for each bar. Setting the same number or
    // removing the same part again changes nothing, so several bars in a group end up alike.
    for (QObject* object : bars) {
        auto* bar = qobject_cast<QProgressBar*>(object);
        if (!bar)
            continue;
        switch (command) {
        case LogClient::ProgressStepText:
            bar->setToolTip(message);
            break;
        case LogClient::ProgressTotalSteps:
            parts[part].maximum = number;
            recompute(bar);
            break;
        case LogClient::ProgressValue:
            parts[part].value = number;
            recompute(bar);
            // A bar in an auto-hide group disappears when the sum returns to 0 and comes back with
            // the next value above it; in other groups a value always shows the bar.
            bar->setVisible(!(LogWindowSingleton::isAutoHideProgressGroup(group) && bar->value() == 0));
            break;
        case LogClient::ProgressShow:
            bar->show();
            break;
        case LogClient::ProgressHide:
            parts.remove(part);
            // The bar stays while other parts of the group are still registered, so one finished
            // part does not hide the progress of the rest.
            if (parts.isEmpty())
                bar->hide();
            break;
        default:
            break;
        }
    }
}

// --- Picture mode ----------------------------------------------------------

void LogWindowImpl::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    if (m_pictureMode)
        renderBackground();
}

void LogWindowImpl::setBackgroundPicture(const QPicture& picture)
{
    m_backgroundPicture = picture;
    if (m_pictureMode)
        renderBackground();
}

void LogWindowImpl::setPictureMode(bool on)
{
    // Keeps the saved look intact: entering twice would save the transparent styles and the
    // painted palette as if they were the originals.
    if (on == m_pictureMode)
        return;
    const bool wasVisible = isVisible();
    // Set before renderBackground, which does nothing outside picture mode. The palette must also
    // be saved before that call, since the painted background is built on it.
    m_pictureMode = on;
    if (on) {
        m_savedPalette = palette();
        renderBackground();
        m_savedLogStyle = m_form.logTB->styleSheet();
        m_form.logTB->setStyleSheet(m_savedLogStyle + QLatin1String(logTextTransparent));
        m_savedProgressStyle = m_form.logProgressBar->styleSheet();
        m_form.logProgressBar->setStyleSheet(m_savedProgressStyle + QLatin1String(progressTransparent));
        m_savedFrameShape = m_form.logTB->frameShape();
        m_form.logTB->setFrameShape(QFrame::NoFrame);
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    } else {
        m_form.logSW->setCurrentIndex(1);
        m_detailsShown = true;
        setPalette(m_savedPalette);
        m_form.logTB->setStyleSheet(m_savedLogStyle);
        m_form.logProgressBar->setStyleSheet(m_savedProgressStyle);
        m_form.logTB->setFrameShape(QFrame::Shape(m_savedFrameShape));
        if (layout())
            layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setWindowFlags(windowFlags() & ~(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    }
    // Changing the window flags hides a shown window.
    if (wasVisible)
        show();
}

// Paints the picture centred on white inside a coloured frame. An empty size falls back to half
// the primary screen, or 640 by 480 without a screen.
QPixmap LogWindowImpl::renderPictureToPixmap(const QPicture& picture, const QSize& size,
                                             const QColor& frameColor) const
{
    QSize target = size;
    if (target.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        target = screen ? screen->geometry().size() / 2 : QSize(640, 480);
    }
    QPixmap pixmap(target);
    pixmap.fill(Qt::white);
    const QRect bounds = picture.boundingRect();
    // A picture without extent would make the scale below divide by zero, so the plain white
    // pixmap is returned, without a frame.
    if (bounds.isEmpty())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frameColor, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is two wide and centred on its path, so the inset of one puts the frame exactly on
    // the outermost two pixels.
    painter.drawRect(QRect(1, 1, target.width() - 2, target.height() - 2));
    // The smaller ratio keeps the proportions and fits the picture into 80 percent of each side. A
    // 100 by 50 picture on 400 by 300 gives 3.2 and 4.8; with 3.2 it becomes 320 by 160.
    const double scale = std::min(0.8 * target.width() / bounds.width(), 0.8 * target.height() / bounds.height());
    // Painter transforms apply to the drawing in reverse order: the picture's centre moves to the
    // origin, is scaled there, and then moves to the centre of the target.
    painter.translate(target.width() / 2.0, target.height() / 2.0);
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.drawPicture(0, 0, picture);
    return pixmap;
}

void LogWindowImpl::renderBackground()
{
    if (!m_pictureMode || m_backgroundPicture.isNull())
        return;
    const QSize windowSize = size();
    const QPixmap picture = renderPictureToPixmap(m_backgroundPicture, windowSize, m_backgroundColor);
    QPixmap canvas(windowSize.isEmpty() ? picture.size() : windowSize);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        const QPixmap fitted = picture.scaled(canvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap((canvas.width() - fitted.width()) / 2, (canvas.height() - fitted.height()) / 2, fitted);
    }
    // Starts from the saved palette each time, so repeated renders replace the background and
    // leave the other colours as they were.
    QPalette background = m_savedPalette;
    background.setBrush(QPalette::All, QPalette::Window, QBrush(canvas));
    setPalette(background);
}

// --- Events ----------------------------------------------------------------

void LogWindowImpl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - pos();
    event->accept();
}

void LogWindowImpl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void LogWindowImpl::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}

void LogWindowImpl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The background is a pixmap painted for one size, so it has to be painted again for the new
    // one.
    if (m_pictureMode)
        renderBackground();
}

void LogWindowImpl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on entries recorded while the window was hidden, which appendEntry did not draw.
    if (!m_entries.isEmpty())
        rerenderEntries();
}

} // namespace Orbel::UIUtil
