// CanvasNode: the layout services the canvas offers the rest of the program:
// fitting and sizing the canvas rect, the search for a free spot and the
// rotation-centre idea of each layer.
#include "model/node/canvasnode.h"

#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "model/idea/ideanode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/placementchanges.h"
#include "model/settings/documentoptionscontainer.h"

#include <QList>
#include <QPointer>
#include <QPointF>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

// Canvas sides at or beyond this are taken for a broken setting.
constexpr double MaxCanvasSide = 100000.0;
// The margin around the ideas of a fitted rect.
constexpr double FitMargin = 100.0;
// Tries of each of the random walk and the random spots.
constexpr int RandomTries = 50;
// The random draws cover the same range as the C library's rand().
constexpr quint32 DrawRange = 32768;
constexpr double DrawMax = 32767.0;

// The next multiple of 200 at or above the side.
double snappedSide(double side)
{
    const double steps = std::trunc(side / 200.0);
    return side == steps * 200.0 ? side : 200.0 * (steps + 1.0);
}

QSizeF snappedSize(const QSizeF& size)
{
    return QSizeF(snappedSide(size.width()), snappedSide(size.height()));
}

bool isShownOn(const IdeaNode* idea, int layer)
{
    return idea->state() != Node::Zombie && idea->isVisible(layer) && !idea->isCollapsed(layer);
}

bool hasLayer(const IdeaNode* idea, int layer)
{
    return layer >= 0 && layer < idea->layerCount();
}

UIUtil::Vec2D scaledDirection(UIUtil::Vec2D vector, double length)
{
    vector.normalize();
    vector.scale(length);
    return vector;
}

UIUtil::Vec2D sum(const UIUtil::Vec2D& a, const UIUtil::Vec2D& b, double factor)
{
    return UIUtil::Vec2D(a.x + factor * b.x, a.y + factor * b.y);
}

QVector2D toVector(const UIUtil::Vec2D& point)
{
    return QVector2D(float(point.x), float(point.y));
}

// An idea's rect on each of the layers where it shows, united with what is
// fitted so far. sized turns false for an idea shown without a stored title
// shape size.
void uniteShown(const IdeaNode* idea, const QList<int>& layers, QList<QRectF>& fitted, bool* sized = nullptr)
{
    if (!idea || idea->state() == Node::Zombie)
        return;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const int layer = layers.at(i);
        if (!isShownOn(idea, layer))
            continue;
        if (sized) {
            const QSizeF stored = idea->cachedTitleShapeSize();
            if (!(stored.width() > 0 && stored.height() > 0))
                *sized = false;
        }
        const QRectF rect = idea->rect(layer, false);
        // An idea at a position that is no number would stretch the
        // canvas without end.
        if (std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right())
            && std::isfinite(rect.bottom()))
            fitted[i] = fitted.at(i).united(rect);
    }
}

// The layers' fits in one walk over the ideas: on a large map the walk's
// cost is reaching each idea at all, far more than reading its rect once
// more. Not yet widened by the margin.
QList<QRectF> shownIdeasRects(const Node* parent, const QList<int>& layers, bool* sized = nullptr)
{
    QList<QRectF> fitted(layers.size());
    for (Node* child : parent->childNodesOfType(Node::IdeaNodeType))
        uniteShown(constIdeaNodeCast(child), layers, fitted, sized);
    return fitted;
}

QList<int> layersUpTo(int count)
{
    QList<int> layers;
    layers.reserve(count);
    for (int layer = 0; layer < count; ++layer)
        layers.append(layer);
    return layers;
}

} // namespace

// Canvas rect -----------------------------------------------------------

void CanvasNode::fitCanvasRectToIdeas(int layer)
{
    fitLayers({ layer });
}

void CanvasNode::fitLayers(const QList<int>& layers)
{
    const Node* parent = parentNode();
    if (!parent || layers.isEmpty())
        return;
    QList<QRectF> fitted;
    // The children that came after the merge began, in their order; none
    // when those before them changed.
    std::optional<std::vector<const IdeaNode*>> added;
    if (m_mergeFit && !m_mergeFit->dropped) {
        NodeVectorIterator it = parent->childIterator();
        it.toLast();
        std::vector<const IdeaNode*> later;
        bool more = it.position() > m_mergeFit->lastPlace;
        while (more) {
            if (it.currentMatches(Node::IdeaNodeType))
                later.push_back(constIdeaNodeCast(it.currentNode()));
            more = it.previous(0) && it.position() > m_mergeFit->lastPlace;
        }
        const bool before = m_mergeFit->lastPlace < 0
                                ? it.position() <= 0 && !m_mergeFit->lastChild
                                : it.position() == m_mergeFit->lastPlace && it.currentNode() == m_mergeFit->lastChild;
        if (before) {
            std::reverse(later.begin(), later.end());
            added = std::move(later);
        } else {
            m_mergeFit->dropped = true;
        }
    }
    if (added && std::all_of(layers.cbegin(), layers.cend(),
                             [this](int layer) { return layer >= 0 && layer < m_mergeFit->fitted.size(); })) {
        fitted.reserve(layers.size());
        for (const int layer : layers)
            fitted.append(m_mergeFit->fitted.at(layer));
        for (const IdeaNode* idea : std::as_const(*added))
            uniteShown(idea, layers, fitted);
    } else if (std::all_of(layers.cbegin(), layers.cend(),
                           [this](int layer) { return layer >= 0 && layer < layerCount(); })) {
        const QList<QRectF> every = fitsOfEveryLayer(parent);
        fitted.reserve(layers.size());
        for (const int layer : layers)
            fitted.append(every.at(layer));
    } else {
        fitted = shownIdeasRects(parent, layers);
    }
    for (qsizetype i = 0; i < layers.size(); ++i)
        setCanvasRect_p(layers.at(i), fitted.at(i).adjusted(-FitMargin, -FitMargin, FitMargin, FitMargin));
}

void CanvasNode::startMergeFit(int layer)
{
    m_mergeFit.reset();
    const Node* parent = parentNode();
    if (!parent)
        return;
    auto fit = std::make_unique<MergeFit>();
    fit->fitted = fitsOfEveryLayer(parent);
    NodeVectorIterator it = parent->childIterator();
    it.toLast();
    fit->lastPlace = it.position();
    fit->lastChild = fit->lastPlace >= 0 ? it.currentNode() : nullptr;
    m_mergeFit = std::move(fit);
    if (layer >= 0 && layer < m_mergeFit->fitted.size())
        setCanvasRect_p(layer, m_mergeFit->fitted.at(layer).adjusted(-FitMargin, -FitMargin, FitMargin, FitMargin));
    else
        fitCanvasRectToIdeas(layer);
}

QList<QRectF> CanvasNode::fitsOfEveryLayer(const Node* parent)
{
    // Read before the walk: a change made meanwhile (on another thread)
    // leaves what is kept stale.
    const quint64 changes = placementChangeCount();
    const int layers = layerCount();
    if (m_keptFit && m_keptFit->parent == parent && m_keptFit->changes == changes
        && m_keptFit->fitted.size() == layers)
        return m_keptFit->fitted;
    bool sized = true;
    QList<QRectF> fitted = shownIdeasRects(parent, layersUpTo(layers), &sized);
    if (sized)
        m_keptFit.reset(new KeptFit{ parent, changes, fitted });
    else
        m_keptFit.reset();
    return fitted;
}

void CanvasNode::addMergedIdeas(const QList<Node*>& nodes)
{
    if (!m_mergeFit)
        return;
    m_mergeFit->merged.reserve(m_mergeFit->merged.size() + nodes.size());
    for (const Node* node : nodes)
        m_mergeFit->merged.insert(node);
}

void CanvasNode::dropMergeFit()
{
    if (m_mergeFit)
        m_mergeFit->dropped = true;
}

void CanvasNode::endMergeFit()
{
    m_mergeFit.reset();
}

void CanvasNode::noteIdeaChange(const QUuid& id)
{
    if (!m_mergeFit || m_mergeFit->dropped)
        return;
    const Node* idea = siblingById(id);
    if (!idea || (idea->state() == Node::Active && !m_mergeFit->merged.contains(idea)))
        m_mergeFit->dropped = true;
}

CanvasMergeFit::CanvasMergeFit(CanvasNode* canvas, int layer)
    : m_canvas(canvas)
{
    if (canvas)
        canvas->startMergeFit(layer);
}

CanvasMergeFit::~CanvasMergeFit()
{
    if (m_canvas)
        m_canvas->endMergeFit();
}

void CanvasNode::holdFitToIdeas()
{
    ++m_fitHolds;
}

void CanvasNode::releaseFitToIdeas()
{
    if (m_fitHolds <= 0 || --m_fitHolds > 0)
        return;
    fitLayers(std::exchange(m_pendingFitLayers, {}));
}

CanvasFitHold::CanvasFitHold(CanvasNode* canvas)
    : m_canvas(canvas)
{
    if (canvas)
        canvas->holdFitToIdeas();
}

CanvasFitHold::~CanvasFitHold()
{
    if (m_canvas)
        m_canvas->releaseFitToIdeas();
}

void CanvasNode::requestFitToIdeas(int layer)
{
    if (m_fitHolds <= 0)
        fitCanvasRectToIdeas(layer);
    else if (!m_pendingFitLayers.contains(layer))
        m_pendingFitLayers.append(layer);
}

void CanvasNode::setCanvasSize(int layer, const QSizeF& size)
{
    const QSizeF snapped = snappedSize(size);
    const QRectF rect = canvasRect(layer);
    if (snapped == rect.size() || snapped.width() >= MaxCanvasSide || snapped.height() >= MaxCanvasSide)
        return;
    const QPointF centre = rect.center();
    setCanvasRect_p(layer, QRectF(centre.x() - snapped.width() / 2, centre.y() - snapped.height() / 2,
                                  snapped.width(), snapped.height()));
}

void CanvasNode::fetchSettings(Node* node)
{
    if (!node || !node->documentSettings() || !UIUtil::SettingsVariableContainerSingleton::hasInstance())
        return;
    UIUtil::SettingsVariableContainerSingleton* store = UIUtil::SettingsVariableContainerSingleton::Instance();
    const DocumentOptionsContainer options(store, store->declarationTable());
    const QSizeF size(options.initialCanvasWidth(), options.initialCanvasHeight());
    for (int layer = 0; layer < layerCount(); ++layer)
        setCanvasSize(layer, size);
}

// Free spots ------------------------------------------------------------

IdeaNode* CanvasNode::ideaIntersecting(int layer, const QVector2D& point, double size, int typeMask) const
{
    const Node* parent = parentNode();
    if (!parent)
        return nullptr;
    // The square hangs from the point rather than being centred on it.
    const QRectF square(point.x(), point.y(), size, size);
    const QList<Node*> children = parent->childNodesOfType(IdeaNodeType);
    for (Node* child : children) {
        IdeaNode* idea = ideaNodeCast(child);
        if (idea && (idea->type() & typeMask) == typeMask && isShownOn(idea, layer)
            && idea->rect(layer, false).intersects(square))
            return idea;
    }
    return nullptr;
}

void CanvasNode::setSearchSeed(qint64 seed)
{
    m_searchSeed = seed;
}

UIUtil::Vec2D CanvasNode::findFreePosition(int layer, const QVector2D& start, double spacing,
                                           const UIUtil::Vec2D& direction)
{
    if (spacing == 0.0)
        spacing = 100.0;
    const UIUtil::Vec2D d = scaledDirection(direction, spacing);
    const UIUtil::Vec2D n = scaledDirection(direction.perpendicular(), spacing);
    const QRectF r = canvasRect(layer);
    const UIUtil::Vec2D p0 = start.x() == 0.0F && start.y() == 0.0F
                                 ? UIUtil::Vec2D(r.left() + r.width() * 0.5, r.top() + r.height() * 0.5)
                                 : UIUtil::Vec2D(start.x(), start.y());
    const auto isFree = [this, layer, spacing](const UIUtil::Vec2D& spot) {
        return !ideaIntersecting(layer, toVector(spot), spacing, IdeaNodeType);
    };

    UIUtil::Vec2D c = sum(p0, d, 2.0);
    if (isFree(c))
        return c;

    // Beyond the first candidate the spots are drawn at random, within the
    // rect widened by half the spacing on every side.
    m_random.seed(quint32(m_searchSeed >= 0 ? m_searchSeed : QTime::currentTime().msec()));
    const double h = spacing * 0.5;
    const auto isOutside = [&r, h](const UIUtil::Vec2D& spot) {
        return spot.x < r.left() - h || spot.x > r.right() + h || spot.y < r.top() - h || spot.y > r.bottom() + h;
    };
    UIUtil::Vec2D last = c;
    for (int step = 0; step < RandomTries; ++step) {
        switch (m_random.bounded(DrawRange) % 4) {
        case 0:
            c = sum(last, d, 1.0);
            break;
        case 1:
            c = sum(last, d, -1.0);
            break;
        case 2:
            c = sum(last, n, 1.0);
            break;
        default:
            c = sum(last, n, -1.0);
            break;
        }
        if (isOutside(c)) {
            c = last;
            continue;
        }
        last = c;
        if (isFree(c))
            return c;
    }
    for (int attempt = 0; attempt < RandomTries; ++attempt) {
        const double x = r.left() + m_random.bounded(DrawRange) / DrawMax * r.width();
        const double y = r.top() + m_random.bounded(DrawRange) / DrawMax * r.height();
        const UIUtil::Vec2D spot(x, y);
        if (!isOutside(spot) && isFree(spot))
            return spot;
    }
    return p0;
}

UIUtil::Vec2D CanvasNode::freePositionNear(int layer, const IdeaNode* idea)
{
    UIUtil::Vec2D direction(1.0, 0.0);
    QVector2D start;
    if (idea) {
        // Away from the parent: the idea's direction points towards it.
        const UIUtil::Vec2D towardsParent = idea->directionFromParent(layer, true);
        direction = UIUtil::Vec2D(-towardsParent.x, -towardsParent.y);
        if (hasLayer(idea, layer))
            start = toVector(idea->position(layer));
    } else {
        const QPointF centre = canvasRect(layer).center();
        start = QVector2D(float(centre.x()), float(centre.y()));
    }
    return findFreePosition(layer, start, 100.0, direction);
}

// Rotation centre -------------------------------------------------------

void CanvasNode::chooseRotationCenterIdea(int layer)
{
    const IdeaNode* chosen = nullptr;
    int best = 0;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, parentNode()); !it.atEnd(); it.next(0)) {
        const IdeaNode* idea = constIdeaNodeCast(it.currentNode());
        if (!idea || !isShownOn(idea, layer))
            continue;
        const int count = idea->connectedIdeaCount(layer, nullptr);
        if (!chosen || count > best) {
            chosen = idea;
            best = count;
        }
    }
    setRotationCenterIdeaId(layer, chosen ? chosen->id() : QUuid());
}

QVector2D CanvasNode::rotationCenter(int layer) const
{
    const QUuid ideaId = rotationCenterIdeaId(layer);
    const Node* parent = parentNode();
    if (ideaId.isNull() || !parent)
        return QVector2D();
    const IdeaNode* idea = constIdeaNodeCast(parent->findDescendantById(ideaId));
    if (!idea || !hasLayer(idea, layer))
        return QVector2D();
    return toVector(idea->position(layer));
}

// Listening to the ideas ------------------------------------------------

void CanvasNode::handleSiblingRegistered(const QUuid& id)
{
    IdeaNode* idea = parentNode() ? ideaNodeCast(siblingById(id)) : nullptr;
    if (!idea)
        return;
    // A read idea is announced when it is made and again once it is read:
    // the second time finds the canvas joined to it already.
    CanvasNode* following = idea->m_followingCanvas.data();
    if (following == this)
        return;
    if (!following) {
        // The idea tells the canvas itself, ahead of its signals' listeners,
        // as the first connections to those signals were heard: no
        // connection per idea.
        idea->m_followingCanvas = this;
        return;
    }
    // A second canvas among the same ideas listens as any listener does.
    connect_p(idea, SIGNAL(collapsedChanged(QUuid,int,bool)), this,
              SLOT(handleIdeaCollapsedChanged(QUuid,int,bool)));
    connect_p(idea, SIGNAL(visibilityChanged(QUuid,int,bool)), this,
              SLOT(handleIdeaVisibilityChanged(QUuid,int,bool)));
    connect_p(idea, SIGNAL(setAsRotationCenter(QUuid,int)), this, SLOT(handleIdeaSetAsRotationCenter(QUuid,int)));
}

void CanvasNode::handleSiblingDeleted(const QUuid& id)
{
    if (!parentNode())
        return;
    noteIdeaChange(id);
    for (int layer = 0; layer < layerCount(); ++layer) {
        requestFitToIdeas(layer);
        if (rotationCenterIdeaId(layer) == id)
            chooseRotationCenterIdea(layer);
    }
}

void CanvasNode::handleIdeaCollapsedChanged(const QUuid& id, int layer, bool)
{
    noteIdeaChange(id);
    requestFitToIdeas(layer);
}

void CanvasNode::handleIdeaVisibilityChanged(const QUuid& id, int layer, bool)
{
    noteIdeaChange(id);
    requestFitToIdeas(layer);
}

void CanvasNode::handleIdeaSetAsRotationCenter(const QUuid& id, int layer)
{
    setRotationCenterIdeaId(layer, id);
}

} // namespace Orbel::Document
