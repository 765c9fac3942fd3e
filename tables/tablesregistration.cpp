#include "tables/tablesregistration.h"

#include "model/tableinterface.h"
#include "tables/model/table.h"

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
}

} // namespace Orbel::TableLib
