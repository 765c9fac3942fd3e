// Small workbooks built by a test, part by part, as other programs write
// them.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

// The parts of a workbook: each sheet's XML by name (in workbook order),
// stored under the given part names (default sheet1.xml, sheet2.xml ...).
struct XlsxBook
{
    QStringList sheetNames;
    QStringList sheetXml;
    QStringList sheetParts;
    // Empty: no sharedStrings.xml part.
    QString sharedStrings;
    // Empty: no styles.xml part.
    QString styles;
    // Extra or replacing parts by path.
    QMap<QString, QByteArray> parts;
};

// The spreadsheet namespace declaration, for the parts a test writes.
QString spreadsheetNamespace();
// A worksheet part around the rows.
QString sheetXml(const QString& rows);
// A shared strings part of plain items.
QString sharedStringsXml(const QStringList& strings);
// The package's bytes.
QByteArray xlsxPackage(const XlsxBook& book);

} // namespace Orbel::Test
