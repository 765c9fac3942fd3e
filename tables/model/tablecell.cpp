/*
 * Holds one table cell: its value, formula, position and look, with conversion to text and XML. A
 * public setter drops an unchanged value, then either executes an undo operation, when the table
 * has an undo stack, or calls the matching direct setter, which stores the field and tells the
 * table. Bookkeeping calls reach the table whenever there is one, while change notifications wait
 * until the cell's item state is Active. A formula is compiled when it is stored, and its later
 * evaluation feeds the result back through the ordinary value setter. XML reading goes through the
 * direct setters in a fixed order, and writing leaves out properties that equal their defaults.
 */
#include "tables/model/tablecell.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/wordcount.h"
#include "tables/model/table.h"
#include "tables/model/tablecellops.h"
#include "tables/model/tableselection.h"
#include "widgets/fit/framestyletext.h"

#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QDomNode>
#include <QLocale>
#include <QTime>
#include <QXmlStreamWriter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Orbel::TableLib {

namespace {

// Pairs an enum value with its key in the XML. The lookups scan the array from the front, so
// values and keys both have to be unique.
struct Key
{
    int value;
    const char* key;
};

// These keys are what writeXml stores and readCellElement looks up again. Changing one makes
// documents written with the old key come back with value type -1.
constexpr Key valueTypeKeys[] = {
    { TableCell::ValueDouble, "double" }, { TableCell::ValueInt, "int" },
    { TableCell::ValueBool, "bool" },     { TableCell::ValueDate, "date" },
    { TableCell::ValueTime, "time" },     { TableCell::ValueDateTime, "datetime" },
    { TableCell::ValueString, "string" }, { TableCell::ValueFormula, "formula" },
};

// Serves two readers: key is the stable text for the XML, name is the source text for translation.
// Changing a name affects the interface, changing a key affects stored documents.
struct DisplayKey
{
    int value;
    const char* key;
    // Untranslated. QT_TRANSLATE_NOOP just marks the text for extraction; displayTypeName
    // translates it at the time of the call, so the result follows the language then installed.
    const char* name;
};

// In the order of the cell properties dialog.
constexpr DisplayKey displayTypeKeys[] = {
    { TableCell::DisplayNumber, "double", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Number") },
    { TableCell::DisplayInteger, "int", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Integer") },
    { TableCell::DisplayCurrency, "currency", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Currency") },
    { TableCell::DisplayDate, "date", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Date") },
    { TableCell::DisplayTime, "time", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Time") },
    { TableCell::DisplayDateTime, "datetime",
      QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Date & Time") },
    { TableCell::DisplayText, "string", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Text") },
    { TableCell::DisplayYesNo, "yesno", QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "Yes/No") },
    { TableCell::DisplayTrueFalse, "truefalse",
      QT_TRANSLATE_NOOP("Orbel::TableLib::TableCellProperties", "True/False") },
};

// Used by both constructors and by writeXml. Because they share it, a cell without a table whose
// font was left alone compares equal when written and gets no font attribute.
QFont freeCellFont()
{
    QFont font;
    font.fromString(QStringLiteral("Arial"));
    font.setPointSize(12);
    return font;
}

// True for a single horizontal flag only. A combined value such as 132 (128 + 4) is neither
// horizontal nor vertical here, and applyAlignment then stores it whole.
bool isHorizontalFlag(int v)
{
    return v == 2 || v == 4 || v == 8 || v == 16;
}

bool isVerticalFlag(int v)
{
    return v == 32 || v == 64 || v == 128;
}

// Turns a span from XML into 1..limit. "0" and "-3" give 1, a number above the limit gives the
// limit, and text that is no number, or too large for 64 bits, gives 1.
int clampedSpan(const QString& text, int limit)
{
    bool ok = false;
    const qlonglong span = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 1;
    return int(std::clamp<qlonglong>(span, 1, limit));
}

// The difference of two int coordinates can need 33 bits, so it is taken in 64 bits and cut to int
// here. For example 2000000000 - (-2000000000) = 4000000000 becomes INT_MAX, 2147483647.
int clampedDelta(qint64 delta)
{
    return int(std::clamp<qint64>(delta, INT_MIN, INT_MAX));
}

} // namespace

TableCell::TableCell(const QUuid& id, int row, int column)
    : TableItem(TypeCell, id, nullptr)
    , m_coords(row, column)
    , m_color(Qt::black)
    , m_backgroundColor(Qt::transparent)
    , m_font(freeCellFont())
{
}

// The table may be null; the cell then keeps the same look as one built without a table.
TableCell::TableCell(Table* table, const QUuid& id, int row, int column)
    : TableItem(TypeCell, id, table ? static_cast<TableItem*>(table) : nullptr)
    , m_coords(row, column)
    , m_color(Qt::black)
    , m_backgroundColor(Qt::transparent)
    , m_font(freeCellFont())
    , m_tableFormula(table)
{
    if (table) {
        // The fields are assigned directly, not through the setters: the cell is still being
        // built, so there is nothing to undo and nobody to notify.
        m_backgroundColor = table->defaultBackgroundColor();
        m_color = table->defaultColor();
        m_font = table->defaultFont();
        m_alignment = table->defaultAlignment();
    }
}

TableCell::~TableCell() = default;

// applyFormula tells the table about a formula only while the cell is Active. A formula stored
// before that is announced here, once the cell becomes Active.
void TableCell::itemStateChanged(int, int newState)
{
    if (newState != Active || m_formula.isEmpty())
        return;
    if (Table* owner = table())
        owner->handleCellFormulaChanged(this);
}

QString TableCell::valueTypeToString(int type)
{
    for (const Key& entry : valueTypeKeys) {
        if (entry.value == type)
            return QString::fromLatin1(entry.key);
    }
    return QString();
}

// Returns -1 for an unknown key. The comparison is exact, including upper and lower case.
int TableCell::valueTypeFromString(const QString& key)
{
    for (const Key& entry : valueTypeKeys) {
        if (key == QLatin1String(entry.key))
            return entry.value;
    }
    return -1;
}

QString TableCell::displayTypeToString(int type)
{
    for (const DisplayKey& entry : displayTypeKeys) {
        if (entry.value == type)
            return QString::fromLatin1(entry.key);
    }
    return QString();
}

int TableCell::displayTypeFromString(const QString& key)
{
    for (const DisplayKey& entry : displayTypeKeys) {
        if (key == QLatin1String(entry.key))
            return entry.value;
    }
    return -1;
}

// The context string has to match the one in the QT_TRANSLATE_NOOP entries of the array, otherwise
// no translation is found and the English name is returned.
QString TableCell::displayTypeName(int type)
{
    for (const DisplayKey& entry : displayTypeKeys) {
        if (entry.value == type)
            return QCoreApplication::translate("Orbel::TableLib::TableCellProperties", entry.name);
    }
    return QString();
}

// The order is that of displayTypeKeys, so rearranging the array rearranges this list too.
QList<int> TableCell::displayTypes()
{
    QList<int> types;
    for (const DisplayKey& entry : displayTypeKeys)
        types.append(entry.value);
    return types;
}

bool TableCell::sameValue(const QVariant& a, const QVariant& b)
{
    // QVariant holds NaN unequal to itself, so a stored NaN would count as a
    // change every time.
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Two NaNs count as the same value, a NaN and a number as different. Without this, storing
        // NaN again would produce another operation and another notification.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
    }
    return a == b;
}

bool TableCell::isAttached() const
{
    return itemState() == Active && table() != nullptr;
}

// Null unless the item state is Active. The direct setters use this for change notifications and
// plain table() for bookkeeping that must also hold for inactive cells.
Table* TableCell::attachedTable()
{
    return itemState() == Active ? table() : nullptr;
}

// --- Undoable setters -----------------------------------------------------

bool TableCell::recordsOperations() const
{
    // The item state plays no part: an inactive cell whose table has an undo stack still records
    // its changes.
    const Table* owner = table();
    return owner && owner->undoStack();
}

// Without an undo stack an operation would run once and go: the direct
// setter does the same without building it.
template <typename Op, typename Value>
void TableCell::change(const Value& value, void (TableCell::*apply)(const Value&))
{
    if (recordsOperations())
        execute(new Op(this, value));
    else
        (this->*apply)(value);
}

// Overload for direct setters that take their argument by value, such as those for int and bool.
// The type of the member pointer selects the overload, so a new property needs a direct setter in
// one of these two forms.
template <typename Op, typename Value>
void TableCell::change(Value value, void (TableCell::*apply)(Value))
{
    if (recordsOperations())
        execute(new Op(this, value));
    else
        (this->*apply)(value);
}

void TableCell::setCoords(const CellCoords& coords)
{
    if (coords == m_coords)
        return;
    if (recordsOperations()) {
        execute(new TableCellCoordsOp(this, coords));
        return;
    }
    const Table* owner = table();
    // On this direct path the formula references move with the cell, except while the table
    // reports that it is remapping formulas; the formula text is then left alone. The operation
    // path above does not look at that flag.
    moveCoords(coords, !(owner && owner->isRemappingFormulas()));
}

void TableCell::moveTo(int row, int column)
{
    setCoords(CellCoords(row, column));
}

void TableCell::setColSpan(int span)
{
    // Zero and negative spans are ignored, not raised to 1. The direct setter has no such test,
    // which is why readCellElement clamps the span before calling it.
    if (span <= 0 || span == m_colSpan)
        return;
    change<TableCellColSpanOp>(span, &TableCell::applyColSpan);
}

void TableCell::setRowSpan(int span)
{
    if (span <= 0 || span == m_rowSpan)
        return;
    change<TableCellRowSpanOp>(span, &TableCell::applyRowSpan);
}

void TableCell::setValue(const QVariant& value)
{
    // Uses sameValue instead of QVariant's own comparison, so that a stored NaN does not count as
    // changed.
    if (sameValue(value, m_value))
        return;
    change<TableCellValueOp>(value, &TableCell::applyValue);
}

void TableCell::setValueType(int type)
{
    if (type != m_valueType)
        change<TableCellValueTypeOp>(type, &TableCell::applyValueType);
}

void TableCell::setDisplayType(int type)
{
    if (type != m_displayType)
        change<TableCellDisplayTypeOp>(type, &TableCell::applyDisplayType);
}

void TableCell::setFormula(const QString& formula)
{
    if (formula != m_formula)
        change<TableCellFormulaOp>(formula, &TableCell::applyFormula);
}

void TableCell::setName(const QString& name)
{
    if (name != m_name)
        change<TableCellNameOp>(name, &TableCell::applyName);
}

void TableCell::setLocked(bool locked)
{
    if (locked != m_isLocked)
        change<TableCellIsLockedOp>(locked, &TableCell::applyLocked);
}

void TableCell::setHidden(bool hidden)
{
    if (hidden != m_isHidden)
        change<TableCellIsHiddenOp>(hidden, &TableCell::applyHidden);
}

void TableCell::setColor(const QColor& color)
{
    if (color != m_color)
        change<TableCellColorOp>(color, &TableCell::applyColor);
}

void TableCell::setBackgroundColor(const QColor& color)
{
    if (color != m_backgroundColor)
        change<TableCellBackgroundColorOp>(color, &TableCell::applyBackgroundColor);
}

void TableCell::setFont(const QFont& font)
{
    if (font != m_font)
        change<TableCellFontOp>(font, &TableCell::applyFont);
}

void TableCell::setFontItalic(bool italic)
{
    // The change is made on a copy and handed to setFont, so the comparison, the undo step and the
    // notification are those of a whole font. The same holds for underline and weight.
    QFont font = m_font;
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    setFont(font);
}

void TableCell::setFontUnderline(bool underline)
{
    QFont font = m_font;
    font.setUnderline(underline);
    setFont(font);
}

void TableCell::setFontWeight(int weight)
{
    QFont font = m_font;
    // QFont accepts weights from 1 to 1000, so 0 becomes 1 and 1200 becomes 1000.
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    setFont(font);
}

void TableCell::setFormatString(const QString& format)
{
    if (format != m_formatString)
        change<TableCellFormatStringOp>(format, &TableCell::applyFormatString);
}

void TableCell::setInputMask(const QString& mask)
{
    if (mask != m_inputMask)
        change<TableCellInputMaskOp>(mask, &TableCell::applyInputMask);
}

void TableCell::setAlignment(int alignment)
{
    if (alignment != m_alignment)
        change<TableCellAlignmentOp>(alignment, &TableCell::applyAlignment);
}

void TableCell::setFrameStyle(int style)
{
    if (style != m_frameStyle)
        change<TableCellFrameStyleOp>(style, &TableCell::applyFrameStyle);
}

void TableCell::setBibRef(const BibRefLib::BibRefStruct& bibRef)
{
    if (bibRef != m_bibRef)
        change<TableCellBibRefOp>(bibRef, &TableCell::applyBibRef);
}

// --- Direct setters --------------------------------------------------------

void TableCell::applyCoords(const CellCoords& coords)
{
    // Always asks for the formula to be shifted, unlike setCoords, which can suppress it.
    // shiftFormula still does nothing when the value type is not a formula.
    moveCoords(coords, true);
}

// Works in three steps: store the place and let the table update its bookkeeping, shift the
// formula, then announce the move. The table is therefore told of the move when place and formula
// already agree.
void TableCell::moveCoords(const CellCoords& coords, bool shiftFormulaWithIt)
{
    if (coords == m_coords)
        return;
    // Copied before the overwrite, because the table needs the old place to find the cell's former
    // entry and the deltas below are measured from it.
    const CellCoords old = m_coords;
    m_coords = coords;
    // Goes through table(), not attachedTable(): the table has to know the place of an inactive
    // cell as well.
    if (Table* owner = table())
        owner->cellPlaceChanged(this, old);
    // Moving from row 2, column 3 to row 5, column 1 gives a row delta of 3 and a column delta of
    // -2.
    if (shiftFormulaWithIt)
        shiftFormula(clampedDelta(qint64(coords.row) - old.row), clampedDelta(qint64(coords.column) - old.column));
    if (Table* owner = attachedTable())
        owner->handleCellCoordsChanged(this, old);
}

void TableCell::applyColSpan(int span)
{
    if (span == m_colSpan)
        return;
    m_colSpan = span;
    if (Table* owner = attachedTable())
        owner->handleCellColSpanChanged(this);
}

void TableCell::applyRowSpan(int span)
{
    if (span == m_rowSpan)
        return;
    m_rowSpan = span;
    if (Table* owner = attachedTable())
        owner->handleCellRowSpanChanged(this);
}

void TableCell::applyValue(const QVariant& value)
{
    if (sameValue(value, m_value))
        return;
    // The value is stored before the table is told, so that a handler reading the cell sees the
    // new one. The word count follows as a separate notification, sent only if the number of words
    // changed.
    m_value = value;
    Table* owner = attachedTable();
    if (owner)
        owner->handleCellValueChanged(this);
    if (updateWordCount() && owner)
        owner->handleCellWordCountChanged(this);
}

void TableCell::applyValueType(int type)
{
    if (type == m_valueType)
        return;
    m_valueType = type;
    Table* owner = attachedTable();
    if (owner)
        owner->handleCellValueTypeChanged(this);
    // Only text cells have words.
    if (updateWordCount() && owner)
        owner->handleCellWordCountChanged(this);
}

void TableCell::applyDisplayType(int type)
{
    if (type == m_displayType)
        return;
    m_displayType = type;
    Table* owner = attachedTable();
    if (owner)
        owner->handleCellDisplayTypeChanged(this);
    // The count depends on the display type as well as on the value type, so switching a text cell
    // to another display drops its words to 0, and switching back counts them again.
    if (updateWordCount() && owner)
        owner->handleCellWordCountChanged(this);
}

// Compiles m_formula and sets the error fields from the result. Clearing m_evaluationFailed
// belongs to this: the flag describes the previous formula, and leaving it set would suppress the
// first error message of the new one in evaluate.
void TableCell::compileFormula()
{
    m_tableFormula.clearProgram();
    // Drops the first character, the "=" that m_formula carries and the expression does not.
    // "=1+2" is compiled as "1+2". shiftFormula puts the sign back.
    m_tableFormula.setExpression(m_formula.right(m_formula.size() - 1));
    m_formulaOk = m_tableFormula.errorCode() == 0;
    m_evaluationFailed = false;
    if (m_formulaOk) {
        m_formulaErrorCode = 0;
        m_formulaError.clear();
        // Done only after a successful compile, since the references are taken from the compiled
        // formula.
        updateReferencedCells();
    } else {
        // Kept for the tool tip; the calculation order may replace it.
        m_formulaErrorCode = m_tableFormula.errorCode();
        m_formulaError = m_tableFormula.failureText();
    }
}

void TableCell::applyFormula(const QString& formula)
{
    if (formula == m_formula)
        return;
    m_formula = formula;
    // Compiled before the notification, so the table finds the error state and the references of
    // the new formula when it reacts.
    compileFormula();
    if (Table* owner = attachedTable())
        owner->handleCellFormulaChanged(this);
}

void TableCell::applyName(const QString& name)
{
    if (name == m_name)
        return;
    // A copy is needed because m_name is overwritten next, and both calls below hand the former
    // name to the table.
    const QString previous = m_name;
    m_name = name;
    // Reported for inactive cells too, so that the table's record of names stays in step with the
    // cell. The second call, for attached cells, announces the change.
    if (Table* owner = table())
        owner->cellNameStored(this, previous);
    if (Table* owner = attachedTable())
        owner->handleCellNameChanged(this, previous, name);
}

void TableCell::applyLocked(bool locked)
{
    if (locked == m_isLocked)
        return;
    m_isLocked = locked;
    // Told like every stored property, so that an owner records it.
    if (Table* owner = attachedTable())
        owner->handleCellChanged(this);
}

void TableCell::applyHidden(bool hidden)
{
    if (hidden == m_isHidden)
        return;
    m_isHidden = hidden;
    // Hidden words are not counted: the table's sum follows.
    if (Table* owner = attachedTable()) {
        // m_wordCount itself does not change when a cell is hidden; it keeps the count of the
        // text. A cell without words cannot alter the sum, so that notification is skipped.
        if (m_wordCount != 0)
            owner->handleCellWordCountChanged(this);
        owner->handleCellChanged(this);
    }
}

void TableCell::applyColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // Sent through table(), so it also covers inactive cells. Background, font and alignment do
    // the same, as these are the four properties the table supplies defaults for.
    if (Table* owner = table())
        owner->cellLookChanged(this);
    if (Table* owner = attachedTable())
        owner->handleCellColorChanged(this);
}

void TableCell::applyBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    if (Table* owner = table())
        owner->cellLookChanged(this);
    if (Table* owner = attachedTable())
        owner->handleCellBackgroundColorChanged(this);
}

void TableCell::applyFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    if (Table* owner = table())
        owner->cellLookChanged(this);
    if (Table* owner = attachedTable())
        owner->handleCellFontChanged(this);
}

void TableCell::applyFormatString(const QString& format)
{
    if (format == m_formatString)
        return;
    m_formatString = format;
    if (Table* owner = attachedTable())
        owner->handleCellChanged(this);
}

void TableCell::applyInputMask(const QString& mask)
{
    if (mask == m_inputMask)
        return;
    m_inputMask = mask;
    if (Table* owner = attachedTable())
        owner->handleCellChanged(this);
}

void TableCell::applyAlignment(int alignment)
{
    // Compared whole: setting the horizontal flag a cell already has still
    // counts as a change, although the merged value stays.
    if (alignment == m_alignment)
        return;
    // A single flag replaces its own direction and keeps the other. The mask 0xe0 covers 32, 64
    // and 128, the mask 0x1e covers 2, 4, 8 and 16. With 130 stored, setting 4 gives 4 | (130 &
    // 0xe0) = 4 | 128 = 132. Any other value replaces both parts.
    if (isHorizontalFlag(alignment))
        m_alignment = alignment | (m_alignment & 0xe0);
    else if (isVerticalFlag(alignment))
        m_alignment = alignment | (m_alignment & 0x1e);
    else
        m_alignment = alignment;
    if (Table* owner = table())
        owner->cellLookChanged(this);
    if (Table* owner = attachedTable())
        owner->handleCellAlignmentChanged(this);
}

void TableCell::applyFrameStyle(int style)
{
    if (style == m_frameStyle)
        return;
    m_frameStyle = style;
    if (Table* owner = attachedTable())
        owner->handleCellChanged(this);
}

void TableCell::applyBibRef(const BibRefLib::BibRefStruct& bibRef)
{
    if (!(bibRef != m_bibRef))
        return;
    m_bibRef = bibRef;
    if (Table* owner = attachedTable())
        owner->handleCellBibRefChanged(this);
}

// Not an undoable setter: the id changes at once, without an operation. The base class is updated
// before the table is told, so id() is already the new one there, and the old one is passed along.
void TableCell::setId(const QUuid& id)
{
    const QUuid old = this->id();
    if (old == id)
        return;
    TableItem::setId(id);
    if (Table* owner = table())
        owner->cellIdChanged(this, old);
}

// --- Views of the value ------------------------------------------------------

QString TableCell::displayText() const
{
    // Tested before the hidden flag, so a failed formula shows "#ERR" even in a hidden cell.
    if (m_valueType == ValueFormula && !m_formulaOk)
        return QStringLiteral("#ERR");
    if (m_isHidden)
        return QString();
    switch (m_displayType) {
    case DisplayNumber:
        // Default formatting gives six significant digits: 1234567.89 is shown as 1.23457e+06. The
        // stored value is not rounded.
        return QStringLiteral("%1").arg(m_value.toDouble());
    case DisplayInteger:
        return QStringLiteral("%1").arg(m_value.toInt());
    case DisplayDate:
        // The stored variant is converted on the fly, here and in the other cases. A value that
        // cannot be read as a date gives an invalid QDate, whose text is empty.
        return m_value.toDate().toString(Qt::TextDate);
    case DisplayText:
        return m_value.toString();
    case DisplayCurrency:
        return QLocale().toCurrencyString(m_value.toDouble());
    case DisplayTime:
        return m_value.toTime().toString(Qt::TextDate);
    case DisplayDateTime:
        return m_value.toDateTime().toString(Qt::TextDate);
    case DisplayYesNo:
        return m_value.toBool() ? Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "Yes"))
                                : Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "No"));
    case DisplayTrueFalse:
        return m_value.toBool() ? Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "True"))
                                : Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "False"));
    default:
        return QString();
    }
}

// Gives the text to start editing with, which setValueFromText can take back. A formula is
// returned even when the cell is hidden or in error, so that it can be corrected.
QString TableCell::editText() const
{
    if (m_valueType == ValueFormula)
        return m_formula;
    // The displayed form would not do for editing: a number is shortened to six digits, and a
    // currency text carries a symbol that setValueFromText would not read as a number. A value
    // that does not convert falls through to the displayed text.
    if (!m_isHidden && (m_displayType == DisplayNumber || m_displayType == DisplayCurrency)) {
        bool ok = false;
        const double number = m_value.toDouble(&ok);
        if (ok)
            return UIUtil::doubleToString(number);
    }
    return displayText();
}

QString TableCell::errorText() const
{
    if (m_valueType == ValueFormula && !m_formulaOk)
        return QStringLiteral("Formula error %1").arg(m_formulaError);
    return displayText();
}

bool TableCell::isBlank() const
{
    // Judged by what is shown: a hidden cell and one holding just spaces are blank, but a failed
    // formula is not, since it shows "#ERR".
    return displayText().simplified().isEmpty();
}

// Goes by the display type, not by the type of the stored value. The value 12 counts as 12 when
// shown as a number and as 0 when shown as text.
double TableCell::numericValue() const
{
    switch (m_displayType) {
    case DisplayNumber:
    case DisplayCurrency:
        return m_value.toDouble();
    case DisplayInteger:
        return m_value.toInt();
    case DisplayTrueFalse:
        return m_value.toBool() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

// --- Editing and formulas --------------------------------------------------------

void TableCell::setValueFromText(const QVariant& input)
{
    Table* owner = table();
    // The macro must be closed on every path, so no branch below may return early.
    if (owner)
        owner->beginMacro(tr("set cell value"));
    const QString text = input.toString();
    bool isDouble = false;
    const double number = input.toDouble(&isDouble);
    bool isInt = false;
    const int integer = input.toInt(&isInt);
    if (text.contains(QLatin1Char('.')) && isDouble) {
        setValueType(ValueDouble);
        setDisplayType(DisplayNumber);
        // 132 is 128 + 4 and 130 is 128 + 2. Both hold a vertical and a horizontal part, so
        // applyAlignment replaces the whole alignment instead of merging it with the old one.
        setAlignment(132);
        setValue(number);
    } else if (isInt) {
        setValueType(ValueInt);
        setDisplayType(DisplayInteger);
        setAlignment(132);
        setValue(integer);
    } else if (const QDate date = QDate::fromString(text, Qt::TextDate); date.isValid()) {
        setValueType(ValueDate);
        setDisplayType(DisplayDate);
        setAlignment(130);
        setValue(date);
    } else if (text.startsWith(QLatin1Char('='))) {
        // The type is set before the formula, so the table already sees a formula cell when it is
        // told of the new text. The value is not touched here; evaluate supplies it.
        setValueType(ValueFormula);
        setDisplayType(DisplayNumber);
        setAlignment(132);
        setFormula(text);
    } else {
        setValueType(ValueString);
        setDisplayType(DisplayText);
        setAlignment(130);
        setValue(text);
    }
    if (owner)
        owner->endMacro();
}

// Copies through the public setters, so with an undo stack the differing properties are recorded
// and equal ones cost nothing. A null source or the cell itself is ignored.
void TableCell::copyFrom(const TableCell* other, bool keepCoords)
{
    if (!other || other == this)
        return;
    TableItem::operator=(*other);
    // Comes before the formula: moving may shift the references of this cell's old formula, and
    // setFormula below then puts the source's text in place unshifted.
    if (!keepCoords)
        setCoords(other->m_coords);
    setValue(other->m_value);
    setValueType(other->m_valueType);
    setFormula(other->m_formula);
    setName(other->m_name);
    setLocked(other->m_isLocked);
    setHidden(other->m_isHidden);
    setColor(other->m_color);
    setBackgroundColor(other->m_backgroundColor);
    setFont(other->m_font);
    setFormatString(other->m_formatString);
    setInputMask(other->m_inputMask);
    setAlignment(other->m_alignment);
    setFrameStyle(other->m_frameStyle);
    setBibRef(other->m_bibRef);
    setDisplayType(other->m_displayType);
}

// Builds operations carrying the current values without running them. They are raw pointers, so
// whoever holds the list has to run or delete them.
void TableCell::appendPropertyOps(QList<QUndoCommand*>& ops) const
{
    // The operations take a non-const cell because they change it when run. Nothing is changed
    // while the list is built.
    auto* self = const_cast<TableCell*>(this);
    ops.append(new TableCellCoordsOp(self, m_coords));
    ops.append(new TableCellColSpanOp(self, m_colSpan));
    ops.append(new TableCellRowSpanOp(self, m_rowSpan));
    ops.append(new TableCellValueOp(self, m_value));
    // Placed after the coordinates, because a move can shift the formula, and this operation
    // carries the exact text.
    ops.append(new TableCellFormulaOp(self, m_formula));
    ops.append(new TableCellNameOp(self, m_name));
    ops.append(new TableCellIsLockedOp(self, m_isLocked));
    ops.append(new TableCellIsHiddenOp(self, m_isHidden));
    ops.append(new TableCellColorOp(self, m_color));
    ops.append(new TableCellBackgroundColorOp(self, m_backgroundColor));
    ops.append(new TableCellFontOp(self, m_font));
    ops.append(new TableCellFormatStringOp(self, m_formatString));
    ops.append(new TableCellInputMaskOp(self, m_inputMask));
    ops.append(new TableCellAlignmentOp(self, m_alignment));
    ops.append(new TableCellFrameStyleOp(self, m_frameStyle));
    ops.append(new TableCellBibRefOp(self, m_bibRef));
    ops.append(new TableCellDisplayTypeOp(self, m_displayType));
    ops.append(new TableCellValueTypeOp(self, m_valueType));
}

void TableCell::shiftFormula(int rowDelta, int columnDelta)
{
    if (m_valueType != ValueFormula || (rowDelta == 0 && columnDelta == 0))
        return;
    // expression() has no leading "=", so it is added again afterwards. setFormula then compiles
    // the shifted text and rebuilds the references, and does nothing if the text came out the
    // same.
    const QString shifted = shiftFormulaReferences(m_tableFormula.expression(), rowDelta, columnDelta);
    setFormula(QLatin1Char('=') + shifted);
}

// Compiles the expression already held by m_tableFormula again and refreshes the error fields,
// clearing them first so that no earlier message survives a success. The references are not
// rebuilt and the table is not notified.
bool TableCell::checkFormula()
{
    m_formulaErrorCode = 0;
    m_formulaError.clear();
    m_evaluationFailed = false;
    m_formulaOk = m_tableFormula.compile();
    if (!m_formulaOk) {
        m_formulaErrorCode = m_tableFormula.errorCode();
        m_formulaError = m_tableFormula.failureText();
    }
    return m_formulaOk;
}

// Returns true when a finite result was obtained, whether or not the value changed. The table is
// told of an error on entering the failed state and on leaving it, not on repeated failures.
bool TableCell::evaluate()
{
    const double result = m_tableFormula.evaluate();
    Table* owner = table();
    if (!std::isfinite(result)) {
        // A formula that did not compile has its message already; one that
        // did gets this one. The value stays as it was.
        if (m_tableFormula.errorCode() == 0 && !m_evaluationFailed) {
            // Remembered so that the next failing pass skips this block, and so that a later good
            // result knows it may remove the message.
            m_evaluationFailed = true;
            markFormulaError(-1, Table::tr(QT_TRANSLATE_NOOP("Orbel::TableLib::Table", "The result is not a number")));
            if (owner && itemState() == Active)
                owner->handleCellErrorChanged(this);
        }
        return false;
    }
    // Clears just the error set above. One set by a direct markFormulaError call leaves this flag
    // false and therefore stays.
    if (m_evaluationFailed) {
        m_evaluationFailed = false;
        m_formulaOk = true;
        m_formulaErrorCode = 0;
        m_formulaError.clear();
        if (owner && itemState() == Active)
            owner->handleCellErrorChanged(this);
    }
    const QVariant value(result);
    // An unchanged result stops here, so recalculating a stable table sends no notifications. The
    // table is told beforehand through beforeRecalculatedValue, while the old value is still in
    // place.
    if (!sameValue(value, m_value)) {
        if (owner)
            owner->beforeRecalculatedValue();
        setValue(value);
    }
    return true;
}

// A null cell is not referred to, nor does a cell of another value type refer to anything, even if
// it still has a reference list.
bool TableCell::refersTo(const TableCell* other) const
{
    if (!other || m_valueType != ValueFormula)
        return false;
    // References are compared as text, which works because updateReferencedCells writes the cells
    // of a range with the same toString.
    const QString address = other->m_coords.toString();
    return m_referencedCells.contains(address) || (!other->m_name.isEmpty() && m_referencedCells.contains(other->m_name));
}

// Flattens the formula's references into single cell addresses, so that refersTo needs just a text
// lookup. A cell reached by two references is listed twice, which does not alter the lookup.
void TableCell::updateReferencedCells()
{
    m_referencedCells.clear();
    const QStringList references = m_tableFormula.references();
    for (const QString& reference : references) {
        if (isAddressText(reference)) {
            m_referencedCells.append(reference);
            continue;
        }
        // A reference may be a comma-separated list. Its parts are single addresses or single
        // ranges; other parts are passed over.
        if (!isReferenceListText(reference))
            continue;
        for (const QString& part : reference.split(QLatin1Char(','))) {
            if (isAddressText(part)) {
                m_referencedCells.append(part);
            } else if (isReferenceListText(part) && !part.contains(QLatin1Char(','))) {
                const CellRange range = CellRange::fromString(part);
                // A compiled formula covers at most the formula limit.
                if (range.positionCount() > MaxFormulaRangePositions)
                    continue;
                // Both corners are included, row by row. From row 1, column 1 to row 2, column 3
                // this adds 2 * 3 = 6 addresses. The limit tested above keeps the list from
                // growing without bound.
                for (int r = range.topLeft.row; r <= range.bottomRight.row; ++r) {
                    for (int c = range.topLeft.column; c <= range.bottomRight.column; ++c)
                        m_referencedCells.append(CellCoords(r, c).toString());
                }
            }
        }
    }
}

// Returns whether the count changed, and leaves telling the table to the caller. Hidden cells are
// counted like others here.
bool TableCell::updateWordCount()
{
    // Only text counts; a cell that stops being text has no words left.
    const int count = m_displayType == DisplayText && m_valueType == ValueString
                          ? Util::countWords(m_value.toString())
                          : 0;
    if (count == m_wordCount)
        return false;
    m_wordCount = count;
    return true;
}

// Sets the three error fields together and nothing else. The value stays and the table is not
// told, so the caller has to notify it, as evaluate does.
void TableCell::markFormulaError(int code, const QString& message)
{
    m_formulaOk = false;
    m_formulaErrorCode = code;
    m_formulaError = message;
}

// --- XML ---------------------------------------------------------------------

void TableCell::readXml(const QDomNode& node)
{
    // Every "Cell" element found at or below the node applies to this cell;
    // a "Cell" is not searched further. Walked with a stack of our own, so
    // that deeply nested input cannot exhaust the call stack.
    std::vector<QDomNode> pending{ node };
    while (!pending.empty()) {
        const QDomNode current = pending.back();
        pending.pop_back();
        if (current.isElement() && current.nodeName() == QLatin1String("Cell")) {
            readCellElement(current.toElement());
            continue;
        }
        // Children in document order: pushed last first.
        for (QDomNode child = current.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.push_back(child);
    }
}

namespace {

// The attributes of a "Cell" element in the order they are applied.
enum CellAttribute {
    // The values index cellAttributeNames and the two arrays in readCellElement, so AttrCount must
    // stay last.
    AttrId, AttrCoords, AttrRowSpan, AttrColSpan, AttrValue, AttrValueType, AttrFormula, AttrName, AttrLocked,
    AttrHidden, AttrColor, AttrBackgroundColor, AttrFont, AttrFormatString, AttrInputMask, AttrAlignment,
    AttrFrameStyle, AttrDisplayType, AttrCount
};

// Has to match CellAttribute entry for entry. A name in the wrong position would send its text to
// another property, and too few names would leave null pointers at the end.
constexpr const char* cellAttributeNames[AttrCount] = {
    "id", "coords", "rowspan", "colspan", "value", "valuetype", "formula", "name", "islocked",
    "ishidden", "color", "backgroundcolor", "font", "formatstring", "inputmask", "alignment",
    "framestyle", "displaytype",
};

} // namespace

// Collects the attribute texts first and then applies them in a fixed order, whatever order the
// document has. An absent property keeps its current value, and since writeXml leaves out
// defaults, a cell that was already changed does not return to them by being read.
void TableCell::readCellElement(const QDomElement& element)
{
    // One walk over the attributes: looking each name up would build a
    // text per name and cell.
    bool present[AttrCount] = {};
    QString texts[AttrCount];
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString name = attribute.nodeName();
        for (int k = 0; k < AttrCount; ++k) {
            if (name == QLatin1String(cellAttributeNames[k])) {
                // Separates an absent attribute from one that is present but empty, which the text
                // alone cannot do.
                present[k] = true;
                texts[k] = attribute.nodeValue();
                break;
            }
        }
    }
    setId(UIUtil::stringToUuid(texts[AttrId]));
    // Must precede the formula. The stored formula already belongs to these coordinates; read the
    // other way round, a cell created at row 0 and placed at row 4 would have its references
    // shifted by 4 rows.
    if (present[AttrCoords])
        applyCoords(CellCoords::fromString(texts[AttrCoords]));
    if (present[AttrRowSpan])
        applyRowSpan(clampedSpan(texts[AttrRowSpan], MaxTableRows));
    if (present[AttrColSpan])
        applyColSpan(clampedSpan(texts[AttrColSpan], MaxTableColumns));
    if (present[AttrValue])
        applyValue(QVariant(texts[AttrValue]));
    // The value arrives as text whatever type it had when written, so a written 5 comes back as
    // "5". The views convert it by display type when they need a number or a date.
    if (present[AttrValueType])
        applyValueType(valueTypeFromString(texts[AttrValueType]));
    if (present[AttrFormula])
        applyFormula(texts[AttrFormula]);
    if (present[AttrName])
        applyName(texts[AttrName]);
    if (present[AttrLocked])
        applyLocked(UIUtil::stringToBool(texts[AttrLocked]));
    if (present[AttrHidden])
        applyHidden(UIUtil::stringToBool(texts[AttrHidden]));
    if (present[AttrColor])
        applyColor(UIUtil::stringToColor(texts[AttrColor]));
    if (present[AttrBackgroundColor])
        applyBackgroundColor(UIUtil::stringToColor(texts[AttrBackgroundColor]));
    if (present[AttrFont])
        applyFont(UIUtil::stringToFont(texts[AttrFont]));
    if (present[AttrFormatString])
        applyFormatString(texts[AttrFormatString]);
    if (present[AttrInputMask])
        applyInputMask(texts[AttrInputMask]);
    if (present[AttrAlignment])
        applyAlignment(UIUtil::stringToAlignment(texts[AttrAlignment]));
    if (present[AttrFrameStyle])
        applyFrameStyle(UIUtil::frameStyleFromString(texts[AttrFrameStyle]));
    if (present[AttrDisplayType])
        applyDisplayType(displayTypeFromString(texts[AttrDisplayType]));
    // The reference the writer adds as a child comes back with the cell.
    const QDomElement bibRefElement = element.firstChildElement(QStringLiteral("BibRef"));
    if (!bibRefElement.isNull()) {
        // Starts from the present reference and lets the sibling elements add to this copy. It is
        // applied once at the end, so the table gets at most one notification.
        BibRefLib::BibRefStruct bibRef = m_bibRef;
        for (QDomElement e = bibRefElement; !e.isNull(); e = e.nextSiblingElement(QStringLiteral("BibRef")))
            bibRef.readXml(e);
        applyBibRef(bibRef);
    }
}

// The counterpart of readCellElement. A property equal to its default is left out, so the defaults
// assumed here must agree with those a new cell starts with.
void TableCell::writeXml(QXmlStreamWriter* writer) const
{
    writer->writeStartElement(QStringLiteral("Cell"));
    writeIdAttribute(writer);
    writer->writeAttribute(QStringLiteral("coords"), m_coords.toString());
    if (m_rowSpan != 1)
        writer->writeAttribute(QStringLiteral("rowspan"), QString::number(m_rowSpan));
    if (m_colSpan != 1)
        writer->writeAttribute(QStringLiteral("colspan"), QString::number(m_colSpan));
    // Free texts lose the characters XML cannot hold, so that the document
    // opens again whatever was typed or pasted.
    if (m_value.isValid())
        writer->writeAttribute(QStringLiteral("value"), UIUtil::toXmlText(m_value.toString()));
    if (m_valueType != ValueString)
        writer->writeAttribute(QStringLiteral("valuetype"), valueTypeToString(m_valueType));
    if (!m_formula.isEmpty())
        writer->writeAttribute(QStringLiteral("formula"), UIUtil::toXmlText(m_formula));
    if (!m_name.isEmpty())
        writer->writeAttribute(QStringLiteral("name"), UIUtil::toXmlText(m_name));
    if (m_isLocked)
        writer->writeAttribute(QStringLiteral("islocked"), QStringLiteral("true"));
    if (m_isHidden)
        writer->writeAttribute(QStringLiteral("ishidden"), QStringLiteral("true"));
    if (!m_formatString.isEmpty())
        writer->writeAttribute(QStringLiteral("formatstring"), UIUtil::toXmlText(m_formatString));
    if (!m_inputMask.isEmpty())
        writer->writeAttribute(QStringLiteral("inputmask"), UIUtil::toXmlText(m_inputMask));
    if (m_frameStyle != FrameNone)
        writer->writeAttribute(QStringLiteral("framestyle"), UIUtil::frameStyleToString(m_frameStyle));
    if (m_displayType != DisplayText)
        writer->writeAttribute(QStringLiteral("displaytype"), displayTypeToString(m_displayType));

    // The look is compared with the table's defaults, or with the constructor's values for a cell
    // without a table. The defaults themselves are not written here, so reading gives the same
    // look only in a table with the same defaults.
    QColor defaultColor(Qt::black);
    QColor defaultBackground(Qt::transparent);
    QFont defaultFont;
    int defaultAlignment = 2;
    if (const Table* owner = table()) {
        defaultColor = owner->defaultColor();
        defaultBackground = owner->defaultBackgroundColor();
        defaultFont = owner->defaultFont();
        defaultAlignment = owner->defaultAlignment();
    } else {
        defaultFont = freeCellFont();
    }
    if (m_color != defaultColor)
        writer->writeAttribute(QStringLiteral("color"), UIUtil::colorToString(m_color));
    if (m_backgroundColor != defaultBackground)
        writer->writeAttribute(QStringLiteral("backgroundcolor"), UIUtil::colorToString(m_backgroundColor));
    if (m_font != defaultFont)
        writer->writeAttribute(QStringLiteral("font"), UIUtil::toXmlText(UIUtil::fontToString(m_font)));
    if (m_alignment != defaultAlignment)
        writer->writeAttribute(QStringLiteral("alignment"), UIUtil::alignmentToString(m_alignment));
    // Comes after the last attribute: QXmlStreamWriter takes attributes only directly after the
    // start element, before any child is written.
    if (!m_bibRef.isEmpty())
        m_bibRef.writeXml(writer);
    writer->writeEndElement();
}

} // namespace Orbel::TableLib
