#pragma once

#include <QAction>
#include <QIcon>
#include <QList>
#include <QString>

class QKeySequence;

namespace Orbel::OrbelWidgets {

// The action of every command: a QAction that also carries the title and the
// description the ribbon shows, and a list of alternative appearances
// (states) that its owner switches between with one call.
class Action : public QAction
{
    Q_OBJECT

public:
    // One complete appearance: text, icon and tool tip applied together.
    struct State
    {
        int id = 0;
        QString text;
        QIcon icon;
        QString toolTip;
    };

    // The first four start the state list with state 0 made of the text and
    // the icon (null when none is given) and an empty tool tip. The object
    // name may be null.
    Action(const QIcon& icon, const QString& text, const QKeySequence& shortcut, QObject* parent,
           const char* name);
    Action(const QIcon& icon, const QString& text, QObject* parent);
    Action(const QString& text, const QKeySequence& shortcut, QObject* parent, const char* name);
    Action(const QString& text, QObject* parent);
    // No state.
    explicit Action(QObject* parent);
    ~Action() override;

    // Texts already translated by the creator ("AT" and "AD" disambiguations).
    void setTitle(const QString& title);
    void setDescription(const QString& description);
    QString title() const { return m_title; }
    QString description() const { return m_description; }

    void addState(const State& state);
    // Applies text, icon and tool tip of the state at that position; any
    // other index does nothing.
    void setState(int index);
    const QList<State>& states() const { return m_states; }

private:
    QString m_title;
    QString m_description;
    QList<State> m_states;
};

} // namespace Orbel::OrbelWidgets
