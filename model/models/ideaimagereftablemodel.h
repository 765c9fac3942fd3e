// The image ideas visible on the layer, with their size in pixels.
#pragma once

#include "model/models/ideareftablemodel.h"

#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

// One size text per row runs beside the row lists of the base, so rows may only change through
// appendIdea, swapRows and clearRows, which handle both.
class IdeaImageRefTableModel : public IdeaRefTableModel
{
    Q_OBJECT

public:
    explicit IdeaImageRefTableModel(DocumentObj* document);
    ~IdeaImageRefTableModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    // Rebuilds the whole table while the model is active; both arguments are ignored.
    void onIdeaNodeImageSetChanged(const QUuid& id, int set);

protected:
    bool acceptsIdeaType(int kind) const override;
    void swapRows(int first, int second) override;
    void appendIdea(IdeaNode* idea) override;
    void clearRows() override;
    // Handles the size column itself; an empty result from the base marks a column that cannot be
    // sorted.
    std::optional<int> compareRows(int column, int first, int second) const override;

private:
    // "width x height".
    QStringList m_dimensions;
};

} // namespace Orbel::Document
