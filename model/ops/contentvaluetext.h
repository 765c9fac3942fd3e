#pragma once

#include <QImage>
#include <QString>

namespace Orbel::Document {

// Pictures in the undo history: "PNG" bytes as byte-list text; a null
// picture is the empty text, and text that does not give a picture within
// the size limits reads as a null picture.
QString pngToString(const QImage& image);
QImage stringToPng(const QString& text);

} // namespace Orbel::Document
