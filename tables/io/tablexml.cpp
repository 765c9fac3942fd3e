// The "SpreadSheet" XML form of a table: the text a table idea keeps, the
// table editor's XML files, and the parts the clipboard reuses.
#include "tables/io/tablexml.h"

#include "core/uiutil/valuetext.h"
#include "core/util/exception.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablestructureops.h"
#include "tables/tableslog.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Orbel::TableLib {

namespace {

// The first element below the node (or the node itself) with the name, in
// document order, found without recursion.
QDomElement findElement(const QDomNode& node, const QString& name)
{
    // The explicit stack starts with the node itself, so a node that already carries the name is
    // its own result.
    std::vector<QDomNode> pending{ node };
    while (!pending.empty()) {
        const QDomNode current = pending.back();
        pending.pop_back();
        if (current.isElement() && current.nodeName() == name)
            return current.toElement();
        // Children go on the stack last to first, which leaves the first child on top. It is
        // popped next, together with everything below it, before its siblings; that gives document
        // order. Pushing them first to last would return the last match instead.
        for (QDomNode child = current.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.push_back(child);
    }
    // A null element stands for "not found"; the list readers below test for it and then leave
    // their lists as they are.
    return QDomElement();
}

// Table texts nest four levels deep; the DOM parser takes time that grows
// with the square of the nesting, so deeper texts are refused before it
// sees them.
constexpr int MaxNesting = 128;

// How deep the elements of well-formed XML nest, found by one scan of the
// characters: start tags (outside quoted values) open a level, end tags
// close one; comments, CDATA sections, processing instructions and
// declarations are skipped. Stops counting beyond the limit.
template <typename Char>
int nestingDepth(const Char* text, qsizetype n, int limit)
{
    // True when the literal stands at position i. The bound is tested for each character, so a
    // text that ends in the middle of a marker gives false and is not read past its end.
    const auto startsAt = [text, n](qsizetype i, const char* what) {
        for (qsizetype k = 0; what[k]; ++k) {
            if (i + k >= n || text[i + k] != Char(what[k]))
                return false;
        }
        return true;
    };
    // Gives the position just behind the next occurrence of the literal, or n when there is none.
    // With n the main loop ends, so an unterminated comment or CDATA section simply closes the
    // scan and the parser proper reports it.
    const auto find = [text, n](qsizetype from, const char* what) {
        for (qsizetype i = from; i < n; ++i) {
            qsizetype k = 0;
            while (what[k] && i + k < n && text[i + k] == Char(what[k]))
                ++k;
            if (!what[k])
                return i + k;
        }
        return n;
    };
    int depth = 0;
    int deepest = 0;
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != Char('<')) {
            ++i;
            continue;
        }
        // The longer markers are tested before the plain "<!", because comments and CDATA sections
        // may hold ">" themselves: in "<!-- a > b -->" the plain rule would stop after "a >" and
        // scan the rest as markup.
        if (startsAt(i, "<!--")) {
            i = find(i + 4, "-->");
        } else if (startsAt(i, "<![CDATA[")) {
            // Tags inside CDATA are character data: "<![CDATA[<a><b>]]>" adds no level.
            i = find(i + 9, "]]>");
        } else if (startsAt(i, "<?")) {
            i = find(i + 2, "?>");
        } else if (startsAt(i, "<!")) {
            i = find(i + 2, ">");
        } else if (startsAt(i, "</")) {
            --depth;
            i = find(i + 2, ">");
        } else {
            // The scan looks for the ">" that ends the start tag. Inside a quoted value only the
            // same quote character ends the quoting, so the ">" in <a b="x>y"> does not cut the
            // tag short, nor does an apostrophe between double quotes.
            qsizetype j = i + 1;
            Char quote = 0;
            for (; j < n; ++j) {
                const Char c = text[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == Char('"') || c == Char('\'')) {
                    quote = c;
                } else if (c == Char('>')) {
                    break;
                }
            }
            // A tag ending in "/>" opens no level, since no end tag will follow to close it:
            // "<a><b/></a>" gives a depth of 1. A tag cut off by the end of the text (j == n)
            // counts as an opening one.
            if (!(j > i + 1 && j < n && text[j - 1] == Char('/'))) {
                deepest = std::max(deepest, ++depth);
                if (deepest > limit)
                    return deepest;
            }
            // For a tag that was cut off this is n + 1, which ends the loop as well as n does.
            i = j + 1;
        }
    }
    return deepest;
}

// The scan compares with ASCII characters only, so it can run over the UTF-16 units directly
// without converting the text.
int nestingDepth(const QString& text, int limit)
{
    return nestingDepth(text.utf16(), text.size(), limit);
}

// In UTF-8 the bytes of a multi-byte character are all above 127, so none of them can be mistaken
// for "<", ">" or a quote.
int nestingDepth(const QByteArray& bytes, int limit)
{
    return nestingDepth(bytes.constData(), bytes.size(), limit);
}

// Parses the text (a QString or UTF-8 bytes) into the document when it is
// well-formed and nested within the limit; otherwise gives the reason, line
// and column.
template <typename Input>
bool parseTableText(const Input& input, QDomDocument* document, QString* message, int* line, int* column)
{
    // A depth of exactly 128 still passes; the scan returns 129 as soon as it gets there. It has
    // no position to report, so line and column are given as 0.
    if (nestingDepth(input, MaxNesting) > MaxNesting) {
        *message = QStringLiteral("elements nested more than %1 deep").arg(MaxNesting);
        *line = 0;
        *column = 0;
        return false;
    }
    return document->setContent(input, message, line, column);
}

// "size" as two numbers within the limits, or nothing.
bool readSize(const QString& text, QSize* size)
{
    // The width, that is the number of columns, comes first: "4,10" is 4 columns and 10 rows. "4"
    // and "4,10,2" fail on the number of parts, "4,x" on the conversion.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.at(0).trimmed().toInt(&okWidth);
    const int height = parts.at(1).trimmed().toInt(&okHeight);
    // Zero and the limits themselves are accepted. On failure the caller's size is left untouched.
    if (!okWidth || !okHeight || width < 0 || height < 0 || width > MaxTableColumns || height > MaxTableRows)
        return false;
    *size = QSize(width, height);
    return true;
}

template <typename Item>
void writeRowColumnList(const QList<Item*>& items, const QString& element, QXmlStreamWriter* writer)
{
    writer->writeStartElement(element);
    // The place in the list is the index written, so a null entry leaves a gap and does not shift
    // the others: a list of object, null, object writes the indexes 0 and 2.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (const Item* item = items.at(i))
            item->writeXml(int(i), writer);
    }
    writer->writeEndElement();
}

template <typename Item>
void readRowColumnList(Table* table, const QDomNode& node, QList<Item*>& items, const QString& listName,
                       const QString& itemName)
{
    const QDomElement list = findElement(node, listName);
    // Without the element the caller's list keeps its objects; an element that is present but
    // empty does empty it.
    if (list.isNull())
        return;
    // The list owns its objects, so pointers to the old ones are invalid from here on.
    qDeleteAll(items);
    items.clear();
    // The item type picks the limit, as one template serves both rows and columns. Elements past
    // the limit are dropped without a message.
    const int limit = std::is_same_v<Item, TableRow> ? MaxTableRows : MaxTableColumns;
    for (QDomElement e = list.firstChildElement(itemName); !e.isNull(); e = e.nextSiblingElement(itemName)) {
        if (items.size() >= limit)
            break;
        auto* item = new Item(table, newItemId());
        items.append(item);
        // The stored index that readXml returns is not used here: objects stand in document order,
        // so rows stored with the indexes 3 and 7 become places 0 and 1 of the list.
        item->readXml(e);
    }
}

} // namespace

// --- Rows and columns -------------------------------------------------------

int TableRowColumn::readXml(const QDomNode& node)
{
    // The writer leaves out a size that is not set and a row or column that
    // is shown: without the attribute the object takes that value, so that
    // reading an older text of the same table (an undo) gives its sizes back.
    const QDomElement element = node.toElement();
    // The index is only reported to the caller, not applied to the object; -1 says that the
    // element had none. Text that is not a number gives 0.
    const QString indexName = indexAttributeName();
    const int index = element.hasAttribute(indexName) ? element.attribute(indexName).toInt() : -1;
    const QString sizeName = sizeAttributeName();
    // -1 is the value of m_size for "not set", the same one writeXml leaves out.
    const int size = element.hasAttribute(sizeName) ? element.attribute(sizeName).toInt() : -1;
    // Changes go through operations, and only when the value differs, so reading a text that
    // agrees with the object executes nothing.
    if (size != m_size)
        execute(new TableRowColumnSizeOp(this, size));
    const QString visibleName = QStringLiteral("visible");
    const bool visible = element.hasAttribute(visibleName) ? UIUtil::stringToBool(element.attribute(visibleName)) : true;
    if (visible != m_visible)
        execute(new TableRowColumnVisibilityOp(this, visible));
    return index;
}

// The object does not look up its own place: the index is the one the caller passes, and the
// caller must number the objects the way the reader should find them.
void TableRowColumn::writeXml(int index, QXmlStreamWriter* writer) const
{
    writer->writeStartElement(elementName());
    writeIdAttribute(writer);
    writer->writeAttribute(indexAttributeName(), QString::number(index));
    if (m_size != -1)
        writer->writeAttribute(sizeAttributeName(), QString::number(m_size));
    if (!m_visible)
        writer->writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
    writer->writeEndElement();
}

void writeRows(const QList<TableRow*>& rows, QXmlStreamWriter* writer)
{
    writeRowColumnList(rows, QStringLiteral("Rows"), writer);
}

void writeColumns(const QList<TableColumn*>& columns, QXmlStreamWriter* writer)
{
    writeRowColumnList(columns, QStringLiteral("Columns"), writer);
}

void readRows(Table* table, const QDomNode& node, QList<TableRow*>& rows)
{
    readRowColumnList(table, node, rows, QStringLiteral("Rows"), QStringLiteral("Row"));
}

void readColumns(Table* table, const QDomNode& node, QList<TableColumn*>& columns)
{
    readRowColumnList(table, node, columns, QStringLiteral("Columns"), QStringLiteral("Column"));
}

// --- Cells ------------------------------------------------------------------

void writeCells(const QList<TableCell*>& cells, QXmlStreamWriter* writer)
{
    // The element is written for an empty list too.
    writer->writeStartElement(QStringLiteral("Cells"));
    for (const TableCell* cell : cells) {
        if (cell)
            cell->writeXml(writer);
    }
    writer->writeEndElement();
}

void readCells(const QDomNode& node, QList<TableCell*>& cells)
{
    // Unlike the row and column readers, this one keeps what the list already holds and appends to
    // it; the cells already there count towards the limit below.
    const QDomElement list = findElement(node, QStringLiteral("Cells"));
    if (list.isNull())
        return;
    bool warned = false;
    for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (cells.size() >= MaxTableCells) {
            if (!warned)
                qCWarning(lcTables, "More than %d cells: the rest are not read", MaxTableCells);
            warned = true;
            break;
        }
        // Ownership passes to the list. Children that make no cell, such as white space between
        // elements or a cell without readable coordinates, are passed over.
        if (std::unique_ptr<TableCell> cell = createCellFromXml(child))
            cells.append(cell.release());
    }
}

bool parseTableXml(const QByteArray& bytes, QDomDocument* document, QString* message, int* line, int* column)
{
    return parseTableText(bytes, document, message, line, column);
}

std::unique_ptr<TableCell> createCellFromXml(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (element.isNull() || element.tagName().toLower() != QLatin1String("cell"))
        return nullptr;
    // The id is taken as the text gives it. It may be null or equal to that of another cell; a
    // table reading its own cells sorts that out in Table::readCells, a free cell does not.
    const QUuid id = UIUtil::stringToUuid(element.attribute(QStringLiteral("id")));
    const CellCoords coords = CellCoords::fromString(element.attribute(QStringLiteral("coords")));
    if (!coords.valid)
        return nullptr;
    auto cell = std::make_unique<TableCell>(id, coords.row, coords.column);
    cell->readXml(node);
    return cell;
}

// --- The table ------------------------------------------------------------------

QString Table::toXmlString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writeXml(&writer);
    writer.writeEndDocument();
    return text;
}

bool Table::saveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and puts it in place of the target on commit. An
    // exception before that leaves the old file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Util::Exception(
            tr("Failed to open file '%1' for writing (reason: '%2')").arg(fileName, file.errorString()));
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writeXml(&writer);
    writer.writeEndDocument();
    // The writer's error is tested first, so that a file written in part is never committed.
    // Failures leave by exception; the return value is true on every normal return.
    if (writer.hasError() || !file.commit())
        throw Util::Exception(tr("Failed to write file '%1' (reason: '%2')").arg(fileName, file.errorString()));
    return true;
}

bool Table::loadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Util::Exception(
            tr("Failed to open file '%1' for reading (reason: '%2')").arg(fileName, file.errorString()));
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // Parsed whole before the table is touched.
    const QByteArray bytes = file.readAll();
    if (!parseTableText(bytes, &document, &message, &line, &column)) {
        throw Util::Exception(tr("Failed to parse file '%1' for (reason: '%2' line: %3 column: %4)")
                                  .arg(fileName, message)
                                  .arg(line)
                                  .arg(column));
    }
    readWithinReset(document);
    return true;
}

void Table::readWithinReset(const QDomNode& node)
{
    // The table becomes Active (and calculates) after the reset: views hear
    // of the new values once they took the new table.
    beginResetModel();
    // The count tells readSpreadSheet that a reset is open, so that it leaves a request in
    // m_activateAfterReset instead of activating the table itself. It is a count and not a flag
    // because these reads may nest: only the outermost one finds 0 below and activates.
    ++m_readsInReset;
    readXml(node);
    --m_readsInReset;
    endResetModel();
    // When no "SpreadSheet" element was read, the request was not made and the item state stays as
    // it is.
    if (m_readsInReset == 0 && m_activateAfterReset) {
        m_activateAfterReset = false;
        setItemState(Active);
    }
}

void Table::readFromXmlString(const QString& text)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // Unlike loadFromFile this does not throw. A text that cannot be parsed leaves an empty
    // document, in which readXml finds nothing: the table keeps its contents, though views still
    // go through a reset.
    if (!parseTableText(text, &document, &message, &line, &column))
        document.clear();
    readWithinReset(document);
}

void Table::readXml(const QDomNode& node)
{
    // Every "SpreadSheet" element at or below the node is read in turn; one
    // is not searched further. Walked without recursion: a deeply nested
    // text cannot exhaust the call stack.
    std::vector<QDomNode> pending{ node };
    while (!pending.empty()) {
        const QDomNode current = pending.back();
        pending.pop_back();
        // Since readSpreadSheet deletes all cells first, a text with two such elements ends up
        // with the cells of the second.
        if (current.isElement() && current.nodeName() == QLatin1String("SpreadSheet")) {
            readSpreadSheet(current.toElement());
            continue;
        }
        for (QDomNode child = current.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.push_back(child);
    }
}

void Table::readSpreadSheet(const QDomElement& element)
{
    // Loading first: the cells that go and the ones that come announce
    // nothing one by one; the table announces itself once at the end.
    setItemState(Loading);
    // Only the cells go. Row and column objects stay, and readRowsOrColumns updates them in place.
    deleteAllCells();
    readIdAttribute(element);
    if (id().isNull())
        setId(newItemId());
    if (element.hasAttribute(QStringLiteral("size"))) {
        QSize size;
        // The size is set before the children are read, so that the rows and columns they name can
        // be found by index. The warning shows at most 64 characters of a refused value.
        if (readSize(element.attribute(QStringLiteral("size")), &size)) {
            setSize(size);
        } else {
            qCWarning(lcTables, "Table: the size \"%s\" is not two numbers within %d columns and %d rows; "
                                "the table keeps its size",
                      qUtf8Printable(element.attribute(QStringLiteral("size")).left(64)), MaxTableColumns,
                      MaxTableRows);
        }
    }
    readProperties(element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("Cells"))
            readCells(child);
        else if (name == QLatin1String("Rows"))
            readRowsOrColumns(child, true);
        else if (name == QLatin1String("Columns"))
            readRowsOrColumns(child, false);
    }
    // These signals come after all children are read, so receivers find the complete contents.
    emit contentsChanged();
    emit decorationChanged();
    emit tableChanged(3);
    if (m_readsInReset > 0)
        m_activateAfterReset = true;
    else
        setItemState(Active);
}

void Table::readCells(const QDomElement& cells)
{
    bool warned = false;
    for (QDomNode child = cells.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement element = child.toElement();
        if (element.isNull())
            continue;
        const CellCoords coords = CellCoords::fromString(element.attribute(QStringLiteral("coords")));
        if (!coords.valid)
            continue;
        // Two elements with the same coordinates end in one cell: the second is read over the
        // first.
        TableCell* cell = cellAt(coords);
        if (!cell) {
            // The limit concerns new cells only. The loop goes on after it is reached, because a
            // later element may still address a cell that exists.
            if (m_liveCells >= MaxTableCells) {
                if (!warned)
                    qCWarning(lcTables, "Table: more than %d cells; the rest are not read", MaxTableCells);
                warned = true;
                continue;
            }
            cell = addCell(UIUtil::stringToUuid(element.attribute(QStringLiteral("id"))), coords.row,
                           coords.column);
            if (!cell)
                continue;
        }
        cell->readXml(child);
        // Operations find cells by id: every cell of a table gets one of its
        // own, also when the text gave none or gave another cell's.
        if (cell->id().isNull() || m_cellIds.value(cell->id()) != cell)
            cell->setId(newItemId());
    }
}

void Table::readRowsOrColumns(const QDomElement& element, bool rows)
{
    const QString indexName = rows ? QStringLiteral("row") : QStringLiteral("column");
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement e = child.toElement();
        if (e.isNull() || !e.hasAttribute(indexName))
            continue;
        bool ok = false;
        const int index = e.attribute(indexName).toInt(&ok);
        if (!ok || index < 0)
            continue;
        // Asked again in each pass, since adding an object below can make the table larger.
        const int count = rows ? rowCount() : columnCount();
        TableRowColumn* item = rows ? static_cast<TableRowColumn*>(rowAt(index))
                                    : static_cast<TableRowColumn*>(columnAt(index));
        if (!item) {
            // A missing object may only be added directly behind the last one: with 5 rows, index
            // 5 appends a sixth and index 6 is refused. That way no gaps arise in the numbering.
            if (index > count || index >= (rows ? MaxTableRows : MaxTableColumns)) {
                qCWarning(lcTables, "Table: %s %d lies beyond the table's %d; not read", rows ? "row" : "column",
                          index, count);
                continue;
            }
            QUuid id = UIUtil::stringToUuid(e.attribute(QStringLiteral("id")));
            // An id that is missing or already in use in the table is replaced, because objects
            // are found by their ids.
            if (id.isNull() || itemById(id))
                id = newItemId();
            item = rows ? static_cast<TableRowColumn*>(addRowItem(id, index))
                        : static_cast<TableRowColumn*>(addColumnItem(id, index));
            if (!item)
                continue;
        } else {
            // The object takes the stored id, so that the text reads back
            // as it was written.
            const QUuid id = UIUtil::stringToUuid(e.attribute(QStringLiteral("id")));
            // The stored id is taken only while no other object of the table has it; otherwise the
            // object keeps its own.
            if (!id.isNull() && id != item->id() && !itemById(id)) {
                // The map must follow the change of id. The old entry is removed only when it
                // points to this object, so that an entry belonging to another one survives.
                if (m_rowColumnIds.value(item->id()) == item)
                    m_rowColumnIds.remove(item->id());
                item->setId(id);
                m_rowColumnIds.insert(id, item);
            }
        }
        item->readXml(e);
    }
}

void Table::writeXml(QXmlStreamWriter* writer) const
{
    writer->writeStartElement(QStringLiteral("SpreadSheet"));
    writeIdAttribute(writer);
    // Columns first, then rows, as readSize expects them. As an attribute of the outer element the
    // size is known before any row, column or cell is read.
    writer->writeAttribute(QStringLiteral("size"), UIUtil::sizeToString(QSize(columnCount(), rowCount())));
    writeProperties(writer);
    writeRows(m_rows, writer);
    writeColumns(m_columns, writer);
    writeCells(cells(true), writer);
    writer->writeEndElement();
}

} // namespace Orbel::TableLib
