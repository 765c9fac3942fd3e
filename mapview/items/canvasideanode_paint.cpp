// What the idea item draws and where: bounds, the shape, the central ring,
// the badges, the expand buttons and the handles' look. Painting only reads
// the item, the idea and the view state; it changes nothing in the document.
#include "mapview/items/canvasideanode.h"

#include "core/global/enums.h"
#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideatitle.h"
#include "media/icons/icondatabase.h"
#include "media/icons/markerdatabaseimpl.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shapeimagedummy.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

using namespace Global::Enums;

// Made once for the whole program by the first idea item that finds the
// icon database; the status markers once a map style names them.
struct SharedPictures
{
    // The two flags are separate because the icon pictures and the markers come from different
    // databases and may become available at different paints.
    bool made = false;
    bool markersMade = false;
    QPixmap showSubtree;
    QPixmap hideSubtree;
    QPixmap ideaStyle;
    QPixmap lock;
    QPixmap checkmark;
    QPixmap spelling;
    QList<QPixmap> markers;
};

// The function-local static is built on the first call, which comes from painting, so no pixmap is
// constructed before the application object exists, as QPixmap requires.
SharedPictures& pictures()
{
    static SharedPictures shared;
    return shared;
}

// Called from paint, and cheap once both flags are set. Each half tries again at the next paint
// while its database is absent; until then the pictures stay null, and drawBadge skips a null one.
// The first style with a non-empty marker list settles the markers for the whole program.
void makePictures(const Document::IdeaMapStyle* style)
{
    SharedPictures& shared = pictures();
    if (!shared.made && IconDB::IconDatabase::hasInstance()) {
        IconDB::IconDatabase* icons = IconDB::IconDatabase::Instance();
        shared.showSubtree = icons->pixmap(QStringLiteral("showsubtree"), 48);
        shared.hideSubtree = icons->pixmap(QStringLiteral("hidesubtree"), 48);
        shared.ideaStyle = icons->pixmap(QStringLiteral("ideastyle"), 48);
        shared.lock = icons->pixmap(QStringLiteral("lock"), 48);
        shared.checkmark = icons->pixmap(QStringLiteral("checkmarkgreen"), 48);
        shared.spelling = icons->pixmap(QStringLiteral("spellcheckunknown"), 48);
        shared.made = true;
    }
    if (!shared.markersMade && style && IconDB::MarkerDatabaseImpl::hasInstance()) {
        const QStringList names = style->ideaStatusMarkerFileNameList();
        if (!names.isEmpty()) {
            IconDB::MarkerDatabase* markers = IconDB::MarkerDatabaseImpl::Instance();
            // The order must stay that of the style's list, because paint uses m_statusMarker as
            // an index into it. A picture that fails to load still has to hold its place, or the
            // later markers would shift.
            for (const QString& name : names)
                shared.markers.append(markers->pixmap(name));
            shared.markersMade = true;
        }
    }
}

// A badge's picture scaled into its rectangle at a share of the painter's
// opacity. Smoothly: scaled to the nearest pixel, the raster engine picks a
// picture's columns from where each painted span starts, and a badge
// repainted in part would show other columns than one painted whole.
void drawBadge(QPainter* painter, const QRectF& where, const QPixmap& picture, double opacity)
{
    if (picture.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // setOpacity replaces the value rather than multiplying it, so the present opacity is factored
    // in by hand: a 0.7 badge on an item painted at 0.5 comes out at 0.35.
    painter->setOpacity(painter->opacity() * opacity);
    painter->drawPixmap(where, picture, QRectF(picture.rect()));
    painter->restore();
}

// One timer per scene repaints the items that show their modified age.
class ModifiedAgeTicker : public QObject
{
public:
    // The canvas is the QObject parent and deletes the ticker. The class has no Q_OBJECT of its
    // own, so a lookup by type cannot tell it from other children: the object name does, and must
    // match the one in armModifiedAgeRepaint.
    explicit ModifiedAgeTicker(Canvas* canvas)
        : QObject(canvas)
        , m_canvas(canvas)
    {
        setObjectName(QStringLiteral("orbel_modifiedageticker"));
        m_timer.setInterval(60000);
        connect(&m_timer, &QTimer::timeout, this, &ModifiedAgeTicker::tick);
    }
    void arm()
    {
        // Starting a running QTimer begins its interval anew, so without this test frequent paints
        // would keep pushing the tick away.
        if (!m_timer.isActive())
            m_timer.start();
    }

private:
    void tick()
    {
        // Stopped before the items are told, so the timer runs on only if a later paint shows an
        // age and arms it again. A map that shows no ages gets no further ticks.
        m_timer.stop();
        for (CanvasIdeaNode* item : m_canvas->ideaItems())
            item->handleDateModifiedTimerFinnished();
    }

    Canvas* m_canvas;
    QTimer m_timer;
};

} // namespace

// Finds the canvas's ticker or makes it on first use, then arms it. An item without a canvas does
// nothing. Only direct children are searched, which spares a walk through the canvas's whole
// object tree.
void CanvasIdeaNode::armModifiedAgeRepaint()
{
    Canvas* owner = canvas();
    if (!owner)
        return;
    auto* ticker = owner->findChild<ModifiedAgeTicker*>(QStringLiteral("orbel_modifiedageticker"),
                                                         Qt::FindDirectChildrenOnly);
    if (!ticker)
        ticker = new ModifiedAgeTicker(owner);
    ticker->arm();
}

// The item's origin is the centre of the shape: a size of 120 by 80 gives (-60, -40, 120, 80). A
// side that is infinite or not a number counts as 0, so the scene never gets such bounds from
// here.
QRectF CanvasIdeaNode::drawingRect() const
{
    const QSizeF size = ShapeDrawData::size();
    const double w = std::isfinite(size.width()) ? size.width() : 0.0;
    const double h = std::isfinite(size.height()) ? size.height() : 0.0;
    return { -w / 2, -h / 2, w, h };
}

// Has to cover whatever paint draws outside the shape. It reads the two stored reach flags and not
// the view state, because Qt must be told before an item's bounds change; updatePaintReach does
// that when it switches the flags.
QRectF CanvasIdeaNode::boundingRect() const
{
    QRectF bounds = drawingRect();
    if (m_ringReach) {
        // The ring's radius, and half its pen.
        const double radius = ringRadius() + 1.0;
        bounds |= QRectF(-radius, -radius, 2 * radius, 2 * radius);
    }
    if (m_pointsReach) {
        // The badge is at most a third of the shorter side, with its pen.
        const QRectF drawn = drawingRect();
        const double side = std::min(drawn.width(), drawn.height()) / 3 + 1.0;
        // For a drawing of 120 by 80 the side is 80 / 3 + 1, about 27.7, and the strip hangs from
        // the bottom edge at y = 40, starting one unit left of the shape for the pen.
        bounds |= QRectF(drawn.left() - 1.0, drawn.bottom(), side + 1.0, side);
    }
    return bounds;
}

// Must run after a change to any input read here, or the ring or the points badge is clipped or
// leaves traces. The ring test is wider than the one in paint, which also asks for a down link or
// a rotation centre, so changing links does not alter the bounds.
void CanvasIdeaNode::updatePaintReach()
{
    const CanvasStateRoot* state = root();
    const bool ring = state && state->highlightCentralIdea() && m_isCentral;
    const bool points = state && state->showIdeaPoints() && m_examPoints > 0;
    if (ring == m_ringReach && points == m_pointsReach)
        return;
    // Has to come before the flags change, while boundingRect still gives the old bounds; the
    // hover index is told afterwards, once the new ones hold.
    prepareGeometryChange();
    m_ringReach = ring;
    m_pointsReach = points;
    CanvasHoverIndex::noteGeometry(this);
}

// Half the diagonal, so the circle passes through the corners of the rectangle: 30 by 40 gives 25.
// The sides are the whole-number ones.
double CanvasIdeaNode::ringRadius() const
{
    return 0.5 * std::hypot(double(itemWidth()), double(itemHeight()));
}

// The full rectangle takes the pointer, including corners the drawn outline leaves empty. The ring
// and the points badge lie outside it and are no part of the hit area.
QPainterPath CanvasIdeaNode::shape() const
{
    QPainterPath path;
    path.addRect(drawingRect());
    return path;
}

// The fraction is cut off, not rounded: 120.9 gives 120.
int CanvasIdeaNode::itemWidth() const
{
    return int(ShapeDrawData::size().width());
}

int CanvasIdeaNode::itemHeight() const
{
    return int(ShapeDrawData::size().height());
}

QSizeF CanvasIdeaNode::itemSize() const
{
    return ShapeDrawData::size();
}

// A valid animated colour overrides the item's own; an invalid QColor means no animation value is
// set. textColor follows the same rule.
QColor CanvasIdeaNode::fillColor() const
{
    return m_animatedFillColor.isValid() ? m_animatedFillColor : CanvasItem::fillColor();
}

QColor CanvasIdeaNode::textColor() const
{
    return m_animatedTextColor.isValid() ? m_animatedTextColor : CanvasItem::textColor();
}

QFont CanvasIdeaNode::titleFont() const
{
    QFont font = CanvasItem::font();
    const double zoom = root() ? root()->zoom() : 1.0;
    // The font grows with the view but does not shrink: 12 points become 24 at zoom 2 and stay 12
    // at zoom 0.5. A font sized in pixels reports -1 points and is left alone.
    if (zoom > 1.0 && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    return font;
}

QImage CanvasIdeaNode::image() const
{
    if (const Document::IdeaNode* idea = ideaNode()) {
        const QImage own = idea->image();
        if (!own.isNull())
            return own;
    }
    return ShapeDrawData::image();
}

// An item that is not live answers the three outline queries with an empty polygon, false or -1,
// and leaves the caller's crossing point unwritten.
QPolygonF CanvasIdeaNode::outlinePolygon() const
{
    if (!isLive())
        return {};
    return ShapeClient::outlinePolygon(pos());
}

bool CanvasIdeaNode::outlineIntersection(const QPointF& from, const QPointF& to, QPointF& crossing) const
{
    if (!isLive())
        return false;
    return ShapeClient::linkAttachPoint(from, to, pos(), &crossing);
}

qsizetype CanvasIdeaNode::outlineCrossingAlong(const QPolygonF& line, bool backward, QPointF& crossing) const
{
    if (!isLive())
        return -1;
    return ShapeClient::linkAttachPointAlong(line, backward, pos(), &crossing);
}

void CanvasIdeaNode::updateSizeHandleAppearance(double opacity)
{
    if (!isLive())
        return;
    const QColor colour = UIUtil::contrastingColor(m_canvas->backgroundColor());
    for (const QPointer<CanvasDragPoint>& handle : std::as_const(m_sizeHandles)) {
        // The list holds guarded pointers, so a handle deleted elsewhere reads as null and is
        // passed over.
        if (!handle)
            continue;
        handle->setColor(colour);
        handle->setOpacity(opacity);
    }
}

QRectF CanvasIdeaNode::badgeRect(int corner) const
{
    const QSizeF size = ShapeDrawData::size();
    const double w = size.width();
    const double h = size.height();
    double side = (root() ? root()->labelSize() : 30) * zoom();
    // On an idea of 120 by 60 a badge of 30 exceeds 60 / 3, so the side becomes 20. boundingRect
    // relies on this cap of a third for the badge below the shape.
    if (side > w / 3 || side > h / 3)
        side = std::min(w, h) / 3;
    const double titleHeight = m_titleItem ? m_titleItem->textRect().height() : 0.0;
    const int location = ShapeDrawData::titleLocation();
    switch (corner) {
    case TopLeft: {
        // A title above pushes the badge down by its height: with h = 60 and a title 14 high, the
        // top moves from -30 to -16. The bottom corners are lifted in the same way for a title
        // underneath.
        const double top = (location == TitleAbove && m_titleItem) ? titleHeight - h / 2 : -h / 2;
        return { -w / 2, top, side, side };
    }
    case BottomLeft: {
        const double lift = (location == TitleUnderneath && m_titleItem) ? titleHeight : 0.0;
        return { -w / 2, h / 2 - side - lift, side, side };
    }
    case BottomRight: {
        const double lift = (location == TitleUnderneath && m_titleItem) ? titleHeight : 0.0;
        return { w / 2 - side, h / 2 - side - lift, side, side };
    }
    default:
        // This square starts at the bottom edge and lies wholly outside drawingRect, which is why
        // m_pointsReach has to extend the bounds.
        return { -w / 2, h / 2, side, side };
    }
}

// Draws from back to front: shape, ring, badges, expand button. It also records which button shows
// and sets the title's frame and the handles' look, so those follow the last paint. The view state
// may be null, and each use allows for that.
void CanvasIdeaNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (PulseBackdrop::setsAside(this, painter, option, widget))
        return;
    const Document::IdeaNode* idea = ideaNode();
    if (!painter || !isLive() || idea->state() != Document::Node::Active)
        return;
    const int layer = currentLayer();
    if (!idea->isVisible(layer))
        return;
    if (m_collapseExpandEnabled && m_collapsed)
        return;
    const CanvasStateRoot* state = root();
    const int mode = state ? state->mode() : 0;
    const QColor contrast = UIUtil::contrastingColor(m_canvas->backgroundColor());
    const bool selected = isSelected() && !m_renderingForOutput;
    const double pulse = m_renderingForOutput ? 1.0 : selectionPulseForPaint();

    // Decoding waits until a paint has passed the tests above, and must precede ShapeClient::paint
    // so that the picture is there to draw.
    if (m_pictureUndecoded && qobject_cast<const ShapeLib::ShapeImageDummy*>(boundShape()))
        decodeShownPicture();
    painter->setBrush(fillBrush());
    painter->setPen(outlinePen());
    // The pulse is mapped so that 0 gives 0.5 and 1 gives 1.0. Output is rendered with a steady
    // 1.0 and without the selection.
    ShapeClient::paint(painter, selected, contrast, mode == CanvasStateRoot::ReadOnlyMode,
                       state ? state->rotationCos() : 1.0, state && state->rotationSin() > 0, 0.5 * pulse + 0.5);

    // The ring marks a central idea that heads a tree or turns the map.
    if (state && state->highlightCentralIdea() && m_isCentral
        && (idea->firstDownLink(layer) || idea->isRotationCenter(layer))) {
        const double radius = ringRadius();
        // Half of this pen's width lies outside the radius; boundingRect adds 1.0 for it, so the
        // two must change together.
        painter->setPen(QPen(contrast, 2));
        painter->setBrush(Qt::NoBrush);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setOpacity(0.7);
        painter->drawEllipse(QPointF(0, 0), radius, radius);
    }

    const Document::DocumentSettings* settings = idea->documentSettings();
    makePictures(settings ? settings->ideaMapStyle() : nullptr);
    const SharedPictures& shared = pictures();
    const QRectF topLeft = badgeRect(TopLeft);
    const QRectF bottomLeft = badgeRect(BottomLeft);
    const QRectF bottomRight = badgeRect(BottomRight);
    const QRectF below = badgeRect(BelowBottomLeft);
    const double side = topLeft.width();

    if (state && state->showModifiedAge() && m_showModifiedAgeEnabled && m_dateModified.isValid()
        && m_ageNoOfMins > 0) {
        const qint64 minutes = m_dateModified.secsTo(QDateTime::currentDateTime()) / 60;
        armModifiedAgeRepaint();
        // A span of 100 minutes and a change 25 minutes ago give 0.75. Below 0 the change is older
        // than the span, above 1 its date lies in the future; both keep the first colour. The test
        // for a positive span above guards the division.
        const double f = 1.0 - double(minutes) / m_ageNoOfMins;
        QColor colour = m_ageColors[0];
        if (f >= 0.0 && f <= 1.0)
            colour = UIUtil::interpolateColor(m_ageColors[0], m_ageColors[1], f, 4);
        painter->save();
        painter->setBrush(QBrush(colour, Qt::SolidPattern));
        painter->setPen(Qt::NoPen);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setOpacity(painter->opacity() * 0.7);
        painter->drawEllipse(QRectF(topLeft.topLeft(), QSizeF(side / 2, side / 2)));
        painter->restore();
    }
    // The checkmark, the status marker and the style picture share the bottom left corner, so
    // where several apply the later one is drawn over the earlier.
    if (state && state->showTaskDone() && m_taskDone)
        drawBadge(painter, bottomLeft, shared.checkmark, 1.0);
    // Marker 0 draws nothing. With five pictures loaded, 1 to 4 are drawn, and while the list is
    // still empty none is.
    if (m_statusMarker > 0 && m_statusMarker < shared.markers.size())
        drawBadge(painter, bottomLeft, shared.markers.at(m_statusMarker), 0.7);
    if (state && state->showIdeaPoints() && m_examPoints > 0) {
        painter->save();
        QFont font(QStringLiteral("courier"));
        // QFont refuses a point size of 0, which a badge less than 3 wide would otherwise ask for.
        font.setPointSize(std::max(1, int(side / 3)));
        painter->setFont(font);
        painter->setPen(QColor(QStringLiteral("white")));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setOpacity(painter->opacity() * 0.7);
        painter->setBrush(QColor(m_taskDone ? QStringLiteral("green") : QStringLiteral("red")));
        painter->drawEllipse(below);
        painter->drawText(below, Qt::AlignCenter, QString::number(m_examPoints));
        painter->restore();
    }
    if (state && state->showWordCount() && m_subtreeWordCount > 0) {
        const QString text = QString::number(m_subtreeWordCount);
        // The division is between whole numbers, so the badge widens in steps: one or two digits
        // take one side, three to five take two. With a side of 20, "1234" gets 40 by 20.
        const QRectF badge(topLeft.topLeft(), QSizeF(int(side * (text.size() / 3 + 1)), int(side)));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setOpacity(painter->opacity() * 0.7);
        const QColor blue(QStringLiteral("blue"));
        const QColor red(QStringLiteral("red"));
        const QColor green(QStringLiteral("green"));
        if (m_requiredWordCount < 1) {
            painter->setBrush(blue);
            painter->setPen(blue);
            painter->drawEllipse(badge);
        } else {
            painter->setBrush(red);
            painter->setPen(red);
            painter->drawEllipse(badge);
            painter->setBrush(green);
            painter->setPen(green);
            if (m_subtreeWordCount >= m_requiredWordCount) {
                painter->drawEllipse(badge);
            } else {
                // Qt counts angles in sixteenths of a degree, counter-clockwise from three
                // o'clock: 5760 is the full circle and 4320 the bottom. 250 words of 1000 give a
                // span of 1440, the lower right quarter. The cast to double keeps the ratio from
                // being cut to 0.
                const int span = int(double(m_subtreeWordCount) / m_requiredWordCount * 5760 + 4320) - 4320;
                painter->drawPie(badge, 4320, span);
            }
        }
        QFont font(QStringLiteral("courier"));
        font.setPointSize(std::max(1, int(side / 3)));
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(QColor(QStringLiteral("white")));
        painter->setBrush(blue);
        painter->drawText(badge, Qt::AlignCenter, text);
        painter->restore();
    }
    bool lockShown = false;
    if (state && state->showLocks() && m_locked && !shared.lock.isNull()) {
        drawBadge(painter, bottomRight, shared.lock, 0.7);
        // Set only when a lock was really drawn: the spelling badge uses the same corner and may
        // have it while the lock picture is null.
        lockShown = true;
    }
    // With no spell checker registered the status stays "not checked".
    if (!lockShown && idea->spellingStatus() == Misspelt && m_ideaType != 16)
        drawBadge(painter, bottomRight, shared.spelling, 0.7);
    if (m_isStyle)
        drawBadge(painter, bottomLeft, shared.ideaStyle, 0.7);
    // Which button shows decides what a click on it does.
    const auto drawButton = [&](const QPixmap& picture) { drawBadge(painter, m_expandButtonRect, picture, 0.7); };
    // Asking the idea walks its neighbours: most paints need no answer.
    const bool collapsedNeighbour
        = (m_collapseExpandEnabled || m_pointerOverItem) && idea->hasCollapsedNeighbour(layer);
    // collapsedNeighbour is also false when the idea was not asked, but the two branches that read
    // it run only under the conditions for asking. The flag is true just while the show picture is
    // drawn, and stays false for the hide picture.
    if (m_collapseExpandEnabled && collapsedNeighbour) {
        m_expandButtonShown = true;
        drawButton(shared.showSubtree);
    } else {
        m_expandButtonShown = false;
    }
    if (m_pointerOverItem) {
        if (!collapsedNeighbour && idea->subtreeIdeaCount(layer) > 1) {
            m_expandButtonShown = false;
            drawButton(shared.hideSubtree);
        }
        if (m_titleItem)
            m_titleItem->setFrameVisible(!state || mode == CanvasStateRoot::NormalMode
                                         || mode == CanvasStateRoot::BrainstormMode);
    } else if (m_titleItem) {
        // setFrameVisible returns at once when nothing changes, so calling it from every paint
        // does not keep requesting repaints.
        m_titleItem->setFrameVisible(false);
    }
    // 0.001 is far below the 0.5 under which a CanvasIdeaPoint draws nothing, so the handles
    // vanish while the pointer is away.
    if (selected)
        updateSizeHandleAppearance((m_pointerOverHandle || m_pointerOverTitle || m_pointerOverItem) ? 1.0 : 0.001);
}

} // namespace Orbel::MMView
