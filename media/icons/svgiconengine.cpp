/*
 * Turns SVG layers and ready-made pixmaps into icon pixmaps of the requested size. The methods
 * that add SVG test their input with a temporary renderer, store it under a key made of mode and
 * state, and take a new serial. pixmap() later picks the best entry for each layer, draws the
 * layers from 0 upwards onto a transparent image, applies the style's effect and puts the result
 * into QPixmapCache; paint() and actualSize() build on it. The serial is part of the cache key, so
 * whatever changes an engine's content must renew it.
 */
#include "media/icons/svgiconengine.h"

#include "media/icons/picturefiles.h"

#include <QApplication>
#include <QAtomicInt>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPaintDevice>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

namespace Orbel::IconDB {

namespace {

// Shared by every engine; a serial is never handed out twice, so a cache key
// made for an engine's earlier content is never found again.
QAtomicInt serialCounter(0);

int takeSerial()
{
    return serialCounter.fetchAndAddOrdered(1);
}

// Packs both values into one integer for the hash tables: the state takes the low four bits, the
// mode those above. Selected (3) with Off (1) gives 3 * 16 + 1 = 49.
int tableKey(QIcon::Mode mode, QIcon::State state)
{
    return (int(mode) << 4) | int(state);
}

enum class FileKind { Svg, CompressedSvg, Other };

FileKind fileKind(const QString& absoluteName)
{
    if (absoluteName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return FileKind::Svg;
    if (absoluteName.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive)
        || absoluteName.endsWith(QLatin1String(".svg.gz"), Qt::CaseInsensitive))
        return FileKind::CompressedSvg;
    const QString type = QMimeDatabase().mimeTypeForFile(absoluteName).name();
    if (type == QLatin1String("image/svg+xml"))
        return FileKind::Svg;
    if (type == QLatin1String("image/svg+xml-compressed"))
        return FileKind::CompressedSvg;
    return FileKind::Other;
}

QString absoluteName(const QString& fileName)
{
    // Resource paths are absolute already. Others are fixed now because the file is loaded again
    // at drawing time, when the working directory may differ.
    if (fileName.startsWith(QLatin1Char(':')))
        return fileName;
    return QFileInfo(fileName).absoluteFilePath();
}

using Try = std::pair<QIcon::Mode, QIcon::State>;

// The modes and states a layer is looked up under, best first.
QList<Try> searchOrder(QIcon::Mode mode, QIcon::State state)
{
    const QIcon::State other = state == QIcon::On ? QIcon::Off : QIcon::On;
    QList<Try> order { { mode, state } };
    // Each branch lists all eight mode and state pairs once, so a layer with a single entry is
    // found for every request. Disabled with Off goes on to Normal and Active with Off, then
    // Disabled, Normal and Active with On, and Selected last.
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
        const QIcon::Mode opposite = mode == QIcon::Disabled ? QIcon::Selected : QIcon::Disabled;
        order << Try(QIcon::Normal, state) << Try(QIcon::Active, state) << Try(mode, other)
              << Try(QIcon::Normal, other) << Try(QIcon::Active, other) << Try(opposite, state)
              << Try(opposite, other);
    } else {
        const QIcon::Mode opposite = mode == QIcon::Normal ? QIcon::Active : QIcon::Normal;
        order << Try(opposite, state) << Try(mode, other) << Try(opposite, other)
              << Try(QIcon::Disabled, state) << Try(QIcon::Selected, state) << Try(QIcon::Disabled, other)
              << Try(QIcon::Selected, other);
    }
    return order;
}

// Size, mode and state are packed into one number behind the serial: 16 x 16, Normal (0), Off (1)
// gives ((16 << 11 | 16) << 11 | 0) << 4 | 1, hexadecimal 40080001.
QString cacheKey(int serial, const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    const quint64 sizeKey = ((((quint64(qint64(size.width())) << 11) | quint64(qint64(size.height()))) << 11
                              | quint64(mode))
                             << 4)
        | quint64(state);
    return QStringLiteral("$qt_svgicon_%1_%2").arg(QString::number(serial, 16), QString::number(sizeKey, 16));
}

} // namespace

SVGIconEngine::SVGIconEngine()
    : m_serial(takeSerial())
{
}

// The copy takes its own serial, so entries cached for one engine cannot be served for the other
// once their contents differ.
SVGIconEngine::SVGIconEngine(const SVGIconEngine& other)
    : QIconEngine(other)
    , m_pixmaps(other.m_pixmaps)
    , m_serial(takeSerial())
{
    for (int layer = 0; layer < LayerCount; ++layer) {
        m_files[layer] = other.m_files[layer];
        m_data[layer] = other.m_data[layer];
    }
}

SVGIconEngine::~SVGIconEngine() = default;

void SVGIconEngine::renewSerial()
{
    m_serial = takeSerial();
}

void SVGIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    QSize size = rect.size();
    // The rectangle is in logical units: 16 x 16 on a device with ratio 2 asks for a 32 x 32
    // pixmap, which is then drawn into the original rectangle.
    if (QPaintDevice* device = painter->device())
        size = size * device->devicePixelRatioF();
    painter->drawPixmap(rect, pixmap(size, mode, state));
}

QSize SVGIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    if (m_pixmaps) {
        const QPixmap stored = m_pixmaps->value(tableKey(mode, state));
        if (!stored.isNull() && stored.size() == size)
            return size;
    }
    const QPixmap rendered = pixmap(size, mode, state);
    if (rendered.isNull())
        return QSize();
    return rendered.size();
}

// Loads the first entry in search order into the renderer and reports whether one was found, not
// whether it loaded; the caller asks isValid() for that. Bytes win over a file only within the
// same mode and state: a file under an earlier pair beats bytes under a later one.
bool SVGIconEngine::loadLayer(int layer, QSvgRenderer& renderer, QIcon::Mode mode, QIcon::State state) const
{
    const std::optional<DataTable>& data = m_data[layer];
    const FileTable& files = m_files[layer];
    for (const Try& entry : searchOrder(mode, state)) {
        const int key = tableKey(entry.first, entry.second);
        if (data) {
            const QByteArray bytes = data->value(key);
            if (!bytes.isEmpty()) {
                renderer.load(bytes);
                return true;
            }
        }
        const QString file = files.value(key);
        if (!file.isEmpty()) {
            renderer.load(file);
            return true;
        }
    }
    return false;
}

QPixmap SVGIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    const QString key = cacheKey(m_serial, size, mode, state);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;

    // Only an exact size match is used, and it is returned as stored, without the style's effect
    // and without a cache entry.
    if (m_pixmaps) {
        const QPixmap stored = m_pixmaps->value(tableKey(mode, state));
        if (!stored.isNull() && stored.size() == size)
            return stored;
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QPixmap();
    // A new QImage holds uninitialised memory; the layers need a fully transparent ground.
    image.fill(0);

    for (int layer = 0; layer < LayerCount; ++layer) {
        QSvgRenderer renderer;
        if (!loadLayer(layer, renderer, mode, state) || !renderer.isValid())
            continue;
        QSize layerSize = renderer.defaultSize();
        if (!layerSize.isNull()) {
            layerSize.scale(size, Qt::KeepAspectRatio);
            // A very elongated drawing can shrink to nothing: 1000 x 1 fitted into 16 x 16 becomes
            // 16 x 0, and the whole icon is then given up, not just this layer.
            if (layerSize.isEmpty())
                return QPixmap();
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
    }

    result = QPixmap::fromImage(image);
    // The style's effect for every mode, so a disabled icon is always greyed.
    // Only a widget application has a style.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, result, &option);
        if (!generated.isNull())
            result = generated;
    }
    if (!result.isNull())
        QPixmapCache::insert(key, result);
    return result;
}

void SVGIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state)
{
    if (!m_pixmaps)
        m_pixmaps.emplace();
    // Without a new serial, pixmap() would find the image cached for the old content before it
    // looks at the stored pixmaps.
    renewSerial();
    m_pixmaps->insert(tableKey(mode, state), pixmap);
}

void SVGIconEngine::addLayerFile(int layer, const QString& fileName, QIcon::Mode mode, QIcon::State state)
{
    if (fileName.isEmpty())
        return;
    const QString name = absoluteName(fileName);
    if (fileKind(name) == FileKind::Other) {
        // Overlays are SVG only: a plain picture could not be stacked on the
        // layers below at an arbitrary size.
        if (layer != 0)
            return;
        const QPixmap picture = readPixmapFile(name);
        if (!picture.isNull())
            addPixmap(picture, mode, state);
        return;
    }
    // The renderer is only a test and is dropped; the table keeps the name, and a file that does
    // not parse leaves the engine and its serial unchanged.
    QSvgRenderer renderer(name);
    if (!renderer.isValid())
        return;
    renewSerial();
    m_files[layer].insert(tableKey(mode, state), name);
}

void SVGIconEngine::addLayerData(int layer, const QByteArray& data, QIcon::Mode mode, QIcon::State state)
{
    if (data.isEmpty())
        return;
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return;
    if (!m_data[layer])
        m_data[layer].emplace();
    renewSerial();
    m_data[layer]->insert(tableKey(mode, state), data);
}

void SVGIconEngine::addFile(const QString& fileName, const QSize&, QIcon::Mode mode, QIcon::State state)
{
    addLayerFile(0, fileName, mode, state);
}

void SVGIconEngine::addOverlayFile(const QString& fileName, const QSize&, QIcon::Mode mode, QIcon::State state)
{
    addLayerFile(1, fileName, mode, state);
}

void SVGIconEngine::addSecondOverlayFile(const QString& fileName, const QSize&, QIcon::Mode mode,
                                         QIcon::State state)
{
    addLayerFile(2, fileName, mode, state);
}

void SVGIconEngine::addData(const QByteArray& data, const QSize&, QIcon::Mode mode, QIcon::State state)
{
    addLayerData(0, data, mode, state);
}

void SVGIconEngine::addOverlayData(const QByteArray& data, const QSize&, QIcon::Mode mode, QIcon::State state)
{
    addLayerData(1, data, mode, state);
}

QString SVGIconEngine::key() const
{
    return QStringLiteral("svg");
}

QIconEngine* SVGIconEngine::clone() const
{
    return new SVGIconEngine(*this);
}

bool SVGIconEngine::read(QDataStream&)
{
    return false;
}

bool SVGIconEngine::write(QDataStream&) const
{
    return false;
}

// The answer to the null query goes back through data, which Qt passes as a pointer to bool for
// this hook.
void SVGIconEngine::virtual_hook(int id, void* data)
{
    if (id == QIconEngine::IsNullHook) {
        // Only the base layer decides; overlays alone still count as null.
        *static_cast<bool*>(data) = m_files[0].isEmpty() && !m_pixmaps && (!m_data[0] || m_data[0]->isEmpty());
    }
    QIconEngine::virtual_hook(id, data);
}

} // namespace Orbel::IconDB
