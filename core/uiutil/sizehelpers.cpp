/*
 * Translates between numeric codes, text names and measurements for icons, length units and paper
 * sizes. Icon and unit lookups scan small constant tables row by row, while paper data comes from
 * Qt's QPageSize. Nothing here changes shared state, so the functions can be called in any order.
 */
#include "core/uiutil/sizehelpers.h"

#include <iterator>

namespace Orbel::UIUtil {

namespace {

struct IconSizeRow
{
    const char* key;
    int code;
    int pixels;
};

// Key, code and pixels are tied together only here: a code without a row gets the fallbacks of the
// lookups below.
constexpr IconSizeRow IconSizes[] = {
    { "tiny", IconSizeEnum::Tiny, 16 },     { "small", IconSizeEnum::Small, 24 },
    { "normal", IconSizeEnum::Normal, 32 }, { "large", IconSizeEnum::Large, 48 },
    { "huge", IconSizeEnum::Huge, 64 },
};

struct UnitRow
{
    const char* name;
    int code;
};

constexpr UnitRow Units[] = {
    { "invalid", -1 },
    { "inch", 0 },
    { "cm", 1 },
};

// Every id Qt knows, Custom included (its name is empty).
constexpr int LastNamedPageSize = QPageSize::LastPageSize;

} // namespace

int iconSizePixels(int code)
{
    for (const IconSizeRow& row : IconSizes) {
        if (row.code == code)
            return row.pixels;
    }
    // Equals the "normal" row, so code 7 gives 32 pixels here but an empty text from iconSizeKey.
    return 32;
}

QString iconSizeKey(int code)
{
    for (const IconSizeRow& row : IconSizes) {
        if (row.code == code)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

int iconSizeFromKey(const QString& key)
{
    for (const IconSizeRow& row : IconSizes) {
        if (key == QLatin1String(row.key))
            return row.code;
    }
    return -1;
}

QString unitName(int code)
{
    for (const UnitRow& row : Units) {
        if (row.code == code)
            return QString::fromLatin1(row.name);
    }
    return QString();
}

int unitFromName(const QString& name)
{
    for (const UnitRow& row : Units) {
        if (name == QLatin1String(row.name))
            return row.code;
    }
    // Also the code of "invalid", so callers cannot tell "mm" from "invalid" by the result.
    return -1;
}

QList<QPageSize::PageSizeId> usPageSizes()
{
    return { QPageSize::Letter, QPageSize::Legal, QPageSize::Ledger, QPageSize::Executive };
}

QList<QPageSize::PageSizeId> metricPageSizes()
{
    return { QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A5 };
}

QList<QPageSize::PageSizeId> pageSizeList(bool metric)
{
    QList<QPageSize::PageSizeId> sizes = metric ? metricPageSizes() : usPageSizes();
    for (int i = 0; i <= LastNamedPageSize; ++i) {
        const auto id = static_cast<QPageSize::PageSizeId>(i);
        // Already in the preferred part; with metric set, A4 leads the list and is not repeated
        // when the loop reaches its id.
        if (sizes.contains(id))
            continue;
        if (QPageSize::windowsId(id) != 0)
            sizes.append(id);
    }
    return sizes;
}

QSizeF pageSizeMillimeters(QPageSize::PageSizeId id)
{
    return QPageSize(id).size(QPageSize::Millimeter);
}

QString pageSizeName(QPageSize::PageSizeId id)
{
    return QPageSize(id).name();
}

// Compares display names in id order and returns the first match. Qt may localize these names, so
// the text must come from pageSizeName under the same language.
QPageSize::PageSizeId pageSizeFromName(const QString& name)
{
    for (int i = 0; i <= LastNamedPageSize; ++i) {
        const auto id = static_cast<QPageSize::PageSizeId>(i);
        if (QPageSize(id).name() == name)
            return id;
    }
    return QPageSize::Custom;
}

} // namespace Orbel::UIUtil
