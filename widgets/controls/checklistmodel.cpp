/*
 * Keeps a table in parallel lists indexed by row: item names, check bytes and display texts, plus
 * a hash from name to row. New rows pass through appendRow(), which extends all of these together,
 * and clear() empties them together, so a row number is valid in each. Changes to rows run under a
 * Change object, which brackets them in a model reset. The signals for added, checked and
 * unchecked items go out while that reset is still open.
 */
#include "widgets/controls/checklistmodel.h"

#include <QSet>

#include <algorithm>

namespace Orbel::UIUtil {

CheckListModel::CheckListModel(QObject* parent, int checkColumns, int textColumns)
    : QAbstractTableModel(parent)
    , m_checkColumns(std::max(0, checkColumns))
    , m_textColumns(std::max(0, textColumns))
{
    // One empty entry per column, so that the header setters and headerData() can index these
    // lists after checking only the column range.
    for (int i = 0; i < m_checkColumns; ++i) {
        m_checkHeaders.append(QString());
        m_checkToolTips.append(QString());
    }
    for (int i = 0; i < m_textColumns; ++i) {
        m_textHeaders.append(QString());
        m_textToolTips.append(QString());
    }
}

CheckListModel::~CheckListModel() = default;

CheckListModel::Change::Change(CheckListModel& model)
    : m_model(model)
{
    // Only the outermost change begins the reset. In addItem() with a list of texts the depth goes
    // to 1, then 2 in the inner addItem() and 3 in setCheckState(), yet views see a single reset.
    if (m_model.m_resetDepth == 0)
        m_model.beginResetModel();
    ++m_model.m_resetDepth;
}

CheckListModel::Change::~Change()
{
    if (--m_model.m_resetDepth == 0)
        m_model.endResetModel();
}

int CheckListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int CheckListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_checkColumns + m_textColumns;
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (!index.isValid() || row < 0 || row >= m_items.size() || column < 0
        || column >= m_checkColumns + m_textColumns)
        return QVariant();
    const bool checkColumn = column < m_checkColumns;
    switch (role) {
    case Qt::DisplayRole:
        if (checkColumn)
            return m_checkStates.at(row).at(column) != 0;
        // value() gives an empty string where a row has fewer texts than there are text columns.
        // With 2 check columns, column 3 is text 1.
        return m_rowTexts.at(row).value(column - m_checkColumns);
    case Qt::TextAlignmentRole:
        return checkColumn ? int(Qt::AlignHCenter | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (checkColumn)
            return m_checkStates.at(row).at(column) != 0 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    const int column = index.column();
    if (!index.isValid() || row < 0 || row >= m_items.size() || column < 0 || column >= m_checkColumns)
        return false;
    bool checked = false;
    if (role == Qt::CheckStateRole)
        checked = value.toInt() != 0;
    else if (role == Qt::EditRole)
        checked = value.toBool();
    else
        return false;
    if (checked && column == 0 && exclusiveFirstColumn) {
        for (int other = 0; other < m_items.size(); ++other) {
            const Change change(*this);
            m_checkStates[other][0] = 0;
            emit itemUnchecked(m_items.at(other), 0);
        }
    }
    setCheckState(row, checked, column);
    return true;
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_checkColumns + m_textColumns)
        return QVariant();
    const bool checkColumn = section < m_checkColumns;
    // Text headers are stored from 0: with 2 check columns, section 2 is text header 0.
    const int column = checkColumn ? section : section - m_checkColumns;
    if (role == Qt::DisplayRole)
        return checkColumn ? m_checkHeaders.at(column) : m_textHeaders.at(column);
    if (role == Qt::ToolTipRole)
        return checkColumn ? m_checkToolTips.at(column) : m_textToolTips.at(column);
    return QVariant();
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // This only marks the cell for views and delegates; setData() does not consult userCheckable.
    if (userCheckable && index.isValid() && index.row() < m_items.size() && index.column() < m_checkColumns)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

void CheckListModel::setCheckState(int row, bool checked, int column)
{
    if (row < 0 || row >= m_items.size() || column < 0 || column >= m_checkColumns)
        return;
    // Lives until the method returns, so the signal below is emitted before the reset ends.
    const Change change(*this);
    m_checkStates[row][column] = checked ? 1 : 0;
    if (checked)
        emit itemChecked(m_items.at(row), column);
    else
        emit itemUnchecked(m_items.at(row), column);
}

void CheckListModel::appendRow(const QString& text, bool checked)
{
    // The size before the append is the new row's number, so the hash entry has to be made first.
    // Rows are never removed singly, which keeps the stored numbers right until clear().
    m_rows.insert(text, int(m_items.size()));
    m_items.append(text);
    QStringList texts;
    if (m_textColumns >= 1) {
        texts.fill(QString(), m_textColumns);
        texts[0] = text;
    }
    m_rowTexts.append(texts);
    m_checkStates.append(QByteArray(m_checkColumns, 0));
    emit itemAdded(text);
    // Must follow the appends, as setCheckState() ignores a row that does not exist yet. In a
    // model without check columns it returns early, and only itemAdded is emitted.
    setCheckState(int(m_items.size()) - 1, checked, 0);
}

void CheckListModel::addItem(const QString& text, bool checked)
{
    if (m_rows.contains(text))
        return;
    const Change change(*this);
    appendRow(text, checked);
}

void CheckListModel::addItem(bool checked, const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    const Change change(*this);
    // Does nothing for a known name, so an existing row keeps its check state while its further
    // texts are still replaced below.
    addItem(texts.first(), checked);
    if (texts.size() >= 2) {
        QStringList& rowTexts = m_rowTexts[rowOf(texts.first())];
        // The first text is put back after the list is replaced, so it stays as appendRow() set
        // it; in a model without text columns that is an empty string.
        const QString first = rowTexts.value(0);
        rowTexts = texts;
        rowTexts[0] = first;
    }
}

QStringList CheckListModel::checkedItems(int column) const
{
    QStringList result;
    if (column < 0 || column >= m_checkColumns)
        return result;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_checkStates.at(row).at(column) != 0)
            result.append(m_items.at(row));
    }
    return result;
}

void CheckListModel::setItems(const QStringList& texts, const QStringList& checkedTexts)
{
    // Opened before clear(), which announces nothing itself, so that views get the removal and the
    // additions as one reset even when texts is empty.
    const Change change(*this);
    clear();
    const QSet<QString> checked(checkedTexts.cbegin(), checkedTexts.cend());
    // Repeated texts are dropped by addItem(), so the first occurrence fixes the row.
    for (const QString& text : texts)
        addItem(text, checked.contains(text));
}

void CheckListModel::clear()
{
    m_items.clear();
    m_rows.clear();
    m_checkStates.clear();
    m_rowTexts.clear();
}

int CheckListModel::rowOf(const QString& text) const
{
    return m_rows.value(text, -1);
}

void CheckListModel::setCheckColumnHeader(int column, const QString& header, const QString& toolTip)
{
    if (column < 0 || column >= m_checkColumns)
        return;
    m_checkHeaders[column] = header;
    m_checkToolTips[column] = toolTip;
}

void CheckListModel::setTextColumnHeader(int column, const QString& header, const QString& toolTip)
{
    if (column < 0 || column >= m_textColumns)
        return;
    m_textHeaders[column] = header;
    m_textToolTips[column] = toolTip;
}

} // namespace Orbel::UIUtil
