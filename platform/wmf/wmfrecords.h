#pragma once

// Record layout of Windows metafiles: function numbers, flag values and a
// bounds-checked reader of a record's parameters (all little-endian).

#include <QByteArray>
#include <QtGlobal>

namespace Orbel::Wmf {

// Where one record's parameters lie in the data: after its 6-byte head.
struct RecordRef
{
    quint32 offset = 0;
    quint32 size = 0;
    quint16 function = 0;
};

namespace Record {
enum Function : quint16 {
    Eof = 0x0000,
    RealizePalette = 0x0035,
    SetPalEntries = 0x0037,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetRelAbs = 0x0105,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextCharExtra = 0x0108,
    RestoreDc = 0x0127,
    SaveDc = 0x001E,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetTextJustification = 0x020A,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    SelectPalette = 0x0234,
    CreatePalette = 0x00F7,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};
} // namespace Record

// Raster operations the player knows.
namespace Rop {
constexpr quint32 Blackness = 0x00000042;
constexpr quint32 NotSrcCopy = 0x00330008;
constexpr quint32 SrcInvert = 0x00660046;
constexpr quint32 SrcAnd = 0x008800C6;
constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint32 SrcPaint = 0x00EE0086;
constexpr quint32 PatCopy = 0x00F00021;
constexpr quint32 Whiteness = 0x00FF0062;
} // namespace Rop

// Reads a record's parameters in order. A read past the end gives 0 and
// makes ok() false for good, so a handler reads everything and checks once.
class ParamReader
{
public:
    ParamReader(const char* data, qsizetype size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    qsizetype remaining() const { return m_size - m_pos; }
    const char* current() const { return m_data + m_pos; }

    quint8 u8()
    {
        if (!take(1))
            return 0;
        return quint8(m_data[m_pos - 1]);
    }
    quint16 u16()
    {
        if (!take(2))
            return 0;
        const auto* p = reinterpret_cast<const uchar*>(m_data + m_pos - 2);
        return quint16(p[0] | (p[1] << 8));
    }
    qint16 i16() { return qint16(u16()); }
    quint32 u32()
    {
        const quint32 low = u16();
        const quint32 high = u16();
        return low | (high << 16);
    }
    // Colour reference: 0x00BBGGRR; the flag byte (palette index or
    // palette-relative) is ignored, as there is no palette.
    quint32 colorRef() { return u32() & 0x00FFFFFF; }

    QByteArray bytes(qsizetype n)
    {
        if (n < 0 || !take(n))
            return {};
        return QByteArray(m_data + m_pos - n, n);
    }
    void skip(qsizetype n)
    {
        if (n < 0)
            m_ok = false;
        else
            take(n);
    }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || remaining() < n) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace Orbel::Wmf
