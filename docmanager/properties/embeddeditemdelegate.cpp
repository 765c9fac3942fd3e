/*
 * Answers size hints through a memo, handing it the standard calculation as a callable.
 */
#include "docmanager/properties/embeddeditemdelegate.h"

namespace Orbel::DocMan {

QSize EmbeddedItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Qualified with the base class, as a plain sizeHint call would recurse into this override.
    return m_sizeMemo.sizeOf(option, index, [&] { return QStyledItemDelegate::sizeHint(option, index); });
}

} // namespace Orbel::DocMan
