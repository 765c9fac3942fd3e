/*
 * Lets a cell be edited by picking from a fixed list of entries while the model holds just the
 * picked entry's data. Painting looks the cell's value up in the entries; an editor is filled with
 * the same values as user-role data, so loading it is a search and committing it a plain read
 * back. Both sides take their values from entryData, which must give the same answer for an entry
 * throughout. An open editor holds a copy of the entries, so one added later shows up only in the
 * next editor.
 */
#include "widgets/controls/comboboxdelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace Orbel::UIUtil {

ComboBoxDelegate::ComboBoxDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

ComboBoxDelegate::~ComboBoxDelegate() = default;

void ComboBoxDelegate::addItem(const QIcon& icon, const QString& text, const QVariant& data)
{
    m_entries.append(Entry{ text, icon, data });
}

void ComboBoxDelegate::addItem(const QString& text, const QVariant& data)
{
    m_entries.append(Entry{ text, QIcon(), data });
}

QVariant ComboBoxDelegate::entryData(int position) const
{
    const QVariant& data = m_entries.at(position).data;
    // An entry without data counts by its place: the third one added yields 2. Adding entries in
    // another order therefore changes what stored cells mean.
    return data.isValid() ? data : QVariant(position);
}

void ComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    for (int i = 0; i < m_entries.size(); ++i) {
        // The first match wins. If entry 0 carries the data 1 and entry 1 has none, both yield 1
        // and entry 0 is drawn.
        if (entryData(i) == value) {
            QStyleOptionViewItem item(option);
            // The style reserves room for the icon only when this feature is set.
            item.features |= QStyleOptionViewItem::HasDecoration;
            item.text = m_entries.at(i).text;
            item.icon = m_entries.at(i).icon;
            QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, nullptr);
            return;
        }
    }
    // A value that no entry holds shows as it is.
    QItemDelegate::paint(painter, option, index);
}

QWidget* ComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        if (entry.icon.isNull())
            box->addItem(entry.text, entryData(i));
        else
            box->addItem(entry.icon, entry.text, entryData(i));
    }
    // Connected after filling, because the first item added to an empty combo moves its index from
    // -1 to 0 and would be reported as a change.
    connect(box, &QComboBox::currentIndexChanged, this, &ComboBoxDelegate::handleCurrentIndexChanged,
            Qt::UniqueConnection);
    return box;
}

void ComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A value that no entry holds gives -1, which leaves the editor without a current entry.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentIndex(box->findData(index.data(Qt::EditRole), Qt::UserRole,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentData(Qt::UserRole), Qt::EditRole);
}

void ComboBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void ComboBoxDelegate::handleCurrentIndexChanged(int index)
{
    emit currentIndexChanged(index);
}

} // namespace Orbel::UIUtil
