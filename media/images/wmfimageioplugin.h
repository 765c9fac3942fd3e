#pragma once

#include <QImageIOPlugin>

// Reads Windows metafiles ("wmf") for QImageReader; registered by
// Orbel::UIUtil::registerImageIOPlugins(). Answers to its format names, and
// when Qt asks without a format, to data that starts like its own.
class WMFImageIOPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "wmfimageioplugin.json")

public:
    ~WMFImageIOPlugin() override;
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
