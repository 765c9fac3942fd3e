/*
 * Lists table ideas by supplying its own hooks to the rebuild inherited from the image list. The
 * inherited code keeps the rows, sorts them and answers the views; this class chooses the kind,
 * the cached table, the number and the header texts, and connects the table signals in place of
 * the image ones.
 */
#include "model/models/idealotmodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"

namespace Orbel::Document {

// The Deferred base constructor neither builds rows nor connects image signals, so both steps are
// left to this body.
IdeaLOTModel::IdeaLOTModel(IdeaNode* idea, int layer, QObject* parent)
    : IdeaLOIModel(idea, layer, parent, Deferred{})
{
    if (!idea)
        return;
    // By now the overrides of this class are in force, so the rebuild lists table ideas.
    rebuild();
    connect(idea, &IdeaNode::lotIdeaListChanged, this, &IdeaLOTModel::onIdeaNodeListChanged, Qt::UniqueConnection);
    connect(idea, qOverload<>(&Node::contentsChanged), this, &IdeaLOTModel::onIdeaNodeContentsChanged,
            Qt::UniqueConnection);
    connect(idea, &IdeaNode::tableSetChanged, this, &IdeaLOTModel::onIdeaNodeTableSetChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::tableNoChanged, this, &IdeaLOTModel::onIdeaNodeTableNoChanged, Qt::UniqueConnection);
}

IdeaLOTModel::~IdeaLOTModel() = default;

int IdeaLOTModel::listedKind() const
{
    return IdeaNodeTypes::Table;
}

CitationTable IdeaLOTModel::listTable() const
{
    const IdeaNode* idea = listIdea();
    return idea ? idea->cachedListOfTablesTable(layer()) : CitationTable();
}

int IdeaLOTModel::numberOf(const IdeaNode* idea) const
{
    return idea->tableNo(layer());
}

// Replaces the image version without calling it, so remembering the idea and following its title
// have to be repeated here.
void IdeaLOTModel::followIdea(IdeaNode* idea)
{
    rememberFollowed(idea);
    connect(idea, &Node::titleChanged, this, &IdeaLOTModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::tableSetChanged, this, &IdeaLOTModel::onIdeaNodeTableSetChanged, Qt::UniqueConnection);
}

QString IdeaLOTModel::indexTooltip() const
{
    return tr("Index of this table");
}

QString IdeaLOTModel::titleHeader() const
{
    return tr("Table Title");
}

QString IdeaLOTModel::titleTooltip() const
{
    return tr("Table Idea Title");
}

void IdeaLOTModel::onIdeaNodeTableNoChanged(const QUuid& id, int layer, int number)
{
    // Numbers belong to a layer; one from another layer would overwrite the number shown here.
    if (layer == this->layer())
        changeNumber(id, number);
}

void IdeaLOTModel::onIdeaNodeTableSetChanged(const QUuid& /*id*/, int /*set*/)
{
    onIdeaNodeContentsChanged();
}

} // namespace Orbel::Document
