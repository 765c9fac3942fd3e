// The split button of rich-text list styles: bullets and numberings.
#pragma once

#include "widgets/actions/action.h"
#include "widgets/controls/toolbuttonmenu.h"

#include <QPointer>
#include <QTextListFormat>

namespace Orbel::OrbelWidgets {

class ListStyleToolButtonMenu : public Orbel::UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    explicit ListStyleToolButtonMenu(QWidget* parent);
    ~ListStyleToolButtonMenu() override;

    // The button and all eight entries. Not QWidget::setEnabled, which
    // reaches the button alone (and still works through a QWidget pointer).
    void setButtonEnabled(bool enable);

    Action* bulletDiscAction() const { return m_bulletDiscAction; }
    Action* bulletSquareAction() const { return m_bulletSquareAction; }
    Action* bulletCircleAction() const { return m_bulletCircleAction; }
    Action* decimalAction() const { return m_decimalAction; }
    Action* alphaLowerAction() const { return m_alphaLowerAction; }
    Action* alphaUpperAction() const { return m_alphaUpperAction; }
    Action* romanLowerAction() const { return m_romanLowerAction; }
    Action* romanUpperAction() const { return m_romanUpperAction; }

signals:
    // The style chosen; QTextListFormat::ListStyleUndefined when the checked
    // entry was chosen again, which asks for the list to be removed.
    void styleActivated(QTextListFormat::Style style);

public slots:
    // Shows a QTextListFormat style (-1 ... -8) as the checked entry and
    // default action, or 0 (no list) with nothing checked and the disc as
    // default; other values change nothing. Emits nothing.
    void setStyle(int style);

    void handleBulletDiscActivated(bool checked);
    void handleBulletSquareActivated(bool checked);
    void handleBulletCircleActivated(bool checked);
    void handleDecimalActivated(bool checked);
    void handleAlphaLowerActivated(bool checked);
    void handleAlphaUpperActivated(bool checked);
    void handleRomanLowerActivated(bool checked);
    void handleRomanUpperActivated(bool checked);

private:
    QList<Action*> entries() const;
    void emitStyle(bool checked, QTextListFormat::Style style);

    QPointer<Action> m_bulletDiscAction;
    QPointer<Action> m_bulletSquareAction;
    QPointer<Action> m_bulletCircleAction;
    QPointer<Action> m_decimalAction;
    QPointer<Action> m_alphaLowerAction;
    QPointer<Action> m_alphaUpperAction;
    QPointer<Action> m_romanLowerAction;
    QPointer<Action> m_romanUpperAction;
};

} // namespace Orbel::OrbelWidgets
