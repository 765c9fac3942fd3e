#pragma once

#include <QByteArrayList>
#include <QImageIOHandler>

namespace Orbel::UIUtil {

// Windows metafiles, drawn at 72 dots per inch on a transparent image.
// Reads only.
class WMFImageIOHandler : public QImageIOHandler
{
public:
    ~WMFImageIOHandler() override;

    // The format names this handler reads, in the order the plugin lists them.
    static QByteArrayList formatKeys();

    // True when the device's next bytes start like a metafile: the placeable
    // header's key, or a standard header (memory or disk metafile of nine
    // header words, version 1 or 3). Peeks only; the plugin asks it when Qt
    // looks for a reader by the data.
    static bool canRead(QIODevice* device);

    // A device and one of the format keys; the data is not examined.
    bool canRead() const override;
    // A metafile whose frame is under one pixel reads as a null image.
    bool read(QImage* image) override;
};

} // namespace Orbel::UIUtil
