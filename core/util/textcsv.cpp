/*
 * Turns text files, devices and byte blocks into lines, rows or single columns, and writes fields
 * back as CSV text. Paths go through readFileLines() to readDeviceLines(), where the line cap and
 * the decoding are applied. Tab rows are then cut line by line, while CSV lines first pass
 * parseCsvLines(), which joins them into records before splitCsvLine() cuts the fields. The
 * functions share no state, so they can be called in any order.
 */
#include "core/util/textcsv.h"

#include <QFile>
#include <QTextStream>

namespace Orbel::Util {

namespace {

// Zero is a real cap that allows no line at all; only a negative maxLines turns the cap off.
bool capReached(qsizetype count, int maxLines)
{
    return maxLines >= 0 && count >= maxLines;
}

QStringList readFileLines(const QString& path, int maxLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readDeviceLines(&file, maxLines);
}

QStringList tabFields(const QString& line)
{
    return line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

// Rows too short for the column are skipped, not filled with an empty text, so entry n of the
// result need not come from row n.
QStringList columnOf(const QList<QStringList>& rows, int column)
{
    QStringList result;
    if (column < 0)
        return result;
    for (const QStringList& row : rows) {
        if (row.size() > column)
            result << row.at(column);
    }
    return result;
}

} // namespace

QStringList readDeviceLines(QIODevice* device, int maxLines)
{
    QStringList lines;
    if (!device)
        return lines;
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);
    // Asking again covers an open() that failed as well as a device its owner opened for writing
    // only.
    if (!device->isOpen() || !device->isReadable())
        return lines;

    QTextStream stream(device);
    stream.setEncoding(QStringConverter::Utf8);
    stream.setAutoDetectUnicode(true);
    QString line;
    while (!capReached(lines.size(), maxLines) && stream.readLineInto(&line))
        lines << line;
    return lines;
}

QStringList readTextFileLines(const QString& path, int maxLines, const QString& /*encodingName*/)
{
    return readFileLines(path, maxLines);
}

QStringList readTsvColumn(const QString& path, int column, int maxLines)
{
    return columnOf(readTsvRows(path, maxLines), column);
}

QList<QStringList> readTsvRows(const QString& path, int maxLines)
{
    QList<QStringList> rows;
    const QStringList lines = readFileLines(path, maxLines);
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows << tabFields(line);
    return rows;
}

// The cap counts lines, not records, so it can cut a record short: with maxLines 1, a first line
// of a,"x gives the row a and x even if the quoted field goes on below.
QList<QStringList> readCsvFile(const QString& path, int maxLines)
{
    return parseCsvLines(readFileLines(path, maxLines));
}

QStringList readCsvColumn(const QString& path, int column)
{
    return columnOf(readCsvFile(path, -1), column);
}

QList<QStringList> parseCsvData(const QByteArray& data)
{
    // Empty data still splits into one empty piece and so gives one empty row, where an empty file
    // gives no row.
    const QList<QByteArray> pieces = data.split('\n');
    QStringList lines;
    lines.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray piece = pieces.at(i);
        // A line end of CR LF leaves no CR in the last field, as with files.
        if (i + 1 < pieces.size() && piece.endsWith('\r'))
            piece.chop(1);
        lines << QString::fromLocal8Bit(piece);
    }
    return parseCsvLines(lines);
}

QList<QStringList> parseCsvLines(const QStringList& lines)
{
    QStringList records;
    QString pending;
    bool pendingStarted = false;
    for (const QString& line : lines) {
        // The line break inside a quoted field is part of the field's text.
        if (pendingStarted)
            pending += QLatin1Char('\n');
        pending += line;
        pendingStarted = true;
        // A doubled quote adds two to the count, so an odd total means that a field is still open:
        // a,"x is held with 1 quote, and adding the line y",b makes 2, which closes the record.
        if (pending.count(QLatin1Char('"')) % 2 == 0) {
            records << pending;
            pending.clear();
            pendingStarted = false;
        }
    }
    if (pendingStarted && !pending.isEmpty())
        records << pending;

    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const QString& record : std::as_const(records))
        rows << splitCsvLine(record, QStringLiteral(","));
    return rows;
}

QStringList splitCsvLine(const QString& line, const QString& separators)
{
    QStringList fields;
    if (line.isEmpty())
        return fields;

    // With "," as separator, a,"b,""c""", gives three fields: a, then b,"c" and an empty one after
    // the last comma.
    const QChar quote = QLatin1Char('"');
    QString field;
    bool inQuotes = false;
    const qsizetype length = line.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == quote) {
                if (i + 1 < length && line.at(i + 1) == quote) {
                    field += quote;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (separators.contains(c)) {
            fields << field;
            field.clear();
        } else if (c == quote && field.isEmpty()) {
            inQuotes = true;
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

QString joinCsvFields(const QStringList& fields, const QString& separator)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& field : fields) {
        bool quoted = field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('+'))
                      || field.startsWith(QLatin1Char('='));
        for (qsizetype i = 0; !quoted && i < field.size(); ++i) {
            const QChar c = field.at(i);
            // Each character of the separator counts, because splitCsvLine() takes each as a
            // separator of its own.
            quoted = c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n')
                     || c == QLatin1Char('\r') || separator.contains(c);
        }
        if (quoted) {
            QString text = field;
            // Doubling comes before the outer quotes go on, so that these stay single: a"b is
            // written as "a""b".
            text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            written << QLatin1Char('"') + text + QLatin1Char('"');
        } else {
            written << field;
        }
    }
    return written.join(separator);
}

} // namespace Orbel::Util
