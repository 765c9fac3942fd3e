// Whatever the native reader accepts, the map canvas shows: the bytes read as
// a native document, the document attached to a canvas scene, the scene
// rectangle worked out flat, the scene painted once (image ideas decode
// their pictures at their first paint), the scene rectangle worked out in
// 3D, then the canvas dropped. No input may
// crash the mirror or leave a scene rectangle that is no number.
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "mapview/canvas/canvas.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

void requireFinite(const MMView::Canvas& canvas)
{
    if (!isFinite(canvas.sceneRect()) || !isFinite(canvas.canvasRect()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startMapServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    auto document = std::make_unique<Document::DocumentObj>();
    {
        QBuffer buffer;
        buffer.setData(bytes);
        Persistence::XMLDocImporter importer;
        Document::DocumentObj* target = document.get();
        bool read = false;
        try {
            read = importer.Import(&buffer, QStringLiteral("fuzz.vlod"), target, false);
        } catch (const Util::Exception&) {
            read = false;
        }
        if (read && document->documentNode()) {
            document->setState(Document::Node::Active);
            MMView::Canvas canvas(nullptr, document->documentNode(), nullptr, QUuid());
            canvas.setDocumentNode(document->documentNode());
            canvas.recalculateSceneRect(false);
            requireFinite(canvas);
            {
                QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&picture);
                canvas.render(&painter, QRectF(picture.rect()), canvas.sceneRect());
            }
            // A picture found damaged in the paint is followed after it.
            QCoreApplication::sendPostedEvents();
            requireFinite(canvas);
            canvas.set3DMode(true);
            canvas.setTiltAndRotation(-3000, 4500);
            canvas.recalculateSceneRect(false);
            canvas.adjustSceneRect();
            requireFinite(canvas);
        }
    }
    document.reset();
    Fuzz::flushDeletes();
    return 0;
}
