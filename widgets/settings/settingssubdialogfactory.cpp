#include "widgets/settings/settingssubdialogfactory.h"

namespace Orbel::OrbelUtil {

namespace {

// The one registry of the program. Slots of destroyed factories are left
// empty and reused, so the list never grows past the most factories alive
// at once.
QList<SettingsSubDialogFactory*>& registry()
{
    static QList<SettingsSubDialogFactory*> factories;
    return factories;
}

} // namespace

SettingsSubDialogFactory::SettingsSubDialogFactory()
{
    registerFactory();
}

SettingsSubDialogFactory::~SettingsSubDialogFactory()
{
    for (SettingsSubDialogFactory*& slot : registry()) {
        if (slot == this)
            slot = nullptr;
    }
}

void SettingsSubDialogFactory::registerFactory()
{
    QList<SettingsSubDialogFactory*>& factories = registry();
    for (SettingsSubDialogFactory*& slot : factories) {
        if (!slot) {
            slot = this;
            return;
        }
    }
    factories.append(this);
}

void SettingsSubDialogFactory::dialogClosing()
{
}

QList<SettingsSubDialogFactory*> SettingsSubDialogFactory::factories(bool optionsPages)
{
    QList<SettingsSubDialogFactory*> result;
    for (SettingsSubDialogFactory* factory : std::as_const(registry())) {
        if (factory && factory->isOptionsPage() == optionsPages)
            result.append(factory);
    }
    return result;
}

} // namespace Orbel::OrbelUtil
