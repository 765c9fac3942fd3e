// The map view as the find manager's target: what it offers to search, and
// the search over idea and link titles.
#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "mapview/view/selectmany.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/subtreewalkorder.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QPointer>
#include <QRegularExpression>

#include <utility>

namespace Orbel::MMView {

namespace {

constexpr int findWholeWords = 0x01;
constexpr int findMatchCase = 0x02;
constexpr int findForward = 0x04;
constexpr int findAll = 0x08;
constexpr int findFromEnd = 0x10;

// The expression of the last search, compiled once for the searches that
// repeat it (each Find Next, Find All again with the same text).
QRegularExpression compiledExpression(const QString& pattern, QRegularExpression::PatternOptions options)
{
    static QRegularExpression last;
    if (last.pattern() != pattern || last.patternOptions() != options) {
        QRegularExpression made(pattern, options);
        made.optimize();
        last = made;
    }
    return last;
}

// Whether a title matches what the user typed, with the search's options.
class TitleMatcher
{
public:
    TitleMatcher(const QString& what, int how)
        : m_what(what)
        , m_case(how & findMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
        , m_wholeWords(how & findWholeWords)
        , m_pattern(what.contains(QLatin1Char('*')))
    {
        if (m_pattern) {
            m_expression = compiledExpression(what, m_case == Qt::CaseInsensitive
                                                        ? QRegularExpression::CaseInsensitiveOption
                                                        : QRegularExpression::NoPatternOption);
            // Asked once: each asking takes the expression's lock.
            m_valid = m_expression.isValid();
        }
    }

    bool matches(const QString& title) const
    {
        if (m_pattern) {
            // A pattern that does not compile matches nothing; one that runs
            // into the matcher's backtracking limit answers no match.
            return m_valid && m_expression.match(title).hasMatch();
        }
        if (!title.contains(m_what, m_case))
            return false;
        if (!m_wholeWords)
            return true;
        static const QRegularExpression boundary(QStringLiteral("\\b"));
        const QStringList words = title.split(boundary, Qt::SkipEmptyParts);
        for (const QString& word : words) {
            if (word.compare(m_what, m_case) == 0)
                return true;
        }
        return false;
    }

private:
    QString m_what;
    Qt::CaseSensitivity m_case;
    bool m_wholeWords;
    bool m_pattern;
    bool m_valid = false;
    QRegularExpression m_expression;
};

bool isIdeaOrLink(const Document::Node* node)
{
    return Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node);
}

// Up to limit ideas and links of the document, on any layer, that match.
QList<Document::Node*> matchingChildren(const Document::Node* documentNode, const TitleMatcher& matcher,
                                        qsizetype limit)
{
    QList<Document::Node*> matches;
    for (Document::NodeVectorIterator it = documentNode->childIterator(); !it.atEnd() && matches.size() < limit;
         it.next(1)) {
        Document::Node* node = it.currentNode();
        if (node && isIdeaOrLink(node) && matcher.matches(node->title()))
            matches.append(node);
    }
    return matches;
}

// The match a step from the start's place (none: from the map's start or
// end) selects, in the order of the walks over the trees, told from the
// matches' places in them; false when a place cannot be told.
bool nextMatchByPlace(Document::SubtreeWalkOrder& order, const Document::SubtreeWalkOrder::Place* from,
                      bool forward, const QList<Document::Node*>& matches, Document::Node** found)
{
    using Order = Document::SubtreeWalkOrder;
    *found = nullptr;
    Order::Place best;
    Order::Place place;
    for (Document::Node* node : matches) {
        const Order::Standing standing = order.placeOf(node, &place);
        if (standing == Order::Unknown)
            return false;
        if (standing == Order::Unlisted)
            continue;
        if (from && !(forward ? order.walksBefore(*from, place) : order.walksBefore(place, *from)))
            continue;
        if (!*found || (forward ? order.walksBefore(place, best) : order.walksBefore(best, place))) {
            best = place;
            *found = node;
        }
    }
    return true;
}

} // namespace

void MindmapViewImpl::registerWithFindManager()
{
    FindMan::FindView::registerFocusWidget(this, this, true);
}

QString MindmapViewImpl::selectedText() const
{
    if (!m_documentNode)
        return QString();
    for (const QPointer<Document::Node>& entry : m_documentNode->selectionEntries()) {
        if (entry && isIdeaOrLink(entry.data()))
            return entry->title();
    }
    return QString();
}

bool MindmapViewImpl::canFind() const
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(1)) {
        const Document::IdeaNode* idea = Document::constIdeaNodeCast(it.currentNode());
        if (idea && idea->isCentral(layer) && idea->isVisible(layer))
            return true;
    }
    return false;
}

int MindmapViewImpl::find(const QString& what, int how)
{
    if (!m_documentNode || what.isEmpty())
        return 0;
    const TitleMatcher matcher(what, how);
    // Open title editors are committed first; what the user had selected
    // stays selected.
    if ((how & (findAll | findFromEnd)) && m_canvas)
        m_canvas->closeAllTitleEditors();

    if (how & findAll) {
        // Every idea and link of the document, on every layer; what was
        // selected before stays selected. The view and the map each tell of
        // the new selection once, as when the model selects a list of nodes.
        QList<Document::Node*> matches;
        for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(1)) {
            Document::Node* node = it.currentNode();
            if (node && isIdeaOrLink(node) && matcher.matches(node->title()))
                matches.append(node);
        }
        constexpr qsizetype manyMatches = 32;
        beginSelectionChange();
        {
            SelectionBatch batch(m_documentNode.data(), m_canvas.data(), matches.size() > manyMatches);
            for (Document::Node* node : std::as_const(matches))
                batch.select(node);
        }
        endSelectionChange();
        return int(matches.size());
    }

    const int layer = currentLayer();
    QPointer<Document::IdeaNode> start;
    if (!(how & findFromEnd)) {
        start = firstSelectedIdea();
        if (start)
            start->setSelected(false, false);
    }
    // A few matches are ordered by their places in the trees, found from
    // each one's chain of up-links; with more, the step goes through the
    // walk in the map's order from the start to the next match. A start
    // whose place the chains do not tell (a damaged tree) leaves it to the
    // whole walk below.
    const bool forward = how & findForward;
    constexpr qsizetype placedMatches = 32;
    const QList<Document::Node*> matches = matchingChildren(m_documentNode.data(), matcher, placedMatches + 1);
    if (matches.isEmpty())
        return 0;
    using Order = Document::SubtreeWalkOrder;
    Order order(m_documentNode.data(), layer);
    Order::Place from;
    const Order::Standing startStanding = start ? order.placeOf(start.data(), &from) : Order::Listed;
    // No walk meets the start: no match follows it.
    if (startStanding == Order::Unlisted)
        return 0;
    if (startStanding == Order::Listed) {
        Document::Node* next = nullptr;
        if (matches.size() > placedMatches
            || !nextMatchByPlace(order, start ? &from : nullptr, forward, matches, &next)) {
            const Document::Node* documentNode = m_documentNode.data();
            order.stepFrom(start.data(), forward, [&](Document::DrawableNode* node) {
                if (node && node->parentNode() == documentNode && matcher.matches(node->title()))
                    next = node;
                return next != nullptr;
            });
        }
        if (!next)
            return 0;
        next->setSelected(true, false);
        return 1;
    }
    QList<Document::IdeaNode*> centrals;
    for (Document::NodeVectorIterator it = Document::IdeaNode::centralIdeaIterator(layer, m_documentNode);
         !it.atEnd(); it.next(0)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            centrals.append(idea);
    }
    const qsizetype count = centrals.size();
    for (qsizetype step = 0; step < count; ++step) {
        Document::IdeaNode* central = centrals.at(forward ? step : count - 1 - step);
        if (!central)
            continue;
        // Each idea comes after the link that leads to it.
        const QList<Document::DrawableNode*> nodes = central->subtreeNodes(layer, false);
        qsizetype first = forward ? 0 : nodes.size() - 1;
        if (start) {
            const qsizetype at = nodes.indexOf(start.data());
            if (at < 0)
                continue;
            first = forward ? at + 1 : at - 1;
            start = nullptr;
        }
        for (qsizetype i = first; i >= 0 && i < nodes.size(); i += forward ? 1 : -1) {
            const Document::DrawableNode* node = nodes.at(i);
            if (!node || !matcher.matches(node->title()))
                continue;
            if (Document::Node* found = m_documentNode->childById(node->id())) {
                found->setSelected(true, false);
                return 1;
            }
        }
    }
    return 0;
}

void MindmapViewImpl::clearFind()
{
    closeTitleEdits();
}

} // namespace Orbel::MMView
