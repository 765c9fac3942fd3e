#pragma once

#include <QByteArrayList>
#include <QImageIOHandler>

namespace Orbel::UIUtil {

// The program's SVGX pictures, at their own size on a transparent image.
// Reads only.
class SVGXImageIOHandler : public QImageIOHandler
{
public:
    ~SVGXImageIOHandler() override;

    // The format names this handler reads, in the order the plugin lists them.
    static QByteArrayList formatKeys();

    // True when the device's next bytes start like SVGX data: the marker
    // byte, then a scrambled length and zlib stream header. Peeks only.
    static bool canRead(QIODevice* device);

    // A device, one of the format keys and data that starts like SVGX.
    bool canRead() const override;
    bool read(QImage* image) override;
};

} // namespace Orbel::UIUtil
