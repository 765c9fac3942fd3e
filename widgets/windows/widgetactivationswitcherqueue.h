#pragma once

#include "core/util/singleton.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <set>

namespace Orbel::UIUtil {

class WidgetActivationSwitcher;

// The one listener of the application's focus changes that drives every
// activation switcher. Focus moving into an ignored widget (tool bars, the
// ribbon, side panels), a tool button, an item view, a dock widget or a
// modal window leaves the active views active.
class WidgetActivationSwitcherQueue : public QObject, public Util::Singleton
{
    Q_OBJECT

public:
    // Makes the queue once and connects it to QApplication::focusChanged;
    // later calls return it.
    static WidgetActivationSwitcherQueue* create();
    static WidgetActivationSwitcherQueue* Instance();
    static bool hasInstance();
    ~WidgetActivationSwitcherQueue() override;

    // Nothing for null or a listed widget. With children, the descendants
    // the widget has now are listed too; later ones are not.
    void addIgnoredWidget(QWidget* widget, bool withChildren);
    // The living ignored widgets.
    QList<QWidget*> ignoredWidgets() const;

    // Registration of the switchers, in order; a dead entry is reused.
    void addSwitcher(WidgetActivationSwitcher* switcher);
    void removeSwitcher(WidgetActivationSwitcher* switcher);
    int switcherCount() const;

public slots:
    void handleFocusChanged(QWidget* old, QWidget* now);

private:
    WidgetActivationSwitcherQueue();

    bool ignores(QWidget* now) const;

    QList<QPointer<WidgetActivationSwitcher>> m_switchers;
    // Where each registered switcher sits, and the entries removeSwitcher
    // emptied, lowest first: every block of a text view registers its
    // switchers, and a scan of the list per registration was quadratic.
    QHash<WidgetActivationSwitcher*, qsizetype> m_switcherEntries;
    std::set<qsizetype> m_freeSwitcherEntries;
    QList<QPointer<QWidget>> m_ignoredWidgets;
};

} // namespace Orbel::UIUtil
