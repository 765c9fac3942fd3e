// The split button of the spell checker: checking on or off, underlining of
// misspelt words on or off, and the spelling options.
#pragma once

#include "widgets/actions/action.h"
#include "widgets/controls/toolbuttonmenu.h"

#include <QPointer>

namespace Orbel::OrbelWidgets {

class SpellCheckerToolButtonMenu : public Orbel::UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    // States of setSpellCheckerState.
    enum SpellCheckerState { Ready = 0, NoDictionarySelected = 1, DictionariesNotDownloaded = 2 };

    // continuousChecked: the underline entry starts checked; withOptions:
    // the options entry is offered.
    SpellCheckerToolButtonMenu(QWidget* parent, bool continuousChecked, bool withOptions);
    ~SpellCheckerToolButtonMenu() override;

    // The button and the two toggle entries; the options entry keeps its
    // state. Not QWidget::setEnabled, which reaches the button alone.
    void setButtonEnabled(bool enable);

    int spellCheckerState() const { return m_spellCheckerState; }
    Action* spellCheckAction() const { return m_spellCheckAction; }
    Action* continuousAction() const { return m_continuousAction; }
    // Null when left out.
    Action* optionsAction() const { return m_optionsAction; }

signals:
    void spellCheckerToggled(bool checked);
    void continuousSpellCheckerEnabledToggled(bool checked);
    void spellCheckerOptionsTriggered();

public slots:
    void setEnableSpellChecker(bool enable);
    void setEnableContinousSpellChecker(bool enable);
    // Shows the texts and icons of a state on both toggle entries; the
    // state in force changes nothing.
    void setSpellCheckerState(int state);
    void handleSpellCheckerToggled(bool checked);
    void handleContinousSpellCheckerEnabledToggled(bool checked);

private:
    int m_spellCheckerState = Ready;
    QPointer<Action> m_spellCheckAction;
    QPointer<Action> m_continuousAction;
    QPointer<Action> m_optionsAction;
};

} // namespace Orbel::OrbelWidgets
