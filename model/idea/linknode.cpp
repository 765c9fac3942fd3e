/*
 * Implements the link that joins two ideas: its ends, look, routes, title size and layout angle.
 * The public setters compare with the stored value and push undoable operations, while the _p
 * routines write the field and announce it once the link is active. Two routes are held: stored
 * points, which the bend point methods edit, and layout points, which are derived while a list or
 * chain layout arranges the children. points() chooses between them by the cached layout of the
 * from-idea, so checkSubtreeLayout has to run when that layout changes. Route points live in a
 * frame where the from-idea is (0,0) and the to-idea (0,1).
 */
#include "model/idea/linknode.h"

#include "core/uiutil/valuetext.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"
#include "model/node/canvasnode.h"
#include "model/node/domattributes.h"
#include "model/node/lastreading.h"
#include "model/node/layerednode.h"
#include "model/node/nodeactor.h"
#include "model/ops/linknodearrowstyleop.h"
#include "model/ops/linknodedefaultshapeop.h"
#include "model/ops/linknodedirectionop.h"
#include "model/ops/linknodefirstdownlinkop.h"
#include "model/ops/linknodelastdownlinkop.h"
#include "model/ops/linknodelinecoloralgorithmop.h"
#include "model/ops/linknodelinestyleop.h"
#include "model/ops/linknodelinewidthstyleop.h"
#include "model/ops/linknodepointsop.h"
#include "model/ops/linknodereferenceop.h"
#include "model/ops/linknodetitlefillcoloralgorithmop.h"
#include "model/ops/linknodetitlelocationop.h"
#include "model/ops/linknodetitletextcoloralgorithmop.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDomElement>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbel::Document {

namespace {

using UIUtil::Vec2D;
using UIUtil::Vec2DList;

using LayoutAngles::Pi;

Vec2D minus(const Vec2D& a, const Vec2D& b)
{
    return Vec2D(a.x - b.x, a.y - b.y);
}

Vec2D plus(const Vec2D& a, const Vec2D& b)
{
    return Vec2D(a.x + b.x, a.y + b.y);
}

double distance(const Vec2D& a, const Vec2D& b)
{
    return minus(a, b).length();
}

// Compares exactly, without a tolerance. The callers use it to keep zero-length segments out of
// divisions and to recognise a circle centre that is still at the origin.
bool samePoint(const Vec2D& a, const Vec2D& b)
{
    return a.x == b.x && a.y == b.y;
}

bool isCircularChain(int layout)
{
    return layout == Global::Enums::CircularChainClockwise || layout == Global::Enums::CircularChainAntiClockwise;
}

// The layouts whose subtrees are turned by the angle of the link above them.
bool isTurnedLayout(int layout)
{
    switch (layout) {
    case Global::Enums::TopDown:
    case Global::Enums::BottomUp:
    case Global::Enums::LeftToRight:
    case Global::Enums::RightToLeft:
    case Global::Enums::Sideways:
    case Global::Enums::Sandwich:
        return true;
    default:
        return false;
    }
}

// The straight route of a list child whose ends cannot be told apart.
Vec2DList straightRoute()
{
    Vec2DList route;
    route.append(Vec2D(0.0, 0.0));
    route.append(Vec2D(0.0, 0.5));
    route.append(Vec2D(0.0, 1.0));
    return route;
}

// Stores a value of the link and, while the link is active, announces it
// with its signal and change flags.
template <typename T>
void storeValue(LinkNode* link, T& field, T value, void (LinkNode::*changed)(const QUuid&, int, T), int flags)
{
    if (value == field)
        return;
    // The field is written before the signal goes out, so a slot that reads the link back finds
    // the new value. A link that is not active takes the value silently.
    field = value;
    if (link->state() == Node::Active) {
        emit(link->*changed)(link->id(), link->linkLayer(), field);
        link->notifyNodeChanged(flags);
    }
}

// Titles come from files and pasted data, and a rich-text document reads
// the pictures a text names straight from the local file system while it
// lays them out. Measuring a title reads nothing: each picture loses its
// name and counts as a missing one, so that a title naming a device or a
// huge file cannot stall the map.
void forgetPictures(QTextDocument* document)
{
    // Collected first: a changed format may merge the fragments walked.
    QList<QTextFragment> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            // A fragment counts as a picture when its format carries an image name; for plain text
            // the name is empty and the fragment is passed over.
            if (!it.fragment().charFormat().toImageFormat().name().isEmpty())
                pictures.append(it.fragment());
        }
    }
    for (const QTextFragment& fragment : std::as_const(pictures)) {
        QTextImageFormat picture = fragment.charFormat().toImageFormat();
        picture.setName(QString());
        QTextCursor cursor(document);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture);
    }
}

// Pushes, executed, the operation of class Op holding the new value when it
// differs from the stored one.
template <typename Op, typename T>
void pushChange(LinkNode* link, const T& current, const T& value)
{
    // An equal value pushes nothing, so calling a setter again with the same value leaves no extra
    // undo step.
    if (value != current)
        link->pushOp(new Op(link, value), true);
}

} // namespace

LinkNode::LinkNode(const QUuid& id)
    : DrawableNode(id)
{
    markInstanceOf(LinkInstance, true);
}

LinkNode::~LinkNode()
{
    // The mark goes before the base destructors run, so that linkNodeCast no longer takes the
    // half-destroyed object for a link.
    markInstanceOf(LinkInstance, false);
}

int LinkNode::type() const
{
    return LinkNodeType;
}

bool LinkNode::isLinkNode() const
{
    return true;
}

bool LinkNode::isListOrChain(int layout)
{
    // A range test: it relies on the list and chain layouts standing together in the enumeration,
    // from SimpleListLeft to ChainAlternating. A layout added between those two counts as a list
    // or chain here and gets its links routed by updateLayoutPoints.
    return layout >= Global::Enums::SimpleListLeft && layout <= Global::Enums::ChainAlternating;
}

// Ends -------------------------------------------------------------------

// By entry, so that a deleted from-idea does not make the to-idea look like
// the parent end.
IdeaNode* LinkNode::end(int index) const
{
    return ideaNodeCast(neighbourEntry(linkLayer(), index));
}

IdeaNode* LinkNode::fromIdea() const
{
    return end(0);
}

IdeaNode* LinkNode::toIdea() const
{
    return end(1);
}

const IdeaNode* LinkNode::constFromIdea() const
{
    return constIdeaNodeCast(neighbourEntry(linkLayer(), 0));
}

const IdeaNode* LinkNode::constToIdea() const
{
    return constIdeaNodeCast(neighbourEntry(linkLayer(), 1));
}

int LinkNode::fromIdeaSubtreeLayout() const
{
    const IdeaNode* from = constFromIdea();
    return from ? from->subtreeLayout(linkLayer()) : -1;
}

IdeaNodeVectorIterator LinkNode::ideaIterator(int layer, const QUuid& excludedId) const
{
    // The iterator walks plain nodes, so the ends are copied into a list of the base pointer type
    // first.
    const QList<DrawableNode*> ends = neighbours(layer);
    return IdeaNodeVectorIterator(QList<Node*>(ends.cbegin(), ends.cend()), excludedId);
}

UIUtil::Vec2DList LinkNode::points() const
{
    // A tree link under a list or chain layout shows the derived route, which is empty for the
    // first and last child; a reference link and a link under another layout show the stored
    // points. The choice rests on the cached m_subtreeLayout, not on the from-idea's present
    // layout.
    return isListOrChain(m_subtreeLayout) && !m_isReference ? m_layoutPoints : m_storedPoints;
}

// Node and drawable node --------------------------------------------------

namespace {

// The values read last at each key of a link. The links of a file mostly
// carry the same few texts there, and a text equal to the last one at its
// key takes the value it gave. (The side sign changes from link to link.)
struct LinkReadings
{
    LastReading<bool> reference;
    LastReading<bool> lastItem;
    LastReading<bool> firstItem;
    LastReading<bool> defaultShape;
    LastReading<int> lineWidthStyle;
    LastReading<int> titleLocation;
    LastReading<int> direction;
    LastReading<int> arrowStyle;
    LastReading<int> lineStyle;
    LastReading<int> lineColorAlgorithm;
    LastReading<int> titleFillColorAlgorithm;
    LastReading<int> titleTextColorAlgorithm;
    LastReading<Vec2DList> points;
};

LinkReadings& linkReadings()
{
    // One set of readings per thread, so links read on several threads at once share no state here
    // and need no lock.
    thread_local LinkReadings readings;
    return readings;
}

} // namespace

// Reads the base part first, then walks the attributes once and stores each known key through the
// _p routines. Points and default shape are only gathered in the walk and stored at the end, when
// the link is active.
void LinkNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                       bool skipMetaData, bool renewIds, QList<Node*>* readList)
{
    DrawableNode::readDom(element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);
    const QList<DomAttribute> attributes = domAttributes(element);
    // Asked only of an organic link.
    const auto colorsGiven = [&attributes] {
        return std::any_of(attributes.cbegin(), attributes.cend(), [](const DomAttribute& attribute) {
            return isAttribute(attribute.name, "linecoloralgorithm")
                || isAttribute(attribute.name, "usegraduatedlinewidth");
        });
    };
    // These two start at what a missing key means: no points and the default shape. As both are
    // stored after the walk in any case, a link read without the keys loses points it held before.
    Vec2DList pendingPoints;
    bool pendingDefaultShape = true;
    // A key this program does not know reads as no key at all: kept as an
    // unknown code it would be written as empty text, and the next read
    // would take the default.
    const auto known = [](int code) { return code != -1; };
    LinkReadings& kept = linkReadings();
    for (const DomAttribute& attribute : attributes) {
        const QString& name = attribute.name;
        const QString& value = attribute.value;
        if (isAttribute(name, "isref")) {
            setReference_p(kept.reference.of(value, UIUtil::stringToBool));
        } else if (isAttribute(name, "linewidthstyle")) {
            setLineWidthStyle_p(kept.lineWidthStyle.of(value, Global::Enums::stringToLineWidthStyle));
        } else if (isAttribute(name, "points")) {
            pendingPoints = kept.points.of(value, UIUtil::stringToVec2DList);
            // A two-point list is the straight link, whatever was written.
            if (pendingPoints.count() == 2) {
                pendingPoints.clear();
                pendingPoints.append(Vec2D(0.0, 0.0));
                pendingPoints.append(Vec2D(0.0, 1.0));
            }
        } else if (isAttribute(name, "islastitem")) {
            setIsLastDownLink(kept.lastItem.of(value, UIUtil::stringToBool));
        } else if (isAttribute(name, "isfirstitem")) {
            setIsFirstDownLink(kept.firstItem.of(value, UIUtil::stringToBool));
        } else if (isAttribute(name, "usedefaultshape")) {
            pendingDefaultShape = kept.defaultShape.of(value, UIUtil::stringToBool);
        } else if (isAttribute(name, "linkdir")) {
            m_linkDir = UIUtil::stringToInt(value);
        } else if (value.isEmpty()) {
            // The keys tested above this line take an empty value as it comes; for the keys below
            // an empty value means that the present setting stays. A new key has to be placed on
            // the side that suits it.
            continue;
        } else if (isAttribute(name, "titlelocation")) {
            // These three stores ignore an unknown key's code themselves.
            setTitleLocation_p(kept.titleLocation.of(value, Global::Enums::stringToLinkTitleLocation));
        } else if (isAttribute(name, "direction")) {
            setDirection_p(kept.direction.of(value, Global::Enums::stringToDirection));
        } else if (isAttribute(name, "arrowstyle")) {
            setArrowStyle_p(kept.arrowStyle.of(value, Global::Enums::stringToArrowStyle));
        } else if (isAttribute(name, "linestyle")) {
            const int style = kept.lineStyle.of(value, Global::Enums::stringToLineStyle);
            if (!known(style))
                continue;
            setLineStyle_p(style);
            // Organic links of older files took their look from the style.
            if (style == Global::Enums::LineOrganic && !colorsGiven()) {
                // colorsGiven searches the whole attribute list, not just the part walked so far,
                // so the result does not depend on whether the colour key stands before or after
                // the line style. With neither key present the organic link gets the gradient
                // colour and width 1.
                setLineColorAlgorithm_p(Global::Enums::LinkLineColorGradient);
                setLineWidth_p(1);
            }
        } else if (isAttribute(name, "linecoloralgorithm")) {
            const int code = kept.lineColorAlgorithm.of(value, Global::Enums::stringToLinkLineColorAlgorithm);
            if (known(code))
                setLineColorAlgorithm_p(code);
        } else if (isAttribute(name, "titlefillcoloralgorithm")) {
            const int code = kept.titleFillColorAlgorithm.of(value, Global::Enums::stringToLinkTitleFillColorAlgorithm);
            if (known(code))
                setTitleFillColorAlgorithm_p(code);
        } else if (isAttribute(name, "titletextcoloralgorithm")) {
            const int code = kept.titleTextColorAlgorithm.of(value, Global::Enums::stringToLinkTitleTextColorAlgorithm);
            if (known(code))
                setTitleTextColorAlgorithm_p(code);
        }
    }
    // The link becomes active before the last two stores, so that a changed default shape and
    // changed points send their signals. Moving this line below them would silence both.
    setState(Active);
    setUseDefaultShape_p(pendingDefaultShape);
    setPoints_p(pendingPoints);
}

// The title size is measured from text and font together, so this routine and setFont_p both
// measure again after storing.
void LinkNode::setTitle_p(const QString& title)
{
    Node::setTitle_p(title);
    updateTitleSize();
}

void LinkNode::setFont_p(const QFont& font)
{
    DrawableNode::setFont_p(font);
    updateTitleSize();
}

std::unique_ptr<Node> LinkNode::clone() const
{
    auto copy = std::make_unique<LinkNode>();
    copyProperties(copy.get(), this);
    return copy;
}

// Copies through the undoable setters, each of which pushes an operation on the target only where
// its value differs. Nothing happens when either node is null.
void LinkNode::copyProperties(LinkNode* target, const LinkNode* source)
{
    if (!target || !source)
        return;
    target->copyFrom(source);
    target->setReference(source->m_isReference);
    target->setTitleLocation(source->m_titleLocation);
    target->setDirection(source->m_direction);
    target->setArrowStyle(source->m_arrowStyle);
    target->setLineColor(source->lineColor());
    target->setFillColor(source->fillColor());
    target->setTitleFillColorAlgorithm(source->m_titleFillColorAlgorithm);
    target->setTitleTextColorAlgorithm(source->m_titleTextColorAlgorithm);
    target->setPenStyle(source->penStyle());
    target->setTextColor(source->textColor());
    target->setFont(source->font());
    target->setLineWidth(source->lineWidth());
    target->setLineStyle(source->m_lineStyle);
    target->setLineColorAlgorithm(source->m_lineColorAlgorithm);
    target->setLineWidthStyle(source->m_lineWidthStyle);
    // The points taken are those the source shows: for a tree link in a list or chain layout its
    // layout route, which becomes the stored route of the copy.
    target->setPoints(source->points());
    target->setUseDefaultShape(source->m_useDefaultShape);
    target->setIsLastDownLink(source->m_isLastDownLink);
    target->setIsFirstDownLink(source->m_isFirstDownLink);
    // Derived again when the target gets ends of its own.
    target->m_subtreeLayout = Global::Enums::Star;
}

// Appends one operation per property, each holding the present value, after those of the base
// class. A new stored property of the link needs its operation here as well, or replaying the list
// would not restore it.
void LinkNode::appendCreationOps(QList<NodeOp*>& ops)
{
    DrawableNode::appendCreationOps(ops);
    ops.append(new LinkNodeTitleLocationOp(this, m_titleLocation));
    ops.append(new LinkNodeDirectionOp(this, m_direction));
    ops.append(new LinkNodeArrowStyleOp(this, m_arrowStyle));
    ops.append(new LinkNodeLineStyleOp(this, m_lineStyle));
    ops.append(new LinkNodeReferenceOp(this, m_isReference));
    ops.append(new LinkNodeLineColorAlgorithmOp(this, m_lineColorAlgorithm));
    ops.append(new LinkNodeTitleFillColorAlgorithmOp(this, m_titleFillColorAlgorithm));
    ops.append(new LinkNodeTitleTextColorAlgorithmOp(this, m_titleTextColorAlgorithm));
    ops.append(new LinkNodeLineWidthStyleOp(this, m_lineWidthStyle));
    ops.append(new LinkNodePointsOp(this, points()));
    ops.append(new LinkNodeLastDownLinkOp(this, m_isLastDownLink));
    ops.append(new LinkNodeFirstDownLinkOp(this, m_isFirstDownLink));
    ops.append(new LinkNodeDefaultShapeOp(this, m_useDefaultShape));
}

void LinkNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preLink(this);
}

void LinkNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postLink(this);
}

// Repeats the link's signals for the change groups asked for and returns the groups touched, which
// can be wider than the request: a call with ChangeGeometry alone comes back with geometry,
// appearance and structure set. Each signal is sent only if mayBeHeard agrees.
int LinkNode::emitChangeSignals(int groups)
{
    int result = DrawableNode::emitChangeSignals(groups);
    const int layer = linkLayer();
    if (groups & (ChangeAppearance | ChangeStructure)) {
        if (mayBeHeard<&LinkNode::isReferenceChanged>())
            announceReference();
        result |= ChangeStructure;
    }
    if (groups & (ChangeGeometry | ChangeAppearance)) {
        if (mayBeHeard<&LinkNode::titleLocationChanged>())
            emit titleLocationChanged(id(), layer, m_titleLocation);
        if (mayBeHeard<&LinkNode::directionChanged>())
            emit directionChanged(id(), layer, m_direction);
        if (mayBeHeard<&LinkNode::arrowStyleChanged>())
            emit arrowStyleChanged(id(), layer, m_arrowStyle);
        if (mayBeHeard<&LinkNode::lineStyleChanged>())
            emit lineStyleChanged(id(), layer, m_lineStyle);
        if (mayBeHeard<&LinkNode::linkLineColorAlgorithmChanged>())
            emit linkLineColorAlgorithmChanged(id(), layer, m_lineColorAlgorithm);
        if (mayBeHeard<&LinkNode::titleFillColorAlgorithmChanged>())
            emit titleFillColorAlgorithmChanged(id(), layer, m_titleFillColorAlgorithm);
        if (mayBeHeard<&LinkNode::titleTextColorAlgorithmChanged>())
            emit titleTextColorAlgorithmChanged(id(), layer, m_titleTextColorAlgorithm);
        if (mayBeHeard<&LinkNode::lineWidthStyleChanged>())
            emit lineWidthStyleChanged(id(), layer, m_lineWidthStyle);
        if (mayBeHeard<&LinkNode::defaultShapeChanged>())
            emit defaultShapeChanged(id(), m_useDefaultShape);
        if (mayBeHeard<&LinkNode::pointsChanged>())
            emit pointsChanged(id(), layer);
        if (mayBeHeard<&LinkNode::isLastDownLinkChanged>())
            emit isLastDownLinkChanged(id(), layer, m_isLastDownLink);
        if (mayBeHeard<&LinkNode::isFirstDownLinkChanged>())
            emit isFirstDownLinkChanged(id(), layer, m_isFirstDownLink);
        result |= ChangeGeometry | ChangeAppearance | ChangeStructure;
    }
    return result;
}

// Takes the look from the map style through the undoable setters, so values that already match
// push nothing. Without settings or a style the link keeps what it has.
void LinkNode::fetchSettings(Node*)
{
    DocumentSettings* settings = documentSettings();
    const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    if (!style)
        return;
    setLineColor(style->defaultLinkLineColor());
    setFillColor(style->defaultLinkFillColor());
    setTextColor(style->defaultLinkTextColor());
    setLineWidth(style->defaultLinkLineWidth());
    setLineWidthStyle(style->defaultLinkLineWidthStyle());
    setLineStyle(style->defaultLinkLineStyle());
    setFont(style->defaultLinkFont());
    setTitleLocation(style->defaultLinkTitleLocation());
    setTitleFillColorAlgorithm(style->defaultLinkTitleFillColorAlgorithm());
    setTitleTextColorAlgorithm(style->defaultLinkTitleTextColorAlgorithm());
    setDirection(style->defaultLinkDirection());
    setArrowStyle(style->defaultLinkArrowStyle());
    setLineColorAlgorithm(style->defaultLinkLineColorAlgorithm());
    setPenStyle(style->defaultLinkLinePenStyle());
}

// Layers ------------------------------------------------------------------

void LinkNode::insertLayer(int before, int templateLayer)
{
    // Layer and count are read before the base class inserts, because both may be different
    // afterwards. The comparison of the counts then tells whether a layer was really added.
    const int oldLayer = linkLayer();
    const int oldCount = storedLayerCount();
    DrawableNode::insertLayer(before, templateLayer);
    if (storedLayerCount() == oldCount)
        return;
    // A position of -1 means appending, so the new layer is the last one. A link on layer 1 moves
    // to 2 when a layer is inserted before 0 or 1 and stays on 1 when it is inserted before 2; a
    // link without a layer settles on the new one.
    const int inserted = before == -1 ? storedLayerCount() - 1 : before;
    int layer = oldLayer;
    if (oldLayer == -1)
        layer = inserted;
    else if (oldLayer >= inserted)
        layer = oldLayer + 1;
    // The template's visibility is not the link's: it shows on its own layer.
    setVisible_p(inserted, inserted == layer);
    moveToLayer(layer);
}

void LinkNode::removeLayer(int layer)
{
    // The layer is noted before the base class removes anything, since the decision below compares
    // old indexes. A link on layer 2 moves to 1 when layer 0 goes, and stays when layer 3 goes.
    const int oldLayer = linkLayer();
    const bool stored = layer >= 0 && layer < storedLayerCount();
    DrawableNode::removeLayer(layer);
    if (stored && layer < oldLayer)
        moveToLayer(oldLayer - 1);
    // The link's own layer went: it lives on none, and takes the layer
    // inserted in its place when the deletion is undone.
    else if (stored && layer == oldLayer)
        clearOnlyOnLayer();
}

// The drawable node keeps the one visible layer, and a hidden link keeps the
// layer it had. To move a hidden link, the visible list is set, without
// signals, to that layer alone and then back.
void LinkNode::moveToLayer(int layer)
{
    if (layer == linkLayer() || layer < 0 || layer >= storedLayerCount())
        return;
    const QList<bool> visible = visibleList();
    QList<bool> only(visible.size(), false);
    only[layer] = true;
    // The order matters: the first call makes the layer the one visible layer, and the second puts
    // the link's real visibility back, which for a hidden link shows nothing but leaves the layer
    // chosen.
    setVisibleList(only);
    setVisibleList(visible);
}

// Colours -------------------------------------------------------------------

QColor LinkNode::canvasColor(int layer) const
{
    // Gives an invalid colour when there is no document, no document node or no canvas. The
    // callers test isValid and fall back to the link's own colour.
    const DocumentObj* owner = document();
    const LayeredNode* layers = owner ? owner->documentNode() : nullptr;
    if (!layers)
        return QColor();
    const CanvasNode* canvas =
        canvasNodeCast(layers->childByTitle(QStringLiteral("canvas"), CanvasNodeType, true));
    return canvas ? canvas->backgroundColor(layer) : QColor();
}

QColor LinkNode::effectiveLineColor(int layer) const
{
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    switch (m_lineColorAlgorithm) {
    // The gradient is reduced to one colour, the mean of both ideas' fill colours channel by
    // channel, cut down to whole numbers: reds of 200 and 101 give 150. A missing idea is replaced
    // by the link's own line colour.
    case Global::Enums::LinkLineColorGradient: {
        const QColor a = from ? from->effectiveFillColor(layer) : lineColor();
        const QColor b = to ? to->effectiveFillColor(layer) : lineColor();
        // Starting from the line colour keeps its alpha, as only red, green and blue are replaced.
        QColor mixed = lineColor();
        mixed.setRed(int((a.red() + b.red()) * 0.5));
        mixed.setGreen(int((a.green() + b.green()) * 0.5));
        mixed.setBlue(int((a.blue() + b.blue()) * 0.5));
        return mixed;
    }
    case Global::Enums::LinkLineColorUpIdea:
        return from ? from->effectiveFillColor(layer) : lineColor();
    case Global::Enums::LinkLineColorDownIdea:
        return to ? to->effectiveFillColor(layer) : lineColor();
    case 4: {
        // The canvas background: the link disappears into the map.
        const QColor canvas = canvasColor(layer);
        return canvas.isValid() ? canvas : lineColor();
    }
    default:
        return lineColor();
    }
}

QColor LinkNode::effectiveFillColor(int layer) const
{
    switch (m_titleFillColorAlgorithm) {
    case Global::Enums::LinkTitleFillLinkColor:
        return effectiveLineColor(layer);
    case Global::Enums::LinkTitleFillCanvasColor: {
        const QColor canvas = canvasColor(layer);
        return canvas.isValid() ? canvas : fillColor();
    }
    default:
        return fillColor();
    }
}

QColor LinkNode::effectiveTextColor(int layer) const
{
    switch (m_titleTextColorAlgorithm) {
    case Global::Enums::LinkTitleTextLinkColor:
        return effectiveLineColor(layer);
    case Global::Enums::LinkTitleTextOppositeFillColor: {
        const QColor fill = effectiveFillColor(layer);
        // The complement of the title's fill, fully opaque whatever the fill's alpha: a fill of
        // (255, 240, 0) gives text of (0, 15, 255). It builds on effectiveFillColor, so it also
        // follows a fill taken from the link or the canvas.
        return QColor(255 - fill.red(), 255 - fill.green(), 255 - fill.blue(), 255);
    }
    default:
        return textColor();
    }
}

// Undoable setters --------------------------------------------------------

void LinkNode::setDirection(int direction)
{
    // The code -1 stands for an unknown key, as in readDom, and is ignored before an operation is
    // made.
    if (direction != -1)
        pushChange<LinkNodeDirectionOp>(this, m_direction, direction);
}

void LinkNode::setArrowStyle(int style)
{
    pushChange<LinkNodeArrowStyleOp>(this, m_arrowStyle, style);
}

void LinkNode::setLineStyle(int style)
{
    pushChange<LinkNodeLineStyleOp>(this, m_lineStyle, style);
}

void LinkNode::setLineColorAlgorithm(int algorithm)
{
    pushChange<LinkNodeLineColorAlgorithmOp>(this, m_lineColorAlgorithm, algorithm);
}

void LinkNode::setLineWidthStyle(int style)
{
    pushChange<LinkNodeLineWidthStyleOp>(this, m_lineWidthStyle, style);
}

void LinkNode::setTitleFillColorAlgorithm(int algorithm)
{
    pushChange<LinkNodeTitleFillColorAlgorithmOp>(this, m_titleFillColorAlgorithm, algorithm);
}

void LinkNode::setTitleTextColorAlgorithm(int algorithm)
{
    pushChange<LinkNodeTitleTextColorAlgorithmOp>(this, m_titleTextColorAlgorithm, algorithm);
}

void LinkNode::setTitleLocation(int location)
{
    if (location != -1)
        pushChange<LinkNodeTitleLocationOp>(this, m_titleLocation, location);
}

void LinkNode::setReference(bool reference)
{
    // This and the following test return before the operation is started, so that a refused or
    // needless change leaves no empty undo step.
    if (reference == m_isReference)
        return;
    IdeaNode* from = fromIdea();
    IdeaNode* to = toIdea();
    const int layer = linkLayer();
    // A tree link inside one tree, or between two trees without a centre,
    // would close a loop or leave a tree without a root.
    if (!reference && from && to
        && from->findConnectedCentralIdea(layer, nullptr) == to->findConnectedCentralIdea(layer, nullptr))
        return;
    // The follow-ups (the joined tree's layout; an idea cut off by a new
    // reference link becoming central) belong to the same step.
    const OrbelUtil::OperationHandle operation =
        startOperation(QCoreApplication::translate("Orbel::Document::NodeOperations", "change link to reference"));
    // The joined idea takes over the layout of the from-idea while the link is still a reference;
    // only then does the link itself change below. In a circular chain the layout draws the link,
    // so the default shape is switched on too.
    if (!reference) {
        if (from && to) {
            const int layout = from->subtreeLayout(layer);
            to->setSubtreeLayout(layer, layout, true);
            if (isCircularChain(layout))
                setUseDefaultShape(true);
        }
    }
    // The operation handle is still alive here, so this change falls into the same step as the
    // layout and shape changes above.
    pushOp(new LinkNodeReferenceOp(this, reference), true);
}

void LinkNode::setIsFirstDownLink(bool first)
{
    pushChange<LinkNodeFirstDownLinkOp>(this, m_isFirstDownLink, first);
}

void LinkNode::setIsLastDownLink(bool last)
{
    pushChange<LinkNodeLastDownLinkOp>(this, m_isLastDownLink, last);
}

void LinkNode::setUseDefaultShape(bool use)
{
    pushChange<LinkNodeDefaultShapeOp>(this, m_useDefaultShape, use);
}

// Compares with the stored points, not with points(), which may be showing the layout route.
void LinkNode::setPoints(const UIUtil::Vec2DList& points)
{
    pushChange<LinkNodePointsOp>(this, m_storedPoints, points);
}

// Layout points follow from the positions of ideas, so they are set without an operation and
// cannot be undone by themselves. The early return spares listeners a redraw when the recomputed
// route is the same.
void LinkNode::setLayoutPoints(const UIUtil::Vec2DList& points)
{
    if (points == m_layoutPoints)
        return;
    m_layoutPoints = points;
    emit pointsChanged(id(), linkLayer());
}

// Store routines ----------------------------------------------------------

void LinkNode::setDirection_p(int direction)
{
    if (direction != -1)
        storeValue(this, m_direction, direction, &LinkNode::directionChanged, ChangeAppearance);
}

void LinkNode::setArrowStyle_p(int style)
{
    if (style != -1)
        storeValue(this, m_arrowStyle, style, &LinkNode::arrowStyleChanged, ChangeAppearance);
}

void LinkNode::setLineStyle_p(int style)
{
    storeValue(this, m_lineStyle, style, &LinkNode::lineStyleChanged, ChangeAppearance);
}

void LinkNode::setLineColorAlgorithm_p(int algorithm)
{
    storeValue(this, m_lineColorAlgorithm, algorithm, &LinkNode::linkLineColorAlgorithmChanged, ChangeAppearance);
}

void LinkNode::setLineWidthStyle_p(int style)
{
    storeValue(this, m_lineWidthStyle, style, &LinkNode::lineWidthStyleChanged, ChangeAppearance);
}

void LinkNode::setTitleFillColorAlgorithm_p(int algorithm)
{
    storeValue(this, m_titleFillColorAlgorithm, algorithm, &LinkNode::titleFillColorAlgorithmChanged,
               ChangeAppearance);
}

void LinkNode::setTitleTextColorAlgorithm_p(int algorithm)
{
    storeValue(this, m_titleTextColorAlgorithm, algorithm, &LinkNode::titleTextColorAlgorithmChanged,
               ChangeAppearance);
}

void LinkNode::setTitleLocation_p(int location)
{
    if (location != -1)
        storeValue(this, m_titleLocation, location, &LinkNode::titleLocationChanged, ChangeAppearance);
}

void LinkNode::setReference_p(bool reference)
{
    // Written out instead of using storeValue, because the announcement goes through
    // announceReference, which emitChangeSignals shares.
    if (reference == m_isReference)
        return;
    m_isReference = reference;
    if (state() == Node::Active) {
        announceReference();
        notifyNodeChanged(ChangeStructure);
    }
}

void LinkNode::setIsFirstDownLink_p(bool first)
{
    storeValue(this, m_isFirstDownLink, first, &LinkNode::isFirstDownLinkChanged, ChangeStructure);
}

void LinkNode::setIsLastDownLink_p(bool last)
{
    storeValue(this, m_isLastDownLink, last, &LinkNode::isLastDownLinkChanged, ChangeStructure);
}

void LinkNode::setUseDefaultShape_p(bool use)
{
    if (use == m_useDefaultShape)
        return;
    m_useDefaultShape = use;
    if (state() == Active)
        emit defaultShapeChanged(id(), m_useDefaultShape);
}

void LinkNode::setPoints_p(const UIUtil::Vec2DList& points)
{
    if (points == m_storedPoints)
        return;
    m_storedPoints = points;
    if (state() == Active) {
        emit pointsChanged(id(), linkLayer());
        notifyNodeChanged(ChangeGeometry);
    }
}

// Slots -------------------------------------------------------------------

void LinkNode::checkVisibility()
{
    const int layer = linkLayer();
    const QList<DrawableNode*> ends = neighbours(layer);
    // The test for an empty list is needed: all_of answers true for no ends, and a link without
    // ends would be shown.
    const bool visible = !ends.isEmpty() && std::all_of(ends.cbegin(), ends.cend(), [layer](const DrawableNode* end) {
        return end->isVisible(layer);
    });
    setVisible(layer, visible);
}

void LinkNode::checkCollapsed()
{
    const int layer = linkLayer();
    const QList<DrawableNode*> ends = neighbours(layer);
    // One collapsed end is enough to collapse the link. Without ends any_of answers false, so such
    // a link counts as not collapsed.
    const bool collapsed = std::any_of(ends.cbegin(), ends.cend(), [layer](const DrawableNode* end) {
        return end->isCollapsed(layer);
    });
    setCollapsed(layer, collapsed);
}

void LinkNode::handleVisibilityChanged(const QUuid&, int, bool)
{
}

void LinkNode::handleCollapsedChanged(const QUuid&, int layer, bool)
{
    if (layer == linkLayer())
        checkCollapsed();
}

void LinkNode::handleSubtreeLayoutChanged(const QUuid&, int layer, int)
{
    if (layer == linkLayer())
        checkSubtreeLayout();
}

// A moved idea can change more than this link's own route. In a list or chain layout the routes of
// siblings lean on the position of the last child, and the links at the to-idea depend on where it
// stands, so those links are updated first and this one last.
void LinkNode::handleNeighbourMovedTo(const QUuid&, int layer, const Orbel::UIUtil::Vec2D&)
{
    if (layer != linkLayer())
        return;
    if (IdeaNode* to = toIdea(); to && isListOrChain(m_subtreeLayout)) {
        for (LinkNodeVectorIterator it = to->linkIterator(layer, true); !it.atEnd(); it.next()) {
            if (LinkNode* link = it.currentLink())
                link->updateLayoutPoints();
        }
    }
    refreshLayoutPoints();
}

// The routes of the middle children touch the line from the parent to the last child, so each
// sibling link has to be routed again when that child moves. The move is then passed on with
// neighbourMoved.
void LinkNode::handleLastDownLinkNodeMoved(const QUuid&, int layer)
{
    if (layer != linkLayer())
        return;
    refreshLayoutPoints();
    emit neighbourMoved(id(), layer);
}

void LinkNode::handleFirstDownLinkNodeMoved(const QUuid& id, int layer)
{
    handleLastDownLinkNodeMoved(id, layer);
}

// Brings the cached layout in line with the from-idea's and reroutes the link. Without a from-idea
// the cache keeps its last value, so points() goes on choosing the same route.
void LinkNode::checkSubtreeLayout()
{
    const IdeaNode* from = constFromIdea();
    if (!from)
        return;
    const int layer = linkLayer();
    const int layout = from->subtreeLayout(layer);
    if (layout == m_subtreeLayout)
        return;
    // Stored before the signal and the refresh, since points() and refreshLayoutPoints both decide
    // by this field.
    m_subtreeLayout = layout;
    emit subtreeLayoutChanged(id(), layer, layout);
    refreshLayoutPoints();
    // Sent even if the refresh changed no layout points: the new layout may have switched points()
    // from one list to the other, which a listener could not notice otherwise.
    emit pointsChanged(id(), layer);
}

// Link frame --------------------------------------------------------------

UIUtil::Vec2D LinkNode::toLinkFrame(const UIUtil::Vec2D& point) const
{
    // Moves the from-idea to the origin, turns the link onto the direction (0,1) and divides by
    // its length. With the ideas at (10,10) and (10,30), the point (10,20) becomes (0,0.5). When
    // an end is missing the point comes back unchanged.
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    if (!from || !to)
        return point;
    const int layer = linkLayer();
    const Vec2D f = from->position(layer);
    const Vec2D t = to->position(layer);
    const double turn = minus(f, t).angleFrom(Vec2D(0.0, 1.0)) + Pi;
    const double length = distance(t, f);
    Vec2D q = minus(point, f);
    q.rotate(turn);
    // Ideas standing on the same spot give length 0; the point is then left unscaled instead of
    // being divided by zero.
    if (length != 0.0)
        q = Vec2D(q.x / length, q.y / length);
    return q;
}

// The way back from toLinkFrame for the stored points; a layout route is not looked at. With ideas
// at (10,10) and (10,30), the stored point (0,0.5) gives (10,20). The list is empty when an end is
// missing.
UIUtil::Vec2DList LinkNode::absolutePoints() const
{
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    if (!from || !to)
        return Vec2DList();
    const int layer = linkLayer();
    const Vec2D f = from->position(layer);
    const Vec2D t = to->position(layer);
    const double turn = minus(f, t).angleFrom(Vec2D(0.0, 1.0)) + Pi;
    const double length = distance(t, f);
    Vec2DList result;
    for (const Vec2D& q : m_storedPoints) {
        // The steps of toLinkFrame reversed: scale, turn by the opposite angle, then move to the
        // from-idea. Another order would put the points elsewhere.
        Vec2D p(q.x * length, q.y * length);
        p.rotate(-turn);
        result.append(plus(f, p));
    }
    return result;
}

// Bend points ---------------------------------------------------------------

void LinkNode::insertBendPoint(const UIUtil::Vec2D& point)
{
    // Expects the point in the link frame; addBendPointAt converts it first. Works on a copy, so
    // that setPoints can compare the new list with the stored one and make a single operation.
    Vec2DList points = m_storedPoints;
    const int count = points.count();
    if (count < 2) {
        points.append(point);
    } else {
        // The segment the point leaves least of a detour to.
        int index = -1;
        double best = 0.0;
        for (int j = 1; j < count; ++j) {
            const Vec2D& a = points.at(j - 1);
            const Vec2D& b = points.at(j);
            if (samePoint(a, b))
                continue;
            // The detour over the point compared with the segment itself: 1 on the segment and
            // growing with the distance from it. For the route (0,0), (0,1), (1,1) and the point
            // (0,0.5), the first segment gives 1 and the second about 1.62, so the point goes in
            // at index 1. On a tie the earlier segment wins.
            const double ratio = (distance(point, b) + distance(point, a)) / distance(b, a);
            if (index < 0 || ratio < best) {
                index = j;
                best = ratio;
            }
        }
        // The index is that of the segment's end point, so inserting there puts the new point
        // between the two. If all segments have no length, none was chosen and the point goes
        // behind the first one.
        points.insert(index < 0 ? 1 : index, point);
    }
    setPoints(points);
}

// Takes the point in map coordinates. The default shape is switched off in the same operation, so
// that one undo takes back both the shape and the new point.
void LinkNode::addBendPointAt(const UIUtil::Vec2D& point)
{
    OrbelUtil::OperationHandle operation = startOperation(LinkNodePointsOp::menuText());
    setUseDefaultShape(false);
    insertBendPoint(toLinkFrame(point));
}

// The stored points are already in the link frame, so the middle needs no conversion before it is
// inserted. For (0,0), (0,0.2), (0,1) the second segment is longer, 0.8 against 0.2, and the new
// point becomes (0,0.6).
void LinkNode::addBendPointOnLongestSegment()
{
    const Vec2DList& points = m_storedPoints;
    if (points.count() == 0)
        return;
    OrbelUtil::OperationHandle operation = startOperation(LinkNodePointsOp::menuText());
    setUseDefaultShape(false);
    // With a single stored point there is no segment, the loop does not run, and this point itself
    // is handed on and appended.
    Vec2D middle = points.at(0);
    double longest = -1.0;
    for (int j = 1; j < points.count(); ++j) {
        const double length = distance(points.at(j), points.at(j - 1));
        if (length > longest) {
            longest = length;
            middle = Vec2D((points.at(j).x + points.at(j - 1).x) * 0.5, (points.at(j).y + points.at(j - 1).y) * 0.5);
        }
    }
    insertBendPoint(middle);
}

void LinkNode::removeBendPointNear(const UIUtil::Vec2D& point)
{
    const Vec2D q = toLinkFrame(point);
    const Vec2DList& points = m_storedPoints;
    int index = 1;
    double nearest = -1.0;
    // The loop runs over inner points only, as the first and last are the ends of the route.
    // Distances are compared in the link frame; the common scale does not alter which one is
    // nearest.
    for (int i = 1; i + 1 < points.count(); ++i) {
        const double d = distance(q, points.at(i));
        if (nearest < 0.0 || d < nearest) {
            nearest = d;
            index = i;
        }
    }
    removeBendPointAt(index);
}

// Removes a point by its place in the stored list, as one undoable step together with leaving the
// default shape. An index outside the list removes nothing.
void LinkNode::removeBendPointAt(int index)
{
    OrbelUtil::OperationHandle operation = startOperation(LinkNodePointsOp::menuText());
    setUseDefaultShape(false);
    if (index < 0 || index >= m_storedPoints.count())
        return;
    Vec2DList points = m_storedPoints;
    points.removeAt(index);
    setPoints(points);
}

void LinkNode::removeFlattestBendPoint()
{
    const Vec2DList& points = m_storedPoints;
    int index = 1;
    double shortest = -1.0;
    for (int i = 1; i + 1 < points.count(); ++i) {
        // The measure is the length of the two segments meeting at the point, not the angle
        // between them. For (0,0), (0,0.1), (0,0.4), (0,1) the inner points give 0.4 and 0.9, so
        // the one at index 1 is removed. On a tie the earlier point is chosen.
        const double sum = distance(points.at(i), points.at(i + 1)) + distance(points.at(i), points.at(i - 1));
        if (shortest < 0.0 || sum < shortest) {
            shortest = sum;
            index = i;
        }
    }
    removeBendPointAt(index);
}

void LinkNode::clearPoints()
{
    if (m_storedPoints.count() > 0)
        pushOp(new LinkNodePointsOp(this, Vec2DList()), true);
}

// Tells whether the user may bend the link. A tree link may not be bent while a list, chain or
// circular chain lays out the from-idea's children, since the layout decides its course; a
// reference link may, except when it closes a circular chain.
bool LinkNode::canEditPoints() const
{
    const int layer = linkLayer();
    const IdeaNode* from = constFromIdea();
    if (!m_isReference) {
        const int layout = from ? from->subtreeLayout(layer) : -1;
        return !(isListOrChain(layout) || isCircularChain(layout));
    }
    const IdeaNode* to = constToIdea();
    if (!from || !to)
        return true;
    // Only a reference between two children of the same parent can close its circle. With children
    // A, B and C a reference between C and A closes it in either direction, while one between A
    // and B stays editable.
    const IdeaNode* parent = from->constParentIdea(layer);
    if (!parent || !isCircularChain(parent->subtreeLayout(layer)) || to->constParentIdea(layer) != parent)
        return true;
    // The link that closes a circular chain is drawn by the layout.
    const bool closing = (from->isLastChild(layer) && to->isFirstChild(layer))
                         || (from->isFirstChild(layer) && to->isLastChild(layer));
    return !closing;
}

// Layout route --------------------------------------------------------------

void LinkNode::refreshLayoutPoints()
{
    if (isListOrChain(m_subtreeLayout))
        updateLayoutPoints();
    else
        clearLayoutPoints();
}

// Computes the route of a middle child from the positions of parent, child and last child. If an
// end is missing, the present route stays as it is.
void LinkNode::updateLayoutPoints()
{
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    if (!from || !to)
        return;
    const int layer = linkLayer();
    const LinkNode* last = from->lastDownLink(layer);
    // The links of the first and last child have no bend, so their layout route is empty. This
    // holds for an only child as well, whose link is both.
    if (last == this || from->firstDownLink(layer) == this) {
        clearLayoutPoints();
        return;
    }
    const IdeaNode* lastChild = last ? last->constToIdea() : nullptr;
    if (!lastChild) {
        clearLayoutPoints();
        return;
    }
    setLayoutPoints(listRoutePoints(from->position(layer), to->position(layer), lastChild->position(layer)));
}

// Sends its signal even when the route was empty already, unlike setLayoutPoints. Listeners thus
// hear of each refresh that ends here.
void LinkNode::clearLayoutPoints()
{
    m_layoutPoints.clear();
    emit pointsChanged(id(), linkLayer());
}

// Routes a middle child by way of the line from the parent to the last child. The result is in the
// link frame: (0,0), the bend, (0,1). With from (0,0), to (0,10) and the last child at (10,10),
// the last child becomes (1,1), the factor is 0.5 and the bend lies at (0.5,0.5).
UIUtil::Vec2DList LinkNode::listRoutePoints(const UIUtil::Vec2D& from, const UIUtil::Vec2D& to,
                                            const UIUtil::Vec2D& lastChild)
{
    // Coinciding points would give a link or a line of length zero, by which the steps below
    // divide.
    if (samePoint(from, to) || samePoint(from, lastChild) || samePoint(to, lastChild))
        return straightRoute();
    const Vec2D link = minus(to, from);
    const double length = link.length();
    const double turn = link.angleFrom(Vec2D(0.0, 1.0));
    Vec2D last = minus(lastChild, from);
    last = Vec2D(last.x / length, last.y / length);
    last.rotate(turn);
    // The foot of the perpendicular from (0,1) on the segment to the last
    // child, clamped to the segment.
    const double squared = last.x * last.x + last.y * last.y;
    // The dot product of (0,1) and the last child's place is just its y, which divided by the
    // squared length gives the foot's place along the line. The square of a tiny length can still
    // round to zero; the quotient is then no finite number and the route is left empty.
    const double along = last.y / squared;
    if (!std::isfinite(along))
        return Vec2DList();
    // Without the clamp the bend could lie behind the parent or beyond the last child. For a last
    // child at (1,-1) in the frame the value is -0.5, and the bend falls on the from-idea.
    const double t = std::clamp(along, 0.0, 1.0);
    Vec2DList route;
    route.append(Vec2D(0.0, 0.0));
    route.append(Vec2D(last.x * t, last.y * t));
    route.append(Vec2D(0.0, 1.0));
    return route;
}

// Targets -----------------------------------------------------------------

UIUtil::Vec2D LinkNode::targetPoint(const IdeaNode* end) const
{
    // Finds the point that the link aims at, seen from the given end: normally the position of the
    // opposite idea, but another point in list and circular layouts. The origin is returned
    // without an end, without exactly two neighbours, or if the opposite one is no idea.
    const int layer = linkLayer();
    if (!end || neighbourCount(layer) != 2)
        return Vec2D();
    const DrawableNode* first = neighbourAt(layer, 0);
    const DrawableNode* other = first == end ? neighbourAt(layer, 1) : first;
    const IdeaNode* opposite = constIdeaNodeCast(other);
    if (!opposite)
        return Vec2D();
    Vec2D target = opposite->position(layer);
    const int layout = opposite->subtreeLayout(layer);
    // When the opposite idea lays out its children as a list or chain, the link of the last child
    // aims at the first child instead of the parent, along the row of children.
    if (isListOrChain(layout) && m_isLastDownLink) {
        const IdeaNode* from = constFromIdea();
        const LinkNode* firstLink = from ? from->firstDownLink(layer) : nullptr;
        if (const IdeaNode* firstChild = firstLink ? firstLink->constToIdea() : nullptr)
            target = firstChild->position(layer);
    }
    if (isCircularChain(layout)) {
        // In a circular chain the link aims at the centre of the circle. The centre is held
        // relative to the end's position; one at the origin counts as not set yet and is estimated
        // from the children.
        Vec2D centre = end->circleCentre(layer);
        if (samePoint(centre, Vec2D())) {
            // The middle of the circle the children stand on.
            Vec2D sum;
            int count = 0;
            for (IdeaNodeNeighbourConstIterator it = opposite->childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
                if (const IdeaNode* child = it.neighbourIdea()) {
                    sum = plus(sum, child->position(layer));
                    ++count;
                }
            }
            // The mean of the children's positions: (0,0), (10,0) and (5,9) give (5,3). Without
            // children the origin is used, which keeps the division away from zero.
            target = count > 0 ? Vec2D(sum.x / count, sum.y / count) : Vec2D();
        } else if (constFromIdea()) {
            // The copy is turned by the rotation still pending on the idea, before the idea's
            // position is added; turning after the addition would swing the point about the map's
            // origin.
            centre.rotate(end->pendingCircleCentreRotation());
            target = plus(end->position(layer), centre);
        }
    }
    return target;
}

// The vector from the given end to its target, so callers can turn it into a direction without
// asking for the position themselves. Without an end it is zero.
UIUtil::Vec2D LinkNode::targetOffset(const IdeaNode* end) const
{
    if (!end)
        return Vec2D();
    return minus(targetPoint(end), end->position(linkLayer()));
}

// Title ---------------------------------------------------------------------

void LinkNode::updateTitleSize()
{
    // Lays the title out in a temporary rich-text document to learn the room it takes. An empty
    // title gets size zero directly, as even an empty document has a height.
    const QString text = title();
    if (text.isEmpty()) {
        m_titleSize = QSizeF(0.0, 0.0);
        return;
    }
    QTextDocument document;
    document.setHtml(QStringLiteral("<html><center>%1</center></span></html>").arg(text));
    // Has to come before adjustSize, because laying out the document is what would load the
    // pictures.
    forgetPictures(&document);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(font());
    // Merged over the whole text, the link's font replaces fonts set inside the title, while
    // formatting that is not part of a font, such as colours, stays.
    cursor.mergeCharFormat(format);
    document.adjustSize();
    m_titleSize = document.documentLayout()->documentSize();
}

// Layout angle --------------------------------------------------------------

void LinkNode::updateAngle()
{
    // Finds the angle by which the from-idea's subtree is turned. Layouts that are not turned
    // leave the stored angle untouched, and a central idea has angle 0 because nothing stands
    // above it.
    const IdeaNode* from = constFromIdea();
    const int layer = linkLayer();
    const int layout = from ? from->subtreeLayout(layer) : -1;
    if (!isTurnedLayout(layout))
        return;
    if (from->isCentral(layer)) {
        m_angle = 0.0;
        return;
    }
    const IdeaNode* parent = from->constParentIdea(layer);
    const LinkNode* upLink = from->constUpLink(layer);
    // Below a parent of the same layout the angle is inherited from the link above. That link must
    // therefore be up to date already, which is why updateAngles goes from parents to children.
    if (parent && upLink && parent->subtreeLayout(layer) == layout) {
        m_angle = upLink->angle();
        return;
    }
    Vec2D direction = from->directionFromParent(layer, true);
    // The parent's layout refines the direction, and the order of the cases counts: an only child
    // is caught before the list case, where first and last child would coincide and the row would
    // have no direction.
    if (parent) {
        const int parentLayout = parent->subtreeLayout(layer);
        const LinkNode* firstLink = parent->firstDownLink(layer);
        const LinkNode* lastLink = parent->lastDownLink(layer);
        const IdeaNode* firstChild = firstLink ? firstLink->constToIdea() : nullptr;
        const IdeaNode* lastChild = lastLink ? lastLink->constToIdea() : nullptr;
        if (parentLayout == Global::Enums::Star) {
            direction = minus(parent->position(layer), from->position(layer));
        } else if (from->isLastChild(layer) && from->isFirstChild(layer)) {
            direction = Vec2D(0.0, -1.0);
        } else if (isListOrChain(parentLayout) && firstChild && lastChild) {
            // Across the row of children, on the side the list grows to.
            const Vec2D row = minus(firstChild->position(layer), lastChild->position(layer));
            // An alternating list puts children of odd priority on the left side and the others on
            // the right.
            const bool left = parentLayout == Global::Enums::SimpleListLeft
                              || (parentLayout == Global::Enums::SimpleListAlternating && from->priority(layer) % 2 != 0);
            // Both results are at right angles to the row, one to each side. With the first child
            // at (0,0) and the last at (0,20) the row is (0,-20); left gives (-1,0) after
            // normalizing and right gives (1,0).
            direction = left ? Vec2D(row.y, -row.x) : Vec2D(-row.y, row.x);
            direction.normalize();
        }
    }
    // The angle is measured from the direction (0,-1), which gives 0, as for an only child. The
    // direction (-1,0) gives minus a quarter turn and (1,0) plus a quarter turn.
    m_angle = -std::atan2(-direction.x, -direction.y);
}

void LinkNode::updateAngles()
{
    // Parents before children, without recursion: a file may hold very deep
    // trees, and a damaged one a loop of tree links.
    QList<LinkNode*> pending{ this };
    QSet<const LinkNode*> done;
    while (!pending.isEmpty()) {
        // Taking a link from the end and adding its children only after its own update ensures
        // that the link above is finished first. The set of finished links stops a loop, and the
        // null test covers children for which upLink finds nothing.
        LinkNode* link = pending.takeLast();
        if (!link || done.contains(link))
            continue;
        done.insert(link);
        link->updateAngle();
        IdeaNode* to = link->toIdea();
        if (!to)
            continue;
        const int layer = link->linkLayer();
        for (IdeaNodeNeighbourIterator it = to->childIdeaIterator(layer); !it.atEnd(); it.next()) {
            if (IdeaNode* child = it.neighbourIdea())
                pending.append(child->upLink(layer));
        }
    }
}

// Neighbourhood of the from-idea ------------------------------------------

IdeaNode* LinkNode::firstChildOfFromIdea() const
{
    // Goes through the from-idea's first down link, so for the first child's own link the answer
    // is its own to-idea. Null without a from-idea or a first link; lastChildOfFromIdea works
    // likewise from the other end.
    const IdeaNode* from = constFromIdea();
    const LinkNode* link = from ? from->firstDownLink(linkLayer()) : nullptr;
    return link ? link->toIdea() : nullptr;
}

const IdeaNode* LinkNode::constFirstChildOfFromIdea() const
{
    return firstChildOfFromIdea();
}

IdeaNode* LinkNode::lastChildOfFromIdea() const
{
    const IdeaNode* from = constFromIdea();
    const LinkNode* link = from ? from->lastDownLink(linkLayer()) : nullptr;
    return link ? link->toIdea() : nullptr;
}

bool LinkNode::fromIdeaLayoutIsNotHorizontal() const
{
    const int layout = fromIdeaSubtreeLayout();
    return layout != Global::Enums::LeftToRight && layout != Global::Enums::RightToLeft
           && layout != Global::Enums::Sideways;
}

// Relies on the mark set in the constructor instead of a dynamic cast, which keeps the test cheap.
// Null and nodes of other kinds give null, so the result can be tested directly.
LinkNode* linkNodeCast(Node* node)
{
    return node && node->isInstanceOf(Node::LinkInstance) ? static_cast<LinkNode*>(node) : nullptr;
}

const LinkNode* constLinkNodeCast(const Node* node)
{
    return node && node->isInstanceOf(Node::LinkInstance) ? static_cast<const LinkNode*>(node) : nullptr;
}

} // namespace Orbel::Document
