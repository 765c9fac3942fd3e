// Key tips of the document window: Alt switches key-tip mode on and off.
// While it is on, the window holds the focus and watches every event of the
// application: typed keys narrow the tips down and fire their controls,
// Escape walks back a level, and a click, a wheel turn, a move or a closed
// menu end the mode.
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/keytip.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"
#include "windows/docwindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

#include <utility>

namespace Orbel::DocWindowMan {

using UIUtil::KeyTip;

// Not the same as m_keyTipMode: the mode lasts while application events are watched, whereas this
// flag drops as soon as a button is about to fire and rises again when a menu opens its own level.
bool DocWindow::keyTipsShown() const
{
    return m_keyTipsActive;
}

QString DocWindow::accessKey(const QString& text) const
{
    return KeyTip::accessKey(text);
}

void DocWindow::handleAltKeyPressed()
{
    if (m_keyTipMode) {
        // Cleared first, so events raised while the tips close and the focus moves pass through
        // eventFilter without ending the mode a second time.
        m_keyTipMode = false;
        setKeyTipsActive(false);
        qApp->removeEventFilter(this);
        return;
    }
    m_keyTipMode = true;
    setKeyTipsActive(true);
    setFocus(Qt::MenuBarFocusReason);
    qApp->installEventFilter(this);
}

void DocWindow::leaveKeyTipMode()
{
    // Several endings may meet (a fired menu entry also hides its menu);
    // only the first one switches the mode off.
    if (m_keyTipMode)
        handleAltKeyPressed();
}

void DocWindow::setKeyTipsActive(bool on)
{
    if (on) {
        QWidget* focused = QApplication::focusWidget();
        // If the window already has the focus, the widget remembered earlier is kept; otherwise
        // the window would later hand the focus back to itself.
        if (focused != this)
            m_keyTipFocusWidget = focused;
        setFocus(Qt::MenuBarFocusReason);
        // The window's level is already on the stack, so its tips are not built twice.
        if (m_keyTipLevels.contains(QPointer<QObject>(this)))
            return;
        m_keyTipsActive = true;
        createKeyTips(this);
        return;
    }
    // Answered false from here on: no tip is left on screen.
    m_keyTipsActive = false;
    hideKeyTips();
    m_keyTipLevels.clear();
    // The focus goes back only if the window still holds it. If the user has moved it elsewhere
    // meanwhile, it stays there.
    if (m_keyTipFocusWidget && hasFocus())
        m_keyTipFocusWidget->setFocus(Qt::MenuBarFocusReason);
    m_keyTipFocusWidget = nullptr;
}

void DocWindow::handleShowRibbonKeyTips(QWidget* level)
{
    // The level was asked for by a queued call; the mode may have ended.
    if (m_keyTipMode)
        createKeyTips(level);
}

// Replaces the tips of the current level with those of the scope and pushes the scope on
// m_keyTipLevels. A null scope matches no branch, so the old tips just go.
void DocWindow::createKeyTips(QObject* scope)
{
    hideKeyTips();
    m_typedKeyCount = 0;
    // The order of the casts matters: windows and menus are widgets too, so the plain widget case,
    // a ribbon page, has to come last.
    if (qobject_cast<OrbelWidgets::MainWindow*>(scope)) {
        createWindowKeyTips();
    } else if (auto* menu = qobject_cast<QMenu*>(scope)) {
        createMenuKeyTips(menu);
        assignKeyTipTexts();
    } else if (auto* widget = qobject_cast<QWidget*>(scope)) {
        m_keyTipLevels.append(widget);
        emit createGroupKeyTips();
    }
}

void DocWindow::createWindowKeyTips()
{
    m_keyTipLevels.append(this);
    emit createRibbonKeyTips();
}

void DocWindow::handleRibbonKeyTipsCreated(const QList<UIUtil::KeyTip*>& tips)
{
    for (KeyTip* tip : tips)
        m_keyTips.append(tip);
    // One level means the window itself is showing, so the status bar joins in. With a ribbon page
    // on top the stack holds two, and the status bar gets no tips.
    if (m_keyTipLevels.size() < 2)
        createStatusBarKeyTips();
    // Runs after the status bar's tips are added, so that keys are shared out over the whole level
    // in one go.
    assignKeyTipTexts();
}

// Builds tips for the menu's entries and for tool buttons embedded in it. A null menu stands for
// the popup now open; the result is false if that is no menu. The caller assigns the keys
// afterwards.
bool DocWindow::createMenuKeyTips(QMenu* menu)
{
    if (!menu)
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    m_keyTipLevels.append(menu);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (!action->isVisible() || action->text().isEmpty())
            continue;
        const QRect entry = menu->actionGeometry(action);
        const QRect global(menu->mapToGlobal(entry.topLeft()), entry.size());
        // The entry has no widget of its own, so the tip carries the action as well as the menu;
        // handleKeyTipKey triggers that action.
        m_keyTips.append(new KeyTip(this, menu, action->text(), KeyTip::menuEntryAnchor(global),
                                    KeyTip::MenuEntryAlignment, action->isEnabled(), action, false, nullptr));
    }
    const QList<QWidget*> widgets = menu->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        auto* button = qobject_cast<QToolButton*>(widget);
        // Only tool buttons with a default action yield a text; all other child widgets end up
        // with an empty one and are skipped.
        const QString text = button && button->defaultAction() ? button->defaultAction()->text() : QString();
        if (!widget->isVisible() || text.isEmpty())
            continue;
        const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        m_keyTips.append(new KeyTip(this, widget, text, KeyTip::menuEntryAnchor(global), KeyTip::MenuEntryAlignment,
                                    widget->isEnabled(), nullptr, false, nullptr));
    }
    return true;
}

void DocWindow::createStatusBarKeyTips()
{
    UIUtil::StatusBarWithGroupedWidgets* bar = groupedStatusBar();
    if (!bar || !bar->isVisible())
        return;
    // A control nested deeper than one group lies below several of the
    // bar's widgets; it gets one tip all the same.
    QSet<QWidget*> done;
    const QList<QWidget*> descendants = bar->findChildren<QWidget*>();
    for (QWidget* descendant : descendants) {
        // The search starts below each of the bar's descendants, so a control has to sit inside
        // some group widget to be found.
        const QList<QToolButton*> buttons = descendant->findChildren<QToolButton*>();
        for (QToolButton* button : buttons) {
            if (!button->isVisible() || done.contains(button))
                continue;
            done.insert(button);
            const auto* mirror = qobject_cast<UIUtil::ActionStatusBarButton*>(button);
            const QString text = mirror ? mirror->keyText() : button->text();
            // A button whose text names no access key gets no tip, while every visible combo box
            // found below gets one.
            if (KeyTip::accessKey(text).isEmpty())
                continue;
            const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
            m_keyTips.append(new KeyTip(bar, button, text, KeyTip::statusBarButtonAnchor(global),
                                        KeyTip::StatusBarButtonAlignment, button->isEnabled(), nullptr, false,
                                        nullptr));
        }
        const QList<QComboBox*> combos = descendant->findChildren<QComboBox*>();
        for (QComboBox* combo : combos) {
            if (!combo->isVisible() || done.contains(combo))
                continue;
            done.insert(combo);
            const QRect global(combo->mapToGlobal(QPoint(0, 0)), combo->size());
            m_keyTips.append(new KeyTip(bar, combo, QStringLiteral("ComboBox"), KeyTip::statusBarButtonAnchor(global),
                                        KeyTip::StatusBarButtonAlignment, combo->isEnabled(), nullptr, false,
                                        nullptr));
        }
    }
}

void DocWindow::assignKeyTipTexts()
{
    if (m_keyTips.isEmpty())
        return;
    KeyTip::assignKeys(m_keyTips);
    placeKeyTips();
}

void DocWindow::placeKeyTips()
{
    for (const QPointer<KeyTip>& tip : std::as_const(m_keyTips)) {
        if (!tip)
            continue;
        tip->placeAtAnchor();
        tip->show();
        // A tip that is still not visible after show() is marked unusable, and handleKeyTipKey
        // then refuses to fire a button through it.
        tip->setUsable(tip->isVisible());
    }
}

void DocWindow::deleteKeyTips()
{
    // The member list is emptied before any tip closes, so code that runs during closing finds no
    // half-deleted tips. deleteLater keeps a tip alive while handleKeyTipKey is still working with
    // it.
    const QList<QPointer<KeyTip>> tips = std::exchange(m_keyTips, {});
    for (const QPointer<KeyTip>& tip : tips) {
        if (!tip)
            continue;
        tip->close();
        tip->deleteLater();
    }
}

bool DocWindow::hideKeyTips()
{
    const bool hadTips = !m_keyTips.isEmpty();
    deleteKeyTips();
    m_typedKeyCount = 0;
    return hadTips;
}

// Matches one typed character against position m_typedKeyCount of each tip's keys. With tips F, Y1
// and Y2, typing Y drops F and sets the count to 1; typing 2 then matches Y2, whose keys are
// complete, and fires it. The result is false on every path; eventFilter decides by itself whether
// the key goes on.
bool DocWindow::handleKeyTipKey(QKeyEvent* event)
{
    const QString typed = event->text().toUpper();
    if (typed.isEmpty())
        return false;
    QPointer<KeyTip> tip;
    for (const QPointer<KeyTip>& candidate : std::as_const(m_keyTips)) {
        if (candidate && candidate->keys().size() > m_typedKeyCount
            && candidate->keys().at(m_typedKeyCount) == typed.at(0)) {
            tip = candidate;
            break;
        }
    }
    if (!tip)
        return false;

    const QString keys = tip->keys();
    if (keys.size() > m_typedKeyCount + 1) {
        ++m_typedKeyCount;
        const QString start = keys.left(m_typedKeyCount);
        // Runs backwards because removeAt shifts the later entries. Tips already destroyed are
        // removed as well.
        for (qsizetype i = m_keyTips.size() - 1; i >= 0; --i) {
            KeyTip* other = m_keyTips.at(i);
            if (other && other->keys().startsWith(start))
                continue;
            m_keyTips.removeAt(i);
            if (other) {
                other->hide();
                other->deleteLater();
            }
        }
        return false;
    }

    QObject* target = tip->target();
    if (!target)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        if (!tip->targetEnabled() || !tip->usable())
            return false;
        m_keyTipsActive = false;
        auto* toolButton = qobject_cast<QToolButton*>(button);
        if (toolButton && !tip->directClick()) {
            // A button that opens a menu returns early and leaves the mode on: the menu's Show
            // event reaches eventFilter, which starts the menu's level. Tips marked for a direct
            // click skip this.
            if (toolButton->popupMode() == QToolButton::InstantPopup && toolButton->menu()) {
                toolButton->animateClick();
                return false;
            }
            if (toolButton->popupMode() == QToolButton::MenuButtonPopup) {
                toolButton->showMenu();
                return false;
            }
        }
        m_keyTipLevels.clear();
        // The mode ends before the animated click takes effect, so the focus is already back and
        // whatever the click opens is not taken for a new key-tip level.
        leaveKeyTipMode();
        button->animateClick();
    } else if (auto* menu = qobject_cast<QMenu*>(target)) {
        QPointer<QAction> action = tip->action();
        hideKeyTips();
        m_keyTipsActive = false;
        if (action) {
            m_keyTipLevels.clear();
            action->trigger();
            menu->close();
            leaveKeyTipMode();
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
        combo->showPopup();
        leaveKeyTipMode();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) {
        // Both step directions share the spin box as target, so the tip's own keys tell them
        // apart: a plus sign steps up, anything else down.
        if (keys.contains(QLatin1Char('+')))
            spin->stepUp();
        else
            spin->stepDown();
        leaveKeyTipMode();
    } else if (auto* tabs = qobject_cast<QTabWidget*>(tip->owner());
               tabs && target->isWidgetType() && tabs->indexOf(static_cast<QWidget*>(target)) >= 0) {
        auto* page = static_cast<QWidget*>(target);
        if (m_keyTipFocusWidget)
            m_keyTipFocusWidget->setFocus(Qt::MenuBarFocusReason);
        tabs->setCurrentIndex(tabs->indexOf(page));
        emit showRibbonKeyTips(page);
        // The window takes the focus again after the page change, since the keys for the page's
        // tips must arrive at the window.
        setFocus(Qt::MenuBarFocusReason);
    } else if (tip->targetEnabled() && tip->usable()) {
        hideKeyTips();
        m_keyTipsActive = false;
        m_keyTipLevels.clear();
    }
    return false;
}

// Returns true only if a lower level was rebuilt. From window, page, menu it pops the menu and
// also the page, because createKeyTips pushes the page again, leaving window, page. With the
// window alone, the tips go and the focus is handed back.
bool DocWindow::handleKeyTipEscape()
{
    if (m_keyTipLevels.size() >= 2) {
        const QPointer<QObject> top = m_keyTipLevels.takeLast();
        if (top) {
            const QPointer<QObject> below = m_keyTipLevels.takeLast();
            createKeyTips(below);
            return true;
        }
    }
    if (!m_keyTipLevels.isEmpty()) {
        const QPointer<QObject> top = m_keyTipLevels.takeLast();
        if (top) {
            m_keyTipsActive = false;
            setKeyTipsActive(false);
        }
    }
    return false;
}

void DocWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        handleAltKeyPressed();
    OrbelWidgets::SDIMainWindow::keyPressEvent(event);
}

bool DocWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window may also filter events outside key-tip mode, so those go to the base class.
    if (!m_keyTipMode)
        return OrbelWidgets::SDIMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ActivationChange:
        leaveKeyTipMode();
        // False lets the event travel on, so the click that ends the mode still does its normal
        // work.
        return false;
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Alt) {
            // The window's own key handling ends the mode.
            qApp->removeEventFilter(this);
            return false;
        }
        if (keyEvent->key() == Qt::Key_Escape) {
            handleKeyTipEscape();
            return false;
        }
        if (watched == this) {
            handleKeyTipKey(keyEvent);
            return false;
        }
        if (qobject_cast<QMenu*>(watched)) {
            setFocus(Qt::MenuBarFocusReason);
            handleKeyTipKey(keyEvent);
            // The key is swallowed here, or the menu would also act on it with its own keyboard
            // handling.
            return true;
        }
        return false;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // A menu being placed or sized must not end the mode; only a change of the window itself
        // does, as the tips were placed at screen positions taken before it.
        if (qobject_cast<QMenu*>(watched))
            return true;
        if (watched == this)
            leaveKeyTipMode();
        return false;
    case QEvent::Show:
        // A menu already on the stack is not pushed again when it is shown once more. For a new
        // one the flag is set again, since firing the button that opened it had cleared it.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && !m_keyTipLevels.contains(QPointer<QObject>(menu))) {
            m_keyTipsActive = true;
            emit showRibbonKeyTips(menu);
        }
        return false;
    case QEvent::Hide:
        // Closing any menu ends the whole mode instead of going back one level; only Escape steps
        // back.
        if (qobject_cast<QMenu*>(watched))
            leaveKeyTipMode();
        return false;
    default:
        return false;
    }
}

} // namespace Orbel::DocWindowMan
