/*
 * Keeps a list of actions whose positions are the indexes callers use, and shows one of them as
 * the button's default action. Choosing an entry in the menu runs through handleTriggered() to
 * choose(), which changes the face and reports the index; setCurrentIndex() changes the face
 * silently. The button owns the actions, and the list holds them through guarded pointers.
 */
#include "widgets/controls/pixmapvectortoolbuttonmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>

namespace Orbel::OrbelWidgets {

PixmapVectorToolButtonMenu::PixmapVectorToolButtonMenu(QWidget* parent, const QString& title, int size)
    : ToolButtonMenu(parent)
{
    menu()->setTitle(title);
    QPixmap blank(size, size);
    blank.fill(Qt::transparent);
    auto* placeholder = new QAction(QIcon(blank), title, this);
    // In the list but not in the menu: setPixmapVector() then disposes of it like any other
    // replaced entry.
    m_actions.append(placeholder);
    setDefaultAction(placeholder);
    connect(menu(), &QMenu::triggered, this, &PixmapVectorToolButtonMenu::handleTriggered);
    connect(this, &QToolButton::clicked, this, &PixmapVectorToolButtonMenu::handleClicked);
}

PixmapVectorToolButtonMenu::~PixmapVectorToolButtonMenu() = default;

QList<QAction*> PixmapVectorToolButtonMenu::entries() const
{
    QList<QAction*> result;
    // A deleted entry yields a null pointer instead of being skipped, so positions still match the
    // indexes of clicked().
    for (const QPointer<QAction>& action : m_actions)
        result.append(action);
    return result;
}

void PixmapVectorToolButtonMenu::setPixmapVector(const QList<QPair<QPixmap, QString>>& pixmaps)
{
    // The replaced entries go, except the face, which stays on the button
    // until a new entry replaces it.
    const QList<QPointer<QAction>> replaced = m_actions;
    m_actions.clear();
    // This only takes the entries out of the menu: they are children of the button, so the menu
    // does not delete them and the loop at the end has to.
    menu()->clear();
    if (m_actionGroup)
        m_actionGroup->deleteLater();
    m_actionGroup = new QActionGroup(this);
    m_actionGroup->setExclusive(true);
    m_actionGroup->setEnabled(true);
    for (const QPair<QPixmap, QString>& entry : pixmaps) {
        auto* action = new QAction(QIcon(entry.first), entry.second, this);
        action->setCheckable(true);
        m_actions.append(action);
        m_actionGroup->addAction(action);
        menu()->addAction(action);
    }
    if (!m_actions.isEmpty())
        setDefaultAction(m_actions.first());
    // Runs after the new face is set, so that the old face no longer counts as the default action
    // and goes too. Deletion is deferred because a replaced action may still be emitting the
    // signal that led here.
    for (const QPointer<QAction>& action : replaced) {
        if (action && action != defaultAction())
            action->deleteLater();
    }
}

void PixmapVectorToolButtonMenu::setButtonEnabled(bool enable)
{
    // A tool button takes its enabled state from its default action, so button and entries are
    // switched together; otherwise a change of face could enable the button again.
    setEnabled(enable);
    for (const QPointer<QAction>& action : std::as_const(m_actions)) {
        if (action)
            action->setEnabled(enable);
    }
}

void PixmapVectorToolButtonMenu::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_actions.size() || !m_actions.at(index))
        return;
    // The button follows its default action's changes by itself.
    if (defaultAction() != m_actions.at(index))
        setDefaultAction(m_actions.at(index));
}

void PixmapVectorToolButtonMenu::choose(QAction* action)
{
    if (!action)
        return;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i) == action) {
            setDefaultAction(action);
            // The face is set before the signal, so receivers see the new one. The loop ends right
            // after it, since a receiver may replace the list.
            emit clicked(i);
            return;
        }
    }
}

void PixmapVectorToolButtonMenu::handleTriggered(QAction* action)
{
    choose(action);
}

void PixmapVectorToolButtonMenu::handleClicked()
{
    choose(menu()->defaultAction());
}

} // namespace Orbel::OrbelWidgets
