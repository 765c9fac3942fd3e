#pragma once

class QImage;
class QString;

namespace Orbel::UIUtil {

// "640x480": the image's width and height in pixels (0x0 for a null image).
QString imageSizeText(const QImage& image);

} // namespace Orbel::UIUtil
