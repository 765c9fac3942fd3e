// Link style commands: direction and arrows, line and pen style, width
// style, automatic colours, the title's place and colours, and the map-wide
// link settings.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "mapview/view/commandwalk.h"
#include "model/idea/linknode.h"
#include "model/style/ideamapstyle.h"

namespace Orbel::MMView {

namespace Enums = Global::Enums;

namespace {

// The frame of the link commands: one named operation, the style default
// when no link is selected, else the unlocked selected links changed in one
// canvas update and the locked ones named.
template <typename Fallback, typename OnLink>
void runLinkCommand(MindmapViewImpl* view, const QString& name, Fallback fallback, OnLink onLink)
{
    // The setters below hand in lambdas that capture their parameters by reference, so both
    // callbacks have to run before this call returns; kept for later, they would read arguments
    // that are gone.
    runStyleCommand(view, name, Selects::Links, MindmapViewImpl::CommandFrame::LinkFamily, fallback, passOver,
                    onLink);
}

} // namespace

// --- Enumeration commands ---

void MindmapViewImpl::setLinkDirection(int direction)
{
    // Here and in the other setters that take a number, -1 is turned away before an operation
    // opens, so it reaches neither the style nor a link.
    if (!commandAllowed(true) || direction == -1)
        return;
    // The style default takes the enumeration and the link takes the bare number. The cast checks
    // nothing, so a number other than -1 goes through as given.
    runLinkCommand(
        this, tr("link direction"), [&] { m_ideaMapStyle->setDefaultLinkDirection(Enums::Direction(direction)); },
        [&](Document::LinkNode* link) { link->setDirection(direction); });
}

void MindmapViewImpl::setLinkArrowStyle(int style)
{
    if (!commandAllowed(true) || style == -1)
        return;
    runLinkCommand(
        this, tr("Link arrow style"), [&] { m_ideaMapStyle->setDefaultLinkArrowStyle(Enums::ArrowStyle(style)); },
        [&](Document::LinkNode* link) { link->setArrowStyle(style); });
}

void MindmapViewImpl::setLinkDirectionAndArrowStyle(int direction, int style)
{
    // One -1 stops the pair: with direction 2 and style -1 neither is changed, so a half-filled
    // request cannot move one setting without the other.
    if (!commandAllowed(true) || direction == -1 || style == -1)
        return;
    // Both settings go through one runLinkCommand, so they form a single named operation. Calling
    // the two separate setters in turn would make two.
    runLinkCommand(
        this, tr("set link direction and arrow style"),
        [&] {
            m_ideaMapStyle->setDefaultLinkDirection(Enums::Direction(direction));
            m_ideaMapStyle->setDefaultLinkArrowStyle(Enums::ArrowStyle(style));
        },
        [&](Document::LinkNode* link) {
            link->setDirection(direction);
            link->setArrowStyle(style);
        });
}

void MindmapViewImpl::clearLinkDirection()
{
    // Takes the same path as setting a pair, so with no link selected it is the map's defaults
    // that are cleared.
    setLinkDirectionAndArrowStyle(Enums::NoDirection, Enums::NoArrowStyle);
}

void MindmapViewImpl::setLinkLineStyle(int style)
{
    // Unlike turnLinkIntoCurve and turnLinkIntoPolygon, which reach locked links too and leave the
    // default alone, this leaves locked links as they are and sets the default when no link is
    // selected.
    if (!commandAllowed(true) || style == -1)
        return;
    runLinkCommand(
        this, tr("set link type"), [&] { m_ideaMapStyle->setDefaultLinkLineStyle(Enums::LineStyle(style)); },
        [&](Document::LinkNode* link) { link->setLineStyle(style); });
}

void MindmapViewImpl::setLinkLineColorAlgorithm(int algorithm)
{
    if (!commandAllowed(true) || algorithm == -1)
        return;
    runLinkCommand(
        this, tr("toggle automatic link color"),
        [&] { m_ideaMapStyle->setDefaultLinkLineColorAlgorithm(Enums::LinkLineColorAlgorithm(algorithm)); },
        [&](Document::LinkNode* link) { link->setLineColorAlgorithm(algorithm); });
}

void MindmapViewImpl::setLinkTitleLocation(int location)
{
    if (!commandAllowed(true) || location == -1)
        return;
    runLinkCommand(
        this, tr("set link title location"),
        [&] { m_ideaMapStyle->setDefaultLinkTitleLocation(Enums::LinkTitleLocation(location)); },
        [&](Document::LinkNode* link) { link->setTitleLocation(location); });
}

void MindmapViewImpl::setLinkTitleFillColorAlgorithm(int algorithm)
{
    if (!commandAllowed(true) || algorithm == -1)
        return;
    runLinkCommand(
        this, tr("toggle automatic title background color"),
        [&] {
            m_ideaMapStyle->setDefaultLinkTitleFillColorAlgorithm(Enums::LinkTitleFillColorAlgorithm(algorithm));
        },
        [&](Document::LinkNode* link) { link->setTitleFillColorAlgorithm(algorithm); });
}

// With no link selected the default changes without an operation of its
// own: the style's record is the step.
void MindmapViewImpl::setLinkTitleTextColorAlgorithm(int algorithm)
{
    if (!commandAllowed(true) || algorithm == -1)
        return;
    if (!anySelectedLink()) {
        m_ideaMapStyle->setDefaultLinkTitleTextColorAlgorithm(Enums::LinkTitleTextColorAlgorithm(algorithm));
        return;
    }
    // At least one link is selected once this point is reached, so the default has been dealt with
    // and the fallback has nothing to do.
    runLinkCommand(
        this, tr("toggle automatic link text color"), [] {},
        [&](Document::LinkNode* link) { link->setTitleTextColorAlgorithm(algorithm); });
}

void MindmapViewImpl::setLinkLineWidthStyle(int style)
{
    if (!commandAllowed(true) || style == -1)
        return;
    runLinkCommand(
        this, tr("change width type"),
        [&] { m_ideaMapStyle->setDefaultLinkLineWidthStyle(Enums::LineWidthStyle(style)); },
        [&](Document::LinkNode* link) { link->setLineWidthStyle(style); });
}

// The pen style has no default: with no link selected the operation stays
// empty.
void MindmapViewImpl::setPenStyle(Qt::PenStyle style)
{
    if (!commandAllowed())
        return;
    runLinkCommand(this, tr("set link style"), [] {}, [&](Document::LinkNode* link) { link->setPenStyle(style); });
}

// --- Title colours ---

// An explicit colour switches the title's automatic colour off.
void MindmapViewImpl::setLinkTitleFillColor(const QColor& colour)
{
    // An invalid colour, such as a default-made QColor or the result of a cancelled QColorDialog,
    // changes nothing and opens no operation.
    if (!commandAllowed(true) || !colour.isValid())
        return;
    runLinkCommand(
        this, tr("set background color of the title"),
        [&] {
            m_ideaMapStyle->setDefaultLinkFillColor(colour);
            m_ideaMapStyle->setDefaultLinkTitleFillColorAlgorithm(Enums::LinkTitleFillNone);
        },
        [&](Document::LinkNode* link) {
            // The automatic colour is switched off before the colour is stored, so the explicit
            // colour is the last thing written to the link.
            link->setTitleFillColorAlgorithm(Enums::LinkTitleFillNone);
            link->setFillColor(colour);
        });
}

void MindmapViewImpl::setLinkTextColor(const QColor& colour)
{
    if (!commandAllowed(true) || !colour.isValid())
        return;
    runLinkCommand(
        this, tr("set link text color"), [&] { m_ideaMapStyle->setDefaultLinkTextColor(colour); },
        [&](Document::LinkNode* link) {
            // Without this the link would keep its text colour algorithm beside the explicit
            // colour.
            link->setTitleTextColorAlgorithm(Enums::LinkTitleTextNone);
            link->setTextColor(colour);
        });
}

// --- Map-wide link settings ---

void MindmapViewImpl::setDottedReferenceLink(bool on)
{
    // This and the two width factors belong to the map, so the selection plays no part: they
    // bypass runLinkCommand and write straight to the style.
    if (commandAllowed(true))
        m_ideaMapStyle->setDottedReferenceLink(on);
}

void MindmapViewImpl::setConstantLinkWidthFactor(double factor)
{
    if (commandAllowed(true))
        m_ideaMapStyle->setConstantLinkWidthFactor(factor);
}

void MindmapViewImpl::setGraduatedLinkWidthFactor(double factor)
{
    if (commandAllowed(true))
        m_ideaMapStyle->setGraduatedLinkWidthFactor(factor);
}

// --- Argument-free forms ---

void MindmapViewImpl::setLinkLineStyleNormal()
{
    // The forms from here on exist without arguments so that a menu entry can hold them as a plain
    // slot pointer. The line menu ticks this entry for a line style other than 3, so a link of
    // some further style shows as normal too.
    setLinkLineStyle(Enums::LinePolygon);
}

void MindmapViewImpl::setLinkLineStyleOrganic()
{
    setLinkLineStyle(Enums::LineOrganic);
}

void MindmapViewImpl::setLinkLineColorAlgorithmNone()
{
    // The numbers 0 to 3 in these four forms are the ones addLineEntries compares with
    // lineColorAlgorithm() to tick its entries; a change here has to be made there as well.
    setLinkLineColorAlgorithm(0);
}

void MindmapViewImpl::setLinkLineColorAlgorithmGradient()
{
    setLinkLineColorAlgorithm(1);
}

void MindmapViewImpl::setLinkLineColorAlgorithmUpIdea()
{
    setLinkLineColorAlgorithm(2);
}

void MindmapViewImpl::setLinkLineColorAlgorithmDownIdea()
{
    setLinkLineColorAlgorithm(3);
}

void MindmapViewImpl::setLinkTitleLocationCentered()
{
    // The title places 0, 3 and 5 must match the comparisons in addLinkTitleEntries. Selected
    // links that share another place leave all three entries there without a tick.
    setLinkTitleLocation(0);
}

void MindmapViewImpl::setLinkTitleLocationAlong()
{
    setLinkTitleLocation(3);
}

void MindmapViewImpl::setLinkTitleLocationHidden()
{
    setLinkTitleLocation(5);
}

void MindmapViewImpl::setLinkTitleFillColorAlgorithmNone()
{
    setLinkTitleFillColorAlgorithm(0);
}

void MindmapViewImpl::setLinkTitleFillColorAlgorithmLink()
{
    setLinkTitleFillColorAlgorithm(1);
}

void MindmapViewImpl::setLinkTitleFillColorAlgorithmCanvas()
{
    setLinkTitleFillColorAlgorithm(2);
}

void MindmapViewImpl::setLinkTitleTextColorAlgorithmNone()
{
    setLinkTitleTextColorAlgorithm(0);
}

void MindmapViewImpl::setLinkTitleTextColorAlgorithmLink()
{
    setLinkTitleTextColorAlgorithm(1);
}

void MindmapViewImpl::setLinkTitleTextColorAlgorithmOpposite()
{
    setLinkTitleTextColorAlgorithm(2);
}

void MindmapViewImpl::setUseSolidLine()
{
    // The menu ticks the pen entries by number, 1 to 5, which are Qt's own values from
    // Qt::SolidLine to Qt::DashDotDotLine.
    setPenStyle(Qt::SolidLine);
}

void MindmapViewImpl::setUseDashLine()
{
    setPenStyle(Qt::DashLine);
}

void MindmapViewImpl::setUseDotLine()
{
    setPenStyle(Qt::DotLine);
}

void MindmapViewImpl::setUseDashDotLine()
{
    setPenStyle(Qt::DashDotLine);
}

void MindmapViewImpl::setUseDashDotDotLine()
{
    setPenStyle(Qt::DashDotDotLine);
}

void MindmapViewImpl::setUseConstantLineWidth()
{
    setLinkLineWidthStyle(Enums::LineWidthConstant);
}

void MindmapViewImpl::setUseGraduatedLineWidth()
{
    setLinkLineWidthStyle(Enums::LineWidthGraduated);
}

} // namespace Orbel::MMView
