#pragma once

#include "model/bibref/bibrefstruct.h"
#include "tables/model/cellcoords.h"
#include "tables/model/celllooks.h"
#include "tables/model/tableformula.h"
#include "tables/model/tableitem.h"
#include "widgets/fit/framestyletext.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Orbel::TableLib {

// One cell of a table: its place and spans, a value with its value and
// display types, an optional formula, a name, its look and a bibliographic
// reference. Only cells that were made exist; an empty place has none.
//
// Every property has an undoable setter (setValue ...), which builds the
// matching operation when the value differs and hands it to execute, and a
// direct setter (applyValue ...), which stores the value and, while the cell
// is attached (it has a table and is Active), calls the table's handler.
class TableCell : public TableItem
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::TableLib::TableCell)

public:
    enum ValueType {
        ValueDouble = 0,
        ValueInt = 1,
        ValueBool = 2,
        ValueDate = 3,
        ValueTime = 4,
        ValueDateTime = 5,
        ValueString = 6,
        ValueFormula = 7,
    };
    enum DisplayType {
        DisplayNumber = 0,
        DisplayInteger = 1,
        DisplayDate = 2,
        DisplayTime = 3,
        DisplayDateTime = 4,
        DisplayText = 5,
        DisplayYesNo = 6,
        DisplayTrueFalse = 7,
        DisplayCurrency = 8,
    };
    // The flags of the stored "framestyle" text, whose names and values the
    // widgets' frame-style text owns.
    enum FrameStyle {
        FrameNone = UIUtil::FrameNone,
        FrameLeft = UIUtil::FrameLeft,
        FrameLeftBold = UIUtil::FrameLeftBold,
        FrameRight = UIUtil::FrameRight,
        FrameRightBold = UIUtil::FrameRightBold,
        FrameTop = UIUtil::FrameTop,
        FrameTopBold = UIUtil::FrameTopBold,
        FrameBottom = UIUtil::FrameBottom,
        FrameBottomBold = UIUtil::FrameBottomBold,
    };

    // A free cell (clipboard): black on transparent in Arial 12, left.
    TableCell(const QUuid& id, int row, int column);
    // A cell of the table, taking the table's default font, colours and
    // alignment. Only the table's addCell makes these.
    TableCell(Table* table, const QUuid& id, int row, int column);
    ~TableCell() override;

    void itemStateChanged(int oldState, int newState) override;

    static QString valueTypeToString(int type);
    static int valueTypeFromString(const QString& key);
    static QString displayTypeToString(int type);
    static int displayTypeFromString(const QString& key);
    static QString displayTypeName(int type);
    static QList<int> displayTypes();

    CellCoords coords() const { return m_coords; }
    int row() const { return m_coords.row; }
    int column() const { return m_coords.column; }
    int colSpan() const { return m_colSpan; }
    int rowSpan() const { return m_rowSpan; }
    QVariant value() const { return m_value; }
    int valueType() const { return m_valueType; }
    int displayType() const { return m_displayType; }
    QString formula() const { return m_formula; }
    QString name() const { return m_name; }
    bool isLocked() const { return m_isLocked; }
    bool isHidden() const { return m_isHidden; }
    QColor color() const { return m_color; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QFont font() const { return m_font; }
    QString formatString() const { return m_formatString; }
    QString inputMask() const { return m_inputMask; }
    int alignment() const { return m_alignment; }
    int horizontalAlignment() const { return m_alignment & 0x1e; }
    int verticalAlignment() const { return m_alignment & 0xe0; }
    int frameStyle() const { return m_frameStyle; }
    Orbel::BibRefLib::BibRefStruct bibRef() const { return m_bibRef; }
    bool formulaOk() const { return m_formulaOk; }
    int formulaErrorCode() const { return m_formulaErrorCode; }
    QString formulaError() const { return m_formulaError; }
    const TableFormula& tableFormula() const { return m_tableFormula; }
    // The single addresses the formula reads, ranges expanded, duplicates
    // kept.
    const QStringList& referencedCells() const { return m_referencedCells; }
    int wordCount() const { return m_wordCount; }
    CellLook look() const { return {m_font, m_color, m_backgroundColor, m_alignment}; }
    // Where the table counts the cell's look; -1 while it is not counted.
    int lookSlot() const { return m_lookSlot; }
    void setLookSlot(int slot) { m_lookSlot = slot; }

    // Undoable setters: an operation when the value differs.
    void setCoords(const CellCoords& coords);
    void moveTo(int row, int column);
    void setColSpan(int span);
    void setRowSpan(int span);
    void setValue(const QVariant& value);
    void setValueType(int type);
    void setDisplayType(int type);
    void setFormula(const QString& formula);
    void setName(const QString& name);
    void setLocked(bool locked);
    void setHidden(bool hidden);
    void setColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void setFont(const QFont& font);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);
    void setFontWeight(int weight);
    void setFormatString(const QString& format);
    void setInputMask(const QString& mask);
    void setAlignment(int alignment);
    void setFrameStyle(int style);
    void setBibRef(const Orbel::BibRefLib::BibRefStruct& bibRef);

    // Direct setters: store and, while attached, tell the table.
    void applyCoords(const CellCoords& coords);
    void applyColSpan(int span);
    void applyRowSpan(int span);
    void applyValue(const QVariant& value);
    void applyValueType(int type);
    void applyDisplayType(int type);
    void applyFormula(const QString& formula);
    void applyName(const QString& name);
    void applyLocked(bool locked);
    void applyHidden(bool hidden);
    void applyColor(const QColor& color);
    void applyBackgroundColor(const QColor& color);
    void applyFont(const QFont& font);
    void applyFormatString(const QString& format);
    void applyInputMask(const QString& mask);
    void applyAlignment(int alignment);
    void applyFrameStyle(int style);
    void applyBibRef(const Orbel::BibRefLib::BibRefStruct& bibRef);
    // The coordinates as the coordinates operation stores them: with the
    // formula moved by the same offsets, or (while the table rewrites its
    // formulas for inserted or removed rows and columns) without.
    void moveCoords(const CellCoords& coords, bool shiftFormulaWithIt);

    QString displayText() const;
    // The formula of a formula cell; the shortest exact text of a number,
    // so that an editor opened and closed keeps every digit; else the
    // display text.
    QString editText() const;
    // "Formula error %1" for a failed formula, else the display text.
    QString errorText() const;
    bool isBlank() const;
    double numericValue() const;

    // Classifies typed input as a number, a date, a formula or a text.
    void setValueFromText(const QVariant& input);
    void copyFrom(const TableCell* other, bool keepCoords);
    // The 18 operations that give a cell of this id this cell's properties.
    void appendPropertyOps(QList<QUndoCommand*>& ops) const;

    void shiftFormula(int rowDelta, int columnDelta);
    bool checkFormula();
    // Evaluates the formula and stores the result as an undoable value
    // change. A result that is not a finite number is not stored: the cell
    // shows the formula error instead. False then.
    bool evaluate();
    bool refersTo(const TableCell* other) const;
    void updateReferencedCells();
    // Counts the words of a text cell; true when the count changed.
    bool updateWordCount();
    // The formula error shown for the cell from now on (the calculation
    // order marks cells it cannot place).
    void markFormulaError(int code, const QString& message);

    // "Cell" element.
    void readXml(const QDomNode& node);
    void writeXml(QXmlStreamWriter* writer) const;

    // The cell's position among the table's cells (the table keeps it).
    qsizetype slot() const { return m_slot; }
    void setSlot(qsizetype slot) { m_slot = slot; }

    // Values as cells compare them: a NaN equals a NaN.
    static bool sameValue(const QVariant& a, const QVariant& b);

    // The "td" element of the cell in the table's HTML.
    QString toHtml() const;

protected:
    void setId(const QUuid& id) override;

private:
    friend class Table;

    // Whether changes are kept as operations (the table has an undo stack).
    bool recordsOperations() const;
    template <typename Op, typename Value>
    void change(const Value& value, void (TableCell::*apply)(const Value&));
    template <typename Op, typename Value>
    void change(Value value, void (TableCell::*apply)(Value));
    bool isAttached() const;
    Table* attachedTable();
    void compileFormula();
    void readCellElement(const QDomElement& element);

    CellCoords m_coords;
    int m_colSpan = 1;
    int m_rowSpan = 1;
    QVariant m_value;
    int m_valueType = ValueString;
    int m_displayType = DisplayText;
    QString m_formula;
    QString m_name;
    bool m_isLocked = false;
    bool m_isHidden = false;
    QColor m_color;
    QColor m_backgroundColor;
    QFont m_font;
    int m_lookSlot = -1;
    QString m_formatString;
    QString m_inputMask;
    int m_alignment = 2;
    int m_frameStyle = FrameNone;
    Orbel::BibRefLib::BibRefStruct m_bibRef;
    bool m_formulaOk = false;
    int m_formulaErrorCode = 0;
    QString m_formulaError;
    // Whether the error shown comes from the last evaluation (a result that
    // is not a number), which a later good result clears.
    bool m_evaluationFailed = false;
    TableFormula m_tableFormula;
    QStringList m_referencedCells;
    int m_wordCount = 0;
    qsizetype m_slot = -1;
};

} // namespace Orbel::TableLib
