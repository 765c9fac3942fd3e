// IdeaNode: list-of-images and list-of-tables ideas. A list idea lists the
// image (or table) ideas of its own tree that belong to its set: a table of
// them by id, with the ideas whose text refers to each, for the list views,
// and an HTML list in tree order for the text view and the tooltip.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "media/markup/captionhtml.h"
#include "model/bibref/bibrefstructtemp.h"
#include "model/bibref/citationtext.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanodeconstsubtreeiterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/captionset.h"
#include "model/style/imageset.h"
#include "model/style/imagestyle.h"
#include "model/style/tableset.h"
#include "model/style/tablestyle.h"

#include <QMap>

namespace Orbel::Document {

namespace {

// The node type codes of image and table ideas, which the referenced nodes
// of a text idea are filtered by.
constexpr int ImageIdeaTypeCode = 0x40309;
constexpr int TableIdeaTypeCode = 0x10309;

// What tells the two list kinds apart.
struct ListKind
{
    int listedKind;
    int referencedTypeCode;
    int (*setOf)(const IdeaNode* idea);
    int (*numberOf)(const IdeaNode* idea, int layer);
};

const ListKind imagesKind{
    IdeaNodeTypes::Image,
    ImageIdeaTypeCode,
    [](const IdeaNode* idea) { return idea->imageSet(); },
    [](const IdeaNode* idea, int layer) { return idea->imageNo(layer); },
};

const ListKind tablesKind{
    IdeaNodeTypes::Table,
    TableIdeaTypeCode,
    [](const IdeaNode* idea) { return idea->tableSetIndex(); },
    [](const IdeaNode* idea, int layer) { return idea->tableNo(layer); },
};

// None for an idea that lists nothing.
const ListKind* listKindOf(const IdeaNode* idea)
{
    switch (idea->ideaType()) {
    case IdeaNodeTypes::LOI:
        return &imagesKind;
    case IdeaNodeTypes::LOT:
        return &tablesKind;
    default:
        return nullptr;
    }
}

bool isListed(const IdeaNode* idea, const ListKind& kind, int set)
{
    return idea->ideaType() == kind.listedKind && kind.setOf(idea) == set;
}

// The listed ideas of the list idea's tree on the layer in tree order,
// depth-first with the central idea first.
QList<const IdeaNode*> listedIdeas(const IdeaNode* central, const ListKind& kind, int set, int layer)
{
    QList<const IdeaNode*> ideas;
    for (IdeaNodeConstSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
        if (isListed(it.current(), kind, set))
            ideas << it.current();
    }
    return ideas;
}

// The table of the listed ideas of the tree, ordered by id, each with the
// ideas of the tree whose text refers to it (in walk order).
CitationTable listTable(const IdeaNode* central, const ListKind& kind, int set, int layer)
{
    QMap<QUuid, QList<QUuid>> entries;
    for (const IdeaNode* idea : listedIdeas(central, kind, set, layer))
        entries.insert(idea->id(), {});
    if (entries.isEmpty())
        return {};
    for (IdeaNodeConstSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
        const IdeaNode* referrer = it.current();
        const QList<Node*> referenced = referrer->referencedNodes(layer, kind.referencedTypeCode);
        for (const Node* node : referenced) {
            const auto entry = entries.find(node->id());
            if (entry != entries.end())
                entry->append(referrer->id());
        }
    }
    CitationTable table;
    table.reserve(entries.size());
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        table.append({ entry.key(), entry.value() });
    return table;
}

// What an entry of the HTML list is made from: the style's entry template
// and the set's label in lists.
struct EntryStyle
{
    QString macro;
    QString setKey;
    QString setLabel;
    const BibStyle* bibStyle = nullptr;
};

QString entryText(const IdeaNode* listed, const ListKind& kind, const EntryStyle& style, int layer)
{
    using BibRefLib::replacePlaceholder;
    QString text = style.macro;
    text = replacePlaceholder(text, style.setKey, style.setLabel);
    text = replacePlaceholder(text, QStringLiteral("index"), QString::number(kind.numberOf(listed, layer)));
    // A caption keeps its emphasis and nothing else that means something in
    // HTML.
    text = replacePlaceholder(text, QStringLiteral("caption"), UIUtil::captionToHtml(listed->caption()));
    text = replacePlaceholder(text, QStringLiteral("pageno"), QString::number(listed->pageNumber()));
    QString reference;
    if (!listed->bibRef().isEmpty())
        reference = BibRefStructTemp(listed->id(), listed->bibRef(), style.bibStyle).listEntryText();
    return replacePlaceholder(text, QStringLiteral("ref"), reference);
}

IdeaNode* addListIdea(Node* parent, int layer, const UIUtil::Vec2D& position, int kind, const QString& operation,
                      const QString& title)
{
    if (!parent)
        return nullptr;
    const OrbelUtil::OperationHandle handle = parent->startOperation(operation);
    IdeaNode* idea = createIdeaUndoable(kind, parent, layer, position);
    if (idea)
        idea->setTitle(title);
    return idea;
}

} // namespace

// Tables -------------------------------------------------------------------

bool IdeaNode::updateCachedListOfImagesTable(int layer)
{
    if (m_kind != IdeaNodeTypes::LOI || !isStorableLayer(layer))
        return false;
    const IdeaNode* central = constCentralIdea(layer);
    if (!central)
        return false;
    const CitationTable table = listTable(central, imagesKind, imageSet(), layer);
    ensureLayerCount(layer + 1);
    if (m_listOfImagesTables.at(layer) == table)
        return false;
    m_listOfImagesTables[layer] = table;
    emit loiIdeaListChanged(id(), layer);
    return true;
}

bool IdeaNode::updateCachedListOfImagesTables()
{
    bool changed = false;
    const int count = layerCount();
    for (int layer = 0; layer < count; ++layer)
        changed |= updateCachedListOfImagesTable(layer);
    return changed;
}

bool IdeaNode::updateCachedListOfTablesTable(int layer)
{
    if (m_kind != IdeaNodeTypes::LOT || !isStorableLayer(layer))
        return false;
    const IdeaNode* central = constCentralIdea(layer);
    if (!central)
        return false;
    const CitationTable table = listTable(central, tablesKind, tableSetIndex(), layer);
    ensureLayerCount(layer + 1);
    if (m_listOfTablesTables.at(layer) == table)
        return false;
    m_listOfTablesTables[layer] = table;
    emit lotIdeaListChanged(id(), layer);
    return true;
}

bool IdeaNode::updateCachedListOfTablesTables()
{
    bool changed = false;
    const int count = layerCount();
    for (int layer = 0; layer < count; ++layer)
        changed |= updateCachedListOfTablesTable(layer);
    return changed;
}

CitationTable IdeaNode::cachedListOfImagesTable(int layer) const
{
    return m_listOfImagesTables.value(layer);
}

CitationTable IdeaNode::cachedListOfTablesTable(int layer) const
{
    return m_listOfTablesTables.value(layer);
}

// Content ------------------------------------------------------------------

QString IdeaNode::listContentHtml(int layer, int flags) const
{
    const ListKind* kind = listKindOf(this);
    const IdeaNode* central = kind ? constCentralIdea(layer) : nullptr;
    const DocumentSettings* settings = central ? documentSettings() : nullptr;
    if (!settings)
        return QString();
    EntryStyle style;
    style.bibStyle = settings->bibStyle();
    if (!style.bibStyle)
        return QString();
    const int set = kind->setOf(this);
    if (kind == &imagesKind) {
        const ImageStyle* images = settings->imageStyle();
        if (!images)
            return QString();
        style.macro = images->styleString(ImageStyle::InListMacro);
        style.setKey = QStringLiteral("imageset");
        style.setLabel = images->imageSet(set).string(CaptionSet::InList);
    } else {
        const TableStyle* tables = settings->tableStyle();
        if (!tables)
            return QString();
        style.macro = tables->styleString(TableStyle::InListMacro);
        style.setKey = QStringLiteral("tableset");
        style.setLabel = tables->tableSet(set).string(CaptionSet::InList);
    }

    const bool withLinks = (flags & ContentWithLinks) != 0;
    QString html;
    for (const IdeaNode* listed : listedIdeas(central, *kind, set, layer)) {
        html += QStringLiteral("<p>");
        if (withLinks)
            html += QStringLiteral("<a href=\"#%1\">").arg(listed->id().toString());
        html += entryText(listed, *kind, style, layer);
        if (withLinks)
            html += QStringLiteral("</a>");
        html += QStringLiteral("</p>\n");
    }
    return html;
}

bool IdeaNode::isListContentEmpty(int layer) const
{
    const ListKind* kind = listKindOf(this);
    const IdeaNode* central = kind ? constCentralIdea(layer) : nullptr;
    if (!central)
        return true;
    const int set = kind->setOf(this);
    for (IdeaNodeConstSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
        if (isListed(it.current(), *kind, set))
            return false;
    }
    return true;
}

QString IdeaNode::listShortText(int layer) const
{
    return listContentHtml(layer, 0);
}

// Creation -----------------------------------------------------------------

IdeaNode* addListOfImagesIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    return addListIdea(parent, layer, position, IdeaNodeTypes::LOI, IdeaNode::tr("add list of images idea"),
                       IdeaNode::tr("List of Images"));
}

IdeaNode* addListOfTablesIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    return addListIdea(parent, layer, position, IdeaNodeTypes::LOT, IdeaNode::tr("add list of tables idea"),
                       IdeaNode::tr("List of Tables"));
}

} // namespace Orbel::Document
