#include "media/images/imageioplugins.h"

// Made in the plugin sources by ORBEL_EXPORT_STATIC_IMAGE_PLUGIN.
QStaticPlugin orbelStaticImagePlugin_WMFImageIOPlugin();
QStaticPlugin orbelStaticImagePlugin_PictImageIOPlugin();
QStaticPlugin orbelStaticImagePlugin_SVGXImageIOPlugin();

namespace Orbel::UIUtil {

void registerImageIOPlugins()
{
    // Qt keeps every registration, so a second call must not add the plugins
    // again; the static initialisation is also safe against a racing call.
    static const bool registered = [] {
        qRegisterStaticPluginFunction(orbelStaticImagePlugin_WMFImageIOPlugin());
        qRegisterStaticPluginFunction(orbelStaticImagePlugin_PictImageIOPlugin());
        qRegisterStaticPluginFunction(orbelStaticImagePlugin_SVGXImageIOPlugin());
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace Orbel::UIUtil
