/*
 * Shows an idea icon's picture as a row and sends edits straight to the shape that owns it. The
 * row holds guarded pointers to shape and document, so whether an action is allowed depends on the
 * shape still being alive when asked. An edit changes the shape, marks the document and then reads
 * the preview again, so the row shows what the shape now holds.
 */
#include "docmanager/properties/embeddedshapeimageitem.h"

#include "model/document/documentobj.h"
#include "shapes/shapeimage.h"

namespace Orbel::DocMan {

EmbeddedShapeImageItem* EmbeddedShapeImageItem::create(QTreeWidget* tree, ShapeLib::ShapeImage* shape,
                                                       int maxIconSize, Document::DocumentObj* doc)
{
    if (!tree || !shape)
        return nullptr;
    return added(tree, new EmbeddedShapeImageItem(shape, maxIconSize, doc));
}

// The base's arguments already read the shape, so it must not be null here; create() sees to that.
EmbeddedShapeImageItem::EmbeddedShapeImageItem(ShapeLib::ShapeImage* shape, int maxIconSize,
                                               Document::DocumentObj* doc)
    : EmbeddedListViewItem(shape->longName(), true, tr("Idea Icon"), 0, shape->displayName())
    , m_shape(shape)
    , m_maxIconSize(maxIconSize)
    , m_doc(doc)
{
    // The base was given size 0; this call fills the size in along with the picture.
    setImage(shape->previewImage());
}

EmbeddedShapeImageItem::~EmbeddedShapeImageItem() = default;

Document::DocumentObj* EmbeddedShapeImageItem::document() const
{
    return m_doc.data();
}

void EmbeddedShapeImageItem::refreshImage()
{
    if (m_shape)
        setImage(m_shape->previewImage());
}

bool EmbeddedShapeImageItem::canSave() const
{
    return bool(m_shape);
}

void EmbeddedShapeImageItem::save(QWidget* parent)
{
    if (canSave())
        saveImageAs(parent, m_shape->previewImage(), m_shape->displayName());
}

bool EmbeddedShapeImageItem::canReplace() const
{
    return bool(m_shape);
}

void EmbeddedShapeImageItem::replace(QWidget* parent)
{
    if (!canReplace())
        return;
    const QImage image = chooseImageFile(parent);
    // The shape may be deleted while the prompt is open, so the guarded pointer is tested again.
    if (image.isNull() || !m_shape)
        return;
    m_shape->setImage(image);
    markDocumentChanged();
    refreshImage();
}

bool EmbeddedShapeImageItem::canClip() const
{
    return bool(m_shape);
}

bool EmbeddedShapeImageItem::canAdjust() const
{
    // Without a largest icon size there is nothing to fit into.
    return m_shape && m_maxIconSize > 0;
}

void EmbeddedShapeImageItem::clip()
{
    if (!canClip())
        return;
    const QImage before = m_shape->previewImage();
    m_shape->makeBackgroundTransparent();
    // Pictures are compared by content: a clip that alters nothing leaves the document unmarked.
    if (m_shape->previewImage() != before)
        markDocumentChanged();
    refreshImage();
}

void EmbeddedShapeImageItem::adjust()
{
    if (!canAdjust())
        return;
    const QImage before = m_shape->previewImage();
    m_shape->limitImageSize(true, m_maxIconSize, false);
    if (m_shape->previewImage() != before)
        markDocumentChanged();
    refreshImage();
}

} // namespace Orbel::DocMan
