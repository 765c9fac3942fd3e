#include "media/images/pictimageioplugin.h"

#include "media/images/imageioplugins.h"
#include "media/images/pictimageiohandler.h"

using Orbel::UIUtil::PictImageIOHandler;

PictImageIOPlugin::~PictImageIOPlugin() = default;

QImageIOPlugin::Capabilities PictImageIOPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    // Exact bytes: Qt lower-cases suffixes and format names before asking.
    if (PictImageIOHandler::formatKeys().contains(format))
        return CanRead;
    // No format: Qt is looking for a reader by the data itself.
    if (format.isEmpty() && PictImageIOHandler::canRead(device))
        return CanRead;
    return {};
}

QImageIOHandler* PictImageIOPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new PictImageIOHandler;
    handler->setDevice(device);
    // A handler found by the data is given the file's suffix or nothing as
    // its format; it reads under its own name.
    const QByteArrayList keys = PictImageIOHandler::formatKeys();
    handler->setFormat(keys.contains(format) ? format : keys.first());
    return handler;
}

#undef QT_MOC_EXPORT_PLUGIN_V2
#define QT_MOC_EXPORT_PLUGIN_V2 ORBEL_EXPORT_STATIC_IMAGE_PLUGIN
#include "moc_pictimageioplugin.cpp"
