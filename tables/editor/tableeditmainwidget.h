#pragma once

#include "tables/editor/tableeditrc.h"
#include "widgets/windows/mainwidget.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QUuid>
#include <QVariant>

class QAction;
class QActionGroup;
class QCloseEvent;
class QComboBox;
class QMenu;

class QToolBar;

namespace Orbel::Document {
class IdeaNode;
class SpellCheckerInterface;
} // namespace Orbel::Document

namespace Orbel::OrbelWidgets {
class HighlighterPenToolButtonMenu;
class TextColorAction;
} // namespace Orbel::OrbelWidgets

namespace Orbel::TableLib {
class Table;
}

namespace Orbel::UIUtil {
class ResourceContainer;
}

namespace Orbel::TableEditUI {

// The window body of the table editor: tool bars (and menus when chosen)
// for files, editing, formatting and the table's structure around a
// rich-cell editor, controls that follow the selection, a read-only mode
// and the file commands (open, save as, print preview). The idea editor
// window of a table idea derives from it and hands it its own editor.
class TableEditMainWidget : public Orbel::OrbelWidgets::MainWidget
{
    Q_OBJECT

public:
    // A negative button size takes the table editor settings' size. Without
    // an editor the window makes a spell-checking rich-cell editor; a table
    // given goes into the editor.
    TableEditMainWidget(Orbel::Document::IdeaNode* node, Orbel::Document::SpellCheckerInterface* checker,
                        Orbel::UIUtil::ResourceContainer* imageStore, Orbel::TableLib::Table* table, int buttonSize,
                        QWidget* parent = nullptr, TableEditRC* editor = nullptr, bool noAutoResize = false);
    ~TableEditMainWidget() override;

    TableEditRC* tableEdit() const { return m_tableEdit.data(); }
    void applyTextColor(const QColor& color);
    void applyFont(const QFont& font);

    virtual void setReadOnly(bool readOnly);
    virtual void setOpenHtmlEnabled(bool enabled);
    virtual void setSaveHtmlEnabled(bool enabled);
    virtual void setOpenCsvEnabled(bool enabled);
    virtual void setSaveCsvEnabled(bool enabled);
    virtual void setOpenXlsxEnabled(bool enabled);
    virtual void setFileDialogFolder(const QString& folder);
    virtual void setUseOwnFileDialog(bool own);
    virtual bool isReadOnly() const;

    QString fileDialogFolder() const { return m_fileDialogFolder; }
    bool useOwnFileDialog() const { return m_useOwnFileDialog; }
    // The filter lists the open and save dialogs offer.
    QStringList openFilters() const;
    QStringList saveFilters() const;
    QString textFilter() const { return m_textFilter; }
    QString csvFilter() const { return m_csvFilter; }
    QString xmlFilter() const { return m_xmlFilter; }
    QString htmlFilter() const { return m_htmlFilter; }
    QString xlsxFilter() const { return m_xlsxFilter; }
    QString allFilesFilter() const { return m_allFilesFilter; }
    QString readableFilter() const { return m_readableFilter; }

    // Opens a file into the editor's table, asking first when the table
    // holds anything.
    void openFile(const QString& fileName);
    // Saves by the name's suffix, else by the selected filter (which then
    // adds its suffix); asks before overwriting.
    void saveFile(const QString& fileName, const QString& unused, const QString& selectedFilter);
    // The print preview, while it is open.
    QTextBrowser* previewWindow() const { return m_preview.data(); }
    // The table as one HTML page without active content, as the preview
    // shows it and the window prints it; empty without a table.
    QString printableHtml() const;

    // The window's parts, for its owner and for tests.
    QAction* boldAction() const { return m_boldAction; }
    QAction* italicAction() const { return m_italicAction; }
    QAction* underlineAction() const { return m_underlineAction; }
    QAction* alignLeftAction() const { return m_alignLeftAction; }
    QAction* alignCenterAction() const { return m_alignCenterAction; }
    QAction* alignRightAction() const { return m_alignRightAction; }
    QAction* alignJustifyAction() const { return m_alignJustifyAction; }
    QAction* alignTopAction() const { return m_alignTopAction; }
    QAction* alignVCenterAction() const { return m_alignVCenterAction; }
    QAction* alignBottomAction() const { return m_alignBottomAction; }
    QAction* pasteAction() const { return m_pasteAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QAction* copyAction() const { return m_copyAction; }
    QAction* cutAction() const { return m_cutAction; }
    QAction* insertRowAction() const { return m_insertRowAction; }
    QAction* removeRowAction() const { return m_removeRowAction; }
    QAction* insertColumnAction() const { return m_insertColumnAction; }
    QAction* removeColumnAction() const { return m_removeColumnAction; }
    QAction* moveRowUpAction() const { return m_moveRowUpAction; }
    QAction* moveRowDownAction() const { return m_moveRowDownAction; }
    QAction* moveColumnLeftAction() const { return m_moveColumnLeftAction; }
    QAction* moveColumnRightAction() const { return m_moveColumnRightAction; }
    QAction* formatCellsAction() const { return m_formatCellsAction; }
    QAction* tablePropertiesAction() const { return m_tablePropertiesAction; }
    QAction* openAction() const { return m_openAction; }
    QAction* saveAsAction() const { return m_saveAsAction; }
    QAction* closeAction() const { return m_closeAction; }
    QAction* printPreviewAction() const { return m_printPreviewAction; }
    Orbel::OrbelWidgets::TextColorAction* textColorAction() const { return m_textColorAction; }
    QToolBar* fileToolBar() const { return m_fileToolBar; }
    QToolBar* editToolBar() const { return m_editToolBar; }
    QToolBar* undoToolBar() const { return m_undoToolBar; }
    QToolBar* fontToolBar() const { return m_fontToolBar; }
    QToolBar* formatToolBar() const { return m_formatToolBar; }
    QToolBar* styleToolBar() const { return m_styleToolBar; }
    QToolBar* superSubscriptToolBar() const { return m_superSubscriptToolBar; }
    QToolBar* fontStyleToolBar() const { return m_fontStyleToolBar; }
    QToolBar* tableToolBar() const { return m_tableToolBar; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* formatMenu() const { return m_formatMenu; }
    QComboBox* fontFamilyCombo() const { return m_fontFamilyCombo; }
    QComboBox* fontSizeCombo() const { return m_fontSizeCombo; }
    Orbel::OrbelWidgets::HighlighterPenToolButtonMenu* highlighterPenButton() const { return m_highlighterPenButton; }

signals:
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);
    void closing();
    // For the idea editor window; not emitted here.
    void message(int level, const QString& text);

public slots:
    virtual void editUndo();
    virtual void editRedo();
    virtual void editCut();
    virtual void editCopy();
    virtual void editPaste();
    virtual void editDelete();
    virtual void textBoldToggled(bool on);
    virtual void textUnderlineToggled(bool on);
    virtual void textItalicToggled(bool on);
    virtual void textFamily(const QString& family);
    virtual void textSize(const QString& size);
    virtual void chooseTextColor();
    virtual void setTextColor(const QColor& color);
    virtual void textAlign(QAction* action);
    virtual void textVAlign(QAction* action);
    virtual void handleFontChanged(const QFont& font);
    virtual void handleColorChanged(const QColor& color);
    virtual void handleBackgroundColorChanged(const QColor& color);
    virtual void handleAlignmentChanged(int alignment);
    virtual void onAnchorClicked(const QString& href);
    virtual void onAnchorDoubleClicked(const QString& href);
    virtual void clipboardDataChanged();
    virtual void handleSelectionChanged(bool empty);
    virtual void handleTableViewContextMenuRequested(const QPoint& pos);
    virtual void handleCopyAvailable(bool yes);
    virtual void handleUndoAvailable(bool yes);
    virtual void handleRedoAvailable(bool yes);
    virtual void linkToImage();
    virtual void linkToURL();
    virtual void handleFindClicked(const QString& text, int flags);
    virtual void handleFindClearClicked();
    virtual void addRow();
    virtual void addColumn();
    virtual void removeRow();
    virtual void removeColumn();
    virtual void moveRowUp();
    virtual void moveRowDown();
    virtual void moveColumnLeft();
    virtual void moveColumnRight();
    virtual void handleCellPropertiesClicked();
    virtual void handlePropertiesClicked();
    virtual void handleEditSelectedCellName();

    virtual void fileOpen();
    virtual void fileSaveAs();
    virtual void filePrintPreview();
    virtual void fileClose();

    // The editor's formatting reports; each moves a control only while the
    // selection is uniform in that value.
    void handleEditFontFamilyChanged(const QString& family, bool uniform);
    void handleEditFontChanged(const QFont& font, bool uniform);
    void handleEditFontSizeChanged(int pointSize, bool uniform);
    void handleEditTextColorChanged(const QColor& color, bool uniform);
    void handleEditBackgroundColorChanged(const QColor& color, bool uniform);
    void handleEditFontBoldChanged(bool bold, bool uniform);
    void handleEditFontItalicChanged(bool italic, bool uniform);
    void handleEditFontUnderlineChanged(bool underline, bool uniform);
    void handleEditAlignmentChanged(int alignment, bool uniform);

    // Invoked by name from the question boxes, with the file name.
    void loadFile(const QVariant& fileName);
    void saveTableAsText(const QVariant& fileName);
    void saveTableAsHtml(const QVariant& fileName);
    void saveTableAsCsv(const QVariant& fileName);
    void saveTableAsXml(const QVariant& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void initLayout();

private:
    void setupFileActions();
    void setupEditActions();
    void setupFormatActions();
    void setupTableActions();
    void setupFileFilters();
    QAction* makeAction(const QString& text, const char* icon, const char* shortcut, const char* disambiguation);
    QIcon icon(const char* name) const;
    QToolBar* makeToolBar(const QString& title, bool shown);
    // Every action that edits the table, the file open and the combos.
    QList<QObject*> editingControls() const;
    void updateEditingEnabled();
    // Selects the text in the combo with its signals blocked; a text that
    // no item has selects nothing.
    static void selectComboText(QComboBox* combo, const QString& text);
    static void setCheckedQuietly(QAction* action, bool on);
    void importXlsx(const QString& fileName);
    // Writes the table with one of its writers; a failure is shown.
    void saveTableWith(const QString& fileName, bool (Orbel::TableLib::Table::*writer)(const QString&) const);
    void importHtml(const QString& fileName);

    QAction* m_boldAction = nullptr;
    QAction* m_underlineAction = nullptr;
    QAction* m_italicAction = nullptr;
    QAction* m_alignLeftAction = nullptr;
    QAction* m_alignCenterAction = nullptr;
    QAction* m_alignRightAction = nullptr;
    QAction* m_alignJustifyAction = nullptr;
    QAction* m_alignTopAction = nullptr;
    QAction* m_alignVCenterAction = nullptr;
    QAction* m_alignBottomAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_insertRowAction = nullptr;
    QAction* m_removeRowAction = nullptr;
    QAction* m_insertColumnAction = nullptr;
    QAction* m_removeColumnAction = nullptr;
    QAction* m_moveRowUpAction = nullptr;
    QAction* m_moveRowDownAction = nullptr;
    QAction* m_moveColumnLeftAction = nullptr;
    QAction* m_moveColumnRightAction = nullptr;
    QAction* m_formatCellsAction = nullptr;
    QAction* m_tablePropertiesAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_closeAction = nullptr;
    QAction* m_printPreviewAction = nullptr;
    Orbel::OrbelWidgets::TextColorAction* m_textColorAction = nullptr;
    QToolBar* m_fileToolBar = nullptr;
    QToolBar* m_editToolBar = nullptr;
    QToolBar* m_undoToolBar = nullptr;
    QToolBar* m_fontToolBar = nullptr;
    QToolBar* m_formatToolBar = nullptr;
    QToolBar* m_styleToolBar = nullptr;
    QToolBar* m_superSubscriptToolBar = nullptr;
    QToolBar* m_fontStyleToolBar = nullptr;
    QToolBar* m_tableToolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_formatMenu = nullptr;
    QComboBox* m_fontFamilyCombo = nullptr;
    QComboBox* m_fontSizeCombo = nullptr;
    Orbel::OrbelWidgets::HighlighterPenToolButtonMenu* m_highlighterPenButton = nullptr;
    QPointer<TableEditRC> m_tableEdit;
    QString m_fileDialogFolder;
    bool m_useOwnFileDialog = false;
    QString m_textFilter;
    QString m_csvFilter;
    QString m_xmlFilter;
    QString m_htmlFilter;
    QString m_xlsxFilter;
    QString m_allFilesFilter;
    QString m_readableFilter;
    bool m_saveTextEnabled = true;
    bool m_openCsvEnabled = true;
    bool m_saveCsvEnabled = true;
    bool m_openXlsxEnabled = true;
    bool m_openHtmlEnabled = true;
    bool m_saveHtmlEnabled = true;
    bool m_useMenuBar = false;
    QPointer<QTextBrowser> m_preview;
};

} // namespace Orbel::TableEditUI
