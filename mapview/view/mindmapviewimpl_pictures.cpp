// The map view's answers to the managers that take pictures of the map or
// hand it finished material: the whole-map image, picture and HTML image map
// of the view frame, the print manager's pages and settings, the clipart
// panel's shapes, images and drawings, and the reference manager's new
// reference idea.
#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QRectF>
#include <QVector2D>

#include <memory>

namespace Orbel::MMView {

namespace {

// Qt's fuzzy comparison of lengths: relative for non-zero values, absolute
// against zero.
bool sameLength(double a, double b)
{
    if (qFuzzyIsNull(a) || qFuzzyIsNull(b))
        return qFuzzyIsNull(a - b);
    return qFuzzyCompare(a, b);
}

// A clipart file's name without its last suffix.
QString titleFromName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

// --- View-frame pictures ---

QImage MindmapViewImpl::image(const QSize& bound)
{
    return m_canvas ? m_canvas->mapImage(bound) : QImage();
}

QPicture MindmapViewImpl::picture(bool /*flag*/)
{
    QPicture picture;
    if (!m_canvas)
        return picture;
    const QRectF area = m_canvas->sceneRect();
    QPainter painter(&picture);
    m_canvas->render(&painter, QRectF(0, 0, int(area.width()), int(area.height())), area, Qt::KeepAspectRatio);
    painter.end();
    return picture;
}

QString MindmapViewImpl::exportText()
{
    if (!m_canvas || !m_documentSettings || !m_documentSettings->webExportStyle())
        return {};
    return m_canvas->imageMapHtml();
}

// --- Printing ---

QList<QPicture> MindmapViewImpl::pages(const QRect& pageRect, bool /*withAllTitles*/, QProgressDialog* /*progress*/)
{
    if (!m_canvas || !m_canvasView)
        return {};
    QPicture page;
    // Printed on the paper, without the canvas colour and without the
    // selection's marks.
    m_canvas->setBackgroundBrush(Qt::transparent);
    m_canvas->setIdeasRenderingForOutput(true);
    {
        QPainter painter(&page);
        const QRect source = m_canvasView->mapFromScene(m_canvas->sceneRect()).boundingRect();
        m_canvasView->render(&painter, QRectF(pageRect), source, Qt::KeepAspectRatio);
    }
    m_canvas->setIdeasRenderingForOutput(false);
    m_canvas->updateBackground();
    return { page };
}

UIUtil::PrintSettings* MindmapViewImpl::printSettings() const
{
    Document::DocumentPrintSettings* settings = m_documentSettings ? m_documentSettings->printSettings().data()
                                                                   : nullptr;
    if (!settings)
        return nullptr;
    const QRectF scene = m_canvas ? m_canvas->sceneRect() : QRectF();
    if (settings->isSceneSizeKnown() && sameLength(settings->sceneWidth(), scene.width())
        && sameLength(settings->sceneHeight(), scene.height()))
        return settings;
    settings->setPageOrientation(UIUtil::PrinterEnums::PageOrientation(preferredOrientation()));
    settings->setSceneSize(scene.width(), scene.height());
    return settings;
}

QString MindmapViewImpl::documentName() const
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    return document ? document->caption() : QString();
}

void MindmapViewImpl::logPrintMessage(int level, const QString& text)
{
    emitLogMessage(level, text);
}

int MindmapViewImpl::preferredOrientation() const
{
    if (!m_canvas)
        return UIUtil::PrinterEnums::Portrait;
    const QRectF scene = m_canvas->sceneRect();
    return scene.width() > scene.height() ? UIUtil::PrinterEnums::Landscape : UIUtil::PrinterEnums::Portrait;
}

// --- Clipart ---

void MindmapViewImpl::currentShape(QUuid& id, QStringList& definition) const
{
    const ShapeLib::Shape* shape = currentShape();
    id = shape ? shape->id() : QUuid();
    definition = ShapeLib::ShapesFactory::shapeToStringList(shape);
}

void MindmapViewImpl::shapeSelected(const QUuid& id, const QStringList& definition)
{
    setShape(id, definition);
}

void MindmapViewImpl::shapeChosen(const QUuid& id, const QStringList& definition)
{
    if (!m_canvas || !commandAllowed())
        return;
    // The selected ideas take only a shape known by its id.
    if (m_documentNode->selectionCount() > 0) {
        setShape(id, QStringList());
        return;
    }
    const ShapeLib::Shape* shape = findShape(id, definition);
    std::unique_ptr<ShapeLib::Shape> made;
    if (!shape && !definition.isEmpty() && ShapeLib::ShapesFactory::hasInstance()) {
        made.reset(ShapeLib::ShapesFactory::Instance()->createShapeFromStringList(definition));
        shape = made.get();
    }
    if (shape)
        m_canvas->insertShapeIdea(shape, viewCentreScenePoint(), QString());
    closeTitleEdits();
}

void MindmapViewImpl::imageChosen(const QString& name, const QImage& image)
{
    if (!m_canvas || !commandAllowed())
        return;
    if (m_documentNode->selectionCount() > 0) {
        pasteImageOntoSelectedIdeas(image);
        return;
    }
    m_canvas->insertImageAt(image, viewCentreScenePoint(), 1, titleFromName(name), false, false);
    closeTitleEdits();
}

void MindmapViewImpl::svgChosen(const QString& name, const QByteArray& svg)
{
    if (!commandAllowed())
        return;
    if (m_documentNode->selectionCount() > 0) {
        pasteSVGOntoSelectedIdeas(svg, name);
        return;
    }
    if (!m_canvas)
        return;
    m_canvas->insertSvgIdea(QString::fromUtf8(svg), viewCentreScenePoint(), titleFromName(name), 1);
    closeTitleEdits();
}

// --- References ---

QUuid MindmapViewImpl::addReferenceIdea()
{
    // Refused before the step opens: a refused idea would leave it empty.
    if (!m_canvas || !m_canvasNode || !commandAllowed())
        return {};
    const int layer = currentLayer();
    QPointF start = m_canvasNode->canvasRect(layer).center();
    if (m_documentNode->selectionCount() > 0) {
        if (const Document::IdeaNode* selected = firstSelectedIdea()) {
            const UIUtil::Vec2D at = selected->position(layer);
            start = QPointF(at.x, at.y);
        }
    }
    const UIUtil::Vec2D spot =
        m_canvasNode->findFreePosition(layer, QVector2D(start), 100.0, UIUtil::Vec2D(1.0, 0.0));
    // The new idea and its title are one step for the user to undo; the
    // step closes before the idea's editor opens.
    QPointer<Document::IdeaNode> idea;
    {
        const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(
            QCoreApplication::translate("Orbel::Document::IdeaNode", "add bibliography reference idea"));
        idea = m_canvas->createReferenceIdeaAtViewPos(m_canvas->mapTo3D(QPointF(spot.x, spot.y)));
        if (!idea)
            return {};
        idea->setTitle(tr("[Reference Title]"));
    }
    if (!idea || !m_canvas)
        return {};
    idea->doAction(layer, m_canvas->containerId());
    return idea->id();
}

} // namespace Orbel::MMView
