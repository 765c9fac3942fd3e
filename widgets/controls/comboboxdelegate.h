// A cell edited by choosing one of a fixed list of entries (text, icon,
// data); the cell holds the chosen entry's data.
#pragma once

#include <QIcon>
#include <QItemDelegate>
#include <QList>
#include <QString>
#include <QVariant>

namespace Orbel::UIUtil {

class ComboBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    struct Entry
    {
        QString text;
        QIcon icon;
        // An invalid value stands for the entry's position.
        QVariant data;
    };

    explicit ComboBoxDelegate(QObject* parent = nullptr);
    ~ComboBoxDelegate() override;

    void addItem(const QIcon& icon, const QString& text, const QVariant& data = QVariant());
    void addItem(const QString& text, const QVariant& data = QVariant());
    const QList<Entry>& entries() const { return m_entries; }

    // Drawn as the entry whose data the cell holds; the value as it is
    // when none does.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

signals:
    // The editor's current entry changed.
    void currentIndexChanged(int index);

public slots:
    void handleCurrentIndexChanged(int index);

private:
    // The entry's data, or its position when it has none: what the cell
    // holds when that entry is chosen.
    QVariant entryData(int position) const;

    QList<Entry> m_entries;
};

} // namespace Orbel::UIUtil
