// IdeaNode: table-of-contents ideas. A table of contents lists the headings
// of its parent idea's subtree; it keeps nothing and walks the subtree afresh
// on every call.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/util/headingid.h"
#include "core/util/headingidstyle.h"
#include "model/idea/ideacreation.h"
#include "model/idea/linknode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"

#include <algorithm>

namespace Orbel::Document {

namespace {

// The columns of the indented form: level cells, label and title share the
// first 19, the page number takes the last.
constexpr int IndentedColumns = 20;

// The parent's subtree on the layer in text-view order, the parent first,
// with each idea's heading number.
struct HeadingWalk
{
    // Parallel lists: numbers.at(i) belongs to ideas.at(i), and tocContentHtml relies on that when
    // it looks up a label by row index.
    QList<IdeaNode*> ideas;
    QList<Util::HeadingId> numbers;
};

// One call to collectHeadingIds fills both lists, so they stay in step. The up-links it also
// gathers are dropped here.
HeadingWalk collectSubtree(IdeaNode* parent, int layer)
{
    HeadingWalk walk;
    Util::HeadingId running;
    QList<LinkNode*> upLinks;
    parent->collectHeadingIds(running, layer, walk.ideas, upLinks, walk.numbers);
    return walk;
}

// The style is dereferenced unchecked, so callers must have ruled out a null one first.
bool includedKind(const TOCStyle* style, int kind)
{
    return style->includeIdeaTypeInTOC(static_cast<IdeaNodeTypes::IdeaNodeType>(kind));
}

// The page cell's text: the on-screen (linked) form has no page numbers, the
// printed form the one the last pagination set.
QString pageCellText(const IdeaNode* idea, bool withLinks)
{
    // A page number of zero or less counts as not set and gives the blank cell as well.
    if (!withLinks && idea->pageNumber() > 0)
        return QString::number(idea->pageNumber());
    return QStringLiteral("&nbsp;");
}

QString titleCellText(const IdeaNode* idea, bool withLinks)
{
    // Escaped first, so that a title such as "A < B" shows as text and cannot break the table's
    // markup.
    const QString title = idea->title().toHtmlEscaped();
    if (!withLinks)
        return title;
    // The link target is the idea's id in braces after "#", so an anchor it is to reach must be
    // spelled the same way.
    return QStringLiteral("<a href=\"#") + idea->id().toString(QUuid::WithBraces) + QStringLiteral("\">") + title
        + QStringLiteral("</a>");
}

} // namespace

IdeaNode* addTableOfContentsIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    // The handle is held until the function returns, so the idea is created while the operation is
    // open.
    const OrbelUtil::OperationHandle operation = parent->startOperation(IdeaNode::tr("add table of contents idea"));
    return createIdeaUndoable(IdeaNodeTypes::TOC, parent, layer, position);
}

// Tests its own set of conditions, not those of the HTML rows: a separate title and showInTOC
// count here, while the level limit and text-view visibility do not. The parent, first in the
// walk, is tested like the rest.
QList<QUuid> IdeaNode::tocIdeaList(int layer) const
{
    if (m_kind != IdeaNodeTypes::TOC)
        return {};
    const LinkNode* link = upLink(layer);
    IdeaNode* parent = link ? link->fromIdea() : nullptr;
    const DocumentSettings* settings = documentSettings();
    const TOCStyle* style = settings ? settings->tocStyle() : nullptr;
    if (!parent || !style)
        return {};

    QList<QUuid> ids;
    // The loop's range binds to a member of the temporary walk, which keeps the whole walk alive
    // until the loop ends.
    for (const IdeaNode* idea : collectSubtree(parent, layer).ideas) {
        if (idea->hasSeparateTitle() && idea->showInTOC() && !IdeaNodeTypes::isCaptionedType(idea->m_kind)
            && includedKind(style, idea->m_kind))
            ids.append(idea->id());
    }
    return ids;
}

// Builds the table from a flat walk of the parent's subtree: a first row that fixes the columns,
// then one row per idea that passes the filters. Another kind of idea, or a missing parent or
// style, gives an empty string; a table of contents with no matching ideas still gives a table
// with the first row alone.
QString IdeaNode::tocContentHtml(int layer, int flags) const
{
    if (m_kind != IdeaNodeTypes::TOC)
        return QString();
    const LinkNode* link = upLink(layer);
    IdeaNode* parent = link ? link->fromIdea() : nullptr;
    const DocumentSettings* settings = documentSettings();
    const TOCStyle* style = settings ? settings->tocStyle() : nullptr;
    const TextViewStyle* textView = settings ? settings->textViewStyle() : nullptr;
    if (!parent || !style || !textView)
        return QString();

    const bool withLinks = flags & ContentWithLinks;
    const bool indent = style->indentTOCLevel();
    const bool dropDot = style->dropTrailingDotInTOC();
    const bool labels = textView->includeLabelNumbersInText();
    int labelWidth = style->labelNumberColumnWidthInTOC();
    int titleWidth = style->titleColumnWidthInTOC();
    const int pageWidth = style->pageNumberColumnWidthInTOC();
    const int maxLevel = style->maxTOCLevel();
    // Without labels the title takes over their width: 10 and 80 become 0 and 90. The zero then
    // also drops the label cell from the first row and from each later one.
    if (!labels) {
        titleWidth += labelWidth;
        labelWidth = 0;
    }

    const HeadingWalk walk = collectSubtree(parent, layer);
    const Util::HeadingIdStyle numbering(textView->textViewHeadingStyle());

    QString html = QStringLiteral("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n<tr>\n");
    // Twenty cells of 5% make up the full width and give the colspans below a grid to count on.
    if (indent) {
        html += QStringLiteral("<td align=\"left\" width=\"5%\">&nbsp;</td>\n").repeated(IndentedColumns - 1);
        html += QStringLiteral("<td align=\"right\" width=\"5%\">&nbsp;</td>\n");
    } else {
        if (labelWidth > 0)
            html += QStringLiteral("<td align=\"left\" width=\"%1%\">&nbsp;</td>\n").arg(labelWidth);
        if (titleWidth > 0)
            html += QStringLiteral("<td align=\"left\" width=\"%1%\">&nbsp;</td>\n").arg(titleWidth);
        if (pageWidth > 0)
            html += QStringLiteral("<td align=\"right\" width=\"%1%\">&nbsp;</td>\n").arg(pageWidth);
    }
    html += QStringLiteral("</tr>\n");

    // Depth is measured from this idea's own level: an idea on the same level has depth 0, and a
    // maximum of 2 lets depths 0 and 1 through.
    const int ownLevel = level(layer);
    // The parent heads the walk but is not listed.
    for (qsizetype i = 1; i < walk.ideas.size(); ++i) {
        const IdeaNode* idea = walk.ideas.at(i);
        // This idea is part of its parent's subtree, so the walk meets it too.
        if (idea == this)
            continue;
        const int depth = idea->level(layer) - ownLevel;
        // Leaving an idea out drops just its own row; the ideas below it are still tested for
        // themselves.
        if (!includedKind(style, idea->m_kind) || IdeaNodeTypes::isCaptionedType(idea->m_kind)
            || !idea->showInTextView(layer) || !idea->showTitleInTextView(layer) || depth >= maxLevel)
            continue;
        // The numbers were given over the whole walk, so ideas left out above do not shift the
        // labels of later rows.
        const QString label = numbering.format(walk.numbers.at(i), dropDot, true);

        html += QStringLiteral("<tr>");
        if (indent) {
            // An idea above this one's level would have a negative depth, which would widen the
            // title's span past the 19 columns.
            const int levelCells = std::max(depth, 0);
            html += QStringLiteral("<td>&nbsp;</td>").repeated(levelCells);
            int span = IndentedColumns - 1 - levelCells;
            if (labels) {
                // Roughly one column per four characters: "1.2.3" has five and takes 2. At depth 1
                // the title then spans 19 - 1 - 2 = 16, and with the page cell the row fills all
                // 20.
                const int labelSpan = int(label.size()) / 4 + 1;
                html += QStringLiteral("<td colspan=\"%1\">").arg(labelSpan) + label + QStringLiteral("</td>");
                span -= labelSpan;
            }
            // A deep idea or a long label leaves no room in the 19 columns;
            // its title still takes one, the row then runs past the page
            // column rather than writing an invalid span.
            html += QStringLiteral("<td colspan=\"%1\">").arg(std::max(span, 1));
            html += titleCellText(idea, withLinks);
            html += QStringLiteral("</td><td>") + pageCellText(idea, withLinks);
        } else {
            // The same test as for the first row, so that the label cell is present in both or in
            // neither.
            if (labelWidth > 0)
                html += QStringLiteral("<td>") + label + QStringLiteral("</td>");
            html += QStringLiteral("<td>") + titleCellText(idea, withLinks);
            html += QStringLiteral("</td><td align=\"right\">") + pageCellText(idea, withLinks);
        }
        html += QStringLiteral("</td></tr>\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

bool IdeaNode::isTOCContentEmpty(int layer) const
{
    if (m_kind != IdeaNodeTypes::TOC)
        return true;
    const LinkNode* link = upLink(layer);
    IdeaNode* parent = link ? link->fromIdea() : nullptr;
    if (!parent)
        return true;
    // Kept in a variable because both iterators below must come from the same list.
    const QList<IdeaNode*> ideas = collectSubtree(parent, layer).ideas;
    // Skips the parent at the front. The min keeps the start within an empty list, for which
    // none_of gives true.
    return std::none_of(ideas.begin() + std::min<qsizetype>(1, ideas.size()), ideas.end(),
                        [](const IdeaNode* idea) { return !IdeaNodeTypes::isCaptionedType(idea->ideaType()); });
}

QString IdeaNode::tocShortText(int layer) const
{
    // With no flags set the links are off, so this is the full HTML table in its printed form,
    // page numbers included.
    return tocContentHtml(layer, 0);
}

} // namespace Orbel::Document
