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

void UIWidgetRegistry::registerWidget(int kind, QObject* object, const QString& group, const QString& name,
                                      const QString& text, const QString& toolTip, const QString& whatsThis,
                                      const QKeySequence& shortcut, int feature1, int feature2, int feature3)
{
    if (!object)
        return;
    QString key = name + group;
    if (m_byKey.contains(key))
        return;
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
    for (int feature : {feature1, feature2, feature3})
        if (feature >= 0)
            record.requiredFeatures.append(feature);
    m_byKey.insert(key, entry);
    // An object registered under a second key keeps its first entry for the
    // destruction notice; the second key then stays until the lookup finds
    // the guarded pointer empty.
    if (!m_byObject.contains(object)) {
        m_byObject.insert(object, entry);
        connect(object, &QObject::destroyed, this, &UIWidgetRegistry::onUIWidgetDestroyed);
    }
}

void UIWidgetRegistry::registerMenu(QMenu* menu, const QString& group, const QString& name, int keyCode,
                                    int feature1, int feature2)
{
    if (!menu)
        return;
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

void UIWidgetRegistry::registerButton(int kind, QWidget* button, const QString& group, const QString& name,
                                      const QString& text, int feature1, int feature2, int feature3)
{
    if (!button)
        return;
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

QObject* UIWidgetRegistry::widgetByKey(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.cend() ? nullptr : it.value()->record.object.data();
}

int UIWidgetRegistry::kindByKey(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.cend() ? int(None) : it.value()->record.kind;
}

const UIWidgetRegistry::Record* UIWidgetRegistry::recordByKey(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.cend() ? nullptr : &it.value()->record;
}

void UIWidgetRegistry::onUIWidgetDestroyed(QObject* object)
{
    const auto it = m_byObject.find(object);
    if (it == m_byObject.end())
        return;
    m_byKey.remove(it.value()->key);
    m_byObject.erase(it);
}

} // namespace Orbel::OrbelBase
