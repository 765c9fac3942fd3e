// The word-count tree's delegate: only a spin box's value (the required
// word count of a central idea) is written back; other editors change
// nothing.
#pragma once

#include <QItemDelegate>
#include <QPointer>

class QTreeView;

namespace Orbel::DocMan {

class EditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit EditorDelegate(QTreeView* tree);

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QPointer<QTreeView> m_tree;
};

} // namespace Orbel::DocMan
