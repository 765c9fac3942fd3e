// The window in which long operations report what they do: a step line with
// a progress bar and small action buttons (the compact page), and a list of
// time-stamped messages with a detail filter and action push buttons (the
// details page).
//
// Every report arrives as logMessage(int flags, QString text); the flags are
// those of Orbel::UIUtil::LogClient::LogFlag: a level in the low bits
// (Debug ... FatalError) and commands above them (ShowWindow, StatusBar,
// Record, the delayed-show timer and the progress commands). Progress
// commands drive the bars registered with LogWindowSingleton by group; their
// text is "n", "group,n" or "group,part,n".
//
// Callers bind the Retry, Cancel, Log out and Quit button pairs to slots of
// their own objects (targets); a pair is visible while it has targets.
#pragma once

#include "app/logwindowbase.h"

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPalette>
#include <QPicture>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace Orbel::UIUtil {

// One recorded message.
struct LogEntry
{
    QString origin;
    QDateTime time;
    // The level bits of the flags; a step title carries 6148.
    int type = 0;
    QString text;
};

class LogWindowImpl : public QWidget
{
    Q_OBJECT

public:
    // A top-level window; showDelay is the interval of the delayed-show
    // timer in ms (negative: never shown by it).
    LogWindowImpl(const QString& title, QWidget* parent, int showDelay);
    ~LogWindowImpl() override;

    // Each binds both buttons of a pair to the target's slot and detaches
    // the target again when it is destroyed. A target attached twice counts
    // twice.
    template <typename Receiver, typename Base>
    void addRetryTarget(Receiver* target, void (Base::*slot)())
    {
        attachTarget(Retry, target, slot ? buttonConnector(target, slot) : ButtonConnector());
    }
    template <typename Receiver, typename Base>
    void addCancelTarget(Receiver* target, void (Base::*slot)())
    {
        attachTarget(Cancel, target, slot ? buttonConnector(target, slot) : ButtonConnector());
    }
    template <typename Receiver, typename Base>
    void addLogoutTarget(Receiver* target, void (Base::*slot)())
    {
        attachTarget(Logout, target, slot ? buttonConnector(target, slot) : ButtonConnector());
    }
    template <typename Receiver, typename Base>
    void addQuitTarget(Receiver* target, void (Base::*slot)())
    {
        attachTarget(Quit, target, slot ? buttonConnector(target, slot) : ButtonConnector());
    }
    void removeLogoutTarget(QObject* target);

    void hideQuitButtons();
    void showHideButtons();
    // The Hide buttons are visible exactly while this is false.
    void setHideButtonsHidden(bool hidden);
    // Shows the details page (true) or the compact page (false).
    void setDetailsShown(bool shown);
    void setLogFont(const QFont& font);
    // The frame colour and picture of the picture mode.
    void setBackgroundColor(const QColor& color);
    void setBackgroundPicture(const QPicture& picture);
    // The frameless presentation with the picture as background.
    void setPictureMode(bool on);
    bool pictureMode() const { return m_pictureMode; }
    // Puts the icons registered with LogWindowSingleton on the buttons.
    void setupIcons();

    // Every recorded message, in arrival order.
    const QList<LogEntry>& entries() const { return m_entries; }

signals:
    void cancelClicked();
    void logoutClicked();
    void showStatusBarMessage(const QString& text, int timeoutMs);
    void messageLogged(const QString& origin, const QString& message, const QDateTime& time, int type);

public slots:
    void logStart();
    void logMessage(const QString& text, int flags);
    void logMessage(int flags, const QString& text);
    void logMessage(const QString& text);
    void logStepTitle(const QString& title);
    void logTotalSteps(int steps);
    void logProgress(int value);
    void logIncProgress();
    void logHideProgress();
    void showIfHidden();
    void logDone();
    void setShowCancelButton(bool show);
    void abortOrCloseButtonClicked();
    void onLogoutClicked();
    void onCloseClicked();
    void onCancelClicked();
    void onLogDetailSelected(int index);
    void onShowDetailsClicked();
    void onRetryTargetDestroyed(QObject* target);
    void onCancelTargetDestroyed(QObject* target);
    void onQuitTargetDestroyed(QObject* target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum TargetPair {
        Retry,
        Cancel,
        Logout,
        Quit,
    };
    using ButtonConnector = std::function<void(QAbstractButton*)>;

    template <typename Receiver, typename Base>
    static ButtonConnector buttonConnector(Receiver* target, void (Base::*slot)())
    {
        return [target, slot](QAbstractButton* button) {
            connect(button, &QAbstractButton::clicked, target, slot, Qt::UniqueConnection);
        };
    }

    void attachTarget(TargetPair pair, QObject* target, const ButtonConnector& connectButton);
    void detachTarget(TargetPair pair, QObject* target);
    QAbstractButton* toolButton(TargetPair pair) const;
    QAbstractButton* pushButton(TargetPair pair) const;
    int& targetCount(TargetPair pair);

    void bringUp();
    void selectDetailLevel(int level);
    int filterLevel() const;
    void appendEntry(const LogEntry& entry);
    void renderEntry(const LogEntry& entry);
    void rerenderEntries();
    void runProgressCommand(int flags, const QString& text, const QString& message);
    void showLogBrowser();
    void renderBackground();
    QPixmap renderPictureToPixmap(const QPicture& picture, const QSize& size, const QColor& frameColor) const;

    LogWindowBase m_form;
    QPoint m_dragOffset;
    bool m_hideButtonsHidden = true;
    bool m_pictureMode = false;
    bool m_detailsShown = false;
    bool m_followEnd = true;
    QPalette m_savedPalette;
    QString m_savedLogStyle;
    QString m_savedProgressStyle;
    int m_savedFrameShape = 0;
    QPicture m_backgroundPicture;
    QColor m_backgroundColor = Qt::transparent;
    int m_retryCount = 0;
    int m_cancelCount = 0;
    int m_logoutCount = 0;
    int m_quitCount = 0;
    bool m_firstShowPending = true;
    QPointer<QTimer> m_showTimer;
    int m_showDelay = -1;
    QList<LogEntry> m_entries;
    QList<QPointer<QObject>> m_watchedTargets;
};

} // namespace Orbel::UIUtil
