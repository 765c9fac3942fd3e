#include "model/node/nodetreereader.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/valuetext.h"
#include "core/util/exception.h"
#include "core/util/uuidkey.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/modellog.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/domattributes.h"
#include "model/node/node.h"
#include "model/node/shapenode.h"
#include "model/ops/readnestingguard.h"

#include <QDomElement>
#include <QDomNode>
#include <QPair>
#include <QRandomGenerator>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

struct ReadArguments
{
    QMap<QUuid, QUuid>* idMap;
    bool asTemplate;
    bool allLayers;
    bool skipMetaData;
    bool renewIds;
    QList<Node*>* readList;
};

// An id read and the id of the node that took it, with the id's place in
// QUuid's order (the variant, then data1, data2, data3 and data4): the
// unsigned fields, each after the last, order as one number of their bits.
struct Entry
{
    int variant;
    quint64 fields;
    quint64 tail;
    QUuid fileId;
    QUuid nodeId;
};

bool entryBefore(const Entry& a, const Entry& b)
{
    return std::tie(a.variant, a.fields, a.tail) < std::tie(b.variant, b.fields, b.tail);
}

// The ids in QUuid's order. A comparison sort of tens of thousands of ids
// was a large part of what a read spends on them: the entries are spread
// into buckets by the highest bits in which the ids differ (random ids
// differ in their first bits, numbered ones in their last), in order, and
// each bucket, a few entries, is sorted alone.
std::vector<Entry> orderedEntries(const Util::UuidHash<QUuid>& ids)
{
    std::vector<Entry> entries;
    entries.reserve(std::size_t(ids.size()));
    for (auto entry = ids.constBegin(); entry != ids.constEnd(); ++entry) {
        const QUuid& id = entry.key();
        quint64 tail = 0;
        for (const uchar byte : id.data4)
            tail = tail << 8 | byte;
        const quint64 fields = quint64(id.data1) << 32 | quint64(id.data2) << 16 | id.data3;
        entries.push_back({ int(id.variant()), fields, tail, id, entry.value() });
    }
    if (entries.size() < 64) {
        std::sort(entries.begin(), entries.end(), entryBefore);
        return entries;
    }
    // The key of the bucket: the variant first, then the bits of the two
    // words from the highest one in which any two entries differ.
    const Entry& first = entries.front();
    int variants = 0;
    quint64 fieldBits = 0;
    quint64 tailBits = 0;
    for (const Entry& entry : entries) {
        variants |= entry.variant != first.variant;
        fieldBits |= entry.fields ^ first.fields;
        tailBits |= entry.tail ^ first.tail;
    }
    if (variants != 0) {
        std::sort(entries.begin(), entries.end(), entryBefore);
        return entries;
    }
    // About one bucket per entry, as a power of two.
    const int bucketBits = std::min(20, std::max(1, int(std::bit_width(entries.size())) - 1));
    const auto bucketOf = [&](const Entry& entry) -> std::size_t {
        if (fieldBits != 0) {
            const int top = int(std::bit_width(fieldBits));
            // The bits below the top one, with the tail's first bits when
            // the fields run out.
            if (top >= bucketBits)
                return std::size_t((entry.fields >> (top - bucketBits)) & ((quint64(1) << bucketBits) - 1));
            const int fromTail = bucketBits - top;
            return std::size_t((entry.fields & ((quint64(1) << top) - 1)) << fromTail | entry.tail >> (64 - fromTail));
        }
        const int top = int(std::bit_width(tailBits));
        const int shift = std::max(0, top - bucketBits);
        return std::size_t((entry.tail >> shift) & ((quint64(1) << bucketBits) - 1));
    };
    std::vector<quint32> starts((std::size_t(1) << bucketBits) + 1, 0);
    for (const Entry& entry : entries)
        ++starts[bucketOf(entry) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<Entry> ordered(entries.size());
    std::vector<quint32> next(starts.begin(), starts.end() - 1);
    for (Entry& entry : entries)
        ordered[next[bucketOf(entry)]++] = std::move(entry);
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        if (starts[b + 1] - starts[b] > 1)
            std::sort(ordered.begin() + starts[b], ordered.begin() + starts[b + 1], entryBefore);
    }
    return ordered;
}

// What one read (a top-level call and everything it reads) shares.
struct ReadSession
{
    // Stands in for the id map when the caller gives none, so that the
    // duplicate check still covers the whole read.
    QMap<QUuid, QUuid> ownIdMap;
    // The (node, element) pairs whose Node's part has been read.
    QList<QPair<const Node*, QDomNode>> nodePartsRead;
    int newNodes = 0;

    // The ids read by this session, for the id map they go into: a large
    // read checked and inserted each id through the map's tree, comparing
    // ids at every level. They are checked in a hash and go into the map
    // in its own order when the session ends, before anyone looks them up.
    QMap<QUuid, QUuid>* pendingMap = nullptr;
    bool pendingMapWasEmpty = false;
    Util::UuidHash<QUuid> pendingIds;

    bool hasReadId(const QMap<QUuid, QUuid>* map, const QUuid& id) const
    {
        if (map == pendingMap && pendingIds.contains(id))
            return true;
        return !(map == pendingMap && pendingMapWasEmpty) && map->contains(id);
    }
    void recordId(QMap<QUuid, QUuid>* map, const QUuid& fileId, const QUuid& nodeId)
    {
        if (map != pendingMap) {
            flushIds();
            pendingMap = map;
            pendingMapWasEmpty = map->isEmpty();
        }
        pendingIds.insert(fileId, nodeId);
    }
    void flushIds()
    {
        if (pendingMap && !pendingIds.isEmpty()) {
            // Any order gives the same map; the map's own (QUuid's, which
            // compares the variants first) makes each insertion a step from
            // the last.
            std::vector<Entry> entries = orderedEntries(pendingIds);
            if (pendingMap->isEmpty()) {
                // Each id goes in after the last one: a single comparison
                // each, where the map's own insertion with a hint compares
                // twice, and again once the entry is made.
                std::map<QUuid, QUuid> ordered;
                for (const Entry& entry : entries)
                    ordered.emplace_hint(ordered.end(), entry.fileId, entry.nodeId);
                *pendingMap = QMap<QUuid, QUuid>(std::move(ordered));
            } else {
                auto hint = pendingMap->constEnd();
                for (const Entry& entry : entries)
                    hint = pendingMap->insert(hint, entry.fileId, entry.nodeId);
            }
        }
        pendingIds.clear();
        pendingMap = nullptr;
    }

    bool hasReadNodePart(const Node* node, const QDomNode& element) const
    {
        return nodePartsRead.contains(qMakePair(node, element));
    }
};

// Reading runs on one thread at a time per tree; each thread has its own.
thread_local ReadSession* currentSession = nullptr;
// How many NodeTreeReader::ElementRelease scopes live on this thread.
thread_local int elementReleaseDepth = 0;
// How many NodeTreeReader::DirectCreation scopes live on this thread.
thread_local int directCreationDepth = 0;
// The child source installed on this thread, if any.
thread_local NodeTreeReader::ChildSource* installedSource = nullptr;
// The id map index made last on this thread, if any.
thread_local NodeTreeReader::IdMapIndex* installedIndex = nullptr;

// Takes the element of a node that has been read out of its parent element;
// the element and its subtree go once nothing refers to them any more.
void releaseElement(const QDomNode& parent, const QDomNode& child)
{
    if (elementReleaseDepth <= 0)
        return;
    QDomNode owner = parent;
    owner.removeChild(child);
}

// Opens a session when none is open and closes the one it opened.
class SessionScope
{
public:
    SessionScope()
    {
        if (!currentSession) {
            m_own = std::make_unique<ReadSession>();
            currentSession = m_own.get();
        }
    }
    ~SessionScope()
    {
        if (m_own) {
            m_own->flushIds();
            currentSession = nullptr;
        }
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

    ReadSession& session() const { return *currentSession; }

private:
    std::unique_ptr<ReadSession> m_own;
};

Util::Exception readFailure(const char* message)
{
    return Util::Exception(NodeTreeReader::tr(message));
}

// The tags of new nodes and the message when one cannot be made.
struct NewNodeTag
{
    const char* tag;
    int ideaKind; // 0: not an idea
    const char* failure;
};

constexpr NewNodeTag newNodeTags[] = {
    { "blob", 0, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'blob' node") },
    { "text", IdeaNodeTypes::Text, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'text' node") },
    { "hyperlink", IdeaNodeTypes::Hyperlink,
      QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'hyperlink' node") },
    { "toc", IdeaNodeTypes::TOC, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'table of contents' node") },
    { "bibliography", IdeaNodeTypes::Bib,
      QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'bibliography' node") },
    { "reference", IdeaNodeTypes::BibRef,
      QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'reference' node") },
    { "table", IdeaNodeTypes::Table, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'table' node") },
    { "lot", IdeaNodeTypes::LOT, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'list of tables' node") },
    { "image", IdeaNodeTypes::Image, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'image' node") },
    { "loi", IdeaNodeTypes::LOI, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'list of images' node") },
    { "link", 0, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'link' node") },
    { "shape", 0, QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'shape' node") },
};

// Whether the tag, lower-case or ASCII, is the key (a lower-case ASCII
// literal) as the tag's lower-case form would be: the ASCII capitals of the
// tag are compared as their small letters.
bool isTag(QStringView tag, QLatin1String key)
{
    if (tag.size() != key.size())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        char16_t c = tag[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != char16_t(key[i].unicode()))
            return false;
    }
    return true;
}

const NewNodeTag* findNewNodeTag(QStringView tag)
{
    for (const NewNodeTag& entry : newNodeTags) {
        if (isTag(tag, QLatin1String(entry.tag)))
            return &entry;
    }
    return nullptr;
}

// A random (version 4) id for a node made while reading, which keeps it
// when its element has no id or the ids are renewed. QUuid::createUuid()
// asks the system's generator for every id, a hardware instruction or a
// system call of microseconds: a read of 50,000 ideas spent a quarter of a
// second on ids the file's replace at once. The global generator is seeded
// from the system's and is as unlikely to repeat one.
QUuid newNodeId()
{
    quint32 words[4];
    QRandomGenerator::global()->fillRange(words);
    return QUuid(words[0], ushort(words[1]), ushort(((words[1] >> 16) & 0x0FFF) | 0x4000),
                 uchar((words[2] & 0x3F) | 0x80), uchar(words[2] >> 8), uchar(words[2] >> 16), uchar(words[2] >> 24),
                 uchar(words[3]), uchar(words[3] >> 8), uchar(words[3] >> 16), uchar(words[3] >> 24));
}

// A new child of the type made without an operation, as its operation's
// redo makes it.
Node* createChildDirectly(Node* parent, int type)
{
    const QUuid id = newNodeId();
    parent->createChild_p(type, id);
    return parent->childById(id);
}

Node* createNewNode(Node* parent, const NewNodeTag& entry)
{
    if (directCreationDepth > 0) {
        const QLatin1String tag(entry.tag);
        if (entry.ideaKind != 0) {
            const int type = IdeaNodeTypes::nodeTypeOfIdeaType(entry.ideaKind);
            return ideaNodeCast(createChildDirectly(parent, type != 0 ? type : Node::TextIdeaType));
        }
        if (tag == QLatin1String("blob"))
            return createChildDirectly(parent, Node::BlobNodeType);
        if (tag == QLatin1String("shape"))
            return createChildDirectly(parent, Node::ShapeNodeType);
        return createChildDirectly(parent, Node::LinkNodeType);
    }
    if (entry.ideaKind != 0)
        return createIdea(parent, entry.ideaKind);
    const QLatin1String tag(entry.tag);
    if (tag == QLatin1String("blob"))
        return createBlobNode(parent);
    if (tag == QLatin1String("shape"))
        return createShapeNode(parent, QString());
    return LinkNode::createLink(parent);
}

void countNewNode(ReadSession& session)
{
    if (++session.newNodes > NodeTreeReader::MaxNodeCount) {
        throw Util::Exception(
            NodeTreeReader::tr("The document has more than %1 nodes and cannot be read.").arg(NodeTreeReader::MaxNodeCount));
    }
}

void readNodeWith(Node* node, const QDomNode& element, const ReadArguments& args)
{
    NodeTreeReader::readNode(node, element, args.idMap, args.asTemplate, args.allLayers, args.skipMetaData,
                             args.renewIds, args.readList);
}

void readAttributes(Node* node, const QDomNode& element, const ReadArguments& args)
{
    const QList<DomAttribute> attributes = domAttributes(element);
    for (const DomAttribute& attribute : attributes) {
        if (isAttribute(attribute.name, "title")) {
            node->setTitle_p(attribute.value);
        } else if (isAttribute(attribute.name, "id")) {
            const QUuid fileId = domUuid(attribute.value);
            if (fileId.isNull()) {
                // Nothing can refer to it; the node keeps the id it has.
                qCWarning(lcModel, "NodeTreeReader: ignored the id \"%s\" of a %s node",
                          qUtf8Printable(attribute.value.left(64)), qUtf8Printable(node->typeName()));
                continue;
            }
            if (currentSession->hasReadId(args.idMap, fileId)) {
                throw Util::Exception(
                    NodeTreeReader::tr("Document contains multiple instances of the same UUID %1 of type %2")
                        .arg(fileId.toString(QUuid::WithBraces), node->typeName()));
            }
            currentSession->recordId(args.idMap, fileId, node->id());
            if (!args.renewIds)
                node->setId_p(fileId);
        }
    }
}

void readExistingChild(Node* node, const QDomElement& child, const ReadArguments& args)
{
    const QString title = child.attribute(QStringLiteral("title"));
    Node* existing = nullptr;
    if (title == QLatin1String("document")) {
        existing = node->childByTitle(title, Node::LayeredNodeType, true);
        if (!existing)
            throw readFailure(QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'document' node"));
    } else if (title == QLatin1String("resources")) {
        existing = node->childByTitle(title, Node::PlainNodeType, true);
        if (!existing)
            throw readFailure(QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'resources' node"));
    } else {
        return;
    }
    readNodeWith(existing, child, args);
}

void readCanvasChild(Node* node, const QDomElement& child, const ReadArguments& args, ReadSession& session)
{
    Node* canvas = node->childByTitle(QStringLiteral("canvas"), Node::CanvasNodeType, true);
    if (!canvas) {
        countNewNode(session);
        canvas = directCreationDepth > 0 ? canvasNodeCast(createChildDirectly(node, Node::CanvasNodeType))
                                         : Node::createCanvasNode(node);
    }
    if (!canvas)
        throw readFailure(QT_TRANSLATE_NOOP("Orbel::Document::Node", "Failed to find 'canvas' node"));
    readNodeWith(canvas, child, args);
    // The canvas is found by its title: one stored under another would be
    // a canvas nothing finds, and the document would get a second one.
    if (canvas->title() != QLatin1String("canvas"))
        canvas->setTitle_p(QStringLiteral("canvas"));
    if (canvas->parentNode() == node)
        emit node->childReady(canvas->id());
}

void readNewChild(Node* node, const QDomElement& child, const NewNodeTag& entry, const ReadArguments& args,
                  ReadSession& session)
{
    countNewNode(session);
    Node* made = createNewNode(node, entry);
    if (!made)
        throw readFailure(entry.failure);
    made->setState(Node::Restoring);
    readNodeWith(made, child, args);
    if (made->parentNode() == node)
        emit node->childReady(made->id());
}

// The element's name for isTag(): as it stands when it is ASCII (the
// writer's tags, "Text" and "Link" among them, need no lower-case copy;
// isTag() folds their capitals), else in lower case as QString::toLower()
// gives it, through the case tables.
QString comparableTag(const QDomElement& element)
{
    QString tag = element.tagName();
    for (const QChar c : std::as_const(tag)) {
        if (c.unicode() >= 0x80)
            return tag.toLower();
    }
    return tag;
}

void readChildren(Node* node, const QDomNode& element, const ReadArguments& args, ReadSession& session)
{
    QDomElement next;
    for (QDomElement child = NodeTreeReader::firstChildElement(element); !child.isNull(); child = next) {
        const QString tag = comparableTag(child);
        bool release = true;
        if (isTag(tag, QLatin1String("nodes"))) {
            readNodeWith(node, child, args);
            release = false;
        } else if (isTag(tag, QLatin1String("node"))) {
            readExistingChild(node, child, args);
        } else if (isTag(tag, QLatin1String("canvas"))) {
            readCanvasChild(node, child, args, session);
        } else if (const NewNodeTag* entry = findNewNodeTag(tag)) {
            readNewChild(node, child, *entry, args, session);
        } else {
            release = false;
        }
        // Taken after the child is read (a child source may hand out an
        // element whose text is still being parsed) and before it is
        // released from the element, which ends its siblings.
        next = NodeTreeReader::nextSiblingElement(child);
        if (release)
            releaseElement(element, child);
    }
}

} // namespace

NodeTreeReader::ElementRelease::ElementRelease()
{
    ++elementReleaseDepth;
}

NodeTreeReader::ElementRelease::~ElementRelease()
{
    --elementReleaseDepth;
}

NodeTreeReader::DirectCreation::DirectCreation()
{
    ++directCreationDepth;
}

NodeTreeReader::DirectCreation::~DirectCreation()
{
    --directCreationDepth;
}

bool NodeTreeReader::createsDirectly()
{
    return directCreationDepth > 0;
}

NodeTreeReader::ChildSource::ChildSource() = default;

NodeTreeReader::ChildSource::~ChildSource() = default;

bool NodeTreeReader::ChildSource::attributesOf(const QDomNode&, QList<DomAttribute>*) const
{
    return false;
}

NodeTreeReader::IdMapIndex::IdMapIndex(const QMap<QUuid, QUuid>& idMap)
    : m_map(&idMap)
    , m_previous(installedIndex)
{
    m_index.reserve(idMap.size());
    for (auto entry = idMap.constBegin(); entry != idMap.constEnd(); ++entry)
        m_index.insert(entry.key(), entry.value());
    installedIndex = this;
}

NodeTreeReader::IdMapIndex::~IdMapIndex()
{
    installedIndex = m_previous;
}

const QUuid* NodeTreeReader::mappedId(const QMap<QUuid, QUuid>& idMap, const QUuid& id)
{
    if (installedIndex && installedIndex->m_map == &idMap && installedIndex->m_index.size() == idMap.size()) {
        const auto entry = installedIndex->m_index.constFind(id);
        return entry != installedIndex->m_index.constEnd() ? &entry.value() : nullptr;
    }
    const auto entry = idMap.constFind(id);
    return entry != idMap.constEnd() ? &entry.value() : nullptr;
}

NodeTreeReader::ChildSource* NodeTreeReader::childSource()
{
    return installedSource;
}

NodeTreeReader::ChildSourceScope::ChildSourceScope(ChildSource* source)
    : m_previous(installedSource)
{
    installedSource = source;
}

NodeTreeReader::ChildSourceScope::~ChildSourceScope()
{
    installedSource = m_previous;
}

QDomElement NodeTreeReader::firstChildElement(const QDomNode& parent)
{
    return installedSource ? installedSource->firstChildOf(parent) : parent.firstChildElement();
}

QDomElement NodeTreeReader::nextSiblingElement(const QDomElement& element)
{
    return installedSource ? installedSource->nextSiblingOf(element) : element.nextSiblingElement();
}

void NodeTreeReader::readNode(Node* node, const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate,
                              bool allLayers, bool skipMetaData, bool renewIds, QList<Node*>* readList)
{
    if (!node)
        return;
    const SessionScope scope;
    ReadSession& session = scope.session();
    // Node's part and each class's readDom go through the same attributes.
    const DomAttributeReuse attributeReuse;
    const ReadNestingGuard nesting;
    if (nesting.tooDeep()) {
        throw Util::Exception(
            tr("The document's nodes are nested deeper than %1 levels and cannot be read.").arg(ReadNestingGuard::MaxDepth));
    }
    if (!idMap)
        idMap = &session.ownIdMap;
    // A layered node's layers must be in place before its children are
    // made, so its own part comes first; every other class reads its own
    // values after Node's part (a blob registers its picture under the title).
    // A class reader that calls Node's itself finds it read already, or
    // reads it at the point it chooses.
    if (!node->isOfType(Node::LayeredNodeType))
        readNodePart(node, element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);
    node->readDom(element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);
    readNodePart(node, element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);
    session.nodePartsRead.removeOne(qMakePair(static_cast<const Node*>(node), element));
}

void NodeTreeReader::readNodePart(Node* node, const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate,
                                  bool allLayers, bool skipMetaData, bool renewIds, QList<Node*>* readList)
{
    if (!node)
        return;
    const SessionScope scope;
    ReadSession& session = scope.session();
    if (session.hasReadNodePart(node, element))
        return;
    session.nodePartsRead.append(qMakePair(static_cast<const Node*>(node), element));
    const ReadArguments args{ idMap ? idMap : &session.ownIdMap, asTemplate, allLayers, skipMetaData, renewIds,
                              readList };
    readAttributes(node, element, args);
    readChildren(node, element, args, session);
}

} // namespace Orbel::Document
