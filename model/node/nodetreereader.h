#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QUuid>

#include <cstring>

class QDomElement;
class QDomNode;

namespace Orbel::Document {

class Node;
struct DomAttribute;

// Reads a node tree from its native XML through the DOM. Node's part of a
// node's element is its "title" and "id" attributes and one child node for
// each child element whose lower-case tag names a node class: "node"
// (the existing "document" or "resources" child), "nodes" (a clipboard's
// list, read into the same node), "canvas" (the existing canvas or a new
// one), "blob", "shape", "link" and the nine idea kinds ("text",
// "hyperlink", ...). Other elements are skipped. New children are made
// undoably and are Restoring while they read.
//
// With renewIds false every node takes the id written in the file; with it
// set every node keeps its new id. Either way the id map records, for each
// id read, the id of the node that stands for it; an id written twice fails
// the whole read.
//
// The file comes from outside: nesting deeper than ReadNestingGuard's limit
// and more than MaxNodeCount new nodes fail the read. Every failure is a
// Util::Exception; the nodes made until then stay in the tree.
class NodeTreeReader
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::Document::Node)

public:
    static constexpr int MaxNodeCount = 200000;

    // Reads node from its element: Node's part and the class's own part
    // (the class's readDom), in the order the class needs, then the same for
    // every child made. The entry for callers: it reads any node class,
    // whether or not the class's reader calls Node's.
    static void readNode(Node* node, const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate,
                         bool allLayers, bool skipMetaData, bool renewIds, QList<Node*>* readList);

    // Node's part alone; Node::readDom runs it. Within one read it runs at
    // most once per node and element.
    static void readNodePart(Node* node, const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate,
                             bool allLayers, bool skipMetaData, bool renewIds, QList<Node*>* readList);

    // While one lives on this thread, the element of every child node read
    // is taken out of its parent element once the child is read, so that
    // the DOM of a large file shrinks while its nodes are made instead of
    // being held whole until the end. For callers that own the DOM and read
    // it once (opening a file).
    class ElementRelease
    {
    public:
        ElementRelease();
        ~ElementRelease();
        ElementRelease(const ElementRelease&) = delete;
        ElementRelease& operator=(const ElementRelease&) = delete;
    };

    // While one lives on this thread, new child nodes are made directly
    // instead of through undoable operations: the same nodes, without an
    // operation per node, its id lookups and the version it raises. For
    // callers that clear the history after the read and set the document's
    // version themselves (opening a file).
    class DirectCreation
    {
    public:
        DirectCreation();
        ~DirectCreation();
        DirectCreation(const DirectCreation&) = delete;
        DirectCreation& operator=(const DirectCreation&) = delete;
    };
    // Whether a DirectCreation scope lives on this thread: the class readers
    // then store what would only go through an operation without one too.
    static bool createsDirectly();

    // An id as a key of the read's hashes. Qt's hash of an id joins its
    // parts by exclusive or alone: ids that count up (as files written by
    // other tools may hold them) fill runs of neighbouring buckets, which a
    // table that tries the next bucket on a collision walks, so that each
    // look-up in a large file's ids took time in proportion to their number.
    // This hash spreads every bit of the id over the whole hash.
    struct IdKey
    {
        QUuid id;
        friend bool operator==(const IdKey& a, const IdKey& b) noexcept { return a.id == b.id; }
        friend size_t qHash(const IdKey& key, size_t seed) noexcept
        {
            const auto mix = [](quint64 x) {
                x ^= x >> 33;
                x *= 0xff51afd7ed558ccdULL;
                x ^= x >> 33;
                x *= 0xc4ceb9fe1a85ec53ULL;
                return x ^ (x >> 33);
            };
            const quint64 high = (quint64(key.id.data1) << 32) | (quint64(key.id.data2) << 16) | key.id.data3;
            quint64 low = 0;
            std::memcpy(&low, key.id.data4, sizeof low);
            return size_t(mix(mix(high ^ quint64(seed)) ^ low));
        }
    };

    // While one lives on this thread, mappedId() answers for the id map it
    // was made with from a hash instead of the map's tree, whose look-ups
    // chase a pointer per level through a large document's whole map. The
    // map must not change while it lives.
    class IdMapIndex
    {
    public:
        explicit IdMapIndex(const QMap<QUuid, QUuid>& idMap);
        ~IdMapIndex();
        IdMapIndex(const IdMapIndex&) = delete;
        IdMapIndex& operator=(const IdMapIndex&) = delete;

    private:
        friend class NodeTreeReader;
        const QMap<QUuid, QUuid>* m_map;
        QHash<IdKey, QUuid> m_index;
        IdMapIndex* m_previous;
    };
    // What idMap maps id to, or nullptr when it holds no entry for it.
    static const QUuid* mappedId(const QMap<QUuid, QUuid>& idMap, const QUuid& id);

    // Where the readers of a document find the child elements of an element
    // while the text below it is still being parsed: a reader that builds
    // the DOM as it is read hands each child out once it is whole, so that
    // the whole tree is never held at once. While one is installed on this
    // thread, firstChildElement() and nextSiblingElement() ask it; without
    // one they walk the DOM as it stands.
    class ChildSource
    {
    public:
        ChildSource();
        virtual ~ChildSource();
        ChildSource(const ChildSource&) = delete;
        ChildSource& operator=(const ChildSource&) = delete;

        // The first child element of parent, or the element's next sibling
        // element, null after the last. Each comes with its whole subtree,
        // except a "Node" element: its attributes are there, its children
        // come through the source as it is read.
        virtual QDomElement firstChildOf(const QDomNode& parent) = 0;
        virtual QDomElement nextSiblingOf(const QDomElement& element) = 0;
        // The attributes of an element the source has just built, in the
        // order of the text, when it still knows them; false otherwise.
        virtual bool attributesOf(const QDomNode& element, QList<DomAttribute>* attributes) const;
    };
    // Installs source on this thread for the scope's life.
    class ChildSourceScope
    {
    public:
        explicit ChildSourceScope(ChildSource* source);
        ~ChildSourceScope();
        ChildSourceScope(const ChildSourceScope&) = delete;
        ChildSourceScope& operator=(const ChildSourceScope&) = delete;

    private:
        ChildSource* m_previous;
    };
    // The source installed on this thread, or none.
    static ChildSource* childSource();
    static QDomElement firstChildElement(const QDomNode& parent);
    static QDomElement nextSiblingElement(const QDomElement& element);
};

} // namespace Orbel::Document
