// The document-side helpers the AI commands share: the titles a prompt is
// made of, the ideas a command works on, and the building of a split
// text's tree, which the text view's split uses too.
#pragma once

#include "mapview/ai/aianswers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace Orbel::Document {
class IdeaNode;
class Node;
} // namespace Orbel::Document

namespace Orbel::MMView {

// The titles of the idea and its parents on the layer up to the central
// idea at the top of its tree, the idea first.
QStringList ideaTitlePath(const Document::IdeaNode* idea, int layer);

// The translated relation phrases the link commands offer as themes.
QStringList relationPhrases();

// True when nothing is selected below the document node or every selected
// idea is central on the layer (links are not looked at).
bool selectedIdeasAreCentral(const Document::Node* documentNode, int layer);

// The selected ideas in the order of the selection list.
QList<Document::IdeaNode*> selectedIdeasInSelectionOrder(const Document::Node* documentNode);

// The ideas an AI command works on: the selected ideas in selection order,
// each followed, with withSubtree, by the ideas of its subtree on the layer
// that have a central idea there; each idea once.
QList<Document::IdeaNode*> aiTargetIdeas(const Document::Node* documentNode, int layer, bool withSubtree);

// What building a split tree did.
struct SplitOutcome
{
    int created = 0;
    // A cap of the answer was hit: only part of it was used.
    bool capped = false;
};

// How the ideas a split makes show their titles: as the map shows any idea,
// or (a text split in the text view) read as running text there, without
// a heading of their own, the title on top of the shape in the map.
enum class SplitTitles { AsHeadings, InTextOnly };

// Builds the plan below root on the layer: its own body and title when the
// plan has them, then each unit as a text sub-section idea (titled, with
// its body as safe rich text), in plan order. Undoable steps of the model.
SplitOutcome applySplitPlan(Document::IdeaNode* root, int layer, const AIAnswers::SplitPlan& plan,
                            SplitTitles titles = SplitTitles::AsHeadings);

// The unit object filled into idea: its "idea" as body, its "title" when
// not empty, and its "ideas" as sub-section ideas.
SplitOutcome fillSplitIdea(Document::IdeaNode* idea, int layer, const QJsonObject& unit);
// Each element with a "title" becomes a sub-section idea below parent.
SplitOutcome addSplitIdeas(Document::IdeaNode* parent, int layer, const QJsonArray& units);

} // namespace Orbel::MMView
