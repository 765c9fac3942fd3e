// The AI commands of the map manager: each calls the focused map view's
// command of the same name; and their enabled states.
#include "mapview/manager/mindmapviewmanager.h"

#include "mapview/view/mindmapview.h"

namespace Orbel::MMView {

// The AI commands are not held back while a refresh writes the states:
// they are plain actions, which a refresh never triggers.
void MindmapViewManager::aiFreeBrainstorm()
{
    if (MindmapView* view = currentMindmapView())
        view->aiFreeBrainstorm();
}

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

void refreshAIStates(MindmapViewManagerUI* ui, const MindmapView* view, bool locked)
{
    if (!ui)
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
    if (view) {
        const int ideas = view->selectedIdeaCount();
        const int links = view->selectedLinkCount();
        const int centrals = view->selectedCentralIdeaCount();
        const bool text = view->canInsertTextIdea();
        freeBrainstorm = text;
        focused = text && ideas >= 1;
        linkTitles = ideas > 0 || links > 0;
        linkStrengths = linkTitles;
        group = centrals >= 2 && links == 0;
        subgroups = ideas == 1;
        generate = text;
        reorder = ideas == 1;
        mark = ideas > 0;
        // Summaries go to the selected ideas, as marks do.
        summarize = ideas > 0;
    }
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
