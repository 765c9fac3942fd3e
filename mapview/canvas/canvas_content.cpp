// Canvas: content from outside the document as ideas: SVG drawings, shapes of
// the gallery and of the document, and dropped or pasted files.
#include "mapview/canvas/canvas.h"

#include "core/uiutil/animatedimage.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/util/pathutils.h"
#include "core/util/textcsv.h"
#include "core/util/wholefileio.h"
#include "mapview/items/canvasideanode.h"
#include "media/images/svgx.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "shapes/shape.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"

#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <memory>

namespace Orbel::MMView {

namespace {

// A drawing file is read as at most this many lines.
constexpr int MaxSvgLines = 100000;

// The grey that marks a drawing meant to carry its title on top.
const QString titleOnTopMarker = QStringLiteral("#757575");

// The title of a dropped file: its name up to the first ".", made readable.
QString titleOfFile(const QFileInfo& file)
{
    return Util::titleFromFileName(file.baseName(), true);
}

// An old drive form ("C|") and a leading "//" of a file address's path.
QUrl rewrittenFileUrl(const QUrl& url)
{
    QUrl rewritten(url);
    QString path = url.path(QUrl::FullyDecoded);
    path.replace(QLatin1Char('|'), QLatin1Char(':'));
    if (path.startsWith(QLatin1String("//")))
        path.remove(0, 2);
    rewritten.setPath(path, QUrl::DecodedMode);
    return rewritten;
}

} // namespace

bool Canvas::isInsertableFile(const QString& path)
{
    const QFileInfo file(path);
    if (!Util::isReadableFile(path) || !file.isFile())
        return false;
    if (file.size() > MaxInsertedFileSize) {
        refuseDrop(tr("The file %1 is too large to be inserted.").arg(file.fileName().toHtmlEscaped()));
        return false;
    }
    return true;
}

void Canvas::insertSvgIdea(const QString& svgText, const QPointF& scenePoint, const QString& title,
                           int titleLocation)
{
    if (!canInsert())
        return;
    const UIUtil::Vec2D at = insertionPoint(scenePoint);
    closeAllTitleEdits();
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add svg image"));
    const int layer = currentLayer();
    Document::IdeaNode* idea = Document::createTextIdeaAt(m_documentNode.data(), layer, at);
    if (!idea)
        return;
    idea->setTitle(title);
    ShapeLib::ShapePicture shape(QUuid::createUuid());
    const QString name = title.toLower();
    shape.setName(name);
    shape.setAttributeList({ QStringLiteral("long"), name, QStringLiteral("disp"), name });
    shape.setSvg(svgText, true);
    idea->setShape(&shape, true);
    int location = titleLocation;
    if (location == -1)
        location = svgText.count(titleOnTopMarker) == 1 ? 0 : 1;
    idea->setTitleLocation(location);
    // Only the idea made here is selected and edited.
    setItemSelected(canvasItemForId(idea), true);
    selectedItemsTitleEditAction();
    refreshScene();
}

void Canvas::insertShapeIdea(const ShapeLib::Shape* shape, const QPointF& scenePoint, const QString& title)
{
    if (!shape || !canInsert())
        return;
    const UIUtil::Vec2D at = insertionPoint(scenePoint);
    closeAllTitleEdits();
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add idea"));
    Document::IdeaNode* idea = Document::createTextIdeaAt(m_documentNode.data(), currentLayer(), at);
    if (!idea)
        return;
    idea->setShape(shape, false);
    idea->setTitle(title);
    setItemSelected(canvasItemForId(idea), true);
    selectedItemsTitleEditAction();
}

void Canvas::insertUrls(const QList<QUrl>& urls, const QPointF& scenePoint, const QStringList& names)
{
    Q_UNUSED(names); // Names travel with downloads of web addresses, which wait.
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    if (!canInsert() || !document->resourcesNode())
        return;
    // Snapped once here; the creators below map the point again.
    const UIUtil::Vec2D flat = insertionPoint(scenePoint);
    const QPointF at = mapTo3D(QPointF(flat.x, flat.y));
    if (!urls.isEmpty())
        closeAllTitleEdits();
    const bool single = urls.size() == 1;
    for (const QUrl& url : urls) {
        if (!m_documentNode || !url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QFileInfo file(path);
        if (file.suffix() == QLatin1String("builtinshape")) {
            // Only the name counts: a shape id. The file's bytes are never read.
            const QUuid id = QUuid::fromString(Util::removeFileSuffix(file.fileName()));
            const ShapeLib::Shape* shape = id.isNull() ? nullptr : ShapeLib::shapeById(id);
            if (!shape && !id.isNull())
                shape = Document::findResourceShape(m_documentNode.data(), id);
            if (shape) {
                insertShapeIdea(shape, at, QString());
            } else if (Util::isReadableFile(file.absoluteFilePath()) && file.isFile()) {
                insertHyperlinkAt(rewrittenFileUrl(url), at, QString(), QImage());
            }
            continue;
        }
        if (!isInsertableFile(file.absoluteFilePath()))
            continue;
        const QString absolute = file.absoluteFilePath();
        const QString title = titleOfFile(file);
        const QString complete = file.completeSuffix().toUpper();
        if (complete == QLatin1String("SVG")) {
            const QStringList lines = Util::readTextFileLines(absolute, MaxSvgLines);
            insertSvgIdea(lines.join(QLatin1Char('\n')), at, title, -1);
            continue;
        }
        if (complete == QLatin1String("SVGX")) {
            insertSvgIdea(QString::fromUtf8(UIUtil::readSvgxFile(absolute)), at, title, -1);
            continue;
        }
        const QByteArray bytes = Util::readFileBytes(absolute, MaxInsertedFileSize);
        if (!bytes.isEmpty() && UIUtil::isAnimatedImageData(bytes, QString())) {
            insertMovieAt(bytes, at, 0, file.baseName(), false);
            continue;
        }
        // The checked reader refuses a picture whose header claims a size
        // beyond the limits before decoding it.
        QImage image = bytes.isEmpty() ? QImage() : UIUtil::imageFromBytes(bytes, QString());
        if (!image.isNull()) {
            image.setText(QStringLiteral("Title"), title);
            if (absolute.toLower().contains(QLatin1String("clipart")))
                image.setText(QStringLiteral("Clipart"), QStringLiteral("true"));
            insertImageAt(image, at, 0, title, false, single);
            continue;
        }
        if (file.suffix().toUpper() == QLatin1String("SHAPE")) {
            const std::unique_ptr<ShapeLib::Shape> shape(ShapeLib::ShapesFactory::loadShapeFile(absolute));
            if (shape) {
                insertShapeIdea(shape.get(), at, title);
                continue;
            }
        }
        const UIUtil::MouseCursorHandle waitCursor(Qt::WaitCursor);
        insertHyperlinkAt(rewrittenFileUrl(url), at, QString(), QImage());
    }
}

} // namespace Orbel::MMView
