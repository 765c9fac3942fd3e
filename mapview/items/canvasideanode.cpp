#include "mapview/items/canvasideanode.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/uiutil/colorhelpers.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/util/exception.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvasideatitleedit.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/items/ideamovedriver.h"
#include "mapview/items/madeitemoptions.h"
#include "mapview/items/selectedchangeflag.h"
#include "mapview/mapviewlog.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/presentationstyle.h"
#include "model/style/textviewstyle.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/titlefitmemo.h"
#include "widgets/dialogs/messagebox.h"

#include <QAccessible>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QImage>
#include <QMetaMethod>
#include <QMetaObject>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

using namespace Global::Enums;

// Drawing only: a stored size of 0 or 5000 stays what it is.
QFont drawableFont(const QFont& font)
{
    QFont out = font;
    const double points = font.pointSizeF();
    if (points > 0 && (points < 1.0 || points > 400.0))
        out.setPointSizeF(std::clamp(points, 1.0, 400.0));
    else if (points <= 0 && font.pixelSize() <= 0)
        out.setPointSizeF(1.0);
    return out;
}

bool finite(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Bit for bit (QRectF's own comparison is fuzzy).
bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// The title an idea's item shows: the start of a long one, after the
// heading number where the canvas shows them.
QString shownTitle(const QString& title, const Document::IdeaNode* idea, const CanvasStateRoot* root, int layer)
{
    // A title read from a file may be of any length; the map shows its
    // start (the editor and the document keep all of it).
    constexpr qsizetype MaxShownTitle = 1000;
    QString text = title.size() > MaxShownTitle ? title.left(MaxShownTitle) + QChar(0x2026) : title;
    if (root && root->showNumberLabels()) {
        const QString heading = idea->headingIdString(layer);
        if (!heading.isEmpty())
            text = QStringLiteral("%1 %2").arg(heading, text);
    }
    return text;
}

// Position and depth scale of an idea on a canvas from its stored position.
void documentPlace(const CanvasStateRoot* root, const Document::IdeaNode* idea, int layer, QPointF& at,
                   double& depth)
{
    depth = 1.0;
    if (!idea) {
        at = QPointF();
        return;
    }
    const UIUtil::Vec2D position = idea->position(layer);
    double x = position.x;
    double y = position.y;
    if (root && std::isfinite(x) && std::isfinite(y))
        root->mapTo3DWithDepth(position.x, position.y, x, y, depth);
    if (!std::isfinite(depth) || depth < 0.05)
        depth = 1.0;
    at = QPointF(x, y);
}

// The first fit of an item being made, as the threads that attach the map
// answered it ahead for its idea: true when the item took that answer, false
// when it fits as usual.
bool takeGatheredFit(CanvasIdeaNode& item, const Document::IdeaNode* idea)
{
    ShapeLib::TitleFitMemo* memo = ShapeLib::TitleFitMemo::active();
    const ShapeLib::Shape* shape = item.boundShape();
    if (!memo || !memo->hasPendingAnswers() || !shape)
        return false;
    // The fit as it would be asked now: an answer is taken only for the
    // very fit gathered.
    const ShapeLib::ShapeDrawData& data = item;
    const ShapeLib::TitleFitMemo::Fit* fit = memo->findGatheredFit(idea, ShapeLib::TitleFitMemo::fitKey(shape, data));
    if (!fit)
        return false;
    if (fit->fitted)
        item.setTransform(fit->transform);
    return true;
}

// The routes followed by the base's node routes.
template<typename Route>
std::vector<Route> withNodeRoutes(std::vector<Route> own, const std::vector<Route>& base)
{
    own.insert(own.end(), base.begin(), base.end());
    return own;
}

} // namespace

CanvasIdeaNode::CanvasIdeaNode(Canvas* canvas, Document::IdeaNode* idea)
    : CanvasItem(canvas, idea, ItemSendsScenePositionChanges | ItemSendsGeometryChanges)
    , ShapeLib::ShapeClient(idea ? idea->shape() : nullptr, idea ? shownMatrix(idea->wMatrix()) : QTransform(), 1.0,
                            idea ? idea->title() : QString(), idea ? drawableFont(idea->font()) : QFont(),
                            idea ? idea->titleLocation() : 0)
    , m_ideaNode(idea)
{
    if (canvas)
        m_backgroundColor = canvas->backgroundColor();
    // The item shows its idea where the picture puts it: a notice that moves
    // no point of the picture changes nothing here.
    passNoticesKeepingPlaces();
    setAcceptDrops(true);
    // No cache: what a new item has already.
    setShowAnimation(QEasingCurve::InQuad, 500);
    setHideAnimation(QEasingCurve::OutQuint, 500);

    if (idea) {
        const int layer = currentLayer();
        const bool hasLayer = layer >= 0 && layer < idea->layerCount();
        m_isCentral = idea->isCentral(layer);
        m_orientation = hasLayer ? idea->orientation(layer) : 1;
        m_priority = (m_isCentral || !hasLayer) ? 1 : idea->priority(layer);
        m_level = (m_isCentral || !hasLayer) ? 1 : idea->level(layer);
        m_examPoints = idea->examPoints();
        m_subtreeWordCount = idea->subtreeWordCount(layer);
        m_requiredWordCount = idea->requiredWordCount(layer);
        m_wordCount = idea->wordCount();
        m_showInTOC = idea->showInTOC();
        m_showTitleInTextView = idea->showTitleInTextView(layer);
        m_taskDone = idea->taskDone();
        m_ideaType = idea->ideaType();
        m_statusMarker = idea->status();
        setFitTitleOption(idea->state() == Document::Node::Active ? idea->fitTitle() : 0);
        // A live item takes its three colours from the automatic colour
        // below; only an item without a shape keeps the stored ones.
        if (!isLive()) {
            ShapeClient::setFillColor(CanvasItem::fillColor());
            ShapeClient::setLineColor(lineColor());
            ShapeDrawData::setTextColor(CanvasItem::textColor());
        }
        // A new item's picture is empty already: it is taken only for a shape
        // that draws it (a read map's pictures mostly wait undecoded).
        takePictureIfShown();
        if (root())
            ShapeDrawData::setFontScale(root()->fontScale());
        const Document::DocumentSettings* settings = idea->documentSettings();
        if (const Document::IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr) {
            m_linkHoverTime = MadeItemOptions::linkByHoverTime(m_linkHoverTime);
            ShapeClient::setSelectedItemLineWidth(style->selectedItemLineWidth());
            ShapeDrawData::setFontPointSize(style->defaultIdeaFont().pointSize());
            if (const Document::PresentationStyle* presentation = settings->presentationStyle()) {
                ShapeClient::setPresentationHighlightColor(presentation->presentationHighlightCurrentIdeaColor());
                ShapeClient::setPresentationHighlightLineWidth(presentation->presentationHighlightCurrentIdeaLineWidth());
            }
        }
        QPointF at;
        double depth = 1.0;
        mapDocumentPosition(at, depth);
        setZoom(1.0 / depth, false);
        setZValue(-depth);
        if (finite(at))
            setPos(at);
    }
    applyZoom();
    m_effectiveScale = zoom() * ShapeDrawData::fontScale();
    m_collapseExpandEnabled = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::CollapseExpandSubtree);
    m_showModifiedAgeEnabled = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::ShowModifiedAge);
    connectToNode();
    // Colours before the title: the title item, made where the title is
    // fitted, starts with its final colour and is set up once (the colours
    // change nothing the fit reads). A title that is not fitted still gets
    // its item; a dead item has none.
    if (idea) {
        updateAutomaticColor();
        updateTitleText();
        if (!m_titleItem)
            updateTitleItem();
        ShapeClient::setFillStyle(idea->fillStyle());
    }
    updateExpandButtonRect();
    updatePaintReach();
    m_constructed = true;
}

CanvasIdeaNode::~CanvasIdeaNode()
{
    IdeaMoveDriver::instance()->forgetItem(this);
    dropTitleEditor();
    // Out of the scene while still a map item, unless the canvas empties
    // itself whole.
    if (QGraphicsScene* owner = scene(); owner && !Canvas::emptiesForGood(owner))
        owner->removeItem(this);
}

Document::DrawableNode* CanvasIdeaNode::node() const
{
    return m_ideaNode.data();
}

Document::IdeaNode* CanvasIdeaNode::ideaNode() const
{
    return m_ideaNode.data();
}

CanvasIdeaTitle* CanvasIdeaNode::titleItem() const
{
    return m_titleItem.data();
}

CanvasTitleEdit* CanvasIdeaNode::titleEdit() const
{
    return m_titleEditor.data();
}

QList<CanvasDragPoint*> CanvasIdeaNode::sizeHandles() const
{
    // Asked for, they are about to be used: a selected idea makes them now.
    if (m_sizeHandles.isEmpty() && isSelected() && isLive())
        const_cast<CanvasIdeaNode*>(this)->showSizeHandles();
    QList<CanvasDragPoint*> out;
    for (const QPointer<CanvasDragPoint>& handle : m_sizeHandles) {
        if (handle)
            out.append(handle.data());
    }
    return out;
}

bool CanvasIdeaNode::isLive() const
{
    const Document::IdeaNode* idea = m_ideaNode.data();
    return idea && idea->shape() && m_canvas;
}

QTransform CanvasIdeaNode::shownMatrix(const QTransform& matrix)
{
    // A matrix read from a file may be degenerate; what is shown is never
    // narrower than 10 along either axis, and never not a number.
    double m11 = matrix.m11(), m12 = matrix.m12(), m21 = matrix.m21(), m22 = matrix.m22();
    const bool numbers = std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22);
    if (!numbers) {
        m11 = 1;
        m12 = 0;
        m21 = 0;
        m22 = 1;
    }
    const auto lengthen = [](double& x, double& y, bool first) {
        const double length = std::hypot(x, y);
        if (length >= 10.0)
            return;
        if (length <= 0.0) {
            x = first ? 10.0 : 0.0;
            y = first ? 0.0 : 10.0;
            return;
        }
        x *= 10.0 / length;
        y *= 10.0 / length;
    };
    lengthen(m11, m12, true);
    lengthen(m21, m22, false);
    return { m11, m12, m21, m22, 0.0, 0.0 };
}

double CanvasIdeaNode::ideaX() const
{
    const Document::IdeaNode* idea = ideaNode();
    return idea ? idea->position(currentLayer()).x : 0.0;
}

double CanvasIdeaNode::ideaY() const
{
    const Document::IdeaNode* idea = ideaNode();
    return idea ? idea->position(currentLayer()).y : 0.0;
}

// --- Content updates -------------------------------------------------------------

void CanvasIdeaNode::updateAutomaticColor()
{
    if (!isLive())
        return;
    // Colours leave the item's bounds as they are: a repaint, not a
    // geometry change (which would take the item out of the scene's index
    // and file it again).
    updateFillColor();
    updateTextColor();
    updateLineColor();
    update();
}

void CanvasIdeaNode::updateFillColor()
{
    if (!isLive())
        return;
    ShapeClient::setFillColor(ideaNode()->effectiveFillColor(currentLayer()));
}

void CanvasIdeaNode::updateLineColor()
{
    if (!isLive())
        return;
    ShapeClient::setLineColor(ideaNode()->effectiveLineColor(currentLayer()));
}

void CanvasIdeaNode::updateTextColor()
{
    if (!isLive())
        return;
    const Document::IdeaNode* idea = ideaNode();
    QColor target = CanvasItem::textColor();
    if (idea->useAutomaticTextColor()) {
        const int location = ShapeDrawData::titleLocation();
        if (location == TitleOnTop)
            target = idea->effectiveTextColor(currentLayer());
        else if (location == TitleUnderneath || location == TitleAbove)
            target = canvasSuggestedTextColor();
    }
    ShapeDrawData::setTextColor(target);
    // While the item is made the title item comes after the colours.
    if (m_constructed)
        updateTitleItem();
}

void CanvasIdeaNode::updateTitleText()
{
    if (!isLive())
        return;
    const QString text = shownTitle(m_title, ideaNode(), root(), currentLayer());
    beginGeometryChange();
    updateText(text, false);
    endGeometryChange();
    fitToTitle();
}

void CanvasIdeaNode::updateTitleItem()
{
    if (!isLive() || !boundShape())
        return;
    // The title hands its pointer input to this item by direct calls.
    if (!m_titleItem)
        m_titleItem = new CanvasIdeaTitle(this);
    CanvasIdeaTitle* title = m_titleItem.data();
    title->setTitleLocation(ShapeDrawData::titleLocation());
    title->setTextColor(ShapeDrawData::textColor());
    title->setBackgroundColor(m_backgroundColor);
    title->setShapeRect(drawingRect());
    title->setShadowScale(root() ? root()->zoom() : 1.0);
    title->setTitleFont(CanvasItem::font());
    title->setShape(boundShape());
    title->setTitleText(ShapeDrawData::text());
    title->setVisible(isVisible() && ideaNode()->isVisible(currentLayer()) && !m_collapsed);
}

void CanvasIdeaNode::updateExpandButtonRect()
{
    if (!isLive())
        return;
    m_effectiveScale = zoom() * ShapeDrawData::fontScale();
    const QSizeF size = ShapeDrawData::size();
    const double w = size.width();
    const double h = size.height();
    double edge = (root() ? root()->labelSize() : 30) * zoom();
    if (edge > w / 3 || edge > h / 3)
        edge = std::min(w, h) / 3;
    QPointF corner(w * 0.5 - edge, -h * 0.5);
    if (ShapeDrawData::titleLocation() == TitleAbove && m_titleItem)
        corner.setY(m_titleItem->textRect().height() - h * 0.5);
    m_expandButtonRect = QRectF(corner, QSizeF(edge, edge));
}

void CanvasIdeaNode::positionSizeHandles()
{
    if (!isLive() || m_sizeHandles.isEmpty())
        return;
    const QRectF r = drawingRect();
    const QColor colour = UIUtil::contrastingColor(m_canvas->backgroundColor());
    const QPointF places[8] = { r.topLeft(),
                                QPointF(r.center().x(), r.top()),
                                r.topRight(),
                                QPointF(r.right(), r.center().y()),
                                r.bottomRight(),
                                QPointF(r.center().x(), r.bottom()),
                                r.bottomLeft(),
                                QPointF(r.left(), r.center().y()) };
    for (qsizetype i = 0; i < m_sizeHandles.size(); ++i) {
        CanvasDragPoint* handle = m_sizeHandles.at(i).data();
        if (!handle)
            continue;
        handle->setColor(colour);
        const bool blocked = handle->blockSignals(true);
        if (i < 8)
            handle->setPos(places[i]);
        handle->blockSignals(blocked);
    }
}

void CanvasIdeaNode::showSizeHandles()
{
    if (!isLive())
        return;
    // An idea gets its handles when first selected: most are never.
    if (m_sizeHandles.size() != 8)
        createSizeHandles();
    if (m_sizeHandles.isEmpty())
        return;
    positionSizeHandles();
    for (const QPointer<CanvasDragPoint>& handle : std::as_const(m_sizeHandles)) {
        if (handle)
            handle->setVisible(true);
    }
    updateSizeHandleAppearance(0.001);
}

void CanvasIdeaNode::hideSizeHandles()
{
    if (!isLive())
        return;
    for (const QPointer<CanvasDragPoint>& handle : std::as_const(m_sizeHandles)) {
        if (handle)
            handle->setVisible(false);
    }
}

void CanvasIdeaNode::setCanvasSuggestedTextColor(const QColor& color)
{
    CanvasItem::setCanvasSuggestedTextColor(color);
    updateTextColor();
}

void CanvasIdeaNode::setCanvasBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    if (m_titleItem)
        m_titleItem->setBackgroundColor(color);
    update();
}

void CanvasIdeaNode::setRenderingForOutput(bool rendering)
{
    if (rendering == m_renderingForOutput)
        return;
    m_renderingForOutput = rendering;
    update();
}

// --- Fitting ---------------------------------------------------------------------

bool CanvasIdeaNode::fitMayWrite() const
{
    const Document::IdeaNode* idea = ideaNode();
    const Document::DocumentObj* document = idea ? idea->document() : nullptr;
    return m_followingChange && m_constructed && document && document->isUndoIdle() && !idea->isLocked();
}

bool CanvasIdeaNode::isRestoringStored() const
{
    const Document::IdeaNode* idea = ideaNode();
    const Document::DocumentObj* document = idea ? idea->document() : nullptr;
    return document && !document->isUndoIdle();
}

std::optional<ShapeLib::ShapeDrawData> CanvasIdeaNode::firstFitData(const Canvas* canvas,
                                                                   const Document::IdeaNode* idea)
{
    // As the constructor and updateTitleText leave the item when its first
    // fit (fitToTitle) starts.
    std::optional<ShapeLib::ShapeDrawData> data;
    if (!canvas || !idea || !idea->shape() || !idea->document() || idea->state() != Document::Node::Active)
        return data;
    const int option = idea->fitTitle();
    const int location = idea->titleLocation();
    const QString title = idea->title();
    if ((option != AdjustShape && option != AdjustSingleLine) || location == TitleInvisible || title.isEmpty())
        return data;
    const int layer = canvas->currentLayer();
    QPointF at;
    double depth = 1.0;
    documentPlace(canvas, idea, layer, at, depth);
    const QFont font = ShapeClient::zoomedFont(drawableFont(idea->font()), 1.0 / depth);
    // Made in place: a drawing data is dear to copy.
    data.emplace(shownMatrix(idea->wMatrix()), shownTitle(title, idea, canvas, layer), font, location);
    data->setFitTitleOption(option);
    return data;
}

void CanvasIdeaNode::takePictureIfShown()
{
    // The picture placeholder is the one shape that reads the drawing data's
    // picture (for its proportions, its drawing and its shadow).
    if (!m_picturePending || !qobject_cast<const ShapeLib::ShapeImageDummy*>(boundShape()))
        return;
    const Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    m_picturePending = false;
    // While a map's items are made, a read picture's header tells its
    // proportions: it is decoded when it is first painted. One whose header
    // does not tell is decoded now, as is every picture that comes to be
    // drawn later (a shape change, whose fit may be stored).
    if (const QSize size = m_constructed ? QSize() : idea->waitingImageSize(); size.isValid()) {
        ShapeDrawData::setImageSize(size);
        m_pictureUndecoded = true;
        return;
    }
    if (const QImage image = idea->image(); !image.isNull())
        ShapeDrawData::setImage(image);
}

void CanvasIdeaNode::decodeShownPicture()
{
    m_pictureUndecoded = false;
    const Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    const QImage image = idea->image();
    if (!image.isNull() && image.size() == ShapeDrawData::imageSize()) {
        ShapeDrawData::setImage(image);
        return;
    }
    // Damaged past its header (or of another size than it declared): sized
    // as an item that had decoded it from the start, which cannot change
    // within this paint.
    QMetaObject::invokeMethod(
        this,
        [this, image] {
            if (const Document::IdeaNode* shown = ideaNode())
                handleImageChanged(shown->id(), image);
        },
        Qt::QueuedConnection);
}

void CanvasIdeaNode::refreshPicture()
{
    const Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    if (qobject_cast<const ShapeLib::ShapeImageDummy*>(boundShape())) {
        handleImageChanged(idea->id(), idea->image());
        return;
    }
    // Left in the idea until a shape that draws it is bound; what the item
    // held before is not shown by this shape either.
    ShapeDrawData::setImage(QImage());
    m_picturePending = true;
    m_pictureUndecoded = false;
}

void CanvasIdeaNode::fitFollowingChange()
{
    const bool before = m_followingChange;
    m_followingChange = true;
    fitToTitle();
    m_followingChange = before;
}

void CanvasIdeaNode::fitToTitle()
{
    Document::IdeaNode* idea = ideaNode();
    if (!isLive() || !idea->document())
        return;
    const int location = ShapeDrawData::titleLocation();
    if (location == TitleInvisible || m_title.isEmpty())
        return;
    const int option = fitTitleOption();
    const bool write = fitMayWrite();
    // A fit that is stored takes the picture itself, as it would have been
    // taken from the start; a damaged one changes the proportions.
    if (write && m_pictureUndecoded)
        handleImageChanged(idea->id(), idea->image());
    if (option == AdjustShape || option == AdjustSingleLine) {
        beginGeometryChange();
        if (m_constructed || !takeGatheredFit(*this, idea))
            ShapeClient::fitShapeToTitle();
        endGeometryChange();
        if (write) {
            idea->setWMatrix(ShapeDrawData::transform());
            // The tree's walk up to its central idea only when it arranges.
            const int layer = currentLayer();
            Document::IdeaNode* central = root() && root()->autoArrange() ? idea->centralIdea(layer) : nullptr;
            if (central)
                central->autoArrangeQuietly(layer, true, 0.0, false);
        }
    } else if (option == AdjustFont) {
        adjustFontToTitle(write);
    }
    positionSizeHandles();
    updateTitleItem();
    emitSizeChanged();
}

void CanvasIdeaNode::adjustFontToTitle(bool write)
{
    // Steps of one point: up while the title still fits, then one back;
    // down until it fits. Shown at once; written as one font change.
    const QFont stored = CanvasItem::font();
    QFont trial = drawableFont(stored);
    double points = trial.pointSizeF() > 0 ? trial.pointSizeF() : 12.0;
    const auto fitsAt = [&](double size) {
        trial.setPointSizeF(size);
        updateFont(trial, false);
        return titleFits(1.0);
    };
    int steps = 0;
    if (fitsAt(points)) {
        while (steps < 100 && points < 400.0 && fitsAt(points + 1.0)) {
            points += 1.0;
            ++steps;
        }
    } else {
        while (steps < 100 && points > 1.0 && !fitsAt(points - 1.0 > 1.0 ? points - 1.0 : 1.0)) {
            points = std::max(1.0, points - 1.0);
            ++steps;
        }
        points = std::max(1.0, points - 1.0);
    }
    if (steps >= 100)
        points = drawableFont(stored).pointSizeF();
    trial.setPointSizeF(points);
    beginGeometryChange();
    updateFont(trial, false);
    endGeometryChange();
    if (write && trial.pointSizeF() != stored.pointSizeF()) {
        if (Document::IdeaNode* idea = ideaNode())
            idea->setFont(trial);
    }
}

void CanvasIdeaNode::fitShapeToTitle()
{
    fitFollowingChange();
    Document::IdeaNode* idea = ideaNode();
    if (!isLive() || !idea->document() || !idea->document()->isUndoIdle() || idea->isLocked())
        return;
    // An explicit fit writes even when the option is not to fit.
    const int option = fitTitleOption();
    if (option != AdjustShape && option != AdjustSingleLine) {
        ShapeClient::fitShapeToTitle();
        idea->setWMatrix(ShapeDrawData::transform());
    }
}

void CanvasIdeaNode::emitSizeChanged()
{
    const Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    emit sizeChanged(idea->id(), currentLayer(), itemSize());
    notifyParent(true);
}

void CanvasIdeaNode::notifyParent(bool sizeChangedToo)
{
    Document::IdeaNode* idea = ideaNode();
    if (!isLive())
        return;
    // Link items are who hears an idea item's size and shape: while the
    // canvas holds none (an attach makes every idea item before the first
    // link item), nobody is told, and the parent is not looked for (on a
    // large map, a walk through the model that misses the cache per idea).
    if (m_canvas->linkItemSlots().isEmpty())
        return;
    const int layer = currentLayer();
    Document::IdeaNode* parent = idea->parentIdea(layer);
    if (!parent || parent == idea)
        return;
    CanvasIdeaNode* parentItem = m_canvas->canvasItemForId(parent);
    if (!parentItem)
        return;
    // A parent nobody hears (while a map is attached its links come after
    // all ideas) is told nothing, so its place among the children need not
    // be asked.
    static const QMetaMethod sized = QMetaMethod::fromSignal(&CanvasIdeaNode::sizeChanged);
    static const QMetaMethod shaped = QMetaMethod::fromSignal(&CanvasIdeaNode::shapeChanged);
    if (!parentItem->isSignalConnected(sizeChangedToo ? sized : shaped))
        return;
    if (!idea->isFirstChild(layer) && !isCircularLayout(parent->subtreeLayout(layer)))
        return;
    if (sizeChangedToo)
        emit parentItem->sizeChanged(parent->id(), layer, parentItem->itemSize());
    else
        emit parentItem->shapeChanged();
}

bool CanvasIdeaNode::setTransform(const QTransform& transform)
{
    // Fitting sets the drawing transform; the document learns of it only
    // where a fit may write (fitToTitle).
    const bool changed = ShapeClient::setTransform(transform);
    if (changed)
        CanvasHoverIndex::noteGeometry(this);
    if (changed && m_constructed)
        updateTitleItem();
    return changed;
}

bool CanvasIdeaNode::setSize(const QSizeF& size)
{
    // The scene learns of the old bounds before they change: it repaints
    // and unfiles the item by them.
    if (m_constructed && size != ShapeDrawData::size())
        prepareGeometryChange();
    const bool changed = ShapeClient::setSize(size);
    if (changed)
        CanvasHoverIndex::noteGeometry(this);
    if (changed && m_constructed) {
        // The button sits in the corner of the new size.
        updateExpandButtonRect();
        updateTitleItem();
    }
    return changed;
}

void CanvasIdeaNode::setShapeId(const QUuid& id)
{
    Document::IdeaNode* idea = ideaNode();
    if (!isLive())
        return;
    beginGeometryChange();
    idea->setShapeById(id, false);
    setShape(idea->shape());
    takePictureIfShown();
    updateTitleLocation(idea->titleLocation(), false);
    positionSizeHandles();
    endGeometryChange();
}

// --- Title editor ------------------------------------------------------------------

void CanvasIdeaNode::createTitleEdit()
{
    if (!ideaNode() || m_titleEditor)
        return;
    if (const CanvasTitleEditFactory factory = canvasTitleEditFactory()) {
        m_titleEditor = factory(this);
        return;
    }
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    const bool iconInBackground = options ? options->ideaIconInBackground() : true;
    const double iconBrightness = options ? options->ideaIconBrightness() : 0.7;
    m_titleEditor = new CanvasIdeaTitleEdit(this, iconInBackground, iconBrightness);
    if (QAccessible::isActive()) {
        QAccessibleEvent created(m_titleEditor.data(), QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
}

void CanvasIdeaNode::dropTitleEditor()
{
    // An item leaving the map takes nothing from its editor: the focus the
    // editor loses on the way out is no commit.
    if (CanvasTitleEdit* editor = titleEdit()) {
        disconnect(editor, nullptr, this, nullptr);
        editor->setVisible(false);
    }
}

void CanvasIdeaNode::updateTitleEditState()
{
    CanvasTitleEdit* editor = titleEdit();
    if (!isLive() || !editor)
        return;
    CanvasItem::updateTitleEditState();
    editor->setEditFont(titleFont());
    const Document::DocumentSettings* settings = ideaNode()->documentSettings();
    if (const Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr) {
        editor->setEditColors(style->textViewBackgroundColor(), style->textViewSelectionBackgroundColor(),
                              style->textViewSelectionTextColor(), style->textViewTextColor());
    } else {
        editor->setEditBackgroundColor(m_backgroundColor);
        editor->setEditTextColor(UIUtil::contrastingColor(m_backgroundColor));
    }
    const QSizeF size = drawingRect().size();
    editor->setEditMinimumSize(size);
    editor->setEditMaximumSize(size);
    editor->setEditGeometry(centredRect(itemSize()));
    editor->setWordWrap(fitTitleOption() != AdjustSingleLine);
}

// --- Actions -----------------------------------------------------------------------

void CanvasIdeaNode::doAction()
{
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !m_canvas)
        return;
    try {
        idea->doAction(currentLayer(), m_canvas->containerId());
    } catch (const Util::Exception& error) {
        UIUtil::MessageBox::warning(nullptr, tr("Failed to perform action"),
                                          tr("Failed to perform action on %1.\n").arg(idea->title())
                                              + error.message());
    }
}

void CanvasIdeaNode::editAction()
{
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !m_canvas)
        return;
    try {
        idea->editAction(currentLayer(), m_canvas->containerId());
    } catch (const Util::Exception& error) {
        UIUtil::MessageBox::warning(nullptr, tr("Failed to edit"),
                                          tr("Failed to edit %1.\n").arg(idea->title()) + error.message());
    }
}

void CanvasIdeaNode::closeAction()
{
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !m_canvas)
        return;
    try {
        idea->closeAction(currentLayer(), m_canvas->containerId());
    } catch (const Util::Exception& error) {
        UIUtil::MessageBox::warning(nullptr, tr("Failed to perform action"),
                                          tr("Failed to perform close action on %1.\n").arg(idea->title())
                                              + error.message());
    }
}

void CanvasIdeaNode::handleCloseAction(const QUuid&, int, const QUuid&) {}

// --- Removal -----------------------------------------------------------------------

void CanvasIdeaNode::removeFromCanvas()
{
    m_resizeOperation = OrbelUtil::OperationHandle();
    dropSizeHandles();
    if (m_titleItem) {
        m_titleItem->setVisible(false);
        m_titleItem->blockSignals(true);
        m_titleItem->remove();
    }
    dropTitleEditor();
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
    disconnectFromNode();
    setNode(nullptr);
    m_ideaNode = nullptr;
    connectToNode();
    deleteLater();
    if (Canvas* owner = canvas())
        owner->requestSceneRectRecalculation(false);
}

void CanvasIdeaNode::refreshGeometry()
{
    if (!isLive())
        return;
    beginGeometryChange();
    positionSizeHandles();
    endGeometryChange();
}

void CanvasIdeaNode::syncPositionFromDocument()
{
    if (Document::IdeaNode* idea = ideaNode()) {
        const int layer = currentLayer();
        handleXYChanged(idea->id(), layer, idea->position(layer));
    }
}

// --- Position ----------------------------------------------------------------------

UIUtil::Vec2D CanvasIdeaNode::flatPosition() const
{
    const QPointF at = pos();
    if (!root())
        return { at.x(), at.y() };
    const QPointF flat = root()->mapFrom3D(at);
    return { flat.x(), flat.y() };
}

void CanvasIdeaNode::mapDocumentPosition(QPointF& at, double& depth) const
{
    documentPlace(root(), ideaNode(), currentLayer(), at, depth);
}

void CanvasIdeaNode::updateZValue()
{
    if (!isLive())
        return;
    QPointF at;
    double depth = 1.0;
    mapDocumentPosition(at, depth);
    setZValue(std::clamp(-depth, -MaxZ, MaxZ));
}

bool CanvasIdeaNode::isMoveAnimationRunning() const
{
    // A drag by the pointer ends the move (at the driver's next frame, or
    // when the drag ends, whichever comes first).
    return m_moveSlot >= 0 && !m_localMoveActive;
}

void CanvasIdeaNode::stopMoveAnimation()
{
    IdeaMoveDriver::instance()->stopMove(this);
}

void CanvasIdeaNode::handleXYChanged(const QUuid&, int layer, const UIUtil::Vec2D&)
{
    if (!isLive() || layer != currentLayer() || m_localMoveActive)
        return;
    QPointF at;
    double depth = 1.0;
    mapDocumentPosition(at, depth);
    // A command moves thousands of ideas. On a flat map a new place keeps
    // the item's size, stacking and button: then the item is neither
    // re-filed in the scene index nor repainted here, its move does both.
    const bool rescaled = 1.0 / depth != zoom();
    if (rescaled) {
        beginGeometryChange();
        setZoom(1.0 / depth, true);
    }
    if (!isSelected() && zValue() != -depth)
        setZValue(-depth);
    const QRectF button = m_expandButtonRect;
    updateExpandButtonRect();
    m_effectiveScale = zoom() * ShapeDrawData::fontScale();
    if (rescaled)
        endGeometryChange();
    else if (!sameRect(m_expandButtonRect, button))
        update(boundingRect());
    // A stored position that is no number must not reach the scene index.
    if (finite(at))
        animateMoveTo(at);
    positionSizeHandles();
}

void CanvasIdeaNode::animateMoveTo(const QPointF& target)
{
    Document::IdeaNode* idea = ideaNode();
    if (!isLive() || m_localMoveActive)
        return;
    const QPointF from = pos();
    const bool close = std::abs(from.x() - target.x()) + std::abs(from.y() - target.y()) < 0.1;
    if ((close || m_jumpToNextPosition) && !isMoveAnimationRunning()) {
        m_jumpToNextPosition = false;
        setPos(target);
        const int layer = currentLayer();
        const bool shown = isShownOnLayer(layer);
        if (tellCanvas([&](Canvas* owner) { owner->handleCanvasIdeaNodeMovedTo(idea->id(), layer, target, shown); }))
            emit movedTo(idea->id(), layer, target, shown);
        return;
    }
    // The shared driver times the move with every other moving item and
    // steps the item once a frame: 1 s bouncing, else 250 ms smoothly.
    const bool bounce = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::IdeaMoveBounce);
    IdeaMoveDriver::instance()->startMove(this, from, target, bounce);
}

void CanvasIdeaNode::stepMoveAnimation(const QPointF& at)
{
    Document::IdeaNode* idea = ideaNode();
    if (!isLive() || m_localMoveActive || !isMoveAnimationRunning())
        return;
    // The first value of every run is where the item stands.
    const QPointF now = pos();
    if (!finite(at) || (at.x() == now.x() && at.y() == now.y()))
        return;
    setPos(at);
    const int layer = currentLayer();
    const bool shown = isShownOnLayer(layer);
    if (!tellCanvas([&](Canvas* owner) { owner->handleCanvasIdeaNodeMovedTo(idea->id(), layer, at, shown); }))
        return;
    emit movedTo(idea->id(), layer, at, shown);
    if (CanvasTitleEdit* editor = titleEdit(); editor && editor->isVisible())
        ensureVisible(QRectF(editor->pos(), QSizeF(100, 100)), 50, 50);
}

void CanvasIdeaNode::setLocalMoveActive(bool active)
{
    if (active == m_localMoveActive)
        return;
    m_localMoveActive = active;
    if (active && canvas())
        canvas()->noteLocalMoveItem(this);
    // A move still held for the item ends here: the drag decides its place.
    stopMoveAnimation();
    if (active)
        return;
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !canvas())
        return;
    const int layer = currentLayer();
    // Every moved item writes its own position, so the idea's subtree is
    // not moved a second time by the model.
    idea->moveTo(layer, flatPosition(), false, false, false);
    idea->applyCircleCentreRotation(layer);
}

// --- View state --------------------------------------------------------------------

void CanvasIdeaNode::canvasStateChanged(int changes)
{
    if (!isLive()) {
        CanvasItem::canvasStateChanged(changes);
        return;
    }
    CanvasItem::canvasStateChanged(changes);
    if (changes & CanvasStateRoot::CurrentLayerChanged) {
        // What the item copied per layer follows the new layer.
        const Document::IdeaNode* idea = ideaNode();
        const int layer = currentLayer();
        handleisCentralChanged(idea->id(), layer, idea->isCentral(layer));
        const bool hasLayer = layer < idea->layerCount();
        m_orientation = hasLayer ? idea->orientation(layer) : 1;
        m_priority = (m_isCentral || !hasLayer) ? 1 : idea->priority(layer);
        m_level = (m_isCentral || !hasLayer) ? 1 : idea->level(layer);
        m_subtreeWordCount = idea->subtreeWordCount(layer);
        m_requiredWordCount = idea->requiredWordCount(layer);
        updateAutomaticColor();
    }
    // The rotation centre and the perspective distance (which follows the
    // canvas rectangle) move the picture too, as soon as it is tilted or
    // turned: an item left where the old mapping put it would show another
    // place than its idea's.
    const bool projected = root() && (root()->tilt() != 0.0 || root()->rotation() != 0.0);
    const int placing = CanvasStateRoot::AnglesChanged | CanvasStateRoot::CurrentLayerChanged
        | (projected ? int(CanvasStateRoot::CentreChanged) : 0);
    if ((changes & placing) && !m_localMoveActive) {
        QPointF at;
        double depth = 1.0;
        mapDocumentPosition(at, depth);
        beginGeometryChange();
        if (1.0 / depth != zoom())
            setZoom(1.0 / depth, true);
        if (!isSelected())
            setZValue(-depth);
        updateExpandButtonRect();
        if (!layerTransitionRunning() && finite(at)) {
            stopMoveAnimation();
            setPos(at);
        }
        positionSizeHandles();
        endGeometryChange();
    }
    if (changes & CanvasStateRoot::FontScaleChanged) {
        beginGeometryChange();
        ShapeDrawData::setFontScale(root() ? root()->fontScale() : 1.0);
        applyZoom();
        positionSizeHandles();
        endGeometryChange();
    }
    m_effectiveScale = zoom() * ShapeDrawData::fontScale();
    if (changes & (placing | CanvasStateRoot::FontScaleChanged | CanvasStateRoot::ZoomChanged))
        updateTitleItem();
}

void CanvasIdeaNode::canvasModeChanged()
{
    if (!isLive())
        return;
    beginGeometryChange();
    positionSizeHandles();
    endGeometryChange();
}

void CanvasIdeaNode::displayOptionsChanged(int options)
{
    if (isLive() && (options & CanvasStateRoot::NumberLabelsOption)) {
        beginGeometryChange();
        updateTitleText();
        positionSizeHandles();
        endGeometryChange();
    }
    if (options & CanvasStateRoot::LabelSizeOption)
        updateExpandButtonRect();
    if (options & (CanvasStateRoot::HighlightCentralIdeaOption | CanvasStateRoot::IdeaPointsOption))
        updatePaintReach();
    CanvasItem::displayOptionsChanged(options);
}

QVariant CanvasIdeaNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionHasChanged && m_ready) {
        if (Canvas* owner = canvas())
            owner->noteItemMoved(this);
    }
    // A title left selected would not select its idea on the next press.
    if (change == ItemSelectedHasChanged && m_titleItem && !selectedChangeFlag(value) && m_titleItem->isSelected())
        m_titleItem->setSelected(false);
    return CanvasItem::itemChange(change, value);
}

// --- Connections -------------------------------------------------------------------

void CanvasIdeaNode::connectToNode()
{
    Document::IdeaNode* idea = ideaNode();
    if (!isLive()) {
        CanvasItem::connectToNode();
        return;
    }
    using Document::IdeaNode;
    // The idea's own routes and then the base's, heard through one table:
    // a signal reaches the slots of both in that order, as from two.
    static const std::vector<ResolvedRoute> routes = withNodeRoutes(resolveRoutes(
        staticMetaObject,
        { route<&IdeaNode::typeConverted, &CanvasIdeaNode::handleTypeConverted>("handleTypeConverted()"),
          route<&IdeaNode::movedTo, &CanvasIdeaNode::handleXYChanged>(
              "handleXYChanged(QUuid,int,Orbel::UIUtil::Vec2D)"),
          route<&IdeaNode::shapeIdChanged, &CanvasIdeaNode::handleShapeIDChanged>(
              "handleShapeIDChanged(QUuid,QUuid)"),
          route<&IdeaNode::useAutomaticFillColorChanged, &CanvasIdeaNode::handleUseAutomaticFillColorChanged>(
              "handleUseAutomaticFillColorChanged(QUuid,bool)"),
          route<&IdeaNode::useAutomaticTextColorChanged, &CanvasIdeaNode::handleUseAutomaticTextColorChanged>(
              "handleUseAutomaticTextColorChanged(QUuid,bool)"),
          route<&IdeaNode::useAutomaticLineColorChanged, &CanvasIdeaNode::handleUseAutomaticLineColorChanged>(
              "handleUseAutomaticLineColorChanged(QUuid,bool)"),
          route<&IdeaNode::titleLocationChanged, &CanvasIdeaNode::handleTitleLocationChanged>(
              "handleTitleLocationChanged(QUuid,int)"),
          route<&IdeaNode::levelChanged, &CanvasIdeaNode::handleLevelChanged>("handleLevelChanged(QUuid,int,int)"),
          route<&IdeaNode::priorityChanged, &CanvasIdeaNode::handlePriorityChanged>(
              "handlePriorityChanged(QUuid,int,int)"),
          route<&IdeaNode::examPointsChanged, &CanvasIdeaNode::handleExamPointsChanged>(
              "handleExamPointsChanged(QUuid,int)"),
          route<&IdeaNode::wordCountChanged, &CanvasIdeaNode::handleWordCountChanged>(
              "handleWordCountChanged(QUuid,int)"),
          route<&IdeaNode::subtreeWordCountChanged, &CanvasIdeaNode::handleSubtreeWordCountChanged>(
              "handleSubtreeWordCountChanged(QUuid,int,int)"),
          route<&IdeaNode::requiredWordCountChanged, &CanvasIdeaNode::handleRequiredWordCountChanged>(
              "handleRequiredWordCountChanged(QUuid,int,int)"),
          route<&IdeaNode::isCentralChanged, &CanvasIdeaNode::handleisCentralChanged>(
              "handleisCentralChanged(QUuid,int,bool)"),
          route<&IdeaNode::showInTOCChanged, &CanvasIdeaNode::handleShowInTOCChanged>(
              "handleShowInTOCChanged(QUuid,bool)"),
          route<&IdeaNode::showTitleInTextViewChanged, &CanvasIdeaNode::handleShowTitleInTextViewChanged>(
              "handleShowTitleInTextViewChanged(QUuid,int,bool)"),
          route<&IdeaNode::taskDoneChanged, &CanvasIdeaNode::handleTaskDoneChanged>(
              "handleTaskDoneChanged(QUuid,bool)"),
          route<&IdeaNode::statusChanged, &CanvasIdeaNode::handleStatusChanged>("handleStatusChanged(QUuid,int)"),
          route<&IdeaNode::orientationChanged, &CanvasIdeaNode::handleOrientationChanged>(
              "handleOrientationChanged(QUuid,int,int)"),
          route<&IdeaNode::wMatrixChanged, &CanvasIdeaNode::handleWMatrixChanged>(
              "handleWMatrixChanged(QUuid,QTransform)"),
          route<&IdeaNode::imageChanged, &CanvasIdeaNode::handleImageChanged>("handleImageChanged(QUuid,QImage)"),
          route<qOverload<const QUuid&, int, bool>(&IdeaNode::subtreeCollapsedChanged),
              &CanvasIdeaNode::handleSubtreeCollapsedChanged>(
              "handleSubtreeCollapsedChanged(QUuid,int,bool)"),
          route<&IdeaNode::doActionSignal, &CanvasIdeaNode::handleDoAction>("handleDoAction(QUuid,int,QUuid)"),
          route<&IdeaNode::editActionSignal, &CanvasIdeaNode::handleEditAction>("handleEditAction(QUuid,int,QUuid)"),
          route<&IdeaNode::closeActionSignal, &CanvasIdeaNode::handleCloseAction>(
              "handleCloseAction(QUuid,int,QUuid)"),
          route<&IdeaNode::headingIdChanged, &CanvasIdeaNode::handleHeadingIdChanged>(
              "handleHeadingIdChanged(QUuid,int,QString)"),
          route<&IdeaNode::fitTitleChanged, &CanvasIdeaNode::handleFitTitleChanged>(
              "handleFitTitleChanged(QUuid,Orbel::Global::Enums::FitTitleOption)"),
          route<&IdeaNode::linkComplete, &CanvasIdeaNode::handleLinkedToNode>("handleLinkedToNode(QUuid,int)") }),
        nodeRoutes());
    connectRoutes(idea, routes);
    connectToNodeStyle();
}

void CanvasIdeaNode::connectToStyle(Document::IdeaMapStyle* style)
{
    if (joinStyleRelay(style))
        return;
    CanvasItem::connectToStyle(style);
    using Document::IdeaMapStyle;
    connect(style, &IdeaMapStyle::ideaColorAlgorithmChanged, this, &CanvasIdeaNode::handleIdeaColorAlgorithmChanged);
    connect(style, qOverload<>(&IdeaMapStyle::ideaFillColorPaletteChanged), this,
            &CanvasIdeaNode::updateAutomaticColor);
    connect(style, qOverload<>(&IdeaMapStyle::ideaLineColorPaletteChanged), this,
            &CanvasIdeaNode::updateAutomaticColor);
    connect(style, qOverload<>(&IdeaMapStyle::ideaTextColorPaletteChanged), this,
            &CanvasIdeaNode::updateAutomaticColor);
}

void CanvasIdeaNode::disconnectFromNode()
{
    CanvasItem::disconnectFromNode();
}

} // namespace Orbel::MMView
