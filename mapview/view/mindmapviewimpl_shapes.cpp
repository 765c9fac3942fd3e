// Shape choices of the map view: the shapes a chooser offers (the library's
// joined with the document's own), the one the selection shares, a shape by
// its id, and the style pop-ups' entries.
#include "mapview/view/mindmapviewimpl.h"

#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/shapenode.h"
#include "model/style/ideamapstyle.h"
#include "mapview/view/selectionwalk.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QUuid>

#include <algorithm>

namespace Orbel::MMView {

namespace {

// Class name first, then name, both case-sensitive.
bool sortsBefore(const ShapeLib::Shape* a, const ShapeLib::Shape* b)
{
    const QString classA = a->className();
    const QString classB = b->className();
    if (classA != classB)
        return classA < classB;
    return a->name() < b->name();
}

} // namespace

// Four lookups run in falling priority, each only while nothing has been found: library by id,
// document by id, library by definition, document by definition. Without a document the answer is
// null, even for a shape the library holds.
ShapeLib::Shape* MindmapViewImpl::findShape(const QUuid& id, const QStringList& definition) const
{
    const Document::Node* node = m_documentNode.data();
    if (!node)
        return nullptr;
    // Without a library instance the search still goes on through the document's own shapes.
    const ShapeLib::ShapesFactory* factory =
        ShapeLib::ShapesFactory::hasInstance() ? ShapeLib::ShapesFactory::Instance() : nullptr;
    ShapeLib::Shape* shape = factory && !id.isNull() ? factory->findShapeById(id) : nullptr;
    if (!shape && !id.isNull())
        shape = Document::findResourceShape(node, id);
    // An id match therefore wins even when the definition describes another shape.
    if (!shape && !definition.isEmpty() && factory)
        shape = factory->findShapeByAttributes(definition);
    if (!shape && !definition.isEmpty())
        shape = Document::findResourceShapeByAttributes(node, definition);
    return shape;
}

QList<ShapeLib::Shape*> MindmapViewImpl::availableShapes() const
{
    // The library's one unselectable shape, the image placeholder, stands in
    // for a missing picture and is no choice for the user.
    QList<ShapeLib::Shape*> shapes;
    if (ShapeLib::ShapesFactory::hasInstance())
        shapes = ShapeLib::ShapesFactory::Instance()->selectableShapes();
    if (!m_resourcesNode)
        return shapes;
    // The library's shapes are already in the list, so a document shape equal to one of them gives
    // way to the library's.
    for (Document::NodeVectorIterator it = m_resourcesNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::ShapeNode* node = Document::shapeNodeCast(it.currentNode());
        ShapeLib::Shape* shape = node ? node->shape() : nullptr;
        if (!shape || !shape->isSelectable())
            continue;
        // The comparison also covers document shapes appended earlier in this loop, so two equal
        // ones are listed once.
        const bool listed = std::any_of(shapes.cbegin(), shapes.cend(),
                                        [shape](const ShapeLib::Shape* known) { return known->isEqual(shape); });
        if (!listed)
            shapes.append(shape);
    }
    // An exchange sort: shapes equal in both keys keep the order its swaps
    // leave them in, which choosers have always shown.
    for (qsizetype c = 0; c < shapes.size(); ++c) {
        // Take B1 and B2 with equal keys, followed by A. The first pass swaps B1 with A, giving A,
        // B2, B1, and the equal pair stays reversed. A stable sort would give A, B1, B2 instead.
        for (qsizetype j = c + 1; j < shapes.size(); ++j) {
            if (sortsBefore(shapes.at(j), shapes.at(c)))
                shapes.swapItemsAt(c, j);
        }
    }
    return shapes;
}

// Null can mean that the selected ideas differ, as well as that no shape was found. The style's
// default answers when no idea is selected or the selected ones yield no shape.
ShapeLib::Shape* MindmapViewImpl::currentShape() const
{
    if (!m_documentNode || !m_ideaMapStyle || !m_resourcesNode)
        return nullptr;
    if (anySelectedIdea()) {
        ShapeLib::Shape* shared = nullptr;
        bool differ = false;
        forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
            const Document::IdeaNode* idea = Document::constIdeaNodeCast(node);
            if (!idea)
                return true;
            ShapeLib::Shape* shape = idea->shape();
            // While shared is null the next idea replaces it, so ideas without a shape at the head
            // of the walk are passed over.
            if (!shared) {
                shared = shape;
                return true;
            }
            differ = shape != shared;
            // Stopping at the first difference is needed, because differ is overwritten on each
            // visit: with shapes A, B, A a walk that went on would end with differ false.
            return !differ;
        });
        if (differ)
            return nullptr;
        if (shared)
            return shared;
    }
    const QUuid defaultNodeId = m_ideaMapStyle->defaultIdeaShapeUuid();
    // The default's id is tried first, among the document's resources. The name lookup below
    // serves when the id is null or leads to no shape node.
    if (!defaultNodeId.isNull()) {
        if (const Document::ShapeNode* node = Document::shapeNodeCast(m_resourcesNode->childById(defaultNodeId)))
            return node->shape();
    }
    return ShapeLib::ShapesFactory::hasInstance() ? ShapeLib::shapeByName(m_ideaMapStyle->defaultIdeaShapeName())
                                                  : nullptr;
}

// The empty definition limits findShape() to its two id lookups, so a null id gives null.
// Unselectable shapes are held back here, while findShape() itself returns them.
ShapeLib::Shape* MindmapViewImpl::availableShapeById(const QUuid& id) const
{
    ShapeLib::Shape* shape = findShape(id, QStringList());
    return shape && shape->isSelectable() ? shape : nullptr;
}

void MindmapViewImpl::fillIdeaStylePopup(QWidget* menu, int iconSize)
{
    addStyleEntries(menu, true, iconSize);
}

void MindmapViewImpl::addStyleEntries(QWidget* popup, bool ideas, int iconSize)
{
    if (!m_documentNode || !popup)
        return;
    const auto addEntry = [this, popup](QString text, const QUuid& id, const QIcon& icon) {
        // The popup is the action's parent and deletes it along with itself.
        auto* action = new QAction(popup);
        // Qt reads a single ampersand in an action's text as a mnemonic mark, so "R&D" is stored
        // as "R&&D" to show as typed. The text is taken by value, which leaves the caller's title
        // unchanged.
        action->setText(text.replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setIcon(icon);
        action->setData(id.toString());
        connect(action, &QAction::triggered, this, &MindmapViewImpl::stylePopupActivated);
        popup->addAction(action);
    };
    // The first entry carries the null id, which tells it apart from the style entries in
    // stylePopupActivated().
    addEntry(tr("default"), QUuid(), QIcon());
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::Node* node = it.currentNode();
        if (ideas) {
            const Document::IdeaNode* idea = Document::constIdeaNodeCast(node);
            if (!idea || !idea->isStyle())
                continue;
            QIcon icon;
            // A size of zero or less asks for entries without icons, as does an idea without a
            // shape.
            if (const ShapeLib::Shape* shape = idea->shape(); shape && iconSize > 0)
                icon = QIcon(QPixmap::fromImage(shape->iconImage(iconSize)));
            addEntry(idea->title(), idea->id(), icon);
        } else if (const Document::LinkNode* link = Document::constLinkNodeCast(node); link && link->isStyle()) {
            addEntry(link->title(), link->id(), QIcon());
        }
    }
}

} // namespace Orbel::MMView
