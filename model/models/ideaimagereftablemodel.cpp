/*
 * Adds the pixel size of an image as a third column to the base table and narrows the rows to
 * image ideas. The base class drives the work: its rebuild clears the rows and calls appendIdea
 * for each accepted idea, and its sort calls compareRows and swapRows. The overrides that change
 * rows run the base step and then do the same to m_dimensions, so that a size stays beside its id
 * and title.
 */
#include "model/models/ideaimagereftablemodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"

#include <QImage>

namespace Orbel::Document {

namespace {

constexpr int DimensionColumn = 2;

} // namespace

IdeaImageRefTableModel::IdeaImageRefTableModel(DocumentObj* document)
    : IdeaRefTableModel(document)
{
}

IdeaImageRefTableModel::~IdeaImageRefTableModel() = default;

int IdeaImageRefTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DimensionColumn + 1;
}

QVariant IdeaImageRefTableModel::data(const QModelIndex& index, int role) const
{
    // Only alignment and text of the size column are answered here. Its colours and tooltip, like
    // the other columns, come from the base.
    if (!index.isValid() || index.column() != DimensionColumn || index.row() >= m_dimensions.size())
        return IdeaRefTableModel::data(index, role);
    if (role == Qt::TextAlignmentRole)
        return rightAligned();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_dimensions.at(index.row());
    return IdeaRefTableModel::data(index, role);
}

QVariant IdeaImageRefTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == DimensionColumn) {
        if (role == Qt::DisplayRole)
            return tr("Dimension");
        if (role == Qt::ToolTipRole)
            return tr("Dimension in pixels (width x height)");
    }
    return IdeaRefTableModel::headerData(section, orientation, role);
}

bool IdeaImageRefTableModel::acceptsIdeaType(int kind) const
{
    return kind == IdeaNodeTypes::Image;
}

void IdeaImageRefTableModel::swapRows(int first, int second)
{
    IdeaRefTableModel::swapRows(first, second);
    m_dimensions.swapItemsAt(first, second);
}

void IdeaImageRefTableModel::appendIdea(IdeaNode* idea)
{
    IdeaRefTableModel::appendIdea(idea);
    if (idea->ideaType() != IdeaNodeTypes::Image) {
        // The empty entry keeps one size per row; without it the sizes of later rows would move up
        // by one.
        m_dimensions.append(QString());
        return;
    }
    const QImage image = idea->image();
    // An image 640 wide and 480 high gives "640 x 480"; a null QImage has no width or height and
    // gives "0 x 0".
    m_dimensions.append(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));
    connect(idea, &IdeaNode::imageSetChanged, this, &IdeaImageRefTableModel::onIdeaNodeImageSetChanged,
            Qt::UniqueConnection);
}

void IdeaImageRefTableModel::clearRows()
{
    IdeaRefTableModel::clearRows();
    m_dimensions.clear();
}

std::optional<int> IdeaImageRefTableModel::compareRows(int column, int first, int second) const
{
    // The order is that of the text: "1024 x 768" comes before "640 x 480" because '1' is below
    // '6'.
    if (column == DimensionColumn)
        return m_dimensions.at(first).compare(m_dimensions.at(second), Qt::CaseSensitive);
    return IdeaRefTableModel::compareRows(column, first, second);
}

void IdeaImageRefTableModel::onIdeaNodeImageSetChanged(const QUuid& /*id*/, int /*set*/)
{
    if (isActive())
        rebuild();
}

} // namespace Orbel::Document
