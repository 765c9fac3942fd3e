// IdeaNode: the size of the idea's shape, its radius and its subtree's, and
// fitting the shape to the title.
#include "model/idea/ideanode.h"

#include "model/node/placementchanges.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"

#include <algorithm>
#include <cmath>

namespace Orbel::Document {

namespace {

// What an idea without a shape measures.
constexpr double NoShapeSide = 100.0;

// Whether the map shows number labels, which the measured title carries.
bool numberLabelsShown(const IdeaNode* idea)
{
    const DocumentSettings* settings = idea->documentSettings();
    const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    return style && style->showNumberLabels();
}

// The title measured on the layer: with number labels shown on the map, the
// heading number and a blank before it (the blank stays when there is no
// number).
QString measuredTitle(const IdeaNode* idea, int layer)
{
    if (!numberLabelsShown(idea))
        return idea->title();
    return QStringLiteral("%1 %2").arg(idea->headingIdString(layer), idea->title());
}

// The title shape size on layer 0 and the shape radius, as
// titleShapeSize(0, true) and shapeRadius(true) give them. Without number
// labels both measure the plain title, so it is laid out once for the two.
void sizeAndRadius(const IdeaNode* idea, const ShapeLib::Shape* shape, QSizeF* size, double* radius)
{
    if (!shape || numberLabelsShown(idea)) {
        *size = idea->titleShapeSize(0, true);
        *radius = idea->shapeRadius(true);
        return;
    }
    ShapeLib::ShapeDrawData data(idea->wMatrix(), idea->title(), idea->font(), idea->titleLocation());
    shape->applyTitleLayout(1.0, &data);
    *size = data.size();
    *radius = shape->boundingRadius(&data);
}

} // namespace

ShapeLib::Shape* IdeaNode::shape() const
{
    return m_shape.data();
}

void IdeaNode::setShapePtr_p(ShapeLib::Shape* shape)
{
    m_shape = shape;
}

QSizeF IdeaNode::titleShapeSize(int layer, bool force) const
{
    if (!force && m_cachedTitleShapeSize.width() > 0 && m_cachedTitleShapeSize.height() > 0)
        return m_cachedTitleShapeSize;
    const ShapeLib::Shape* shape = m_shape.data();
    if (!shape)
        return QSizeF(NoShapeSide, NoShapeSide);
    ShapeLib::ShapeDrawData data(m_wMatrix, measuredTitle(this, layer), font(), m_titleLocation);
    shape->applyTitleLayout(1.0, &data);
    // The item size, title band included, as the shape's bounding radius
    // uses it.
    return data.size();
}

double IdeaNode::shapeRadius(bool recompute) const
{
    if (!recompute && m_cachedShapeRadius > 0)
        return m_cachedShapeRadius;
    const ShapeLib::Shape* shape = m_shape.data();
    if (!shape)
        return 0.0;
    ShapeLib::ShapeDrawData data(m_wMatrix, title(), font(), m_titleLocation);
    shape->applyTitleLayout(1.0, &data);
    return shape->boundingRadius(&data);
}

QRectF IdeaNode::rect(int layer, bool force) const
{
    const QSizeF size = titleShapeSize(layer, force);
    const UIUtil::Vec2D centre = position(layer);
    return QRectF(centre.x - size.width() / 2, centre.y - size.height() / 2, size.width(), size.height());
}

double IdeaNode::subtreeRadius(int layer) const
{
    const UIUtil::Vec2D centre = position(layer);
    double radius = m_cachedShapeRadius;
    const QList<const IdeaNode*> ideas = constSubtreeIdeas(layer, false);
    for (const IdeaNode* idea : ideas) {
        if (!idea)
            continue;
        const UIUtil::Vec2D at = idea->position(layer);
        const double candidate = idea->shapeRadius(false) + std::hypot(at.x - centre.x, at.y - centre.y);
        // A position that is no number covers nothing.
        if (std::isfinite(candidate))
            radius = std::max(radius, candidate);
    }
    return radius;
}

void IdeaNode::adjustShapeToFitTitle()
{
    const ShapeLib::Shape* shape = m_shape.data();
    if (m_fitTitle != Global::Enums::AdjustShape || !shape)
        return;
    ShapeLib::ShapeDrawData data(m_wMatrix, title(), font(), m_titleLocation);
    data.setFitTitleOption(m_fitTitle);
    if (!shape->fitTitle(&data))
        return;
    setWMatrix(data.transform());
    sizeAndRadius(this, m_shape.data(), &m_cachedTitleShapeSize, &m_cachedShapeRadius);
    notePlacementChange();
}

void IdeaNode::afterLoad()
{
    DrawableNode::afterLoad();
    sizeAndRadius(this, m_shape.data(), &m_cachedTitleShapeSize, &m_cachedShapeRadius);
    notePlacementChange();
}

} // namespace Orbel::Document
