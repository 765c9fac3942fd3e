// The embedded items' delegate: drawn as the standard one, with the sizes of
// its text rows kept while the columns are sized to their contents.
#pragma once

#include "docmanager/properties/textsizememo.h"

#include <QStyledItemDelegate>

namespace Orbel::DocMan {

class EmbeddedItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    TextSizeMemo& sizeMemo() { return m_sizeMemo; }

private:
    TextSizeMemo m_sizeMemo;
};

} // namespace Orbel::DocMan
