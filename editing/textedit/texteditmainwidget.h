// The tool-bar window around one rich-text editor: file, edit, find, font,
// format, list-style and super/subscript commands with their menus, and the
// file commands that open HTML, text, RTF and picture files and save HTML or
// plain text. The text idea window is built on it.
#pragma once

#include "widgets/windows/mainwidget.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QUuid>
#include <QVariant>

class QAction;
class QCloseEvent;
class QComboBox;
class QMenu;
class QToolBar;

namespace Orbel::Document {
class SpellCheckerInterface;
}

namespace Orbel::FindLib {
class FinderToolBar;
}

namespace Orbel::OrbelWidgets {
class HighlighterPenToolButtonMenu;
class ListStyleToolButtonMenu;
class TextColorAction;
} // namespace Orbel::OrbelWidgets

namespace Orbel::UIUtil {
class ResourceContainer;
}

namespace Orbel::TextEditUI {

class TextEditRC;

class TextEditMainWidget : public OrbelWidgets::MainWidget
{
    Q_OBJECT

public:
    // A file larger than this is not read into the editor.
    static constexpr qint64 maxLoadBytes = qint64(32) * 1024 * 1024;

    // A negative icon size takes the text editor settings' button size.
    // Without an editor one is made; a shared document keeps its cursor
    // links with the editor, another document is set as it is, none gives
    // an empty one. Without editable no commands are built and the editor
    // is read-only.
    TextEditMainWidget(Document::SpellCheckerInterface* spellChecker, UIUtil::ResourceContainer* resources,
                       QObject* document, int iconSize, bool editable, bool undoRedoToolBar, bool wordSave,
                       bool rtfRead, bool wordRead, const QString& startFolder, bool restrictFileDialog,
                       QWidget* parent, TextEditRC* editor = nullptr);
    ~TextEditMainWidget() override;

    // None after fileClose().
    TextEditRC* textEdit() const;
    virtual bool isReadOnly() const;
    void setEditColors(const QColor& background, const QColor& selectionBackground, const QColor& selectionText,
                       const QColor& findBackground, const QColor& findText);

    // Reads a file into the editor: a picture goes in at the cursor, other
    // content replaces the text (after a question when there is text).
    void openFile(const QString& fileName);
    // What a successful read would put in the editor; false with a message
    // for the user when the file cannot be read or is of a refused kind.
    bool readFileContent(const QString& fileName, QString* content, QString* error) const;

    // Where the file dialogs start.
    QString startFolder() const { return m_startFolder; }
    void setStartFolder(const QString& folder) { m_startFolder = folder; }

    QString readableFilter() const { return m_readableFilter; }
    QString htmlFilter() const { return m_htmlFilter; }
    QString rtfFilter() const { return m_rtfFilter; }
    QString textFilter() const { return m_textFilter; }
    QString allFilesFilter() const { return m_allFilesFilter; }
    QStringList openFilters() const;
    QStringList saveFilters() const;

    // The window's parts, for its owner and for tests.
    QAction* boldAction() const { return m_boldAction; }
    QAction* italicAction() const { return m_italicAction; }
    QAction* underlineAction() const { return m_underlineAction; }
    QAction* superscriptAction() const { return m_superscriptAction; }
    QAction* subscriptAction() const { return m_subscriptAction; }
    QAction* alignLeftAction() const { return m_alignLeftAction; }
    QAction* alignCenterAction() const { return m_alignCenterAction; }
    QAction* alignRightAction() const { return m_alignRightAction; }
    QAction* alignJustifyAction() const { return m_alignJustifyAction; }
    QAction* pasteAction() const { return m_pasteAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QAction* copyAction() const { return m_copyAction; }
    QAction* cutAction() const { return m_cutAction; }
    QAction* openAction() const { return m_openAction; }
    QAction* saveAsAction() const { return m_saveAsAction; }
    QAction* closeAction() const { return m_closeAction; }
    OrbelWidgets::TextColorAction* textColorAction() const { return m_textColorAction; }
    QComboBox* fontFamilyCombo() const { return m_fontFamilyCombo; }
    QComboBox* fontSizeCombo() const { return m_fontSizeCombo; }
    FindLib::FinderToolBar* findToolBar() const;
    // Every tool bar but the find bar, in the order they were made.
    QList<QToolBar*> commandToolBars() const;

signals:
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);
    void closing();
    // For windows built on this one; not emitted here.
    void message(const QString& text, int level);

public slots:
    virtual void fileOpen();
    virtual void fileSaveAs();
    virtual void filePrint();
    virtual void fileClose();
    virtual void editUndo();
    virtual void editRedo();
    virtual void editCut();
    virtual void editCopy();
    virtual void editPaste();
    virtual void editDelete();
    virtual void textBold();
    virtual void textUnderline();
    virtual void textItalic();
    virtual void textSuperScript();
    virtual void textSubScript();
    virtual void textFamily(const QString& family);
    virtual void textSize(const QString& size);
    virtual void textStyle(QTextListFormat::Style style);
    virtual void textColor();
    virtual void setTextColor(const QColor& color);
    virtual void textAlign(QAction* action);
    virtual void fontChanged(const QFont& font);
    virtual void colorChanged(const QColor& color);
    virtual void alignmentChanged(int alignment);
    virtual void verticalAlignmentChanged(QTextCharFormat::VerticalAlignment alignment);
    virtual void updateButtonsOnce();
    virtual void onAnchorClicked(const QString& href);
    virtual void onAnchorDoubleClicked(const QString& href);
    virtual void clipboardDataChanged();
    virtual void handleCopyAvailable(bool available);
    virtual void handleUndoAvailable(bool available);
    virtual void handleRedoAvailable(bool available);
    virtual void linkToImage();
    virtual void linkToURL();
    virtual void setReadOnly(bool readOnly);
    virtual void handleFindClicked(const QString& text, int how);
    virtual void handleFindClearClicked();

    // The file commands' continuations (invoked by name from question
    // boxes, with the file name).
    void handleSave(const QString& fileName, const QString& unused, const QString& selectedFilter);
    void loadFile(const QVariant& fileName);
    void saveAsTextFile(const QVariant& fileName);
    void saveAsHtmlFile(const QVariant& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupFileActions();
    void setupEditActions();
    void setupFormatActions();
    void setupFileFilters();
    QAction* makeAction(const QString& text, const char* iconName, const QKeySequence& shortcut);
    QToolBar* makeToolBar(const QString& title, bool shown);
    void followCursor();
    // Writes the text through a safe file; false with the reason shown.
    bool writeTextFile(const QString& fileName, const QString& text);
    void replaceText(const QString& content);

    QPointer<TextEditRC> m_editor;
    bool m_editable = true;
    bool m_undoRedoToolBar = false;
    bool m_wordSave = false;
    bool m_rtfRead = false;
    bool m_wordRead = false;
    QString m_startFolder;
    bool m_restrictFileDialog = false;
    bool m_useMenuBar = false;
    // The window's own state: the editor may follow a lock on its own.
    bool m_readOnly = false;
    QColor m_findTextColor = Qt::black;
    QColor m_findBackgroundColor = Qt::yellow;

    QString m_readableFilter;
    QString m_htmlFilter;
    QString m_rtfFilter;
    QString m_wordFilter;
    QString m_textFilter;
    QString m_allFilesFilter;

    QAction* m_openAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_closeAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_boldAction = nullptr;
    QAction* m_italicAction = nullptr;
    QAction* m_underlineAction = nullptr;
    QAction* m_superscriptAction = nullptr;
    QAction* m_subscriptAction = nullptr;
    QAction* m_alignLeftAction = nullptr;
    QAction* m_alignCenterAction = nullptr;
    QAction* m_alignRightAction = nullptr;
    QAction* m_alignJustifyAction = nullptr;
    OrbelWidgets::TextColorAction* m_textColorAction = nullptr;

    // The tool bars with the setting that shows each.
    struct ShownToolBar
    {
        QPointer<QToolBar> toolBar;
        bool (*shown)();
    };
    QList<ShownToolBar> m_toolBars;
    QPointer<FindLib::FinderToolBar> m_findToolBar;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_formatMenu = nullptr;
    QComboBox* m_fontFamilyCombo = nullptr;
    QComboBox* m_fontSizeCombo = nullptr;
    OrbelWidgets::ListStyleToolButtonMenu* m_listStyleButton = nullptr;
    OrbelWidgets::HighlighterPenToolButtonMenu* m_highlighterPenButton = nullptr;
};

} // namespace Orbel::TextEditUI
