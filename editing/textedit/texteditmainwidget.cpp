/*
 * Builds a window around a rich-text editor, with tool bars, optional menus and a find bar, and
 * keeps its buttons in step with the text. A command runs from an action or box through a slot
 * here to the editor; the format at the cursor comes back through followCursor and
 * updateButtonsOnce, which set boxes and check marks with signals blocked, so that showing a
 * format does not apply it. The constructor gives the editor its document before it builds the
 * actions, because they read its font and connect to it. A widget that is not editable has no
 * actions, boxes or bars, so the code that updates them accepts null pointers.
 */
#include "editing/textedit/texteditmainwidget.h"

#include "core/uiutil/colorhelpers.h"
#include "editing/findlib/findertoolbar.h"
#include "editing/textedit/texteditrc.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "media/icons/icondatabase.h"
#include "media/markup/texteditstyle.h"
#include "media/textdocument/sharedtextdocument.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/controls/liststyletoolbuttonmenu.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/links/linkopening.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolBar>

namespace Orbel::TextEditUI {

using TextEditOptionsUI::TextEditSettingsContainer;

namespace {

// These sizes serve where neither the settings nor the icon database give one: buttons of 24,
// icons of 16.
constexpr int fallbackButtonSize = 24;
constexpr int fallbackIconSize = 16;

// A text editor setting, or its default where the program runs without the
// settings (a tool, a test without the environment).
template <bool (TextEditSettingsContainer::*Getter)() const, bool Default>
bool setting()
{
    // The settings are looked up at each call and not kept, so a later call sees a changed value.
    const TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings();
    return settings ? (settings->*Getter)() : Default;
}

// These are pointers to functions, not values. m_toolBars stores one beside each bar, and
// setReadOnly calls it again when the bars come back. Without settings the bars are on and the
// menu bar is off.
constexpr auto showFileToolBar = &setting<&TextEditSettingsContainer::showFileToolBar, true>;
constexpr auto showUndoToolBar = &setting<&TextEditSettingsContainer::showUndoToolBar, true>;
constexpr auto showEditToolBar = &setting<&TextEditSettingsContainer::showEditToolBar, true>;
constexpr auto showFontToolBar = &setting<&TextEditSettingsContainer::showFontToolBar, true>;
constexpr auto showFormatToolBar = &setting<&TextEditSettingsContainer::showFormatToolBar, true>;
constexpr auto showStyleToolBar = &setting<&TextEditSettingsContainer::showStyleToolBar, true>;
constexpr auto showVAlignToolBar = &setting<&TextEditSettingsContainer::showVAlignToolBar, true>;
constexpr auto showFindToolBar = &setting<&TextEditSettingsContainer::showFindToolBar, true>;
constexpr auto useMenuBar = &setting<&TextEditSettingsContainer::useMenuBar, false>;

// The icon database's size counts only if it is above zero; a size of 0, or no database at all,
// gives 16.
int defaultIconSize()
{
    if (IconDB::IconDatabase::hasInstance())
        if (const int size = IconDB::IconDatabase::Instance()->iconSize(); size > 0)
            return size;
    return fallbackIconSize;
}

// Shows the text as the combo's current item without telling anyone; a text
// no item has leaves no item current.
void selectComboText(QComboBox* combo, const QString& text)
{
    // There is no box to set in a widget that is not editable.
    if (!combo)
        return;
    // Without the blocker, currentTextChanged would run textFamily or textSize and write the shown
    // value into the text. A size of 13, which is not among the standard sizes, gives index -1 and
    // an empty box.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The family the font box shows for a font: its first family, or, for a name
// the box does not list (none, as for the default font, or an alias such as
// "Sans Serif"), the family the font resolves to.
QString shownFamily(const QComboBox* combo, const QFont& font)
{
    const QString family = UIUtil::primaryFontFamily(font);
    if (!combo || combo->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return family;
    // QFontInfo describes the font really used after matching, so the box can show an installed
    // family where the requested name is not one.
    return QFontInfo(font).family();
}

// Sets the check mark without sending toggled or changed. The command slots listen to triggered,
// which setChecked does not emit, so no command runs from here. A null action is accepted.
void setCheckedQuietly(QAction* action, bool on)
{
    if (!action)
        return;
    const QSignalBlocker blocker(action);
    action->setChecked(on);
}

// The idea an href names: "#" and the id in braces.
QUuid anchoredIdea(const QString& href)
{
    // A null id means "no idea" to both callers. It results from an href without "#", and also
    // from one whose rest is no valid id, such as "#top".
    if (!href.startsWith(QLatin1Char('#')))
        return QUuid();
    return QUuid(QStringView(href).mid(1));
}

} // namespace

// The order matters: first the editor and its document, then the actions that connect to the
// editor, then the signals, and last the calls that give the finished actions their first state.
TextEditMainWidget::TextEditMainWidget(Document::SpellCheckerInterface* spellChecker,
                                       UIUtil::ResourceContainer* resources, QObject* document, int iconSize,
                                       bool editable, bool undoRedoToolBar, bool wordSave, bool rtfRead,
                                       bool wordRead, const QString& startFolder, bool restrictFileDialog,
                                       QWidget* parent, TextEditRC* editor)
    : MainWidget(parent, false, false, true)
    , m_editable(editable)
    , m_undoRedoToolBar(undoRedoToolBar)
    , m_wordSave(wordSave)
    , m_rtfRead(rtfRead)
    , m_wordRead(wordRead)
    , m_startFolder(startFolder)
    , m_restrictFileDialog(restrictFileDialog)
{
    // A negative size asks for the button size from the settings, or 24 without them; zero or more
    // is used as given. It must be settled before the actions are made, because makeAction draws
    // their icons at this size.
    if (iconSize < 0) {
        const TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings();
        iconSize = settings ? settings->buttonSize() : fallbackButtonSize;
    }
    setToolBarIconSize(iconSize);
    // Read once, before the setup methods that decide by it whether to build menus; a later change
    // of the setting does not reach this widget.
    m_useMenuBar = useMenuBar();

    if (!editor)
        editor = new TextEditRC(spellChecker, parent, resources);
    m_editor = editor;
    // A shared document is tried first, then a plain one. If the argument is null or of another
    // type, the editor keeps a shared document it already has; otherwise it gets a new empty one,
    // which it owns as parent.
    if (auto* shared = qobject_cast<UIUtil::SharedTextDocument*>(document)) {
        if (editor->sharedDocument() != shared)
            editor->setSharedDocument(shared);
    } else if (auto* plain = qobject_cast<QTextDocument*>(document)) {
        editor->setDocument(plain);
    } else if (!editor->sharedDocument()) {
        editor->setDocument(new QTextDocument(editor));
    }
    setCentralWidget(editor);
    // The editor may have been made with another parent or passed in by the caller. As a child of
    // this widget it is deleted together with it.
    if (editor->parentWidget() != this)
        editor->setParent(this);
    setFocusProxy(editor);

    if (m_editable) {
        setupFileActions();
        setupEditActions();
        // The find bar is kept out of m_toolBars, so setReadOnly neither hides nor shows it, and a
        // text that can't be edited can still be searched.
        m_findToolBar = new FindLib::FinderToolBar(this, tr("Find"), false, toolBarIconSize());
        addToolBar(m_findToolBar);
        if (!showFindToolBar())
            m_findToolBar->hide();
        connect(m_findToolBar, &FindLib::FinderToolBar::find, this, &TextEditMainWidget::handleFindClicked);
        connect(m_findToolBar, &FindLib::FinderToolBar::clear, this, &TextEditMainWidget::handleFindClearClicked);
        setupFormatActions();
    }

    editor->setAcceptRichText(true);
    connect(editor, &QTextEdit::copyAvailable, this, &TextEditMainWidget::handleCopyAvailable);
    connect(editor, &QTextEdit::undoAvailable, this, &TextEditMainWidget::handleUndoAvailable);
    connect(editor, &QTextEdit::redoAvailable, this, &TextEditMainWidget::handleRedoAvailable);
    // The signal is overloaded, so the version with the href as a string has to be picked by hand.
    // The slot turns that string into an id and sends this widget's own signal.
    connect(editor, qOverload<const QString&>(&TextEditRC::anchorClicked), this,
            &TextEditMainWidget::onAnchorClicked);
    connect(editor, qOverload<const QString&>(&TextEditRC::anchorDoubleClicked), this,
            &TextEditMainWidget::onAnchorDoubleClicked);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TextEditMainWidget::clipboardDataChanged);
    // The buttons show the format at the cursor; following it edits
    // nothing (the boxes and actions are set quietly).
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &TextEditMainWidget::followCursor);
    // Both signals are needed. Moving between paragraphs of equal character format but different
    // alignment changes no character format, while making text bold at a resting cursor does not
    // move the cursor.
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TextEditMainWidget::followCursor);

    editor->viewport()->setFocus(Qt::OtherFocusReason);
    // The flag and the editor's own state are set together, so that setReadOnly finds them in
    // agreement later.
    if (!m_editable) {
        editor->setReadOnly(true);
        m_readOnly = true;
    }

    // The signals report only changes, so the handlers are called once by hand. This has to follow
    // the setup, as they skip actions that do not exist yet.
    clipboardDataChanged();
    handleCopyAvailable(false);
    handleUndoAvailable(false);
    handleRedoAvailable(false);
    setupFileFilters();
    followCursor();
}

TextEditMainWidget::~TextEditMainWidget() = default;

TextEditRC* TextEditMainWidget::textEdit() const
{
    return m_editor.data();
}

FindLib::FinderToolBar* TextEditMainWidget::findToolBar() const
{
    return m_findToolBar.data();
}

// The editor can also be made read-only directly, without setReadOnly here, so both states are
// asked.
bool TextEditMainWidget::isReadOnly() const
{
    return m_readOnly || (m_editor && m_editor->isReadOnly());
}

QList<QToolBar*> TextEditMainWidget::commandToolBars() const
{
    QList<QToolBar*> bars;
    // Lists the bars whether shown or hidden and passes over entries whose bar is null. The find
    // bar is not among them.
    for (const ShownToolBar& entry : m_toolBars)
        if (entry.toolBar)
            bars.append(entry.toolBar);
    return bars;
}

void TextEditMainWidget::setEditColors(const QColor& background, const QColor& selectionBackground,
                                       const QColor& selectionText, const QColor& findBackground,
                                       const QColor& findText)
{
    // The editor's colours take effect here, while the find colours are only stored:
    // handleFindClicked uses them at the next highlighting, and marks already drawn keep theirs.
    if (m_editor)
        UIUtil::setTextEditColors(m_editor, background, selectionBackground, selectionText);
    m_findBackgroundColor = findBackground;
    m_findTextColor = findText;
}

void TextEditMainWidget::closeEvent(QCloseEvent* event)
{
    // Closing is never refused here; closing() goes out after the event has been accepted, so a
    // listener learns of it but has no say through the event.
    event->accept();
    emit closing();
}

// --- Building ---------------------------------------------------------------------------------

QAction* TextEditMainWidget::makeAction(const QString& text, const char* iconName, const QKeySequence& shortcut)
{
    // Without an icon database the action has only its text. This widget owns the action, but its
    // shortcut can work only once the caller has added it to a bar or menu.
    QIcon icon;
    if (IconDB::IconDatabase::hasInstance())
        icon = QIcon(IconDB::IconDatabase::Instance()->pixmap(QString::fromLatin1(iconName), toolBarIconSize()));
    auto* action = new QAction(icon, text, this);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// A bar that is switched off is built all the same and only hidden, so setReadOnly(false) can show
// it if its setting is on by then.
QToolBar* TextEditMainWidget::makeToolBar(const QString& title, bool shown)
{
    QToolBar* toolBar = createToolBar(title);
    toolBar->setParent(this);
    if (!shown)
        toolBar->hide();
    return toolBar;
}

void TextEditMainWidget::setupFileActions()
{
    QToolBar* bar = makeToolBar(tr("File Actions"), showFileToolBar());
    // The getter itself is stored, not its result, so that the setting can be asked again later.
    m_toolBars.append({ bar, showFileToolBar });
    if (m_useMenuBar)
        m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_openAction = makeAction(tr("&Open..."), "open", QKeySequence(tr("Ctrl+O", "File|Open")));
    connect(m_openAction, &QAction::triggered, this, &TextEditMainWidget::fileOpen);
    m_saveAsAction = makeAction(tr("Save &As..."), "save", QKeySequence());
    connect(m_saveAsAction, &QAction::triggered, this, &TextEditMainWidget::fileSaveAs);
    m_closeAction = makeAction(tr("Close TextEdit"), "close", QKeySequence());
    // This closes the parent widget, not the editor; without a parent the action does nothing.
    connect(m_closeAction, &QAction::triggered, this, [this] {
        if (QWidget* owner = parentWidget())
            owner->close();
    });
    for (QAction* action : { m_openAction, m_saveAsAction, m_closeAction }) {
        bar->addAction(action);
        // m_fileMenu is set only with a menu bar; the tool bar gets the actions either way.
        if (m_fileMenu) {
            m_fileMenu->addAction(action);
            m_fileMenu->addSeparator();
        }
    }
}

void TextEditMainWidget::setupEditActions()
{
    if (m_useMenuBar)
        m_editMenu = menuBar()->addMenu(tr("&Edit"));
    // Without this option there are no undo and redo actions at all, not in the menu either, which
    // is why the handlers for their availability test for null.
    if (m_undoRedoToolBar) {
        QToolBar* bar = makeToolBar(tr("Undo/Redo Actions"), showUndoToolBar());
        m_toolBars.append({ bar, showUndoToolBar });
        m_undoAction = makeAction(tr("&Undo"), "undo", QKeySequence(tr("Ctrl+Z", "Edit|Undo")));
        connect(m_undoAction, &QAction::triggered, this, &TextEditMainWidget::editUndo);
        m_redoAction = makeAction(tr("&Redo"), "redo", QKeySequence(tr("Ctrl+Y", "Edit|Redo")));
        connect(m_redoAction, &QAction::triggered, this, &TextEditMainWidget::editRedo);
        bar->addAction(m_undoAction);
        bar->addAction(m_redoAction);
        if (m_editMenu) {
            m_editMenu->addAction(m_undoAction);
            m_editMenu->addAction(m_redoAction);
            m_editMenu->addSeparator();
        }
    }
    QToolBar* bar = makeToolBar(tr("Edit Actions"), showEditToolBar());
    m_toolBars.append({ bar, showEditToolBar });
    m_cutAction = makeAction(tr("Cu&t"), "cut", QKeySequence(tr("Ctrl+X", "Edit|Cut")));
    connect(m_cutAction, &QAction::triggered, this, &TextEditMainWidget::editCut);
    m_copyAction = makeAction(tr("&Copy"), "copy", QKeySequence(tr("Ctrl+C", "Edit|Copy")));
    connect(m_copyAction, &QAction::triggered, this, &TextEditMainWidget::editCopy);
    m_pasteAction = makeAction(tr("&Paste"), "paste", QKeySequence(tr("Ctrl+V", "Edit|Paste")));
    connect(m_pasteAction, &QAction::triggered, this, &TextEditMainWidget::editPaste);
    m_deleteAction = makeAction(tr("&Delete"), "delete", QKeySequence(tr("Del", "Edit|Delete")));
    connect(m_deleteAction, &QAction::triggered, this, &TextEditMainWidget::editDelete);
    for (QAction* action : { m_cutAction, m_copyAction, m_pasteAction, m_deleteAction }) {
        bar->addAction(action);
        if (m_editMenu)
            m_editMenu->addAction(action);
    }
    if (m_editMenu)
        m_editMenu->addSeparator();
}

// Needs m_editor to be set, because the buttons connect to it and the boxes start from its current
// font. The bars are made first, in the order in which they should stand, and filled afterwards.
void TextEditMainWidget::setupFormatActions()
{
    const int comboSize = defaultIconSize();
    QFont comboFont = font();
    // A pixel size must be above zero. An icon size of 16 gives 8, while a size of 1 would halve
    // to 0 and is raised to 1.
    comboFont.setPixelSize(std::max(1, comboSize / 2));

    QToolBar* fontBoxes = makeToolBar(tr("Font Actions"), showFontToolBar());
    m_toolBars.append({ fontBoxes, showFontToolBar });
    addToolBarBreak();
    QToolBar* formatBar = makeToolBar(tr("Format Actions"), showFormatToolBar());
    m_toolBars.append({ formatBar, showFormatToolBar });
    QToolBar* styleBar = makeToolBar(tr("Style Actions"), showStyleToolBar());
    m_toolBars.append({ styleBar, showStyleToolBar });
    // The second bar under the font setting: the boxes stand before the bar break and the buttons
    // after it, and showFontToolBar switches both.
    QToolBar* fontActions = makeToolBar(tr("Font Actions"), showFontToolBar());
    m_toolBars.append({ fontActions, showFontToolBar });
    QToolBar* vAlignBar = makeToolBar(tr("Super/Subscript Actions"), showVAlignToolBar());
    m_toolBars.append({ vAlignBar, showVAlignToolBar });
    if (m_useMenuBar)
        m_formatMenu = menuBar()->addMenu(tr("F&ormat"));

    m_listStyleButton = new OrbelWidgets::ListStyleToolButtonMenu(styleBar);
    styleBar->addWidget(m_listStyleButton);
    connect(m_listStyleButton, &OrbelWidgets::ListStyleToolButtonMenu::styleActivated, this,
            &TextEditMainWidget::textStyle);
    // The list style does not go through followCursor; the editor reports it straight to the
    // button.
    connect(m_editor, &TextEdit::editTextListFormatChanged, m_listStyleButton,
            &OrbelWidgets::ListStyleToolButtonMenu::setStyle);

    m_fontFamilyCombo = new QComboBox(fontBoxes);
    m_fontFamilyCombo->addItems(QFontDatabase::families());
    m_fontFamilyCombo->setToolTip(QStringLiteral("Font Name"));
    m_fontSizeCombo = new QComboBox(fontBoxes);
    for (const int size : QFontDatabase::standardSizes())
        m_fontSizeCombo->addItem(QString::number(size));
    m_fontSizeCombo->setToolTip(QStringLiteral("Font Size"));
    for (QComboBox* combo : { m_fontFamilyCombo, m_fontSizeCombo }) {
        combo->setFont(comboFont);
        combo->setMinimumHeight(comboSize);
        fontBoxes->addWidget(combo);
    }
    // Filled quietly: showing the current font is no edit.
    const QFont current = m_editor->currentFont();
    selectComboText(m_fontFamilyCombo, shownFamily(m_fontFamilyCombo, current));
    selectComboText(m_fontSizeCombo, QString::number(current.pointSize()));
    // Connected only after filling, since the first item added to an empty box becomes current and
    // emits currentTextChanged. Connected earlier, that would set the editor's font to the first
    // family in the list.
    connect(m_fontFamilyCombo, &QComboBox::currentTextChanged, this, &TextEditMainWidget::textFamily);
    connect(m_fontSizeCombo, &QComboBox::currentTextChanged, this, &TextEditMainWidget::textSize);

    m_boldAction = makeAction(tr("&Bold"), "bold", QKeySequence(tr("Ctrl+B", "Edit|Bold")));
    connect(m_boldAction, &QAction::triggered, this, &TextEditMainWidget::textBold);
    m_italicAction = makeAction(tr("&Italic"), "italic", QKeySequence(tr("Ctrl+I", "Edit|Italic")));
    connect(m_italicAction, &QAction::triggered, this, &TextEditMainWidget::textItalic);
    m_underlineAction = makeAction(tr("&Underline"), "underline", QKeySequence(tr("Ctrl+U", "Edit|Underline")));
    connect(m_underlineAction, &QAction::triggered, this, &TextEditMainWidget::textUnderline);
    for (QAction* action : { m_boldAction, m_italicAction, m_underlineAction }) {
        // A checkable action flips its mark before it emits triggered, so the slots can read the
        // wanted state from isChecked().
        action->setCheckable(true);
        fontActions->addAction(action);
        if (m_formatMenu)
            m_formatMenu->addAction(action);
    }

    m_superscriptAction = makeAction(tr("S&uperscript"), "superscript", QKeySequence());
    connect(m_superscriptAction, &QAction::triggered, this, &TextEditMainWidget::textSuperScript);
    m_subscriptAction = makeAction(tr("&Subscript"), "subscript", QKeySequence());
    connect(m_subscriptAction, &QAction::triggered, this, &TextEditMainWidget::textSubScript);
    // These two are not in an exclusive group, because both may be off for normal text; each slot
    // takes the mark off the other action itself.
    for (QAction* action : { m_superscriptAction, m_subscriptAction }) {
        action->setCheckable(true);
        vAlignBar->addAction(action);
        if (m_formatMenu)
            m_formatMenu->addAction(action);
    }
    if (m_formatMenu)
        m_formatMenu->addSeparator();

    auto* alignGroup = new QActionGroup(this);
    alignGroup->setExclusive(true);
    m_alignLeftAction = makeAction(tr("&Left"), "alignleft", QKeySequence(tr("Ctrl+L", "Edit|Align Left")));
    m_alignCenterAction = makeAction(tr("C&enter"), "aligncenter", QKeySequence(tr("Ctrl+E", "Edit|Align Center")));
    m_alignRightAction = makeAction(tr("&Right"), "alignright", QKeySequence(tr("Ctrl+R", "Edit|Align Right")));
    m_alignJustifyAction =
        makeAction(tr("&Justify"), "alignjustify", QKeySequence(tr("Ctrl+J", "Edit|Align Justified")));
    for (QAction* action : { m_alignLeftAction, m_alignCenterAction, m_alignRightAction, m_alignJustifyAction }) {
        action->setCheckable(true);
        alignGroup->addAction(action);
        formatBar->addAction(action);
        if (m_formatMenu)
            m_formatMenu->addAction(action);
    }
    if (m_formatMenu)
        m_formatMenu->addSeparator();
    // One connection serves the four actions; textAlign tells them apart by the pointer it is
    // given.
    connect(alignGroup, &QActionGroup::triggered, this, &TextEditMainWidget::textAlign);

    m_textColorAction = new OrbelWidgets::TextColorAction(tr("&Text Color..."), this, defaultIconSize());
    connect(m_textColorAction, &QAction::triggered, this, &TextEditMainWidget::textColor);
    fontActions->addAction(m_textColorAction);
    if (m_formatMenu) {
        m_formatMenu->addAction(m_textColorAction);
        m_formatMenu->addSeparator();
    }

    m_highlighterPenButton = new OrbelWidgets::HighlighterPenToolButtonMenu(fontActions, defaultIconSize());
    fontActions->addWidget(m_highlighterPenButton);
    // The pen acts on the editor directly, without a slot of this widget in between.
    connect(m_highlighterPenButton, &OrbelWidgets::HighlighterPenToolButtonMenu::applyHighlighterPen, m_editor,
            &TextEdit::applyHighlighterPenColor);
    connect(m_highlighterPenButton, &OrbelWidgets::HighlighterPenToolButtonMenu::resetHighlighterPen, m_editor,
            &TextEdit::resetTextBackgroundColor);
}

// --- Commands ---------------------------------------------------------------------------------

void TextEditMainWidget::filePrint() {}

void TextEditMainWidget::fileClose()
{
    // m_editor becomes null once the editor is gone, while this widget lives on; the commands and
    // handlers therefore test it before use.
    delete m_editor.data();
}

void TextEditMainWidget::editUndo()
{
    if (m_editor)
        m_editor->undo();
}

void TextEditMainWidget::editRedo()
{
    if (m_editor)
        m_editor->redo();
}

void TextEditMainWidget::editCut()
{
    if (m_editor)
        m_editor->cut();
}

void TextEditMainWidget::editCopy()
{
    if (m_editor)
        m_editor->copy();
}

void TextEditMainWidget::editPaste()
{
    if (!m_editor)
        return;
    // The kinds are tried in the order image, links, then everything else, so a clipboard that
    // offers both a picture and text is pasted as the picture.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // An image can be announced and still not convert; the data then goes on to the link and
        // text branches instead of being dropped.
        if (!image.isNull()) {
            m_editor->insertImage(image, QString());
            return;
        }
    }
    if (data->hasUrls())
        m_editor->insertUrls(data->urls());
    else
        m_editor->pasteFromClipboard();
}

void TextEditMainWidget::editDelete()
{
    if (m_editor)
        m_editor->removeSelectedText();
}

void TextEditMainWidget::textBold()
{
    // The check mark decides, not the weight of the text. Semi-bold text shows as checked, so a
    // click on the button unchecks it and makes the text normal.
    if (m_editor && m_boldAction)
        m_editor->setFontWeight(m_boldAction->isChecked() ? QFont::Bold : QFont::Normal);
}

void TextEditMainWidget::textUnderline()
{
    if (m_editor && m_underlineAction)
        m_editor->setFontUnderline(m_underlineAction->isChecked());
}

void TextEditMainWidget::textItalic()
{
    if (m_editor && m_italicAction)
        m_editor->setFontItalic(m_italicAction->isChecked());
}

void TextEditMainWidget::textSuperScript()
{
    if (signalsBlocked() || !m_editor || !m_superscriptAction)
        return;
    // This blocks only signals sent by this widget, and a call made while they are blocked returns
    // above. The editor's signals still arrive, so followCursor can run during the merge below.
    const QSignalBlocker blocker(this);
    QTextCharFormat format;
    if (m_superscriptAction->isChecked()) {
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        // Text can't be raised and lowered at once, so the other mark is cleared quietly, without
        // running its command.
        setCheckedQuietly(m_subscriptAction, false);
    } else {
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    // The format holds nothing but the vertical alignment, so merging it leaves font, colour and
    // the rest of the text's format as they are.
    m_editor->mergeCurrentCharFormat(format);
}

void TextEditMainWidget::textSubScript()
{
    if (signalsBlocked() || !m_editor || !m_subscriptAction)
        return;
    const QSignalBlocker blocker(this);
    QTextCharFormat format;
    if (m_subscriptAction->isChecked()) {
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        setCheckedQuietly(m_superscriptAction, false);
    } else {
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    // As in textSuperScript, merging changes the vertical alignment alone; switching the button
    // off writes the normal alignment.
    m_editor->mergeCurrentCharFormat(format);
}

void TextEditMainWidget::textFamily(const QString& family)
{
    // An empty text is a box being cleared or filled, not a choice.
    if (!m_editor || family.isEmpty())
        return;
    m_editor->setFontFamily(family);
    // Gives the focus back from the box to the text, so that typing continues there.
    m_editor->viewport()->setFocus(Qt::OtherFocusReason);
}

void TextEditMainWidget::textSize(const QString& size)
{
    bool ok = false;
    const int points = size.toInt(&ok);
    // Point sizes must be above zero. An empty box or a text that is no whole number leaves ok
    // false, so the font stays as it is.
    if (!m_editor || !ok || points <= 0)
        return;
    m_editor->setFontPointSize(points);
    m_editor->viewport()->setFocus(Qt::OtherFocusReason);
}

void TextEditMainWidget::textStyle(QTextListFormat::Style style)
{
    if (m_editor)
        m_editor->setListStyle(style);
}

void TextEditMainWidget::textColor()
{
    // The dialog gets the slot by name, so a renamed or changed setTextColor would still compile
    // and fail only at run time. The chosen colour arrives there, not as a result of this call.
    if (m_editor)
        UIUtil::openColorDialog(this, tr("Select Text Color"), m_editor->textColor(), this,
                                SLOT(setTextColor(QColor)));
}

void TextEditMainWidget::setTextColor(const QColor& color)
{
    // An invalid colour leaves both the text and the button as they were.
    if (!color.isValid() || !m_editor)
        return;
    m_editor->setTextColor(color);
    if (m_textColorAction)
        m_textColorAction->setTextColor(color);
    colorChanged(color);
}

void TextEditMainWidget::textAlign(QAction* action)
{
    if (!m_editor)
        return;
    if (action == m_alignLeftAction)
        m_editor->setAlignment(Qt::AlignLeft);
    else if (action == m_alignCenterAction)
        m_editor->setAlignment(Qt::AlignHCenter);
    else if (action == m_alignRightAction)
        m_editor->setAlignment(Qt::AlignRight);
    else if (action == m_alignJustifyAction)
        m_editor->setAlignment(Qt::AlignJustify);
}

void TextEditMainWidget::fontChanged(const QFont& font)
{
    selectComboText(m_fontFamilyCombo, shownFamily(m_fontFamilyCombo, font));
    // A font sized in pixels has a point size of -1; no item has that text, so the size box shows
    // nothing.
    selectComboText(m_fontSizeCombo, QString::number(font.pointSize()));
    // Weights above medium (500) count as bold, so semi-bold (600) is checked and medium is not.
    setCheckedQuietly(m_boldAction, font.weight() > QFont::Medium);
    // Oblique text counts as italic too.
    setCheckedQuietly(m_italicAction, font.style() != QFont::StyleNormal);
    setCheckedQuietly(m_underlineAction, font.underline());
}

void TextEditMainWidget::colorChanged(const QColor& color)
{
    if (m_textColorAction)
        m_textColorAction->setTextColor(color);
}

void TextEditMainWidget::alignmentChanged(int alignment)
{
    // The value is a set of flags that may carry others besides the horizontal one, so bits are
    // tested instead of comparing the whole.
    if (alignment & Qt::AlignLeft)
        setCheckedQuietly(m_alignLeftAction, true);
    else if (alignment & Qt::AlignHCenter)
        setCheckedQuietly(m_alignCenterAction, true);
    else if (alignment & Qt::AlignRight)
        setCheckedQuietly(m_alignRightAction, true);
    else if (alignment & Qt::AlignJustify)
        setCheckedQuietly(m_alignJustifyAction, true);
}

void TextEditMainWidget::verticalAlignmentChanged(QTextCharFormat::VerticalAlignment alignment)
{
    if (!m_superscriptAction || !m_subscriptAction)
        return;
    switch (alignment) {
    case QTextCharFormat::AlignNormal:
        setCheckedQuietly(m_superscriptAction, false);
        setCheckedQuietly(m_subscriptAction, false);
        break;
    case QTextCharFormat::AlignSuperScript:
        setCheckedQuietly(m_superscriptAction, true);
        setCheckedQuietly(m_subscriptAction, false);
        break;
    case QTextCharFormat::AlignSubScript:
        setCheckedQuietly(m_superscriptAction, false);
        setCheckedQuietly(m_subscriptAction, true);
        break;
    // Other alignments, such as middle or baseline, leave both marks as they stand.
    default:
        break;
    }
}

void TextEditMainWidget::updateButtonsOnce()
{
    if (!m_editor)
        return;
    const QTextCharFormat format = m_editor->currentCharFormat();
    // The alignment belongs to the paragraph and is asked of the editor; the other values come
    // from the one character format read above.
    alignmentChanged(int(m_editor->alignment()));
    fontChanged(format.font());
    // A format without a colour of its own yields an empty brush, whose colour is black, so the
    // button then shows black.
    colorChanged(format.foreground().color());
    verticalAlignmentChanged(format.verticalAlignment());
}

void TextEditMainWidget::followCursor()
{
    // Without editing there are no buttons to update, so the format is not even read.
    if (m_editable)
        updateButtonsOnce();
}

void TextEditMainWidget::onAnchorClicked(const QString& href)
{
    // A single click answers only to idea links; any other href is ignored here and opens on a
    // double click.
    if (const QUuid id = anchoredIdea(href); !id.isNull())
        emit anchorClicked(id);
}

void TextEditMainWidget::onAnchorDoubleClicked(const QString& href)
{
    // Anything not starting with "#" is opened as an outside link. "#" with an invalid id does
    // neither: it is not opened, and no signal is sent.
    if (!href.startsWith(QLatin1Char('#'))) {
        UIUtil::openLink(href);
        return;
    }
    if (const QUuid id = anchoredIdea(href); !id.isNull())
        emit anchorDoubleClicked(id);
}

void TextEditMainWidget::clipboardDataChanged()
{
    // The clipboard can change after fileClose has deleted the editor; pasting is then switched
    // off.
    if (m_pasteAction)
        m_pasteAction->setEnabled(m_editor && m_editor->canPasteFromClipboard());
}

void TextEditMainWidget::handleCopyAvailable(bool available)
{
    // These three need a selection. While the delete action is disabled its shortcut is off too,
    // so the Del key can still reach the editor and delete the next character.
    for (QAction* action : { m_copyAction, m_cutAction, m_deleteAction })
        if (action)
            action->setEnabled(available);
}

void TextEditMainWidget::handleUndoAvailable(bool available)
{
    if (m_undoAction)
        m_undoAction->setEnabled(available);
}

void TextEditMainWidget::handleRedoAvailable(bool available)
{
    if (m_redoAction)
        m_redoAction->setEnabled(available);
}

void TextEditMainWidget::linkToImage() {}

void TextEditMainWidget::linkToURL() {}

void TextEditMainWidget::setReadOnly(bool readOnly)
{
    // Returns early only if the flag and the editor both have the wanted state. If the editor
    // alone was made read-only elsewhere, setReadOnly(false) still goes through.
    if (!m_editor || (m_readOnly == readOnly && m_editor->isReadOnly() == readOnly))
        return;
    m_readOnly = readOnly;
    if (readOnly) {
        hideMenuBar();
        for (const ShownToolBar& entry : std::as_const(m_toolBars))
            if (entry.toolBar)
                entry.toolBar->hide();
    } else {
        if (m_useMenuBar)
            showMenuBar();
        // Each setting is asked anew, so a bar switched off meanwhile stays hidden and one
        // switched on appears. The menu bar follows the value read in the constructor.
        for (const ShownToolBar& entry : std::as_const(m_toolBars))
            if (entry.toolBar && entry.shown())
                entry.toolBar->show();
    }
    m_editor->setReadOnly(readOnly);
}

void TextEditMainWidget::handleFindClicked(const QString& text, int how)
{
    if (!m_editor)
        return;
    // how is a set of bits: 1 whole words, 2 match case, 4 forward, 8 mark all matches. A value of
    // 6 searches forward with matching case, and 1 searches backward for whole words.
    const bool wholeWords = how & 1;
    const bool matchCase = how & 2;
    const bool forward = how & 4;
    // Marking all matches wins over the direction: 12 marks them just as 8 does, and no single
    // match is searched for.
    if (how & 8) {
        UIUtil::highlightTextOccurrences(m_editor, text, matchCase, wholeWords, m_findTextColor,
                                         m_findBackgroundColor);
        return;
    }
    // The view moves only if something was found; otherwise it stays where it is.
    if (UIUtil::findInTextEdit(m_editor, text, matchCase, wholeWords, forward))
        m_editor->ensureCursorVisible();
}

void TextEditMainWidget::handleFindClearClicked()
{
    if (m_editor)
        UIUtil::clearExtraSelections(m_editor);
}

} // namespace Orbel::TextEditUI
