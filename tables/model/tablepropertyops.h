/*
 * Defines the undoable operations on a table's defaults, one class for each property, all sharing
 * one template body. Undo and redo are the same exchange: the value in the operation and the value
 * in the table change places. The runs must therefore alternate between redo and undo, as an undo
 * stack makes them. A macro supplies what differs between the classes and is undefined again at
 * the end.
 */
#pragma once

#include "tables/model/table.h"
#include "tables/model/tableop.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace Orbel::TableLib {

// The one body of the operations on a table's own defaults: the held value
// goes in through the table's direct setter and the previous value is held.
template <typename Derived, typename Value, auto Getter, auto Apply>
class TablePropertyOp : public TableOp
{
public:
    // Derived is still incomplete while this base class is instantiated. Its constants can be used
    // here because the bodies of member functions are instantiated later.
    TablePropertyOp(Table* table, const Value& value)
        : TableOp(table, tableOperationText(Derived::Text))
        , m_value(value)
    {
    }

    // With a padding of 4 in the table and 10 held, the first redo applies 10 and holds 4; the
    // undo then applies 4 and holds 10 for the next redo.
    void redoOn(TableItem* item) override { undoOn(item); }
    void undoOn(TableItem* item) override
    {
        Table* table = item->asTable();
        if (!table)
            return;
        // The old value must be read before Apply overwrites it, and it waits in a local because
        // m_value is still needed as the argument. Apply has to be a direct setter: an undoable
        // one would create a further operation from inside this one.
        Value kept = (table->*Getter)();
        (table->*Apply)(m_value);
        m_value = std::move(kept);
    }
    int operationId() const override { return Derived::Id; }
    QString className() const override { return QString::fromLatin1(Derived::ClassName); }
    QString operationText() const override { return tableOperationText(Derived::Text); }

private:
    Value m_value;
};

// Name is passed to its own base as Derived, which gives the template the three constants.
// QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it for translation, so it can
// initialise Text; the translation happens when tableOperationText is called. The inherited
// constructor takes the table and the new value.
#define ORBEL_TABLE_PROPERTY_OP(Name, IdValue, ValueType, Getter, Apply, TextValue)                                  \
    class Name final : public TablePropertyOp<Name, ValueType, Getter, Apply>                                       \
    {                                                                                                                 \
    public:                                                                                                           \
        static constexpr int Id = IdValue;                                                                            \
        static constexpr char ClassName[] = #Name;                                                                    \
        static constexpr char Text[] = TextValue;                                                                     \
        using TablePropertyOp::TablePropertyOp;                                                                       \
    }

ORBEL_TABLE_PROPERTY_OP(TableDefaultFontOp, 18, QFont, &Table::defaultFont, &Table::applyDefaultFont,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change default font"));
ORBEL_TABLE_PROPERTY_OP(TableDefaultColorOp, 19, QColor, &Table::defaultColor, &Table::applyDefaultColor,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change default text color"));
ORBEL_TABLE_PROPERTY_OP(TableDefaultBackgroundColorOp, 20, QColor, &Table::defaultBackgroundColor,
                        &Table::applyDefaultBackgroundColor,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change default background color"));
// Held as a plain int, the type storeDefaultAlignment takes as well.
ORBEL_TABLE_PROPERTY_OP(TableDefaultAlignmentOp, 21, int, &Table::defaultAlignment, &Table::applyDefaultAlignment,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change default alignment"));
ORBEL_TABLE_PROPERTY_OP(TableBorderLineWidthOp, 22, int, &Table::borderLineWidth, &Table::applyBorderLineWidth,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change border line width"));
ORBEL_TABLE_PROPERTY_OP(TableCellPaddingOp, 23, int, &Table::cellPadding, &Table::applyCellPadding,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change cell padding"));
ORBEL_TABLE_PROPERTY_OP(TableBorderColorOp, 24, QColor, &Table::borderColor, &Table::applyBorderColor,
                        QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "change border color"));

#undef ORBEL_TABLE_PROPERTY_OP

} // namespace Orbel::TableLib
