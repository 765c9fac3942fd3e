// Reading one worksheet of an Office Open XML workbook (.xlsx) into a table.
//
// The package comes from outside: every part is read through the archive
// layer with its size checked first, parsed with a streaming reader (no
// entities from outside, no tree of a large part in memory), and every
// count is bounded. The whole sheet is read and checked before the table
// changes, so that a damaged package changes nothing.
#include "core/uiutil/valuetext.h"
#include "core/util/exception.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableformula.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace Orbel::TableLib {

namespace {

// Limits for one part of the package, tested in Package::part against the size of the entry before
// its data is read. The large one serves the sheet and the shared strings, the small one the
// workbook, its relationships and the styles.
constexpr qint64 MaxLargePartBytes = qint64(32) * 1024 * 1024;
constexpr qint64 MaxSmallPartBytes = qint64(4) * 1024 * 1024;
constexpr qsizetype MaxSharedStrings = 1000000;
// This bounds the cells of the sheet and also the shared formulas remembered while reading it.
constexpr qsizetype MaxSheetCells = 1000000;
// Bounds each of the lists of fonts, fills and cell formats separately, and the number of sheets
// too.
constexpr qsizetype MaxStyleRecords = 64000;
// Applies to a string item with all its runs joined, to a cell's value and to the text of a
// formula.
constexpr qsizetype MaxCellTextLength = 32767;

// The format has two sets of namespaces, transitional and strict. Readers accept either, so both
// kinds of workbook go the same way through the code.
const QLatin1String mainNamespace("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QLatin1String strictMainNamespace("http://purl.oclc.org/ooxml/spreadsheetml/main");
const QLatin1String relationshipAttributeNamespace(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QLatin1String strictRelationshipAttributeNamespace("http://purl.oclc.org/ooxml/officeDocument/relationships");

// Every failure of the import leaves by this exception. The attribute lets callers use a value
// straight after their check, with no return in the failing branch.
[[noreturn]] void fail(const QString& message)
{
    throw Util::Exception(message);
}

[[noreturn]] void tooLarge(const QString& fileName, const QString& what)
{
    fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "The workbook '%1' is too large to import (%2)"))
             .arg(fileName, what));
}

[[noreturn]] void damaged(const QString& fileName, const QString& what)
{
    fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "The workbook '%1' is damaged (%2)"))
             .arg(fileName, what));
}

// An open package and the parts read from it.
class Package
{
public:
    // The name serves the messages only; the data comes from the device.
    Package(QIODevice* device, const QString& fileName)
        : m_fileName(fileName)
        , m_zip(device)
    {
        // Opening in the constructor means that a Package that exists is an open one: a failure
        // throws before the caller has an object to read from.
        open();
    }
    explicit Package(const QString& fileName)
        : m_fileName(fileName)
        , m_zip(fileName)
    {
        open();
    }

    QString fileName() const { return m_fileName; }

    // The part's bytes; none when optional and missing.
    std::optional<QByteArray> part(const QString& path, qint64 limit, bool required)
    {
        // The directory pointer may be null; that is treated like a missing entry, both here and
        // in the search for the folder below.
        const Archive::ArchiveDirectory* root = m_zip.directory();
        const Archive::ArchiveEntry* entry = root ? root->entry(path) : nullptr;
        if (!entry) {
            if (!required)
                return std::nullopt;
            // The folder first, as the message names what is missing.
            const QString folder = path.section(QLatin1Char('/'), 0, 0);
            // For "xl/workbook.xml" the first section is "xl". When that folder itself is missing,
            // the message names the folder rather than the file.
            if (path.contains(QLatin1Char('/')) && !(root && root->entry(folder)))
                fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Failed to find '%1' folder")).arg(folder));
            fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Failed to find '%1'")).arg(path));
        }
        // This must come before the cast below, which is unchecked and valid for file entries
        // only.
        if (!entry->isFile())
            fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Found %1 but is not a file")).arg(path));
        const auto* file = static_cast<const Archive::ArchiveFileEntry*>(entry);
        // The size is compared before readData, so an oversized part is refused without filling
        // the memory. A part of exactly the limit passes.
        if (file->size() > limit)
            tooLarge(m_fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "%1 holds %2 bytes, at most %3"))
                                     .arg(path)
                                     .arg(file->size())
                                     .arg(limit));
        QByteArray bytes;
        if (!file->readData(&bytes))
            damaged(m_fileName, m_zip.errorString());
        return bytes;
    }

private:
    void open()
    {
        if (!m_zip.open(QIODevice::ReadOnly)) {
            fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Failed to open file '%1' for reading"))
                     .arg(m_fileName));
        }
    }

    QString m_fileName;
    Archive::ZipArchive m_zip;
};

// A streaming reader over one part that reports its errors with the part's
// name and knows the spreadsheet namespaces.
class PartReader
{
public:
    PartReader(const QByteArray& bytes, const QString& partName)
        : m_reader(bytes)
        , m_partName(partName)
    {
    }

    // The next start element, or false at the end of the part (or of the
    // element at depth `stopDepth`).
    bool nextStart(int stopDepth = 0)
    {
        // Called with the depth of the element whose start was just read, this walks everything
        // inside it and returns false at its end tag. For a "row" at depth 3, nextStart(3) gives
        // "c" at depth 4; the end of "c" brings the depth back to 3 and the walk goes on, the end
        // of "row" brings it to 2 and stops it. Passing 0 walks the whole part, as the depth does
        // not fall below 0.
        while (!m_reader.atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++m_depth;
                return true;
            }
            if (token == QXmlStreamReader::EndElement) {
                --m_depth;
                if (m_depth < stopDepth)
                    return false;
            }
        }
        // A parse error also makes atEnd() true. Checking here turns it into an exception, so that
        // false means a regular end and not a part cut short.
        check();
        return false;
    }

    int depth() const { return m_depth; }
    // In the spreadsheet namespace (or in none, as some writers leave it).
    bool is(QLatin1String localName) const
    {
        // The namespace is compared, not the prefix, since writers are free to choose the prefix.
        const QStringView uri = m_reader.namespaceUri();
        return m_reader.name() == localName
               && (uri.isEmpty() || uri == mainNamespace || uri == strictMainNamespace);
    }
    // A missing attribute and an empty one both give an empty string. Attributes belong to the
    // current start element: they have to be read before the reader moves on with nextStart,
    // elementText or skip.
    QString attribute(QLatin1String name) const { return m_reader.attributes().value(name).toString(); }
    QString relationshipId() const
    {
        // The element also carries attributes with similar local names, so the id is recognised by
        // its namespace, in the transitional or the strict form. Without one the result is empty.
        const QXmlStreamAttributes attributes = m_reader.attributes();
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (attribute.name() == QLatin1String("id")
                && (attribute.namespaceUri() == relationshipAttributeNamespace
                    || attribute.namespaceUri() == strictRelationshipAttributeNamespace))
                return attribute.value().toString();
        }
        return QString();
    }
    QStringView localName() const { return m_reader.name(); }
    // The text of the current element, to its end.
    QString elementText()
    {
        // The call consumes the end tag, which nextStart therefore never sees. The depth is
        // lowered by hand to match; without that, each later comparison of depths would be off by
        // one.
        const QString text = m_reader.readElementText(QXmlStreamReader::IncludeChildElements);
        --m_depth;
        check();
        return text;
    }
    // Leaves the current element.
    void skip()
    {
        // As in elementText, the end tag is consumed here and the depth has to be corrected.
        m_reader.skipCurrentElement();
        --m_depth;
        check();
    }

    void check() const
    {
        if (m_reader.hasError()) {
            fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Error '%1' when parsing %2 file"))
                     .arg(m_reader.errorString(), m_partName));
        }
    }

private:
    QXmlStreamReader m_reader;
    QString m_partName;
    // Number of elements open at the current position: 1 in the root element, 2 in its children.
    // It counts what nextStart has seen, with corrections by the two methods that consume an end
    // tag themselves.
    int m_depth = 0;
};

// The text of a string item: every "t" of it, rich runs included, without
// the phonetic readings.
QString stringItemText(PartReader& reader, const QString& fileName)
{
    QString text;
    // The caller must stand on the start of the item. The loop runs to its end tag, so the
    // caller's next nextStart continues behind the item.
    const int depth = reader.depth();
    while (reader.nextStart(depth)) {
        // A phonetic reading holds "t" elements of its own; skipping it as a whole keeps them out
        // of the text. Run elements are not skipped, so the loop enters them and finds their "t".
        if (reader.is(QLatin1String("rPh"))) {
            reader.skip();
        } else if (reader.is(QLatin1String("t"))) {
            text += reader.elementText();
            // Tested after each piece against the joined length, so that many short runs cannot
            // add up past the limit.
            if (text.size() > MaxCellTextLength)
                tooLarge(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                               "a text of more than %1 characters"))
                                       .arg(MaxCellTextLength));
        }
    }
    return text;
}

struct Sheet
{
    QString name;
    QString relationshipId;
};

QList<Sheet> readWorkbook(Package& package)
{
    const QString partName = QStringLiteral("xl/workbook.xml");
    // A required part is either returned or reported by exception, so the optional can be
    // dereferenced without a test.
    const QByteArray bytes = *package.part(partName, MaxSmallPartBytes, true);
    PartReader reader(bytes, partName);
    QList<Sheet> sheets;
    while (reader.nextStart()) {
        // Depth 3 is workbook, sheets, sheet. The order of the entries is what a sheet index
        // counts.
        if (reader.depth() == 3 && reader.is(QLatin1String("sheet"))) {
            if (sheets.size() >= MaxStyleRecords)
                tooLarge(package.fileName(), Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "too many sheets")));
            sheets.append({ reader.attribute(QLatin1String("name")), reader.relationshipId() });
        }
    }
    return sheets;
}

// The part a workbook relationship names, as a path inside the package.
QString sheetPartPath(Package& package, const QString& relationshipId)
{
    const QString partName = QStringLiteral("xl/_rels/workbook.xml.rels");
    const QByteArray bytes = *package.part(partName, MaxSmallPartBytes, true);
    // Relationship parts have a namespace of their own, which PartReader::is would not accept.
    // Hence the plain reader here, matching on the local name.
    QXmlStreamReader reader(bytes);
    QString target;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Relationship")
            && reader.attributes().value(QLatin1String("Id")) == relationshipId) {
            target = reader.attributes().value(QLatin1String("Target")).toString();
            // An external target lies outside the package; cleared, it ends in the same message as
            // a relationship that is missing or has no target.
            if (reader.attributes().value(QLatin1String("TargetMode")) == QLatin1String("External"))
                target.clear();
            break;
        }
    }
    if (reader.hasError()) {
        fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Error '%1' when parsing %2 file"))
                 .arg(reader.errorString(), partName));
    }
    if (target.isEmpty())
        damaged(package.fileName(),
                Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "no part for sheet relationship '%1'"))
                    .arg(relationshipId));
    // Targets are relative to the folder of the workbook part unless they begin with a slash:
    // "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml" both give
    // "xl/worksheets/sheet2.xml".
    const QString path = target.startsWith(QLatin1Char('/')) ? QDir::cleanPath(target.mid(1))
                                                              : QDir::cleanPath(QStringLiteral("xl/") + target);
    // After cleaning, ".." can remain only at the front, where it means the path leaves the
    // package: "../../a.xml" becomes "../a.xml" and is refused, while "../a.xml" becomes "a.xml"
    // and passes.
    if (path.startsWith(QLatin1String("..")))
        damaged(package.fileName(), target);
    return path;
}

QStringList readSharedStrings(Package& package)
{
    const QString partName = QStringLiteral("xl/sharedStrings.xml");
    // A workbook without shared strings may lack the part. The list is then empty, and a cell that
    // refers to a shared string fails in recordIndex.
    const std::optional<QByteArray> bytes = package.part(partName, MaxLargePartBytes, false);
    QStringList strings;
    if (!bytes)
        return strings;
    PartReader reader(*bytes, partName);
    while (reader.nextStart()) {
        if (reader.depth() == 2 && reader.is(QLatin1String("si"))) {
            if (strings.size() >= MaxSharedStrings)
                tooLarge(package.fileName(), Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                                         "more than %1 shared strings"))
                                                 .arg(MaxSharedStrings));
            // Empty items are appended too, since cells refer to the strings by position.
            strings.append(stringItemText(reader, package.fileName()));
        }
    }
    return strings;
}

// The 64 colours of the legacy palette, then the window's text and
// background colours.
QColor indexedColor(int index)
{
    static const char* const palette[64] = {
        "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "000000", "FFFFFF",
        "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF", "800000", "008000", "000080", "808000",
        "800080", "008080", "C0C0C0", "808080", "9999FF", "993366", "FFFFCC", "CCFFFF", "660066", "FF8080",
        "0066CC", "CCCCFF", "000080", "FF00FF", "FFFF00", "00FFFF", "800080", "800000", "008080", "0000FF",
        "00CCFF", "CCFFFF", "CCFFCC", "FFFF99", "99CCFF", "FF99CC", "CC99FF", "FFCC99", "3366FF", "33CCCC",
        "99CC00", "FFCC00", "FF9900", "FF6600", "666699", "969696", "003366", "339966", "003300", "333300",
        "993300", "993366", "333399", "333333",
    };
    // Numbers outside 0 to 65 give an invalid colour at the end, which readFill takes as "no
    // colour given".
    if (index >= 0 && index < 64)
        return UIUtil::stringToColor(QLatin1Char('#') + QLatin1String(palette[index]));
    if (index == 64)
        return UIUtil::stringToColor(QStringLiteral("Foreground"));
    if (index == 65)
        return UIUtil::stringToColor(QStringLiteral("Background"));
    return QColor();
}

bool isTrue(const QString& value)
{
    return value == QLatin1String("1") || value == QLatin1String("true");
}

// A flag element such as "b": on unless its value says off.
bool flagOn(PartReader& reader)
{
    // "<b/>" is on, and so is val="1" or "true"; val="0" is off.
    const QString value = reader.attribute(QLatin1String("val"));
    return value.isEmpty() || isTrue(value);
}

struct Fill
{
    QColor textColor;
    QColor backgroundColor;
    // Stays false for a fill without a pattern and for the pattern "none". Cells that name such a
    // fill keep their colours.
    bool usable = false;
};

} // namespace

namespace XlsxDetail {

// Each property has a flag beside it that tells replaceCellsWithXlsxSheet whether to set it; where
// the flag is false the new cell is left as it was created.
struct CellStyle
{
    QFont font;
    bool applyFont = false;
    // The bits that readAlignment puts together, handed to the cell as they are.
    int alignment = 0;
    bool applyAlignment = false;
    QColor textColor;
    QColor backgroundColor;
    bool applyFill = false;
    bool locked = false;
    bool applyProtection = false;
};

// One cell as the sheet gives it.
struct ParsedCell
{
    // Empty is the start value and stays when the sheet gives no value; such a cell can still
    // carry a formula or a style.
    enum Kind { Empty, Number, Text, Boolean };
    int row = 0;
    int column = 0;
    Kind kind = Empty;
    QString text;
    // Holds the value of a Number, 1 or 0 for a Boolean, and for a formula with a numeric result
    // that stored result.
    double number = 0;
    QString formula;
    // Place in the list of styles, or -1 for none. readSheet checks it against the list.
    int style = -1;
};

} // namespace XlsxDetail

namespace {

using XlsxDetail::CellStyle;
using XlsxDetail::ParsedCell;

QFont readFont(PartReader& reader)
{
    // These values hold for whatever the font element leaves out.
    QString family = QStringLiteral("Arial");
    double size = 12.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    const int depth = reader.depth();
    while (reader.nextStart(depth)) {
        if (reader.is(QLatin1String("b"))) {
            bold = flagOn(reader);
        } else if (reader.is(QLatin1String("i"))) {
            italic = flagOn(reader);
        } else if (reader.is(QLatin1String("u"))) {
            // The element has several kinds of underline; every one except "none" becomes the
            // plain underline, also when the attribute is missing.
            underline = reader.attribute(QLatin1String("val")) != QLatin1String("none");
        } else if (reader.is(QLatin1String("sz"))) {
            bool ok = false;
            const double value = reader.attribute(QLatin1String("val")).toDouble(&ok);
            // Zero, negative, unreadable and larger sizes are ignored and the default of 12
            // remains. The comparisons are false for NaN as well.
            if (ok && value > 0 && value <= 1638)
                size = value;
        } else if (reader.is(QLatin1String("name"))) {
            family = reader.attribute(QLatin1String("val"));
        }
    }
    QFont font(family);
    font.setPointSizeF(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(underline);
    return font;
}

Fill readFill(PartReader& reader)
{
    Fill fill;
    const int depth = reader.depth();
    while (reader.nextStart(depth)) {
        // Other kinds of fill are walked to their end without a result, which leaves the fill
        // unusable.
        if (!reader.is(QLatin1String("patternFill")))
            continue;
        // Starting colours for a pattern that names only one colour or none: text and background
        // of the window.
        fill.textColor = indexedColor(64);
        fill.backgroundColor = indexedColor(65);
        // "none" is no fill: cells that name it keep their own colours.
        fill.usable = reader.attribute(QLatin1String("patternType")) != QLatin1String("none");
        // The inner loop ends with the pattern element, the outer one then goes on to the end of
        // the fill. The caller relies on the reader standing there.
        const int patternDepth = reader.depth();
        while (reader.nextStart(patternDepth)) {
            const bool foreground = reader.is(QLatin1String("fgColor"));
            if (!foreground && !reader.is(QLatin1String("bgColor")))
                continue;
            QColor color;
            bool ok = false;
            const int index = reader.attribute(QLatin1String("indexed")).toInt(&ok);
            if (ok)
                color = indexedColor(index);
            // When both forms are present, the direct RGB value replaces the indexed one.
            const QString rgb = reader.attribute(QLatin1String("rgb"));
            if (!rgb.isEmpty())
                color = UIUtil::stringToColor(rgb);
            // A colour given in some other way than these two leaves the starting colours in
            // place.
            if (!color.isValid())
                continue;
            // A solid pattern paints its foreground colour: the cell's
            // background; the pattern's background colour becomes the text's.
            if (foreground)
                fill.backgroundColor = color;
            else
                fill.textColor = color;
        }
    }
    return fill;
}

int readAlignment(PartReader& reader)
{
    // One bit for the horizontal and one for the vertical direction: "right" with "center" gives 4
    // | 128 = 132. A missing or different value adds no bit.
    int alignment = 0;
    const QString horizontal = reader.attribute(QLatin1String("horizontal"));
    if (horizontal == QLatin1String("left"))
        alignment |= 2;
    else if (horizontal == QLatin1String("right"))
        alignment |= 4;
    else if (horizontal == QLatin1String("center"))
        alignment |= 8;
    const QString vertical = reader.attribute(QLatin1String("vertical"));
    if (vertical == QLatin1String("top"))
        alignment |= 32;
    else if (vertical == QLatin1String("bottom"))
        alignment |= 64;
    else if (vertical == QLatin1String("center"))
        alignment |= 128;
    return alignment;
}

// A record index of a styles list; out of the list is damage.
int recordIndex(const QString& text, qsizetype count, const char* list, const QString& fileName)
{
    // Gives an index from 0 to count - 1 or throws, so callers can pass the result straight to
    // at(). Empty text fails too, as it is not a number.
    bool ok = false;
    const int index = text.toInt(&ok);
    if (!ok || index < 0 || index >= count)
        damaged(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "%1 %2 is not in the list"))
                              .arg(QLatin1String(list), text));
    return index;
}

QList<CellStyle> readStyles(Package& package)
{
    const QString partName = QStringLiteral("xl/styles.xml");
    // Without the part there are no styles, and a cell that names one is reported as damage.
    const std::optional<QByteArray> bytes = package.part(partName, MaxSmallPartBytes, false);
    QList<CellStyle> styles;
    if (!bytes)
        return styles;
    QList<QFont> fonts;
    QList<Fill> fills;
    // Called before each append, so that no list grows past the limit.
    const auto bounded = [&package](qsizetype count) {
        if (count >= MaxStyleRecords)
            tooLarge(package.fileName(), Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                                     "more than %1 fonts, fills or cell formats"))
                                             .arg(MaxStyleRecords));
    };
    PartReader reader(*bytes, partName);
    while (reader.nextStart()) {
        if (reader.depth() != 2)
            continue;
        const bool fontList = reader.is(QLatin1String("fonts"));
        const bool fillList = reader.is(QLatin1String("fills"));
        const bool formatList = reader.is(QLatin1String("cellXfs"));
        if (!fontList && !fillList && !formatList) {
            // Skipping the other sections whole matters: some of them hold fonts, fills and "xf"
            // records too, and counting those would shift the numbers the cells refer to.
            reader.skip();
            continue;
        }
        while (reader.nextStart(2)) {
            if (reader.depth() != 3)
                continue;
            if (fontList && reader.is(QLatin1String("font"))) {
                bounded(fonts.size());
                // Position in the list is the number the formats use. The lists are checked at
                // their present length, so fonts and fills have to stand before the cell formats
                // in the part.
                fonts.append(readFont(reader));
            } else if (fillList && reader.is(QLatin1String("fill"))) {
                bounded(fills.size());
                // A fill of another kind (a gradient) keeps its place in
                // the list, so that later fill numbers still match.
                fills.append(readFill(reader));
            } else if (formatList && reader.is(QLatin1String("xf"))) {
                bounded(styles.size());
                CellStyle style;
                // All attributes of the record are taken before the loop over its children, which
                // moves the reader away from them.
                style.applyFont = isTrue(reader.attribute(QLatin1String("applyFont")));
                const QString fontId = reader.attribute(QLatin1String("fontId"));
                // With no font number there is nothing to apply, whatever the flag says.
                if (!fontId.isEmpty())
                    style.font = fonts.at(recordIndex(fontId, fonts.size(), "fontId", package.fileName()));
                else
                    style.applyFont = false;
                const bool applyAlignment = isTrue(reader.attribute(QLatin1String("applyAlignment")));
                const bool applyProtection = isTrue(reader.attribute(QLatin1String("applyProtection")));
                const QString fillId = reader.attribute(QLatin1String("fillId"));
                // Some writers leave applyFill out of the cell formats
                // altogether; only an explicit "no" keeps the fill away.
                const QString applyFill = reader.attribute(QLatin1String("applyFill"));
                if ((applyFill.isEmpty() || isTrue(applyFill)) && !fillId.isEmpty()) {
                    const Fill& fill = fills.at(recordIndex(fillId, fills.size(), "fillId", package.fileName()));
                    // An unusable fill is still looked up, and so its number still checked, but it
                    // leaves the style without colours.
                    if (fill.usable) {
                        style.textColor = fill.textColor;
                        style.backgroundColor = fill.backgroundColor;
                        style.applyFill = true;
                    }
                }
                // Protection counts only when the record says so explicitly; a record that applies
                // protection without a "locked" value does not lock the cell.
                bool locked = false;
                const int depth = reader.depth();
                while (reader.nextStart(depth)) {
                    if (reader.is(QLatin1String("alignment")) && applyAlignment) {
                        style.alignment |= readAlignment(reader);
                        style.applyAlignment = true;
                    } else if (reader.is(QLatin1String("protection"))) {
                        locked = isTrue(reader.attribute(QLatin1String("locked")));
                    }
                }
                // A record can ask for alignment and have no alignment element. The style then
                // applies 0, that is no direction bits.
                if (applyAlignment)
                    style.applyAlignment = true;
                if (applyProtection) {
                    // The flag takes the value of the lock itself, so an imported style can lock a
                    // cell but never calls for unlocking one.
                    style.locked = locked;
                    style.applyProtection = locked;
                }
                styles.append(style);
            }
        }
    }
    return styles;
}

struct SharedFormula
{
    // The text as it stands in the cell at origin; for any other cell of the group its references
    // have to be moved.
    QString text;
    CellRange range;
    CellCoords origin;
};

CellCoords cellAddress(const QString& reference, int row, int column, const QString& fileName)
{
    // The running position is the fallback for cells without an address. When there is one it
    // replaces row and column both.
    CellCoords coords(row, column);
    if (!reference.isEmpty()) {
        coords = CellCoords::fromString(reference);
        if (!coords.valid || coords.row < 0 || coords.column < 0)
            damaged(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "the cell address '%1'"))
                                  .arg(reference.left(32)));
    }
    // Rows and columns count from 0 here, so the limit itself is the first number refused. As this
    // runs for every cell during reading, a sheet too large for the table fails before the table
    // is changed.
    if (coords.row >= MaxTableRows)
        tooLarge(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                       "cell %1 lies beyond the table's %2 rows"))
                               .arg(coords.toString())
                               .arg(MaxTableRows));
    if (coords.column >= MaxTableColumns)
        tooLarge(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                       "cell %1 lies beyond the table's %2 columns"))
                               .arg(coords.toString())
                               .arg(MaxTableColumns));
    return coords;
}

std::vector<ParsedCell> readSheet(Package& package, const QString& partName, const QStringList& strings,
                                  const QList<CellStyle>& styles)
{
    const QByteArray bytes = *package.part(partName, MaxLargePartBytes, true);
    const QString& fileName = package.fileName();
    PartReader reader(bytes, partName);
    std::vector<ParsedCell> cells;
    QList<SharedFormula> shared;
    // Maps a group's index to its place in the list above. Places stay valid when the list grows,
    // where pointers to its elements would not.
    QHash<QString, qsizetype> sharedByIndex;
    int nextRow = 0;
    while (reader.nextStart()) {
        if (reader.depth() != 2)
            continue;
        if (!reader.is(QLatin1String("sheetData"))) {
            // The other sections of a sheet are passed over as a whole; only the cell data is
            // imported.
            reader.skip();
            continue;
        }
        while (reader.nextStart(2)) {
            if (reader.depth() != 3 || !reader.is(QLatin1String("row")))
                continue;
            const QString rowNumber = reader.attribute(QLatin1String("r"));
            // A row without a number follows the one before it.
            int row = nextRow;
            if (!rowNumber.isEmpty()) {
                bool ok = false;
                // The part counts rows from 1, the table from 0: "5" becomes 4, and "0" becomes -1
                // and is refused.
                row = rowNumber.toInt(&ok) - 1;
                if (!ok || row < 0)
                    damaged(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "the row number '%1'"))
                                          .arg(rowNumber.left(32)));
            }
            // Counted on from the row just read, not from the number of rows seen: behind row "5"
            // a row without a number is row 6 of the sheet.
            nextRow = row + 1;
            int nextColumn = 0;
            while (reader.nextStart(3)) {
                if (reader.depth() != 4 || !reader.is(QLatin1String("c")))
                    continue;
                if (qsizetype(cells.size()) >= MaxSheetCells)
                    tooLarge(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "more than %1 cells"))
                                           .arg(MaxSheetCells));
                const CellCoords coords =
                    cellAddress(reader.attribute(QLatin1String("r")), row, nextColumn, fileName);
                // Behind a cell at C the next one without an address is at D, also when columns
                // were left out before it.
                nextColumn = coords.column + 1;
                ParsedCell cell;
                cell.row = coords.row;
                cell.column = coords.column;
                const QString type = reader.attribute(QLatin1String("t"));
                const QString style = reader.attribute(QLatin1String("s"));
                // Checked here once, so that filling the table later can index the styles without
                // a test.
                if (!style.isEmpty())
                    cell.style = recordIndex(style, styles.size(), "s", fileName);
                QString value;
                bool hasValue = false;
                QString inlineText;
                bool hasInline = false;
                bool hasFormula = false;
                QString formulaType;
                QString formulaRef;
                QString formulaIndex;
                while (reader.nextStart(4)) {
                    if (reader.depth() != 5)
                        continue;
                    if (reader.is(QLatin1String("v"))) {
                        value = reader.elementText();
                        hasValue = true;
                    } else if (reader.is(QLatin1String("f")) && !hasFormula) {
                        // Only the first formula of a cell counts; a further one falls through to
                        // the last branch and is skipped. Its attributes are read before its text,
                        // because elementText moves the reader past them.
                        hasFormula = true;
                        formulaType = reader.attribute(QLatin1String("t"));
                        formulaRef = reader.attribute(QLatin1String("ref"));
                        formulaIndex = reader.attribute(QLatin1String("si"));
                        cell.formula = reader.elementText();
                    } else if (reader.is(QLatin1String("is"))) {
                        inlineText = stringItemText(reader, fileName);
                        hasInline = true;
                    } else {
                        reader.skip();
                    }
                }
                // Inline and shared strings were measured in stringItemText; these two texts come
                // straight from the part and are measured here.
                if (value.size() > MaxCellTextLength || cell.formula.size() > MaxCellTextLength)
                    tooLarge(fileName, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table",
                                                                   "a text of more than %1 characters"))
                                           .arg(MaxCellTextLength));

                if (formulaType == QLatin1String("shared")) {
                    // A range or a formula text marks the cell that defines the group. The others
                    // name only the index and get their formula in the branch below.
                    if (!formulaRef.isEmpty() || !cell.formula.isEmpty()) {
                        if (shared.size() < MaxSheetCells) {
                            shared.append({ cell.formula, CellRange::fromString(formulaRef), coords });
                            // An index that is defined a second time stands for the newer formula
                            // from then on.
                            if (!formulaIndex.isEmpty())
                                sharedByIndex.insert(formulaIndex, shared.size() - 1);
                        }
                    } else {
                        // The formula of its group, moved by the distance.
                        const SharedFormula* source = nullptr;
                        // The index is the direct way to the group. Only when it leads nowhere are
                        // the ranges searched, and the first one holding the cell is taken.
                        if (const auto found = sharedByIndex.constFind(formulaIndex); found != sharedByIndex.cend())
                            source = &shared.at(found.value());
                        for (qsizetype i = 0; !source && i < shared.size(); ++i) {
                            if (shared.at(i).range.contains(coords))
                                source = &shared.at(i);
                        }
                        // With "A1+B1" defined at C1, the cell C3 asks for a shift of 2 rows and 0
                        // columns. When no group is found the formula stays empty and the cell
                        // keeps just its stored value.
                        if (source)
                            cell.formula = shiftFormulaReferences(source->text, coords.row - source->origin.row,
                                                                  coords.column - source->origin.column);
                    }
                }

                if (type == QLatin1String("s")) {
                    // For this type the value is not the text but its place in the shared strings.
                    // A cell without a value stays Empty.
                    if (hasValue) {
                        cell.kind = ParsedCell::Text;
                        cell.text = strings.at(recordIndex(value.trimmed(), strings.size(), "shared string", fileName));
                    }
                } else if (type == QLatin1String("inlineStr")) {
                    if (hasInline) {
                        cell.kind = ParsedCell::Text;
                        cell.text = inlineText;
                    }
                } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
                    // Results of text formulas, error values and dates in this form are taken over
                    // as the text the part holds.
                    if (hasValue) {
                        cell.kind = ParsedCell::Text;
                        cell.text = value;
                    }
                } else if (type == QLatin1String("b")) {
                    if (hasValue) {
                        cell.kind = ParsedCell::Boolean;
                        cell.number = isTrue(value.trimmed()) ? 1 : 0;
                    }
                } else if (hasValue) {
                    // Reached by cells without a type and by any type not named above. A value
                    // that cannot be read as a number becomes 0.
                    cell.kind = ParsedCell::Number;
                    cell.number = value.trimmed().toDouble();
                }
                // Cells without a value are kept as well, since their style or formula still has
                // to reach the table.
                cells.push_back(std::move(cell));
            }
        }
    }
    return cells;
}


// The sheet's part as the workbook's relationships name it: sheets may be
// stored in any order, and deleted sheets leave gaps in the part names.
QString sheetPart(Package& package, int sheetIndex)
{
    const QList<Sheet> sheets = readWorkbook(package);
    // The index counts from 0 in the workbook's order; the message shows it counted from 1.
    if (sheetIndex < 0 || sheetIndex >= sheets.size())
        fail(Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "The workbook '%1' has no sheet %2"))
                 .arg(package.fileName())
                 .arg(sheetIndex + 1));
    return sheetPartPath(package, sheets.at(sheetIndex).relationshipId);
}

QStringList sheetNames(Package& package)
{
    QStringList names;
    // Only the workbook part is read for the names, so they can be listed even when the sheets
    // themselves are large.
    for (const Sheet& sheet : readWorkbook(package))
        names.append(sheet.name);
    return names;
}

} // namespace

// What the readers hand to replaceCellsWithXlsxSheet: each cell's style is either -1 or a valid
// place in the list beside it.
struct Table::XlsxSheetContents
{
    std::vector<ParsedCell> cells;
    QList<CellStyle> styles;
};

QStringList Table::xlsxSheetNames(const QString& fileName)
{
    Package package(fileName);
    return sheetNames(package);
}

QStringList Table::xlsxSheetNames(QIODevice* device, const QString& fileName)
{
    Package package(device, fileName);
    return sheetNames(package);
}

bool Table::importXlsxSheet(const QString& fileName, int sheetIndex)
{
    Package package(fileName);
    // Strings and styles are read before the sheet, because the sheet's references are checked
    // against both lists. Each of these calls throws on failure, and the table is first touched by
    // replaceCellsWithXlsxSheet, when all of them are through.
    XlsxSheetContents contents;
    const QString part = sheetPart(package, sheetIndex);
    const QStringList strings = readSharedStrings(package);
    contents.styles = readStyles(package);
    contents.cells = readSheet(package, part, strings, contents.styles);
    replaceCellsWithXlsxSheet(contents);
    return true;
}

bool Table::importXlsxSheet(QIODevice* device, const QString& fileName, int sheetIndex)
{
    // The same order as in the import by file name: everything is read and checked before the
    // first change to the table.
    Package package(device, fileName);
    XlsxSheetContents contents;
    const QString part = sheetPart(package, sheetIndex);
    const QStringList strings = readSharedStrings(package);
    contents.styles = readStyles(package);
    contents.cells = readSheet(package, part, strings, contents.styles);
    replaceCellsWithXlsxSheet(contents);
    return true;
}

void Table::replaceCellsWithXlsxSheet(const XlsxSheetContents& contents)
{
    // Starting from the present size means the table can grow but not shrink: with 10 rows in the
    // table and a last cell in row 3 of the sheet, it keeps 10.
    int rows = rowCount();
    int columns = columnCount();
    for (const ParsedCell& parsed : contents.cells) {
        // The positions count from 0, so a cell in row 11 needs 12 rows.
        rows = std::max(rows, parsed.row + 1);
        columns = std::max(columns, parsed.column + 1);
    }
    // One step, as opening a CSV file is: the grid grows to the sheet and
    // its cells replace the table's.
    beginMacro(tr("import XLSX sheet"));
    // The grid has to be large enough before the first cell is created in it.
    setSize(QSize(columns, rows));
    beginResetModel();
    // Set before the old cells go and the new ones come, and left again at the end, so that the
    // whole exchange happens in one loading phase.
    setItemState(Loading);
    deleteAllCells();
    for (const ParsedCell& parsed : contents.cells) {
        // Each cell is created even without a value, so that a style on an empty place is carried
        // over.
        TableCell* cell = createCell(parsed.row, parsed.column);
        if (!cell)
            continue;
        switch (parsed.kind) {
        case ParsedCell::Text:
            cell->setValueType(TableCell::ValueString);
            cell->setDisplayType(TableCell::DisplayText);
            cell->setValue(parsed.text);
            break;
        case ParsedCell::Number:
            cell->setValueType(TableCell::ValueDouble);
            cell->setDisplayType(TableCell::DisplayNumber);
            cell->setValue(parsed.number);
            break;
        case ParsedCell::Boolean:
            cell->setValueType(TableCell::ValueBool);
            cell->setDisplayType(TableCell::DisplayTrueFalse);
            cell->setValue(parsed.number != 0);
            break;
        case ParsedCell::Empty:
            break;
        }
        if (!parsed.formula.isEmpty()) {
            // This runs after the switch and replaces the type set there. The stored number goes
            // in first as the cell's value, then the formula. The sheet keeps formulas without the
            // leading sign, so "SUM(A1:A3)" becomes "=SUM(A1:A3)".
            cell->setValueType(TableCell::ValueFormula);
            cell->setDisplayType(TableCell::DisplayNumber);
            cell->setValue(parsed.number);
            cell->setFormula(QStringLiteral("=%1").arg(parsed.formula));
        }
        if (parsed.style < 0)
            continue;
        // The index was checked when the sheet was read, so at() stays within the list.
        const CellStyle& style = contents.styles.at(parsed.style);
        // Only what the format applies is set; the rest of the cell stays as createCell made it.
        if (style.applyFont)
            cell->setFont(style.font);
        if (style.applyAlignment)
            cell->setAlignment(style.alignment);
        if (style.applyFill) {
            cell->setColor(style.textColor);
            cell->setBackgroundColor(style.backgroundColor);
        }
        if (style.applyProtection)
            cell->setLocked(style.locked);
    }
    // The reset ends before the signals and before the table becomes Active, so views have taken
    // the new contents when they hear of changes.
    endResetModel();
    emit contentsChanged();
    emit tableChanged(1);
    emit tableChanged(tr("Contents added"));
    // Still inside the macro, so that whatever follows from becoming Active belongs to the same
    // step.
    setItemState(Active);
    endMacro();
}

} // namespace Orbel::TableLib
