// The map view as the find manager's target: what it offers to search, and
// the search over idea and link titles.
#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QRegularExpression>

namespace Orbel::MMView {

namespace {

constexpr int findWholeWords = 0x01;
constexpr int findMatchCase = 0x02;
constexpr int findForward = 0x04;
constexpr int findAll = 0x08;
constexpr int findFromEnd = 0x10;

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
            m_expression.setPattern(what);
            if (m_case == Qt::CaseInsensitive)
                m_expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
            m_expression.optimize();
        }
    }

    bool matches(const QString& title) const
    {
        if (m_pattern) {
            // A pattern that does not compile matches nothing; one that runs
            // into the matcher's backtracking limit answers no match.
            return m_expression.isValid() && m_expression.match(title).hasMatch();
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
    QRegularExpression m_expression;
};

bool isIdeaOrLink(const Document::Node* node)
{
    return Document::constIdeaNodeCast(node) || Document::constLinkNodeCast(node);
}

// Whether any idea or link of the document, on any layer, matches.
bool anyChildMatches(const Document::Node* documentNode, const TitleMatcher& matcher)
{
    for (Document::NodeVectorIterator it = documentNode->childIterator(); !it.atEnd(); it.next(1)) {
        const Document::Node* node = it.currentNode();
        if (node && isIdeaOrLink(node) && matcher.matches(node->title()))
            return true;
    }
    return false;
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
        // selected before stays selected. The view tells of the new
        // selection once.
        int count = 0;
        beginSelectionChange();
        for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(1)) {
            Document::Node* node = it.currentNode();
            if (node && isIdeaOrLink(node) && matcher.matches(node->title())) {
                node->setSelected(true, false);
                ++count;
            }
        }
        endSelectionChange();
        return count;
    }

    const int layer = currentLayer();
    QPointer<Document::IdeaNode> start;
    if (!(how & findFromEnd)) {
        start = firstSelectedIdea();
        if (start)
            start->setSelected(false, false);
    }
    // The walk in the map's order below is what finds the next match; a
    // search that matches nothing anywhere needs no walk.
    if (!anyChildMatches(m_documentNode.data(), matcher))
        return 0;
    QList<Document::IdeaNode*> centrals;
    for (Document::NodeVectorIterator it = Document::IdeaNode::centralIdeaIterator(layer, m_documentNode);
         !it.atEnd(); it.next(0)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            centrals.append(idea);
    }
    const bool forward = how & findForward;
    const qsizetype count = centrals.size();
    for (qsizetype step = 0; step < count; ++step) {
        Document::IdeaNode* central = centrals.at(forward ? step : count - 1 - step);
        if (!central)
            continue;
        // Each idea comes after the link that leads to it.
        const QList<Document::DrawableNode*> nodes = central->subtreeNodes(layer, false);
        qsizetype from = forward ? 0 : nodes.size() - 1;
        if (start) {
            const qsizetype at = nodes.indexOf(start.data());
            if (at < 0)
                continue;
            from = forward ? at + 1 : at - 1;
            start = nullptr;
        }
        for (qsizetype i = from; i >= 0 && i < nodes.size(); i += forward ? 1 : -1) {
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
