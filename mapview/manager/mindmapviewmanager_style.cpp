// The idea and link style commands: each turns the user's choice into one
// value for the focused map view, which applies it to the selection as one
// undo step (or to the style's default when nothing fitting is selected).
#include "mapview/manager/mindmapviewmanager.h"

#include "app/base/container.h"
#include "core/global/enums.h"
#include "mapview/manager/commandicons.h"
#include "mapview/view/mindmapview.h"
#include "widgets/dialogs/colordialog.h"

#include <QSignalBlocker>

namespace Orbel::MMView {

namespace Enums = Global::Enums;


// --- Link width ---

void MindmapViewManager::linkWidthSelected(int width)
{
    // The width is captured by value, so the lambda holds its own copy. The nine fixed-width slots
    // below take no argument and differ only in the number they pass here.
    styleCommand(true, true, [width](MindmapView* view) { view->setItemLineWidth(width); });
}

void MindmapViewManager::linkWidth1Selected()
{
    linkWidthSelected(1);
}

void MindmapViewManager::linkWidth2Selected()
{
    linkWidthSelected(2);
}

void MindmapViewManager::linkWidth3Selected()
{
    linkWidthSelected(3);
}

void MindmapViewManager::linkWidth4Selected()
{
    linkWidthSelected(4);
}

void MindmapViewManager::linkWidth5Selected()
{
    linkWidthSelected(5);
}

void MindmapViewManager::linkWidth6Selected()
{
    linkWidthSelected(6);
}

void MindmapViewManager::linkWidth7Selected()
{
    linkWidthSelected(7);
}

void MindmapViewManager::linkWidth8Selected()
{
    linkWidthSelected(8);
}

void MindmapViewManager::linkWidth9Selected()
{
    linkWidthSelected(9);
}

void MindmapViewManager::onConstantLineWidthTriggered()
{
    // Constant or graduated is a setting apart from the width number: this call leaves
    // setItemLineWidth alone, and the width commands do not touch the style.
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineWidthStyle(Enums::LineWidthConstant); });
}

void MindmapViewManager::onGraduatedLineWidthTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineWidthStyle(Enums::LineWidthGraduated); });
}

void MindmapViewManager::lineWidthSelect(int index)
{
    // A combo box can emit its index signal when code moves it, not only when the user does. While
    // m_updatingActions is set, such a change is a display refresh and must not be written back to
    // the map as a new width.
    if (m_updatingActions || !m_ui || !m_ui->linkWidthComboBox)
        return;
    bool ok = false;
    // An index of -1 or an item without data gives an invalid variant, so ok turns false and
    // nothing is sent. Testing the number alone would not do, because a failed conversion returns
    // 0 and 0 is accepted as a width.
    const int width = m_ui->linkWidthComboBox->itemData(index, Qt::UserRole).toInt(&ok);
    if (ok && width >= 0)
        styleCommand(true, false, [width](MindmapView* view) { view->setItemLineWidth(width); });
}

// Shows a width on the menu and does not change the map. A width from 1 to 9 checks its action and
// updates the menu's icon; a value outside that range clears the checks and leaves the icon alone.
void MindmapViewManager::setLinkWidthChecked(int width)
{
    if (!m_ui || !m_ui->linkWidthMenuAction)
        return;
    // The position carries the meaning: the action for width n must sit at index n - 1, so width 4
    // reads widths[3], which is linkWidth4Action. A new width needs its entry in order here and a
    // wider range test below.
    const QPointer<QAction> widths[] = {
        m_ui->linkWidth1Action, m_ui->linkWidth2Action, m_ui->linkWidth3Action,
        m_ui->linkWidth4Action, m_ui->linkWidth5Action, m_ui->linkWidth6Action,
        m_ui->linkWidth7Action, m_ui->linkWidth8Action, m_ui->linkWidth9Action,
    };
    if (width >= 1 && width <= 9) {
        // An action that is null or already destroyed reads as null through its QPointer. The
        // method then returns with the checks and the icon as they were, without falling through
        // to the clearing loop.
        if (QAction* action = widths[width - 1]) {
            // QAction::setChecked can emit toggled but does not emit triggered, so a slot
            // connected to triggered does not run because of this refresh.
            action->setChecked(true);
            // A new icon repaints every button of the menu's action: set
            // only when the width shown changes.
            QAction* menu = m_ui->linkWidthMenuAction;
            static const char* const shownWidth = "orbelShownLinkWidth";
            // A property that was never set converts to 0, which is outside 1 to 9, so the first
            // width shown sets the icon. With 3 stored, a second call for 3 skips it and a call
            // for 5 sets both icon and property. The value is kept on the action itself, so a
            // newly created action starts without one.
            if (menu->property(shownWidth).toInt() != width) {
                menu->setIcon(QIcon(CommandIcons::linkWidthIcon(width)));
                menu->setProperty(shownWidth, width);
            }
        }
        return;
    }
    // Mixed or unusual widths: no width is the current one, and the menu
    // keeps the picture it had.
    for (const QPointer<QAction>& action : widths) {
        // All nine are tested before the first is changed. A single missing action therefore
        // leaves the whole group as it was, not half cleared.
        if (!action)
            return;
    }
    for (const QPointer<QAction>& action : widths)
        action->setChecked(false);
}

// --- Line and pen styles ---

void MindmapViewManager::onNormalStyleLinkTriggered()
{
    // Line shape and pen pattern are separate settings of the view: the two shape commands go
    // through setLinkLineStyle and the dash commands below through setPenStyle, so choosing a dash
    // pattern sends no new shape.
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineStyle(Enums::LinePolygon); });
}

void MindmapViewManager::onOrganicStyleLinkTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineStyle(Enums::LineOrganic); });
}

void MindmapViewManager::onLinkLineStyleSolidTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setPenStyle(Qt::SolidLine); });
}

void MindmapViewManager::onLinkLineStyleDashTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setPenStyle(Qt::DashLine); });
}

void MindmapViewManager::onLinkLineStyleDotTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setPenStyle(Qt::DotLine); });
}

void MindmapViewManager::onLinkLineStyleDashDotTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setPenStyle(Qt::DashDotLine); });
}

void MindmapViewManager::onLinkLineStyleDashDotDotTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setPenStyle(Qt::DashDotDotLine); });
}

// Takes the pen style as an argument, where the slots above each fix one. It also passes false for
// both of styleCommand's flags, so it is not interchangeable with them.
void MindmapViewManager::onLinkLineStyleTriggered(Qt::PenStyle style)
{
    styleCommand(false, false, [style](MindmapView* view) { view->setPenStyle(style); });
}

// --- Arrows ---

void MindmapViewManager::arrowStyleToggled(bool on, int direction, int arrowStyle)
{
    styleCommand(true, true, [=](MindmapView* view) {
        // Switching an arrow command off clears the link's direction whatever pair the command
        // stands for; direction and arrowStyle matter only when it is switched on.
        if (on)
            view->setLinkDirectionAndArrowStyle(direction, arrowStyle);
        else
            view->clearLinkDirection();
    });
}

void MindmapViewManager::onOutlineRightStyleToggled(bool on)
{
    // The pairing is the same in all three arrow families: the Right slots send
    // DirectionRightToLeft and the Left slots send DirectionLeftToRight. Keep to it when adding a
    // family.
    arrowStyleToggled(on, Enums::DirectionRightToLeft, Enums::ArrowOutline);
}

void MindmapViewManager::onOutlineLeftStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionLeftToRight, Enums::ArrowOutline);
}

void MindmapViewManager::onOutlineBothStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionBothWays, Enums::ArrowOutline);
}

void MindmapViewManager::onFilledRightStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionRightToLeft, Enums::ArrowFilled);
}

void MindmapViewManager::onFilledLeftStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionLeftToRight, Enums::ArrowFilled);
}

void MindmapViewManager::onFilledBothStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionBothWays, Enums::ArrowFilled);
}

void MindmapViewManager::onFilledTriangleRightStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionRightToLeft, Enums::ArrowTriangle);
}

void MindmapViewManager::onFilledTriangleLeftStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionLeftToRight, Enums::ArrowTriangle);
}

void MindmapViewManager::onFilledTriangleBothStyleToggled(bool on)
{
    arrowStyleToggled(on, Enums::DirectionBothWays, Enums::ArrowTriangle);
}

void MindmapViewManager::linkStyleSelect(int index)
{
    if (m_updatingActions || !m_ui || !m_ui->linkStyleComboBox)
        return;
    // The direction in the high 16 bits, the arrow style in the low ones.
    const int data = m_ui->linkStyleComboBox->itemData(index, Qt::UserRole).toInt();
    // Division recovers the direction and the remainder the arrow style: 131075 gives 131075 /
    // 65536 = 2 and 131075 % 65536 = 3. This must stay the inverse of the packing in
    // selectLinkStyleComboItem.
    styleCommand(true, false,
                 [data](MindmapView* view) { view->setLinkDirectionAndArrowStyle(data / 65536, data % 65536); });
}

// Moves the combo box to the entry for a direction and arrow style, the reverse of
// linkStyleSelect. It works on the ui passed in, not on m_ui, and when no entry matches the
// current one stays selected.
void MindmapViewManager::selectLinkStyleComboItem(int direction, int arrowStyle, MindmapViewManagerUI* ui)
{
    if (!ui || !ui->linkStyleComboBox)
        return;
    // Direction 2 with arrow style 3 packs to 2 * 65536 + 3 = 131075. The arrow style has to stay
    // between 0 and 65535, or it would spill into the direction and match a different entry.
    const int wanted = direction * 65536 + arrowStyle;
    for (int i = 0; i < ui->linkStyleComboBox->count(); ++i) {
        bool ok = false;
        // The ok test matters when wanted is 0: an item without data also converts to 0 and would
        // otherwise be taken for direction 0 with arrow style 0.
        if (ui->linkStyleComboBox->itemData(i, Qt::UserRole).toInt(&ok) == wanted && ok) {
            // This can emit the combo box's index signal. linkStyleSelect ignores that only while
            // m_updatingActions is set, and this method does not set the flag itself.
            ui->linkStyleComboBox->setCurrentIndex(i);
            return;
        }
    }
}

// --- Link colour schemes and titles ---

void MindmapViewManager::onLinkSolidLineColorTriggered()
{
    // A solid line is expressed as the absence of a colour algorithm, hence LinkLineColorNone. The
    // colour itself is set separately, through setLineColor.
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineColorAlgorithm(Enums::LinkLineColorNone); });
}

void MindmapViewManager::onLinkGradientLineColorTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineColorAlgorithm(Enums::LinkLineColorGradient); });
}

void MindmapViewManager::onLinkFillColorUpIdeaTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineColorAlgorithm(Enums::LinkLineColorUpIdea); });
}

void MindmapViewManager::onLinkFillColorDownIdeaTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkLineColorAlgorithm(Enums::LinkLineColorDownIdea); });
}

void MindmapViewManager::onLinkLineColorTriggered(int algorithm)
{
    // The algorithm is passed on as it comes, with no range check here, so the caller has to
    // supply one of the values that the four slots above take from Enums.
    styleCommand(false, true, [algorithm](MindmapView* view) { view->setLinkLineColorAlgorithm(algorithm); });
}

void MindmapViewManager::onLinkTitleLocationCenterTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkTitleLocation(Enums::LinkTitleCenter); });
}

void MindmapViewManager::onLinkTitleLocationAlongTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkTitleLocation(Enums::LinkTitleAlong); });
}

void MindmapViewManager::onLinkTitleLocationHiddenTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setLinkTitleLocation(Enums::LinkTitleHidden); });
}

// Unchecking a title colour scheme sends -1, which the view ignores.
void MindmapViewManager::onLinkTitleSolidFillColorToggled(bool on)
{
    // When one scheme replaces another, the old command may report off and the new one on, in
    // either order. As -1 is ignored, the off report cannot undo the choice: 1 then -1 and -1 then
    // 1 both end at 1.
    styleCommand(true, true, [on](MindmapView* view) { view->setLinkTitleFillColorAlgorithm(on ? 0 : -1); });
}

void MindmapViewManager::onLinkTitleMatchLinkColorToggled(bool on)
{
    styleCommand(true, true, [on](MindmapView* view) { view->setLinkTitleFillColorAlgorithm(on ? 1 : -1); });
}

void MindmapViewManager::onLinkTitleFillBackgroundColorToggled(bool on)
{
    styleCommand(true, true, [on](MindmapView* view) { view->setLinkTitleFillColorAlgorithm(on ? 2 : -1); });
}

void MindmapViewManager::onLinkTitleTextColorSolidToggled(bool on)
{
    // Text colour schemes are numbered separately from the fill schemes above: 2 means the
    // opposite colour here but the background colour there. The numbers are plain integers, so the
    // compiler will not notice a mix-up between the two setters.
    styleCommand(true, true, [on](MindmapView* view) { view->setLinkTitleTextColorAlgorithm(on ? 0 : -1); });
}

void MindmapViewManager::onLinkTitleTextColorMatchLinkToggled(bool on)
{
    styleCommand(true, true, [on](MindmapView* view) { view->setLinkTitleTextColorAlgorithm(on ? 1 : -1); });
}

void MindmapViewManager::onLinkTitleTextColorOppositeToggled(bool on)
{
    styleCommand(true, true, [on](MindmapView* view) { view->setLinkTitleTextColorAlgorithm(on ? 2 : -1); });
}

// --- Idea titles ---

void MindmapViewManager::ideaTitleLocationTriggered(QAction* action, int location)
{
    if (!action)
        return;
    // Unchecking any of them puts the title underneath.
    const int value = action->isChecked() ? location : int(Enums::TitleUnderneath);
    styleCommand(true, true, [value](MindmapView* view) { view->setTitleLocation(value); });
}

void MindmapViewManager::onIdeaAlignTitleCentreTriggered()
{
    // Without m_ui the helper receives a null action and sends nothing. The centre command's value
    // is TitleOnTop, which is distinct from the TitleAbove sent by the above command.
    ideaTitleLocationTriggered(m_ui ? m_ui->ideaAlignTitleCenterAction.data() : nullptr, Enums::TitleOnTop);
}

void MindmapViewManager::onIdeaAlignTitleUnderneathTriggered()
{
    ideaTitleLocationTriggered(m_ui ? m_ui->ideaAlignTitleUnderneathAction.data() : nullptr, Enums::TitleUnderneath);
}

void MindmapViewManager::onIdeaAlignTitleAboveTriggered()
{
    ideaTitleLocationTriggered(m_ui ? m_ui->ideaAlignTitleAboveAction.data() : nullptr, Enums::TitleAbove);
}

void MindmapViewManager::onIdeaAlignTitleHiddenTriggered()
{
    ideaTitleLocationTriggered(m_ui ? m_ui->ideaAlignTitleHiddenAction.data() : nullptr, Enums::TitleInvisible);
}

void MindmapViewManager::onIdeaManualAdjustTriggered()
{
    // Manual adjustment is itself one of the fit modes, DontFit. The four fit commands all write
    // the same setting, so each replaces the one before.
    styleCommand(true, true, [](MindmapView* view) { view->setFitTitle(Enums::DontFit); });
}

void MindmapViewManager::onIdeaAdjustShapeTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setFitTitle(Enums::AdjustShape); });
}

void MindmapViewManager::onIdeaAdjustFontTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setFitTitle(Enums::AdjustFont); });
}

void MindmapViewManager::onIdeaAdjustShapeSingleLineTriggered()
{
    styleCommand(true, true, [](MindmapView* view) { view->setFitTitle(Enums::AdjustSingleLine); });
}

// --- Automatic colours ---

void MindmapViewManager::onIdeaUseAutomaticFillColorTriggered()
{
    // The new value is the opposite of what the view reports, not the checked state of the menu
    // action, so an action that shows an outdated state cannot send the wrong value.
    styleCommand(true, true, [](MindmapView* view) { view->setUseAutomaticFillColor(!view->useAutomaticFillColor()); });
}

void MindmapViewManager::onIdeaUseAutomaticLineColorTriggered()
{
    // This command and the text colour one below do not go through styleCommand, so they test
    // m_updatingActions, look up the view and refresh the buttons themselves.
    if (m_updatingActions)
        return;
    if (MindmapView* view = currentMindmapView())
        view->setUseAutomaticLineColor(!view->useAutomaticLineColor());
    // Runs even when there is no current view, so an action that the click has just toggled is
    // brought back in line with the actual state.
    updateButtons();
}

void MindmapViewManager::pOnIdeaUseAutomaticTextColorTriggered()
{
    if (m_updatingActions)
        return;
    if (MindmapView* view = currentMindmapView())
        view->setUseAutomaticTextColor(!view->useAutomaticTextColor());
    updateButtons();
}

// Two checkable commands stand for three states: by level, by priority, or none when both are off.
// Both actions must exist, since switching one on has to uncheck the other.
void MindmapViewManager::setIdeaColorAlgorithmLevel(bool on)
{
    if (m_updatingActions || !m_ui || !m_ui->automaticFillTextColorByLevelAction
        || !m_ui->automaticFillTextColorByPriorityAction)
        return;
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    if (on) {
        // Quietly: the other command's slot would send "none" first, a
        // second undo step for one switch.
        const QSignalBlocker blocker(m_ui->automaticFillTextColorByPriorityAction.data());
        // The blocker lives to the end of this branch and so covers the uncheck. It must be
        // created before this call, because setChecked emits toggled immediately.
        m_ui->automaticFillTextColorByPriorityAction->setChecked(false);
        view->setAutomaticFillColorAlgorithm(Enums::IdeaColorLevel);
    } else if (!m_ui->automaticFillTextColorByLevelAction->isChecked()) {
        // Reached only when the level action really is unchecked. A call with on false while the
        // action is still checked changes nothing.
        view->setAutomaticFillColorAlgorithm(Enums::IdeaColorNone);
    }
}

void MindmapViewManager::setIdeaColorAlgorithmPriority(bool on)
{
    if (m_updatingActions || !m_ui || !m_ui->automaticFillTextColorByLevelAction
        || !m_ui->automaticFillTextColorByPriorityAction)
        return;
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    if (on) {
        // Mirrors the level command. Going from level to priority, the level action is unchecked
        // in silence and the view gets a single IdeaColorPriority; unblocked,
        // setIdeaColorAlgorithmLevel(false) would find its action unchecked and send IdeaColorNone
        // first.
        const QSignalBlocker blocker(m_ui->automaticFillTextColorByLevelAction.data());
        m_ui->automaticFillTextColorByLevelAction->setChecked(false);
        view->setAutomaticFillColorAlgorithm(Enums::IdeaColorPriority);
    } else if (!m_ui->automaticFillTextColorByPriorityAction->isChecked()) {
        view->setAutomaticFillColorAlgorithm(Enums::IdeaColorNone);
    }
}

// --- Colours ---

void MindmapViewManager::setFillColor(const QColor& colour)
{
    // A cancelled dialog hands over an invalid colour.
    if (colour.isValid())
        styleCommand(false, true, [&colour](MindmapView* view) { view->setFillColor(colour); });
}

void MindmapViewManager::setLineColor(const QColor& colour)
{
    // The lambda refers to the caller's colour and does not copy it. That holds only while
    // styleCommand runs the lambda before it returns; a delayed run would need a capture by value,
    // here and in the other colour setters.
    styleCommand(false, true, [&colour](MindmapView* view) { view->setLineColor(colour); });
}

void MindmapViewManager::setIdeaLineColor(const QColor& colour)
{
    styleCommand(false, true, [&colour](MindmapView* view) { view->setIdeaLineColor(colour); });
}

void MindmapViewManager::setLineColorToTransparent()
{
    // Qt::transparent makes a valid colour with alpha 0, which is not the same as the invalid
    // colour of a default QColor. It goes to the idea's outline through setIdeaLineColor, not to
    // setLineColor.
    styleCommand(false, true, [](MindmapView* view) { view->setIdeaLineColor(QColor(Qt::transparent)); });
}

void MindmapViewManager::setLinkTextColor(const QColor& colour)
{
    styleCommand(false, true, [&colour](MindmapView* view) { view->setLinkTextColor(colour); });
}

void MindmapViewManager::setLinkTitleFillColor(const QColor& colour)
{
    // An invalid colour is dropped here as it is in setFillColor, so cancelling the dialog keeps
    // the present fill.
    if (colour.isValid() && m_ui)
        styleCommand(false, true, [&colour](MindmapView* view) { view->setLinkTitleFillColor(colour); });
}

void MindmapViewManager::setBackgroundColor(const QColor& colour)
{
    styleCommand(false, true, [&colour](MindmapView* view) { view->setCanvasBackgroundColor(colour); });
}

void MindmapViewManager::setCanvasBackgroundColor(const QColor& colour)
{
    // Writes the same view property as setBackgroundColor above; the two differ only in the second
    // flag given to styleCommand.
    styleCommand(false, false, [&colour](MindmapView* view) { view->setCanvasBackgroundColor(colour); });
}

void MindmapViewManager::setGridColor(const QColor& colour)
{
    styleCommand(false, true, [&colour](MindmapView* view) { view->setGridColor(colour); });
}

void MindmapViewManager::setDateModifiedOldestColor(const QColor& colour)
{
    if (MindmapView* view = currentMindmapView()) {
        m_ageOldestColor = colour;
        // The view takes both colours at once, so the one that is not being changed is read back
        // from it first. Using the stored field instead could bring in a colour that belonged to a
        // different view. Afterwards both fields match what was sent.
        m_ageYoungestColor = view->getDateModifiedColor().second;
        view->setDateModifiedColors({m_ageOldestColor, m_ageYoungestColor});
    }
    updateButtons();
}

void MindmapViewManager::setDateModifiedYoungestColor(const QColor& colour)
{
    if (MindmapView* view = currentMindmapView()) {
        // The same exchange with the roles swapped: the oldest colour is read from the view and
        // the youngest is replaced.
        m_ageOldestColor = view->getDateModifiedColor().first;
        m_ageYoungestColor = colour;
        view->setDateModifiedColors({m_ageOldestColor, m_ageYoungestColor});
    }
    updateButtons();
}

void MindmapViewManager::makeDateModifiedColorPair()
{
    // Sends the two stored fields without reading the view first, so whatever they hold overwrites
    // both of its colours. The fields belong to the manager and not to a view, so the pair can
    // come from a map that was current earlier.
    if (MindmapView* view = currentMindmapView())
        view->setDateModifiedColors({m_ageOldestColor, m_ageYoungestColor});
    updateButtons();
}

// --- Colour dialogs ---

void MindmapViewManager::openColorDialog(const QString& title, const QColor& colour, const char* member)
{
    OrbelBase::Container* owner = Manager::container();
    if (!owner)
        return;
    // SLOT() produces a string that Qt matches at run time. Renaming a setter or changing its
    // parameter still compiles but leaves the dialog without effect, so the strings below must
    // change with it. SLOT(setFillColor(QColor)) does match a const QColor& parameter, because Qt
    // normalises the signature.
    UIUtil::openColorDialog(owner->mainWindow(), title, colour, this, member);
}

void MindmapViewManager::fillColorDialog()
{
    // Here styleCommand only supplies the view whose present colour the dialog starts from; the
    // lambda changes no style. The change is a separate styleCommand made by the slot. The other
    // dialogs below follow the same two steps.
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Fill Color"), view->fillColor(), SLOT(setFillColor(QColor)));
    });
}

void MindmapViewManager::ideaLineColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        // Starts from the same lineColor() as lineColorDialog below. What separates the two
        // commands is the slot: this one ends in setIdeaLineColor, the other in setLineColor.
        openColorDialog(tr("Select Outline Color"), view->lineColor(), SLOT(setIdeaLineColor(QColor)));
    });
}

void MindmapViewManager::lineColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Line Color"), view->lineColor(), SLOT(setLineColor(QColor)));
    });
}

void MindmapViewManager::linkTextColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Text Color"), view->linkTextColor(), SLOT(setLinkTextColor(QColor)));
    });
}

void MindmapViewManager::linkTitleFillColorDialog()
{
    // Starts from the ideas' fill colour, as the command always has.
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Link Title Fill Color"), view->fillColor(), SLOT(setLinkTitleFillColor(QColor)));
    });
}

void MindmapViewManager::backgroundColorDialog()
{
    styleCommand(false, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Title Background Color"), view->canvasBackgroundColor(),
                        SLOT(setBackgroundColor(QColor)));
    });
}

void MindmapViewManager::canvasBackgroundColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Background Color"), view->canvasBackgroundColor(),
                        SLOT(setCanvasBackgroundColor(QColor)));
    });
}

void MindmapViewManager::gridColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Grid Color"), view->gridColor(), SLOT(setGridColor(QColor)));
    });
}

void MindmapViewManager::dateModifiedOldestColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        // The pair holds the oldest colour first and the youngest second. The half shown here has
        // to agree with the slot named, or the user would edit one end starting from the colour of
        // the other.
        openColorDialog(tr("Select Color"), view->getDateModifiedColor().first,
                        SLOT(setDateModifiedOldestColor(QColor)));
    });
}

void MindmapViewManager::dateModifiedYoungestColorDialog()
{
    styleCommand(true, false, [this](MindmapView* view) {
        openColorDialog(tr("Select Color"), view->getDateModifiedColor().second,
                        SLOT(setDateModifiedYoungestColor(QColor)));
    });
}

} // namespace Orbel::MMView
