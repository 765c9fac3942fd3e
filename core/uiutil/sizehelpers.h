#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace Orbel::UIUtil {

namespace IconSizeEnum {
enum IconSize : int {
    Tiny = 0,   // "tiny", 16 px
    Small = 1,  // "small", 24 px
    Normal = 2, // "normal", 32 px
    Large = 3,  // "large", 48 px
    Huge = 4,   // "huge", 64 px
};
} // namespace IconSizeEnum

// 32 for a code outside the table.
int iconSizePixels(int code);
// The empty text for a code outside the table.
QString iconSizeKey(int code);
// Exact, case-sensitive; -1 for any other text.
int iconSizeFromKey(const QString& key);

// Length units of the page setup: "invalid" -1, "inch" 0, "cm" 1. unitName
// gives the empty text for any other code, unitFromName -1 for any other text.
QString unitName(int code);
int unitFromName(const QString& name);

// Letter, Legal, Ledger, Executive.
QList<QPageSize::PageSizeId> usPageSizes();
// A4, A3, A2, A5.
QList<QPageSize::PageSizeId> metricPageSizes();
// The preferred list first, then every other size that has a Windows paper
// code, in id order, each once.
QList<QPageSize::PageSizeId> pageSizeList(bool metric);

QSizeF pageSizeMillimeters(QPageSize::PageSizeId id);
// Qt's display name of the size; the print settings store it.
QString pageSizeName(QPageSize::PageSizeId id);
// QPageSize::Custom when no size has that name.
QPageSize::PageSizeId pageSizeFromName(const QString& name);

} // namespace Orbel::UIUtil
