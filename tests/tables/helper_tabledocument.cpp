/*
 * Builds a document with one table idea through the real creation path, so that the undo history
 * is the document's own. The start and stop functions frame its use: the table library must be
 * registered before an idea can make its table.
 */
#include "tests/tables/helper_tabledocument.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/tableinterface.h"
#include "tables/model/table.h"
#include "tables/tablesregistration.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/roundtripfixture.h"

#include <QCoreApplication>
#include <QEvent>

namespace Orbel::Test {

void startTableDocumentServices()
{
    startRoundTripServices();
    Orbel::TableLib::registerTablesLibrary();
}

void stopTableDocumentServices()
{
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

TableDocument::TableDocument(int rows, int columns)
    : document(std::make_unique<Orbel::Document::DocumentObj>())
{
    using namespace Orbel::Document;
    document->createDefaultNodes();
    document->setState(Node::Active);
    idea = createIdeaUndoable(IdeaNodeTypes::Table, document->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0));
    // QSize takes the width first: the default 20 rows and 8 columns become QSize(8, 20).
    if (Orbel::TableLib::Table* live = table())
        live->setSize(QSize(columns, rows));
    // Drops steps left by the set-up, so a test counts from zero.
    history()->clear();
}

TableDocument::~TableDocument()
{
    // The pointer goes before the document it points into.
    idea = nullptr;
    document.reset();
    flushDeferredDeletes();
}

Orbel::TableLib::Table* TableDocument::table() const
{
    return idea ? qobject_cast<Orbel::TableLib::Table*>(idea->ensureTable()) : nullptr;
}

Orbel::Document::DocumentUndoStack* TableDocument::history() const
{
    return document->undoStack();
}

} // namespace Orbel::Test
