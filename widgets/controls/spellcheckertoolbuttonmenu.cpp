/*
 * Builds the spell checker's menu from checkable actions and relays their toggled signals as
 * signals of the button. Clicks and the setEnable slots take the same path: both change an
 * action's checked state, and the action reports it. A separate state number, passed to both
 * toggle actions, selects the look that tells why checking is not ready. The actions belong to the
 * button's parent rather than to the button, so they are held by guarded pointers and tested
 * before use.
 */
#include "widgets/controls/spellcheckertoolbuttonmenu.h"

#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"

#include <QMenu>

namespace Orbel::OrbelWidgets {

SpellCheckerToolButtonMenu::SpellCheckerToolButtonMenu(QWidget* parent, bool continuousChecked, bool withOptions)
    : ToolButtonMenu(parent)
{
    IconDB::IconDatabase* icons = IconDB::IconDatabase::Instance();
    menu()->setTitle(tr("Spell Checking"));

    // Parented through entryParent(), so the action can outlive this button and may also go before
    // it.
    m_spellCheckAction = new Action(icons->icon(QStringLiteral("spellcheck")), tr("Sp&ell Check"), entryParent());
    m_spellCheckAction->setWhatsThis(tr("Check Spelling"));
    m_spellCheckAction->setToolTip(tr("Click to check the spelling."));
    m_spellCheckAction->setCheckable(true);
    menu()->addAction(m_spellCheckAction);
    // The relay follows toggled, not triggered, so setEnableSpellChecker() is reported like a
    // click, and setting the value already in force is not reported.
    connect(m_spellCheckAction, &QAction::toggled, this, &SpellCheckerToolButtonMenu::spellCheckerToggled);
    connect(m_spellCheckAction, &QAction::toggled, this, &SpellCheckerToolButtonMenu::handleSpellCheckerToggled);
    // Only the two unready states are added; Ready has no entry of its own here. The numbers must
    // match those passed to setSpellCheckerState().
    m_spellCheckAction->addState({ NoDictionarySelected, tr("Sp&ell Check"),
                                   icons->icon(QStringLiteral("spellcheckunknown")),
                                   tr("No dictionary selected. Click to select.") });
    m_spellCheckAction->addState({ DictionariesNotDownloaded, tr("Sp&ell Check"),
                                   icons->icon(QStringLiteral("spellcheckdownload")),
                                   tr("Dictionaries not yet available. Click to download.") });

    m_continuousAction =
        new Action(icons->icon(QStringLiteral("spellcheckcontinuous")), tr("&Underline"), entryParent());
    m_continuousAction->setWhatsThis(tr("When enabled, the program will underline any misspelled words."));
    m_continuousAction->setToolTip(tr("Continuous spell checking"));
    m_continuousAction->setCheckable(true);
    // Set before the connections: construction emits nothing.
    m_continuousAction->setChecked(continuousChecked);
    menu()->addAction(m_continuousAction);
    connect(m_continuousAction, &QAction::toggled, this,
            &SpellCheckerToolButtonMenu::continuousSpellCheckerEnabledToggled);
    connect(m_continuousAction, &QAction::toggled, this,
            &SpellCheckerToolButtonMenu::handleContinousSpellCheckerEnabledToggled);
    // The same state numbers as on the spell check action, so that one number can be handed to
    // both.
    m_continuousAction->addState({ NoDictionarySelected, tr("&Underline"),
                                   icons->icon(QStringLiteral("spellcheckcontinuousunknown")),
                                   tr("No dictionary selected. Click to select.") });
    m_continuousAction->addState({ DictionariesNotDownloaded, tr("&Underline"),
                                   icons->icon(QStringLiteral("spellcheckcontinuousdownload")),
                                   tr("Dictionaries not yet available. Click to download.") });

    // Without this entry m_optionsAction stays null. It is not checkable, hence triggered instead
    // of toggled.
    if (withOptions) {
        m_optionsAction =
            new Action(icons->icon(QStringLiteral("optionswrench")), tr("Spell Checker &Options"), entryParent());
        m_optionsAction->setWhatsThis(tr("Opens the spell checker options."));
        menu()->addAction(m_optionsAction);
        connect(m_optionsAction, &QAction::triggered, this,
                &SpellCheckerToolButtonMenu::spellCheckerOptionsTriggered);
    }

    // Makes the button's main part toggle spell checking; the button also takes its icon, text,
    // checked and enabled state from this action.
    setDefaultAction(m_spellCheckAction);
}

SpellCheckerToolButtonMenu::~SpellCheckerToolButtonMenu() = default;

void SpellCheckerToolButtonMenu::setButtonEnabled(bool enable)
{
    // The spell check action is the button's default action and dictates its enabled state, so the
    // two must be switched together.
    setEnabled(enable);
    if (m_spellCheckAction)
        m_spellCheckAction->setEnabled(enable);
    if (m_continuousAction)
        m_continuousAction->setEnabled(enable);
}

void SpellCheckerToolButtonMenu::setEnableSpellChecker(bool enable)
{
    if (m_spellCheckAction)
        m_spellCheckAction->setChecked(enable);
}

void SpellCheckerToolButtonMenu::setEnableContinousSpellChecker(bool enable)
{
    if (m_continuousAction)
        m_continuousAction->setChecked(enable);
}

void SpellCheckerToolButtonMenu::setSpellCheckerState(int state)
{
    // The state starts as Ready, so a first call with 0 does nothing, while 1 reaches both actions
    // once and a repeated 1 stops here. The number is passed on without a range check.
    if (state == m_spellCheckerState)
        return;
    m_spellCheckerState = state;
    if (m_spellCheckAction)
        m_spellCheckAction->setState(state);
    if (m_continuousAction)
        m_continuousAction->setState(state);
}

void SpellCheckerToolButtonMenu::handleSpellCheckerToggled(bool)
{
}

void SpellCheckerToolButtonMenu::handleContinousSpellCheckerEnabledToggled(bool)
{
}

} // namespace Orbel::OrbelWidgets
