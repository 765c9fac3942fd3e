// Content from outside inserted onto a small map in an offscreen canvas: the
// first byte picks the entry (text as one idea or as ideas, a table as ideas,
// a drawing, a dropped file of a chosen kind, data dropped onto an idea), the
// rest is the content. The run stops on a crash, on a scene rectangle that is
// no number, or when undoing every step does not give back the node count the
// map started with.
#include "core/util/textcsv.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

// One NaN or infinity among the four numbers is enough to fail the whole rectangle, so each is
// tested on its own.
bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

// Indexed by the second input byte modulo the array length, 7 here: byte 9 gives 9 % 7 = 2, "gif".
// Adding or reordering entries changes which kind a stored input reaches.
const char* const suffixes[] = { "svg", "svgx", "gif", "png", "shape", "builtinshape", "txt" };
// Picked the same way as the suffixes. "file" is no MIME type but a marker: the drop then carries
// the URL of a written file instead of raw data.
const char* const formats[] = { "image/svg", "image/svg+xml", "image/svgx", "image/png", "builtinshape", "text/plain",
                                "file" };

// Plays a whole drag as enter, move and drop at one point. sendEvent delivers at once, so the
// caller's data need only live until this returns. The events borrow the data and do not delete
// it.
void dropOnto(MMView::CanvasView& view, const QPointF& scenePoint, QMimeData* data)
{
    QWidget* viewport = view.viewport();
    // Drag events carry positions in viewport coordinates, so the scene point is converted through
    // the view's current transform and scroll position.
    const QPoint at = view.mapFromScene(scenePoint);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent moved(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &moved);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startMapServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const int entry = std::uint8_t(bytes.at(0)) % 6;
    const int choice = std::uint8_t(bytes.at(1));
    // Only entries 4 and 5 use the second byte as a choice, so their content starts at index 2.
    // For 0 to 3 that byte is already content. A first byte of 10 gives entry 4; with just two
    // bytes of input its file is empty.
    const QByteArray rest = bytes.mid(entry >= 4 ? 2 : 1);

    auto document = std::make_unique<Document::DocumentObj>();
    Document::IdeaNode* child = Fuzz::makeRootAndChild(document.get());
    Document::LayeredNode* map = document->documentNode();
    // Counted before the insertion, as the baseline for the comparison after the undo.
    const int nodesBefore = Fuzz::countNodes(map);
    {
        auto* canvas = new MMView::Canvas(nullptr, map, nullptr, QUuid::createUuid());
        MMView::CanvasView view(canvas, nullptr);
        view.setFitOnNextShow(false);
        view.resize(640, 480);
        canvas->setDocumentNode(map);
        view.show();
        canvas->recalculateSceneRect(false);
        const QPointF at(-200, 150);
        switch (entry) {
        case 0:
            canvas->insertOneIdea(MMView::Canvas::textCookie(QString::fromUtf8(rest), at));
            break;
        case 1:
            canvas->insertMultipleIdeas(MMView::Canvas::textCookie(QString::fromUtf8(rest), at));
            break;
        case 2:
            canvas->pasteTableAsIdeas(Util::parseCsvData(rest), at);
            break;
        case 3:
            canvas->insertSvgIdea(QString::fromUtf8(rest), at, QStringLiteral("Fuzz"), -1);
            break;
        case 4: {
            const char* suffix = suffixes[choice % std::size(suffixes)];
            const QString name = QStringLiteral("file.") + QLatin1String(suffix);
            canvas->insertUrls({ QUrl::fromLocalFile(Fuzz::writeInputFile(name, rest)) }, at, {});
            break;
        }
        default: {
            const QString format = QLatin1String(formats[choice % std::size(formats)]);
            QMimeData dropped;
            if (format == QLatin1String("text/plain"))
                dropped.setText(QString::fromUtf8(rest));
            else if (format == QLatin1String("file"))
                dropped.setUrls({ QUrl::fromLocalFile(Fuzz::writeInputFile(QStringLiteral("dropped.png"), rest)) });
            else
                dropped.setData(format, rest);
            MMView::CanvasIdeaNode* item = canvas->canvasItemForId(child);
            // Without an item for the child nothing is dropped, and the checks below still run on
            // the unchanged map.
            if (item)
                dropOnto(view, item->pos(), &dropped);
            break;
        }
        }
        // Computed anew so that the test below covers what was just inserted.
        canvas->recalculateSceneRect(false);
        if (!isFinite(canvas->sceneRect()))
            std::abort();
        Document::DocumentUndoStack* stack = document->undoStack();
        // One insertion may leave several undo steps, so the loop runs until none is left.
        while (stack && stack->canUndo())
            stack->undo();
        Fuzz::flushDeletes();
        if (Fuzz::countNodes(map) != nodesBefore)
            std::abort();
        Fuzz::closeMessageBoxes();
        // The view lives until the end of the block, longer than the canvas, so it lets go of the
        // scene before the canvas is deleted.
        view.setScene(nullptr);
        delete canvas;
    }
    // The canvas was given the document's map, so the document goes only after the canvas and view
    // are gone.
    document.reset();
    Fuzz::flushDeletes();
    return 0;
}
