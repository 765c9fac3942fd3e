// Reading text files line by line, tab-separated word lists, and reading and
// writing comma-separated values.
//
// Nothing here throws or logs: a file or device that cannot be opened gives an
// empty result, the same as an empty file, and malformed CSV never fails.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QByteArray;
class QIODevice;

namespace Orbel::Util {

// maxLines caps the number of lines read from the start; -1 (any negative
// value) means no cap.
//
// Lines are read as UTF-8 unless a byte-order mark selects UTF-8, UTF-16 or
// UTF-32 (the mark is not part of the text). A line ends at a line feed, a
// carriage return right before it is dropped too, the last line needs no line
// feed, and every line read, empty or not, is one entry.

// Opens the device for reading when it is not open yet and leaves it open.
QStringList readDeviceLines(QIODevice* device, int maxLines);
// The encoding name is accepted for callers' sake and not used: the encoding
// comes from the data as above.
QStringList readTextFileLines(const QString& path, int maxLines,
                              const QString& encodingName = QStringLiteral("UTF-8"));

// Each line split at tab characters with empty fields dropped, so an empty
// field takes no column position.
// For each line that has more than column fields, its field number column.
QStringList readTsvColumn(const QString& path, int column, int maxLines);
// One row per line; an empty line gives an empty row.
QList<QStringList> readTsvRows(const QString& path, int maxLines);

// The file's lines parsed by parseCsvLines().
QList<QStringList> readCsvFile(const QString& path, int maxLines);
// For each row of the whole file that has more than column fields, its field
// number column.
QStringList readCsvColumn(const QString& path, int column);

// The bytes split at line feeds (a carriage return before a line feed is
// dropped), each piece decoded from the system's 8-bit encoding, then parsed by
// parseCsvLines(). Data that ends with a line feed gives a last empty row.
QList<QStringList> parseCsvData(const QByteArray& data);

// Lines are joined into records while a record holds an odd number of double
// quotes; a quoted field that runs over several lines keeps its line breaks
// ("\n"). Every record is split with splitCsvLine() at ","; an empty record
// gives an empty row. An unbalanced quote makes the rest of the lines one
// record.
QList<QStringList> parseCsvLines(const QStringList& lines);

// The fields of one record; every character of separators is a separator.
// A double quote at the start of a field opens a quoted part, in which a
// doubled quote stands for one and separators and line feeds are kept. Nothing
// is trimmed. An empty line gives no field at all.
QStringList splitCsvLine(const QString& line, const QString& separators);

// One record text. A field is quoted (its quotes doubled, one quote before and
// after) when it holds a comma, a character of the separator, a double quote,
// a line feed or a carriage return, or begins with "-", "+" or "=", so that
// splitCsvLine() with the same separator gives the fields back.
QString joinCsvFields(const QStringList& fields, const QString& separator);

} // namespace Orbel::Util
