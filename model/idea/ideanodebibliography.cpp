// IdeaNode: bibliography ideas. A bibliography holds nothing of its own: it
// lists the reference ideas linked below it and those its tree's text ideas
// cite, and keeps both per layer so that the reference views need not walk
// the tree on every paint.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/headingid.h"
#include "core/util/uuidkey.h"
#include "model/bibref/bibrefstructtemp.h"
#include "model/bibref/citationtext.h"
#include "model/idea/ideacreation.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QList>
#include <QSet>

#include <algorithm>

namespace Orbel::Document {

namespace {

const QLatin1String tableStart("<table border=0 cellpadding=0 cellspacing=0 width=100%>\n");

// The ideas of top's subtree in text-view order; ideas hidden from the text
// view are left out with everything below them.
QList<IdeaNode*> textViewIdeas(const IdeaNode* top, int layer)
{
    Util::HeadingId running;
    QList<IdeaNode*> ideas;
    QList<LinkNode*> upLinks;
    QList<Util::HeadingId> numbers;
    // The walk only reads; it is not const because its callers number
    // ideas for output with what it collects.
    const_cast<IdeaNode*>(top)->collectHeadingIds(running, layer, ideas, upLinks, numbers);
    return ideas;
}

} // namespace

// Creation --------------------------------------------------------------

IdeaNode* addBibliographyIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    const OrbelUtil::OperationHandle operation = parent->startOperation(
        QCoreApplication::translate("Orbel::Document::IdeaNode", "add bibliography idea"));
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Bib, parent, layer, position);
    if (!idea)
        return nullptr;
    idea->setTitle(QCoreApplication::translate("Orbel::Document::IdeaNode", "References"));
    const DocumentSettings* settings = parent->documentSettings();
    const BibStyle* style = settings ? settings->bibStyle() : nullptr;
    if (style && !style->bibTitle().isEmpty())
        idea->setTitle(style->bibTitle());
    return idea;
}

IdeaNode* IdeaNode::bibliographyIdea(int layer, bool create)
{
    IdeaNode* central = centralIdea(layer);
    if (!central)
        return nullptr;
    if (IdeaNode* existing = central->findSubtreeIdeaOfKind(IdeaNodeTypes::Bib, layer))
        return existing;
    if (!create)
        return nullptr;
    LayeredNode* layers = layeredNodeCast(parentNode());
    if (!layers)
        return nullptr;
    IdeaNode* idea = addBibliographyIdea(layers, layer, central->position(layer));
    if (!idea)
        return nullptr;
    // Each placement step is one of its own, after the creation step.
    {
        const OrbelUtil::OperationHandle operation = idea->startOperation(tr("place bibliography idea"));
        idea->placeBeside(central, layer);
    }
    // The central idea is named the parent end: left to the kinds of the
    // two trees, an image-centred tree would be hung below the new idea.
    addLinkBetween(layers, layer, central->id(), idea->id(), UIUtil::Vec2DList(), central->id());
    {
        const OrbelUtil::OperationHandle operation = idea->startOperation(tr("place bibliography idea"));
        idea->placeAfterLastSibling(layer);
    }
    return idea;
}

// Caches ----------------------------------------------------------------

QList<QUuid> IdeaNode::cachedConnectedBibRefIds(int layer) const
{
    return m_connectedRefIds.value(layer);
}

CitationTable IdeaNode::cachedBibTable(int layer) const
{
    return m_bibTables.value(layer);
}

bool IdeaNode::updateCachedConnectedBibRefIds(int layer)
{
    // Other kinds are asked too (the tree's renumbering asks every idea it
    // meets); only a bibliography keeps the lists.
    if (m_kind != IdeaNodeTypes::Bib || !isStorableLayer(layer))
        return false;

    // The references linked below this idea first, in neighbour order ...
    QList<QUuid> connected;
    for (IdeaNodeNeighbourConstIterator it = childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
        const IdeaNode* child = it.neighbourIdea();
        if (child && child->ideaType() == IdeaNodeTypes::BibRef && !connected.contains(child->id()))
            connected.append(child->id());
    }
    // ... then those the tree's text ideas cite, in tree order.
    if (const IdeaNode* central = constCentralIdea(layer)) {
        const QList<const IdeaNode*> ideas = central->constSubtreeIdeas(layer, false);
        for (const IdeaNode* idea : ideas) {
            if (!idea || idea->ideaType() != IdeaNodeTypes::Text)
                continue;
            const QList<QUuid> cited = idea->storedReferencedNodeIds(layer);
            for (const QUuid& citedId : cited) {
                if (connected.contains(citedId))
                    continue;
                const IdeaNode* reference = constIdeaNodeCast(siblingById(citedId));
                if (reference && reference->ideaType() == IdeaNodeTypes::BibRef)
                    connected.append(citedId);
            }
        }
    }

    ensureLayerCount(layer + 1);
    const bool changed = m_connectedRefIds.at(layer) != connected;
    if (changed)
        m_connectedRefIds[layer] = connected;
    // The table is rebuilt even when the references stay: a new or removed
    // citation of a listed reference changes only who cites it. A changed
    // table announces the list itself; a change is announced once either
    // way.
    const bool tableChanged = updateCachedBibTable(layer);
    if (changed && !tableChanged)
        emit bibIdeaListChanged(id(), layer);
    return changed;
}

bool IdeaNode::updateCachedBibTable(int layer)
{
    if (m_kind != IdeaNodeTypes::Bib || !isStorableLayer(layer))
        return false;
    ensureLayerCount(layer + 1);

    const QList<QUuid> connected = m_connectedRefIds.at(layer);
    const Util::UuidSet listed(connected.cbegin(), connected.cend());
    CitationTable table;
    QList<QUuid> cited;
    // Depth-first from the central idea through child ideas in neighbour
    // order; every idea is visited once, so a damaged tree whose links go
    // round ends too.
    QSet<const IdeaNode*> visited;
    QList<const IdeaNode*> pending;
    if (const IdeaNode* central = constCentralIdea(layer))
        pending.append(central);
    while (!pending.isEmpty()) {
        const IdeaNode* idea = pending.takeLast();
        if (!idea || visited.contains(idea))
            continue;
        visited.insert(idea);
        const QList<QUuid> referenced = idea->storedReferencedNodeIds(layer);
        for (const QUuid& referencedId : referenced) {
            if (!listed.contains(referencedId))
                continue;
            auto entry = std::find_if(table.begin(), table.end(),
                                      [&](const CitationEntry& each) { return each.id == referencedId; });
            if (entry == table.end())
                entry = table.insert(table.end(), CitationEntry{ referencedId, {} });
            entry->referrers.append(idea->id());
            if (!cited.contains(referencedId))
                cited.append(referencedId);
        }
        QList<const IdeaNode*> children;
        for (IdeaNodeNeighbourConstIterator it = idea->childIdeaConstIterator(layer); !it.atEnd(); it.next())
            children.append(it.neighbourIdea());
        // Last child first onto the stack, so the first is taken next.
        std::reverse(children.begin(), children.end());
        pending.append(children);
    }
    // The uncited references follow in their own order.
    for (const QUuid& referenceId : connected) {
        if (!cited.contains(referenceId))
            table.append(CitationEntry{ referenceId, {} });
    }

    if (m_bibTables.at(layer) == table)
        return false;
    m_bibTables[layer] = table;
    emit bibIdeaListChanged(id(), layer);
    return true;
}

void IdeaNode::handleBibBibRefChanged(const QUuid& ideaId)
{
    // The lists hold ids only: an edited reference is re-read by the views.
    for (int layer = 0; layer < int(m_connectedRefIds.size()); ++layer) {
        if (m_connectedRefIds.at(layer).contains(ideaId))
            emit bibContentsChanged(ideaId, layer);
    }
}

// Content ---------------------------------------------------------------

QString IdeaNode::bibliographyContentHtml(int layer, int flags) const
{
    if (m_kind != IdeaNodeTypes::Bib)
        return QString();
    const IdeaNode* central = constCentralIdea(layer);
    if (!central)
        return QString();
    const bool withLinks = (flags & ContentWithLinks) != 0;
    // A table is a block of its own; it is not wrapped in a paragraph,
    // which cannot hold one.
    QString html(tableStart);
    int number = 0;
    Util::UuidSet seen;
    const QList<IdeaNode*> ideas = textViewIdeas(central, layer);
    for (const IdeaNode* idea : ideas) {
        const QList<QUuid> referenced = idea->storedReferencedNodeIds(layer);
        for (const QUuid& referencedId : referenced) {
            if (seen.contains(referencedId))
                continue;
            seen.insert(referencedId);
            const IdeaNode* listed = constIdeaNodeCast(siblingById(referencedId));
            if (!listed)
                continue;
            ++number;
            html += QLatin1String("<tr><td align=left width=10%>") + QString::number(number)
                    + QLatin1String(".</td><td align=left width=80%>");
            if (withLinks)
                html += QLatin1String("<a href=\"#") + listed->id().toString(QUuid::WithBraces) + QLatin1String("\">");
            html += listed->title().toHtmlEscaped();
            if (withLinks)
                html += QLatin1String("</a>");
            html += QLatin1String("</td></tr>\n");
        }
    }
    html += QLatin1String("</table>");
    return html;
}

bool IdeaNode::isBibliographyContentEmpty(int layer) const
{
    if (m_kind != IdeaNodeTypes::Bib)
        return true;
    const IdeaNode* central = constCentralIdea(layer);
    if (!central)
        return true;
    const QList<IdeaNode*> ideas = textViewIdeas(central, layer);
    return std::none_of(ideas.cbegin(), ideas.cend(),
                        [layer](const IdeaNode* idea) { return !idea->storedReferencedNodeIds(layer).isEmpty(); });
}

QString IdeaNode::bibliographyShortText(int layer) const
{
    return bibliographyContentHtml(layer, 0);
}

QString IdeaNode::bibliographyTableHtml(int layer, const BibStyle* style,
                                        const QList<BibRefStructTemp>& references) const
{
    if (m_kind != IdeaNodeTypes::Bib || !style || !upLink(layer) || !constCentralIdea(layer))
        return QString();
    QString html(tableStart);
    // An idea hidden from the text view keeps the empty table.
    if (showInTextView(layer) && !references.isEmpty()) {
        const bool withLabel = !style->inListIdStyleString().isEmpty();
        const QString indent = QString::number(style->inListIndent());
        for (const BibRefStructTemp& reference : references) {
            html += QLatin1String("<tr>");
            if (withLabel) {
                html += QLatin1String("<td align=left width=10%>") + reference.listEntryId()
                        + QLatin1String("</td><td align=left width=80%>");
            } else {
                html += QLatin1String("<td align=left width=100%>")
                        + QStringLiteral("<p style=\" margin-left:%1px; text-indent:-%1px\">").arg(indent);
            }
            html += BibRefLib::cleanCitationText(reference.listEntryText());
            if (!withLabel)
                html += QLatin1String("</p>");
            html += QLatin1String("</td></tr>\n");
        }
    }
    html += QLatin1String("</table>");
    return html;
}

} // namespace Orbel::Document
