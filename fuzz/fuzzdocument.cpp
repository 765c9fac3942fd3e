/*
 * Supplies the set-up, the reading and the checks that document-reading fuzz targets share. The
 * start functions build on one another, from document services through map services to window
 * services, and a target needs one of them before it makes documents. Each read goes through
 * readInto, which turns a Util::Exception into a plain refusal, while a broken rule is printed to
 * stderr and ends in abort(), which libFuzzer records as a crash. The document opened beside the
 * others and its child count live for the whole process, so one input's side effects can be seen
 * afterwards.
 */
#include "fuzz/fuzzdocument.h"

#include "core/features/featuremanager.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/exception.h"
#include "format/docimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "fuzz/fuzzsupport.h"
#include "media/icons/cursordatabaseimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tables/tablesregistration.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Orbel::Fuzz {

namespace {

// Never deleted, like the application: libFuzzer ends the process with exit().
Document::DocumentObj* documentBeside = nullptr;
// The baseline that openDocumentBeside records and checkDocumentBesideUnchanged compares with.
int documentBesideChildren = 0;

// Counts direct children only. The -1 keeps a document without a document node apart from one
// whose node is empty, which gives 0.
int childCount(const Document::DocumentObj* document)
{
    return document->documentNode() ? int(document->documentNode()->childNodes().size()) : -1;
}

// False for a damaged file: a reported error, for which the caller of a read
// drops the document. Anything else escapes.
bool readInto(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName,
              Document::DocumentObj* document, bool merge = false)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // The importer takes the pointer by reference; the document stays ours.
    Document::DocumentObj* target = document;
    // What Import returns is not looked at: true means only that no Util::Exception was thrown.
    try {
        importer.Import(&buffer, fileName, target, merge);
    } catch (const Util::Exception&) {
        return false;
    }
    return true;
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

void startMapServices()
{
    // The widgets' application has to be made first: startDocumentServices calls
    // startGuiApplication again without a maker, and Qt allows one application object per process.
    startGuiApplication([](int& argc, char** argv) { new QApplication(argc, argv); });
    startDocumentServices();
    FeatureMan::FeatureManager::create();
}

void startWindowServices()
{
    startMapServices();
    IconDB::SVGIconDatabase::create(2);
    IconDB::MarkerDatabaseImpl::create();
    IconDB::CursorDatabaseImpl::create();
    IconDB::PixmapDatabaseImpl::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
}

Document::IdeaNode* makeRootAndChild(Document::DocumentObj* document)
{
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    Document::LayeredNode* map = document->documentNode();
    Document::IdeaNode* root = Document::createTextIdeaAt(map, 0, UIUtil::Vec2D(0, 0));
    root->setTitle(QStringLiteral("Root"));
    Document::IdeaNode* child = Document::createTextIdeaAt(map, 0, UIUtil::Vec2D(220, 60));
    child->setTitle(QStringLiteral("Child"));
    Document::addLinkBetween(map, 0, root->id(), child->id(), UIUtil::Vec2DList(), root->id());
    // Cleared last, so that none of the steps above can be undone by whatever uses the document
    // next.
    document->clearUndoStack();
    return child;
}

// Counts by recursion and includes the node itself, so a node with two childless children gives 3.
// The node must not be null.
int countNodes(const Document::Node* node)
{
    int count = 1;
    for (const Document::Node* child : node->childNodes())
        count += countNodes(child);
    return count;
}

// Needs a QApplication. The boxes are only marked for deletion here; flushDeletes is what destroys
// them.
void closeMessageBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            box->close();
            box->deleteLater();
        }
    }
}

void flushDeletes()
{
    // A deletion may post further ones (a node's children, a document's
    // tree); a bounded number of rounds empties them.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Refused or accepted, the outcome is ignored: the read itself is the test, and the document is
// destroyed on return.
void importIntoNewDocument(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName)
{
    auto document = std::make_unique<Document::DocumentObj>();
    readInto(importer, bytes, fileName, document.get());
}

void mergeIntoOpenDocument(Persistence::DocImporter& importer, const QByteArray& bytes, const QString& fileName)
{
    auto document = std::make_unique<Document::DocumentObj>();
    makeRootAndChild(document.get());
    Document::CanvasNode* canvas = document->canvasNode();
    // Fitted before the merge, so that the rectangle the merge grows starts from a whole fit;
    // otherwise the comparison below could differ for reasons older than the merge.
    for (int layer = 0; canvas && layer < canvas->layerCount(); ++layer)
        canvas->fitCanvasRectToIdeas(layer);
    // Taken over both trees, the map's and the resources', because a refused merge must leave
    // neither with added or missing nodes.
    const int before = countNodes(document->documentNode()) + countNodes(document->resourcesNode());
    if (!readInto(importer, bytes, fileName, document.get(), true)) {
        if (countNodes(document->documentNode()) + countNodes(document->resourcesNode()) != before) {
            std::fprintf(stderr, "a refused merge changed the open document\n");
            std::abort();
        }
        return;
    }
    // The merge grows the canvas fit by what it brought: every layer as a
    // fit over all the ideas gives it, to the bit.
    canvas = document->canvasNode();
    for (int layer = 0; canvas && layer < canvas->layerCount(); ++layer) {
        // Read before the fit on the next line, which replaces the rectangle.
        const QRectF merged = canvas->canvasRect(layer);
        canvas->fitCanvasRectToIdeas(layer);
        const QRectF scratch = canvas->canvasRect(layer);
        // Compared member by member because QRectF's own == tolerates small differences. Written
        // as a negated equality, the test also fails when a value is NaN.
        if (!(merged.x() == scratch.x() && merged.y() == scratch.y() && merged.width() == scratch.width()
              && merged.height() == scratch.height())) {
            std::fprintf(stderr, "the merged canvas on layer %d is not fitted as a whole fit fits it\n", layer);
            std::abort();
        }
    }
}

// The caller owns the document returned; null means the importer refused the bytes.
std::unique_ptr<Document::DocumentObj> openInNewDocument(Persistence::DocImporter& importer, const QByteArray& bytes,
                                                         const QString& fileName)
{
    auto document = std::make_unique<Document::DocumentObj>();
    if (!readInto(importer, bytes, fileName, document.get()))
        return nullptr;
    // As the document manager takes a document it has read: active with its
    // history held, then its default nodes.
    document->undoStack()->setActive(false);
    document->setState(Document::Node::Active);
    document->undoStack()->setActive(true);
    document->createDefaultNodes();
    return document;
}

QByteArray nativeText(Document::DocumentObj* document)
{
    Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("fuzz.vlod"), document)) {
        std::fprintf(stderr, "a read document was not written\n");
        std::abort();
    }
    return bytes;
}

// The reference is the text of the first read, not the input bytes, so whatever the first read
// drops or normalises is no failure. Only a difference between the first and the second read
// counts.
void checkSaveReadsBack(const QByteArray& bytes, const DocumentOpener& open, const DocumentSaver& save)
{
    std::unique_ptr<Document::DocumentObj> first = open(bytes);
    if (!first)
        return;
    // Taken before save() runs, so a save that alters the document it writes shows up as a
    // difference too.
    const QByteArray firstText = nativeText(first.get());
    std::unique_ptr<Document::DocumentObj> second = open(save(first.get()));
    if (!second) {
        std::fprintf(stderr, "the save of a read document does not open\n");
        std::abort();
    }
    const QByteArray secondText = nativeText(second.get());
    if (firstText == secondText)
        return;
    const QList<QByteArray> firstLines = firstText.split('\n');
    const QList<QByteArray> secondLines = secondText.split('\n');
    for (qsizetype i = 0; i < std::max(firstLines.size(), secondLines.size()); ++i) {
        if (firstLines.value(i) != secondLines.value(i)) {
            std::fprintf(stderr, "saving what a save reads changes line %lld:\n%s\n%s\n", static_cast<long long>(i + 1),
                         firstLines.value(i).constData(), secondLines.value(i).constData());
            break;
        }
    }
    std::abort();
}

void openDocumentBeside()
{
    if (documentBeside)
        return;
    documentBeside = new Document::DocumentObj();
    documentBeside->createDefaultNodes();
    documentBeside->setTitle(QStringLiteral("open"));
    documentBeside->setState(Document::Node::Active);
    // Comes after the title, nodes and state are set, since any of these might mark the document
    // dirty and the later check requires it clean.
    documentBeside->setClean();
    documentBesideChildren = childCount(documentBeside);
}

// Does nothing when no document was opened beside. Call it after each input's reads.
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
