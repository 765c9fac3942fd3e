// The table ideas visible on the layer, with their numbers of columns and
// rows.
#pragma once

#include "model/models/ideareftablemodel.h"

#include <QList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

class IdeaTableRefTableModel : public IdeaRefTableModel
{
    Q_OBJECT

public:
    explicit IdeaTableRefTableModel(DocumentObj* document);
    ~IdeaTableRefTableModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    void onIdeaNodeTableSetChanged(const QUuid& id, int set);

protected:
    bool acceptsIdeaType(int kind) const override;
    void swapRows(int first, int second) override;
    void appendIdea(IdeaNode* idea) override;
    void clearRows() override;
    std::optional<int> compareRows(int column, int first, int second) const override;

private:
    // 0 and 0 for an idea without a live table.
    QList<int> m_columnCounts;
    QList<int> m_rowCounts;
};

} // namespace Orbel::Document
