// The rows of a bibliography idea's view: the references its table lists on
// one layer, the cited ones numbered in the order of first citation, then the
// uncited ones marked "unused", with a column for every field any of them
// sets.
#pragma once

#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/idea/citationentry.h"

#include "model/models/idealisttablemodel.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

class IdeaNode;

// A table entry whose reference idea is gone gets no row. A rebuild keeps
// the table's order and does not sort again.
class IdeaBibModel : public IdeaListTableModel
{
    Q_OBJECT

public:
    IdeaBibModel(IdeaNode* bibIdea, int layer, QObject* parent = nullptr);
    ~IdeaBibModel() override;

    // Index, title and type, then one column per field in fieldColumns().
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void rebuild();
    // The field ids of columns 3 and up, in column order.
    QList<int> fieldColumns() const { return m_fieldColumns; }

    // The reference idea of a row; null outside the rows.
    QUuid referenceIdeaId(int row) const;
    // The n-th idea that cites the row's reference; null outside the rows,
    // for a negative n or past the last one.
    QUuid citingIdeaId(int row, int n) const;

public slots:
    void onBibIdeaNodeContentsChanged(const QUuid& id, int layer);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeRefTypeChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::RefType type);
    void onIdeaNodeRefFieldValueChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::FieldType field,
                                        const QVariant& value);

protected:
    int storedRowCount() const override { return int(m_entries.size()); }
    QUuid storedIdeaId(int row) const override { return m_entries.at(row).id; }
    void clearRows() override;
    void swapRows(int first, int second) override;
    int compareRows(int column, int first, int second) const override;

private:
    CitationTable m_entries;
    // Cited: the 1-based row number at the last rebuild; uncited: its
    // negative.
    QList<int> m_indexes;
    QStringList m_titles;
    QList<int> m_refTypes;
    QList<BibRefLib::BibRefStruct> m_records;
    QList<int> m_fieldColumns;
};

} // namespace Orbel::Document
