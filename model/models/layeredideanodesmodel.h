// The ideas of one layered node against its layers: one row per idea, its
// title, kind, optionally status and lock, and a check box per layer that
// says whether the idea is visible there. The layers panel edits the ideas
// through it.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

class IdeaNode;
class LayeredNode;

class LayeredIdeaNodesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Lists the node's ideas at once, as setLayeredNode does.
    LayeredIdeaNodesModel(QObject* parent, LayeredNode* layeredNode, bool showLocked, bool showStatus);
    ~LayeredIdeaNodesModel() override;

    // Sends logMessage to the window's slot logMessage(int, QString); the
    // window lives in a later layer of the program and is not owned. None
    // only disconnects.
    void setLogWindow(QObject* window);

    LayeredNode* layeredNode() const;
    void setLayeredNode(LayeredNode* node);
    // Each resets the model and announces the check-box columns, also for an
    // unchanged value.
    void setShowLocked(bool show);
    void setShowStatus(bool show);
    bool showLocked() const { return m_showLocked; }
    bool showStatus() const { return m_showStatus; }

    // The row of the living idea with the id, or -1.
    int rowOfIdea(const QUuid& id) const;
    // The living idea of a row, or none.
    IdeaNode* ideaAt(int row) const;
    // 2 while the status column is shown, else -1.
    int statusColumn() const;
    // The locked column (while shown), then every layer column.
    QList<int> checkBoxColumns() const;
    int firstLayerColumn() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Edits go through the ideas' undoable setters; the idea's change
    // signal then resets the model. An idea is never hidden on its last
    // visible layer: that is refused with a status-bar message.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void logMessage(int flags, const QString& text);
    void checkBoxColumnsChanged(const QList<int>& columns);

public slots:
    void handleLayeredNodeDestroyed(QObject* node);
    void handleCurrentLayerChanged(int layer);
    void handleOrderLayerChanged(int layer);
    void handleLayerDeleted(int layer);
    void handleLayerInserted(int layer);
    void handleNoOfLayersChanged(int count);
    void handleLayerNameChanged(int layer, const QString& name);
    void refresh();
    void handleChildReady(const QUuid& id);
    void handleChildDeleted(const QUuid& id);
    void handleIdeaTitleChanged(const QUuid& id, const QString& title);
    void handleIdeaVisibilityChanged(const QUuid& id, int layer, bool visible);
    void handleIdeaIsLockedChanged(const QUuid& id, bool locked);
    void handleIdeaStatusChanged(const QUuid& id, int status);

private:
    void reset();
    void connectIdea(IdeaNode* idea);
    // The listed ideas that still exist, in the order they were added.
    QList<IdeaNode*> livingIdeas() const;
    int lockedColumn() const;
    // The layer a column shows, or -1.
    int layerOfColumn(int column) const;
    // Rows stop counting when an idea object goes; the views hear of it.
    void handleIdeaDestroyed();

    QPointer<LayeredNode> m_layeredNode;
    QList<QPointer<IdeaNode>> m_ideas;
    bool m_showLocked;
    bool m_showStatus;
    QPointer<QObject> m_logWindow;
};

} // namespace Orbel::Document
