// The rows of a list-of-images idea's view: the image ideas its table lists
// on one layer, with their image number and title. IdeaLOTModel is the same
// for a list of tables.
#pragma once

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

// Table entries whose idea is gone, or is not of the listed kind, get no row
// at all.
class IdeaLOIModel : public IdeaListTableModel
{
    Q_OBJECT

public:
    IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent = nullptr);
    ~IdeaLOIModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A rebuild keeps the table's order and does not sort again.
    void rebuild();

    // The listed idea of a row; null outside the rows.
    QUuid ideaId(int row) const;
    // The n-th idea whose text refers to the row's idea; null outside the
    // rows, for a negative n or past the last one.
    QUuid referencingIdeaId(int row, int n) const;

public slots:
    void onIdeaNodeListChanged(const QUuid& id, int layer);
    void onIdeaNodeContentsChanged();
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeImageSetChanged(const QUuid& id, int set);
    void onIdeaNodeImageNoChanged(const QUuid& id, int layer, int number);

protected:
    // For a derived model: stores the idea and the layer and nothing else;
    // the derived constructor connects the list idea and rebuilds.
    struct Deferred
    {
    };
    IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent, Deferred);

    // The kind of idea the list holds.
    virtual int listedKind() const;
    // The list idea's table on the layer.
    virtual CitationTable listTable() const;
    virtual int numberOf(const IdeaNode* idea) const;
    // Follows a listed idea's changes.
    virtual void followIdea(IdeaNode* idea);
    virtual bool showsTooltips() const { return true; }
    virtual QString indexTooltip() const;
    virtual QString titleHeader() const;
    virtual QString titleTooltip() const;

    void changeNumber(const QUuid& id, int number);

    int storedRowCount() const override { return int(m_entries.size()); }
    QUuid storedIdeaId(int row) const override { return m_entries.at(row).id; }
    void clearRows() override;
    void swapRows(int first, int second) override;
    int compareRows(int column, int first, int second) const override;

private:
    void connectListIdea();

    CitationTable m_entries;
    QStringList m_titles;
    QList<int> m_numbers;
};

} // namespace Orbel::Document
