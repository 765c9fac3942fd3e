// A row for the background picture of one layer of the map's canvas.
#pragma once

#include "docmanager/properties/embeddedlistviewitem.h"
#include "model/node/canvasnode.h"

#include <QPointer>

namespace Orbel::DocMan {

class EmbeddedCanvasBackgroundItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    // None without a tree or a canvas.
    static EmbeddedCanvasBackgroundItem* create(QTreeWidget* tree, Document::CanvasNode* canvas, int layer);
    ~EmbeddedCanvasBackgroundItem() override;

    int layer() const { return m_layer; }

    bool canSave() const override;
    void save(QWidget* parent) override;
    bool canReplace() const override;
    void replace(QWidget* parent) override;

protected:
    Document::DocumentObj* document() const override;

private:
    EmbeddedCanvasBackgroundItem(Document::CanvasNode* canvas, int layer);

    QPointer<Document::CanvasNode> m_canvas;
    int m_layer = 0;
};

} // namespace Orbel::DocMan
