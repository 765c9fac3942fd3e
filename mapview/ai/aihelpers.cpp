/*
 * Gathers from the document the ideas and titles the AI commands work on, and builds their split
 * answers back into its tree. The selection helpers go through forEachSelected and look only at
 * idea nodes; aiTargetIdeas widens the selection by subtrees. In the other direction,
 * fillSplitIdea and addSplitIdeas have JSON read into a SplitPlan, and applySplitPlan makes the
 * changes to the ideas. Nothing is kept between calls, and the returned lists hold plain pointers
 * that do not own their ideas.
 */
#include "mapview/ai/aihelpers.h"

#include "core/global/ideanodetypes.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"

#include <QCoreApplication>
#include <QSet>

namespace Orbel::MMView {

namespace {

QString wrapBody(const QString& fragment)
{
    // Body texts pass through safeHtml here before they reach an idea. The single arg() call fills
    // only the template's marker, so a "%1" inside the fragment stays plain text.
    return AIAnswers::safeHtml(QStringLiteral("<html><body>%1</body></html>").arg(fragment));
}

} // namespace

QStringList ideaTitlePath(const Document::IdeaNode* idea, int layer)
{
    // A null idea gives an empty list. For C below B below A the result is C, B, A.
    QStringList titles;
    QSet<const Document::IdeaNode*> seen;
    // The walk stops at an idea met before: a damaged tree may loop.
    for (const Document::IdeaNode* at = idea; at && !seen.contains(at); at = at->constParentIdea(layer)) {
        // Recorded before the step to the parent, so a loop A, B, A ends with the titles of A and
        // B, each once.
        seen.insert(at);
        titles.append(at->title());
    }
    return titles;
}

QStringList relationPhrases()
{
    // The macro only marks the literals for translation; the array keeps the source texts. They
    // are translated on each call, so the list follows the translators installed at that time.
    static const char* const phrases[] = {
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "causes"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "leads to"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "triggers"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "produces"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "induces"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "affects"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "brings about"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "results in"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "contains"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "encompasses"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "incorporates"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "comprises"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "embeds"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is similar to"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is equivalent to"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "matches"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "mirrors"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "resembles"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "correlates with"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "contradicts"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "opposes"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "conflicts with"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "differs from"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "contrasts with"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "depends on"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "relies on"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "requires"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "conditions"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "precedes"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "succeeds"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "follows"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "coincides with"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "implies"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "entails"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "supports"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "refutes"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "justifies"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "serves"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "facilitates"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "hinders"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "enables"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "enhances"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is greater than"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is less than"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is equal to"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is proportional to"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is above"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is below"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "is within"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "surrounds"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "overlaps"),
        QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "adjacent to"),
    };
    QStringList texts;
    // The context must stay the same string as in the macros above: with another one the lookup
    // finds no translation and gives back the source text.
    for (const char* phrase : phrases)
        texts.append(QCoreApplication::translate("Orbel::MMView::MindmapViewImpl", phrase));
    return texts;
}

QList<Document::IdeaNode*> selectedIdeasInSelectionOrder(const Document::Node* documentNode)
{
    QList<Document::IdeaNode*> ideas;
    // Other selected nodes, such as links, fail the cast and are left out without ending the walk.
    forEachSelected(documentNode, [&ideas](Document::Node* node) {
        if (auto* idea = qobject_cast<Document::IdeaNode*>(node))
            ideas.append(idea);
        return true;
    });
    return ideas;
}

bool selectedIdeasAreCentral(const Document::Node* documentNode, int layer)
{
    // Starting from true makes an empty selection, or one without ideas, count as central.
    bool allCentral = true;
    forEachSelected(documentNode, [&](Document::Node* node) {
        auto* idea = qobject_cast<Document::IdeaNode*>(node);
        if (idea && !idea->isCentral(layer))
            allCentral = false;
        // The first idea that is not central settles the answer: nothing sets the flag back to
        // true, so the walk need not go on.
        return allCentral;
    });
    return allCentral;
}

QList<Document::IdeaNode*> aiTargetIdeas(const Document::Node* documentNode, int layer, bool withSubtree)
{
    // With A selected before its child B, and subtrees wanted, B enters as part of A's subtree and
    // is not added again at its own turn. With B selected first, B and its subtree come before A.
    QList<Document::IdeaNode*> targets;
    QSet<const Document::IdeaNode*> taken;
    for (Document::IdeaNode* selected : selectedIdeasInSelectionOrder(documentNode)) {
        if (!taken.contains(selected)) {
            taken.insert(selected);
            targets.append(selected);
        }
        // Reached also for an idea already taken through another's subtree; its own subtree is
        // then walked again, and the set keeps out what is there already.
        if (!withSubtree)
            continue;
        for (const Document::IdeaNode* idea : selected->constSubtreeIdeas(layer, false)) {
            // The central idea is asked for only here: a directly selected idea is a target
            // without one. An idea skipped for lacking one is not marked as taken, so its own
            // selection can still add it.
            if (taken.contains(idea) || !idea->constCentralIdea(layer))
                continue;
            taken.insert(idea);
            targets.append(const_cast<Document::IdeaNode*>(idea));
        }
    }
    return targets;
}

SplitOutcome applySplitPlan(Document::IdeaNode* root, int layer, const AIAnswers::SplitPlan& plan,
                            SplitTitles titles)
{
    SplitOutcome outcome;
    // Set before the root is looked at, so the caller learns of a cap even when there is no root
    // to build on.
    outcome.capped = plan.capped;
    if (!root)
        return outcome;
    // The body is optional: one that is present but empty still replaces the root's text, an
    // absent one leaves it. An empty title leaves the old title.
    if (plan.rootBody)
        root->setText(wrapBody(*plan.rootBody));
    if (!plan.rootTitle.isEmpty())
        root->setTitle(plan.rootTitle);
    // Runs parallel to plan.units, because a unit names its parent by index. Parents -1, 0, 1 give
    // a chain below root; -1, 0, 0 give one idea with two below it. A parent has to come before
    // its units: value() gives null for an index not filled yet, and the unit is left out. Failed
    // units are appended as null to keep the later indexes right.
    QList<Document::IdeaNode*> made;
    made.reserve(plan.units.size());
    for (const AIAnswers::SplitUnit& unit : plan.units) {
        Document::IdeaNode* parent = unit.parent < 0 ? root : made.value(unit.parent);
        Document::IdeaNode* idea =
            parent ? parent->addSubSectionIdea(layer, Document::IdeaNodeTypes::Text) : nullptr;
        // A unit that could not be made leaves its own units out too.
        made.append(idea);
        if (!idea)
            continue;
        // Counts new ideas only; filling the root does not add to it.
        ++outcome.created;
        idea->setTitle(unit.title);
        if (titles == SplitTitles::InTextOnly) {
            idea->setShowTitleInTextView(layer, false);
            idea->setTitleLocation(0);
        }
        if (unit.body)
            idea->setText(wrapBody(*unit.body));
    }
    return outcome;
}

SplitOutcome fillSplitIdea(Document::IdeaNode* idea, int layer, const QJsonObject& unit)
{
    // The unit's own title and body go to the existing idea as the plan's root parts; only its
    // nested units make new ideas.
    return applySplitPlan(idea, layer, AIAnswers::readSplitUnit(unit));
}

SplitOutcome addSplitIdeas(Document::IdeaNode* parent, int layer, const QJsonArray& units)
{
    return applySplitPlan(parent, layer, AIAnswers::readSplitUnits(units));
}

} // namespace Orbel::MMView
