// DocumentObj's metadata setters, statistics and stored resources.
#include "model/document/documentobj.h"

#include "core/util/pathutils.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "model/node/layerednode.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentpropertyop.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapeimage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <functional>
#include <limits>

namespace Orbel::Document {

namespace {

// Pushes an operation of class Op holding value unless the document's value
// is that already or there is no undo stack to take it.
template <typename Op, typename Value>
void pushPropertyChange(DocumentObj* document, const Value& value)
{
    // The setters below all end here, so a value is changed by an operation on the undo stack and
    // not by direct assignment. Setting the same value again leaves no entry to undo.
    DocumentUndoStack* stack = document->undoStack();
    if (!stack || Op::current(document) == value)
        return;
    stack->push(new Op(document, value));
}

// The first idea central on layer 0, a node before its children, children
// in their order; zombies are passed over with everything below them.
const IdeaNode* firstCentralIdea(const Node* node)
{
    // The search is depth first and goes down through nodes of every kind, so a central idea is
    // found below layered nodes and below ideas that are not central themselves.
    const QList<Node*> children = node->childNodes();
    for (Node* child : children) {
        if (!child || child->state() == Node::Zombie)
            continue;
        const IdeaNode* idea = ideaNodeCast(child);
        if (idea && idea->isCentral(0))
            return idea;
        if (const IdeaNode* found = firstCentralIdea(child))
            return found;
    }
    return nullptr;
}

// The text after the last "."; empty without one or when the name ends in it.
QString suffixOf(const QString& name)
{
    // Only the last dot counts: "scan.tar.gz" gives "gz", ".png" gives "png", and "scan." gives an
    // empty text.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The answer depends on the image format plugins Qt finds at run time, so the same document can
// give different image counts on two installations.
bool isReadableImageSuffix(const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray& format : formats) {
        if (QString::fromLatin1(format).compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Walks the resources' shapes, then their blobs, as the image counts see
// them: each embedded picture once with its size in bytes.
void forEachEmbeddedImage(const Node* resources, const std::function<void(qsizetype)>& visit)
{
    const QList<Node*> children = resources->childNodes();
    for (Node* child : children) {
        const ShapeNode* shapeNode = shapeNodeCast(child);
        if (!shapeNode || child->state() == Node::Zombie)
            continue;
        // A picture shape without an image is still visited, with size 0: it raises the count but
        // adds no bytes. For the others the size is that of the pixels in memory, so 100 x 100 at
        // 32 bits is 40,000 bytes, however small the stored file.
        if (const auto* image = dynamic_cast<const ShapeLib::ShapeImage*>(shapeNode->shape()))
            visit(image->image().isNull() ? 0 : image->image().sizeInBytes());
    }
    for (Node* child : children) {
        const auto* blob = dynamic_cast<const BlobNode*>(child);
        if (!blob || child->state() == Node::Zombie || blob->blob().isEmpty())
            continue;
        // The suffix of the title decides, the bytes are not looked at. The size here is that of
        // the stored data, unlike the pixel size taken for shapes.
        if (isReadableImageSuffix(suffixOf(blob->title())))
            visit(blob->blob().size());
    }
}

} // namespace

// readMetaData calls this setter and its neighbours too, after it has set the version, because
// their operations raise the version.
void DocumentObj::setTitle(const QString& title)
{
    pushPropertyChange<DocumentTitleChangeOp>(this, title);
}

void DocumentObj::setNotes(const QString& notes)
{
    pushPropertyChange<DocumentNotesChangeOp>(this, notes);
}

// Lists compare in order, so the same tags in another order count as a change.
void DocumentObj::setTags(const QStringList& tags)
{
    pushPropertyChange<DocumentTagsChangeOp>(this, tags);
}

void DocumentObj::setCategories(const QStringList& categories)
{
    pushPropertyChange<DocumentCategoriesChangeOp>(this, categories);
}

void DocumentObj::setPriority(int priority)
{
    pushPropertyChange<DocumentPriorityChangeOp>(this, priority);
}

void DocumentObj::setAuthor(const QString& author)
{
    pushPropertyChange<DocumentAuthorChangeOp>(this, author);
}

void DocumentObj::setEncoding(const QString& encoding)
{
    pushPropertyChange<DocumentEncodingChangeOp>(this, encoding);
}

void DocumentObj::setLanguage(const QString& language)
{
    pushPropertyChange<DocumentLanguageChangeOp>(this, language);
}

void DocumentObj::setIsAccessible(bool accessible)
{
    pushPropertyChange<DocumentAccessibleChangeOp>(this, accessible);
}

// Only ideas matter here: a document that holds nothing but shapes or settings is still empty.
bool DocumentObj::isEmpty() const
{
    return !m_root || ideaCount() == 0;
}

void DocumentObj::setFileName(const QString& fileName)
{
    // The name is stored before the early return, so clearing it works too and leaves the paths in
    // the ideas alone.
    DocLib::Doc::setFileName(fileName);
    if (fileName.isEmpty() || !m_root)
        return;
    // The root neither acts on the folder nor passes it on; the ideas live
    // below the document node.
    if (LayeredNode* layers = documentNode()) {
        // absolutePath has no file name and normally no closing separator: "/maps/plan.x" becomes
        // "/maps", and the next line passes "/maps/".
        const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
        layers->makePathsRelative(folder + QDir::separator());
    }
}

int DocumentObj::ideaCount() const
{
    return m_root ? m_root->countDescendants(Node::IdeaNodeType) : 0;
}

int DocumentObj::shapeCount() const
{
    return m_root ? m_root->countDescendants(Node::ShapeNodeType) : 0;
}

// Adds up the direct children of the document node only, whereas ideaCount asks for descendants of
// the root.
int DocumentObj::wordCount() const
{
    const LayeredNode* layers = documentNode();
    if (!layers)
        return 0;
    int count = 0;
    const QList<Node*> children = layers->childNodes();
    for (Node* child : children) {
        const IdeaNode* idea = ideaNodeCast(child);
        if (idea && idea->state() != Node::Zombie)
            count += idea->wordCount();
    }
    return count;
}

int DocumentObj::embeddedImageCount() const
{
    const Node* resources = resourcesNode();
    if (!resources)
        return 0;
    int count = 0;
    forEachEmbeddedImage(resources, [&count](qsizetype) { ++count; });
    return count;
}

int DocumentObj::embeddedImageBytes() const
{
    const Node* resources = resourcesNode();
    if (!resources)
        return 0;
    // The sum is kept in 64 bits and cut to the int range at the end: three pictures of
    // 1,000,000,000 bytes give 2,147,483,647 and not a negative number.
    qint64 bytes = 0;
    forEachEmbeddedImage(resources, [&bytes](qsizetype size) { bytes += size; });
    return int(qMin<qint64>(bytes, std::numeric_limits<int>::max()));
}

QString DocumentObj::captionFromCentralIdea() const
{
    const IdeaNode* central = m_root ? firstCentralIdea(m_root.data()) : nullptr;
    // The caption steps in only when no central idea exists; a central idea with an empty title
    // gives an empty text.
    return central ? central->title() : caption();
}

QString DocumentObj::suggestedFileName() const
{
    return Util::safeFileBaseName(captionFromCentralIdea(), false);
}

QString DocumentObj::addImage(const QString& name, const QImage& image)
{
    Node* resources = resourcesNode();
    if (image.isNull() || !resources)
        return QString();
    // The name that comes back, not the one asked for, is the key for the container and the
    // result, so callers must refer to the image by the returned name. An empty one means that
    // nothing was stored.
    const QString blobName = addImageToResources(resources, name, image);
    if (!blobName.isEmpty())
        ResourceContainer::addImage(blobName, image);
    return blobName;
}

QString DocumentObj::addData(const QString& name, const QByteArray& bytes)
{
    Node* resources = resourcesNode();
    if (!resources)
        return QString();
    // The name is split at its last dot: "scan.2.png" gives "scan.2" and "png", and a name without
    // a dot has an empty suffix. Unlike a null image in addImage, empty bytes are not turned away
    // here.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    const QString blobName = addBlobToResources(resources, base, suffix, bytes);
    if (!blobName.isEmpty())
        ResourceContainer::addData(blobName, bytes);
    return blobName;
}

} // namespace Orbel::Document
