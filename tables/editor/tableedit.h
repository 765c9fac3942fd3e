#pragma once

#include "core/global/alignmentenum.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tablecursor.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

class QItemSelection;
class QLineEdit;
class QMenu;
class QMimeData;
class QModelIndex;

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::TableLib {
class Table;
class TableSelection;
} // namespace Orbel::TableLib

namespace Orbel::TableEditUI {

class TableCellDelegate;
class TableView;

// The widget in which one table is edited: a bar with the table set, the
// name or address of the selection and the input text of the current cell,
// above the table's view. It keeps a cursor in step with the view's
// selection, reports the selection's formatting to tool bars, and turns
// formatting, clipboard and structure commands into edits of the table,
// each one undoable step.
class TableEdit : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The idea whose table set the bar shows (none: an empty set box); the
    // host hands in the idea's table with setTable.
    TableEdit(Orbel::Document::IdeaNode* node, QWidget* parent = nullptr, bool noAutoResize = false);
    ~TableEdit() override;

    void setTable(Orbel::TableLib::Table* table);
    Orbel::TableLib::Table* table() const;
    void setSelection(const Orbel::TableLib::TableSelection& selection);
    Orbel::TableLib::TableCursor currentCursor() const { return m_cursor; }
    QFont currentFont() const;
    QColor currentTextColor() const;
    QColor currentBackgroundColor() const;
    UIUtil::AlignmentEnum::Alignment currentAlignment() const;
    QFont tableDefaultFont() const;
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;
    void setBaseStyle(const QFont& font, const QColor& color);
    void setTableDefaultFont(const QFont& font);
    void setSelectionFont(const QFont& font);
    void setFontWeight(int weight);
    // Read-only: the cells and the input line take no edits, drops or
    // pastes, and every editing command does nothing; copying stays.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Ends an open cell edit, committing it; hosts call it before a format
    // command.
    void commitCurrentEdit();
    void showContextMenu(const QPoint& globalPos);
    // While on, Up in the first row and Down in the last row leave the
    // editor through arrowUpHitAtTop and arrowDownHitAtBottom.
    void setEmitArrowSignals(bool on) { m_emitArrowSignals = on; }
    bool emitsArrowSignals() const { return m_emitArrowSignals; }

    TableView* view() const { return m_view; }
    QLineEdit* cellValueEdit() const { return m_cellValueEdit; }
    QComboBox* cellNameCombo() const { return m_cellNameCombo; }
    QComboBox* tableSetCombo() const { return m_tableSetCombo.data(); }

    // The edit cache: the selection's formatting as last reported.
    QString cachedFontFamily() const { return m_cachedFontFamily; }
    bool fontFamilyUniform() const { return m_fontFamilyUniform; }
    QFont cachedFont() const { return m_cachedFont; }
    bool fontUniform() const { return m_fontUniform; }
    int cachedPointSize() const { return m_cachedPointSize; }
    bool pointSizeUniform() const { return m_pointSizeUniform; }
    QColor cachedTextColor() const { return m_cachedTextColor; }
    bool textColorUniform() const { return m_textColorUniform; }
    QColor cachedBackgroundColor() const { return m_cachedBackgroundColor; }
    bool backgroundColorUniform() const { return m_backgroundColorUniform; }
    bool cachedBold() const { return m_cachedBold; }
    bool boldUniform() const { return m_boldUniform; }
    bool cachedItalic() const { return m_cachedItalic; }
    bool italicUniform() const { return m_italicUniform; }
    bool cachedUnderline() const { return m_cachedUnderline; }
    bool underlineUniform() const { return m_underlineUniform; }
    int cachedAlignment() const { return m_cachedAlignment; }
    bool alignmentUniform() const { return m_alignmentUniform; }

    // The clipboard chain; a subclass narrows what it takes.
    virtual bool canInsertFromMimeData(const QMimeData* data);
    virtual bool canPaste();
    virtual bool canInsertFromMimeDataAt(const QMimeData* data, const Orbel::TableLib::CellCoords& cell);
    virtual void insertFromMimeDataAt(const QMimeData* data, const Orbel::TableLib::CellCoords& cell);
    virtual void pasteAt(const Orbel::TableLib::CellCoords& cell);

signals:
    void cursorPositionChanged();
    void currentCursorChanged(const Orbel::TableLib::TableCursor& cursor);
    void currentCursorChanged();
    void tableChanged();
    void editFontFamilyChanged(const QString& family, bool uniform);
    void editFontChanged(const QFont& font, bool uniform);
    void editFontSizeChanged(int pointSize, bool uniform);
    void editTextColorChanged(const QColor& color, bool uniform);
    void editBackgroundColorChanged(const QColor& color, bool uniform);
    void editFontBoldChanged(bool bold, bool uniform);
    void editFontItalicChanged(bool italic, bool uniform);
    void editFontUnderlineChanged(bool underline, bool uniform);
    void editAlignmentChanged(int alignment, bool uniform);
    void arrowUpHitAtTop(int pos);
    void arrowDownHitAtBottom(int pos);
    void selectionChanged(bool empty);
    void selectionChanged();
    void undoAvailableChanged(bool available);
    void redoAvailableChanged(bool available);
    void currentFontChanged(const QFont& font);
    void currentColorChanged(const QColor& color);
    void currentBackgroundColorChanged(const QColor& color);
    void currentAlignmentChanged(Orbel::UIUtil::AlignmentEnum::Alignment alignment);

public slots:
    void handleTableCellChanged();
    void handleTableChanged();
    virtual void editPaste();
    virtual void editCut();
    virtual void editCopy();
    virtual void editDelete();
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void resetBackgroundColor();
    void setFontUnderline(bool underline);
    void setFontItalic(bool italic);
    void setFontPointSize(int points);
    void setFontFamily(const QString& family);
    void setAlignment(Orbel::UIUtil::AlignmentEnum::Alignment alignment);
    void updateEditCache();
    void resetBaseStyle();
    void undo();
    void redo();
    void handleSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void handleCellLEEditingFinished();
    void handleTableViewContextMenuRequested(const QPoint& pos);
    void handleHorizontalHeaderContextMenuRequested(const QPoint& pos);
    void handleVerticalHeaderContextMenuRequested(const QPoint& pos);
    void updateCurrentInUI();
    void editSelectedCellName();
    void setSelectedCellName(const QString& name);
    void handleItemActivated(const QModelIndex& index);
    void handleTableSetChanged(const QUuid& id, int index);
    virtual void adjustRowToContents();
    virtual void adjustColumnToContents();
    virtual void onColumnDoubleClicked(int column);
    virtual void addRow();
    virtual void addColumn();
    virtual void removeRow();
    virtual void removeColumn();
    virtual void moveRowUp();
    virtual void moveRowDown();
    virtual void moveColumnLeft();
    virtual void moveColumnRight();
    virtual void cellProperties();
    virtual void tableProperties();

public:
    virtual bool canAdjustRowToContents();
    virtual bool canAdjustColumnToContents();
    virtual bool canAddRow();
    virtual bool canAddColumn();
    virtual bool canRemoveRow();
    virtual bool canRemoveColumn();
    virtual bool canMoveRowUp();
    virtual bool canMoveRowDown();
    virtual bool canMoveColumnLeft();
    virtual bool canMoveColumnRight();
    virtual bool canEditCellProperties();
    virtual void addCustomActions(QMenu* menu, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectTable(bool connecting);
    // Selects the cursor a structure command returned.
    void selectCursor(const Orbel::TableLib::TableCursor& cursor);
    void addMenuEntry(QMenu* menu, const QString& text, const QIcon& icon, void (TableEdit::*slot)());
    // Fits the column to its contents and adds the margin the text needs.
    void fitColumn(int column);

    bool m_readOnly = false;
    bool m_emitArrowSignals = false;
    Orbel::TableLib::TableCursor m_cursor;
    QString m_cachedFontFamily;
    bool m_fontFamilyUniform = false;
    QFont m_cachedFont;
    bool m_fontUniform = false;
    int m_cachedPointSize = 0;
    bool m_pointSizeUniform = false;
    QColor m_cachedTextColor;
    bool m_textColorUniform = false;
    QColor m_cachedBackgroundColor;
    bool m_backgroundColorUniform = false;
    bool m_cachedBold = false;
    bool m_boldUniform = false;
    bool m_cachedItalic = false;
    bool m_italicUniform = false;
    bool m_cachedUnderline = false;
    bool m_underlineUniform = false;
    int m_cachedAlignment = 0;
    bool m_alignmentUniform = false;
    bool m_baseStyleSet = false;
    QFont m_baseFont;
    QColor m_baseColor;
    TableView* m_view = nullptr;
    TableCellDelegate* m_delegate = nullptr;
    QLineEdit* m_cellValueEdit = nullptr;
    QComboBox* m_cellNameCombo = nullptr;
    QPointer<QComboBox> m_tableSetCombo;
    QPointer<Orbel::TableLib::Table> m_table;
    QIcon m_undoIcon;
    QIcon m_redoIcon;
    QIcon m_copyIcon;
    QIcon m_cutIcon;
    QIcon m_pasteIcon;
    QIcon m_deleteIcon;
    QIcon m_cellPropertiesIcon;
    QIcon m_tablePropertiesIcon;
    QIcon m_rowAddIcon;
    QIcon m_rowRemoveIcon;
    QIcon m_rowMoveUpIcon;
    QIcon m_rowMoveDownIcon;
    QIcon m_columnAddIcon;
    QIcon m_columnRemoveIcon;
    QIcon m_columnMoveLeftIcon;
    QIcon m_columnMoveRightIcon;
    // Extra menu entries: text, receiver and slot signature of each.
    QList<QString> m_customActionTexts;
    QList<QPointer<QObject>> m_customActionReceivers;
    QList<QString> m_customActionMembers;
};

} // namespace Orbel::TableEditUI
