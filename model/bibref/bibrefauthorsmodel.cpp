/*
 * Lets a view edit a name-list text as a table. setAuthorsString parses the text into m_authors,
 * the edits change that list in place, and authorsString joins it into text again. Cell edits send
 * dataChanged, while row changes reset the model, which makes indexes held from before invalid.
 */
#include "model/bibref/bibrefauthorsmodel.h"

#include <QStringList>

namespace Orbel::BibRefLib {

namespace {

// The switches over these columns treat whatever is not a last or first name as initials, so
// columns must be range-checked before they get there.
constexpr int LastNameColumn = 0;
constexpr int FirstNameColumn = 1;
constexpr int InitialsColumn = 2;
constexpr int ColumnCount = 3;

} // namespace

BibRefAuthorsModel::BibRefAuthorsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

BibRefAuthorsModel::~BibRefAuthorsModel() = default;

void BibRefAuthorsModel::setAuthorsString(const QString& text)
{
    beginResetModel();
    // Initials are not derived on loading, so a name stored without them is not given any just by
    // being opened and written back.
    m_authors = parseAuthors(text, false);
    endResetModel();
}

QString BibRefAuthorsModel::authorsString() const
{
    QStringList names;
    names.reserve(m_authors.size());
    // A last name "Lind" with initials "A." but no first name gives "Lind,,A.". A row with all
    // parts empty adds an empty piece, which parseAuthors skips when the text is read again.
    for (const BibRefAuthor& author : m_authors) {
        QString name = author.lastName;
        if (!author.firstName.isEmpty())
            name += QLatin1Char(',') + author.firstName;
        if (!author.initials.isEmpty()) {
            // Keep the empty first-name part so that the initials read back
            // as initials, not as first names.
            if (author.firstName.isEmpty())
                name += QLatin1Char(',');
            name += QLatin1Char(',') + author.initials;
        }
        names.append(name);
    }
    return names.join(QLatin1Char(';'));
}

int BibRefAuthorsModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_authors.size());
}

int BibRefAuthorsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BibRefAuthorsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_authors.size() || index.column() < 0
        || index.column() >= ColumnCount)
        return {};
    if (role == Qt::ToolTipRole)
        return headerText(index.column());
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const BibRefAuthor& author = m_authors.at(index.row());
    switch (index.column()) {
    case LastNameColumn:
        return author.lastName;
    case FirstNameColumn:
        return author.firstName;
    default:
        return author.initials;
    }
}

bool BibRefAuthorsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !index.model() || index.row() >= m_authors.size()
        || index.column() < 0 || index.column() >= ColumnCount)
        return false;
    QString text = value.toString();
    // Separators go before the spacing is tidied, so that the gap they leave closes too: "Lind ,
    // Jr" becomes "Lind Jr".
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char(';'));
    text = text.simplified();

    BibRefAuthor& author = m_authors[index.row()];
    // End of the range reported as changed. It grows to the initials column when editing the first
    // name also fills the initials, so that views repaint both cells.
    QModelIndex last = index;
    switch (index.column()) {
    case LastNameColumn:
        author.lastName = text;
        break;
    case FirstNameColumn:
        author.firstName = text;
        // Initials the user set stay; empty ones follow the first names.
        if (author.initials.isEmpty()) {
            // Filled initials count as set from then on: entering "Anna" gives "A.", and changing
            // the name to "Karl" later leaves "A." in place.
            author.initials = initialsFromFirstNames(text);
            last = this->index(index.row(), InitialsColumn);
        }
        break;
    default:
        author.initials = text;
        break;
    }
    // An empty role list tells views that all roles may have changed.
    emit dataChanged(index, last, {});
    return true;
}

QVariant BibRefAuthorsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole) || section < 0
        || section >= ColumnCount)
        return {};
    return headerText(section);
}

bool BibRefAuthorsModel::insertRows(int row, int count, const QModelIndex& /*parent*/)
{
    if (row < 0 || row > m_authors.size() || count < 1)
        return false;
    beginResetModel();
    m_authors.insert(row, count, BibRefAuthor());
    endResetModel();
    return true;
}

bool BibRefAuthorsModel::removeRows(int row, int count, const QModelIndex& /*parent*/)
{
    // A count of 0 is accepted and removes nothing, though the model is still reset.
    if (row < 0 || row > m_authors.size() || count < 0 || row + count > m_authors.size())
        return false;
    beginResetModel();
    m_authors.remove(row, count);
    endResetModel();
    return true;
}

bool BibRefAuthorsModel::moveRows(const QModelIndex& /*sourceParent*/, int sourceRow, int count,
                                  const QModelIndex& /*destinationParent*/, int destinationRow)
{
    const int size = int(m_authors.size());
    // A destination inside the moved block is refused: rows 1 to 3 cannot go to row 2. A
    // destination equal to the source is let through and moves nothing.
    if (sourceRow < 0 || sourceRow > size || count < 0 || sourceRow + count > size || destinationRow < 0
        || destinationRow > size || (destinationRow > sourceRow && destinationRow < sourceRow + count))
        return false;
    beginResetModel();
    // Moves one author at a time. Moving down, the next author slides into sourceRow by itself, so
    // both positions stay: with A B C D, moving two rows from 0 to 3 gives B C D A, then C D A B.
    for (int i = 0; i < count; ++i) {
        // QList::move needs two existing positions, so one equal to the row count is passed over.
        if (sourceRow < size && destinationRow < size && sourceRow != destinationRow)
            m_authors.move(sourceRow, destinationRow);
        // Moving up, the next author goes below the one just moved, so that
        // a block keeps its order.
        if (destinationRow < sourceRow) {
            ++sourceRow;
            ++destinationRow;
        }
    }
    endResetModel();
    return true;
}

Qt::ItemFlags BibRefAuthorsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() >= 0 && index.column() < ColumnCount)
        result |= Qt::ItemIsEditable;
    return result;
}

QString BibRefAuthorsModel::headerText(int section) const
{
    switch (section) {
    case LastNameColumn:
        return tr("Last Name");
    case FirstNameColumn:
        return tr("First Name");
    default:
        return tr("Initials");
    }
}

} // namespace Orbel::BibRefLib
