// The AI commands of the map manager: each calls the focused map view's
// command of the same name; and their enabled states.
#include "mapview/manager/mindmapviewmanager.h"

#include "mapview/view/mindmapview.h"

namespace Orbel::MMView {

// The AI commands are not held back while a refresh writes the states:
// they are plain actions, which a refresh never triggers.
void MindmapViewManager::aiFreeBrainstorm()
{
    // With no focused view the command falls through silently, which is what lets
    // refreshAIStates() leave the commands enabled when there is no view.
    if (MindmapView* view = currentMindmapView())
        view->aiFreeBrainstorm();
}

// Shares one view method with the link titles command below; the flag passed, false here and true
// there, is the whole difference between the two.
void MindmapViewManager::aiFocusedBrainstorm()
{
    if (MindmapView* view = currentMindmapView())
        view->aiFocusedBrainstorm(false);
}

void MindmapViewManager::aiFocusedBrainstormWithLinkTitles()
{
    if (MindmapView* view = currentMindmapView())
        view->aiFocusedBrainstorm(true);
}

void MindmapViewManager::aiGroupIdeas()
{
    if (MindmapView* view = currentMindmapView())
        view->aiGroupIdeas();
}

void MindmapViewManager::aiInsertSubgroupIdeas()
{
    if (MindmapView* view = currentMindmapView())
        view->aiInsertSubgroupIdeas();
}

void MindmapViewManager::aiFindLinkTitles()
{
    if (MindmapView* view = currentMindmapView())
        view->aiFindLinkTitles();
}

void MindmapViewManager::aiFindLinkStrengths()
{
    if (MindmapView* view = currentMindmapView())
        view->aiFindLinkStrengths();
}

void MindmapViewManager::aiGenerateMapFromStructuredText()
{
    if (MindmapView* view = currentMindmapView())
        view->aiGenerateMapFromStructuredText();
}

void MindmapViewManager::aiGenerateMapFromUnstructuredText()
{
    if (MindmapView* view = currentMindmapView())
        view->aiGenerateMapFromUnstructuredText();
}

void MindmapViewManager::aiReorderIdeas()
{
    if (MindmapView* view = currentMindmapView())
        view->aiReorderIdeas();
}

void MindmapViewManager::aiMarkIdeas()
{
    if (MindmapView* view = currentMindmapView())
        view->aiMarkIdeas();
}

void MindmapViewManager::aiSummarizeIdeas()
{
    if (MindmapView* view = currentMindmapView())
        view->aiSummarizeIdeas();
}

// True as soon as one of the twelve actions exists, false for a null ui. Both refreshAIStates()
// overloads ask it first. A new AI action belongs in this list as well as in the set() calls
// below; left out here, it would not be refreshed when it is the sole one made.
bool hasAIActions(const MindmapViewManagerUI* ui)
{
    if (!ui)
        return false;
    for (const QAction* action :
         {ui->aiFreeBrainstormAction.data(), ui->aiFocusedBrainstormAction.data(),
          ui->aiFocusedBrainstormWithLinkTitlesAction.data(), ui->aiFindLinkTitlesAction.data(),
          ui->aiFindLinkStrengthsAction.data(), ui->aiGroupIdeasAction.data(), ui->aiInsertSubgroupIdeasAction.data(),
          ui->aiGenerateMapFromStructuredTextAction.data(), ui->aiGenerateMapFromUnstructuredTextAction.data(),
          ui->aiReorderIdeasAction.data(), ui->aiMarkIdeasAction.data(), ui->aiSummarizeIdeasAction.data()}) {
        if (action)
            return true;
    }
    return false;
}

// Gathers the inputs from the view and hands them to the overload below, which holds the rules.
void refreshAIStates(MindmapViewManagerUI* ui, const MindmapView* view, bool locked)
{
    AIStateInputs inputs;
    // The view is asked for its counts only when there is an action to set. Otherwise the
    // default-made inputs go on, and the overload below returns at its own hasAIActions() check.
    // The values are given by position, so they must keep the order of the struct's fields.
    if (view && hasAIActions(ui))
        inputs = AIStateInputs{true, view->selectedIdeaCount(), view->selectedLinkCount(),
                               view->selectedCentralIdeaCount(), view->canInsertTextIdea()};
    refreshAIStates(ui, inputs, locked);
}

void refreshAIStates(MindmapViewManagerUI* ui, const AIStateInputs& inputs, bool locked)
{
    // Also covers a null ui, which the set() calls below would otherwise dereference.
    if (!hasAIActions(ui))
        return;
    // Without a view every AI command stays enabled (it does nothing then);
    // another holder's lock disables them all.
    bool freeBrainstorm = true;
    bool focused = true;
    bool linkTitles = true;
    bool linkStrengths = true;
    bool group = true;
    bool subgroups = true;
    bool generate = true;
    bool reorder = true;
    bool mark = true;
    bool summarize = true;
    if (inputs.hasView) {
        const int ideas = inputs.ideas;
        const int links = inputs.links;
        const bool text = inputs.canInsertText;
        freeBrainstorm = text;
        // Needs a place for new text and a selected idea to start from: with text allowed but no
        // idea selected, free brainstorming is enabled and both focused commands are not.
        focused = text && ideas >= 1;
        // Either kind of selection will do, so a single selected link and no idea enables both
        // link commands.
        linkTitles = ideas > 0 || links > 0;
        linkStrengths = linkTitles;
        // Two selected centrals enable grouping; two centrals and one link do not, as a selected
        // link rules it out.
        group = inputs.centrals >= 2 && links == 0;
        // Exactly one idea, as for reordering: selecting a second one disables both commands.
        subgroups = ideas == 1;
        generate = text;
        reorder = ideas == 1;
        mark = ideas > 0;
        // Summaries go to the selected ideas, as marks do.
        summarize = ideas > 0;
    }
    // Actions that were not made are skipped one by one. The lock is applied here, after the
    // rules, so it overrides each of them: enabled true with locked true gives a disabled action.
    const auto set = [locked](QAction* action, bool enabled) {
        if (action)
            action->setEnabled(enabled && !locked);
    };
    set(ui->aiFreeBrainstormAction, freeBrainstorm);
    set(ui->aiFocusedBrainstormAction, focused);
    set(ui->aiFocusedBrainstormWithLinkTitlesAction, focused);
    set(ui->aiFindLinkTitlesAction, linkTitles);
    set(ui->aiFindLinkStrengthsAction, linkStrengths);
    set(ui->aiGroupIdeasAction, group);
    set(ui->aiInsertSubgroupIdeasAction, subgroups);
    set(ui->aiGenerateMapFromStructuredTextAction, generate);
    set(ui->aiGenerateMapFromUnstructuredTextAction, generate);
    set(ui->aiReorderIdeasAction, reorder);
    set(ui->aiMarkIdeasAction, mark);
    set(ui->aiSummarizeIdeasAction, summarize);
}

} // namespace Orbel::MMView
