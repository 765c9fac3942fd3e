// The icon engine of every themed icon: up to three SVG layers per mode and
// state, painted on top of each other and cached in QPixmapCache.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <optional>

class QSvgRenderer;

namespace Orbel::IconDB {

class SVGIconEngine : public QIconEngine
{
public:
    SVGIconEngine();
    SVGIconEngine(const SVGIconEngine& other);
    SVGIconEngine& operator=(const SVGIconEngine&) = delete;
    ~SVGIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    // Layer 0. The size is ignored.
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    // Not supported: such an icon cannot go through a QDataStream.
    bool read(QDataStream& in) override;
    bool write(QDataStream& out) const override;
    void virtual_hook(int id, void* data) override;

    // Layers 1 and 2. Only SVG files are taken.
    void addOverlayFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state);
    void addSecondOverlayFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state);
    // SVG bytes for layer 0 and layer 1; they win over a file of the same
    // layer, mode and state. The size is ignored.
    void addData(const QByteArray& data, const QSize& size, QIcon::Mode mode, QIcon::State state);
    void addOverlayData(const QByteArray& data, const QSize& size, QIcon::Mode mode, QIcon::State state);

private:
    static constexpr int LayerCount = 3;

    using FileTable = QHash<int, QString>;
    using DataTable = QHash<int, QByteArray>;

    void addLayerFile(int layer, const QString& fileName, QIcon::Mode mode, QIcon::State state);
    void addLayerData(int layer, const QByteArray& data, QIcon::Mode mode, QIcon::State state);
    bool loadLayer(int layer, QSvgRenderer& renderer, QIcon::Mode mode, QIcon::State state) const;
    void renewSerial();

    FileTable m_files[LayerCount];
    std::optional<DataTable> m_data[LayerCount];
    std::optional<QHash<int, QPixmap>> m_pixmaps;
    int m_serial;
};

} // namespace Orbel::IconDB
