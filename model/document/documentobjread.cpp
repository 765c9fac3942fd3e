// DocumentObj's reading of a parsed native document into its tree.
#include "model/document/documentobj.h"

#include "core/uiutil/valuetext.h"
#include "core/util/exception.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/nodetreereader.h"
#include "model/node/rootnode.h"
#include "model/settings/documentsettings.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace Orbel::Document {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("Orbel::Document::DocumentObj", text);
}

QStringList nonEmptyParts(const QString& text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// A parent's list of children only grows at its end, and a child that goes
// leaves its place empty: the children a read makes are those from the
// place after the last child living before it. A merge so tells the nodes it
// read from the open map's own without a set of every child of the map,
// made and looked up in two passes over a large map's children (close to a
// tenth of an import into a map of 10,000 ideas).
int placeAfterLastChild(const Node* parent)
{
    if (!parent)
        return 0;
    NodeVectorIterator it = parent->childIterator();
    it.toLast();
    return it.position() + 1;
}

// The children from the place on, in child order.
QList<Node*> childrenFrom(const Node* parent, int place)
{
    QList<Node*> later;
    NodeVectorIterator it = parent->childIterator();
    it.toLast();
    for (bool more = it.position() >= place; more; more = it.previous(0) && it.position() >= place)
        later.append(it.currentNode());
    std::reverse(later.begin(), later.end());
    return later;
}

// The children a refused merge made (those from the place on) go again,
// without an operation. One of them that bore the id of a child kept may
// have taken the parent's entry for that id: the child kept is filed under
// its id again.
void dropChildrenFrom(Node* parent, int place)
{
    if (!parent)
        return;
    QSet<QUuid> dropped;
    QList<Node*> kept;
    for (NodeVectorIterator it = parent->childIterator(); !it.atEnd(); it.next(0)) {
        Node* child = it.currentNode();
        if (!child)
            continue;
        if (it.position() < place) {
            kept.append(child);
        } else {
            dropped.insert(child->id());
            parent->deleteChild_p(child);
        }
    }
    if (dropped.isEmpty())
        return;
    for (Node* child : std::as_const(kept)) {
        if (dropped.contains(child->id()))
            child->assignId(child->id());
    }
}

} // namespace

void DocumentObj::readMetaData(const QDomElement& element, bool readIds)
{
    // A fixed order, whatever order the DOM keeps the attributes in: the
    // version first, so that the property operations raise it the same way
    // on every read.
    const auto has = [&element](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    if (has("contentver")) {
        const Util::VersionId version(text("contentver"));
        setVersion(version);
        setSnapshotVersion(version);
    }
    // A damaged id would leave the document unfindable for its operations.
    if (const QUuid id = QUuid::fromString(text("id")); readIds && !id.isNull())
        setUuid(id);
    if (has("author"))
        setAuthor(text("author"));
    if (has("title"))
        setTitle(text("title"));
    if (has("notes"))
        setNotes(text("notes"));
    if (has("language"))
        setLanguage(text("language"));
    if (has("accessible"))
        setIsAccessible(UIUtil::stringToBool(text("accessible")));
    if (has("tags"))
        setTags(nonEmptyParts(text("tags")));
    if (has("categories"))
        setCategories(nonEmptyParts(text("categories")));
    if (has("priority"))
        setPriority(UIUtil::stringToInt(text("priority")));
    if (has("autosave"))
        setAutoSaveEnabled(UIUtil::stringToBool(text("autosave")));
    if (has("locked"))
        setIsUserLocked(UIUtil::stringToBool(text("locked")));
}

void DocumentObj::readDom(const QDomDocument& document, bool asTemplate, bool allLayers, bool skipMetaData,
                          bool readIds, QList<Node*>* readList)
{
    if (!documentNode() || !documentSettings())
        return;

    m_mergedNodes.clear();
    // A merge (the open document keeps its own metadata) finishes only the
    // nodes it reads: the ones the document held were finished when they
    // were read, and a reference of theirs that happens to name an id of the
    // merged file means none of its new nodes.
    const int firstRead = skipMetaData ? placeAfterLastChild(documentNode()) : 0;
    const int firstReadResource = skipMetaData ? placeAfterLastChild(resourcesNode()) : 0;
    // Reads the tree, then finishes the nodes read.
    const auto readTree = [&] {
        QMap<QUuid, QUuid> idMap;
        bool foundRoot = false;
        for (QDomNode top = document.firstChild(); !top.isNull(); top = top.nextSibling()) {
            const QDomElement element = top.toElement();
            if (element.isNull())
                continue;
            if (element.tagName() == QLatin1String("Orbel"))
                foundRoot = true;
            if (!skipMetaData)
                readMetaData(element, readIds);

            createDefaultNodes();
            if (!m_root)
                throw Util::Exception(translated("Failed to find 'root' node in existing document."));
            m_root->setState(Node::Restoring);

            for (QDomElement child = NodeTreeReader::firstChildElement(element); !child.isNull();
                 child = NodeTreeReader::nextSiblingElement(child)) {
                const QString tag = child.tagName().toLower();
                if (tag == QLatin1String("node")) {
                    const QString title = child.attribute(QStringLiteral("title"));
                    if (title == QLatin1String("root")) {
                        NodeTreeReader::readNode(m_root.data(), child, &idMap, asTemplate, allLayers, skipMetaData,
                                                 readIds, readList);
                    } else if (title == QLatin1String("resources")) {
                        Node* resources = resourcesNode();
                        if (!resources)
                            throw Util::Exception(
                                translated("Failed to find 'resources' node in existing document."));
                        NodeTreeReader::readNode(resources, child, &idMap, asTemplate, allLayers, skipMetaData,
                                                 readIds, readList);
                    }
                } else if (tag == QLatin1String("documentsettings") && !skipMetaData) {
                    documentSettings()->readDom(child, DocumentSettings::AllStyleTypes);
                }
            }
        }
        if (!foundRoot)
            throw Util::Exception(translated("Failed to find 'Orbel' node when parsing XML"));

        LayeredNode* layers = documentNode();
        if (!layers)
            return;
        QList<Node*> read;
        if (skipMetaData) {
            read = childrenFrom(layers, firstRead);
            m_mergedNodes.reserve(m_mergedNodes.size() + read.size());
            for (Node* child : std::as_const(read))
                m_mergedNodes.append(child);
        }
        if (firstRead == 0) {
            if (readIds) {
                const NodeTreeReader::IdMapIndex index(idMap);
                layers->resolveIdsAfterLoad(idMap);
            }
            // Ideas find their shapes when their children are initialised: only
            // then do their measured sizes hold, so the measuring comes after.
            // Every link end found there is a change of the link: the layered
            // node passes on one notice for all of them.
            {
                layers->beginChangeBatch();
                const auto batch = qScopeGuard([layers] { layers->endChangeBatch(); });
                layers->initChildren();
            }
            layers->afterLoad();
            return;
        }
        // In the order the whole tree is finished in, child by child.
        const auto finish = [&read](const auto& step) {
            for (Node* node : std::as_const(read)) {
                if (node->state() != Node::Zombie)
                    step(node);
            }
        };
        if (readIds) {
            const NodeTreeReader::IdMapIndex index(idMap);
            finish([&idMap](Node* node) { node->resolveIdsAfterLoad(idMap); });
        }
        finish([](Node* node) { node->initChildren(); });
        finish([](Node* node) { node->afterLoad(); });
    };
    try {
        readTree();
    } catch (...) {
        // A merge the reader refuses leaves the open document as it was.
        if (skipMetaData) {
            m_mergedNodes.clear();
            const CanvasFitHold hold(canvasNode());
            dropChildrenFrom(documentNode(), firstRead);
            dropChildrenFrom(resourcesNode(), firstReadResource);
        }
        throw;
    }
}

} // namespace Orbel::Document
