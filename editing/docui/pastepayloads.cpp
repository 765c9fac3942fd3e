/*
 * Gives the two payload structs comparison, QDataStream operators and meta-type registration. Each
 * pair of stream operators must handle the same fields in the same order.
 */
#include "editing/docui/pastepayloads.h"

namespace Orbel::DocUI {

bool ImagePastePayload::operator==(const ImagePastePayload& other) const
{
    // The URL is compared first, so differing sources skip the costlier image and byte
    // comparisons.
    return url == other.url && image == other.image && bytes == other.bytes;
}

bool SvgPastePayload::operator==(const SvgPastePayload& other) const
{
    return text == other.text && svg == other.svg;
}

QDataStream& operator<<(QDataStream& stream, const ImagePastePayload& payload)
{
    return stream << payload.url << payload.image << payload.bytes;
}

QDataStream& operator>>(QDataStream& stream, ImagePastePayload& payload)
{
    // A field added here must also be written above, or later reads are shifted.
    return stream >> payload.url >> payload.image >> payload.bytes;
}

QDataStream& operator<<(QDataStream& stream, const SvgPastePayload& payload)
{
    return stream << payload.text << payload.svg;
}

QDataStream& operator>>(QDataStream& stream, SvgPastePayload& payload)
{
    return stream >> payload.text >> payload.svg;
}

void registerPastePayloadTypes()
{
    // The fully qualified name lets lookups by type name find it.
    qRegisterMetaType<ImagePastePayload>("Orbel::DocUI::ImagePastePayload");
    qRegisterMetaType<SvgPastePayload>("Orbel::DocUI::SvgPastePayload");
}

} // namespace Orbel::DocUI
