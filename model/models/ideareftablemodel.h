// The table of the ideas a user can point to from the text: headings here,
// references, images and tables in the derived models. The references panel
// shows them; the document makes one of each kind and owns it.
#pragma once

#include "core/util/headingid.h"
#include "model/models/followedideas.h"

#include <QAbstractTableModel>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <optional>

class QMimeData;

namespace Orbel::Document {

class DocumentObj;
class IdeaNode;

// Rows are the listed ideas among the document node's children, sorted by
// the last sort column and order. Every per-row value lives in parallel
// lists that are always reordered together (swapRows), and every list has
// one entry per row.
//
// While inactive the model ignores the document's and the ideas' changes;
// the document activates it when its tree becomes active.
class IdeaRefTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The document is the model's parent and owner.
    explicit IdeaRefTableModel(DocumentObj* document);
    ~IdeaRefTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The node clipboard format.
    QStringList mimeTypes() const override;
    // The ideas of the indexes' rows, each once, in the node clipboard
    // format for the layer; empty data without a document or when writing
    // fails. The caller owns the result.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A stable sort inside one model reset: equal rows keep their order.
    // Column and order are stored and applied after every rebuild.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Follows the document's changes; activates the model at once when the
    // document is active already.
    void attachToDocument();
    // True rebuilds; false stops following the listed ideas and keeps the
    // rows.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    int layer() const { return m_layer; }
    void setLayer(int layer);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The id of the idea a row lists; null outside the rows.
    QUuid ideaIdAt(int row) const { return m_ids.value(row); }
    // The living idea a row lists; none outside the rows or once it is gone.
    IdeaNode* ideaAt(int row) const;

    void rebuild();
    // The document's order of the listed ideas changed, or which are listed.
    void refreshOrder();
    void refreshTitles();
    void refreshHeadingId(const QUuid& id);

public slots:
    void onIdeaListChanged(const QUuid& id, int layer);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeLevelChanged(const QUuid& id, int layer, int level);
    void onIdeaNodePriorityChanged(const QUuid& id, int layer, int priority);
    void onIdeaNodeHeadingIdChanged(const QUuid& id, int layer, const QString& headingId);
    void onIdeaTypeChanged(int kind, bool on);
    void onIdeaTypeUsesLabelChanged(int kind, bool on);
    void handleDocumentChanged(int flags);

protected:
    // Whether ideas of the kind are listed: every kind but reference, table
    // and image here.
    virtual bool acceptsIdeaType(int kind) const;
    // Whether the idea is listed: here when it is visible on the layer.
    virtual bool acceptsIdea(const IdeaNode* idea) const;
    virtual void swapRows(int first, int second);
    // Appends a row for the idea and follows its changes.
    virtual void appendIdea(IdeaNode* idea);
    virtual void clearRows();
    // The order of two rows in a column: below 0 when the first is smaller,
    // above 0 when it is greater; none for a column the model cannot sort.
    virtual std::optional<int> compareRows(int column, int first, int second) const;

    // The document, while it lives and has its document node.
    DocumentObj* liveDocument() const;
    // The row listing the id, or -1.
    int rowOfId(const QUuid& id) const { return int(m_ids.indexOf(id)); }
    // Alignment of the base's and the derived models' cells and headers.
    static QVariant leftAligned();
    static QVariant rightAligned();
    static QVariant centred();
    // The text-view colours and the settings they come from; invalid while
    // the document, its document node or its settings are missing.
    QVariant styleColour(int role) const;

    void followIdea(IdeaNode* idea);

private:
    // The idea's heading number on the layer, owned by its central idea (or
    // itself), so that sorting keeps the rows of one tree together.
    Util::HeadingId stampedHeadingId(const IdeaNode* idea) const;
    // The living, listed ideas in child order, as rebuild would list them.
    QList<IdeaNode*> listableIdeas() const;
    void stopFollowingIdeas();

    QPointer<DocumentObj> m_document;
    int m_layer = 0;
    QList<QUuid> m_ids;
    QList<Util::HeadingId> m_headingIds;
    QStringList m_titles;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_active = false;
    // Whether rows were built for the current layer; until then sorting by
    // the heading number or the title does nothing.
    bool m_filled = false;
    // The ideas whose signals reach the model.
    FollowedIdeas m_followed;
};

} // namespace Orbel::Document
