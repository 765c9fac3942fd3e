// A table model of named rows with check columns first and text columns
// after them, as the spell-checking page lists its dictionaries.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Orbel::UIUtil {

// Every change reaches views as one model reset, however many rows it
// touches. Item texts are unique; the first text column shows them.
class CheckListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    CheckListModel(QObject* parent, int checkColumns, int textColumns);
    ~CheckListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Check columns only: the check-state role (partly checked counts as
    // checked) and the edit role (a bool).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Nothing when the text is already an item. The new row's first check
    // column takes `checked`; other rows keep theirs.
    void addItem(const QString& text, bool checked);
    // The first text names the row (added when new); the others fill its
    // further text columns.
    void addItem(bool checked, const QStringList& texts);
    // Emits itemChecked or itemUnchecked even when the state stays.
    void setCheckState(int row, bool checked, int column);
    QStringList checkedItems(int column) const;
    // Replaces every row; an item is checked in column 0 when checkedTexts
    // holds it.
    void setItems(const QStringList& texts, const QStringList& checkedTexts);
    // Removes every row without a reset of its own: the additions that
    // follow announce it.
    void clear();
    // -1 when the text is no item.
    int rowOf(const QString& text) const;
    // Ignored outside the range of that kind of column.
    void setCheckColumnHeader(int column, const QString& header, const QString& toolTip);
    void setTextColumnHeader(int column, const QString& header, const QString& toolTip);

    int checkColumnCount() const { return m_checkColumns; }
    int textColumnCount() const { return m_textColumns; }
    QStringList items() const { return m_items; }

    // Check cells carry Qt::ItemIsUserCheckable.
    bool userCheckable = false;
    // Checking column 0 of a row first unchecks column 0 of every row.
    bool exclusiveFirstColumn = false;

signals:
    void itemChecked(const QString& text, int column);
    void itemUnchecked(const QString& text, int column);
    void itemAdded(const QString& text);

private:
    // One change: nested changes reach views as one reset, and the reset
    // ends however the change is left.
    class Change
    {
    public:
        explicit Change(CheckListModel& model);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        CheckListModel& m_model;
    };

    void appendRow(const QString& text, bool checked);

    int m_checkColumns;
    int m_textColumns;
    QStringList m_items;
    QStringList m_checkHeaders;
    QStringList m_checkToolTips;
    QStringList m_textHeaders;
    QStringList m_textToolTips;
    QList<QByteArray> m_checkStates;
    QList<QStringList> m_rowTexts;
    // Item text to row.
    QHash<QString, int> m_rows;
    int m_resetDepth = 0;
};

} // namespace Orbel::UIUtil
