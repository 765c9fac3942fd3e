// A row for a picture used as an idea icon (an image shape among the
// document's resources).
#pragma once

#include "docmanager/properties/embeddedlistviewitem.h"
#include "shapes/shapeimage.h"

#include <QPointer>

namespace Orbel::DocMan {

class EmbeddedShapeImageItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    // None without a tree or a shape. The document is the one whose
    // resources hold the shape; maxIconSize the largest idea icon side.
    static EmbeddedShapeImageItem* create(QTreeWidget* tree, ShapeLib::ShapeImage* shape, int maxIconSize,
                                          Document::DocumentObj* doc);
    ~EmbeddedShapeImageItem() override;

    ShapeLib::ShapeImage* shape() const { return m_shape.data(); }
    int maxIconSize() const { return m_maxIconSize; }

    bool canSave() const override;
    void save(QWidget* parent) override;
    bool canReplace() const override;
    void replace(QWidget* parent) override;
    bool canClip() const override;
    bool canAdjust() const override;
    // The shape's own changes record no operation: the document is marked
    // changed after each, so that closing asks.
    void clip() override;
    void adjust() override;

protected:
    Document::DocumentObj* document() const override;

private:
    EmbeddedShapeImageItem(ShapeLib::ShapeImage* shape, int maxIconSize,
                           Document::DocumentObj* doc);
    void refreshImage();

    QPointer<ShapeLib::ShapeImage> m_shape;
    int m_maxIconSize = 0;
    QPointer<Document::DocumentObj> m_doc;
};

} // namespace Orbel::DocMan
