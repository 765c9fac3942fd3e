/*
 * Defines the undoable steps that change one cell, each holding a single value. Running a step
 * swaps the held value with the cell's, so one object serves redo and undo in turn. Plain
 * properties share one template, which a macro fills in with a getter, a direct setter, an id and
 * a text. Coordinates have a class of their own because the formula may have to move with the
 * cell.
 */
#pragma once

#include "model/bibref/bibrefstruct.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableop.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <utility>

namespace Orbel::TableLib {

// The one body of the operations that change one property of one cell.
// Redo and undo are the same exchange: the held value goes into the cell
// through the cell's direct setter (which compares, stores and tells the
// table), and the cell's previous value becomes the held value.
//
// A concrete operation names its value type, the cell's getter and direct
// setter, and declares Id, ClassName and Text.
template <typename Derived, typename Value, auto Getter, auto Apply>
class TableCellPropertyOp : public TableOp
{
public:
    // The text comes from a static member of Derived, because a virtual call to operationText from
    // this constructor would not reach the derived class. The value passed in is the new one,
    // which redo puts into the cell.
    TableCellPropertyOp(TableItem* cell, const Value& value)
        : TableOp(cell, tableOperationText(Derived::Text))
        , m_value(value)
    {
    }

    // Redo and undo have to alternate: a second redo in a row would put the old value back.
    void redoOn(TableItem* item) override { undoOn(item); }
    void undoOn(TableItem* item) override
    {
        // An item that is no cell is left alone, and the held value stays as it is.
        TableCell* cell = item->asCell();
        if (!cell)
            return;
        // The old value has to be read before the direct setter overwrites it. With 2 held and a
        // column span of 1 in the cell, redo leaves 2 in the cell and 1 held; undo then leaves 1
        // in the cell and 2 held.
        Value kept = (cell->*Getter)();
        (cell->*Apply)(m_value);
        m_value = std::move(kept);
    }
    int operationId() const override { return Derived::Id; }
    QString className() const override { return QString::fromLatin1(Derived::ClassName); }
    QString operationText() const override { return tableOperationText(Derived::Text); }

    // The new value until redo has run, and the cell's previous value after it.
    Value value() const { return m_value; }

private:
    Value m_value;
};

// The class identifier itself becomes the text of ClassName, so renaming a class changes what
// className returns. The macro ends without a semicolon, which each use supplies.
#define ORBEL_TABLE_CELL_OP(Name, IdValue, ValueType, Getter, Apply, TextValue)                                      \
    class Name final : public TableCellPropertyOp<Name, ValueType, Getter, Apply>                                   \
    {                                                                                                                 \
    public:                                                                                                           \
        static constexpr int Id = IdValue;                                                                            \
        static constexpr char ClassName[] = #Name;                                                                    \
        static constexpr char Text[] = TextValue;                                                                     \
        using TableCellPropertyOp::TableCellPropertyOp;                                                               \
    }

// QT_TRANSLATE_NOOP only marks the literal for the translation tools and leaves it unchanged, so
// it can initialise a constexpr array; tableOperationText receives it at run time.
ORBEL_TABLE_CELL_OP(TableCellColSpanOp, 34, int, &TableCell::colSpan, &TableCell::applyColSpan,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change column span"));
ORBEL_TABLE_CELL_OP(TableCellRowSpanOp, 35, int, &TableCell::rowSpan, &TableCell::applyRowSpan,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change row span"));
// Exchanges only the QVariant. The cell's display type and value type are separate properties with
// operations 49 and 50.
ORBEL_TABLE_CELL_OP(TableCellValueOp, 36, QVariant, &TableCell::value, &TableCell::applyValue,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell value"));
ORBEL_TABLE_CELL_OP(TableCellFormulaOp, 37, QString, &TableCell::formula, &TableCell::applyFormula,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell formula"));
ORBEL_TABLE_CELL_OP(TableCellNameOp, 38, QString, &TableCell::name, &TableCell::applyName,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell name"));
ORBEL_TABLE_CELL_OP(TableCellIsLockedOp, 39, bool, &TableCell::isLocked, &TableCell::applyLocked,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "lock/unlock cell"));
ORBEL_TABLE_CELL_OP(TableCellIsHiddenOp, 40, bool, &TableCell::isHidden, &TableCell::applyHidden,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "hide/show cell"));
ORBEL_TABLE_CELL_OP(TableCellColorOp, 41, QColor, &TableCell::color, &TableCell::applyColor,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell foreground color"));
ORBEL_TABLE_CELL_OP(TableCellBackgroundColorOp, 42, QColor, &TableCell::backgroundColor,
                    &TableCell::applyBackgroundColor,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell background color"));
ORBEL_TABLE_CELL_OP(TableCellFontOp, 43, QFont, &TableCell::font, &TableCell::applyFont,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell font"));
ORBEL_TABLE_CELL_OP(TableCellFormatStringOp, 44, QString, &TableCell::formatString, &TableCell::applyFormatString,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell format string"));
ORBEL_TABLE_CELL_OP(TableCellInputMaskOp, 45, QString, &TableCell::inputMask, &TableCell::applyInputMask,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell input mask"));
ORBEL_TABLE_CELL_OP(TableCellAlignmentOp, 46, int, &TableCell::alignment, &TableCell::applyAlignment,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell alignment"));
ORBEL_TABLE_CELL_OP(TableCellFrameStyleOp, 47, int, &TableCell::frameStyle, &TableCell::applyFrameStyle,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell frame style"));
ORBEL_TABLE_CELL_OP(TableCellBibRefOp, 48, Orbel::BibRefLib::BibRefStruct, &TableCell::bibRef,
                    &TableCell::applyBibRef,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell bibliographic reference"));
ORBEL_TABLE_CELL_OP(TableCellDisplayTypeOp, 49, int, &TableCell::displayType, &TableCell::applyDisplayType,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell display type"));
ORBEL_TABLE_CELL_OP(TableCellValueTypeOp, 50, int, &TableCell::valueType, &TableCell::applyValueType,
                    QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell value type"));

#undef ORBEL_TABLE_CELL_OP

// The coordinates operation moves the cell's formula with it, except when
// it was made while the table rewrote its formulas for inserted or removed
// rows and columns: then neither redo nor undo moves the formula.
class TableCellCoordsOp final : public TableOp
{
public:
    // The macro's operations take 34 to 50, so 33 completes the 18 that a cell has.
    static constexpr int Id = 33;
    static constexpr char ClassName[] = "TableCellCoordsOp";
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell coordinates");

    TableCellCoordsOp(TableItem* cell, const CellCoords& coords);

    void redoOn(TableItem* item) override { undoOn(item); }
    void undoOn(TableItem* item) override;
    int operationId() const override { return Id; }
    QString className() const override { return QString::fromLatin1(ClassName); }
    QString operationText() const override { return tableOperationText(Text); }

    CellCoords value() const { return m_value; }

private:
    CellCoords m_value;
    // Set once in the constructor and not asked again on undo: the table may have stopped
    // remapping by then, and undo has to treat the formula as redo did.
    bool m_shiftFormula = true;
};

} // namespace Orbel::TableLib
