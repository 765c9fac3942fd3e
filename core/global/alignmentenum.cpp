/*
 * Converts a set of alignment bits to and from stored keys and Qt flags, and one way into display
 * text and CSS values. One table holds the forms of each bit, and the conversions are scans over
 * it, so a new alignment needs a new row here. Bits or keys without a row are dropped silently.
 */
#include "core/global/alignmentenum.h"

#include <QCoreApplication>
#include <QStringList>

namespace Orbel::UIUtil {

namespace {

using namespace AlignmentEnum;

struct AlignmentRow
{
    int flag;
    const char* key;
    const char* display;
    const char* css; // null: no CSS value
    int qtFlag;
};

// Row order is output order: the flags 2 and 32 give "left;top" however they were combined. The
// key column is what stringToAlignment accepts, so renaming a key makes stored text lose that bit.
constexpr AlignmentRow Rows[] = {
    { AlignNone, "none", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "none"), nullptr, 0 },
    { AlignLeft, "left", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "left"), "left",
      Qt::AlignLeft },
    { AlignRight, "right", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "right"), "right",
      Qt::AlignRight },
    { AlignHCenter, "hcenter", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "centered horizontally"),
      "center", Qt::AlignHCenter },
    { AlignJustify, "justify", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "justified"),
      "justify", Qt::AlignJustify },
    { AlignTop, "top", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "top"), "top", Qt::AlignTop },
    { AlignBottom, "bottom", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "bottom"), "bottom",
      Qt::AlignBottom },
    { AlignVCenter, "vcenter", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "centered vertically"),
      "middle", Qt::AlignVCenter },
    { AlignAbsolute, "absolute", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "aligned absolute"),
      nullptr, Qt::AlignAbsolute },
};

// The order of the candidates decides, not the order of the rows. With left and hcenter both set
// (2 + 8 = 10), the horizontal call returns "left".
QString firstCss(int flags, std::initializer_list<int> candidates)
{
    for (int candidate : candidates) {
        if (!(flags & candidate))
            continue;
        for (const AlignmentRow& row : Rows) {
            if (row.flag == candidate)
                return QString::fromLatin1(row.css);
        }
    }
    return QString();
}

} // namespace

QString alignmentToString(int flags)
{
    QStringList keys;
    for (const AlignmentRow& row : Rows) {
        if (flags & row.flag)
            keys.append(QString::fromLatin1(row.key));
    }
    return keys.join(QLatin1Char(';'));
}

int stringToAlignment(const QString& text)
{
    int flags = 0;
    if (text.isEmpty())
        return flags;
    // Pieces are not trimmed and letter case counts: "left;vcenter" gives 2 + 128 = 130, while
    // "left; vcenter" gives only 2.
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
        for (const AlignmentRow& row : Rows) {
            if (piece == QLatin1String(row.key)) {
                flags |= row.flag;
                break;
            }
        }
    }
    return flags;
}

QString alignmentDisplayText(int flags)
{
    QStringList texts;
    for (const AlignmentRow& row : Rows) {
        if (flags & row.flag)
            texts.append(QCoreApplication::translate("Orbel::Global::Enums", row.display));
    }
    return texts.join(QLatin1Char('&'));
}

QList<int> alignmentValues()
{
    QList<int> values;
    for (const AlignmentRow& row : Rows)
        values.append(row.flag);
    return values;
}

Qt::Alignment alignmentToQt(int flags)
{
    Qt::Alignment result;
    for (const AlignmentRow& row : Rows) {
        if (flags & row.flag)
            result |= Qt::Alignment(row.qtFlag);
    }
    return result;
}

int alignmentFromQt(Qt::Alignment flags)
{
    const int qt = int(flags);
    if (qt == 0)
        return AlignNone;
    int result = 0;
    for (const AlignmentRow& row : Rows) {
        // The test for 0 leaves out the "none" row, whose empty mask would match every input.
        // Qt::AlignCenter contains both centre flags and so becomes 8 + 128 = 136. A Qt flag
        // without a row, such as Qt::AlignBaseline alone, gives 0 and not AlignNone.
        if (row.qtFlag != 0 && (qt & row.qtFlag) == row.qtFlag)
            result |= row.flag;
    }
    return result;
}

QString horizontalAlignmentToCss(int flags)
{
    return firstCss(flags, { AlignLeft, AlignRight, AlignHCenter, AlignJustify });
}

QString verticalAlignmentToCss(int flags)
{
    return firstCss(flags, { AlignTop, AlignBottom, AlignVCenter });
}

} // namespace Orbel::UIUtil
