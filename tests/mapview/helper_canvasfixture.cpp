/*
 * Builds the surroundings a canvas test needs and gives it ways to check the result. A fixture
 * owns a document, a view and the canvas between them: ideas and links are added to the document,
 * and itemOf() looks up the canvas item for one. Services and view options are set up separately,
 * as the fixture does not do it. For pictures, an area of the canvas is rendered to an image, and
 * two images are compared pixel by pixel, giving a count or a bounding rectangle.
 */
#include "tests/mapview/helper_canvasfixture.h"

#include "core/features/featuremanager.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "media/icons/cursordatabaseimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Orbel::Test {

void makeCanvasServices()
{
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::IconDB::SVGIconDatabase::create(2);
    Orbel::IconDB::MarkerDatabaseImpl::create();
    Orbel::IconDB::CursorDatabaseImpl::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
}

// Naming DeferredDelete delivers those events although no event loop is running, and the null
// receiver takes in every object of the thread.
void flushDeletes()
{
    // Deleting a node defers the deletion of its children, so repeat.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// With attachNow false the canvas exists but setDocumentNode() waits for attach(), so a test can
// fill the document first. The default nodes are made before the canvas, which is given the
// document node.
CanvasFixture::CanvasFixture(bool attachNow)
    : m_document(std::make_unique<Orbel::Document::DocumentObj>())
    , m_view(std::make_unique<QGraphicsView>())
{
    m_document->createDefaultNodes();
    m_document->setState(Orbel::Document::Node::Active);
    m_canvas = new Orbel::MMView::Canvas(m_view.get(), m_document->documentNode(), nullptr, QUuid::createUuid());
    m_view->setScene(m_canvas);
    m_view->resize(800, 600);
    if (attachNow)
        attach();
}

// The canvas was built with pointers to the view and the document node, so it goes before both;
// setScene() took no ownership, hence the explicit delete. The flush comes last to catch deletions
// deferred on the way.
CanvasFixture::~CanvasFixture()
{
    m_view->setScene(nullptr);
    delete m_canvas;
    m_view.reset();
    m_document.reset();
    flushDeletes();
}

Orbel::Document::LayeredNode* CanvasFixture::layers() const
{
    return m_document->documentNode();
}

Orbel::Document::CanvasNode* CanvasFixture::canvasNode() const
{
    return m_document->canvasNode();
}

Orbel::Document::DocumentUndoStack* CanvasFixture::stack() const
{
    return m_document->undoStack();
}

void CanvasFixture::attach()
{
    m_canvas->setDocumentNode(layers());
}

Orbel::Document::IdeaNode* CanvasFixture::addIdea(const QString& title, const Orbel::UIUtil::Vec2D& at, int kind)
{
    Orbel::Document::IdeaNode* idea = Orbel::Document::createIdeaUndoable(kind, layers(), 0, at);
    if (idea)
        idea->setTitle(title);
    return idea;
}

Orbel::Document::LinkNode* CanvasFixture::link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to)
{
    return Orbel::Document::addLinkBetween(layers(), 0, from->id(), to->id(), Orbel::UIUtil::Vec2DList(),
                                           from->id());
}

Orbel::MMView::CanvasIdeaNode* CanvasFixture::itemOf(const Orbel::Document::IdeaNode* idea) const
{
    return m_canvas->canvasItemForId(idea);
}

Orbel::MMView::CanvasLinkNode* CanvasFixture::itemOf(const Orbel::Document::LinkNode* link) const
{
    return m_canvas->canvasLinkForNode(link);
}

void CanvasFixture::clearHistory()
{
    m_document->clearUndoStack();
}

// Compares coordinates exactly, since the == of QPointF is fuzzy. The points must also come in the
// same order: one outline begun at another corner counts as different.
bool samePolygon(const QPolygonF& a, const QPolygonF& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).x() != b.at(i).x() || a.at(i).y() != b.at(i).y())
            return false;
    }
    return true;
}

ViewOptionsInForce::ViewOptionsInForce()
{
    using UIUtil::SettingsVariableContainerSingleton;
    if (!Util::Settings::hasInstance())
        Util::Settings::create();
    SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::hasInstance()
        ? SettingsVariableContainerSingleton::Instance()
        : SettingsVariableContainerSingleton::create();
    m_options = std::make_unique<MMViewOptionsUI::MMViewOptionsContainer>(store, store->declarationTable());
    MMViewOptionsUI::setMMViewOptions(m_options.get());
}

// Runs before m_options is destroyed, so the global pointer is cleared while its target still
// lives. It is set to null, not to a former value, so keep one object alive at a time.
ViewOptionsInForce::~ViewOptionsInForce()
{
    MMViewOptionsUI::setMMViewOptions(nullptr);
}

// The hidden links, hidden grid lines and white brush are not restored: a later call with
// withLinks true does not bring the links back.
QImage renderCanvasArea(MMView::Canvas* canvas, const QRectF& area, bool withLinks)
{
    if (!withLinks) {
        for (MMView::CanvasLinkNode* link : canvas->linkItems())
            link->setVisible(false);
    }
    // The grid is hidden on screen only: its setting is the document's.
    if (const MMView::CanvasGrid* grid = canvas->grid()) {
        for (QGraphicsItem* line : grid->lines())
            line->setVisible(false);
    }
    // One scene unit becomes one pixel, with the size rounded: an area of 100.4 by 50.6 gives 100
    // by 51.
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    canvas->setBackgroundBrush(Qt::white);
    canvas->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    painter.end();
    return image;
}

// Gives the largest of the four channel differences, not their sum: 0xFF102030 against 0xFF132A2E
// differs by 3, 10, 2 and 0, so the result is 10.
int channelDifference(unsigned int a, unsigned int b)
{
    // Plain comparisons: called for every pixel of large pictures, where
    // std::max over a list, not inlined in the sanitized debug build, took
    // most of several tests' time.
    int largest = std::abs(qRed(a) - qRed(b));
    const int green = std::abs(qGreen(a) - qGreen(b));
    const int blue = std::abs(qBlue(a) - qBlue(b));
    const int alpha = std::abs(qAlpha(a) - qAlpha(b));
    if (green > largest)
        largest = green;
    if (blue > largest)
        largest = blue;
    return alpha > largest ? alpha : largest;
}

// Only the part of rect inside both images is counted, so a difference in size goes unreported and
// no overlap gives 0. With a negative tolerance every pixel there counts.
int differingPixels(const QImage& a, const QImage& b, const QRect& rect, int tolerance)
{
    int differing = 0;
    const QRect r = rect.intersected(a.rect()).intersected(b.rect());
    // Equal stored words give equal colours only within one format (an RGB32
    // pixel reads as opaque whatever its top byte holds), and count only
    // when no difference at all is tolerated.
    const bool sameWords = a.format() == b.format() && a.depth() == 32 && tolerance >= 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* one = sameWords ? reinterpret_cast<const quint32*>(a.constScanLine(y)) : nullptr;
        const auto* other = sameWords ? reinterpret_cast<const quint32*>(b.constScanLine(y)) : nullptr;
        if (one && std::memcmp(one + r.left(), other + r.left(), std::size_t(r.width()) * sizeof(quint32)) == 0)
            continue;
        for (int x = r.left(); x <= r.right(); ++x) {
            if (one && one[x] == other[x])
                continue;
            differing += channelDifference(a.pixel(x, y), b.pixel(x, y)) > tolerance ? 1 : 0;
        }
    }
    return differing;
}

// Gives the smallest rectangle around the differing pixels, empty if there are none: pixels at
// (2,3) and (10,5) give x 2, y 3, width 9, height 3. Rows are read as QRgb over the size of a, so
// both images must hold 32-bit ARGB pixels and b must be at least as large.
QRect differingArea(const QImage& a, const QImage& b, int tolerance)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // Most rows and pixels are the same: only the others are weighed
        // (unless even the same colours count as different).
        const bool weighAll = tolerance < 0;
        if (!weighAll && std::memcmp(one, other, std::size_t(a.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x) {
            if ((weighAll || one[x] != other[x]) && channelDifference(one[x], other[x]) > tolerance)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// Tests the canvas items one by one instead of asking the scene for an area, topmost first, so the
// result can be held against an area lookup.
QList<QGraphicsItem*> walkedItems(const MMView::Canvas* canvas, const QRectF& area, Qt::ItemSelectionMode mode)
{
    QPainterPath path;
    path.addRect(area);
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* item : canvas->items(Qt::DescendingOrder)) {
        if (!item->isVisible() || qFuzzyIsNull(item->opacity()))
            continue;
        // collidesWithPath() works in item coordinates, hence the mapping; the bounding-rectangle
        // test stays in scene coordinates.
        if (mode == Qt::IntersectsItemBoundingRect ? item->sceneBoundingRect().intersects(area)
                                                   : item->collidesWithPath(item->mapFromScene(path), mode))
            found.append(item);
    }
    return found;
}

} // namespace Orbel::Test
