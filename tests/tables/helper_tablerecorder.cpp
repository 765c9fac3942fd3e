/*
 * Turns the signals of a table into lines of text, so that a test can compare both what was sent
 * and in which order. The constructor connects one lambda to each signal it follows; the lambda
 * formats the arguments and appends to the shared list of events. descriptions() later picks the
 * change texts back out of those lines, so it depends on the exact format written here. Changing a
 * format string changes what tests compare against.
 */
#include "tests/tables/helper_tablerecorder.h"

#include <QModelIndex>

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;

namespace Orbel::Test {

namespace {

QString place(const CellCoords& coords)
{
    return coords.toString();
}

// Goes through CellCoords, row first, so that model signals and the table's own signals write the
// same cell alike.
QString place(const QModelIndex& index)
{
    return CellCoords(index.row(), index.column()).toString();
}

// The roles 0 and 6 give "[0,6]". An empty list gives "[]", which in Qt means that any role may
// have changed.
QString roles(const QList<int>& list)
{
    QStringList texts;
    for (int role : list)
        texts.append(QString::number(role));
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

TableRecorder::TableRecorder(Table* table)
{
    // The lambdas below take a copy of this one, since the local is gone once the constructor
    // returns. The recorder is the context object of each connection, so the connections end with
    // it and none can append to a list already destroyed.
    auto add = [this](const QString& text) { events.append(text); };
    connect(table, &Table::cellChanged, this,
            [add](const CellCoords& c, int role) { add(QStringLiteral("cellChanged(%1,%2)").arg(place(c)).arg(role)); });
    connect(table, &QAbstractItemModel::dataChanged, this,
            [add](const QModelIndex& a, const QModelIndex&, const QList<int>& r) {
                // Only the first corner is written: a change of a whole range reads the same as a
                // change of its top left cell.
                add(QStringLiteral("dataChanged(%1,%2)").arg(place(a), roles(r)));
            });
    connect(table, &QAbstractItemModel::modelReset, this, [add] { add(QStringLiteral("modelReset")); });
    connect(table, &Table::cellContentsChanged, this,
            [add](const CellCoords& c) { add(QStringLiteral("cellContentsChanged(%1)").arg(place(c))); });
    // The font itself is not recorded, only where it changed; the two colour signals after it are
    // treated the same way.
    connect(table, &Table::cellFontChanged, this,
            [add](const CellCoords& c, const QFont&) { add(QStringLiteral("cellFontChanged(%1)").arg(place(c))); });
    connect(table, &Table::cellColorChanged, this,
            [add](const CellCoords& c, const QColor&) { add(QStringLiteral("cellColorChanged(%1)").arg(place(c))); });
    connect(table, &Table::cellBackgroundColorChanged, this, [add](const CellCoords& c, const QColor&) {
        add(QStringLiteral("cellBackgroundColorChanged(%1)").arg(place(c)));
    });
    connect(table, &Table::cellAlignmentChanged, this, [add](const CellCoords& c, int alignment) {
        add(QStringLiteral("cellAlignmentChanged(%1,%2)").arg(place(c)).arg(alignment));
    });
    connect(table, &Table::cellFormulaChanged, this, [add](const CellCoords& c, const QString& f) {
        add(QStringLiteral("cellFormulaChanged(%1,%2)").arg(place(c), f));
    });
    connect(table, &Table::cellBibRefChanged, this,
            [add](const CellCoords& c) { add(QStringLiteral("cellBibRefChanged(%1)").arg(place(c))); });
    connect(table, &Table::cellValueTypeChanged, this,
            [add](const CellCoords& c) { add(QStringLiteral("cellValueTypeChanged(%1)").arg(place(c))); });
    connect(table, &Table::cellDisplayTypeChanged, this,
            [add](const CellCoords& c) { add(QStringLiteral("cellDisplayTypeChanged(%1)").arg(place(c))); });
    // The signal has two overloads, and qOverload picks one for each connection. Both are recorded
    // under one name and differ in form: an address and a span here, three plain numbers in the
    // next.
    connect(table, qOverload<const CellCoords&, int>(&Table::cellRowSpanChanged), this,
            [add](const CellCoords& c, int s) { add(QStringLiteral("cellRowSpanChanged(%1,%2)").arg(place(c)).arg(s)); });
    connect(table, qOverload<int, int, int>(&Table::cellRowSpanChanged), this, [add](int r, int c, int s) {
        add(QStringLiteral("cellRowSpanChanged(%1,%2,%3)").arg(r).arg(c).arg(s));
    });
    connect(table, qOverload<const CellCoords&, int>(&Table::cellColSpanChanged), this,
            [add](const CellCoords& c, int s) { add(QStringLiteral("cellColSpanChanged(%1,%2)").arg(place(c)).arg(s)); });
    connect(table, qOverload<int, int, int>(&Table::cellColSpanChanged), this, [add](int r, int c, int s) {
        add(QStringLiteral("cellColSpanChanged(%1,%2,%3)").arg(r).arg(c).arg(s));
    });
    // The value is written as text, so the number 5 and the text "5" look the same, and a value
    // without a text form leaves the place after the comma empty.
    connect(table, &Table::cellValueChanged, this, [add](const CellCoords& c, const QVariant& v) {
        add(QStringLiteral("cellValueChanged(%1,%2)").arg(place(c), v.toString()));
    });
    connect(table, &Table::cellNameChanged, this, [add](const CellCoords& c, const QString& n) {
        add(QStringLiteral("cellNameChanged(%1,%2)").arg(place(c), n));
    });
    connect(table, &Table::cellCoordsChanged, this, [add](const CellCoords& n, const CellCoords& o) {
        add(QStringLiteral("cellCoordsChanged(%1,%2)").arg(place(n), place(o)));
    });
    connect(table, &Table::contentsChanged, this, [add] { add(QStringLiteral("contentsChanged")); });
    connect(table, &Table::decorationChanged, this, [add] { add(QStringLiteral("decorationChanged")); });
    connect(table, &Table::wordCountChanged, this, [add] { add(QStringLiteral("wordCountChanged")); });
    // Both overloads of tableChanged are written in one form, a number here and a text in the
    // next; descriptions() tells them apart by that.
    connect(table, qOverload<int>(&Table::tableChanged), this,
            [add](int kind) { add(QStringLiteral("tableChanged(%1)").arg(kind)); });
    connect(table, qOverload<const QString&>(&Table::tableChanged), this,
            [add](const QString& text) { add(QStringLiteral("tableChanged(%1)").arg(text)); });
    // Recorded as "beginMacro" and "endMacro", without the "Signal" of the real names; tests have
    // to look for the short form.
    connect(table, &Table::beginMacroSignal, this,
            [add](const QString& text) { add(QStringLiteral("beginMacro(%1)").arg(text)); });
    connect(table, &Table::endMacroSignal, this, [add] { add(QStringLiteral("endMacro")); });
    // QColor::name() gives "#rrggbb" without alpha, so colours that differ only in transparency
    // read the same.
    connect(table, &Table::defaultColorChanged, this, [add](const QColor& c) {
        add(QStringLiteral("defaultColorChanged(%1)").arg(c.name()));
    });
    connect(table, &Table::tableRowHeightChanged, this,
            [add](int r, int h) { add(QStringLiteral("tableRowHeightChanged(%1,%2)").arg(r).arg(h)); });
    connect(table, &Table::tableColVisibilityChanged, this,
            [add](int c, bool v) {
                add(QStringLiteral("tableColVisibilityChanged(%1,%2)").arg(c).arg(v ? "true" : "false"));
            });
    connect(table, &Table::tableColHiddenChanged, this,
            [add](int c, bool h) {
                add(QStringLiteral("tableColHiddenChanged(%1,%2)").arg(c).arg(h ? "true" : "false"));
            });
    connect(table, &Table::tableRowsInserted, this,
            [add](int a, int n) { add(QStringLiteral("tableRowsInserted(%1,%2)").arg(a).arg(n)); });
    connect(table, &Table::tableColsInserted, this,
            [add](int a, int n) { add(QStringLiteral("tableColsInserted(%1,%2)").arg(a).arg(n)); });
    connect(table, &Table::tableRowsRemoved, this,
            [add](int a, int n) { add(QStringLiteral("tableRowsRemoved(%1,%2)").arg(a).arg(n)); });
    connect(table, &Table::tableColsRemoved, this,
            [add](int a, int n) { add(QStringLiteral("tableColsRemoved(%1,%2)").arg(a).arg(n)); });
    // Width comes first: a table of 20 rows and 8 columns gives "sizeChanged(8,20)".
    connect(table, &Table::sizeChanged, this, [add](const QSize& s) {
        add(QStringLiteral("sizeChanged(%1,%2)").arg(s.width()).arg(s.height()));
    });
}

QStringList TableRecorder::descriptions() const
{
    QStringList list;
    // The opening bracket is part of the prefix, so no longer signal name can match it.
    const QString prefix = QStringLiteral("tableChanged(");
    for (const QString& event : events) {
        if (!event.startsWith(prefix))
            continue;
        // Cuts off the prefix and the closing bracket. "tableChanged(Cell B3 font change)" has 33
        // characters and the prefix 13, so 33 - 13 - 1 = 19 remain: "Cell B3 font change".
        const QString inner = event.mid(prefix.size(), event.size() - prefix.size() - 1);
        bool isKind = false;
        // An inner part that parses as an integer came from the overload with a number and is left
        // out. An empty text does not parse, so it is listed.
        inner.toInt(&isKind);
        if (!isKind)
            list.append(inner);
    }
    return list;
}

} // namespace Orbel::Test
