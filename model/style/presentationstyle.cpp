/*
 * Keeps the values that control a presentation and moves them between objects and XML. A setter
 * stores a value and emits its signal just when the value differs; copyFrom and readElement both
 * go through these setters, so listeners hear of copied and loaded changes in the same way as of
 * single edits. writeXmlAttributes puts the state into the attributes of one element, and readDom
 * hands the nodes of a subtree to readElement, which takes the matching element apart again.
 * Attribute names and text conversions therefore have to agree between writer and reader.
 */
#include "model/style/presentationstyle.h"

#include "core/uiutil/valuetext.h"
#include "model/style/ideamapstyle.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

// Black and the tilt are set here, the other fields by the initialisers in the class. The tilt is
// taken from IdeaMapStyle::threeDViewEnabled() at the moment of construction, so a style made
// earlier does not follow a later change of that answer.
PresentationStyle::PresentationStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_presentationHighlightCurrentIdeaColor(0, 0, 0)
    , m_presentationUse3DTilt(IdeaMapStyle::threeDViewEnabled())
{
}

PresentationStyle::~PresentationStyle() = default;

// writeXml opens its element with this tag and readElement looks for exactly the same one, so a
// changed name would leave styles already saved under the old one unread.
QString PresentationStyle::elementName() const
{
    return QStringLiteral("PresentationStyle");
}

Util::VersionId PresentationStyle::styleVersion() const
{
    return Util::VersionId("1.2.0");
}

// The pattern of the setters here: the field is stored before the signal goes out, so a slot that
// calls the getter sees the new value. A slot that sets the same value again ends the exchange, as
// an equal value emits nothing.
void PresentationStyle::setPresentationUseFullScreen(bool value)
{
    if (assignIfChanged(m_presentationUseFullScreen, value))
        emit presentationUseFullScreenChanged(value);
}

void PresentationStyle::setPresentationFitMapIntoWindow(bool value)
{
    if (assignIfChanged(m_presentationFitMapIntoWindow, value))
        emit presentationFitMapIntoWindowChanged(value);
}

void PresentationStyle::setPresentationUseRotation(bool value)
{
    if (assignIfChanged(m_presentationUseRotation, value))
        emit presentationUseRotationChanged(value);
}

void PresentationStyle::setPresentationAnimateRotation(bool value)
{
    if (assignIfChanged(m_presentationAnimateRotation, value))
        emit presentationAnimateRotationChanged(value);
}

void PresentationStyle::setPresentationHighlightCurrentIdea(bool value)
{
    if (assignIfChanged(m_presentationHighlightCurrentIdea, value))
        emit presentationHighlightCurrentIdeaChanged(value);
}

// QColor compares the colour specification as well as the components, so the same visible colour
// given once as RGB and once as HSV counts as a change.
void PresentationStyle::setPresentationHighlightCurrentIdeaColor(const QColor& value)
{
    if (assignIfChanged(m_presentationHighlightCurrentIdeaColor, value))
        emit presentationHighlightCurrentIdeaColorChanged(value);
}

void PresentationStyle::setPresentationHighlightCurrentIdeaLineWidth(int value)
{
    if (assignIfChanged(m_presentationHighlightCurrentIdeaLineWidth, value))
        emit presentationHighlightCurrentIdeaLineWidthChanged(value);
}

void PresentationStyle::setPresentationGrabMouseControl(bool value)
{
    if (assignIfChanged(m_presentationGrabMouseControl, value))
        emit presentationGrabMouseControlChanged(value);
}

void PresentationStyle::setPresentationClickActionStyle(int value)
{
    if (assignIfChanged(m_presentationClickActionStyle, value))
        emit presentationClickActionStyleChanged(value);
}

void PresentationStyle::setPresentationAnimationTime(int value)
{
    if (assignIfChanged(m_presentationAnimationTime, value))
        emit presentationAnimationTimeChanged(value);
}

void PresentationStyle::setPresentationAutomatic(bool value)
{
    if (assignIfChanged(m_presentationAutomatic, value))
        emit presentationAutomaticChanged(value);
}

void PresentationStyle::setPresentationLoop(bool value)
{
    if (assignIfChanged(m_presentationLoop, value))
        emit presentationLoopChanged(value);
}

void PresentationStyle::setPresentationIdeaWait(int value)
{
    if (assignIfChanged(m_presentationIdeaWait, value))
        emit presentationIdeaWaitChanged(value);
}

void PresentationStyle::setPresentationActiveIdeaAngle(int value)
{
    if (assignIfChanged(m_presentationActiveIdeaAngle, value))
        emit presentationActiveIdeaAngleChanged(value);
}

void PresentationStyle::setPresentationControlPanelPosition(Global::Enums::ControlPanelPosition value)
{
    // The panel always sits in a corner.
    if (value == -1)
        value = Global::Enums::PanelTopLeft;
    // Compared after the correction: with the top left corner stored, -1 has become PanelTopLeft,
    // equals the field and emits nothing.
    if (assignIfChanged(m_presentationControlPanelPosition, value))
        emit presentationControlPanelPositionChanged(value);
}

void PresentationStyle::setPresentationUse3DTilt(bool value)
{
    if (assignIfChanged(m_presentationUse3DTilt, value))
        emit presentationUse3DTiltChanged(value);
}

void PresentationStyle::setPresentationSplitterLayout(Global::Enums::SplitterLayout value)
{
    if (assignIfChanged(m_presentationSplitterLayout, value))
        emit presentationSplitterLayoutChanged(value);
}

void PresentationStyle::setPresentationIconSize(UIUtil::IconSizeEnum::IconSize value)
{
    if (assignIfChanged(m_presentationIconSize, value))
        emit presentationIconSizeChanged(value);
}

void PresentationStyle::setPresentationShowTextView(bool value)
{
    if (assignIfChanged(m_presentationShowTextView, value))
        emit presentationShowTextViewChanged(value);
}

void PresentationStyle::setPresentationShowCurrentIdeaInTextViewOnly(bool value)
{
    if (assignIfChanged(m_presentationShowCurrentIdeaInTextViewOnly, value))
        emit presentationShowCurrentIdeaInTextViewOnlyChanged(value);
}

void PresentationStyle::setPresentationTextViewScalePercent(int value)
{
    if (assignIfChanged(m_presentationTextViewScalePercent, value))
        emit presentationTextViewScalePercentChanged(value);
}

// Each stored field needs its line here as well as in writeXmlAttributes and readElement; one left
// out here would keep its old value after a copy. Null changes nothing, and copying a style onto
// itself emits nothing since the values are equal.
void PresentationStyle::copyFrom(const PresentationStyle* other)
{
    if (!other)
        return;
    // Takes over name and description. The call is qualified because this class's copyFrom hides
    // the base one, and a plain call would come back here without end.
    StyleBase::copyFrom(other);
    // Signals go out one by one during the copy, so a slot run by an early one sees the later
    // fields of this style still with their old values.
    setPresentationUseFullScreen(other->m_presentationUseFullScreen);
    setPresentationFitMapIntoWindow(other->m_presentationFitMapIntoWindow);
    setPresentationUseRotation(other->m_presentationUseRotation);
    setPresentationAnimateRotation(other->m_presentationAnimateRotation);
    setPresentationHighlightCurrentIdea(other->m_presentationHighlightCurrentIdea);
    setPresentationHighlightCurrentIdeaColor(other->m_presentationHighlightCurrentIdeaColor);
    setPresentationHighlightCurrentIdeaLineWidth(other->m_presentationHighlightCurrentIdeaLineWidth);
    setPresentationGrabMouseControl(other->m_presentationGrabMouseControl);
    setPresentationClickActionStyle(other->m_presentationClickActionStyle);
    setPresentationAnimationTime(other->m_presentationAnimationTime);
    setPresentationAutomatic(other->m_presentationAutomatic);
    setPresentationLoop(other->m_presentationLoop);
    setPresentationIdeaWait(other->m_presentationIdeaWait);
    setPresentationActiveIdeaAngle(other->m_presentationActiveIdeaAngle);
    setPresentationControlPanelPosition(other->m_presentationControlPanelPosition);
    setPresentationUse3DTilt(other->m_presentationUse3DTilt);
    setPresentationSplitterLayout(other->m_presentationSplitterLayout);
    setPresentationIconSize(other->m_presentationIconSize);
    setPresentationShowTextView(other->m_presentationShowTextView);
    setPresentationShowCurrentIdeaInTextViewOnly(other->m_presentationShowCurrentIdeaInTextViewOnly);
    setPresentationTextViewScalePercent(other->m_presentationTextViewScalePercent);
}

// Attributes can be written only while the start tag is still open, so this runs after
// writeStartElement and before child content, as writeXml arranges it.
void PresentationStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    const auto write = [writer](const char* name, const QString& value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("usefullscreen", boolToString(m_presentationUseFullScreen));
    write("fitmapintowindow", boolToString(m_presentationFitMapIntoWindow));
    write("userotation", boolToString(m_presentationUseRotation));
    write("animaterotation", boolToString(m_presentationAnimateRotation));
    write("highlightcurrentidea", boolToString(m_presentationHighlightCurrentIdea));
    write("highlightcurrentideacolor", colorToString(m_presentationHighlightCurrentIdeaColor));
    write("highlightcurrentidealinewidth", intToString(m_presentationHighlightCurrentIdeaLineWidth));
    write("grabmousecontrol", boolToString(m_presentationGrabMouseControl));
    write("clickactionstyle", intToString(m_presentationClickActionStyle));
    write("animationtime", intToString(m_presentationAnimationTime));
    write("automatic", boolToString(m_presentationAutomatic));
    write("loop", boolToString(m_presentationLoop));
    write("ideawait", intToString(m_presentationIdeaWait));
    write("activeideaangle", intToString(m_presentationActiveIdeaAngle));
    // Written as text by the enum's own conversion and read back by stringToControlPanelPosition;
    // the two must know the same words.
    write("controlpanelposition", Global::Enums::controlPanelPositionToString(m_presentationControlPanelPosition));
    write("use3dtilt", boolToString(m_presentationUse3DTilt));
    write("splitterlayout", Global::Enums::splitterLayoutToString(m_presentationSplitterLayout));
    write("iconsize", iconSizeKey(m_presentationIconSize));
    // The order from here on differs from the one in readElement, which makes no difference since
    // attributes are looked up by name.
    write("showcurrentideaintextviewonly", boolToString(m_presentationShowCurrentIdeaInTextViewOnly));
    write("textviewscalepercent", intToString(m_presentationTextViewScalePercent));
    write("showtextview", boolToString(m_presentationShowTextView));
}

// The walk also accepts a node above the style's element, such as the document node that
// readXmlString passes in. When the subtree holds several matching elements they are applied in
// document order, so a value given by a later one prevails.
bool PresentationStyle::readDom(const QDomNode& node)
{
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

// The first fifteen attributes are read always, a missing one as the empty
// text; the six added later only when present.
bool PresentationStyle::readElement(const QDomNode& node)
{
    const QDomElement element = elementNamed(node, elementName());
    // True lets readSubtree go on to the next node; false would end the walk before the style's
    // element is reached.
    if (element.isNull())
        return true;
    // The qualified name keeps the call from being virtual: a plain readDom(element) would come
    // back to this class's override and recurse without end.
    StyleBase::readDom(element);
    // attribute() gives an empty text for a missing attribute too, so hasAttribute is needed to
    // tell an absent value from an empty one.
    const auto has = [&element](const char* name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    // From here to the panel position a missing attribute is not skipped: the conversion of the
    // empty text replaces whatever value the style had.
    setPresentationUseFullScreen(stringToBool(text("usefullscreen")));
    setPresentationFitMapIntoWindow(stringToBool(text("fitmapintowindow")));
    setPresentationUseRotation(stringToBool(text("userotation")));
    setPresentationAnimateRotation(stringToBool(text("animaterotation")));
    setPresentationHighlightCurrentIdea(stringToBool(text("highlightcurrentidea")));
    setPresentationHighlightCurrentIdeaColor(stringToColor(text("highlightcurrentideacolor")));
    setPresentationHighlightCurrentIdeaLineWidth(stringToInt(text("highlightcurrentidealinewidth")));
    setPresentationGrabMouseControl(stringToBool(text("grabmousecontrol")));
    setPresentationClickActionStyle(stringToInt(text("clickactionstyle")));
    setPresentationAnimationTime(stringToInt(text("animationtime")));
    setPresentationAutomatic(stringToBool(text("automatic")));
    setPresentationLoop(stringToBool(text("loop")));
    setPresentationIdeaWait(stringToInt(text("ideawait")));
    setPresentationActiveIdeaAngle(stringToInt(text("activeideaangle")));
    setPresentationControlPanelPosition(
        ControlPanelPosition(Global::Enums::stringToControlPanelPosition(text("controlpanelposition"))));
    // An element without one of these six attributes leaves that value alone: read into a new
    // style, one without textviewscalepercent keeps the 100 from the class, and one without
    // use3dtilt the tilt found at construction.
    if (has("use3dtilt"))
        setPresentationUse3DTilt(stringToBool(text("use3dtilt")));
    if (has("splitterlayout"))
        setPresentationSplitterLayout(SplitterLayout(Global::Enums::stringToSplitterLayout(text("splitterlayout"))));
    if (has("iconsize"))
        setPresentationIconSize(IconSize(iconSizeFromKey(text("iconsize"))));
    if (has("showcurrentideaintextviewonly"))
        setPresentationShowCurrentIdeaInTextViewOnly(stringToBool(text("showcurrentideaintextviewonly")));
    if (has("textviewscalepercent"))
        setPresentationTextViewScalePercent(stringToInt(text("textviewscalepercent")));
    if (has("showtextview"))
        setPresentationShowTextView(stringToBool(text("showtextview")));
    return true;
}

} // namespace Orbel::Document
