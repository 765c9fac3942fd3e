#pragma once

#include <QList>
#include <QStringList>

class QMimeData;

namespace Orbel::MMView {

// Tables offered as comma-separated values under "text/csv" or the
// "application/x-qt-windows-mime;value=\"Csv\"" name.
bool hasCsvMimeData(const QMimeData* data);
// The offered table split into rows of fields (quoted fields may span
// lines); false, with rows untouched, when there is no table or no rows
// list. Tables larger than maxCsvBytes are not parsed.
bool csvRowsFromMimeData(const QMimeData* data, QList<QStringList>* rows);

constexpr qsizetype maxCsvBytes = qsizetype(16) * 1024 * 1024;

} // namespace Orbel::MMView
