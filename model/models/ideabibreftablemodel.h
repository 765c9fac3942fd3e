// The reference ideas of a document with their author, title, type, date
// and DOI.
#pragma once

#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/models/ideareftablemodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

// Lists the reference ideas of every layer; the text columns sort by their
// text, case-sensitively, and the date by year, then month, both as text.
class IdeaBibRefTableModel : public IdeaRefTableModel
{
    Q_OBJECT

public:
    explicit IdeaBibRefTableModel(DocumentObj* document);
    ~IdeaBibRefTableModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    void onIdeaNodeRefTypeChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::RefType type);
    void onIdeaNodeRefFieldValueChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::FieldType field,
                                        const QVariant& value);

protected:
    bool acceptsIdeaType(int kind) const override;
    bool acceptsIdea(const IdeaNode* idea) const override;
    void swapRows(int first, int second) override;
    void appendIdea(IdeaNode* idea) override;
    void clearRows() override;
    std::optional<int> compareRows(int column, int first, int second) const override;

private:
    QStringList m_authors;
    QStringList m_workTitles;
    QStringList m_years;
    QStringList m_months;
    QStringList m_dois;
    QStringList m_typeLabels;
    QList<BibRefLib::BibRefStruct> m_records;
};

} // namespace Orbel::Document
