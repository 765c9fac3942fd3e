// What a question about pasted data carries to the slot its answer calls.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QUrl>

namespace Orbel::DocUI {

// A picture: where it came from, the picture and its bytes (the bytes tell
// an animation from a still picture).
struct ImagePastePayload
{
    QUrl url;
    QImage image;
    QByteArray bytes;

    bool operator==(const ImagePastePayload& other) const;
};

struct SvgPastePayload
{
    QString text;
    QByteArray svg;

    bool operator==(const SvgPastePayload& other) const;
};

QDataStream& operator<<(QDataStream& stream, const ImagePastePayload& payload);
QDataStream& operator>>(QDataStream& stream, ImagePastePayload& payload);
QDataStream& operator<<(QDataStream& stream, const SvgPastePayload& payload);
QDataStream& operator>>(QDataStream& stream, SvgPastePayload& payload);

// Registers both types with Qt's meta-type system; once is enough.
void registerPastePayloadTypes();

} // namespace Orbel::DocUI

Q_DECLARE_METATYPE(Orbel::DocUI::ImagePastePayload)
Q_DECLARE_METATYPE(Orbel::DocUI::SvgPastePayload)
