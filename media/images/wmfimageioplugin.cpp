#include "media/images/wmfimageioplugin.h"

#include "media/images/imageioplugins.h"
#include "media/images/wmfimageiohandler.h"

using Orbel::UIUtil::WMFImageIOHandler;

WMFImageIOPlugin::~WMFImageIOPlugin() = default;

QImageIOPlugin::Capabilities WMFImageIOPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    // Exact bytes: Qt lower-cases suffixes and format names before asking.
    if (WMFImageIOHandler::formatKeys().contains(format))
        return CanRead;
    // No format: Qt is looking for a reader by the data itself.
    if (format.isEmpty() && WMFImageIOHandler::canRead(device))
        return CanRead;
    return {};
}

QImageIOHandler* WMFImageIOPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new WMFImageIOHandler;
    handler->setDevice(device);
    // A handler found by the data is given the file's suffix or nothing as
    // its format; it reads under its own name.
    const QByteArrayList keys = WMFImageIOHandler::formatKeys();
    handler->setFormat(keys.contains(format) ? format : keys.first());
    return handler;
}

#undef QT_MOC_EXPORT_PLUGIN_V2
#define QT_MOC_EXPORT_PLUGIN_V2 ORBEL_EXPORT_STATIC_IMAGE_PLUGIN
#include "moc_wmfimageioplugin.cpp"
