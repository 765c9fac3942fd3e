/*
 * Keeps a graphics item in step with the document node it draws. The constructor copies the node's
 * look and state into members; once connectToNode has run, node signals reach the handle slots,
 * which refresh those copies and repaint, while itemChange carries a selection made in the scene
 * back to the node. Changes that can move the bounds go between beginGeometryChange and
 * endGeometryChange. Fades, the selection pulse and the title editor hang on the same item and
 * give way to one another. CanvasStyleRelay, shared through the canvas, hands one connection's
 * style changes on to many ideas and links.
 */
#include "mapview/items/canvasitem.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/mmviewoptionscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitemlistener.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/items/selectedchangeflag.h"
#include "mapview/items/selectionpulse.h"
#include "mapview/mapviewlog.h"
#include "media/markup/activehtml.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "widgets/anim/variantanimation.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace Orbel::MMView {

namespace {

// Idle times in milliseconds, shared by the items of the whole program: 30000 closes an editor
// half a minute after it opens if nothing is typed, the other counts from the moment its text
// becomes empty.
int titleEditOpenIdleMs = 30000;
int titleEditEmptyIdleMs = 20000;

// A picture in a tooltip is loaded by the tooltip label: only pictures
// carried in the text itself (data: addresses) or in the program's own
// resources may stay; a local file or a network address is dropped.
QString withoutOutsidePictures(const QString& html)
{
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Three ways to write the value: in double quotes, in single quotes, or bare up to a space or
    // the tag's end. Only one group can capture in a match and the other two stay empty, so
    // joining all three below yields the address whichever way it was written.
    static const QRegularExpression source(QStringLiteral("\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size());
    // Marks the end of the text dealt with so far. For "a<img src='x.png'>b" the tag spans 1 to
    // 18: "a" is copied, from becomes 18, the tag is dropped as a local file, and the tail after
    // the loop adds "b", giving "ab".
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = image.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch tag = it.next();
        out += QStringView(html).mid(from, tag.capturedStart() - from);
        from = tag.capturedEnd();
        const QRegularExpressionMatch src = source.match(tag.captured());
        QString address;
        // A tag without a src leaves the address empty, which passes none of the tests below, so
        // the tag goes too.
        if (src.hasMatch())
            address = (src.captured(1) + src.captured(2) + src.captured(3)).trimmed();
        const bool inline_ = address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)
            || address.startsWith(QLatin1String("qrc:/"), Qt::CaseInsensitive)
            || (address.startsWith(QLatin1String(":/")));
        if (inline_)
            out += tag.captured();
    }
    // The stretch after the last tag, or the whole text when no picture was found.
    out += QStringView(html).mid(from);
    return out;
}

// The modified-age colours before the style gives its own: dark blue and
// red, as their names give them (read once, not per item).
const QColor& ageColorLongAgoDefault()
{
    static const QColor color(QStringLiteral("darkblue"));
    return color;
}

const QColor& ageColorJustNowDefault()
{
    static const QColor color(QStringLiteral("red"));
    return color;
}

// Black and white as copies: making a colour from its Qt name is a call.
const QColor& plainBlack()
{
    static const QColor color(Qt::black);
    return color;
}

const QColor& plainWhite()
{
    static const QColor color(Qt::white);
    return color;
}

} // namespace

// A null drawable is allowed and leaves the defaults from the initialiser list. The constructor
// only copies state; following the node's later changes needs connectToNode.
CanvasItem::CanvasItem(Canvas* canvas, Document::DrawableNode* drawable, GraphicsItemFlags ownFlags)
    : CanvasItemListener(nullptr)
    , CanvasState(canvas)
    , m_canvas(canvas)
    , m_title(drawable ? drawable->title() : QString())
    , m_font(drawable ? drawable->font() : QFont())
    , m_textColor(plainBlack())
    , m_fillColor(plainWhite())
    , m_lineColor(plainBlack())
    , m_node(drawable)
    , m_ageColors{ ageColorLongAgoDefault(), ageColorJustNowDefault() }
    , m_canvasSuggestedTextColor(plainBlack())
{
    if (drawable) {
        const int layer = currentLayer();
        m_fillColor = drawable->fillColor();
        m_textColor = drawable->textColor();
        m_lineColor = drawable->lineColor();
        m_lineWidth = drawable->lineWidth();
        m_fillStyle = drawable->fillStyle();
        m_penStyle = int(drawable->penStyle());
        const bool collapsed = drawable->isCollapsed(layer);
        if (collapsed != m_collapsed) {
            m_collapsed = collapsed;
            emit collapsedChanged(drawable->id(), layer, m_collapsed);
        }
        // Set before the selection below: Qt lets only visible, enabled and selectable items be
        // selected, so a node that is hidden on this layer leaves its item unselected here.
        setVisible(!m_collapsed && drawable->isVisible(layer));
        m_locked = drawable->isLocked();
        m_isStyle = drawable->isStyle();
        m_dateModified = drawable->dateModified();
        m_id = drawable->id();
    }
    // Read once per item: switching the feature later does not reach items already made.
    m_selectionAnimationEnabled = Orbel::FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::AnimateSelectedItems);
    // Hover comes from the canvas (CanvasHover): an item that accepted it
    // would have the scene search all items at the pointer on every move.
    setFlags(flags() | ItemIsSelectable | ownFlags);
    // Runs after setFlags, since without ItemIsSelectable Qt would refuse it, and before m_ready,
    // so that itemChange sees no node and neither starts a pulse nor writes the selection back to
    // where it came from.
    if (drawable)
        setSelected(drawable->isSelected());
    m_ready = true;
}

// The relay keeps plain pointers to its items, so an item that went without leaving it would be
// called after its end.
CanvasItem::~CanvasItem()
{
    // Still in its scene: a free-spot run forgets its bounds.
    if (scene())
        Canvas::noteFreeSpotChange(this);
    if (m_styleRelay)
        m_styleRelay->remove(this);
}

// Asks the node, not the item: an item fading out is still visible in the scene while its node is
// already hidden on the layer.
bool CanvasItem::isShownOnLayer(int layer) const
{
    const Document::DrawableNode* drawable = node();
    return drawable && drawable->isVisible(layer) && !drawable->isCollapsed(layer);
}

Canvas* CanvasItem::canvas() const
{
    return m_canvas.data();
}

// Gives a rectangle of the full size about the item's origin, with a whole-number corner. A size
// of 101.5 by 40 gives the corner (-50, -20): 101.5 is cut to 101, and 101 / -2 is -50 in integer
// division. The size keeps its fraction, so the right edge lies at 51.5.
QRectF CanvasItem::centredRect(const QSizeF& size) const
{
    // Whole-number halves, truncated towards zero, as title editors expect.
    const int halfWidth = int(size.width()) / -2;
    const int halfHeight = int(size.height()) / -2;
    return { QPointF(halfWidth, halfHeight), size };
}

// Without a root the item falls back to layer 0.
int CanvasItem::currentLayer() const
{
    return root() ? root()->currentLayer() : 0;
}

bool CanvasItem::layerTransitionRunning() const
{
    return root() && root()->layerTransitionRunning();
}

// Translates the stored fill number to Qt's enumeration, which has NoBrush at 0 and SolidPattern
// at 1, so patterns sit one higher there: 1 becomes Dense1Pattern (2) and 13 becomes
// DiagCrossPattern (14). Number 16 means no fill, and 0 or a number outside the range gives a
// solid one.
Qt::BrushStyle CanvasItem::brushStyle() const
{
    if (m_fillStyle >= 1 && m_fillStyle <= 15)
        return Qt::BrushStyle(m_fillStyle + 1);
    if (m_fillStyle == 16)
        return Qt::NoBrush;
    return Qt::SolidPattern;
}

void CanvasItem::setCanvasSuggestedTextColor(const QColor& color)
{
    m_canvasSuggestedTextColor = color;
}

// Swaps the pointer only. Connections to the former node and the copied look stay as they are, so
// disconnectFromNode has to run before this and connectToNode after it.
void CanvasItem::setNode(Document::DrawableNode* drawable)
{
    m_node = drawable;
}

// --- Geometry bracket --------------------------------------------------------

void CanvasItem::beginGeometryChange()
{
    // Bounds that stay need not be filed again by the hover index either.
    if (m_geometryChangeDepth == 0 && announceBoundsChange())
        CanvasHoverIndex::noteGeometry(this, &m_hoverFamily);
    // Brackets may nest, as when a deselection closes the title editor and the title it writes
    // comes back through handleTitleChanged. The depth then goes 1, 2, 1, 0, and only the
    // outermost pair announces the change and its end.
    ++m_geometryChangeDepth;
}

// The repaint is asked at each closing, nested or not; only the report that the bounds are settled
// waits for the outermost one.
void CanvasItem::endGeometryChange()
{
    endGeometryChangeRepainted();
    update(boundingRect());
}

void CanvasItem::endGeometryChangeRepainted()
{
    // A closing without an opening is ignored, so the depth cannot fall below zero. The decrement
    // sits in the test: going from 2 to 1 does nothing more, going from 1 to 0 ends the change.
    if (m_geometryChangeDepth > 0 && --m_geometryChangeDepth == 0)
        boundsChangeEnded();
}

// --- Fades -------------------------------------------------------------------

UIUtil::VariantAnimation* CanvasItem::showAnimation()
{
    // Made on the first fade, so items that never fade carry no animation. Curve and duration set
    // before then wait in members and are applied here.
    if (!m_showAnimation) {
        m_showAnimation = std::make_unique<UIUtil::VariantAnimation>();
        m_showAnimation->setStartValue(0.0);
        m_showAnimation->setEndValue(1.0);
        // A whole curve, when one was given, wins over the bare type: it can hold settings such as
        // overshoot or custom points that the type alone would lose.
        m_showAnimation->setEasingCurve(m_showCurve ? *m_showCurve : QEasingCurve(m_showCurveType));
        m_showAnimation->setDuration(m_showDuration);
        connect(m_showAnimation.get(), &QVariantAnimation::valueChanged, this,
                &CanvasItem::handleOpacityAnimationValueChanged);
        connect(m_showAnimation.get(), &QAbstractAnimation::finished, this,
                &CanvasItem::handleOpacityAnimationFinished);
    }
    return m_showAnimation.get();
}

// The mirror of showAnimation, from 1.0 down to 0.0. Both report to the same two slots; the
// finishing one tells them apart by m_targetVisible and not by the sender.
UIUtil::VariantAnimation* CanvasItem::hideAnimation()
{
    if (!m_hideAnimation) {
        m_hideAnimation = std::make_unique<UIUtil::VariantAnimation>();
        m_hideAnimation->setStartValue(1.0);
        m_hideAnimation->setEndValue(0.0);
        m_hideAnimation->setEasingCurve(m_hideCurve ? *m_hideCurve : QEasingCurve(m_hideCurveType));
        m_hideAnimation->setDuration(m_hideDuration);
        connect(m_hideAnimation.get(), &QVariantAnimation::valueChanged, this,
                &CanvasItem::handleOpacityAnimationValueChanged);
        connect(m_hideAnimation.get(), &QAbstractAnimation::finished, this,
                &CanvasItem::handleOpacityAnimationFinished);
    }
    return m_hideAnimation.get();
}

void CanvasItem::setShowAnimation(QEasingCurve::Type curve, int milliseconds)
{
    m_showCurveType = curve;
    // A curve left from the other overload would win when the animation is made, so it is dropped
    // here.
    m_showCurve.reset();
    m_showDuration = milliseconds;
    // An animation already made does not read the members again, so it is told directly.
    if (m_showAnimation) {
        m_showAnimation->setEasingCurve(curve);
        m_showAnimation->setDuration(milliseconds);
    }
}

void CanvasItem::setHideAnimation(QEasingCurve::Type curve, int milliseconds)
{
    m_hideCurveType = curve;
    m_hideCurve.reset();
    m_hideDuration = milliseconds;
    if (m_hideAnimation) {
        m_hideAnimation->setEasingCurve(curve);
        m_hideAnimation->setDuration(milliseconds);
    }
}

// Keeps a copy of the whole curve for an animation still to be made; the type is stored beside it
// but yields to the copy.
void CanvasItem::setShowAnimation(const QEasingCurve& curve, int milliseconds)
{
    m_showCurveType = curve.type();
    m_showCurve = std::make_unique<QEasingCurve>(curve);
    m_showDuration = milliseconds;
    if (m_showAnimation) {
        m_showAnimation->setEasingCurve(curve);
        m_showAnimation->setDuration(milliseconds);
    }
}

void CanvasItem::setHideAnimation(const QEasingCurve& curve, int milliseconds)
{
    m_hideCurveType = curve.type();
    m_hideCurve = std::make_unique<QEasingCurve>(curve);
    m_hideDuration = milliseconds;
    if (m_hideAnimation) {
        m_hideAnimation->setEasingCurve(curve);
        m_hideAnimation->setDuration(milliseconds);
    }
}

// Looks at the animations directly rather than through their accessors, which would create them
// just to be asked.
bool CanvasItem::isFading() const
{
    return (m_showAnimation && m_showAnimation->state() == QAbstractAnimation::Running)
        || (m_hideAnimation && m_hideAnimation->state() == QAbstractAnimation::Running);
}

// Turns the item towards shown or hidden and can be called in the middle of another fade: both
// animations are stopped first, so that two of them never write the opacity in turn.
void CanvasItem::fade(bool show)
{
    if (m_showAnimation)
        m_showAnimation->stop();
    if (m_hideAnimation)
        m_hideAnimation->stop();
    // Set before the start, because the finishing slot reads it to decide whether the item ends up
    // shown.
    m_targetVisible = show;
    // A hiding item has to stay visible while its opacity sinks; handleOpacityAnimationFinished
    // takes it off the scene's view at the end.
    setEnabled(true);
    setVisible(true);
    (show ? showAnimation() : hideAnimation())->start();
}

void CanvasItem::handleOpacityAnimationValueChanged(const QVariant& value)
{
    // A value that is not a number leaves the opacity as it was.
    bool ok = false;
    const double opacity = value.toDouble(&ok);
    if (ok)
        setOpacity(opacity);
}

void CanvasItem::handleOpacityAnimationFinished()
{
    // Serves both directions: after a show this repeats the present state, after a hide it
    // disables and hides the item.
    setEnabled(m_targetVisible);
    setVisible(m_targetVisible);
}

// --- Selection pulse -----------------------------------------------------------

double CanvasItem::selectionAnimationValue() const
{
    // A pulse waiting for its first paint stands at its start, 1.0; one
    // held still (a test holds it) shows where it stands.
    return pulseValue();
}

bool CanvasItem::isSelectionAnimationRunning() const
{
    // A waiting pulse of an item no longer selected would have run one sweep.
    if (m_selectionPulsePending)
        return isSelected() || m_selectionPulseAsked.elapsed() < SelectionPulse::sweepMs;
    // Without a waiting pulse the answer is whether the item takes part in the shared pulse.
    return pulses();
}

void CanvasItem::startSelectionAnimation()
{
    startSelectionPulse(true);
}

// Asks for a pulse for a selected item, and for a deselected one too, which pulseGoesOn then keeps
// from lasting. An idea is only marked as waiting and joins in selectionPulseForPaint; other items
// join at once. With repaint false the caller vouches that a paint is already on its way, for
// without one a waiting idea would not start.
void CanvasItem::startSelectionPulse(bool repaint)
{
    // An open title editor covers the item: the pulse rests meanwhile, so
    // that no repaint of the map beneath it runs while a title is typed.
    if (!m_selectionAnimationEnabled || isSelectionAnimationRunning() || isTitleEditOpen())
        return;
    // Without options to ask, the pulse is allowed.
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    if (options && !options->animateOpacityOfSelectedItems())
        return;
    if (isIdea()) {
        // The paint that shows the change starts it: an idea out of sight
        // (find all and select all on a large map) pulses for nothing.
        m_selectionPulsePending = true;
        // The clock lets isSelectionAnimationRunning tell when the wait of an idea deselected
        // meanwhile has outlasted a sweep.
        m_selectionPulseAsked.start();
        if (repaint)
            update();
        return;
    }
    SelectionPulse::join(this);
}

// To be called from painting: it turns a waiting pulse into a running one and returns the value to
// paint with.
double CanvasItem::selectionPulseForPaint()
{
    // While PulseBackdrop reports a paint that is not shown, the pulse keeps waiting, so that its
    // first value is not spent on a picture nobody sees.
    if (m_selectionPulsePending && !PulseBackdrop::paintsUnshown()) {
        // Read before the flag is cleared: afterwards the question would go to pulses(), and an
        // item that was only waiting has not joined yet.
        const bool runs = isSelectionAnimationRunning();
        m_selectionPulsePending = false;
        // The paint under way shows the first value: no repaint from here.
        if (runs)
            SelectionPulse::join(this);
    }
    return selectionAnimationValue();
}

// Ends both forms of a pulse, the one still waiting for a paint and the one already joined.
void CanvasItem::stopSelectionAnimation()
{
    m_selectionPulsePending = false;
    SelectionPulse::leave(this);
}

// Uses the scene's flag and not the node's, as the two can differ while the passing on of the
// selection is deferred.
bool CanvasItem::pulseGoesOn() const
{
    return isSelected();
}

void CanvasItem::pulseStepped()
{
    // The pulse changes how the item looks, not where it is: a repaint of
    // what it draws, without filing it anew in the scene's indexes, and
    // over what is kept beneath it where the views keep that.
    if (!PulseBackdrop::repaintPulse(this))
        update();
}

// --- Title editor ----------------------------------------------------------------

void CanvasItem::setTitleEditIdleTimes(int openMs, int emptyMs)
{
    titleEditOpenIdleMs = openMs;
    titleEditEmptyIdleMs = emptyMs;
}

QTimer* CanvasItem::editCloseTimer()
{
    // Made on first need and owned by the item as its child. It is single shot, and starting it
    // again begins the count anew, so one timer serves both idle times.
    if (!m_editCloseTimer) {
        m_editCloseTimer = new QTimer(this);
        m_editCloseTimer->setSingleShot(true);
        // The overload without arguments is picked: a timeout closes the editor plainly, without
        // asking for another item.
        connect(m_editCloseTimer, &QTimer::timeout, this, qOverload<>(&CanvasItem::hideTitleEdit));
    }
    return m_editCloseTimer;
}

bool CanvasItem::isTitleEditOpen() const
{
    const CanvasTitleEdit* editor = titleEdit();
    return editor && editor->isEditVisible();
}

// Only an open editor is worth the update, since showTitleEdit brings a closed one up to date
// before it shows it.
void CanvasItem::refreshTitleEdit()
{
    if (isTitleEditOpen())
        updateTitleEditState();
}

void CanvasItem::updateTitleEditState()
{
    CanvasTitleEdit* editor = titleEdit();
    if (!editor)
        return;
    // An item locked while its editor is open turns read-only at the next refresh instead of
    // closing.
    editor->setReadOnly(m_locked);
    editor->setEditZoom(root() ? root()->zoom() : 1.0);
}

// A request can name the canvas it comes from. A null originator is taken by any canvas; otherwise
// only the item whose canvas has that container id answers, so that other views of the same node
// do not open editors as well.
void CanvasItem::onTitleEditAction(const QUuid&, int, const QUuid& originator)
{
    Canvas* owner = canvas();
    if (!owner)
        return;
    if (!originator.isNull() && originator != owner->containerId())
        return;
    if (!m_locked)
        showTitleEdit();
}

void CanvasItem::onTitleEditCloseAction(const QUuid&)
{
    hideTitleEdit(false, false);
}

// Opens the editor in a fixed order: connect, bring its state up to date, fill in the title, show,
// then tell the canvas. An editor already open is left alone, which keeps the text being typed.
void CanvasItem::showTitleEdit()
{
    Canvas* owner = canvas();
    if (!owner || isTitleEditOpen())
        return;
    if (!titleEdit())
        createTitleEdit();
    // Asked again because createTitleEdit may leave the item without an editor.
    CanvasTitleEdit* editor = titleEdit();
    if (!editor)
        return;
    // The editor is kept from one opening to the next; a unique connection keeps each slot from
    // being called twice should an earlier link still stand.
    connect(editor, &CanvasTitleEdit::returnPressed, this, &CanvasItem::hideTitleEditByReturn, Qt::UniqueConnection);
    connect(editor, &CanvasTitleEdit::ctrlReturnPressed, this, &CanvasItem::hideTitleEditByCtrlReturn,
            Qt::UniqueConnection);
    connect(editor, &CanvasTitleEdit::textChanged, this, &CanvasItem::handleTitleEditChanged, Qt::UniqueConnection);
    connect(editor, &CanvasTitleEdit::launchDoAction, this, &CanvasItem::doAction, Qt::UniqueConnection);
    updateTitleEditState();
    editor->setText(m_title);
    editor->showEdit();
    owner->noteTitleEditShown(this);
    // A waiting pulse counts as running here, so it is cancelled too, and the update paints the
    // item at rest once.
    if (isSelectionAnimationRunning()) {
        stopSelectionAnimation();
        update();
    }
    emit titleEditOpenChanged(true);
    // The area starts at the editor's position but has the item's size, with 50 to spare on each
    // side.
    ensureVisible(QRectF(editor->pos(), QSizeF(itemWidth(), itemHeight())), 50, 50);
    // The editor is the context object of this call: if it goes within the 100 ms, the focus call
    // is dropped.
    QTimer::singleShot(100, editor, &CanvasTitleEdit::setTitleEditFocus);
    QTimer* timer = editCloseTimer();
    // Stopped on its own account, since the start below is conditional: a countdown left by an
    // earlier text change must not close an editor that is meant to wait.
    timer->stop();
    if (closesIdleTitleEdit())
        timer->start(titleEditOpenIdleMs);
}

bool CanvasItem::closesIdleTitleEdit() const
{
    // Closed empty, the editor of a map's only idea would take that idea
    // away (a new map's first one goes with its brainstorm) and leave a
    // map where typing does nothing: it waits for the user instead.
    const Canvas* owner = canvas();
    return owner && closesIdleTitleEdit(owner->ideaItemCount());
}

// An idea needs a second idea beside it: a count of 1 gives false and 2 gives true. Other items
// need at least one idea on the map. Without a canvas no idle closing takes place.
bool CanvasItem::closesIdleTitleEdit(int ideaItemCount) const
{
    return canvas() && ideaItemCount > (isIdea() ? 1 : 0);
}

void CanvasItem::hideTitleEdit()
{
    hideTitleEdit(false, false);
}

void CanvasItem::hideTitleEditByReturn(bool makeAnother)
{
    Canvas* owner = canvas();
    if (!owner)
        return;
    // The note is made before closing, as the closing reports to the same canvas, which can then
    // already know that Return ended the edit.
    if (!makeAnother)
        owner->setReturnClosedTitleEdit(true);
    hideTitleEdit(makeAnother, false);
}

void CanvasItem::hideTitleEditByCtrlReturn()
{
    if (canvas())
        hideTitleEdit(true, true);
}

// The one path by which the editor closes, whatever asked for it. Returns at once when nothing is
// open, so callers such as deselection need not check. returnHit and drillDown do not change the
// closing itself; they choose which notice goes out at the end.
void CanvasItem::hideTitleEdit(bool returnHit, bool drillDown)
{
    CanvasTitleEdit* editor = titleEdit();
    if (!editor || !editor->isEditVisible())
        return;
    if (m_editCloseTimer)
        m_editCloseTimer->stop();
    // The text goes to the node while the editor is still open. handleTitleChanged then finds an
    // open editor with the same text and leaves it untouched.
    writeTitleEditText(editor->text());
    // Cut before hiding, so that nothing the editor emits while it goes can reach the item.
    // showTitleEdit makes the links again.
    disconnect(editor, nullptr, this, nullptr);
    editor->hideEdit();
    // Only after hideEdit, because startSelectionPulse refuses while the editor is open.
    if (isSelected())
        startSelectionAnimation();
    emit titleEditOpenChanged(false);
    // Comes last: the canvas may remove the item on hearing this, so nothing after it may touch
    // the item.
    tellTitleEditClosed(returnHit, drillDown);
}

// Writes the text so far without closing, for work that needs the current title while the user
// goes on typing.
void CanvasItem::commitTitleEdit()
{
    const CanvasTitleEdit* editor = titleEdit();
    if (editor && editor->isEditVisible())
        writeTitleEditText(editor->text());
}

void CanvasItem::writeTitleEditText(const QString& text)
{
    Document::DrawableNode* drawable = node();
    if (!drawable)
        return;
    Document::IdeaNode* idea = isIdea() ? qobject_cast<Document::IdeaNode*>(drawable) : nullptr;
    // An idea titled "Plan" whose text is cleared keeps "Plan" in the node and only hides it. An
    // idea that had no words, and an item that is no idea, goes on to setTitle with the empty
    // text.
    if (idea && !idea->title().isEmpty() && text.isEmpty()) {
        // Clearing the text hides the title; its words are kept.
        idea->setTitleLocation(Global::Enums::TitleInvisible);
        return;
    }
    // The node's setter pushes nothing when the title is unchanged.
    drawable->setTitle(text);
    // Looked at after the title is set and even if the words are unchanged: an idea whose title
    // was hidden gets its style's default alignment. Without document settings or a style it is
    // left as it is.
    if (idea && idea->titleLocation() == Global::Enums::TitleInvisible) {
        const Document::DocumentSettings* settings = idea->documentSettings();
        if (const Document::IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr)
            applyDefaultTitleAlignment(style->defaultIdeaTitleAlignment());
    }
}

void CanvasItem::tellTitleEditClosed(bool returnHit, bool drillDown)
{
    // The canvas hears the ending first, by a call: a connection from every
    // item of a large map to its canvas cost more than the few edits that
    // use it. Blocked signals keep it from the canvas as they would from a
    // receiver.
    if (!signalsBlocked()) {
        // The canvas may delete this item while handling the notice. tellCanvas then answers
        // false, and emitting a signal would touch a dead object.
        const bool alive = tellCanvas([&](Canvas* owner) {
            if (returnHit && drillDown)
                owner->handleTitleEditClosedByCtrlReturn(this);
            else if (returnHit)
                owner->handleTitleEditClosedByReturn(this);
            else
                owner->handleTitleEditClosed(this);
        });
        if (!alive)
            return;
    }
    // The same three-way choice as for the canvas. drillDown counts only together with returnHit;
    // by itself it ends in the plain notice.
    if (returnHit && drillDown)
        emit titleEditClosedByCtrlReturn(this);
    else if (returnHit)
        emit titleEditClosedByReturn(this);
    else
        emit titleEditClosed(this);
}

// The canvas is told first and may remove the item, in which case the signal is not sent.
void CanvasItem::tellCollapsedChanged(const QUuid& id, int layer, bool collapsed)
{
    if (!tellCanvas([&](Canvas* owner) { owner->handleCanvasItemCollapsedChanged(id, layer, collapsed); }))
        return;
    emit collapsedChanged(id, layer, collapsed);
}

void CanvasItem::handleTitleEditChanged(const QString& text)
{
    if (layerTransitionRunning())
        return;
    QTimer* timer = editCloseTimer();
    // Typed text stops the countdown, including the one begun at opening, so an editor with words
    // in it stays open without limit. Text that becomes empty starts the shorter time, unless the
    // map's last idea is being edited.
    if (!text.isEmpty() || !closesIdleTitleEdit())
        timer->stop();
    else
        timer->start(titleEditEmptyIdleMs);
}

QString CanvasItem::tooltipText() const
{
    const Document::DrawableNode* drawable = node();
    if (!drawable)
        return {};
    const bool words = root() && root()->showWordCount();
    const bool age = root() && root()->showModifiedAge();
    // Markup is cleaned first and pictures are sifted from the result, so the sifting sees the
    // text as the tooltip will get it. Words and age are included only as the root asks for them.
    return withoutOutsidePictures(UIUtil::removeActiveHtml(drawable->tooltipHtml(currentLayer(), 0, words, age)));
}

// --- View state ------------------------------------------------------------------

void CanvasItem::canvasStateChanged(int changes)
{
    // The changes come as bits and several can be set at once, hence separate tests. Until the
    // constructor has set m_ready, nothing is passed on.
    Document::DrawableNode* drawable = node();
    if (!m_ready || !drawable)
        return;
    // An open editor follows any change of the view, zoom among them.
    refreshTitleEdit();
    if (changes & CanvasStateRoot::InteractionSuspendedChanged)
        hideTitleEdit(false, false);
    if ((changes & CanvasStateRoot::CurrentLayerChanged) && root())
        drawable->onCurrentLayerChanged(root()->previousLayer(), root()->currentLayer());
}

void CanvasItem::displayOptionsChanged(int)
{
    update();
}

// --- Node signals ------------------------------------------------------------------

void CanvasItem::onIdChanged(const QUuid& oldId, const QUuid& newId)
{
    // The id may already be the new one, as handleNodeStateChanged takes it from the node
    // directly; only the old id is replaced.
    if (m_id == oldId)
        m_id = newId;
}

// A node turning Active has its whole state replayed through the slots that serve single changes,
// so the same rules apply to both. A Zombie is reported to the canvas even during a layer
// transition, as that test comes before the early return.
void CanvasItem::handleNodeStateChanged(int state)
{
    Document::DrawableNode* drawable = node();
    if (state == Document::Node::Zombie) {
        if (Canvas* owner = canvas())
            owner->noteStaleItem(this);
    }
    if (layerTransitionRunning() || !drawable || state != Document::Node::Active)
        return;
    m_id = drawable->id();
    // All layers are offered, but both slots drop those other than the current one. Visibility
    // goes before collapse, since the collapse slot sets the shown state outright and so has the
    // last word.
    for (int layer = 0; layer < drawable->layerCount(); ++layer) {
        handleVisibilityChanged(m_id, layer, drawable->isVisible(layer));
        handleCollapsedChanged(m_id, layer, drawable->isCollapsed(layer));
    }
    handleFontChanged(m_id, drawable->font());
    handleFillColorChanged(m_id, drawable->fillColor());
    handleTextColorChanged(m_id, drawable->textColor());
    handleLineColorChanged(m_id, drawable->lineColor());
    handleLineWidthChanged(m_id, drawable->lineWidth());
    handleFillStyleChanged(m_id, drawable->fillStyle());
    handlePenStyleChanged(m_id, drawable->penStyle());
    // After visibility and collapse, because whether the item is shown decides whether selecting
    // it must first fade it in.
    handleIsSelectedChanged(m_id, drawable->isSelected());
    handleIsStyleChanged(m_id, drawable->isStyle());
    handleIsLockedChanged(m_id, drawable->isLocked());
    handleDateModifiedChanged(m_id, drawable->dateModified());
}

void CanvasItem::handleTitleChanged(const QUuid&, const QString& title)
{
    if (layerTransitionRunning())
        return;
    // The title can change the item's size, so the old bounds are announced before the new text is
    // stored.
    beginGeometryChange();
    m_title = title;
    // An editor whose text became the title (committed while it stays open)
    // keeps its cursor and its typing.
    CanvasTitleEdit* editor = titleEdit();
    if (editor && !(editor->isEditVisible() && editor->text() == title))
        editor->setText(title);
    endGeometryChange();
    // The canvas's extent may rest on this item's bounds, so it is invalidated once they are
    // settled.
    if (Canvas* owner = canvas())
        owner->invalidateExtent();
}

void CanvasItem::handleVisibilityChanged(const QUuid&, int layer, bool visible)
{
    if (layerTransitionRunning() || layer != currentLayer())
        return;
    // An item fading out is still visible to Qt, so the target is tested as well. A request to
    // show it then gets past these returns and turns the fade round instead of being taken as
    // already met.
    const bool current = isVisible();
    if (visible && current && m_targetVisible)
        return;
    if (!visible && !current && !m_targetVisible)
        return;
    fade(visible);
    if (Canvas* owner = canvas())
        owner->invalidateExtent();
}

// Unlike a change of visibility this takes effect at once, without a fade.
void CanvasItem::handleCollapsedChanged(const QUuid&, int layer, bool collapsed)
{
    if (layerTransitionRunning() || layer != currentLayer())
        return;
    // Out from under a collapse, a node hidden on the layer stays hidden.
    const Document::DrawableNode* drawable = node();
    const bool visible = !collapsed && (!drawable || drawable->isVisible(layer));
    setEnabled(visible);
    setVisible(visible);
    // The shown state is set first, so whoever hears of the collapse finds the item already shown
    // or hidden to match.
    setCollapsed(collapsed);
    if (Canvas* owner = canvas())
        owner->invalidateExtent();
}

void CanvasItem::handleFontChanged(const QUuid&, const QFont& font)
{
    if (layerTransitionRunning())
        return;
    beginGeometryChange();
    m_font = font;
    endGeometryChange();
    refreshTitleEdit();
}

void CanvasItem::handleFillColorChanged(const QUuid&, const QColor& color)
{
    if (layerTransitionRunning())
        return;
    // A colour leaves the bounds as they are: a repaint, not a geometry
    // change (which takes the item out of the scene's index and files it
    // again).
    m_fillColor = color;
    update();
}

void CanvasItem::handleTextColorChanged(const QUuid&, const QColor& color)
{
    if (layerTransitionRunning())
        return;
    m_textColor = color;
    update();
    // The open editor, if there is one, is brought up to date as well.
    refreshTitleEdit();
}

void CanvasItem::handleLineColorChanged(const QUuid&, const QColor& color)
{
    if (layerTransitionRunning())
        return;
    // A colour leaves the bounds as they are: a repaint, not a geometry
    // change (which takes the item out of the scene's index and files it
    // again).
    m_lineColor = color;
    update();
}

void CanvasItem::handleLineWidthChanged(const QUuid&, int width)
{
    // The width of the outline can reach into the bounds, so this is bracketed as a geometry
    // change, unlike the colours.
    beginGeometryChange();
    m_lineWidth = width;
    endGeometryChange();
}

void CanvasItem::handleFillStyleChanged(const QUuid&, int style)
{
    beginGeometryChange();
    m_fillStyle = style;
    endGeometryChange();
}

void CanvasItem::handlePenStyleChanged(const QUuid&, Qt::PenStyle style)
{
    beginGeometryChange();
    m_penStyle = int(style);
    endGeometryChange();
}

void CanvasItem::followSelection(Document::Node* node, const QUuid& id, bool selected)
{
    // Every item class routes its node's selection to this virtual slot:
    // called as the meta-call would call it, without the meta-call's
    // dispatch through each class of the item, for each of the thousands of
    // items find all and the growing commands select.
    static const int slot = staticMetaObject.indexOfSlot("handleIsSelectedChanged(QUuid,bool)");
    // The direct call is virtual, so an override in a derived class is still reached. If the slot
    // is not found, or selection was routed to another slot, the listener's general way is taken.
    if (slot >= 0 && selectionSlot() == slot) {
        handleIsSelectedChanged(id, selected);
        return;
    }
    CanvasItemListener::followSelection(node, id, selected);
}

// Takes the node's selection into the scene. While itemChange is passing the item's own change to
// the node, m_passingSelection drops the echo, and a state already reached is dropped too, so the
// two sides cannot drive each other round.
void CanvasItem::handleIsSelectedChanged(const QUuid&, bool selected)
{
    if (layerTransitionRunning() || m_passingSelection || isSelected() == selected)
        return;
    beginGeometryChange();
    // Has to precede setSelected: Qt does not select a hidden item, and fade makes it visible and
    // enabled at once, though still transparent.
    if (!isVisible() && selected)
        fade(true);
    setSelected(selected);
    // Asked again because Qt may refuse the selection, so the outcome can differ from what was
    // requested.
    const bool now = isSelected();
    if (!now)
        hideTitleEdit(false, false);
    // Deselection comes here as well. A pulse that itemChange has already started counts as
    // running, and this call then does nothing.
    if (m_selectionAnimationEnabled)
        startSelectionAnimation();
    // Qt asked for the whole item's repaint as the flag turned on, and
    // nothing since shows or hides it: asking again for the bounds would
    // change nothing, and reading them is a cache miss per item when find
    // all selects thousands.
    if (selected && now)
        endGeometryChangeRepainted();
    else
        endGeometryChange();
}

void CanvasItem::handleIsStyleChanged(const QUuid&, bool isStyle)
{
    if (layerTransitionRunning())
        return;
    beginGeometryChange();
    m_isStyle = isStyle;
    endGeometryChange();
}

void CanvasItem::handleIsLockedChanged(const QUuid&, bool locked)
{
    if (layerTransitionRunning())
        return;
    beginGeometryChange();
    m_locked = locked;
    endGeometryChange();
}

void CanvasItem::handleDateModifiedChanged(const QUuid&, const QDateTime& date)
{
    if (layerTransitionRunning())
        return;
    beginGeometryChange();
    m_dateModified = date;
    endGeometryChange();
}

void CanvasItem::handleTitleTipChanged(const QUuid&, const QString&)
{
    if (layerTransitionRunning())
        return;
    update();
}

void CanvasItem::setModifiedAgeColors(const QColor& longAgo, const QColor& justNow)
{
    // The order matters to readers of the array: entry 0 is the colour for long ago, entry 1 the
    // one for just now, as in the initialiser of the constructor.
    m_ageColors[0] = longAgo;
    m_ageColors[1] = justNow;
}

void CanvasItem::setModifiedAgeNoMins(int minutes)
{
    m_ageNoOfMins = minutes;
}

void CanvasItem::setCollapsed(bool collapsed)
{
    // Only a real change is announced.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    // The member is already set when listeners are told, and nothing follows the call, since the
    // canvas may remove the item in answer to it. Without a node there is no id to report and the
    // change stays silent.
    if (const Document::DrawableNode* drawable = node())
        tellCollapsedChanged(drawable->id(), currentLayer(), collapsed);
}

const std::vector<CanvasItem::ResolvedRoute>& CanvasItem::nodeRoutes()
{
    using Document::DrawableNode;
    using Document::Node;
    // Built once for the class and kept for the program's life. connectRoutes finds its listener
    // table by this vector's address, so it must stay one static object. Each text must match its
    // slot's signature; one that does not costs a warning and a connection by member pointers. Two
    // tip signals share one slot, which only repaints.
    static const std::vector<ResolvedRoute> routes = resolveRoutes(
        staticMetaObject,
        { route<&Node::stateChanged, &CanvasItem::handleNodeStateChanged>("handleNodeStateChanged(int)"),
          route<&Node::titleChanged, &CanvasItem::handleTitleChanged>("handleTitleChanged(QUuid,QString)"),
          route<&DrawableNode::visibilityChanged, &CanvasItem::handleVisibilityChanged>(
              "handleVisibilityChanged(QUuid,int,bool)"),
          route<&DrawableNode::collapsedChanged, &CanvasItem::handleCollapsedChanged>(
              "handleCollapsedChanged(QUuid,int,bool)"),
          route<&DrawableNode::fontChanged, &CanvasItem::handleFontChanged>("handleFontChanged(QUuid,QFont)"),
          route<&DrawableNode::fillColorChanged, &CanvasItem::handleFillColorChanged>(
              "handleFillColorChanged(QUuid,QColor)"),
          route<&DrawableNode::textColorChanged, &CanvasItem::handleTextColorChanged>(
              "handleTextColorChanged(QUuid,QColor)"),
          route<&DrawableNode::lineColorChanged, &CanvasItem::handleLineColorChanged>(
              "handleLineColorChanged(QUuid,QColor)"),
          route<&DrawableNode::lineWidthChanged, &CanvasItem::handleLineWidthChanged>(
              "handleLineWidthChanged(QUuid,int)"),
          route<&DrawableNode::fillStyleChanged, &CanvasItem::handleFillStyleChanged>(
              "handleFillStyleChanged(QUuid,int)"),
          route<&DrawableNode::penStyleChanged, &CanvasItem::handlePenStyleChanged>(
              "handlePenStyleChanged(QUuid,Qt::PenStyle)"),
          route<&Node::isSelectedChanged, &CanvasItem::handleIsSelectedChanged>(
              "handleIsSelectedChanged(QUuid,bool)"),
          route<&DrawableNode::isLockedChanged, &CanvasItem::handleIsLockedChanged>(
              "handleIsLockedChanged(QUuid,bool)"),
          route<&DrawableNode::isStyleChanged, &CanvasItem::handleIsStyleChanged>("handleIsStyleChanged(QUuid,bool)"),
          route<&DrawableNode::dateModifiedChanged, &CanvasItem::handleDateModifiedChanged>(
              "handleDateModifiedChanged(QUuid,QDateTime)"),
          route<&DrawableNode::titleTipChanged, &CanvasItem::handleTitleTipChanged>(
              "handleTitleTipChanged(QUuid,QString)"),
          route<&DrawableNode::tipChanged, &CanvasItem::handleTitleTipChanged>("handleTitleTipChanged(QUuid,QString)"),
          route<&DrawableNode::titleEditActionSignal, &CanvasItem::onTitleEditAction>(
              "onTitleEditAction(QUuid,int,QUuid)"),
          route<&DrawableNode::titleEditCloseActionSignal, &CanvasItem::onTitleEditCloseAction>(
              "onTitleEditCloseAction(QUuid)"),
          route<&Node::idChanged, &CanvasItem::onIdChanged>("onIdChanged(QUuid,QUuid)") });
    return routes;
}

// Needs the node to be set already and does nothing without one. The constructor does not call it,
// so whoever makes the item has to.
void CanvasItem::connectToNode()
{
    Document::DrawableNode* drawable = node();
    if (!drawable)
        return;
    connectRoutes(drawable, nodeRoutes());
    connectToNodeStyle();
}

void CanvasItem::connectToNodeStyle()
{
    Document::DrawableNode* drawable = node();
    if (!drawable)
        return;

    const Document::DocumentSettings* settings = drawable->documentSettings();
    // Settings or style may be missing; the item then keeps the ages and colours it has.
    if (Document::IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr) {
        const auto colors = style->ageColors();
        setModifiedAgeColors(colors.first, colors.second);
        setModifiedAgeNoMins(style->ageNoOfMins());
        // The values above are taken at each call, but connections are made only for a style not
        // yet followed, so calling this again does not double them.
        if (style != m_connectedStyle) {
            leaveStyle();
            // Set before connecting, because the relay hands a change only to items whose
            // m_connectedStyle is the style that sent it.
            m_connectedStyle = style;
            connectToStyle(style);
        }
    }
}

// Turns signatures into method indices ahead of time, so that connecting thousands of items need
// not look up names again. A route whose signal or slot cannot be found, or whose arguments do not
// fit, is kept with its member-pointer connection as the fallback.
std::vector<CanvasItem::ResolvedRoute> CanvasItem::resolveRoutes(const QMetaObject& receiverClass,
                                                                 std::initializer_list<SignalRoute> routes)
{
    std::vector<ResolvedRoute> out;
    out.reserve(routes.size());
    for (const SignalRoute& each : routes) {
        ResolvedRoute resolved;
        resolved.connectByPointers = each.connectByPointers;
        // indexOfSlot compares text exactly, so the signature is first brought to Qt's normal
        // form, without spare spaces or const references.
        const int slot = receiverClass.indexOfSlot(QMetaObject::normalizedSignature(each.slot).constData());
        if (each.signal.isValid() && slot >= 0
            && QMetaObject::checkConnectArgs(each.signal, receiverClass.method(slot))) {
            resolved.signal = each.signal.methodIndex();
            resolved.slot = slot;
        } else {
            qCWarning(lcMapView, "Slot %s of %s connects by member pointers", each.slot, receiverClass.className());
        }
        out.push_back(resolved);
    }
    // Highest signal index first. The sort is stable, so routes of one signal keep the order of
    // the list: indices 5, 9, 5 become 9, 5, 5 with the two fives as they were.
    std::stable_sort(out.begin(), out.end(),
                     [](const ResolvedRoute& a, const ResolvedRoute& b) { return a.signal > b.signal; });
    return out;
}

namespace {

// The listener's table of each route list, made on its first use (the lists
// are static: one per item class and purpose), and whether any route of the
// list connects by member pointers.
struct ListenerRoutes
{
    // Not owned here: the table belongs to the static list in listenerRoutesOf and lives as long
    // as the program.
    const CanvasItemListener::Table* table = nullptr;
    bool byPointers = false;
};

// Looks the list up by its address and not by its contents, so a list passed here must outlive the
// program's use of it and must not change after its first use. The search is linear, which suits
// the few lists there are, one per item class and purpose.
template<typename Route>
ListenerRoutes listenerRoutesOf(const std::vector<Route>* routes)
{
    // The tables are held by pointer, so an address handed out earlier stays good when this vector
    // grows. byPointers runs beside it, with the same index for the same list.
    static std::vector<std::pair<const void*, std::unique_ptr<CanvasItemListener::Table>>> tables;
    static std::vector<bool> byPointers;
    for (size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].first == routes)
            return { tables[i].second.get(), byPointers[i] };
    }
    auto table = std::make_unique<CanvasItemListener::Table>();
    bool pointers = false;
    for (const Route& each : *routes) {
        // Only routes with a resolved slot fit the table; one that lacks it makes the caller walk
        // the list again for pointer connections.
        if (each.slot >= 0)
            table->add(each.signal, each.slot);
        else
            pointers = true;
    }
    table->finish();
    tables.emplace_back(routes, std::move(table));
    byPointers.push_back(pointers);
    return { tables.back().second.get(), pointers };
}

} // namespace

void CanvasItem::connectRoutes(QObject* sender, const std::vector<ResolvedRoute>& routes)
{
    if (!sender)
        return;
    // One connection per sender carries every route resolved to indices.
    const ListenerRoutes found = listenerRoutesOf(&routes);
    listen(sender, found.table);
    if (!found.byPointers)
        return;
    // The table already serves the resolved routes, so only the others are connected here;
    // connecting all would call the slots twice.
    for (const ResolvedRoute& each : routes) {
        if (each.slot < 0)
            each.connectByPointers(sender, this);
    }
}

void CanvasItem::disconnectRoutes(QObject* sender)
{
    if (!sender)
        return;
    forget(sender);
}

// The direct way, with connections of the item's own to the style. leaveStyle undoes it.
void CanvasItem::connectToStyle(Document::IdeaMapStyle* style)
{
    connect(style, &Document::IdeaMapStyle::ageColorsChanged, this, &CanvasItem::setModifiedAgeColors);
    connect(style, &Document::IdeaMapStyle::ageNoOfMinsChanged, this, &CanvasItem::setModifiedAgeNoMins);
}

void CanvasItem::disconnectFromNode()
{
    if (Document::DrawableNode* drawable = node()) {
        disconnectRoutes(drawable);
        const Document::DocumentSettings* settings = drawable->documentSettings();
        // The document's present style need not be the one the item connected to; this clears the
        // present one, and leaveStyle below clears the remembered one.
        if (Document::IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr)
            disconnect(style, nullptr, this, nullptr);
    }
    // Outside the test for a node, so an item whose node is gone still leaves its style and the
    // relay.
    leaveStyle();
}

// Undoes either way of following a style, direct connections or the relay, so callers need not
// know which was used. Doing it twice is harmless, as each part first checks that there is
// something to leave.
void CanvasItem::leaveStyle()
{
    if (m_connectedStyle)
        disconnect(m_connectedStyle.data(), nullptr, this, nullptr);
    if (m_styleRelay)
        m_styleRelay->remove(this);
    m_connectedStyle = nullptr;
}

// Answers whether the relay now serves the item. False, for want of a canvas or a style or for an
// item that is neither idea nor link, means that no connection was made here.
bool CanvasItem::joinStyleRelay(Document::IdeaMapStyle* style)
{
    Canvas* owner = canvas();
    if (!owner || !style)
        return false;
    if (CanvasIdeaNode* idea = asIdea()) {
        owner->styleRelay()->add(idea, style);
        return true;
    }
    if (CanvasLinkNode* link = asLink()) {
        owner->styleRelay()->addLink(link, style);
        return true;
    }
    return false;
}

// --- Style relay -------------------------------------------------------------------

CanvasStyleRelay::CanvasStyleRelay(QObject* parent)
    : QObject(parent)
{
}

// Items that join while a signal is handed on hear the next one only, and
// items that leave or go hear no more: as with connections of their own.
template<typename Item, typename Call>
void CanvasStyleRelay::forwardAmong(Members<Item>& items, const Document::IdeaMapStyle* style, Call call)
{
    // Entries are only appended or nulled while this runs: an index stays.
    const size_t end = items.entries.size();
    if (end == 0)
        return;
    // A call may bring down the relay itself. The guard then ends the loop before any member is
    // touched, and the counter needs no restoring as it went with the relay.
    const QPointer<CanvasStyleRelay> alive(this);
    // While this is above zero, sweep erases nothing, so the index keeps its meaning. It is a
    // count and not a flag because a call can set off another style signal and so nest one run in
    // another.
    ++m_forwarding;
    for (size_t i = 0; i < end; ++i) {
        // Fetched by index on each round, not through an iterator: an item added during a call can
        // move the vector's storage.
        Item* item = items.entries[i].second;
        // A null entry has left. The style is compared because one relay serves items of several
        // styles in the same list.
        if (item && item->m_connectedStyle.data() == style)
            call(item);
        if (!alive)
            return;
    }
    --m_forwarding;
    // Both lists are swept, as a call to an item of one kind may have removed items of the other.
    // In a nested run the count is still above zero and the outer run does the work.
    sweep(m_items);
    sweep(m_links);
}

template<typename Item>
bool CanvasStyleRelay::leave(Members<Item>& items, const CanvasItem* item, quint64 key)
{
    // Keys are handed out rising and entries only appended, so the list is sorted by key and a
    // binary search finds an item without walking thousands.
    auto at = std::lower_bound(items.entries.begin(), items.entries.end(), key,
                               [](const std::pair<quint64, Item*>& each, quint64 wanted) { return each.first < wanted; });
    if (at == items.entries.end() || at->first != key || at->second != item)
        return false;
    // The place is emptied rather than erased, which keeps the indices of a run in progress and
    // spares moving the rest for each item that leaves.
    at->second = nullptr;
    ++items.gone;
    sweep(items);
    return true;
}

template<typename Item>
void CanvasStyleRelay::sweep(Members<Item>& items)
{
    // Waits until at least half the entries are empty, so the cost of compacting is spread over
    // many leavings. Of 10 entries, 4 gone gives 8 < 10 and nothing happens; the fifth gives 10
    // and the list is compacted. The order is kept, which the binary search needs.
    if (m_forwarding > 0 || items.gone == 0 || items.gone * 2 < items.entries.size())
        return;
    items.entries.erase(std::remove_if(items.entries.begin(), items.entries.end(),
                                       [](const std::pair<quint64, Item*>& each) { return !each.second; }),
                        items.entries.end());
    items.gone = 0;
}

// Connects the relay to a style once, however many items follow it. The connections stay when the
// last of those items leaves; a signal then finds nobody with that style.
void CanvasStyleRelay::hearStyle(Document::IdeaMapStyle* style)
{
    // Entries of styles that no longer exist have turned null and are cleared out first.
    m_styles.removeAll(nullptr);
    if (m_styles.contains(style))
        return;
    m_styles.append(style);
    using Document::IdeaMapStyle;
    connect(style, &IdeaMapStyle::ageColorsChanged, this, [this, style](const QColor& longAgo, const QColor& justNow) {
        // Ideas and links are served in two runs. If an idea's answer takes the relay down, the
        // guard stops the second run from using it.
        const QPointer<CanvasStyleRelay> alive(this);
        forward(style, [&](CanvasIdeaNode* each) { each->setModifiedAgeColors(longAgo, justNow); });
        if (alive)
            forwardToLinks(style, [&](CanvasLinkNode* each) { each->setModifiedAgeColors(longAgo, justNow); });
    });
    connect(style, &IdeaMapStyle::ageNoOfMinsChanged, this, [this, style](int minutes) {
        const QPointer<CanvasStyleRelay> alive(this);
        forward(style, [&](CanvasIdeaNode* each) { each->setModifiedAgeNoMins(minutes); });
        if (alive)
            forwardToLinks(style, [&](CanvasLinkNode* each) { each->setModifiedAgeNoMins(minutes); });
    });
    connect(style, &IdeaMapStyle::ideaColorAlgorithmChanged, this, [this, style](int algorithm) {
        forward(style, [&](CanvasIdeaNode* each) { each->handleIdeaColorAlgorithmChanged(algorithm); });
    });
    // The three palette signals lead to the same recalculation; qOverload picks their form without
    // arguments, which is all it needs.
    const auto palette = [this, style]() {
        forward(style, [](CanvasIdeaNode* each) { each->updateAutomaticColor(); });
    };
    connect(style, qOverload<>(&IdeaMapStyle::ideaFillColorPaletteChanged), this, palette);
    connect(style, qOverload<>(&IdeaMapStyle::ideaLineColorPaletteChanged), this, palette);
    connect(style, qOverload<>(&IdeaMapStyle::ideaTextColorPaletteChanged), this, palette);
    // From here on the signals concern links alone, so the ideas' list is not walked.
    connect(style, &IdeaMapStyle::dottedReferenceLinkChanged, this, [this, style](bool dotted) {
        forwardToLinks(style, [&](CanvasLinkNode* each) { each->handleDottedReferenceLinkChanged(dotted); });
    });
    connect(style, &IdeaMapStyle::constantLinkWidthFactorChanged, this, [this, style](double factor) {
        forwardToLinks(style, [&](CanvasLinkNode* each) { each->handleConstantLinkWidthFactorChanged(factor); });
    });
    connect(style, &IdeaMapStyle::graduatedLinkWidthFactorChanged, this, [this, style](double factor) {
        forwardToLinks(style, [&](CanvasLinkNode* each) { each->handleGraduatedLinkWidthFactorChanged(factor); });
    });
}

void CanvasStyleRelay::add(CanvasIdeaNode* item, Document::IdeaMapStyle* style)
{
    if (!item || !style)
        return;
    // An item already in this relay leaves it first, so it holds one entry and one key at a time.
    remove(item);
    hearStyle(style);
    // Both lists draw on this one counter, so a key belongs to a single entry across them. An item
    // joining during a run lands beyond that run's end and hears the next signal first.
    const quint64 key = m_nextKey++;
    m_items.entries.emplace_back(key, item);
    item->m_styleRelay = this;
    item->m_styleRelayKey = key;
}

void CanvasStyleRelay::addLink(CanvasLinkNode* item, Document::IdeaMapStyle* style)
{
    if (!item || !style)
        return;
    remove(item);
    hearStyle(style);
    const quint64 key = m_nextKey++;
    m_links.entries.emplace_back(key, item);
    item->m_styleRelay = this;
    item->m_styleRelayKey = key;
}

// Does nothing for an item that is not in this relay, so the item's destructor and leaveStyle can
// both call it.
void CanvasStyleRelay::remove(CanvasItem* item)
{
    if (!item || item->m_styleRelay != this)
        return;
    // The item does not record which list it is in. Keys are not shared between the lists, so a
    // miss among the ideas means it is sought among the links.
    if (!leave(m_items, item, item->m_styleRelayKey))
        leave(m_links, item, item->m_styleRelayKey);
    item->m_styleRelay = nullptr;
    item->m_styleRelayKey = 0;
}


// --- Events ------------------------------------------------------------------------

QVariant CanvasItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Outside a scene no hover index follows the item: an item being made
    // changes many things before it joins one.
    if (CanvasHoverIndex::follows(change) && scene())
        CanvasHoverIndex::follow(this, change, value, &m_hoverFamily);
    // Qt asks this before the flag turns, so isSelected() still gives the old state here and the
    // new one has to come from the value.
    if (change == ItemSelectedChange) {
        const bool selected = selectedChangeFlag(value);
        Document::DrawableNode* drawable = m_ready ? node() : nullptr;
        if (drawable) {
            // Qt repaints the whole item as the flag turns, right after this
            // answer: a repaint asked here too costs each of the thousands
            // of items find all turns a second pass through the scene.
            startSelectionPulse(false);
            // While the root defers the passing on of selection, the item changes its look but the
            // node is not told from here.
            const bool deferred = root() && root()->selectionSyncDeferred();
            // A node already in that state (the change came from it) takes
            // nothing: its layer data is not read for each of the thousands
            // of items find all and select all turn.
            if (!deferred && drawable->isSelected() != selected) {
                const int layer = currentLayer();
                // A node collapsed or hidden on the current layer does not take a selection from
                // the scene.
                if (!drawable->isCollapsed(layer) && drawable->isVisible(layer)) {
                    // The node's answer comes back to this item while its
                    // own change is still under way.
                    m_passingSelection = true;
                    drawable->setSelected(selected, false);
                    m_passingSelection = false;
                }
            }
        }
        // Qt reads the answer as a bool and hands it on to
        // ItemSelectedHasChanged: a bool spares both conversions.
        return QVariant(selected);
    }
    // A notice held back earlier is delivered now that the flag has turned. The mark is cleared
    // first, so a further change set off by the slot does not deliver it again.
    if (change == ItemSelectedHasChanged && m_selectionNoticeHeld) {
        m_selectionNoticeHeld = false;
        handleIsSelectedChanged(m_id, selectedChangeFlag(value));
    }
    return QGraphicsObject::itemChange(change, value);
}

void CanvasItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!event)
        return;
    Canvas* owner = canvas();
    // An ignored event passes on to what lies beneath the item.
    if (!owner || isInactive()) {
        event->ignore();
        return;
    }
    const int mode = root() ? root()->mode() : 0;
    if (mode != CanvasStateRoot::NormalMode && mode != CanvasStateRoot::BrainstormMode
        && mode != CanvasStateRoot::LinkedBrainstormMode) {
        QGraphicsObject::contextMenuEvent(event);
        return;
    }
    if (!isSelected()) {
        // A click on an unselected item ends edits under way and selects it, so that the menu is
        // about the item it was opened on. An item already selected leaves the selection as it
        // stands.
        owner->closeAllTitleEdits();
        setSelected(true);
    }
    // If the item went while the canvas handled this, neither its signal nor the rest of this
    // method may run.
    if (!tellCanvas([&](Canvas* canvas) { emit canvas->showSelectionContextMenu(event->screenPos()); }))
        return;
    emit showSelectionContextMenu(event->screenPos());
    event->accept();
}

void CanvasItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event)
        return;
    // Built on entering, so the text reflects the node at that moment and no work is done for
    // items the pointer does not visit. Under an open editor the tooltip is left alone.
    if (node() && !isTitleEditOpen())
        setToolTip(tooltipText());
    QGraphicsObject::hoverEnterEvent(event);
}

void CanvasItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event)
        return;
    QGraphicsObject::hoverLeaveEvent(event);
}

void CanvasItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (isInactive()) {
        event->ignore();
        return;
    }
    // Read before it may be changed below, so the test at the end judges the press by the mode it
    // began in.
    const int mode = root() ? root()->mode() : 0;
    const bool brainstorm = mode == CanvasStateRoot::BrainstormMode || mode == CanvasStateRoot::LinkedBrainstormMode;
    // Pressing an item that is not selected ends a brainstorm; pressing the selected one lets it
    // go on.
    if (brainstorm && !isSelected() && root())
        root()->setMode(CanvasStateRoot::NormalMode);
    QGraphicsObject::mousePressEvent(event);
    // The base class ignores presses it has no use for. Accepting afterwards makes this item the
    // mouse grabber, so the moves and the release that follow come here.
    if (mode == CanvasStateRoot::NormalMode || brainstorm)
        event->accept();
}

void CanvasItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (isInactive()) {
        event->ignore();
        return;
    }
    QGraphicsObject::mouseMoveEvent(event);
}

void CanvasItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (isInactive()) {
        event->ignore();
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
}

void CanvasItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (isInactive()) {
        event->ignore();
        return;
    }
    // The base class is left out on purpose of order: its version would treat the double click as
    // another press and run mousePressEvent again.
    event->accept();
}

} // namespace Orbel::MMView
