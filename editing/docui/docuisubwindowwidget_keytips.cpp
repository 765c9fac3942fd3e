// Key tips of the idea editor windows: Alt shows a key over every visible
// button and combo box of the window; typed keys narrow the tips and
// activate the chosen control.
#include "editing/docui/docuisubwindowwidget.h"
#include "widgets/windows/keytip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace Orbel::DocUI {

using UIUtil::KeyTip;

namespace {

// Below the middle of the control's bottom edge.
QPoint tipAnchor(const QWidget* control)
{
    // Worked out in the control's own coordinates first: a control 80 wide and 24 high gives (40,
    // 29), five pixels under its bottom edge.
    return control->mapToGlobal(QPoint(control->width() / 2, control->height() + 5));
}

constexpr int tipAlignment = KeyTip::CenterHorizontally | KeyTip::BottomEdgeAtAnchor;

} // namespace

void DocUISubWindowWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        toggleKeyTips();
    // Other releases stay with the window; the document window below has
    // key tips of its own.
    event->accept();
}

void DocUISubWindowWidget::handleAltKeyReleased()
{
    toggleKeyTips();
}

// The flag changes before the tips do, and the filter goes in or out last. Closing tips and moving
// the focus raise events while the filter is still installed; with m_keyTipsActive already false,
// eventFilter passes them on instead of toggling a second time.
void DocUISubWindowWidget::toggleKeyTips()
{
    if (m_keyTipsActive) {
        m_keyTipsActive = false;
        setKeyTipsActive(false);
        qApp->removeEventFilter(this);
    } else {
        m_keyTipsActive = true;
        setKeyTipsActive(true);
        qApp->installEventFilter(this);
    }
}

void DocUISubWindowWidget::setKeyTipsActive(bool on)
{
    if (on) {
        // Kept for the way back in the switch-off branch. When this window itself has the focus, a
        // widget remembered earlier stays remembered.
        if (QWidget* focus = QApplication::focusWidget(); focus != this)
            m_focusBeforeKeyTips = focus;
        setFocus(Qt::ShortcutFocusReason);
        clearKeyTips();
        m_typedCount = 0;
        showKeyTips();
        return;
    }
    clearKeyTips();
    m_typedCount = 0;
    // The focus goes back just when it still rests with this window; if something else took it
    // meanwhile, it stays there.
    if (m_focusBeforeKeyTips && hasFocus())
        m_focusBeforeKeyTips->setFocus(Qt::ShortcutFocusReason);
    m_focusBeforeKeyTips = nullptr;
}

void DocUISubWindowWidget::showKeyTips()
{
    if (!findChild<QWidget*>())
        return;
    // The search covers all depths, so buttons inside nested editors count too. Buttons without
    // text are passed over; disabled ones get a tip that carries their state.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty())
            m_keyTips.append(new KeyTip(this, button, button->text(), tipAnchor(button), tipAlignment,
                                        button->isEnabled(), nullptr, false, nullptr));
    }
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (combo->isVisible())
            m_keyTips.append(new KeyTip(this, combo, QStringLiteral("Combo Box"), tipAnchor(combo), tipAlignment,
                                        combo->isEnabled(), nullptr, false, nullptr));
    }
    if (!m_keyTips.isEmpty())
        assignKeyTipKeys();
}

void DocUISubWindowWidget::assignKeyTipKeys()
{
    KeyTip::assignKeys(m_keyTips);
    placeKeyTips();
}

void DocUISubWindowWidget::placeKeyTips()
{
    for (KeyTip* tip : std::as_const(m_keyTips)) {
        if (!tip)
            continue;
        tip->placeAtAnchor();
        tip->show();
        tip->raise();
        // Usable follows what really got shown; handleKeyTipKey refuses a button whose tip is not
        // usable.
        tip->setUsable(tip->isVisible());
    }
}

void DocUISubWindowWidget::clearKeyTips()
{
    // Tips can be cleared while an event is still being handled, so their deletion waits for the
    // event loop.
    for (KeyTip* tip : std::as_const(m_keyTips)) {
        if (tip) {
            tip->close();
            tip->deleteLater();
        }
    }
    m_keyTips.clear();
}

// m_typedCount is both the number of keys matched so far and the position compared next. With tips
// A1, A2 and B, typing "a" finds A1 first, removes B and sets the count to 1; "2" then matches A2
// at position 1, its last key, and A2's control is activated.
void DocUISubWindowWidget::handleKeyTipKey(QKeyEvent* event)
{
    const QString typed = event->text().toUpper();
    if (typed.isEmpty())
        return;
    KeyTip* chosen = nullptr;
    for (KeyTip* tip : std::as_const(m_keyTips)) {
        if (tip && tip->keys().size() > m_typedCount && tip->keys().at(m_typedCount) == typed.at(0)) {
            chosen = tip;
            break;
        }
    }
    if (!chosen)
        return;
    const QString keys = chosen->keys();
    if (m_typedCount + 1 < keys.size()) {
        ++m_typedCount;
        const QString prefix = keys.left(m_typedCount);
        // Runs backwards, since removeAt shifts the entries behind the removed one.
        for (qsizetype i = m_keyTips.size() - 1; i >= 0; --i) {
            KeyTip* tip = m_keyTips.at(i);
            if (tip && tip->keys().startsWith(prefix))
                continue;
            m_keyTips.removeAt(i);
            if (tip) {
                tip->hide();
                tip->deleteLater();
            }
        }
        return;
    }
    QObject* target = chosen->target();
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        if (!chosen->targetEnabled() || !chosen->usable())
            return;
        auto* pushButton = qobject_cast<QPushButton*>(button);
        if (pushButton && pushButton->menu()) {
            // The menu opens with fresh tips over the window.
            clearKeyTips();
            m_typedCount = 0;
            showKeyTips();
            // The mode stays on while the menu is open; eventFilter ends it when a menu hides.
            button->animateClick();
            return;
        }
        // The mode ends before the click is started. toggleKeyTips may have handed the focus back
        // to the earlier widget, so setFocus brings it to the window again.
        toggleKeyTips();
        setFocus(Qt::OtherFocusReason);
        button->animateClick();
    } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
        combo->showPopup();
        toggleKeyTips();
    }
}

// Installed on the application, so it sees the events of other widgets too. A press with text is
// swallowed here, and the release that follows does the choosing.
bool DocUISubWindowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_keyTipsActive)
        return SDISubWindowWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A tip's key chooses a control: the text being edited in the
        // window does not take it too.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt && key->key() != Qt::Key_Escape && !key->text().isEmpty())
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt)
            qApp->removeEventFilter(this);
        else if (key->key() != Qt::Key_Escape)
            handleKeyTipKey(key);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::ActivationChange:
        // The check at the top means that this toggle can just switch the tips off, not on.
        toggleKeyTips();
        break;
    case QEvent::Hide:
        if (qobject_cast<QMenu*>(watched))
            toggleKeyTips();
        break;
    case QEvent::ToolTip:
        // A tool tip would cover the key tips; menus and the tips
        // themselves show and move as they need.
        return true;
    default:
        break;
    }
    return SDISubWindowWidget::eventFilter(watched, event);
}

} // namespace Orbel::DocUI
