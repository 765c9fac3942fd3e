/*
 * Assembles an xlsx file in memory from the pieces a test gives. xlsxPackage() first collects the
 * parts in a map from path to bytes, then writes the map into a zip over a byte array. The sheet
 * list, the relationships and the content types are built in one loop, because they must agree on
 * ids and part names. The other functions produce XML that a test can place in the book.
 */
#include "tests/tables/helper_xlsxpackage.h"

#include "platform/archive/ziparchive.h"

#include <QBuffer>

namespace Orbel::Test {

// Returns the bare URI; the caller puts it into an xmlns attribute.
QString spreadsheetNamespace()
{
    return QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
}

// The rows are inserted as they are, so they must be ready XML with their texts already escaped.
QString sheetXml(const QString& rows)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%1"><sheetData>%2</sheetData></worksheet>)")
        .arg(spreadsheetNamespace(), rows);
}

QString sharedStringsXml(const QStringList& strings)
{
    QString items;
    // Escaping keeps a text such as "R&D" from breaking the XML.
    for (const QString& text : strings)
        items += QStringLiteral("<si><t>%1</t></si>").arg(text.toHtmlEscaped());
    // The items are filled in last, so a "%1" inside a test's text is not taken for a placeholder.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%1" count="%2">%3</sst>)")
        .arg(spreadsheetNamespace())
        .arg(strings.size())
        .arg(items);
}

QByteArray xlsxPackage(const XlsxBook& book)
{
    QMap<QString, QByteArray> parts;
    QString sheets;
    QString relationships;
    QString overrides;
    for (qsizetype i = 0; i < book.sheetNames.size(); ++i) {
        // Sheets beyond the given part names are numbered from 1: index 0 falls back to
        // sheet1.xml.
        const QString part = i < book.sheetParts.size() ? book.sheetParts.at(i)
                                                        : QStringLiteral("sheet%1.xml").arg(i + 1);
        // The first sheet gets sheetId 1 and rId10, the second 2 and rId11. The relationship below
        // must use the same rId, since that is how a reader gets from the sheet's name to its
        // part.
        sheets += QStringLiteral(R"(<sheet name="%1" sheetId="%2" r:id="rId%3"/>)")
                      .arg(book.sheetNames.at(i).toHtmlEscaped())
                      .arg(i + 1)
                      .arg(i + 10);
        // The target is relative to the xl folder, while the content type override names the part
        // by its full path with a leading slash.
        relationships += QStringLiteral(
                             R"(<Relationship Id="rId%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/%2"/>)")
                             .arg(i + 10)
                             .arg(part);
        overrides += QStringLiteral(
                         R"(<Override PartName="/xl/worksheets/%1" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)")
                         .arg(part);
        // value() gives an empty string when there are fewer XML texts than names, so that sheet
        // becomes an empty part.
        parts.insert(QStringLiteral("xl/worksheets/") + part, book.sheetXml.value(i).toUtf8());
    }
    parts.insert(QStringLiteral("[Content_Types].xml"),
                 QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>%1</Types>)")
                     .arg(overrides)
                     .toUtf8());
    parts.insert(QStringLiteral("_rels/.rels"),
                 QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"));
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%1" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>%2</sheets></workbook>)")
                     .arg(spreadsheetNamespace(), sheets)
                     .toUtf8());
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%1</Relationships>)")
                     .arg(relationships)
                     .toUtf8());
    if (!book.sharedStrings.isEmpty())
        parts.insert(QStringLiteral("xl/sharedStrings.xml"), book.sharedStrings.toUtf8());
    if (!book.styles.isEmpty())
        parts.insert(QStringLiteral("xl/styles.xml"), book.styles.toUtf8());
    // Comes last because insert() replaces: a test's own "xl/workbook.xml" takes the place of the
    // generated one.
    for (auto it = book.parts.cbegin(); it != book.parts.cend(); ++it)
        parts.insert(it.key(), it.value());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    Orbel::Archive::ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::WriteOnly))
        return QByteArray();
    // The map is sorted by path, so "[Content_Types].xml" is written first, then "_rels/.rels",
    // then the parts under "xl/".
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (!zip.writeFile(it.key(), it.value()))
            return QByteArray();
    }
    // A zip ends with its directory, so the bytes count as a package only once closing has
    // succeeded. A failure at any step gives an empty array.
    if (!zip.close())
        return QByteArray();
    return bytes;
}

} // namespace Orbel::Test
