/*
 * Builds a menu button whose default action stands for the current pen colour; no separate field
 * stores it, and currentColor reads it back from that action. Choosing a colour entry runs
 * setCurrentColor and then emits applyHighlighterPen, while the last entry only emits
 * resetHighlighterPen. Entries are held by QPointer, and the methods that use them skip those
 * already destroyed.
 */
#include "widgets/controls/highlighterpentoolbuttonmenu.h"

#include "core/uiutil/valuetext.h"
#include "widgets/actions/highlighterpenaction.h"

#include <QActionGroup>
#include <QMenu>

namespace Orbel::OrbelWidgets {

HighlighterPenToolButtonMenu::HighlighterPenToolButtonMenu(QWidget* parent, int size)
    : ToolButtonMenu(parent)
{
    menu()->setTitle(tr("Text Highlighter"));
    m_actionGroup = new QActionGroup(this);
    // Checking one entry unchecks the previous one, which is why setCurrentColor never clears a
    // check mark itself.
    m_actionGroup->setExclusive(true);
    m_actionGroup->setEnabled(true);

    QList<QColor> colors;
    for (const char* text : { "#ffff00", "#00ff00", "#0000ff", "#ff00ff", "#ff0000", "#808080", "#c0c0c0", "#000000" })
        colors.append(UIUtil::stringToColor(QString::fromLatin1(text)));
    colors.append(QColor(Qt::transparent));
    for (const QColor& color : std::as_const(colors)) {
        auto* action = new HighlighterPenAction(this, size);
        action->setColor(color);
        action->setCheckable(true);
        m_actionGroup->addAction(action);
        if (color == QColor(Qt::transparent))
            action->setText(tr("none"));
        // Slots run in the order they were connected, so receivers of applyHighlighterPen already
        // find the new colour in currentColor.
        connect(action, qOverload<const QColor&>(&HighlighterPenAction::triggered), this,
                &HighlighterPenToolButtonMenu::setCurrentColor);
        connect(action, qOverload<const QColor&>(&HighlighterPenAction::triggered), this,
                &HighlighterPenToolButtonMenu::applyHighlighterPen);
        m_paletteActions.append(action);
        menu()->addAction(action);
    }

    // Kept out of the group and of m_paletteActions, so using it leaves the checked pen alone and
    // currentColor never considers it.
    m_resetAction = new HighlighterPenAction(this, size);
    m_resetAction->setTitle(tr("Reset all..."));
    connect(m_resetAction, &QAction::triggered, this, &HighlighterPenToolButtonMenu::resetHighlighterPen);
    menu()->addAction(m_resetAction);

    // The first pen, #ffff00, is the default before anything is chosen.
    setDefaultAction(m_paletteActions.first());
    setChecked(false);
}

HighlighterPenToolButtonMenu::~HighlighterPenToolButtonMenu() = default;

QList<HighlighterPenAction*> HighlighterPenToolButtonMenu::paletteActions() const
{
    QList<HighlighterPenAction*> actions;
    // A destroyed entry is returned as null, so the positions still match the palette.
    for (const QPointer<HighlighterPenAction>& action : m_paletteActions)
        actions.append(action);
    return actions;
}

void HighlighterPenToolButtonMenu::setButtonEnabled(bool enable)
{
    setEnabled(enable);
    for (const QPointer<HighlighterPenAction>& action : std::as_const(m_paletteActions)) {
        if (action)
            action->setEnabled(enable);
    }
}

void HighlighterPenToolButtonMenu::setCurrentColor(const QColor& color)
{
    for (const QPointer<HighlighterPenAction>& action : std::as_const(m_paletteActions)) {
        // QColor compares the colour model and alpha too: an HSV colour does not equal the same
        // shade in RGB.
        if (action && action->color() == color) {
            setDefaultAction(action);
            action->setChecked(true);
            break;
        }
    }
    // QToolButton copies the checked state of its default action. Clearing it here affects the
    // button alone; the entry keeps its check mark in the menu.
    setChecked(false);
}

QColor HighlighterPenToolButtonMenu::currentColor() const
{
    QAction* current = defaultAction();
    for (const QPointer<HighlighterPenAction>& action : m_paletteActions) {
        if (action && action == current)
            return action->color();
    }
    return QColor(Qt::transparent);
}

void HighlighterPenToolButtonMenu::setColorPalette(const QList<QColor>&)
{
}

QList<QColor> HighlighterPenToolButtonMenu::colorPalette() const
{
    return {};
}

} // namespace Orbel::OrbelWidgets
