#include "tables/tablesregistration.h"

#include "app/appenv.h"
#include "model/tableinterface.h"
#include "tables/model/table.h"
#include "tables/settings/tableeditsettingscontainer.h"

#include <QSize>
#include <QUuid>

namespace Orbel::TableLib {

void registerTablesLibrary()
{
    qRegisterMetaType<CellCoords>();
    qRegisterMetaType<CellRange>();
    Orbel::Document::setTableFactory([](const QUuid& id, QObject* parent, const QSize& size) {
        return static_cast<Orbel::Document::TableInterface*>(new Table(id, parent, size));
    });
    // The table editor's settings join the application environment, when it
    // is still to be made (a test may make it first and go without them).
    using Orbel::TableEditOptionsUI::TableEditSettingsContainer;
    if (Orbel::OrbelBase::AppEnv::hasInstance())
        return;
    Orbel::OrbelBase::AppEnv::registerSettingsModule(
        Orbel::TableEditOptionsUI::tableEditSettingsModuleOrder, &Orbel::TableEditOptionsUI::registerTableEditVariableDefs,
        [](Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) {
            return std::make_unique<TableEditSettingsContainer>(store, declarations);
        },
        [](Orbel::UIUtil::SettingsContainer* container) {
            if (auto* tableEdit = dynamic_cast<TableEditSettingsContainer*>(container))
                tableEdit->addDefaults(1);
        });
}

} // namespace Orbel::TableLib
