// Paste onto the map and onto the selected ideas: the clipboard's data is
// only sorted by kind here; copied ideas are merged by the canvas's node
// paste, every other kind goes to one of the canvas's insertion routines.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/ops/operationstack.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/util/pathutils.h"
#include "media/icons/icondatabase.h"
#include "media/images/svgx.h"
#include "media/markup/clipboardfragments.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/clipboardcontent.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/csvmimedata.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "widgets/dialogs/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace Orbel::MMView {

namespace {

const QString svgFormat = QStringLiteral("image/svg");
const QString svgXmlFormat = QStringLiteral("image/svg+xml");
const QString svgxFormat = QStringLiteral("image/svgx");

// The SVG document the data offers as a drawing, or nothing.
QByteArray offeredSvg(const QMimeData* data)
{
    if (data->hasFormat(svgFormat))
        return data->data(svgFormat);
    if (data->hasFormat(svgXmlFormat))
        return data->data(svgXmlFormat);
    if (data->hasFormat(svgxFormat))
        return UIUtil::svgxToSvg(data->data(svgxFormat));
    return {};
}

bool offersSvg(const QMimeData* data)
{
    return data->hasFormat(svgFormat) || data->hasFormat(svgXmlFormat) || data->hasFormat(svgxFormat);
}

// Half away from zero, as whole scene coordinates.
QPoint roundedPoint(const QPointF& point)
{
    return QPoint(int(std::round(point.x())), int(std::round(point.y())));
}

QIcon namedIcon(const QString& name)
{
    return IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->icon(name) : QIcon();
}

// Whether every idea of the node data is of a kind the layer type admits.
// A Normal layer admits all, so only the special layers read the data here;
// data that does not read is left to the paste, which reports it.
bool nodesFitLayerType(const QMimeData* data, int layerType)
{
    if (layerType == Global::Enums::NormalLayer)
        return true;
    auto scratch = std::make_unique<Document::Node>();
    bool fits = true;
    if (Document::readNodesFromMimeData(data, scratch.get(), nullptr, 2)) {
        for (Document::Node* node : scratch->childNodes()) {
            const Document::IdeaNode* idea = Document::ideaNodeCast(node);
            if (idea && !Document::LayeredNode::isIdeaTypeAllowed(layerType, idea->ideaType())) {
                fits = false;
                break;
            }
        }
    }
    scratch.release()->deleteLater();
    return fits;
}

const QMimeData* clipboardData()
{
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

} // namespace

bool MindmapViewImpl::canPasteMimeData(const QMimeData* data) const
{
    if (isReadOnly() || !data)
        return false;
    // Whatever the paste takes opens the Paste command, also a picture, a
    // drawing, a table or HTML offered on its own, as another program may
    // offer it.
    return Canvas::offersPastableContent(data) || hasCsvMimeData(data);
}

QList<EditMan::EditView::PasteOption> MindmapViewImpl::pasteOptions(const QMimeData* data) const
{
    QList<PasteOption> options;
    if (!data)
        return options;
    if (data->hasImage())
        options.append({ 0, true, tr("Image"), namedIcon(QStringLiteral("image")) });
    if (data->hasUrls()) {
        const bool one = data->urls().size() == 1;
        options.append({ 1, true, one ? tr("Hyperlink") : tr("Hyperlinks"), namedIcon(QStringLiteral("hyperlink")) });
        options.append({ 2, false, one ? tr("Bibliographic Reference") : tr("Bibliographic References"),
                         namedIcon(QStringLiteral("bibref")) });
    }
    return options;
}

void MindmapViewImpl::editPaste(const QMimeData* data)
{
    if (!data || !m_documentNode || !m_canvas)
        return;
    bool ontoIdeas = m_documentNode->selectionCount() > 0;
    forEachSelected(m_documentNode.data(), [&ontoIdeas](Document::Node* node) {
        if (Document::linkNodeCast(node))
            ontoIdeas = false;
        return ontoIdeas;
    });
    if (ontoIdeas) {
        const ClipboardContent content(data);
        ontoIdeas = content.hasImage || content.hasPicture || content.urlIsImage || content.hasBuiltinShape;
    }
    if (ontoIdeas) {
        // Each selected idea's item takes the data in turn; once one refuses,
        // the data goes to the middle of the map instead.
        QList<QPointer<Document::IdeaNode>> ideas;
        for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data()))
            ideas.append(idea);
        bool allTook = true;
        for (const QPointer<Document::IdeaNode>& idea : std::as_const(ideas)) {
            CanvasIdeaNode* item = idea && m_canvas ? m_canvas->canvasItemForId(idea.data()) : nullptr;
            // A locked idea, or a map that takes no edits, refuses as the
            // item's own drop does.
            if (!item || isReadOnly() || idea->isLocked() || !item->dropMimeData(data)) {
                allTook = false;
                break;
            }
        }
        if (allTook)
            return;
    }
    pasteAtViewCentre();
}

void MindmapViewImpl::pasteAtViewCentre()
{
    if (!m_canvas)
        return;
    QPointF centre;
    if (m_canvasView && m_canvasView->viewport()) {
        const QWidget* viewport = m_canvasView->viewport();
        centre = m_canvasView->mapToScene(QPoint(viewport->width() / 2, viewport->height() / 2));
    }
    // Without a free spot the paste lands on the middle itself.
    QPoint spot = centre.toPoint();
    m_canvas->findFreeSpot(int(centre.x()), int(centre.y()), 0, spot);
    editPasteAtPos(roundedPoint(QPointF(spot)));
}

void MindmapViewImpl::editPasteAtPos(const QMimeData* /*data*/)
{
    if (!m_canvasView)
        return;
    editPasteAtPos(roundedPoint(m_canvasView->mapToScene(m_contextMenuPos)));
}

void MindmapViewImpl::editPasteAtPos(const QPoint& scenePoint)
{
    if (!m_canvas || !m_canvasView || !documentObj() || !m_documentNode || isReadOnly())
        return;
    const QMimeData* data = clipboardData();
    if (!data)
        return;
    m_canvas->closeAllTitleEdits();
    pasteMimeDataAt(data, scenePoint);
}

void MindmapViewImpl::pasteMimeDataAt(const QMimeData* data, const QPoint& scenePoint)
{
    if (!data || !m_canvas || !m_documentNode || isReadOnly())
        return;
    const QPointF at(scenePoint);
    if (Document::canReadNodesFromMimeData(data)) {
        pasteIdeaNodesAt(data, at);
        return;
    }
    // Bibliographic references wait for the reference readers.
    QList<QStringList> rows;
    if (hasCsvMimeData(data) && csvRowsFromMimeData(data, &rows)) {
        m_canvas->insertCsvTable(rows, at);
        return;
    }
    if (offersSvg(data)) {
        m_canvas->insertSvgIdea(QString::fromUtf8(offeredSvg(data)), at,
                                ClipboardContent::pictureNameFrom(data->text()), -1);
        return;
    }
    if (data->hasHtml()) {
        const QString html = data->html();
        const QPair<QImage, QString> embedded = UIUtil::dataUriImageFromHtmlFragment(html);
        if (!embedded.first.isNull()) {
            m_canvas->insertImageAt(embedded.first, at, 1, embedded.second, false, false);
            return;
        }
        const QPair<QUrl, QString> image = UIUtil::imageUrlFromHtmlFragment(html);
        if (!image.first.isEmpty()) {
            m_canvas->insertUrls({ image.first }, at, { image.second });
            return;
        }
        const QPair<QUrl, QString> anchor = UIUtil::anchorUrlFromHtmlFragment(html);
        if (anchor.first.isValid() && !anchor.second.isEmpty()) {
            m_canvas->insertUrls({ anchor.first }, at, { anchor.second });
            return;
        }
        QTextDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText();
        if (!text.isEmpty())
            m_canvas->insertText(text, at);
        return;
    }
    // Only a picture the checked reader takes is pasted; a damaged or
    // oversized one leaves the addresses or text offered with it.
    const ClipboardContent content(data);
    if (content.hasImage) {
        m_canvas->insertImageAt(content.image, at, 1, QString(), false, true);
        return;
    }
    if (data->hasUrls()) {
        m_canvas->insertUrls(data->urls(), at, {});
        return;
    }
    if (data->hasText())
        m_canvas->insertText(data->text(), at);
}

void MindmapViewImpl::pasteIdeaNodesAt(const QMimeData* data, const QPointF& scenePoint)
{
    const int layer = currentLayer();
    const int layerType = m_documentNode->layerType(layer);
    if (!m_documentNode->canPasteOnLayer(layer, data) || !nodesFitLayerType(data, layerType)) {
        UIUtil::MessageBox::warning(
            nullptr, tr("Failed to create Idea"),
            tr("Some of the ideas being pasted were the wrong type for a \"%1\" layer.")
                .arg(Global::Enums::layerTypeDisplayName(layerType)));
        return;
    }
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    const OrbelUtil::OperationStack* stack = operationStack();
    const int stepsBefore = stack ? stack->count() : -1;
    const int indexBefore = stack ? stack->index() : -1;
    // One scene update and one selection notice for the whole merge.
    beginCanvasUpdate();
    beginSelectionChange();
    m_canvas->pasteNodesAt(data, scenePoint, false);
    endSelectionChange();
    endCanvasUpdate();
    // The node paste leaves no step when the data does not read.
    if (stack && stack->count() == stepsBefore && stack->index() == indexBefore)
        emit logMessage(2048, tr("The pasted ideas could not be read."));
}

// --- Shapes onto the selected ideas ---

void MindmapViewImpl::pasteOntoSelectedIdeas()
{
    if (const QMimeData* data = clipboardData())
        pasteOntoSelectedIdeas(data);
}

void MindmapViewImpl::pasteOntoSelectedIdeas(const QMimeData* data)
{
    if (!data)
        return;
    std::unique_ptr<ShapeLib::Shape> shape;
    if (offersSvg(data)) {
        shape.reset(ShapeLib::ShapesFactory::createPictureShape(offeredSvg(data),
                                                                ClipboardContent::pictureNameFrom(data->text())));
    } else if (const ClipboardContent content(data); content.hasImage) {
        auto* picture = new ShapeLib::ShapeImage(QUuid());
        picture->setName(tr("image"));
        picture->setImage(content.image);
        shape.reset(picture);
    } else if (data->hasUrls()) {
        const QUrl first = data->urls().constFirst();
        if (!first.isLocalFile())
            return;
        const QString path = QFileInfo(first.toLocalFile()).absoluteFilePath();
        const QFileInfo file(path);
        if (!file.isFile() || file.size() > ClipboardContent::maxLoadedFileBytes || !Util::isReadableFile(path))
            return;
        shape.reset(ShapeLib::ShapesFactory::loadShapeFile(path));
    }
    if (!shape)
        return;
    Canvas::prepareAsIdeaIcon(*shape);
    applyShapeToSelectedIdeas(shape.get(), false);
}

void MindmapViewImpl::pasteImageOntoSelectedIdeas(const QImage& image)
{
    ShapeLib::ShapeImage shape{ QUuid() };
    shape.setName(tr("image"));
    shape.setImage(image);
    applyShapeToSelectedIdeas(&shape, true);
}

void MindmapViewImpl::pasteSVGOntoSelectedIdeas(const QByteArray& svg, const QString& shapeName)
{
    const std::unique_ptr<ShapeLib::Shape> shape(ShapeLib::ShapesFactory::createPictureShape(svg, shapeName));
    applyShapeToSelectedIdeas(shape.get(), false);
}

void MindmapViewImpl::applyShapeToSelectedIdeas(const ShapeLib::Shape* shape, bool keepTitleLocation)
{
    if (!shape || !commandAllowed())
        return;
    CommandFrame frame(this, tr("paste image"), CommandFrame::CanvasUpdate);
    applyToSelected(
        frame, m_documentNode.data(),
        [shape, keepTitleLocation](Document::IdeaNode* idea) {
            idea->setShape(shape, keepTitleLocation);
            if (!keepTitleLocation && !idea->title().isEmpty())
                idea->setTitleLocation(1);
        },
        passOver);
    frame.reportLocked(CommandFrame::IdeaFamily);
}

} // namespace Orbel::MMView
