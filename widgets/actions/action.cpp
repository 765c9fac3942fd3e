/*
 * Keeps a list of complete appearances beside a QAction and copies one of them onto it on request.
 * The constructors that take a text record it as the first entry, so setState(0) brings the
 * starting look back after a switch. The title and the description are only stored here and do not
 * touch the QAction's own text.
 */
#include "widgets/actions/action.h"

#include <QKeySequence>

namespace Orbel::OrbelWidgets {

Action::Action(const QIcon& icon, const QString& text, const QKeySequence& shortcut, QObject* parent,
               const char* name)
    : QAction(icon, text, parent)
{
    m_states.append({ 0, text, icon, QString() });
    setShortcut(shortcut);
    setObjectName(QString::fromLatin1(name));
}

Action::Action(const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent)
{
    m_states.append({ 0, text, icon, QString() });
}

Action::Action(const QString& text, const QKeySequence& shortcut, QObject* parent, const char* name)
    : QAction(text, parent)
{
    m_states.append({ 0, text, QIcon(), QString() });
    setShortcut(shortcut);
    setObjectName(QString::fromLatin1(name));
}

Action::Action(const QString& text, QObject* parent)
    : QAction(text, parent)
{
    m_states.append({ 0, text, QIcon(), QString() });
}

Action::Action(QObject* parent)
    : QAction(parent)
{
}

Action::~Action() = default;

void Action::setTitle(const QString& title)
{
    m_title = title;
}

void Action::setDescription(const QString& description)
{
    m_description = description;
}

void Action::addState(const State& state)
{
    m_states.append(state);
}

void Action::setState(int index)
{
    // The index is a position in the list, not the state's id: with states of ids 0 and 7, index 1
    // applies the second and index 7 changes nothing.
    if (index < 0 || index >= m_states.size())
        return;
    const State& state = m_states.at(index);
    setText(state.text);
    setIcon(state.icon);
    setToolTip(state.toolTip);
}

} // namespace Orbel::OrbelWidgets
