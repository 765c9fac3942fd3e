// The image plugins that let QImageReader, and every image loading built on
// it, read Windows metafiles ("wmf"), PICT pictures ("pict", "pct") and SVGX
// pictures ("svgx"): WMFImageIOPlugin, PictImageIOPlugin and
// SVGXImageIOPlugin. They are compiled into the program and registered as
// static plugins by registerImageIOPlugins(); no plugin file is installed.
#pragma once

#include <QPointer>
#include <QtPlugin>

#include <algorithm>
#include <cstddef>

namespace Orbel::UIUtil {

// Registers the three plugins with Qt, in the order WMF, PICT, SVGX. Call it
// once at start-up after the application object exists; later calls do
// nothing. Each plugin object is made on first use and shared afterwards.
void registerImageIOPlugins();

namespace ImageIOPluginsDetail {

// The metadata of a static plugin: Qt's header followed by the CBOR bytes
// that moc wrote from the Q_PLUGIN_METADATA of the class.
template<std::size_t N>
struct StaticPluginMetaData
{
    QPluginMetaData::Header header = {};
    quint8 payload[N] = {};

    constexpr explicit StaticPluginMetaData(const unsigned char (&cbor)[N])
    {
        std::copy(cbor, cbor + N, payload);
    }
    QPluginMetaData view() const { return {this, sizeof(*this)}; }
};

} // namespace ImageIOPluginsDetail

} // namespace Orbel::UIUtil

// For the plugin sources only. The library is built with a precompiled Qt
// header, so QT_STATICPLUGIN cannot be defined before <QtPlugin> to make
// moc's plugin export the static kind. A plugin source therefore includes its
// moc file after
//     #undef QT_MOC_EXPORT_PLUGIN_V2
//     #define QT_MOC_EXPORT_PLUGIN_V2 ORBEL_EXPORT_STATIC_IMAGE_PLUGIN
// which defines orbelStaticImagePlugin_<class>(): the plugin's instance
// function (it makes the plugin on first call and keeps it in a guarded
// pointer) paired with its metadata, for registerImageIOPlugins().
#define ORBEL_EXPORT_STATIC_IMAGE_PLUGIN(PLUGINCLASS, MANGLEDNAME, MD)                               \
    static QPluginMetaData orbelPluginMetaData_##MANGLEDNAME()                                     \
    {                                                                                              \
        static constexpr Orbel::UIUtil::ImageIOPluginsDetail::StaticPluginMetaData<sizeof(MD)>     \
            metaData(MD);                                                                          \
        return metaData.view();                                                                    \
    }                                                                                              \
    static QObject* orbelPluginInstance_##MANGLEDNAME()                                            \
    {                                                                                              \
        static QPointer<QObject> instance;                                                         \
        if (!instance)                                                                             \
            instance = new PLUGINCLASS;                                                            \
        return instance;                                                                           \
    }                                                                                              \
    QStaticPlugin orbelStaticImagePlugin_##MANGLEDNAME()                                           \
    {                                                                                              \
        return QStaticPlugin(orbelPluginInstance_##MANGLEDNAME, orbelPluginMetaData_##MANGLEDNAME); \
    }
