// The table behind the author editor of a reference: one row per person of
// a name-list field, with last name, first names and initials.
#pragma once

#include "model/bibref/bibrefauthor.h"

#include <QAbstractTableModel>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QVariant>

namespace Orbel::BibRefLib {

// Holds its own copy of the names; it knows nothing of the reference or the
// document. Every structural change (fill, insert, remove, move) is reported
// as a model reset: the editor sets its current index again afterwards.
class BibRefAuthorsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit BibRefAuthorsModel(QObject* parent = nullptr);
    ~BibRefAuthorsModel() override;

    // Replaces every row by the names of the text (initials not derived).
    void setAuthorsString(const QString& text);
    // The rows as name-list text: "last,first,initials" joined by ";";
    // parts that are empty at the end are left out.
    QString authorsString() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The edit role only. Commas and semicolons would split the name when
    // written back, so they are dropped; first names fill empty initials.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Inserts empty authors; row may equal the count (append).
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // destinationRow is where the moved author ends up (the editor moves up
    // with row - 1 and down with row + 1), not Qt's insert-before position.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationRow) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString headerText(int section) const;

    QList<BibRefAuthor> m_authors;
};

} // namespace Orbel::BibRefLib
