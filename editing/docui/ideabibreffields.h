// The rows of the reference idea editor: one per field of the idea's
// reference type, with its label, help text and stored value, edited in
// place through the delegate; every change is an undoable step on the idea.
#pragma once

#include <QAbstractTableModel>
#include <QItemDelegate>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::DocUI {

// The type whose fields an idea shows: its own, or Article while it has
// none yet (the type is written with the first edit, not on opening).
int shownRefType(const Document::IdeaNode* idea);
// Writes one field value; an idea without a type becomes an Article in the
// same undo step. Nothing for an equal value.
void writeRefFieldValue(Document::IdeaNode* idea, int field, const QVariant& value);
// Where a Ctrl-click on a field's text leads: an http, https or mailto
// address as written, a DOI ("10." and a slash) through the public
// resolver; empty for anything else.
QString refFieldLinkTarget(int field, const QString& text);

class IdeaBibRefFieldsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { FieldIdColumn = 0, FieldNameColumn = 1, DescriptionColumn = 2, ValueColumn = 3 };

    IdeaBibRefFieldsModel(Document::IdeaNode* idea, QObject* parent);
    ~IdeaBibRefFieldsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The field of a row; 0 outside the rows.
    int fieldAt(int row) const;

public slots:
    void onIdeaNodeContentsChanged();

private:
    QPointer<Document::IdeaNode> m_idea;
    int m_refType = 0;
    QList<int> m_fieldIds;
    QStringList m_labels;
    QStringList m_helpTexts;
};

class IdeaBibRefFieldsDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    IdeaBibRefFieldsDelegate(Document::IdeaNode* idea, QObject* parent);
    ~IdeaBibRefFieldsDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Orbel::DocUI
