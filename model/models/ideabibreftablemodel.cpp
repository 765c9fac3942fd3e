/*
 * Adds author, title, type, date and DOI columns to the table of its base class and takes in only
 * bibliography references. The base class supplies the first two columns; appendIdea(), swapRows()
 * and clearRows() each call it first and then do the same to the parallel lists here, so that one
 * row number fits them all. Cells and comparisons read those copied texts, while tooltips come
 * from the stored record. A change of a reference's type or fields leads to a rebuild while the
 * model is active.
 */
#include "model/models/ideabibreftablemodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"

namespace Orbel::Document {

namespace {

enum Column : int {
    // Columns 0 and 1 belong to the base class.
    AuthorColumn = 2,
    WorkTitleColumn = 3,
    TypeColumn = 4,
    DateColumn = 5,
    DoiColumn = 6,
    // One past the last column. A new column must raise it and needs its own cases, because the
    // default branches of data() and headerData() stand for the DOI.
    ColumnCount = 7,
};

} // namespace

IdeaBibRefTableModel::IdeaBibRefTableModel(DocumentObj* document)
    : IdeaRefTableModel(document)
{
}

IdeaBibRefTableModel::~IdeaBibRefTableModel() = default;

int IdeaBibRefTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IdeaBibRefTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size() || index.column() >= ColumnCount)
        return {};
    const int row = index.row();
    // Asked before columns 0 and 1 go to the base class, so that the record's table is the tooltip
    // across the whole row.
    if (role == Qt::ToolTipRole)
        return m_records.at(row).toHtmlTable(true);
    if (index.column() < AuthorColumn)
        return IdeaRefTableModel::data(index, role);
    if (role == Qt::TextAlignmentRole)
        return leftAligned();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return IdeaRefTableModel::data(index, role);
    switch (index.column()) {
    case AuthorColumn:
        return m_authors.at(row);
    case WorkTitleColumn:
        return m_workTitles.at(row);
    case TypeColumn:
        return m_typeLabels.at(row);
    case DateColumn:
        // One arg() call fills both markers in a single pass: 2019 and 05 give 2019-05. When both
        // texts are empty, the dash alone remains.
        return QStringLiteral("%1-%2").arg(m_years.at(row), m_months.at(row));
    default:
        return m_dois.at(row);
    }
}

QVariant IdeaBibRefTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Past this test the section lies between 2 and 6 and the role is one of two, so the default
    // below can only mean the DOI and a flag is enough to pick the wording.
    if (orientation != Qt::Horizontal || section < AuthorColumn || section >= ColumnCount
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return IdeaRefTableModel::headerData(section, orientation, role);
    const bool tip = role == Qt::ToolTipRole;
    switch (section) {
    case AuthorColumn:
        return tip ? tr("Author of book/article") : tr("Author");
    case WorkTitleColumn:
        return tip ? tr("Title of book/article") : tr("Title");
    case TypeColumn:
        return tip ? tr("Type of work referenced") : tr("Type");
    case DateColumn:
        return tip ? tr("Date published") : tr("Date");
    default:
        return tip ? tr("Digital Object Identifier") : tr("DOI");
    }
}

bool IdeaBibRefTableModel::acceptsIdeaType(int kind) const
{
    return kind == IdeaNodeTypes::BibRef;
}

bool IdeaBibRefTableModel::acceptsIdea(const IdeaNode* /*idea*/) const
{
    // A reference counts wherever it is shown.
    return true;
}

void IdeaBibRefTableModel::swapRows(int first, int second)
{
    IdeaRefTableModel::swapRows(first, second);
    m_authors.swapItemsAt(first, second);
    m_workTitles.swapItemsAt(first, second);
    m_years.swapItemsAt(first, second);
    m_months.swapItemsAt(first, second);
    m_dois.swapItemsAt(first, second);
    m_typeLabels.swapItemsAt(first, second);
    m_records.swapItemsAt(first, second);
}

void IdeaBibRefTableModel::appendIdea(IdeaNode* idea)
{
    IdeaRefTableModel::appendIdea(idea);
    // An idea of another type still gets an empty value in each list. Without them the lists would
    // fall behind the base class's rows, and later rows would show the texts of the wrong idea.
    if (idea->ideaType() != IdeaNodeTypes::BibRef) {
        m_authors.append(QString());
        m_workTitles.append(QString());
        m_years.append(QString());
        m_months.append(QString());
        m_dois.append(QString());
        m_typeLabels.append(QString());
        m_records.append(BibRefLib::BibRefStruct());
        return;
    }
    const BibRefLib::BibRefStruct record = idea->bibRef();
    m_authors.append(record.fieldText(BibRefLib::BibUtils::FieldAuthor));
    m_workTitles.append(record.fieldText(BibRefLib::BibUtils::FieldTitle));
    m_years.append(record.fieldText(BibRefLib::BibUtils::FieldYear));
    m_months.append(record.fieldText(BibRefLib::BibUtils::FieldMonth));
    m_dois.append(record.fieldText(BibRefLib::BibUtils::FieldDoi));
    // Kept as text, so that the type column shows and sorts by the same string.
    m_typeLabels.append(BibRefLib::refTypeLabel(record.refType()));
    m_records.append(record);
    // Unique, so that an idea appended again while its connection still stands does not call the
    // slot twice per signal.
    connect(idea, &IdeaNode::refTypeChanged, this, &IdeaBibRefTableModel::onIdeaNodeRefTypeChanged,
            Qt::UniqueConnection);
    connect(idea, &IdeaNode::refFieldValueChanged, this, &IdeaBibRefTableModel::onIdeaNodeRefFieldValueChanged,
            Qt::UniqueConnection);
}

void IdeaBibRefTableModel::clearRows()
{
    IdeaRefTableModel::clearRows();
    m_authors.clear();
    m_workTitles.clear();
    m_years.clear();
    m_months.clear();
    m_dois.clear();
    m_typeLabels.clear();
    m_records.clear();
}

std::optional<int> IdeaBibRefTableModel::compareRows(int column, int first, int second) const
{
    // Compares two rows within whichever list it is given. Case counts, so "Zimmer" comes before
    // "adler".
    const auto compare = [first, second](const QStringList& texts) {
        return texts.at(first).compare(texts.at(second), Qt::CaseSensitive);
    };
    switch (column) {
    case AuthorColumn:
        return compare(m_authors);
    case WorkTitleColumn:
        return compare(m_workTitles);
    case TypeColumn:
        return compare(m_typeLabels);
    case DateColumn: {
        // The month only breaks a tie: 2019 against 2020 is settled by the year, 2019-05 against
        // 2019-07 by the month.
        const int years = compare(m_years);
        return years != 0 ? years : compare(m_months);
    }
    case DoiColumn:
        return compare(m_dois);
    default:
        return IdeaRefTableModel::compareRows(column, first, second);
    }
}

void IdeaBibRefTableModel::onIdeaNodeRefTypeChanged(const QUuid& /*id*/, BibRefLib::BibUtils::RefType /*type*/)
{
    // The type label and the record are copies made in appendIdea(), so they have to be read
    // again.
    if (isActive())
        rebuild();
}

void IdeaBibRefTableModel::onIdeaNodeRefFieldValueChanged(const QUuid& id, BibRefLib::BibUtils::FieldType field,
                                                          const QVariant& value)
{
    if (!isActive())
        return;
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_records[row].setFieldValue(field, value, true);
    // The author, title, year, month and DOI texts are separate copies that the record's update
    // does not reach; the rebuild renews them.
    rebuild();
}

} // namespace Orbel::Document
