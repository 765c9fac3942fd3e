/*
 * Builds the window around a table editor. It makes the toolbars, the optional menus and their
 * actions, turns what the user picks into calls on m_tableEdit, and shows the editor's state back
 * in the same controls. The editor's signals reach handlers that set check marks and combo boxes
 * with signals blocked, so showing a state is not taken for a new edit. Order matters in the
 * constructor: the table is set before the actions are built, because undo and redo exist only for
 * a table with an undo stack. Switching read-only mode changes the editor first and then works out
 * again which actions are enabled.
 */
#include "tables/editor/tableeditmainwidget.h"

#include "app/appenv.h"
#include "core/uiutil/colorhelpers.h"
#include "media/icons/icondatabase.h"
#include "tables/editor/tableeditrcspell.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/settings/tableeditsettingscontainer.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/links/linkopening.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

namespace Orbel::TableEditUI {

using Orbel::TableEditOptionsUI::TableEditSettingsContainer;
using Orbel::TableLib::Table;

namespace {

// The table editor settings, or their defaults where the program runs
// without them (a test, a tool).
TableEditSettingsContainer* settings()
{
    if (!Orbel::OrbelBase::AppEnv::hasInstance())
        return nullptr;
    return Orbel::OrbelBase::AppEnv::Instance()->settingsContainer<TableEditSettingsContainer>();
}

// Reads one yes/no setting through a pointer to its getter. Without a settings container the
// answer is true for any getter but useMenuBar, so showFileToolbar gives true and the toolbars are
// shown, while the menu bar stays off.
bool setting(bool (TableEditSettingsContainer::*getter)() const)
{
    const TableEditSettingsContainer* container = settings();
    return container ? (container->*getter)() : getter != &TableEditSettingsContainer::useMenuBar;
}

constexpr int defaultButtonSize = 16;

// Takes the icon database's size only if it is above zero, so callers can rely on a positive
// result. Without a database, or with a size of 0, the result is 16.
int defaultIconSize()
{
    if (Orbel::IconDB::IconDatabase::hasInstance()) {
        if (const int size = Orbel::IconDB::IconDatabase::Instance()->iconSize(); size > 0)
            return size;
    }
    return defaultButtonSize;
}

// Alignment bits as the editor reports and takes them.
constexpr int alignLeft = 2;
// Every value is a single bit, so a horizontal and a vertical alignment fit in one int: 2 + 128 =
// 130 is left and vertically centred. textAlign and textVAlign cast these numbers to
// AlignmentEnum::Alignment, so they must stay equal to that enum. They are not Qt::AlignmentFlag
// values, where 2 means right.
constexpr int alignRight = 4;
constexpr int alignHCenter = 8;
constexpr int alignJustify = 16;
constexpr int alignTop = 32;
constexpr int alignBottom = 64;
constexpr int alignVCenter = 128;

} // namespace

// Sets up in a fixed order: icon size, editor, table, actions, then a first pass that brings the
// enabled states in line. The setup methods read the table and the current font through
// m_tableEdit, so the editor must be in place before them.
TableEditMainWidget::TableEditMainWidget(Orbel::Document::IdeaNode* node,
                                         Orbel::Document::SpellCheckerInterface* checker,
                                         Orbel::UIUtil::ResourceContainer* imageStore, Table* table, int buttonSize,
                                         QWidget* parent, TableEditRC* editor, bool noAutoResize)
    : MainWidget(parent, false, false, true)
{
    // A negative size asks for the configured one; zero and above are taken as given. For example,
    // -1 becomes 16 when there are no settings.
    if (buttonSize < 0) {
        const TableEditSettingsContainer* container = settings();
        buttonSize = container ? container->buttonSize() : defaultButtonSize;
    }
    // Comes before any action is made, because icon() fetches its pixmaps at toolBarIconSize().
    setToolBarIconSize(buttonSize);
    // Read once and kept, so the setup methods and setReadOnly agree for the life of the window on
    // whether there are menus.
    m_useMenuBar = setting(&TableEditSettingsContainer::useMenuBar);

    // The window owns the editor it makes; a given editor is its owner's.
    if (!editor)
        editor = new TableEditRCSpell(node, checker, this, imageStore, noAutoResize);
    m_tableEdit = editor;

    // selectionChanged is overloaded, so qOverload names the version whose bool tells whether the
    // selection is empty. The edit...Changed signals below also carry a flag, and their handlers
    // leave the control alone when it is false.
    connect(editor, qOverload<bool>(&TableEdit::selectionChanged), this, &TableEditMainWidget::handleSelectionChanged);
    connect(editor, &TableEdit::editFontFamilyChanged, this, &TableEditMainWidget::handleEditFontFamilyChanged);
    connect(editor, &TableEdit::editFontChanged, this, &TableEditMainWidget::handleEditFontChanged);
    connect(editor, &TableEdit::editFontSizeChanged, this, &TableEditMainWidget::handleEditFontSizeChanged);
    connect(editor, &TableEdit::editTextColorChanged, this, &TableEditMainWidget::handleEditTextColorChanged);
    connect(editor, &TableEdit::editBackgroundColorChanged, this,
            &TableEditMainWidget::handleEditBackgroundColorChanged);
    connect(editor, &TableEdit::editFontBoldChanged, this, &TableEditMainWidget::handleEditFontBoldChanged);
    connect(editor, &TableEdit::editFontItalicChanged, this, &TableEditMainWidget::handleEditFontItalicChanged);
    connect(editor, &TableEdit::editFontUnderlineChanged, this, &TableEditMainWidget::handleEditFontUnderlineChanged);
    connect(editor, &TableEdit::editAlignmentChanged, this, &TableEditMainWidget::handleEditAlignmentChanged);

    // Must precede setupEditActions, which looks at the table's undo stack to decide whether to
    // make the undo and redo actions.
    if (table)
        editor->setTable(table);
    setCentralWidget(editor);
    // The layout takes it in when the window is first laid out; until then
    // it belongs to the window all the same.
    if (editor->parentWidget() != this)
        editor->setParent(this);
    // Focus given to the window is passed on to the editor, so typing goes there.
    setFocusProxy(editor);

    // The order of these calls is the order of the menus: File, Edit, Format. setupTableActions
    // also has to follow setupEditActions, as it appends to the Edit menu made there.
    setupFileActions();
    setupEditActions();
    setupFormatActions();
    setupTableActions();

    connect(editor, &TableEdit::currentFontChanged, this, &TableEditMainWidget::handleFontChanged);
    connect(editor, &TableEdit::currentColorChanged, this, &TableEditMainWidget::handleColorChanged);
    connect(editor, &TableEdit::currentBackgroundColorChanged, this,
            &TableEditMainWidget::handleBackgroundColorChanged);
    connect(editor, &TableEdit::undoAvailableChanged, this, &TableEditMainWidget::handleUndoAvailable);
    connect(editor, &TableEdit::redoAvailableChanged, this, &TableEditMainWidget::handleRedoAvailable);

    if (editor->view() && editor->view()->viewport())
        editor->view()->viewport()->setFocus(Qt::OtherFocusReason);

    // The editor reports the link text; the slots turn links that begin with # into ids and emit
    // this window's own signals with a QUuid.
    connect(editor, qOverload<const QString&>(&TableEditRC::anchorClicked), this,
            &TableEditMainWidget::onAnchorClicked);
    connect(editor, qOverload<const QString&>(&TableEditRC::anchorDoubleClicked), this,
            &TableEditMainWidget::onAnchorDoubleClicked);
    // The clipboard can change from outside the program, so the paste action follows its signal
    // rather than being checked only once.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TableEditMainWidget::clipboardDataChanged);

    // Gives the actions a starting state without waiting for a signal: paste by what the clipboard
    // holds, copy, cut, delete, undo and redo disabled, and the selection treated as empty.
    clipboardDataChanged();
    handleCopyAvailable(false);
    handleUndoAvailable(false);
    handleRedoAvailable(false);
    handleSelectionChanged(true);
    setupFileFilters();

    // A zero timer runs initLayout once control is back in the event loop, after construction is
    // over. Naming this as the context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, &TableEditMainWidget::initLayout);
}

TableEditMainWidget::~TableEditMainWidget() = default;

// Asks for the size the window already has, so its dimensions do not change.
void TableEditMainWidget::initLayout()
{
    resize(size());
}

// Accepts the event without asking the user anything, then emits closing. The slots run while the
// close event is still being handled, so the window still exists for them.
void TableEditMainWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closing();
}

// --- Building ---------------------------------------------------------------------------------

QIcon TableEditMainWidget::icon(const char* name) const
{
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QIcon();
    return QIcon(Orbel::IconDB::IconDatabase::Instance()->pixmap(QString::fromLatin1(name), toolBarIconSize()));
}

// The window is the parent of the action and so deletes it. The shortcut goes through tr, with the
// disambiguation as its context, so a translation can change the keys; a null shortcut leaves the
// action without one.
QAction* TableEditMainWidget::makeAction(const QString& text, const char* iconName, const char* shortcut,
                                         const char* disambiguation)
{
    auto* action = new QAction(icon(iconName), text, this);
    if (shortcut)
        action->setShortcut(QKeySequence(tr(shortcut, disambiguation)));
    return action;
}

// A bar that is switched off is hidden, not left out. It still gets its actions, and setReadOnly
// can show it later if the setting has changed by then.
QToolBar* TableEditMainWidget::makeToolBar(const QString& title, bool shown)
{
    QToolBar* toolBar = createToolBar(title);
    toolBar->setParent(this);
    if (!shown)
        toolBar->hide();
    return toolBar;
}

void TableEditMainWidget::setupFileActions()
{
    m_fileToolBar = makeToolBar(tr("File Actions"), setting(&TableEditSettingsContainer::showFileToolbar));
    if (m_useMenuBar)
        m_fileMenu = menuBar()->addMenu(tr("&File"));

    m_openAction = makeAction(tr("&Open..."), "open", "Ctrl+O", "File|Open");
    connect(m_openAction, &QAction::triggered, this, &TableEditMainWidget::fileOpen);
    m_saveAsAction = makeAction(tr("Save &As..."), "save", nullptr, nullptr);
    connect(m_saveAsAction, &QAction::triggered, this, &TableEditMainWidget::fileSaveAs);
    m_closeAction = makeAction(tr("Close Window"), "close", nullptr, nullptr);
    // Closes the parent widget, not this one, and looks it up when the action is triggered, so a
    // later change of parent is respected. Without a parent nothing happens.
    connect(m_closeAction, &QAction::triggered, this, [this] {
        if (QWidget* owner = parentWidget())
            owner->close();
    });
    m_printPreviewAction = makeAction(tr("&Print Preview..."), "printpreview", "Ctrl+P", "File|Print Preview");
    connect(m_printPreviewAction, &QAction::triggered, this, &TableEditMainWidget::filePrintPreview);

    const QList<QAction*> actions{ m_openAction, m_saveAsAction, m_closeAction, m_printPreviewAction };
    for (qsizetype i = 0; i < actions.size(); ++i) {
        m_fileToolBar->addAction(actions.at(i));
        if (m_fileMenu) {
            m_fileMenu->addAction(actions.at(i));
            // Puts separators between the four entries and none after the last: indexes 0, 1 and 2
            // are followed by one, index 3 is not.
            if (i < 3)
                m_fileMenu->addSeparator();
        }
    }
}

void TableEditMainWidget::setupEditActions()
{
    const Table* table = m_tableEdit->table();
    if (m_useMenuBar)
        m_editMenu = menuBar()->addMenu(tr("&Edit"));
    // Without a table or an undo stack, the undo toolbar and its two actions are not made. Code
    // that uses them, such as handleUndoAvailable, setReadOnly and the context menu, therefore
    // tests them for null.
    if (table && table->undoStack()) {
        m_undoToolBar = makeToolBar(tr("Undo/Redo Actions"), setting(&TableEditSettingsContainer::showUndoToolbar));
        m_undoAction = makeAction(tr("&Undo"), "undo", "Ctrl+Z", "Edit|Undo");
        connect(m_undoAction, &QAction::triggered, this, &TableEditMainWidget::editUndo);
        m_redoAction = makeAction(tr("&Redo"), "redo", "Ctrl+Y", "Edit|Redo");
        connect(m_redoAction, &QAction::triggered, this, &TableEditMainWidget::editRedo);
        m_undoToolBar->addAction(m_undoAction);
        m_undoToolBar->addAction(m_redoAction);
        if (m_editMenu) {
            m_editMenu->addAction(m_undoAction);
            m_editMenu->addAction(m_redoAction);
            m_editMenu->addSeparator();
        }
    }

    m_editToolBar = makeToolBar(tr("Edit Actions"), setting(&TableEditSettingsContainer::showEditToolbar));
    m_cutAction = makeAction(tr("Cu&t"), "cut", "Ctrl+X", "Edit|Cut");
    connect(m_cutAction, &QAction::triggered, this, &TableEditMainWidget::editCut);
    m_copyAction = makeAction(tr("&Copy"), "copy", "Ctrl+C", "Edit|Copy");
    connect(m_copyAction, &QAction::triggered, this, &TableEditMainWidget::editCopy);
    m_pasteAction = makeAction(tr("&Paste"), "paste", "Ctrl+V", "Edit|Paste");
    connect(m_pasteAction, &QAction::triggered, this, &TableEditMainWidget::editPaste);
    m_deleteAction = makeAction(tr("&Delete"), "delete", "Del", "Edit|Delete");
    connect(m_deleteAction, &QAction::triggered, this, &TableEditMainWidget::editDelete);
    for (QAction* action : { m_cutAction, m_copyAction, m_pasteAction, m_deleteAction }) {
        m_editToolBar->addAction(action);
        if (m_editMenu)
            m_editMenu->addAction(action);
    }
    // Closes the group so that the table actions, which setupTableActions appends to this same
    // menu, are set apart from the clipboard ones.
    if (m_editMenu)
        m_editMenu->addSeparator();
}

// Builds the font, format and style controls. The sizes here come from defaultIconSize, not from
// the button size passed to the constructor, so the two can differ.
void TableEditMainWidget::setupFormatActions()
{
    const int comboSize = defaultIconSize();
    QFont comboFont = font();
    // The text is half as high as the box: 16 gives 8 pixels. A size of 1 would halve to 0, which
    // QFont does not accept as a pixel size, hence the lower bound of 1.
    comboFont.setPixelSize(std::max(1, comboSize / 2));

    m_fontToolBar = makeToolBar(tr("Font Actions"), setting(&TableEditSettingsContainer::showFontToolbar));
    m_fontFamilyCombo = new QComboBox(m_fontToolBar);
    m_fontFamilyCombo->setFont(comboFont);
    m_fontFamilyCombo->setMinimumHeight(comboSize);
    m_fontFamilyCombo->setToolTip(QStringLiteral("Font Name"));
    m_fontFamilyCombo->addItems(QFontDatabase::families());
    m_fontSizeCombo = new QComboBox(m_fontToolBar);
    m_fontSizeCombo->setFont(comboFont);
    m_fontSizeCombo->setMinimumHeight(comboSize);
    m_fontSizeCombo->setToolTip(QStringLiteral("Font Size"));
    for (const int size : QFontDatabase::standardSizes())
        m_fontSizeCombo->addItem(QString::number(size));
    // Showing the current font is no edit: the boxes are filled quietly.
    const QFont current = m_tableEdit->currentFont();
    selectComboText(m_fontFamilyCombo, Orbel::UIUtil::primaryFontFamily(current));
    selectComboText(m_fontSizeCombo, QString::number(current.pointSize()));
    m_fontToolBar->addWidget(m_fontFamilyCombo);
    m_fontToolBar->addWidget(m_fontSizeCombo);
    // Connected after the boxes are filled, because adding the first item to an empty combo box
    // selects it, and that would reach textFamily or textSize as if the user had chosen it.
    connect(m_fontFamilyCombo, &QComboBox::currentTextChanged, this, &TableEditMainWidget::textFamily);
    connect(m_fontSizeCombo, &QComboBox::currentTextChanged, this, &TableEditMainWidget::textSize);
    addToolBarBreak();

    m_formatToolBar = makeToolBar(tr("Format Actions"), setting(&TableEditSettingsContainer::showFormatToolbar));
    m_styleToolBar = makeToolBar(tr("Style Actions"), setting(&TableEditSettingsContainer::showStyleToolbar));
    // Has the same title and the same setting as m_fontToolBar, so one setting governs both. That
    // bar holds the two combo boxes; this one holds bold, italic, underline, text colour and the
    // highlighter pen.
    m_fontStyleToolBar = makeToolBar(tr("Font Actions"), setting(&TableEditSettingsContainer::showFontToolbar));
    m_superSubscriptToolBar =
        makeToolBar(tr("Super/Subscript Actions"), setting(&TableEditSettingsContainer::showVAlignToolbar));
    if (m_useMenuBar)
        m_formatMenu = menuBar()->addMenu(tr("F&ormat"));

    m_boldAction = makeAction(tr("&Bold"), "bold", "Ctrl+B", "Edit|Bold");
    m_italicAction = makeAction(tr("&Italic"), "italic", "Ctrl+I", "Edit|Italic");
    m_underlineAction = makeAction(tr("&Underline"), "underline", "Ctrl+U", "Edit|Underline");
    for (QAction* action : { m_boldAction, m_italicAction, m_underlineAction }) {
        action->setCheckable(true);
        m_fontStyleToolBar->addAction(action);
        if (m_formatMenu)
            m_formatMenu->addAction(action);
    }
    // toggled also fires when code calls setChecked, unlike triggered. That is why handlers
    // showing the editor's state must go through setCheckedQuietly.
    connect(m_boldAction, &QAction::toggled, this, &TableEditMainWidget::textBoldToggled);
    connect(m_italicAction, &QAction::toggled, this, &TableEditMainWidget::textItalicToggled);
    connect(m_underlineAction, &QAction::toggled, this, &TableEditMainWidget::textUnderlineToggled);

    // Horizontal and vertical alignment have a group each, so picking Top does not clear Left.
    // Within a group a user's pick unchecks the one chosen before.
    auto* alignGroup = new QActionGroup(this);
    alignGroup->setExclusive(true);
    m_alignLeftAction = makeAction(tr("&Left"), "alignleft", "Ctrl+L", "Edit|Align Left");
    m_alignCenterAction = makeAction(tr("C&enter"), "aligncenter", "Ctrl+E", "Edit|Align Center");
    m_alignRightAction = makeAction(tr("&Right"), "alignright", "Ctrl+R", "Edit|Align Right");
    m_alignJustifyAction = makeAction(tr("&Justify"), "alignjustify", "Ctrl+J", "Edit|Align Justified");
    for (QAction* action : { m_alignLeftAction, m_alignCenterAction, m_alignRightAction, m_alignJustifyAction }) {
        action->setCheckable(true);
        alignGroup->addAction(action);
        m_formatToolBar->addAction(action);
        if (m_formatMenu)
            m_formatMenu->addAction(action);
    }
    if (m_formatMenu)
        m_formatMenu->addSeparator();
    // One connection on the group serves its four actions. triggered comes from a user's choice
    // and not from setChecked, and it passes on the action for textAlign to compare.
    connect(alignGroup, &QActionGroup::triggered, this, &TableEditMainWidget::textAlign);

    auto* vAlignGroup = new QActionGroup(this);
    vAlignGroup->setExclusive(true);
    m_alignTopAction = makeAction(tr("&Top"), "aligntop", nullptr, nullptr);
    m_alignVCenterAction = makeAction(tr("&Center"), "alignvcenter", nullptr, nullptr);
    m_alignBottomAction = makeAction(tr("&Bottom"), "alignbottom", nullptr, nullptr);
    for (QAction* action : { m_alignTopAction, m_alignVCenterAction, m_alignBottomAction }) {
        action->setCheckable(true);
        vAlignGroup->addAction(action);
        m_formatToolBar->addAction(action);
        if (m_formatMenu)
            m_formatMenu->addAction(action);
    }
    connect(vAlignGroup, &QActionGroup::triggered, this, &TableEditMainWidget::textVAlign);

    m_textColorAction = new Orbel::OrbelWidgets::TextColorAction(tr("&Text Color..."), this, comboSize);
    connect(m_textColorAction, &QAction::triggered, this, &TableEditMainWidget::chooseTextColor);
    m_fontStyleToolBar->addAction(m_textColorAction);
    if (m_formatMenu) {
        m_formatMenu->addAction(m_textColorAction);
        m_formatMenu->addSeparator();
    }

    // The pen is a widget, not an action, so it is in the toolbar but not in the Format menu. Its
    // two signals stay apart: one sets a background colour, the other resets it, which no colour
    // value has to stand for.
    m_highlighterPenButton = new Orbel::OrbelWidgets::HighlighterPenToolButtonMenu(m_fontStyleToolBar, comboSize);
    m_fontStyleToolBar->addWidget(m_highlighterPenButton);
    connect(m_highlighterPenButton, &Orbel::OrbelWidgets::HighlighterPenToolButtonMenu::applyHighlighterPen, this,
            [this](const QColor& color) {
                if (m_tableEdit)
                    m_tableEdit->setBackgroundColor(color);
            });
    connect(m_highlighterPenButton, &Orbel::OrbelWidgets::HighlighterPenToolButtonMenu::resetHighlighterPen, this,
            [this] {
                if (m_tableEdit)
                    m_tableEdit->resetBackgroundColor();
            });
}

// Makes the row, column and property actions. They have no menu of their own and join the Edit
// menu if there is one; the context menu reuses the same objects, so their enabled state is kept
// in one place.
void TableEditMainWidget::setupTableActions()
{
    m_tableToolBar = makeToolBar(tr("Table Actions"), setting(&TableEditSettingsContainer::showTableToolbar));
    m_tablePropertiesAction = makeAction(tr("&Properties..."), "tableproperties", nullptr, nullptr);
    connect(m_tablePropertiesAction, &QAction::triggered, this, &TableEditMainWidget::handlePropertiesClicked);
    m_formatCellsAction = makeAction(tr("&Format Cells..."), "tablecellproperties", nullptr, nullptr);
    connect(m_formatCellsAction, &QAction::triggered, this, &TableEditMainWidget::handleCellPropertiesClicked);
    m_insertRowAction = makeAction(tr("&Insert Row"), "tablerowadd", nullptr, nullptr);
    connect(m_insertRowAction, &QAction::triggered, this, &TableEditMainWidget::addRow);
    m_removeRowAction = makeAction(tr("&Remove Row"), "tablerowremove", nullptr, nullptr);
    connect(m_removeRowAction, &QAction::triggered, this, &TableEditMainWidget::removeRow);
    m_insertColumnAction = makeAction(tr("&Insert Column"), "tablecolumnadd", nullptr, nullptr);
    connect(m_insertColumnAction, &QAction::triggered, this, &TableEditMainWidget::addColumn);
    m_removeColumnAction = makeAction(tr("&Remove Column"), "tablecolumnremove", nullptr, nullptr);
    connect(m_removeColumnAction, &QAction::triggered, this, &TableEditMainWidget::removeColumn);
    m_moveRowUpAction = makeAction(tr("&Move Row Up"), "tablerowmoveup", nullptr, nullptr);
    connect(m_moveRowUpAction, &QAction::triggered, this, &TableEditMainWidget::moveRowUp);
    m_moveRowDownAction = makeAction(tr("&Move Row Down"), "tablerowmovedown", nullptr, nullptr);
    connect(m_moveRowDownAction, &QAction::triggered, this, &TableEditMainWidget::moveRowDown);
    m_moveColumnLeftAction = makeAction(tr("&Move Column Left"), "tablecolumnmoveleft", nullptr, nullptr);
    connect(m_moveColumnLeftAction, &QAction::triggered, this, &TableEditMainWidget::moveColumnLeft);
    m_moveColumnRightAction = makeAction(tr("&Move Column Right"), "tablecolumnmoveright", nullptr, nullptr);
    connect(m_moveColumnRightAction, &QAction::triggered, this, &TableEditMainWidget::moveColumnRight);
    for (QAction* action : { m_tablePropertiesAction, m_formatCellsAction, m_insertRowAction, m_removeRowAction,
                             m_insertColumnAction, m_removeColumnAction, m_moveRowUpAction, m_moveRowDownAction,
                             m_moveColumnLeftAction, m_moveColumnRightAction }) {
        m_tableToolBar->addAction(action);
        if (m_editMenu)
            m_editMenu->addAction(action);
    }
}

// --- Editing ----------------------------------------------------------------------------------

void TableEditMainWidget::editUndo()
{
    if (m_tableEdit)
        m_tableEdit->undo();
}

void TableEditMainWidget::editRedo()
{
    if (m_tableEdit)
        m_tableEdit->redo();
}

void TableEditMainWidget::editCut()
{
    if (m_tableEdit)
        m_tableEdit->editCut();
}

void TableEditMainWidget::editCopy()
{
    if (m_tableEdit)
        m_tableEdit->editCopy();
}

void TableEditMainWidget::editPaste()
{
    if (m_tableEdit)
        m_tableEdit->editPaste();
}

void TableEditMainWidget::editDelete()
{
    if (m_tableEdit)
        m_tableEdit->editDelete();
}

// Commits the edit in progress before changing the format; the other style, font and alignment
// slots keep the same order. On gives weight 700 and off gives 400, on either side of the limit of
// 500 that handleFontChanged uses.
void TableEditMainWidget::textBoldToggled(bool on)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    m_tableEdit->setFontWeight(on ? 700 : 400);
}

void TableEditMainWidget::textUnderlineToggled(bool on)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    m_tableEdit->setFontUnderline(on);
}

void TableEditMainWidget::textItalicToggled(bool on)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    m_tableEdit->setFontItalic(on);
}

void TableEditMainWidget::textFamily(const QString& family)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    m_tableEdit->setFontFamily(family);
}

// The box is filled with whole numbers and is not editable, so toInt reads back what was put in:
// "12" gives 12. The empty text that selectComboText can leave does not arrive here, as signals
// are blocked at that moment.
void TableEditMainWidget::textSize(const QString& size)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    m_tableEdit->setFontPointSize(size.toInt());
}

// Commits before the dialog opens, starting from the current text colour. The receiver is named
// with SLOT, as text that is looked up at run time, so renaming setTextColor or changing its
// parameter would still compile and yet break the link.
void TableEditMainWidget::chooseTextColor()
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    Orbel::UIUtil::openColorDialog(this, tr("Select Text Color"), m_tableEdit->currentTextColor(), this,
                                   SLOT(setTextColor(QColor)));
}

// An invalid colour is ignored, leaving the cells and the action as they were. For a valid one the
// action's colour is set here too, without relying on a signal back from the editor.
void TableEditMainWidget::setTextColor(const QColor& color)
{
    if (!color.isValid() || !m_tableEdit)
        return;
    m_tableEdit->setTextColor(color);
    m_textColorAction->setTextColor(color);
    handleColorChanged(color);
}

// Translates the chosen action into its alignment bit; the centre action gives 8, for instance. An
// action that matches none leaves 0, and then the editor's alignment is not touched.
void TableEditMainWidget::textAlign(QAction* action)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    int alignment = 0;
    if (action == m_alignLeftAction)
        alignment = alignLeft;
    else if (action == m_alignCenterAction)
        alignment = alignHCenter;
    else if (action == m_alignRightAction)
        alignment = alignRight;
    else if (action == m_alignJustifyAction)
        alignment = alignJustify;
    if (alignment)
        m_tableEdit->setAlignment(Orbel::UIUtil::AlignmentEnum::Alignment(alignment));
}

// Works like textAlign for the vertical group. It sends just the vertical bit, such as 128 for the
// centre action, with no horizontal bit added.
void TableEditMainWidget::textVAlign(QAction* action)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->commitCurrentEdit();
    int alignment = 0;
    if (action == m_alignTopAction)
        alignment = alignTop;
    else if (action == m_alignVCenterAction)
        alignment = alignVCenter;
    else if (action == m_alignBottomAction)
        alignment = alignBottom;
    if (alignment)
        m_tableEdit->setAlignment(Orbel::UIUtil::AlignmentEnum::Alignment(alignment));
}

// Passes the colour straight on. Unlike setTextColor it neither rejects an invalid colour nor
// updates the toolbar action.
void TableEditMainWidget::applyTextColor(const QColor& color)
{
    if (m_tableEdit)
        m_tableEdit->setTextColor(color);
}

// Changes both the table's default font and the font of the selection, so the default alone does
// not decide how the selected cells look.
void TableEditMainWidget::applyFont(const QFont& font)
{
    if (!m_tableEdit)
        return;
    m_tableEdit->setTableDefaultFont(font);
    m_tableEdit->setSelectionFont(font);
}

// The row and column slots do not ask whether the step is possible. handleSelectionChanged keeps
// the actions disabled by means of the editor's can... methods, so code that calls a slot directly
// does not get that check.
void TableEditMainWidget::addRow()
{
    if (m_tableEdit)
        m_tableEdit->addRow();
}

void TableEditMainWidget::addColumn()
{
    if (m_tableEdit)
        m_tableEdit->addColumn();
}

void TableEditMainWidget::removeRow()
{
    if (m_tableEdit)
        m_tableEdit->removeRow();
}

void TableEditMainWidget::removeColumn()
{
    if (m_tableEdit)
        m_tableEdit->removeColumn();
}

void TableEditMainWidget::moveRowUp()
{
    if (m_tableEdit)
        m_tableEdit->moveRowUp();
}

void TableEditMainWidget::moveRowDown()
{
    if (m_tableEdit)
        m_tableEdit->moveRowDown();
}

void TableEditMainWidget::moveColumnLeft()
{
    if (m_tableEdit)
        m_tableEdit->moveColumnLeft();
}

void TableEditMainWidget::moveColumnRight()
{
    if (m_tableEdit)
        m_tableEdit->moveColumnRight();
}

void TableEditMainWidget::handleCellPropertiesClicked()
{
    if (m_tableEdit)
        m_tableEdit->cellProperties();
}

void TableEditMainWidget::handlePropertiesClicked()
{
    if (m_tableEdit)
        m_tableEdit->tableProperties();
}

void TableEditMainWidget::handleEditSelectedCellName()
{
    if (m_tableEdit)
        m_tableEdit->editSelectedCellName();
}

void TableEditMainWidget::linkToImage() {}

void TableEditMainWidget::linkToURL() {}

void TableEditMainWidget::handleFindClicked(const QString&, int) {}

void TableEditMainWidget::handleFindClearClicked() {}

void TableEditMainWidget::fileClose() {}

// --- Keeping the controls in step -------------------------------------------------------------

void TableEditMainWidget::selectComboText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Without the blocker, setChecked on bold would emit toggled, and textBoldToggled would commit the
// edit and set weight 400 or 700 on the selection just because it was being displayed. A null
// action is skipped.
void TableEditMainWidget::setCheckedQuietly(QAction* action, bool on)
{
    if (!action)
        return;
    const QSignalBlocker blocker(action);
    action->setChecked(on);
}

// When uniform is false the box keeps what it last showed; it is not cleared. The other handlers
// with this flag treat their controls the same way.
void TableEditMainWidget::handleEditFontFamilyChanged(const QString& family, bool uniform)
{
    if (uniform)
        selectComboText(m_fontFamilyCombo, family);
}

void TableEditMainWidget::handleEditFontSizeChanged(int pointSize, bool uniform)
{
    if (uniform)
        selectComboText(m_fontSizeCombo, QString::number(pointSize));
}

void TableEditMainWidget::handleEditFontBoldChanged(bool bold, bool uniform)
{
    if (uniform)
        setCheckedQuietly(m_boldAction, bold);
}

void TableEditMainWidget::handleEditFontItalicChanged(bool italic, bool uniform)
{
    if (uniform)
        setCheckedQuietly(m_italicAction, italic);
}

void TableEditMainWidget::handleEditFontUnderlineChanged(bool underline, bool uniform)
{
    if (uniform)
        setCheckedQuietly(m_underlineAction, underline);
}

void TableEditMainWidget::handleEditFontChanged(const QFont& font, bool uniform)
{
    if (uniform)
        handleFontChanged(font);
}

void TableEditMainWidget::handleEditTextColorChanged(const QColor& color, bool uniform)
{
    if (uniform)
        handleColorChanged(color);
}

void TableEditMainWidget::handleEditBackgroundColorChanged(const QColor& color, bool uniform)
{
    if (uniform)
        handleBackgroundColorChanged(color);
}

void TableEditMainWidget::handleEditAlignmentChanged(int alignment, bool uniform)
{
    if (uniform)
        handleAlignmentChanged(alignment);
}

// Brings five controls in line with one font. A weight above 500 counts as bold, so 600 does and
// 500 does not, and an oblique style counts as italic. A font sized in pixels has a pointSize of
// -1, which is not in the list, so the size box then shows no selection.
void TableEditMainWidget::handleFontChanged(const QFont& font)
{
    selectComboText(m_fontFamilyCombo, Orbel::UIUtil::primaryFontFamily(font));
    selectComboText(m_fontSizeCombo, QString::number(font.pointSize()));
    setCheckedQuietly(m_boldAction, font.weight() > 500);
    setCheckedQuietly(m_italicAction, font.style() != QFont::StyleNormal);
    setCheckedQuietly(m_underlineAction, font.underline());
}

void TableEditMainWidget::handleColorChanged(const QColor& color)
{
    if (m_textColorAction)
        m_textColorAction->setTextColor(color);
}

void TableEditMainWidget::handleBackgroundColorChanged(const QColor& color)
{
    if (m_highlighterPenButton)
        m_highlighterPenButton->setCurrentColor(color);
}

// Sets every action from its own bit and does not leave it to the groups to uncheck the rest. With
// 130, that is 2 + 128, left and vertical centre are checked and the other five cleared; 0 clears
// all seven.
void TableEditMainWidget::handleAlignmentChanged(int alignment)
{
    setCheckedQuietly(m_alignLeftAction, alignment & alignLeft);
    setCheckedQuietly(m_alignCenterAction, alignment & alignHCenter);
    setCheckedQuietly(m_alignRightAction, alignment & alignRight);
    setCheckedQuietly(m_alignJustifyAction, alignment & alignJustify);
    setCheckedQuietly(m_alignTopAction, alignment & alignTop);
    setCheckedQuietly(m_alignVCenterAction, alignment & alignVCenter);
    setCheckedQuietly(m_alignBottomAction, alignment & alignBottom);
}

// Runs on clipboard changes and also from updateEditingEnabled, so canPaste is asked again after a
// switch of read-only mode. Without an editor, paste is disabled.
void TableEditMainWidget::clipboardDataChanged()
{
    if (m_pasteAction)
        m_pasteAction->setEnabled(m_tableEdit && m_tableEdit->canPaste());
}

// Copying changes nothing, so it needs only a selection. Cut and delete also need an editor that
// is not read-only.
void TableEditMainWidget::handleCopyAvailable(bool yes)
{
    const bool editable = !isReadOnly();
    if (m_copyAction)
        m_copyAction->setEnabled(yes);
    if (m_cutAction)
        m_cutAction->setEnabled(yes && editable);
    if (m_deleteAction)
        m_deleteAction->setEnabled(yes && editable);
}

// Takes part in read-only mode: an available undo step stays disabled there. The tool tip is
// fetched anew on every call, even when the action ends up disabled, since the text depends on the
// step that is next.
void TableEditMainWidget::handleUndoAvailable(bool yes)
{
    if (!m_undoAction || !m_tableEdit)
        return;
    m_undoAction->setEnabled(yes && !isReadOnly());
    m_undoAction->setToolTip(m_tableEdit->undoText());
}

void TableEditMainWidget::handleRedoAvailable(bool yes)
{
    if (!m_redoAction || !m_tableEdit)
        return;
    m_redoAction->setEnabled(yes && !isReadOnly());
    m_redoAction->setToolTip(m_tableEdit->redoText());
}

// The parameter is true when nothing is selected. Formatting cells needs a selection and an
// editable table, while the table properties need only the latter. For rows and columns the
// editor's own can... methods decide.
void TableEditMainWidget::handleSelectionChanged(bool empty)
{
    handleCopyAvailable(!empty);
    if (!m_tableEdit)
        return;
    TableEditRC* editor = m_tableEdit.data();
    const bool editable = !editor->isReadOnly();
    m_formatCellsAction->setEnabled(!empty && editable);
    m_insertRowAction->setEnabled(editor->canAddRow());
    m_removeRowAction->setEnabled(editor->canRemoveRow());
    m_moveRowUpAction->setEnabled(editor->canMoveRowUp());
    m_moveRowDownAction->setEnabled(editor->canMoveRowDown());
    m_insertColumnAction->setEnabled(editor->canAddColumn());
    m_removeColumnAction->setEnabled(editor->canRemoveColumn());
    m_moveColumnLeftAction->setEnabled(editor->canMoveColumnLeft());
    m_moveColumnRightAction->setEnabled(editor->canMoveColumnRight());
    m_tablePropertiesAction->setEnabled(editable);
}

// Applies the read-only state to the controls. It asks the editor through isReadOnly, so the
// editor must have been switched before this is called.
void TableEditMainWidget::updateEditingEnabled()
{
    const bool editable = !isReadOnly();
    // The cast is needed because a braced list in a range-based for must have elements of one
    // type, and m_textColorAction points to a derived class.
    for (QAction* action : { m_boldAction, m_italicAction, m_underlineAction, m_alignLeftAction,
                             m_alignCenterAction, m_alignRightAction, m_alignJustifyAction, m_alignTopAction,
                             m_alignVCenterAction, m_alignBottomAction, m_openAction,
                             static_cast<QAction*>(m_textColorAction) }) {
        if (action)
            action->setEnabled(editable);
    }
    if (m_fontFamilyCombo)
        m_fontFamilyCombo->setEnabled(editable);
    if (m_fontSizeCombo)
        m_fontSizeCombo->setEnabled(editable);
    if (m_highlighterPenButton)
        m_highlighterPenButton->setButtonEnabled(editable);
    // These actions depend on more than read-only mode, so their handlers are run again with the
    // editor's present state instead of being enabled outright. A missing editor counts as nothing
    // to undo, nothing to redo and an empty selection.
    clipboardDataChanged();
    handleUndoAvailable(m_tableEdit && m_tableEdit->canUndo());
    handleRedoAvailable(m_tableEdit && m_tableEdit->canRedo());
    handleSelectionChanged(!m_tableEdit || m_tableEdit->currentCursor().isEmpty());
}

// --- Anchors and the context menu -------------------------------------------------------------

void TableEditMainWidget::onAnchorClicked(const QString& href)
{
    if (!href.startsWith(QLatin1Char('#')))
        return;
    const QUuid id(QStringView(href).mid(1));
    if (!id.isNull())
        emit anchorClicked(id);
}

void TableEditMainWidget::onAnchorDoubleClicked(const QString& href)
{
    if (href.startsWith(QLatin1Char('#'))) {
        const QUuid id(QStringView(href).mid(1));
        if (!id.isNull())
            emit anchorDoubleClicked(id);
        // Ends here even if the id was null, so a malformed # link is not handed to openLink.
        return;
    }
    // Local programs, scripts and launchers are refused there.
    Orbel::UIUtil::openLink(href);
}

// Builds a fresh menu from the actions that are enabled at this moment. popup takes a global
// position, so pos must be in screen coordinates.
void TableEditMainWidget::handleTableViewContextMenuRequested(const QPoint& pos)
{
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to outlive this method and deletes itself on closing.
    // The shared actions belong to the window and survive it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Reports whether the action was added, so the caller knows if its group needs a separator.
    // Null actions, such as undo for a table without an undo stack, are skipped.
    const auto addEnabled = [menu](QAction* action) {
        if (action && action->isEnabled()) {
            menu->addAction(action);
            return true;
        }
        return false;
    };
    bool added = false;
    // The call stands before the || on purpose. With added first, short-circuiting would skip
    // addEnabled once one action was in, and redo would be missing whenever undo was enabled.
    for (QAction* action : { m_undoAction, m_redoAction })
        added = addEnabled(action) || added;
    if (added)
        menu->addSeparator();
    // Starts again for the second group; otherwise an enabled undo would bring a separator after
    // an empty clipboard group.
    added = false;
    for (QAction* action : { m_copyAction, m_cutAction, m_deleteAction, m_pasteAction })
        added = addEnabled(action) || added;
    if (added)
        menu->addSeparator();
    for (QAction* action : { m_formatCellsAction, m_tablePropertiesAction, m_insertRowAction, m_insertColumnAction,
                             m_removeRowAction, m_removeColumnAction, m_moveRowUpAction, m_moveRowDownAction,
                             m_moveColumnLeftAction, m_moveColumnRightAction })
        addEnabled(action);
    // A name is edited for one cell at a time, so this entry needs a cursor over exactly one cell
    // and a table that can be changed.
    if (m_tableEdit && m_tableEdit->currentCursor().cellCount() == 1 && !isReadOnly()) {
        menu->addSeparator();
        menu->addAction(tr("Edit &Name..."), this, &TableEditMainWidget::handleEditSelectedCellName);
    }
    menu->popup(pos);
}

// --- Read-only mode ---------------------------------------------------------------------------

bool TableEditMainWidget::isReadOnly() const
{
    return m_tableEdit && m_tableEdit->isReadOnly();
}

// Does nothing if the mode is already the one asked for, so toolbars are not shown or hidden again
// needlessly.
void TableEditMainWidget::setReadOnly(bool readOnly)
{
    if (!m_tableEdit || readOnly == m_tableEdit->isReadOnly())
        return;
    // Pairs a toolbar with the getter that says whether it should be visible. The undo bar can be
    // null here, which both loops below allow for.
    const QList<QPair<QToolBar*, bool (TableEditSettingsContainer::*)() const>> bars{
        { m_fileToolBar, &TableEditSettingsContainer::showFileToolbar },
        { m_undoToolBar, &TableEditSettingsContainer::showUndoToolbar },
        { m_fontToolBar, &TableEditSettingsContainer::showFontToolbar },
        { m_editToolBar, &TableEditSettingsContainer::showEditToolbar },
        { m_formatToolBar, &TableEditSettingsContainer::showFormatToolbar },
        { m_styleToolBar, &TableEditSettingsContainer::showStyleToolbar },
        { m_superSubscriptToolBar, &TableEditSettingsContainer::showVAlignToolbar },
    };
    if (readOnly) {
        hideMenuBar();
        for (const auto& bar : bars) {
            if (bar.first)
                bar.first->hide();
        }
    } else {
        if (m_useMenuBar)
            showMenuBar();
        // Settings are read afresh, so a bar that was switched off stays hidden and one that was
        // switched on since now appears.
        for (const auto& bar : bars) {
            if (bar.first && setting(bar.second))
                bar.first->show();
        }
    }
    // Has to come before updateEditingEnabled, which reads the mode back from the editor and would
    // otherwise set the actions by the old one.
    m_tableEdit->setReadOnly(readOnly);
    updateEditingEnabled();
}

} // namespace Orbel::TableEditUI
