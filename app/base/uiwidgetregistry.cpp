/*
 * Keeps one entry per key for menus, actions and widgets, with their texts, shortcut and required
 * features, and finds them again by key. The typed register methods all end in registerWidget,
 * which stores the entry and watches the object's destruction. A deferred entry starts with a
 * maker in place of an object; the first widgetByKey or recordByKey call runs it. Two further
 * maps, from object and from owner to entries, let onUIWidgetDestroyed drop the keys of whatever
 * goes away.
 */
#include "app/base/uiwidgetregistry.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace Orbel::OrbelBase {

UIWidgetRegistry::UIWidgetRegistry(QObject* parent)
    : QObject(parent)
{
}

UIWidgetRegistry::~UIWidgetRegistry() = default;

// Returns null and leaves the stored entry alone when the key is taken, so the first registration
// wins. For a deferred widget the object is still null at this stage.
std::shared_ptr<UIWidgetRegistry::Entry>
UIWidgetRegistry::addEntry(int kind, QObject* object, const QString& group, const QString& name, const QString& text,
                           const QString& toolTip, const QString& whatsThis, const QKeySequence& shortcut,
                           int feature1, int feature2, int feature3)
{
    // The name comes first and nothing separates the parts: name "Bold" in group "Text" gives
    // "BoldText".
    QString key = name + group;
    if (m_byKey.contains(key))
        return nullptr;
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    Record& record = entry->record;
    record.kind = kind;
    record.object = object;
    record.group = group;
    record.name = name;
    record.text = text;
    record.toolTip = toolTip;
    record.whatsThis = whatsThis;
    record.shortcut = shortcut;
    // A negative number means no requirement: 12, -1, -1 stores just 12.
    for (int feature : {feature1, feature2, feature3})
        if (feature >= 0)
            record.requiredFeatures.append(feature);
    m_byKey.insert(key, entry);
    return entry;
}

void UIWidgetRegistry::watch(QObject* object, const std::shared_ptr<Entry>& entry)
{
    // An object registered under a second key keeps its first entry for the
    // destruction notice; the second key then stays until the lookup finds
    // the guarded pointer empty.
    if (!m_byObject.contains(object)) {
        m_byObject.insert(object, entry);
        connect(object, &QObject::destroyed, this, &UIWidgetRegistry::onUIWidgetDestroyed);
    }
}

void UIWidgetRegistry::registerWidget(int kind, QObject* object, const QString& group, const QString& name,
                                      const QString& text, const QString& toolTip, const QString& whatsThis,
                                      const QKeySequence& shortcut, int feature1, int feature2, int feature3)
{
    // Rejected before a key is taken, so the name stays free for a later registration.
    if (!object)
        return;
    if (const auto entry = addEntry(kind, object, group, name, text, toolTip, whatsThis, shortcut, feature1,
                                    feature2, feature3))
        watch(object, entry);
}

void UIWidgetRegistry::registerDeferredWidget(int kind, QObject* owner, WidgetMaker make, const QString& group,
                                              const QString& name, const QString& text, const QString& toolTip,
                                              int feature1, int feature2, int feature3)
{
    if (!owner || !make)
        return;
    // Kind, texts and features are stored now, so kindByKey can answer before the widget exists.
    const auto entry = addEntry(kind, nullptr, group, name, text, toolTip, QString(), QKeySequence(), feature1,
                                feature2, feature3);
    if (!entry)
        return;
    entry->make = std::move(make);
    entry->owner = owner;
    // One destruction notice serves all of an owner's waiting entries. The test has to come before
    // the insert below, after which the owner would be found and the connection skipped.
    if (!m_waitingByOwner.contains(owner) && !m_byObject.contains(owner))
        connect(owner, &QObject::destroyed, this, &UIWidgetRegistry::onUIWidgetDestroyed);
    m_waitingByOwner.insert(owner, entry);
}

// False for an unknown key and once a lookup has run the maker. Asking never makes the widget.
bool UIWidgetRegistry::isDeferred(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    return it != m_byKey.cend() && bool(it.value()->make);
}

QObject* UIWidgetRegistry::objectOf(const std::shared_ptr<Entry>& entry)
{
    // No maker means registered directly or already made; the guarded pointer may be null by now.
    if (!entry->make)
        return entry->record.object.data();
    // Taken out before it runs, so a lookup of the same key from inside the maker gets null
    // instead of running it again.
    const WidgetMaker make = std::move(entry->make);
    // A moved-from callable need not be empty, and isDeferred tests for exactly that.
    entry->make = nullptr;
    // From here the widget's own destruction governs the key, not the owner's. Only this pair
    // goes; the owner's other waiting entries stay. It needs the owner, so it precedes the reset
    // below.
    m_waitingByOwner.remove(entry->owner, entry);
    entry->owner = nullptr;
    QObject* object = make();
    // A maker that yields nothing is not tried again: its key is dropped and can be registered
    // anew.
    if (!object) {
        m_byKey.remove(entry->key);
        return nullptr;
    }
    entry->record.object = object;
    watch(object, entry);
    return object;
}

void UIWidgetRegistry::registerMenu(QMenu* menu, const QString& group, const QString& name, int keyCode,
                                    int feature1, int feature2)
{
    // Tested here as well, because the menu is read before registerWidget can check it.
    if (!menu)
        return;
    // A key code of 0 records an empty shortcut. The texts are those of this moment; later changes
    // to the menu do not reach the record.
    registerWidget(Menu, menu, group, name, menu->title(), menu->toolTip(), menu->whatsThis(),
                   keyCode ? QKeySequence(keyCode) : QKeySequence(), feature1, feature2);
}

void UIWidgetRegistry::registerToolBar(QWidget* toolBar, const QString& group, const QString& name,
                                       const QString& text, int feature1, int feature2, int feature3)
{
    registerWidget(ToolBar, toolBar, group, name, text, QString(), QString(), QKeySequence(), feature1, feature2,
                   feature3);
}

void UIWidgetRegistry::registerComboBox(QWidget* comboBox, const QString& group, const QString& name,
                                        const QString& text, int feature1, int feature2, int feature3)
{
    registerWidget(ComboBox, comboBox, group, name, text, QString(), QString(), QKeySequence(), feature1,
                   feature2, feature3);
}

void UIWidgetRegistry::registerFontComboBox(QWidget* comboBox, const QString& group, const QString& name,
                                            const QString& text, int feature1, int feature2, int feature3)
{
    registerWidget(FontComboBox, comboBox, group, name, text, QString(), QString(), QKeySequence(), feature1,
                   feature2, feature3);
}

void UIWidgetRegistry::registerSpinBox(QWidget* spinBox, const QString& group, const QString& name, int feature1,
                                       int feature2, int feature3)
{
    if (!spinBox)
        return;
    // The box is seen only as a QWidget, so its text is read as a property; without such a
    // property the text is empty.
    registerWidget(SpinBox, spinBox, group, name, spinBox->property("text").toString(), spinBox->toolTip(),
                   spinBox->whatsThis(), QKeySequence(), feature1, feature2, feature3);
}

void UIWidgetRegistry::registerPlainWidget(QWidget* widget, const QString& group, const QString& name,
                                           int feature1, int feature2, int feature3)
{
    if (!widget)
        return;
    registerWidget(PlainWidget, widget, group, name, widget->property("text").toString(), widget->toolTip(),
                   widget->whatsThis(), QKeySequence(), feature1, feature2, feature3);
}

// The four action registrations differ only in the kind they pass here; texts and shortcut come
// from the action itself.
void UIWidgetRegistry::registerPlainAction(int kind, QAction* action, const QString& group, const QString& name,
                                           int feature1, int feature2, int feature3)
{
    if (!action)
        return;
    registerWidget(kind, action, group, name, action->text(), action->toolTip(), action->whatsThis(),
                   action->shortcut(), feature1, feature2, feature3);
}

void UIWidgetRegistry::registerAction(QAction* action, const QString& group, const QString& name, int feature1,
                                      int feature2, int feature3)
{
    registerPlainAction(PlainAction, action, group, name, feature1, feature2, feature3);
}

void UIWidgetRegistry::registerColorAction(QAction* action, const QString& group, const QString& name,
                                           int feature1, int feature2, int feature3)
{
    registerPlainAction(ColorAction, action, group, name, feature1, feature2, feature3);
}

void UIWidgetRegistry::registerCheckableAction(QAction* action, const QString& group, const QString& name,
                                               int feature1, int feature2, int feature3)
{
    registerPlainAction(CheckableAction, action, group, name, feature1, feature2, feature3);
}

void UIWidgetRegistry::registerTextColorAction(QAction* action, const QString& group, const QString& name,
                                               int feature1, int feature2, int feature3)
{
    registerPlainAction(TextColorAction, action, group, name, feature1, feature2, feature3);
}

// Shared by the button kinds that record a tool tip and shortcut; the text comes from the caller,
// not the button.
void UIWidgetRegistry::registerButton(int kind, QWidget* button, const QString& group, const QString& name,
                                      const QString& text, int feature1, int feature2, int feature3)
{
    if (!button)
        return;
    // A widget without a shortcut property records an empty sequence.
    const QKeySequence shortcut = button->property("shortcut").value<QKeySequence>();
    registerWidget(kind, button, group, name, text, button->toolTip(), button->whatsThis(), shortcut, feature1,
                   feature2, feature3);
}

void UIWidgetRegistry::registerHighlighterPenButton(QWidget* button, const QString& group, const QString& name,
                                                    const QString& text, int feature1, int feature2, int feature3)
{
    registerButton(HighlighterPenButton, button, group, name, text, feature1, feature2, feature3);
}

void UIWidgetRegistry::registerSpellMenuButton(QWidget* button, const QString& group, const QString& name,
                                               const QString& text, int feature1, int feature2, int feature3)
{
    registerButton(SpellMenuButton, button, group, name, text, feature1, feature2, feature3);
}

void UIWidgetRegistry::registerListStyleButton(QWidget* button, const QString& group, const QString& name,
                                               const QString& text, int feature1, int feature2, int feature3)
{
    registerButton(ListStyleButton, button, group, name, text, feature1, feature2, feature3);
}

void UIWidgetRegistry::registerIdeaStatusSelector(QWidget* button, const QString& group, const QString& name,
                                                  const QString& text, int feature1, int feature2, int feature3)
{
    registerWidget(IdeaStatusSelector, button, group, name, text, QString(), QString(), QKeySequence(), feature1,
                   feature2, feature3);
}

void UIWidgetRegistry::registerMenuButton(QWidget* button, const QString& group, const QString& name,
                                          const QString& text, int feature1, int feature2, int feature3)
{
    registerButton(MenuButton, button, group, name, text, feature1, feature2, feature3);
}

// The first lookup of a deferred key makes its widget. Null means an unknown key, a failed maker
// or an object already destroyed.
QObject* UIWidgetRegistry::widgetByKey(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    if (it == m_byKey.cend())
        return nullptr;
    // Making a deferred widget changes what the registry holds, not what it
    // answers.
    return const_cast<UIWidgetRegistry*>(this)->objectOf(it.value());
}

// Never runs a maker, unlike the other two lookups; an unknown key gives None.
int UIWidgetRegistry::kindByKey(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.cend() ? int(None) : it.value()->record.kind;
}

const UIWidgetRegistry::Record* UIWidgetRegistry::recordByKey(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    if (it == m_byKey.cend())
        return nullptr;
    // Held: the maker may drop the key from the hash.
    const std::shared_ptr<Entry> entry = it.value();
    // A null object alone is no failure: the second key of a destroyed object still has its
    // record. Null is returned only when the key is gone too, as after a failed maker.
    if (!const_cast<UIWidgetRegistry*>(this)->objectOf(entry) && !m_byKey.contains(key))
        return nullptr;
    // Points into the entry, so it stays valid only while the registry holds that entry; the local
    // shared pointer ends here.
    return &entry->record;
}

// The object is already being destroyed, so its address serves purely as a hash key. A second
// notice for it finds nothing left, which matters because an owner later registered as a widget
// can be connected twice.
void UIWidgetRegistry::onUIWidgetDestroyed(QObject* object)
{
    // An owner's widgets that were never made go with it.
    const QList<std::shared_ptr<Entry>> waiting = m_waitingByOwner.values(object);
    for (const std::shared_ptr<Entry>& entry : waiting)
        m_byKey.remove(entry->key);
    m_waitingByOwner.remove(object);
    const auto it = m_byObject.find(object);
    if (it == m_byObject.end())
        return;
    m_byKey.remove(it.value()->key);
    m_byObject.erase(it);
}

} // namespace Orbel::OrbelBase
