/*
 * Finds a table in a QMimeData under one of two format names, plain "text/csv" first, and parses
 * it; both public functions share that lookup and so agree on what is offered.
 */
#include "mapview/view/csvmimedata.h"

#include "core/util/textcsv.h"

#include <QMimeData>

namespace Orbel::MMView {

namespace {

QString csvFormatOf(const QMimeData* data)
{
    if (!data)
        return {};
    static const QString plain = QStringLiteral("text/csv");
    static const QString qtName = QStringLiteral("application/x-qt-windows-mime;value=\"Csv\"");
    if (data->hasFormat(plain))
        return plain;
    if (data->hasFormat(qtName))
        return qtName;
    return {};
}

} // namespace

bool hasCsvMimeData(const QMimeData* data)
{
    return !csvFormatOf(data).isEmpty();
}

bool csvRowsFromMimeData(const QMimeData* data, QList<QStringList>* rows)
{
    const QString format = csvFormatOf(data);
    if (format.isEmpty() || !rows)
        return false;
    const QByteArray bytes = data->data(format);
    // A table of exactly 16,777,216 bytes still passes; a larger one leaves rows untouched.
    if (bytes.size() > maxCsvBytes)
        return false;
    *rows = Util::parseCsvData(bytes);
    return true;
}

} // namespace Orbel::MMView
