// A document window's ribbon at its densest, for the window benchmarks: its
// registry holds one test widget or action for every key the ribbon tables
// name.
#pragma once

#include "app/base/uiwidgetregistry.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/ribbonservices.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonmanager.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QPointer>
#include <QSpinBox>

#include <memory>

namespace Orbel::Bench {

using Orbel::OrbelBase::UIWidgetRegistry;
using namespace Orbel::RibbonMan;

// Turns the ribbon tables into a key list, picks a widget kind for each key and registers one
// matching object per key in a test container that has its dock and ribbon managers in place.
// DenseWindow stops short of building the ribbon: a caller does that through createManagerUI or
// the manager itself. The destructor takes the built UI down again.
inline QStringList everyTableKey()
{
    QStringList keys;
    const auto add = [&keys](const RibbonSpec& spec) {
        if (!spec.head.isEmpty())
            keys.append(spec.head);
        for (const QString& token : spec.tokens) {
            if (!token.isEmpty() && token != QLatin1String("nextrow") && token != QLatin1String("nextcol"))
                keys.append(token);
        }
    };
    // An entry with a null spec ends each table.
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item)
        add(parseRibbonSpec(QString::fromLatin1(item->spec)));
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool)
        add(parseRibbonSpec(QString::fromLatin1(tool->spec)));
    // A key may stand in several specs, yet gets one object.
    keys.removeDuplicates();
    keys.removeAll(QStringLiteral("home"));
    return keys;
}

// The kind returned here decides which class the constructor below makes, so a new kind needs a
// branch there too, or it becomes a QAction. A key starting with gridline gives a spin box, an
// unlisted key a plain action.
inline int kindOf(const QString& key)
{
    if (key == QLatin1String("fontselectionedit"))
        return UIWidgetRegistry::FontComboBox;
    if (key == QLatin1String("fontsizesedit") || key == QLatin1String("datemodifiedcomboboxmindmapview"))
        return UIWidgetRegistry::ComboBox;
    if (key.startsWith(QLatin1String("gridline")) || key == QLatin1String("datemodifiedspinboxmindmapview"))
        return UIWidgetRegistry::SpinBox;
    return UIWidgetRegistry::PlainAction;
}

struct DenseWindow
{
    DenseWindow()
        : container(std::make_unique<Orbel::Test::RibbonTestContainer>())
        , window(std::make_unique<Orbel::Test::PlainMainWindow>())
    {
        container->setMainWindow(window.get());
        auto* dock = new Orbel::DockWidgetMan::DockWidgetManager(container.get());
        container->setDockWidgetManager(dock, dock);
        container->putManager(0, dock);
        manager = new RibbonManager(container.get());
        container->setRibbonManager(manager, manager);
        container->putManager(26, manager);
        // A hidden parent keeps the combo and spin boxes from showing over the window and deletes
        // them with it.
        auto* holder = new QWidget(window.get());
        holder->hide();
        for (const QString& key : everyTableKey()) {
            const int kind = kindOf(key);
            QObject* object = nullptr;
            if (kind == UIWidgetRegistry::FontComboBox)
                object = new QFontComboBox(holder);
            else if (kind == UIWidgetRegistry::ComboBox)
                object = new QComboBox(holder);
            else if (kind == UIWidgetRegistry::SpinBox)
                object = new QSpinBox(holder);
            else
                object = new QAction(key, window.get());
            // The cast gives null for combo and spin boxes; removing the nulls after the loop
            // leaves the plain actions.
            actions.append(qobject_cast<QAction*>(object));
            container->uiWidgetRegistry()->registerWidget(kind, object, QString(), key, key, QString(), QString(),
                                                          QKeySequence());
        }
        actions.removeAll(nullptr);
        window->resize(1600, 800);
    }
    // Runs while the members still exist; afterwards the window goes before the container, in
    // reverse order of declaration.
    ~DenseWindow() { container->destroyManagerUI(); }

    std::unique_ptr<Orbel::Test::RibbonTestContainer> container;
    std::unique_ptr<Orbel::Test::PlainMainWindow> window;
    QPointer<RibbonManager> manager;
    QList<QAction*> actions;
};

} // namespace Orbel::Bench
