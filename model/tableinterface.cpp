/*
 * Keeps one process-wide table factory and makes tables through it, so the model can create tables
 * without knowing their class.
 */
#include "model/tableinterface.h"

#include <QSize>
#include <QUuid>

#include <utility>

namespace Orbel::Document {

namespace {

TableFactory& registeredFactory()
{
    // Function-local, so it is constructed on first use, whatever the order of static
    // initialisation.
    static TableFactory factory;
    return factory;
}

} // namespace

TableInterface::TableInterface(QObject* parent)
    : QAbstractTableModel(parent)
{
}

TableInterface::~TableInterface() = default;

void setTableFactory(TableFactory factory)
{
    registeredFactory() = std::move(factory);
}

bool hasTableFactory()
{
    return bool(registeredFactory());
}

TableInterface* createTable(const QUuid& id, QObject* parent, const QSize& size)
{
    const TableFactory& factory = registeredFactory();
    return factory ? factory(id, parent, size) : nullptr;
}

} // namespace Orbel::Document
