/*
 * Shows one canvas layer's background picture as a tree row and lets the user save it to a file or
 * replace it. The canvas is held by a QPointer, so once it is deleted document() gives null and
 * save and replace do nothing.
 */
#include "docmanager/properties/embeddedcanvasbackgrounditem.h"

#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"

namespace Orbel::DocMan {

EmbeddedCanvasBackgroundItem* EmbeddedCanvasBackgroundItem::create(QTreeWidget* tree, Document::CanvasNode* canvas,
                                                                   int layer)
{
    if (!tree || !canvas)
        return nullptr;
    return added(tree, new EmbeddedCanvasBackgroundItem(canvas, layer));
}

EmbeddedCanvasBackgroundItem::EmbeddedCanvasBackgroundItem(Document::CanvasNode* canvas, int layer)
    : EmbeddedListViewItem(tr("Image"), true, tr("Background Image"), 0, tr("Ideamap background image"))
    , m_canvas(canvas)
    , m_layer(layer)
{
    // Replaces the size of 0 passed to the base with the picture's real byte count and dimensions.
    setImage(canvas->image(layer));
}

EmbeddedCanvasBackgroundItem::~EmbeddedCanvasBackgroundItem() = default;

Document::DocumentObj* EmbeddedCanvasBackgroundItem::document() const
{
    return m_canvas ? m_canvas->document() : nullptr;
}

bool EmbeddedCanvasBackgroundItem::canSave() const
{
    return bool(m_canvas);
}

void EmbeddedCanvasBackgroundItem::save(QWidget* parent)
{
    if (canSave())
        saveImageAs(parent, m_canvas->image(m_layer), tr("image"));
}

bool EmbeddedCanvasBackgroundItem::canReplace() const
{
    return bool(m_canvas);
}

void EmbeddedCanvasBackgroundItem::replace(QWidget* parent)
{
    if (!canReplace())
        return;
    const QImage image = chooseImageFile(parent);
    // The canvas is tested again because it may be deleted while the file dialog is open. A null
    // image means a cancelled dialog or an unreadable file, and the old picture stays.
    if (image.isNull() || !m_canvas)
        return;
    m_canvas->setImage(m_layer, image);
    // Read back from the canvas, so the row shows what the model now holds.
    setImage(m_canvas->image(m_layer));
}

} // namespace Orbel::DocMan
