#pragma once

#include <QByteArrayList>
#include <QImageIOHandler>

namespace Orbel::UIUtil {

// Macintosh PICT pictures: the vector opcodes of QuickDraw versions 1 and 2.
// Reads only.
class PictImageIOHandler : public QImageIOHandler
{
public:
    ~PictImageIOHandler() override;

    // The format names this handler reads, in the order the plugin lists them.
    static QByteArrayList formatKeys();

    // True when the device's next bytes start like a PICT file: the file
    // header, a picture frame and a version 1 or 2 opcode. Peeks only.
    static bool canRead(QIODevice* device);

    // A device, one of the format keys and data that starts like a PICT file.
    bool canRead() const override;
    bool read(QImage* image) override;
};

} // namespace Orbel::UIUtil
