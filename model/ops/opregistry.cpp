/*
 * Finds the creator for an operation's element name or type id and makes a blank object with it.
 * Two tables back it, lower-case name to creator and id to that name, so a lookup by id goes
 * through both. The public functions first make sure that the operation families have registered,
 * so no caller has to start the registry itself.
 */
#include "model/ops/opregistry.h"

#include "model/modellog.h"
#include "model/ops/documentop.h"
#include "model/ops/documentpropertyop.h"
#include "model/ops/blobnodeoperations.h"
#include "model/ops/canvasnodeoperations.h"
#include "model/ops/contentoperations.h"
#include "model/ops/drawablenodeoperations.h"
#include "model/ops/ideanodeoperations.h"
#include "model/ops/layerednodeoperations.h"
#include "model/ops/linknodeoperations.h"
#include "model/ops/nodeoperations.h"
#include "model/ops/rootnodeoperations.h"
#include "model/ops/shapenodeoperations.h"
#include "model/ops/styleoperations.h"
#include "model/ops/textnodeoperations.h"

#include <QMap>

namespace Orbel::Document {

namespace {

// A static inside a function is built at the first call, so a registration made during static
// initialization of another source file still finds the table ready.
QMap<QString, OpCreator>& nameTable()
{
    static QMap<QString, OpCreator> table;
    return table;
}

QMap<int, QString>& idTable()
{
    static QMap<int, QString> table;
    return table;
}

// Every operation family registers itself through one function called here
// on the registry's first use: a family whose object file nothing else
// refers to would be dropped from the static library together with a
// registration of its own.
void ensureOperationFamilies()
{
    static bool registered = false;
    if (registered)
        return;
    // Set first: the families register through registerOpCreator.
    registered = true;
    registerNodeOperations();
    registerRootNodeOperations();
    registerShapeNodeOperations();
    registerBlobNodeOperations();
    registerStyleOperations();
    registerDocumentPropertyOperations();
    registerLayeredNodeOperations();
    registerDrawableNodeOperations();
    registerCanvasNodeOperations();
    registerIdeaNodeOperations();
    registerLinkNodeOperations();
    registerTextNodeOperations();
    registerContentOperations();
}

} // namespace

bool registerOpCreator(const QString& elementName, int typeId, OpCreator creator)
{
    // The families go in first, so an entry registered from outside them replaces theirs on a
    // clash.
    ensureOperationFamilies();
    const QString name = elementName.toLower();
    if (idTable().contains(typeId))
        qCWarning(lcModel, "registerOpCreator already have operation for id %d", typeId);
    if (nameTable().contains(name))
        qCWarning(lcModel, "registerOpCreator already have operation for name %s", qUtf8Printable(name));
    // Name and id are replaced separately. If id 3 moves from "a" to "b", createOpById(3) makes b
    // while "a" can still be created by name; if a name is registered again under a new id, both
    // ids make the newer class.
    nameTable().insert(name, creator);
    idTable().insert(typeId, name);
    return true;
}

std::unique_ptr<DocumentOp> createOpByName(const QString& name)
{
    ensureOperationFamilies();
    const OpCreator creator = nameTable().value(name, nullptr);
    return creator ? creator() : nullptr;
}

std::unique_ptr<DocumentOp> createOpById(int typeId)
{
    ensureOperationFamilies();
    const auto entry = idTable().constFind(typeId);
    if (entry == idTable().constEnd())
        return nullptr;
    return createOpByName(entry.value());
}

} // namespace Orbel::Document
