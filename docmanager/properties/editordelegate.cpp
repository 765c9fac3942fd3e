/*
 * Writes a spin box's number into the model when editing ends and ignores any other editor.
 */
#include "docmanager/properties/editordelegate.h"

#include <QAbstractItemModel>
#include <QSpinBox>
#include <QTreeView>

namespace Orbel::DocMan {

EditorDelegate::EditorDelegate(QTreeView* tree)
    : QItemDelegate(tree)
    , m_tree(tree)
{
}

void EditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* spinBox = qobject_cast<QSpinBox*>(editor);
    if (!spinBox || !model)
        return;
    // Text still being typed becomes the value first; otherwise value() could return the old
    // number.
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
}

} // namespace Orbel::DocMan
