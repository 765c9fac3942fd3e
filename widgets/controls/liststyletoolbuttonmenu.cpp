/*
 * Offers eight list styles as checkable menu entries and translates between them and
 * QTextListFormat styles in both directions. A triggered entry calls its handler, which emits
 * styleActivated through emitStyle. In return setStyle takes a style number and moves the check
 * marks and the default action to the matching entry. No action group is set up here, so it is
 * setStyle that brings the entries back to at most one check mark.
 */
#include "widgets/controls/liststyletoolbuttonmenu.h"

#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"

#include <QMenu>

namespace Orbel::OrbelWidgets {

ListStyleToolButtonMenu::ListStyleToolButtonMenu(QWidget* parent)
    : ToolButtonMenu(parent)
{
    menu()->setTitle(tr("List Style"));
    IconDB::IconDatabase* icons = IconDB::IconDatabase::Instance();
    // The order of the makeEntry calls is the order in the menu. Each entry gets its own slot, so
    // a handler knows its style without asking for the sender.
    const auto makeEntry = [&](const char* iconName, const QString& text, const QString& whatsThis,
                               void (ListStyleToolButtonMenu::*slot)(bool)) {
        auto* action = new Action(icons->icon(QString::fromLatin1(iconName)), text, entryParent());
        action->setWhatsThis(whatsThis);
        action->setToolTip(tr("List Style"));
        // Being checkable, an entry toggles before triggered is sent, so choosing one that is
        // already checked passes false to its slot.
        action->setCheckable(true);
        menu()->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const QString disc = tr("Bullets (%1)").arg(QChar(0x25CF));
    const QString square = tr("Bullets (%1)").arg(QChar(0x25A0));
    const QString circle = tr("Bullets (%1)").arg(QChar(0x25CB));
    m_bulletDiscAction = makeEntry("listbulletdisc", disc, disc, &ListStyleToolButtonMenu::handleBulletDiscActivated);
    m_bulletSquareAction =
        makeEntry("listbulletsquare", square, square, &ListStyleToolButtonMenu::handleBulletSquareActivated);
    m_bulletCircleAction =
        makeEntry("listbulletcircle", circle, circle, &ListStyleToolButtonMenu::handleBulletCircleActivated);
    // The ampersand marks the shortcut key in the menu text (here 1, further down a, B, i and t).
    // The second text goes to What's This help, where no shortcut applies, and so has none.
    m_decimalAction = makeEntry("listdecimal", tr("List (&1,2,3)"), tr("List (1,2,3)"),
                                &ListStyleToolButtonMenu::handleDecimalActivated);
    m_alphaLowerAction = makeEntry("listalphalower", tr("List (&a,b,c)"), tr("List (a,b,c)"),
                                   &ListStyleToolButtonMenu::handleAlphaLowerActivated);
    m_alphaUpperAction = makeEntry("listalphaupper", tr("List (A,&B,C)"), tr("List (A,B,C)"),
                                   &ListStyleToolButtonMenu::handleAlphaUpperActivated);
    m_romanLowerAction = makeEntry("listromanlower", tr("List (&i,ii,iii)"), tr("List (i,ii,iii)"),
                                   &ListStyleToolButtonMenu::handleRomanLowerActivated);
    m_romanUpperAction = makeEntry("listromanupper", tr("Lis&t (I,II,III)"), tr("List (I,II,III)"),
                                   &ListStyleToolButtonMenu::handleRomanUpperActivated);
    // The disc entry is the default but stays unchecked, the same state that setStyle(0) restores.
    setDefaultAction(m_bulletDiscAction);
}

ListStyleToolButtonMenu::~ListStyleToolButtonMenu() = default;

QList<Action*> ListStyleToolButtonMenu::entries() const
{
    // Menu order, with square before circle; setStyle needs the order of the style numbers and
    // keeps a list of its own.
    return { m_bulletDiscAction,  m_bulletSquareAction, m_bulletCircleAction, m_decimalAction,
             m_alphaLowerAction, m_alphaUpperAction,   m_romanLowerAction,   m_romanUpperAction };
}

void ListStyleToolButtonMenu::setButtonEnabled(bool enable)
{
    setEnabled(enable);
    // Actions have their own enabled state, so disabling the button would not grey out the
    // entries.
    for (Action* action : entries()) {
        if (action)
            action->setEnabled(enable);
    }
}

void ListStyleToolButtonMenu::setStyle(int style)
{
    // The entries in the order of the styles -1, -2, ... -8.
    const QList<Action*> byStyle = { m_bulletDiscAction, m_bulletCircleAction, m_bulletSquareAction,
                                     m_decimalAction,    m_alphaLowerAction,   m_alphaUpperAction,
                                     m_romanLowerAction, m_romanUpperAction };
    // Zero is ListStyleUndefined, meaning no list: nothing stays checked and the button goes back
    // to the disc entry.
    if (style == 0) {
        for (Action* action : byStyle) {
            if (action)
                action->setChecked(false);
        }
        if (m_bulletDiscAction && defaultAction() != m_bulletDiscAction)
            setDefaultAction(m_bulletDiscAction);
        return;
    }
    // Other values, such as positive ones, leave check marks and default as they were. The test
    // also keeps the index below within 0 to 7.
    if (style > -1 || style < -8)
        return;
    // For example ListDecimal is -4, which gives index 3, the decimal entry.
    Action* chosen = byStyle.at(-style - 1);
    // setChecked does not send triggered, so showing a style here never comes back as a
    // styleActivated signal.
    for (Action* action : byStyle) {
        if (action)
            action->setChecked(action == chosen);
    }
    // The button follows its default action's changes by itself; setting
    // the same one again would only lay the button out anew on each refresh.
    if (chosen && defaultAction() != chosen)
        setDefaultAction(chosen);
}

void ListStyleToolButtonMenu::emitStyle(bool checked, QTextListFormat::Style style)
{
    // Unchecking an entry asks for no list. Choosing the disc entry while it is checked emits
    // ListStyleUndefined instead of ListDisc.
    emit styleActivated(checked ? style : QTextListFormat::ListStyleUndefined);
}

// Like the handlers after it, this one leaves the other entries alone. Choosing square while disc
// is checked leaves both checked until setStyle(-3) is called.
void ListStyleToolButtonMenu::handleBulletDiscActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListDisc);
}

// Emits -3 when checked, although the entry is second in the menu; the number follows
// QTextListFormat and not the menu position.
void ListStyleToolButtonMenu::handleBulletSquareActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListSquare);
}

void ListStyleToolButtonMenu::handleBulletCircleActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListCircle);
}

void ListStyleToolButtonMenu::handleDecimalActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListDecimal);
}

void ListStyleToolButtonMenu::handleAlphaLowerActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListLowerAlpha);
}

void ListStyleToolButtonMenu::handleAlphaUpperActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListUpperAlpha);
}

void ListStyleToolButtonMenu::handleRomanLowerActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListLowerRoman);
}

// ListUpperRoman is -8, the lowest number setStyle accepts. A further style needs an entry, a
// handler, a place in both lists and a wider range there.
void ListStyleToolButtonMenu::handleRomanUpperActivated(bool checked)
{
    emitStyle(checked, QTextListFormat::ListUpperRoman);
}

} // namespace Orbel::OrbelWidgets
