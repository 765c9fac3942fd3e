/*
 * Ties a widget of the text view to one idea and supplies what a whole block and the parts inside
 * it share: lookup, visibility, zoom, colours, selection frame and painting. The constructor finds
 * the idea by its id and connects its signals, which then arrive at the handlers here and end in a
 * visibility change, a repaint, a colour update or a full refresh. The current layer is the state
 * most visibility and colour answers depend on, so it is set before they are asked. Map colour
 * changes take another way: one relay per map style passes them to the widgets registered with it,
 * from construction until destruction.
 */
#include "textview/blocks/ideaeditorwidget.h"

#include "app/base/container.h"
#include "editing/textedit/textedit.h"
#include "media/markup/texteditstyle.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "textview/textviewlog.h"
#include "widgets/windows/widgetactivationswitcher.h"

#include <QPainter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Orbel::TView {

using Document::IdeaNode;

namespace {

// The font as the text edits' style sheets once gave it: family, whole
// points, bold or normal, italic or not, underlined or not, over the
// inherited font. Titles and numbers look and measure as they did.
QFont sheetFont(QFont font, const QFont& wanted)
{
    font.setFamily(wanted.family());
    // A font sized in pixels reports a point size of -1; the size of the inherited font then
    // stays.
    if (wanted.pointSize() > 0)
        font.setPointSize(wanted.pointSize());
    // Only two weights come out: DemiBold (600) becomes Bold, while Medium (500) becomes Normal.
    font.setWeight(wanted.weight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    font.setItalic(wanted.style() != QFont::StyleNormal);
    font.setUnderline(wanted.underline());
    font.setOverline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace

// Gives the one relay of a style, making it on the first call. The style's three colour signals
// are connected to the relay alone, and each widget is merely an entry in its list: 30,000 parts
// need three connections here instead of 90,000.
MapColourRelay* MapColourRelay::of(Document::IdeaMapStyle* style)
{
    static const QString name = QStringLiteral("textViewMapColourRelay");
    // The cast is unchecked and rests on the name: no other direct child of the style may carry
    // it.
    if (auto* found = style->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return static_cast<MapColourRelay*>(found);
    auto* relay = new MapColourRelay(style);
    // The next call finds the relay by this name; without it each widget would get a relay of its
    // own.
    relay->setObjectName(name);
    using Document::IdeaMapStyle;
    connect(style, &IdeaMapStyle::ideaColorAlgorithmChanged, relay, &MapColourRelay::tell);
    connect(style, qOverload<>(&IdeaMapStyle::ideaTextColorPaletteChanged), relay, &MapColourRelay::tell);
    connect(style, qOverload<>(&IdeaMapStyle::ideaFillColorPaletteChanged), relay, &MapColourRelay::tell);
    return relay;
}

void MapColourRelay::tell()
{
    // A refresh may end other parts: each is asked while it is still here.
    const QList<IdeaEditorWidget*> told(m_widgets.cbegin(), m_widgets.cend());
    // The copy keeps the loop valid when a refresh adds or removes widgets. It may then hold
    // pointers to widgets already destroyed, so a pointer is only compared with the current
    // entries, and followed only if it is still among them.
    for (IdeaEditorWidget* widget : told) {
        if (m_widgets.contains(widget))
            widget->handleIdeaMapViewColorsChanged();
    }
}

IdeaEditorWidget::IdeaEditorWidget(QWidget* parent, OrbelBase::Container* container,
                                   UIUtil::ResourceContainer* resources, Document::Node* documentNode,
                                   const QUuid& ideaId, int layer, bool selectionFrame, Follows follows)
    : QFrame(parent)
    , m_layer(layer)
    , m_documentNode(documentNode)
    , m_container(container)
    , m_resources(resources)
    , m_ideaId(ideaId)
    , m_selectionFrame(selectionFrame)
{
    // Without a document node or a matching idea the widget stays an empty shell: it keeps the id
    // it was given but has no idea, no connections and no activation switcher. This is why the
    // methods below test the idea before they use it.
    IdeaNode* found = documentNode ? Document::findIdeaById(documentNode, ideaId) : nullptr;
    if (!found) {
        qCWarning(textViewLog, "failed to find id node %s", qPrintable(ideaId.toString()));
        return;
    }
    m_idea = found;
    setFrameStyle(QFrame::NoFrame);
    if (Document::TextViewStyle* style = textViewStyle())
        m_backgroundColor = style->textViewBackgroundColor();
    setObjectName(QStringLiteral("IdeaEditorWidgetMain"));
    // The background and the selection frame are painted: a style sheet on
    // every part of ten thousand blocks costs seconds.
    setAutoFillBackground(false);
    setMaximumHeight(262144);
    // The two handlers are named as text and looked up at run time, so renaming them, or no longer
    // declaring them as slots, fails without a compile error.
    new UIUtil::WidgetActivationSwitcher(this, this, this, SLOT(handleOnActivated()), SLOT(handleOnDeactivated()),
                                         true, nullptr, nullptr);

    // Plain connections, made once here: a unique connection scans every
    // connection of its signal, and ten thousand blocks share one style.
    connect(found, &Document::Node::idChanged, this, &IdeaEditorWidget::handleNodeIdChanged);
    connect(found, &Document::Node::titleChanged, this, &IdeaEditorWidget::handleNodeTitleChanged);
    connect(found, &Document::Node::isSelectedChanged, this, &IdeaEditorWidget::handleNodeIsSelectedChanged);
    connect(found, &Document::DrawableNode::showInTextViewChanged, this,
            &IdeaEditorWidget::handleDrawableNodeShowInTextViewChanged);
    // The signal connected above tells only of later changes; an idea already selected must be
    // framed from the start.
    m_framedAsSelected = m_selectionFrame && found->isSelected();
    if (found->isHiddenReferenceIdea())
        hide();
    // The rest reach the parts alone. A block, made for every idea, that
    // connected to the idea's own signals made Qt keep a table as long as
    // the idea's signals for each idea, for good.
    if (follows == Follows::BlockOnly)
        return;
    connect(found, &Document::DrawableNode::isLockedChanged, this,
            &IdeaEditorWidget::handleDrawableNodeIsLockedChanged);
    connect(found, &Document::DrawableNode::tipChanged, this, &IdeaEditorWidget::handleDrawableNodeTipChanged);
    connect(found, &Document::DrawableNode::textColorChanged, this,
            &IdeaEditorWidget::handleDrawableNodeTextColorChanged);
    connect(found, &Document::DrawableNode::fillColorChanged, this,
            &IdeaEditorWidget::handleDrawableNodeFillColorChanged);
    connect(found, qOverload<>(&Document::Node::contentsChanged), this,
            &IdeaEditorWidget::handleIdeaNodeContentsChanged);
    connect(found, &IdeaNode::typeConverted, this, &IdeaEditorWidget::handleIdeaNodeTypeConverted);
    connect(found, &IdeaNode::priorityChanged, this, &IdeaEditorWidget::handleIdeaNodePriorityChanged);
    connect(found, &IdeaNode::levelChanged, this, &IdeaEditorWidget::handleIdeaNodeLevelChanged);
    connect(found, &IdeaNode::headingIdChanged, this, &IdeaEditorWidget::handleIdeaNodeHeadingIdChanged);
    connect(found, &IdeaNode::showTitleInTextViewChanged, this,
            &IdeaEditorWidget::handleIdeaNodeShowTitleInTextViewChanged);
    connect(found, &IdeaNode::editBodyTextActionSignal, this, &IdeaEditorWidget::handleIdeaNodeEditBodyTextAction);
    if (Document::TextViewStyle* style = textViewStyle()) {
        using Document::TextViewStyle;
        connect(style, &TextViewStyle::textViewBackgroundColorChanged, this,
                &IdeaEditorWidget::handleTextViewColorChanged);
        connect(style, &TextViewStyle::textViewSelectionBackgroundColorChanged, this,
                &IdeaEditorWidget::handleTextViewColorChanged);
        connect(style, &TextViewStyle::textViewSelectionTextColorChanged, this,
                &IdeaEditorWidget::handleTextViewColorChanged);
    }
    Document::DocumentSettings* settings = found->documentSettings();
    if (Document::IdeaMapStyle* mapStyle = settings ? settings->ideaMapStyle() : nullptr) {
        // The relay is remembered so that the destructor can take this widget off its list.
        m_mapColours = MapColourRelay::of(mapStyle);
        m_mapColours->add(this);
    }
}

// The relay holds plain pointers and relies on this removal: an entry left behind would be
// followed at the next colour change.
IdeaEditorWidget::~IdeaEditorWidget()
{
    if (m_mapColours)
        m_mapColours->remove(this);
}

IdeaNode* IdeaEditorWidget::idea() const
{
    return m_idea.data();
}

Document::Node* IdeaEditorWidget::documentNode() const
{
    return m_documentNode.data();
}

OrbelBase::Container* IdeaEditorWidget::container() const
{
    return m_container.data();
}

Document::DocumentObj* IdeaEditorWidget::documentObj() const
{
    return m_idea ? m_idea->document() : nullptr;
}

// Null without an idea or without settings; callers check it before asking for colours.
Document::TextViewStyle* IdeaEditorWidget::textViewStyle() const
{
    Document::DocumentSettings* settings = m_idea ? m_idea->documentSettings() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

bool IdeaEditorWidget::hasIdea() const
{
    return !m_idea.isNull();
}

// All three conditions must hold on the current layer. A block whose parts are not made yet uses
// this as its whole answer to whether it should be visible.
bool IdeaEditorWidget::ideaShownOnLayer() const
{
    return m_idea && m_idea->isVisible(m_layer) && m_idea->showInTextView(m_layer) && !m_idea->isHiddenReferenceIdea();
}

void IdeaEditorWidget::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    // Set before the visibility is asked, since that answer is given for the current layer.
    m_layer = layer;
    if (m_idea)
        setVisible(shouldBeVisible());
}

// Unlike setLayer, this can hide the widget but never shows it: a part that becomes visible on the
// new layer waits for the refresh the caller must make next. isHidden is asked rather than
// isVisible, so that a part is also hidden while its parent is not on screen.
void IdeaEditorWidget::setLayerForRefresh(int layer)
{
    m_layer = layer;
    // Hidden at once: a part that goes is not laid out for the new layer
    // while still shown.
    if (m_idea && !isHidden() && !shouldBeVisible())
        hide();
}

// A widget without a text edit keeps this null, and focus and look changes then do nothing.
QTextEdit* IdeaEditorWidget::textEdit() const
{
    return nullptr;
}

bool IdeaEditorWidget::usesIdeaTitleColors() const
{
    return false;
}

void IdeaEditorWidget::setFocusAt(int column, bool lastLine)
{
    // Only the project's own edit can place the cursor by column and line; another QTextEdit
    // merely takes the focus, and both arguments are dropped.
    if (auto* edit = qobject_cast<TextEditUI::TextEdit*>(textEdit()))
        edit->moveCursorToColumn(column, lastLine);
    else if (QTextEdit* plain = textEdit())
        plain->setFocus(Qt::OtherFocusReason);
}

void IdeaEditorWidget::showActualContent() {}

void IdeaEditorWidget::zoomIn(int steps)
{
    if (!m_idea)
        return;
    // The steps are counted even without a text edit, so that zoomedFont can apply them to a font
    // chosen later. Zooming in by 2 and out by 3 leaves -1, and a 12 point font then comes out at
    // 11.
    m_zoomSteps += steps;
    UIUtil::zoomTextEdit(textEdit(), steps);
}

void IdeaEditorWidget::zoomOut(int steps)
{
    if (!m_idea)
        return;
    m_zoomSteps -= steps;
    UIUtil::zoomTextEdit(textEdit(), -steps);
}

QFont IdeaEditorWidget::zoomedFont(QFont font) const
{
    // The result stops at 1 point, but the count of steps does not: at -12 steps a 10 point font
    // gives 1, and 12 steps back in give 10 again. Fonts sized in pixels pass unchanged.
    if (m_zoomSteps != 0 && font.pointSize() > 0)
        font.setPointSize(qMax(1, font.pointSize() + m_zoomSteps));
    return font;
}

void IdeaEditorWidget::updateColors()
{
    applyLook(nullptr);
}

void IdeaEditorWidget::updateLook(const QFont& font)
{
    applyLook(&font);
}

// A null font means that only the colours are renewed and the edit's font stays as it is.
void IdeaEditorWidget::applyLook(const QFont* font)
{
    QTextEdit* edit = textEdit();
    Document::TextViewStyle* style = textViewStyle();
    if (!edit || !m_idea || !style)
        return;
    QColor background = style->textViewBackgroundColor();
    // The idea's own colours need two settings each: the general one for titles, and the one for
    // fill or text. With only the fill setting on, the background comes from the idea and the text
    // colour is not touched here.
    if (usesIdeaTitleColors() && style->ideaTitlesUseColor()) {
        if (style->ideaTitlesUseFillColor())
            background = m_idea->effectiveFillColor(m_layer);
        if (style->ideaTitlesUseTextColor())
            UIUtil::setTextEditTextColor(edit, m_idea->effectiveTextColor(m_layer));
    }
    // The colours go into the palette: a style sheet polishes the edit and
    // its children anew, dearer than all the rest of a part, and every block
    // coming into sight makes three.
    if (font) {
        // Built upon the edit's present font, so what sheetFont does not set is kept. An equal
        // font is not set again, which spares the edit a new layout of its text.
        const QFont shown = sheetFont(edit->font(), *font);
        if (edit->font() != shown)
            edit->setFont(shown);
    }
    UIUtil::setTextEditPalette(edit, background, style->textViewSelectionBackgroundColor(),
                               style->textViewSelectionTextColor());
}

void IdeaEditorWidget::setPresentationMode(bool on)
{
    if (!m_idea || on == m_presentationMode)
        return;
    m_presentationMode = on;
    applyPresentationVisibility();
}

void IdeaEditorWidget::setShowCurrentIdeaOnly(bool on)
{
    if (!m_idea || on == m_showCurrentIdeaOnly)
        return;
    m_showCurrentIdeaOnly = on;
    applyPresentationVisibility();
}

// Both callers have made sure of the idea, which is used here unchecked. Only both switches
// together narrow the view to the selected idea; with just one of them on, the ordinary rule for
// the layer decides.
void IdeaEditorWidget::applyPresentationVisibility()
{
    if (m_presentationMode && m_showCurrentIdeaOnly)
        setVisible(m_idea->isSelected());
    else
        setVisible(!m_idea->isHiddenReferenceIdea() && shouldBeVisible());
}

void IdeaEditorWidget::handleOnActivated()
{
    // Changed before the signal, so that a receiver asking for the state finds the new one.
    m_active = true;
    emit stateChanged();
}

void IdeaEditorWidget::handleOnDeactivated()
{
    m_active = false;
    emit stateChanged();
}

bool IdeaEditorWidget::handleNodeIdChanged(const QUuid& oldId, const QUuid& newId)
{
    // A change meant for another id is refused and leaves this widget's id alone. IdeaEditor
    // passes its own current id as the old one.
    if (oldId != m_ideaId)
        return false;
    m_ideaId = newId;
    return true;
}

void IdeaEditorWidget::handleNodeTitleChanged(const QUuid&, const QString&) {}

void IdeaEditorWidget::handleNodeIsSelectedChanged(const QUuid&, bool selected)
{
    // Repaints only when the frame really changes. A part made without a selection frame never
    // gets past this test, so selecting an idea repaints its block but not each part through here.
    if (m_selectionFrame && m_framedAsSelected != selected) {
        m_framedAsSelected = selected;
        update();
    }
    if (m_presentationMode)
        setVisible(selected);
}

void IdeaEditorWidget::handleDrawableNodeShowInTextViewChanged(const QUuid&, int, bool)
{
    if (!m_idea)
        return;
    // In presentation mode the visibility is left as that mode set it; the refresh follows either
    // way.
    if (!m_presentationMode)
        setVisible(m_idea->showInTextView(m_layer) && m_idea->isVisible(m_layer));
    refresh(EverythingHint);
}

// The constructor connects this handler and those below only for widgets that are not BlockOnly.
// Their bodies are empty here, so a signal has an effect only where a derived class overrides its
// handler.
void IdeaEditorWidget::handleDrawableNodeIsLockedChanged(const QUuid&, bool) {}
void IdeaEditorWidget::handleDrawableNodeTipChanged(const QUuid&, const QString&) {}
void IdeaEditorWidget::handleDrawableNodeTextColorChanged(const QUuid&, const QColor&) {}
void IdeaEditorWidget::handleDrawableNodeFillColorChanged(const QUuid&, const QColor&) {}
void IdeaEditorWidget::handleIdeaNodeContentsChanged() {}
void IdeaEditorWidget::handleIdeaNodeTypeConverted() {}
void IdeaEditorWidget::handleIdeaNodePriorityChanged(const QUuid&, int, int) {}
void IdeaEditorWidget::handleIdeaNodeLevelChanged(const QUuid&, int, int) {}
void IdeaEditorWidget::handleIdeaNodeHeadingIdChanged(const QUuid&, int, const QString&) {}
void IdeaEditorWidget::handleIdeaNodeShowTitleInTextViewChanged(const QUuid&, int, bool) {}
void IdeaEditorWidget::handleIdeaNodeEditBodyTextAction(const QUuid&, int) {}

// Three different colour signals arrive here, so the colour passed does not tell which one
// changed; it is ignored and the colours are read anew from the style.
void IdeaEditorWidget::handleTextViewColorChanged(const QColor&)
{
    updateColors();
}

void IdeaEditorWidget::handleIdeaMapViewColorsChanged()
{
    refresh(EverythingHint);
}

void IdeaEditorWidget::emitEnsureVisible(const QRect& rect)
{
    emit ensureVisible(rect);
}

// To be called once per widget, with an edit that exists: a widget takes only one layout. Adding
// the edit to the layout makes it a child of this widget, which deletes it in the end.
void IdeaEditorWidget::holdTextEdit(QTextEdit* edit)
{
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFrameShape(QFrame::NoFrame);
    // Focus given to this widget goes on to the edit.
    setFocusProxy(edit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit);
}

void IdeaEditorWidget::paintEvent(QPaintEvent* event)
{
    // The painter lives only inside this block: it must have ended before QFrame paints, as a
    // widget can have one active painter at a time.
    if (m_idea) {
        QPainter painter(this);
        painter.fillRect(rect(), m_backgroundColor);
        if (m_framedAsSelected) {
            painter.setPen(QPen(Qt::blue, 1));
            // A one pixel pen draws a rectangle one pixel wider and higher than its size. For a
            // widget of 200 by 50 the rectangle is 199 by 49, which puts the right and bottom
            // lines on the last pixels, 199 and 49, instead of outside.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    QFrame::paintEvent(event);
}

} // namespace Orbel::TView
