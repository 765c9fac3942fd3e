// The ribbon's key tips: which of its controls get one, with what text and
// where. The window gives the keys, places the tips and acts on them.
#include "widgets/windows/keytip.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonsection.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QKeySequence>
#include <QSpinBox>
#include <QTabBar>

namespace Orbel::RibbonLib {

namespace {

using UIUtil::KeyTip;

constexpr int QuickKeyCount = 9;
// Two rounds of the digits 1 to 9; later quick buttons get no tip.
constexpr int QuickTipLimit = 2 * QuickKeyCount;
// Qt::ToolButtonTextUnderIcon as the buttons' "toolButtonStyle" property.
constexpr int TextUnderIconStyle = 3;

// In screen coordinates, so a control can be compared with its section although their parents
// differ.
QRect globalRect(const QWidget* widget)
{
    return { widget->mapToGlobal(QPoint(0, 0)), widget->size() };
}

} // namespace

// Gathers the tips of both sources in one list and emits it once. A hidden ribbon still answers
// with the quick tool bar's tips.
void Ribbon::createRibbonKeyTips()
{
    QList<KeyTip*> tips;
    if (m_quickToolbar) {
        const QList<RibbonButton*> buttons = m_quickToolbar->findChildren<RibbonButton*>();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            RibbonButton* button = buttons.at(i);
            if (!button->isVisible())
                continue;
            QString text;
            if (button->hasAction()) {
                // The number is the position among all buttons found, hidden ones too, so a hidden
                // second button leaves a gap: 1, 3. The tenth button (i = 9) starts again at 1;
                // the first one past eighteen that has an action ends the loop.
                const int number = int(i) + 1;
                if (number > QuickTipLimit)
                    break;
                text = QString::number(number > QuickKeyCount ? number - QuickKeyCount : number);
            }
            const QRect rect = button->rect();
            const QPoint anchor = button->mapToGlobal(QPoint(rect.center().x(), rect.bottom() + 5));
            tips.append(new KeyTip(this, button, text, anchor, KeyTip::CenterHorizontally | KeyTip::BottomEdgeAtAnchor,
                                   button->isEnabled(), nullptr, false, nullptr));
        }
    }
    if (isVisible()) {
        QTabBar* bar = tabBar();
        for (int index = 0; index < count(); ++index) {
            auto* page = qobject_cast<RibbonPage*>(widget(index));
            if (!page || KeyTip::accessKey(page->title()).isEmpty())
                continue;
            // hidePage leaves a permanent page in the tab widget with its tab hidden, so it is
            // still met here and must be passed over.
            if (!isTabEnabled(index) || !isTabVisible(index))
                continue;
            const QRect rect = bar->tabRect(index);
            const QPoint anchor = bar->mapToGlobal(QPoint(rect.center().x(), rect.bottom() + 15));
            tips.append(new KeyTip(this, page, page->title(), anchor,
                                   KeyTip::CenterHorizontally | KeyTip::BottomEdgeAtAnchor, true, nullptr, false,
                                   nullptr));
        }
    }
    emit ribbonKeyTipsCreated(tips);
}

void Ribbon::createGroupKeyTips()
{
    if (currentIndex() < 0)
        return;
    QList<KeyTip*> tips;
    if (auto* page = qobject_cast<RibbonPage*>(currentWidget())) {
        for (const QPointer<RibbonSection>& section : page->sections()) {
            if (!section)
                continue;
            const bool sectionVisible = section->isVisible();
            // The search covers all depths, so inner widgets such as a spin box's line edit turn
            // up too; createWidgetKeyTips finds no text for them and returns an empty list.
            const QList<QWidget*> controls = section->findChildren<QWidget*>();
            for (QWidget* control : controls) {
                const QList<KeyTip*> made = createWidgetKeyTips(section, control, QString(), sectionVisible);
                // A pair is parted: its first tip goes to the front, its last to the end. Split
                // button A, plain button C and split button B give B menu, A menu, A click, C, B
                // click.
                if (made.size() == 2) {
                    tips.prepend(made.first());
                    tips.append(made.last());
                } else {
                    tips.append(made);
                }
            }
        }
    }
    emit ribbonKeyTipsCreated(tips);
}

// Tracked controls are matched by pointer. raw changes only when the label stands in for a missing
// shortcut, so the caller must set it to true beforehand.
QString Ribbon::groupKeyTipText(const RibbonSection* section, QWidget* control, bool& raw)
{
    if (!section)
        return {};
    for (const QPointer<QWidget>& tracked : section->buttons()) {
        if (!tracked || tracked != control)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button)
            return {};
        QString text = button->shortcut().toString(QKeySequence::PortableText);
        if (text.isEmpty()) {
            text = button->text();
            raw = false;
        }
        return text;
    }
    return {};
}

// Finds a text by the control's kind, rejects controls without a usable text or area, then places
// one or two tips. While raw is true the text is taken as it stands; once false it is a label that
// must hold an access key. The rejections come before the first KeyTip is made, so an early return
// leaves none behind.
QList<KeyTip*> Ribbon::createWidgetKeyTips(RibbonSection* section, QWidget* control, const QString& prefix,
                                           bool sectionVisible)
{
    if (!section || !control)
        return {};
    QString text;
    bool raw = true;
    bool splitButton = false;
    bool spinBox = false;
    bool fontCombo = false;
    auto* ribbonButton = qobject_cast<RibbonButton*>(control);
    if (ribbonButton) {
        splitButton = ribbonButton->popupMode() == QToolButton::MenuButtonPopup;
        text = ribbonButton->keyText();
        if (text.isEmpty()) {
            text = ribbonButton->text();
            raw = false;
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = groupKeyTipText(section, control, raw);
        if (text.isEmpty())
            text = button->text();
    } else if (qobject_cast<QFontComboBox*>(control)) {
        text = tr("&Font Combobox");
        fontCombo = true;
    } else if (qobject_cast<QComboBox*>(control)) {
        text = tr("&ComboBox");
    } else if (qobject_cast<QSpinBox*>(control)) {
        // The tool tip names both tips. Without one the spin box gets none, as groupKeyTipText
        // answers empty for anything but a button.
        text = control->toolTip();
        spinBox = true;
    }
    if (text.isEmpty())
        text = groupKeyTipText(section, control, raw);
    if (!raw && KeyTip::accessKey(text).isEmpty())
        text.clear();
    if (text.isEmpty())
        return {};

    const QRect controlRect = globalRect(control);
    if (controlRect.isEmpty())
        return {};
    if (ribbonButton && !ribbonButton->isVisible())
        return {};
    QPoint anchor(controlRect.center().x() - 11, controlRect.center().y());
    int alignment = 0;
    const QRect sectionRect = globalRect(section);
    // Only a control wholly inside its section can be seen and reached.
    const bool available =
        sectionVisible && sectionRect.intersected(controlRect) == controlRect && control->isEnabled();
    bool tall = false;
    // A control without this property reads as 0 and fails the test. In a section 90 pixels high
    // the button must be at least 46 high to get its tip near the bottom edge.
    if (control->property("toolButtonStyle").toInt() == TextUnderIconStyle
        && controlRect.height() > sectionRect.height() / 2) {
        anchor = QPoint(controlRect.center().x(), controlRect.bottom() - 2);
        alignment = KeyTip::CenterHorizontally | KeyTip::CenterVertically;
        tall = true;
    }
    const bool enabled = control->isEnabled();

    // The menu tip must come first: createGroupKeyTips moves the first of a pair to the front.
    if (splitButton) {
        auto* menuTip = new KeyTip(this, control, tr("Menu ") + text, anchor, alignment, enabled, nullptr, false,
                                   nullptr);
        menuTip->setUsable(available);
        auto* clickTip = new KeyTip(this, control, text, controlRect.center(),
                                    KeyTip::CenterHorizontally | KeyTip::CenterVertically, enabled, nullptr, true,
                                    nullptr);
        clickTip->setUsable(available);
        return { menuTip, clickTip };
    }
    if (spinBox) {
        // The suffixes tell the two tips apart: tool tip Size gives Size&+ and Size&-. For a box
        // 24 high with its top at 100, bottom() is 123, so the anchors lie at 93 and 108.
        auto* up = new KeyTip(this, control, text + QStringLiteral("&+"),
                              QPoint(controlRect.right() - 15, controlRect.top() - 7), 0, enabled, nullptr, false,
                              nullptr);
        auto* down = new KeyTip(this, control, text + QStringLiteral("&-"),
                                QPoint(controlRect.right() - 15, controlRect.bottom() - 15), 0, enabled, nullptr,
                                false, nullptr);
        return { up, down };
    }
    // A font combo box gets its tip below its right corner; a plain one keeps the anchor 11 pixels
    // left of its centre.
    if (!tall && fontCombo) {
        anchor = QPoint(controlRect.right(), controlRect.bottom() + 15);
        alignment = KeyTip::RightEdgeAtAnchor | KeyTip::BottomEdgeAtAnchor;
    }
    auto* tip = new KeyTip(this, control, text, anchor, alignment, enabled, nullptr, false, nullptr);
    if (!prefix.isEmpty())
        tip->setPresetKeys(prefix);
    tip->setUsable(available);
    return { tip };
}

} // namespace Orbel::RibbonLib
