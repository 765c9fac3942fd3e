/*
 * Switches the registered switchers on and off as the application's focus moves. A switcher enrols
 * from its constructor and leaves from its destructor; in between, handleFocusChanged() takes a
 * snapshot of which ones cover the new focus widget, deactivates the rest and then activates the
 * covering ones. Removed switchers leave an empty entry for reuse, so the positions kept in the
 * hash stay valid.
 */
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include "widgets/windows/widgetactivationswitcher.h"

#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>

namespace Orbel::UIUtil {

namespace {

Util::SingletonInstance<WidgetActivationSwitcherQueue> instance("WidgetActivationSwitcherQueue");

// Puts the object into the first dead entry, or appends it.
template <typename T>
void insertIntoFreeEntry(QList<QPointer<T>>& list, T* object)
{
    // QPointer reads null after its object is deleted, so the list does not grow as widgets come
    // and go.
    const auto dead = std::find_if(list.begin(), list.end(), [](const QPointer<T>& entry) { return entry.isNull(); });
    if (dead != list.end())
        *dead = object;
    else
        list.append(object);
}

} // namespace

WidgetActivationSwitcherQueue::WidgetActivationSwitcherQueue()
    : Singleton(instance)
{
}

WidgetActivationSwitcherQueue::~WidgetActivationSwitcherQueue() = default;

WidgetActivationSwitcherQueue* WidgetActivationSwitcherQueue::create()
{
    if (hasInstance())
        return Instance();
    auto* queue = new WidgetActivationSwitcherQueue();
    // Without a QApplication the queue still registers switchers but hears of no focus changes.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(application, &QApplication::focusChanged, queue, &WidgetActivationSwitcherQueue::handleFocusChanged);
    return queue;
}

WidgetActivationSwitcherQueue* WidgetActivationSwitcherQueue::Instance()
{
    return instance.get(&create);
}

bool WidgetActivationSwitcherQueue::hasInstance()
{
    return instance.exists();
}

void WidgetActivationSwitcherQueue::addIgnoredWidget(QWidget* widget, bool withChildren)
{
    if (!widget || m_ignoredWidgets.contains(widget))
        return;
    insertIntoFreeEntry(m_ignoredWidgets, widget);
    if (!withChildren)
        return;
    // Depth first; the walk already covers each descendant's own children.
    const QList<QWidget*> descendants = widget->findChildren<QWidget*>();
    for (QWidget* descendant : descendants)
        addIgnoredWidget(descendant, false);
}

QList<QWidget*> WidgetActivationSwitcherQueue::ignoredWidgets() const
{
    QList<QWidget*> living;
    for (const QPointer<QWidget>& widget : m_ignoredWidgets)
        if (widget)
            living.append(widget);
    return living;
}

void WidgetActivationSwitcherQueue::addSwitcher(WidgetActivationSwitcher* switcher)
{
    if (!switcher)
        return;
    // A hit in the hash is not enough: the entry must still hold this very switcher.
    const auto known = m_switcherEntries.constFind(switcher);
    if (known != m_switcherEntries.cend() && m_switchers.at(*known).data() == switcher)
        return;
    // A switcher leaves through removeSwitcher before its entry dies, so the
    // emptied entries are the dead ones.
    while (!m_freeSwitcherEntries.empty()) {
        // The set is ordered, so with entries 2 and 5 free the switcher goes to 2. The position
        // leaves the set before it is checked, so one that turns out unusable is dropped and the
        // loop goes on.
        const qsizetype entry = *m_freeSwitcherEntries.begin();
        m_freeSwitcherEntries.erase(m_freeSwitcherEntries.begin());
        if (entry < m_switchers.size() && m_switchers.at(entry).isNull()) {
            m_switchers[entry] = switcher;
            m_switcherEntries.insert(switcher, entry);
            return;
        }
    }
    // The size before the append is the position the switcher is about to get, so this line must
    // come first.
    m_switcherEntries.insert(switcher, m_switchers.size());
    m_switchers.append(switcher);
}

void WidgetActivationSwitcherQueue::removeSwitcher(WidgetActivationSwitcher* switcher)
{
    const auto known = m_switcherEntries.find(switcher);
    if (known == m_switcherEntries.end())
        return;
    const qsizetype entry = *known;
    m_switcherEntries.erase(known);
    // This also holds when called from the switcher's destructor: Qt clears a QPointer only in the
    // QObject destructor, which runs later.
    if (entry < m_switchers.size() && m_switchers.at(entry).data() == switcher) {
        m_switchers[entry] = nullptr;
        m_freeSwitcherEntries.insert(entry);
    }
}

int WidgetActivationSwitcherQueue::switcherCount() const
{
    return int(std::count_if(m_switchers.cbegin(), m_switchers.cend(),
                             [](const QPointer<WidgetActivationSwitcher>& entry) { return !entry.isNull(); }));
}

bool WidgetActivationSwitcherQueue::ignores(QWidget* now) const
{
    // Focus is null when the application loses it to another program; the active views then stay
    // active.
    if (!now || now->focusPolicy() == Qt::NoFocus)
        return true;
    // Focus moving into any control of a modal window leaves the views alone.
    if (now->window()->windowModality() != Qt::NonModal)
        return true;
    // Subclasses match too, but only the focus widget itself is tested, not its parents: a line
    // edit inside a dock widget is not ignored by this check.
    if (qobject_cast<QToolButton*>(now) || qobject_cast<QDockWidget*>(now) || qobject_cast<QListWidget*>(now)
        || qobject_cast<QTreeView*>(now))
        return true;
    return std::any_of(m_ignoredWidgets.cbegin(), m_ignoredWidgets.cend(),
                       [now](const QPointer<QWidget>& widget) { return widget.data() == now; });
}

void WidgetActivationSwitcherQueue::handleFocusChanged(QWidget*, QWidget* now)
{
    if (ignores(now))
        return;

    // Which switchers cover the new focus widget, decided once: the signals
    // below may change the focus, the widgets or the list, so each entry is
    // used only while it still holds the switcher seen here.
    const qsizetype count = m_switchers.size();
    QVarLengthArray<WidgetActivationSwitcher*, 512> seen(count);
    QVarLengthArray<bool, 512> covering(count);
    bool anyCovers = false;
    for (qsizetype i = 0; i < count; ++i) {
        seen[i] = m_switchers.at(i).data();
        covering[i] = seen[i] && seen[i]->covers(now);
        anyCovers = anyCovers || covering[i];
    }
    // Focus in a widget nobody watches keeps the active views active.
    if (!anyCovers)
        return;

    // A pointer in the snapshot may dangle once a slot has run, so it is compared with the living
    // entry before it is used.
    const auto stillThere = [this, &seen](qsizetype i) {
        return seen[i] && i < m_switchers.size() && m_switchers.at(i).data() == seen[i];
    };
    // The deactivations go out before the first activation. Say switcher 0 watches an outer widget
    // with its children, 1 an inner widget, and 2, the active one, a widget elsewhere: focus
    // entering the inner widget deactivates 2, then activates 0 and 1.
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (stillThere(i) && !covering[i] && seen[i]->watchedWidget() && seen[i]->isActive())
            seen[i]->setActive(false);
    }
    for (qsizetype i = 0; i < count; ++i) {
        // isActive() is read now and not in the snapshot; focus moving about inside an active
        // widget sends no second signal.
        if (stillThere(i) && covering[i] && !seen[i]->isActive())
            seen[i]->setActive(true);
    }
}

} // namespace Orbel::UIUtil
