#include "mapview/items/canvastitleedit.h"

#include "widgets/anim/variantanimation.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneWheelEvent>
#include <QMenu>

namespace Orbel::MMView {

namespace {

CanvasTitleEditFactory titleEditFactory = nullptr;

} // namespace

void setCanvasTitleEditFactory(CanvasTitleEditFactory factory)
{
    titleEditFactory = factory;
}

CanvasTitleEditFactory canvasTitleEditFactory()
{
    return titleEditFactory;
}

CanvasTitleEdit::CanvasTitleEdit(CanvasStateRoot* root, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
    , CanvasState(root)
    , m_zoomAnimation(new UIUtil::VariantAnimation(this))
{
    // In front of everything while open; stacking values stay within the
    // range the background items use, so they keep their precision.
    setZValue(1e7);
    connect(m_zoomAnimation, &QVariantAnimation::valueChanged, this, &CanvasTitleEdit::handleZoomAnimationChanged,
            Qt::UniqueConnection);
    m_zoomAnimation->setDuration(200);
}

CanvasTitleEdit::~CanvasTitleEdit()
{
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

void CanvasTitleEdit::setEditZoom(double factor)
{
    if (!(factor <= 1.0) || factor <= 0.0)
        return;
    m_zoomAnimation->stop();
    m_zoomAnimation->setStartValue(1.0 / m_zoomFactor);
    m_zoomAnimation->setEndValue(1.0 / factor);
    m_zoomAnimation->start();
    m_zoomFactor = factor;
}

QRectF CanvasTitleEdit::boundingRect() const
{
    return QGraphicsProxyWidget::boundingRect().adjusted(-10, -10, 10, 10);
}

void CanvasTitleEdit::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (event)
        event->ignore();
}

void CanvasTitleEdit::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!event)
        return;
    QMenu* menu = createContextMenu(event->pos().toPoint());
    if (!menu) {
        QGraphicsProxyWidget::contextMenuEvent(event);
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->move(event->screenPos());
    menu->show();
    event->accept();
}

void CanvasTitleEdit::dispose()
{
    deleteLater();
}

void CanvasTitleEdit::handleZoomAnimationChanged(const QVariant& value)
{
    bool ok = false;
    const double scale = value.toDouble(&ok);
    if (ok)
        setScale(scale);
}

} // namespace Orbel::MMView
