// The map view in a presentation: the walk from idea to idea in map order,
// unfolding branches on the way and turning the map toward the next idea,
// and the camera given back when the presentation stops.
#include "mapview/view/mindmapviewimpl.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "mapview/canvas/canvas.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/style/presentationstyle.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <cmath>

namespace Orbel::MMView {

namespace {

constexpr double degreesPerRadian = 57.29577951308232;

// The turn's length grows with the angle it covers; the difference is taken
// as it is, so a turn from 170 to -170 degrees goes the long way round.
int turnDuration(double difference)
{
    const double d = std::abs(difference);
    if (d <= 10.0)
        return 500;
    if (d <= 45.0)
        return 1000;
    if (d <= 130.0)
        return 2000;
    return 3000;
}

} // namespace

bool MindmapViewImpl::isReadyToPresent() const
{
    return m_canvas && m_canvas->hasIdeas();
}

bool MindmapViewImpl::preparePresentation(Document::PresentationStyle* style)
{
    if (!style || !m_canvas)
        return false;
    m_presentationUseRotation = style->presentationUseRotation();
    m_presentationAnimateRotation = m_presentationUseRotation && style->presentationAnimateRotation();
    m_presentationFitMap = style->presentationFitMapIntoWindow();
    m_presentationUse3DTilt = style->presentationUse3DTilt();
    if (!FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::ThreeDView)) {
        m_presentationAnimateRotation = false;
        m_presentationUseRotation = false;
        m_presentationUse3DTilt = false;
    }
    const bool prepared = m_canvas->preparePresentation(style);
    // Turning needs the 3D view.
    if (!m_presentationUse3DTilt)
        m_presentationUseRotation = false;
    if (m_rotationAnimation) {
        m_rotationAnimation->setDuration(3000);
        m_rotationAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    }
    m_presentationUserZoomed = false;
    return prepared;
}

bool MindmapViewImpl::beginPresentation()
{
    if (m_presenting)
        return true;
    m_savedRotationCenter = rotationCenter();
    m_savedRotation = rotation();
    m_savedTilt = tilt();
    m_savedThreeD = is3DEnabled();
    m_presentationStartIdea = nullptr;
    closeTitleEdits();
    setNoEditMode(true);
    m_presenting = true;
    if (m_presentationUse3DTilt)
        set3DEnabled(true);
    if (m_presentationFitMap)
        zoomToFit();
    return true;
}

bool MindmapViewImpl::endPresentation()
{
    if (!m_presenting)
        return true;
    m_presenting = false;
    // A turn still under way would go on turning the restored map.
    if (m_rotationAnimation)
        m_rotationAnimation->stop();
    setNoEditMode(false);
    set3DEnabled(m_savedThreeD);
    if (m_canvas) {
        m_canvas->setTilt(m_savedTilt);
        m_canvas->setRotation(m_savedRotation);
        // The centre as the canvas state reported it, whatever the angles.
        m_canvas->setRotationCentre(m_savedRotationCenter.x(), m_savedRotationCenter.y());
    }
    zoomToFit();
    closeTitleEdits();
    return true;
}

bool MindmapViewImpl::rewindPresentation()
{
    closeTitleEdits();
    return nextStep();
}

bool MindmapViewImpl::nextStep()
{
    if (!m_documentNode)
        return false;
    if (!unfoldCurrentIdea())
        turnTowardIdea(true);
    if (!m_documentNode
        || !Document::IdeaNode::selectNextIdea(m_documentNode.data(), currentLayer(), true, false))
        return false;
    Document::Node* selected = m_documentNode->firstSelectedChild().data();
    if (!selected || selected != m_presentationStartIdea.data()) {
        if (!m_presentationStartIdea)
            m_presentationStartIdea = Document::ideaNodeCast(selected);
        return true;
    }
    // Back where the walk began: the presentation is over.
    Document::IdeaNode::selectPreviousIdea(m_documentNode.data(), currentLayer(), true, false);
    return false;
}

bool MindmapViewImpl::previousStep()
{
    if (!m_documentNode)
        return false;
    turnTowardIdea(false);
    if (!m_documentNode)
        return false;
    Document::Node* selected = m_documentNode->firstSelectedChild().data();
    if (selected && selected == m_presentationStartIdea.data())
        return true;
    Document::IdeaNode::selectPreviousIdea(m_documentNode.data(), currentLayer(), true, false);
    return true;
}

bool MindmapViewImpl::unfoldCurrentIdea()
{
    if (!m_documentNode)
        return false;
    Document::IdeaNode* idea = Document::ideaNodeCast(m_documentNode->firstSelectedChild().data());
    const int layer = currentLayer();
    if (!idea || !idea->hasCollapsedNeighbour(layer))
        return false;
    const QPointer<Document::IdeaNode> guard(idea);
    idea->setSubtreeExpanded(layer, true, false);
    if (Document::IdeaNode* central = guard ? guard->centralIdea(layer) : nullptr)
        central->autoArrangeQuietly(layer, true, 0.0, false);
    if (!m_presentationUserZoomed)
        zoomToFit();
    return true;
}

void MindmapViewImpl::turnTowardIdea(bool next)
{
    if (!m_documentNode || !m_presentationUseRotation)
        return;
    const Document::IdeaNode* idea = Document::ideaNodeCast(m_documentNode->firstSelectedChild().data());
    if (!idea)
        return;
    const int layer = currentLayer();
    Document::IdeaNode* other = idea->adjacentIdeaInTree(layer, nullptr, next);
    Document::IdeaNode* central = other ? other->centralIdea(layer) : nullptr;
    if (!central)
        return;
    const UIUtil::Vec2D to = other->position(layer);
    central->requestRotationCenter(layer);
    const UIUtil::Vec2D from = central->position(layer);
    const double target = std::atan2(to.x - from.x, to.y - from.y) * degreesPerRadian;
    if (m_presentationAnimateRotation && m_rotationAnimation) {
        const double start = rotation() / 100.0;
        // A turn still running starts again from where the map stands.
        m_rotationAnimation->stop();
        m_rotationAnimation->setStartValue(start);
        m_rotationAnimation->setEndValue(target);
        m_rotationAnimation->setDuration(turnDuration(start - target));
        m_rotationAnimation->start();
    } else {
        setRotation(int(target * 100.0));
    }
    if (!m_presentationUserZoomed)
        zoomToFit();
}

} // namespace Orbel::MMView
