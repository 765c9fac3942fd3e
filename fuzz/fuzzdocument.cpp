#include "fuzz/fuzzdocument.h"

#include "core/util/exception.h"
#include "format/docimporter.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tables/tablesregistration.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Orbel::Fuzz {

namespace {

// Never deleted, like the application: libFuzzer ends the process with exit().
Document::DocumentObj* documentBeside = nullptr;
int documentBesideChildren = 0;

int childCount(const Document::DocumentObj* document)
{
    return document->documentNode() ? int(document->documentNode()->childNodes().size()) : -1;
}

} // namespace

void startDocumentServices()
{
    startGuiApplication();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    // Table ideas read their tables through the real table.
    TableLib::registerTablesLibrary();
}

void flushDeletes()
{
    // A deletion may post further ones (a node's children, a document's
    // tree); a bounded number of rounds empties them.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void importIntoNewDocument(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName)
{
    auto document = std::make_unique<Document::DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    // The importer takes the pointer by reference; the document stays ours.
    Document::DocumentObj* target = document.get();
    try {
        importer.Import(&buffer, fileName, target, false);
    } catch (const Util::Exception&) {
        // A damaged file is a reported error; the caller drops the document.
    }
}

void openDocumentBeside()
{
    if (documentBeside)
        return;
    documentBeside = new Document::DocumentObj();
    documentBeside->createDefaultNodes();
    documentBeside->setTitle(QStringLiteral("open"));
    documentBeside->setState(Document::Node::Active);
    documentBeside->setClean();
    documentBesideChildren = childCount(documentBeside);
}

void checkDocumentBesideUnchanged()
{
    if (!documentBeside)
        return;
    if (documentBeside->title() != QLatin1String("open") || documentBeside->isDirty()
        || childCount(documentBeside) != documentBesideChildren) {
        std::fprintf(stderr, "reading a file changed another open document\n");
        std::abort();
    }
}

} // namespace Orbel::Fuzz
