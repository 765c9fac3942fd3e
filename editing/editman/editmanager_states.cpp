// How the Edit commands follow the focused view: enabled, checked and
// current values, and each view's answer about the clipboard contents.
#include "editing/editman/editmanager.h"

#include "core/uiutil/colorhelpers.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/controls/liststyletoolbuttonmenu.h"
#include "widgets/controls/toolbuttonmenu.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>

namespace Orbel::EditMan {

namespace {

// Commands that were not built are null in EditManagerUI and are passed over here, so
// updateActions can list every command without testing which features are on.
void enable(QAction* action, bool on)
{
    if (action)
        action->setEnabled(on);
}

// Only a real change, so that the widgets raise no change signal in vain.
void enableIfChanged(QObject* object, bool on)
{
    // A null object fails both casts and is ignored. For a widget, isEnabled() also reflects its
    // parents, so a widget inside a disabled parent reads as off here even when its own switch is
    // on.
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (action->isEnabled() != on)
            action->setEnabled(on);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (widget->isEnabled() != on)
            widget->setEnabled(on);
    }
}

// A widget's own switch, whatever its parents say: a split button set to
// the state it has already would walk its entries for nothing.
bool ownEnabled(const QWidget* widget)
{
    // Qt sets this attribute when setEnabled(false) is called on the widget itself, not when only
    // a parent is disabled. In a disabled tool bar a button can therefore report isEnabled() false
    // while this function still returns true.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Compares the button's own switch, not its effective state, so refreshing under a disabled parent
// does not repeat a setEnabled(true) that has already been made.
void setOwnEnabled(QWidget* widget, bool on)
{
    if (widget && ownEnabled(widget) != on)
        widget->setEnabled(on);
}

// setChecked emits toggled on a real change but not triggered, so showing a view's state here does
// not count as the user choosing the command.
void check(QAction* action, bool on)
{
    if (action)
        action->setChecked(on);
}

// A new default action makes the button take over its text, icon and
// state, and lay itself out again.
void setDefaultActionIfChanged(QToolButton* button, QAction* action)
{
    // The button must exist, and the callers below return early when it does not. The action may
    // already be the default on most refreshes, in which case nothing is laid out again.
    if (button->defaultAction() != action)
        button->setDefaultAction(action);
}

} // namespace

// Both arguments may be null: without a tracked view the commands are switched off, and before the
// command set exists updateActions returns at once.
void EditManager::doUpdateButtons()
{
    updateActions(currentEditView(), m_ui.get());
}

// Works in a fixed order: ask the view what it allows, let a foreign lock overrule the answers,
// set the enabled states, then show the view's current values. The split buttons' own states are
// set once more at the very end. All flags start false, so a null view needs no separate branch
// for the enabled states.
void EditManager::updateActions(EditView* view, EditManagerUI* ui)
{
    if (!ui)
        return;
    bool copy = false, cut = false, paste = false, del = false, selectAll = false, unselectAll = false;
    bool textFormat = false, highlighter = false, charAlignment = false, horizontal = false, vertical = false;
    bool listStyle = false, addNote = false, nextNote = false, previousNote = false, structure = false;

    if (view) {
        copy = view->canCopy();
        cut = view->canCut();
        paste = view->canPaste();
        del = view->canDelete();
        selectAll = view->canSelectAll();
        unselectAll = view->hasSelection();
        listStyle = view->canSetListStyle();
        addNote = view->canAddNote();
        nextNote = view->hasNextNote();
        previousNote = view->hasPreviousNote();
        highlighter = view->canUseHighlighterPen();
        charAlignment = view->canSetCharVerticalAlignment();
        horizontal = view->canSetTextAlignment();
        vertical = view->canSetVerticalAlignment();
        const bool imageView = view->isImageView();
        // At this point unselectAll still holds the plain hasSelection() answer. Without a
        // selection, a view that is not an image view has nothing to copy, cut or delete, whatever
        // its can... methods said; an image view keeps its answers.
        if (!imageView && !unselectAll)
            copy = cut = del = false;
        textFormat = view->canFormatText();

        // Each view is asked once per clipboard contents.
        QObject* object = view == currentEditView() ? m_trackedView.object() : dynamic_cast<QObject*>(view);
        // The cache key is the view's QObject identity. A view that is no QObject gives null here
        // and is never asked. An entry is made only when the clipboard delivers data, so without
        // data the question is put again on the next refresh.
        if (object && !m_pasteCache.contains(object)) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr) {
                m_pasteCache.insert(object, view->canPasteMimeData(data));
                m_pasteCacheWatch.insert(object, connect(object, &QObject::destroyed, this,
                                                         [this, object] { forgetPasteAnswer(object); }));
            }
        }
        // Paste needs both canPaste() and a positive cached answer, and a missing entry counts as
        // no. Image views are asked and cached as well, but their paste state rests on canPaste()
        // alone.
        if (!imageView)
            paste = paste && object && m_pasteCache.value(object, false);
        structure = view->canShowParagraphStructure();
    }
    // Cleared for every refresh and set again further down only where the view reports state 1.
    // Any other state, or no view at all, leaves the three unchecked.
    check(ui->fontBold, false);
    check(ui->fontItalic, false);
    check(ui->fontUnderline, false);
    // Without a view the zoom keeps showing the last one.
    if (ui->imageZoomFactor && view) {
        // The cast cuts off the fraction instead of rounding: a factor of 1.256 becomes 125.6 and
        // is shown as 125%.
        const int percent = static_cast<int>(view->imageZoomFactor() * 100);
        ui->imageZoomFactor->setText(QString::number(percent) + QLatin1Char('%'));
    }
    bool textColor = textFormat;

    // The lock comes after the questions to the view, so the clipboard answer is cached even while
    // the document is locked. Moving to the next or previous note is left alone here, since those
    // two flags are not cleared.
    if (lockedByOther()) {
        copy = cut = paste = del = selectAll = unselectAll = false;
        textFormat = listStyle = addNote = charAlignment = horizontal = vertical = false;
        // These change the document too.
        textColor = highlighter = structure = false;
    }

    enable(ui->copy, copy);
    enable(ui->cut, cut);
    enable(ui->paste, paste);
    enable(ui->deleteAction, del);
    enable(ui->selectAll, selectAll);
    enable(ui->unselectAll, unselectAll);
    enableIfChanged(ui->fontSelection, textFormat);
    enableIfChanged(ui->fontSizes, textFormat);
    enableIfChanged(ui->fontBold, textFormat);
    enableIfChanged(ui->fontItalic, textFormat);
    enableIfChanged(ui->fontUnderline, textFormat);
    enable(ui->textFont, textFormat);
    enable(ui->fontIncrease, textFormat);
    enable(ui->fontDecrease, textFormat);
    enable(ui->textColor, textColor);
    // Highlighter pen and list style are switched through setButtonEnabled instead of setEnabled,
    // so the comparison with the button's own switch is made here rather than in setOwnEnabled.
    if (ui->highlighterPen && ownEnabled(ui->highlighterPen) != highlighter)
        ui->highlighterPen->setButtonEnabled(highlighter);
    enable(ui->superscript, charAlignment);
    enable(ui->subscript, charAlignment);
    if (ui->listStyleMenu && ownEnabled(ui->listStyleMenu) != listStyle)
        ui->listStyleMenu->setButtonEnabled(listStyle);
    enable(ui->alignLeft, horizontal);
    enable(ui->alignRight, horizontal);
    enable(ui->alignCenter, horizontal);
    enable(ui->alignJustify, horizontal);
    enable(ui->paragraphStructure, structure);
    enable(ui->alignTop, vertical);
    enable(ui->alignVCenter, vertical);
    enable(ui->alignBottom, vertical);
    // A split button takes its default command's state whenever that
    // command or the default changes, so the buttons' own states come last.
    auto enableButtons = [&] {
        setOwnEnabled(ui->superSubscriptMenu, charAlignment || vertical);
        setOwnEnabled(ui->horizontalAlignMenu, horizontal);
        setOwnEnabled(ui->verticalAlignMenu, vertical);
    };

    // Without a view there are no values to show: font, size, alignment and colour keep what the
    // last view displayed. The split buttons still need their states before leaving.
    if (!view) {
        enableButtons();
        return;
    }

    if (ui->fontSelection)
        updateFontComboBox(view->currentFontFamily());
    if (ui->fontSizes)
        updateFontSizeComboBox(view->currentFontPointSize());
    if (view->boldState() == 1)
        check(ui->fontBold, true);
    if (view->underlineState() == 1)
        check(ui->fontUnderline, true);
    if (view->italicState() == 1)
        check(ui->fontItalic, true);
    updateScriptButton(view->charVerticalAlignment());
    if (ui->listStyleMenu)
        ui->listStyleMenu->setStyle(view->listStyle());
    // Both calls get the same value, a combination of Qt alignment flags, and each looks only at
    // its own bits. For AlignRight | AlignTop (0x02 | 0x20 = 0x22) the first checks Right and the
    // second checks Top.
    updateHorizontalAlignmentButton(view->textAlignment());
    updateVerticalAlignmentButton(view->textAlignment());
    if (ui->textColor) {
        // The action paints a new icon for each colour it is given.
        const FormatValue<QColor> color = view->currentTextColor();
        // A colour not marked valid leaves the last one in the action.
        if (color.valid && ui->textColor->textColor() != color.value)
            ui->textColor->setTextColor(color.value);
    }
    enable(ui->addNote, addNote);
    enable(ui->nextNote, nextNote);
    enable(ui->previousNote, previousNote);
    if (ui->paragraphStructure)
        ui->paragraphStructure->setChecked(view->showParagraphStructure());
    // The updates above may have changed default actions, and with them the buttons' states, so
    // this has to stay the last step.
    enableButtons();
}

// Ends in one of four ways: the family is shown already, it is found in the list, it is appended,
// or, for an empty family, a blank entry is selected. An empty first request equals the initial
// m_fontRequest, so it goes straight to the blank entry without making a font.
void EditManager::updateFontComboBox(const QString& requested)
{
    QComboBox* box = m_ui ? m_ui->fontSelection.data() : nullptr;
    if (!box)
        return;
    // The same request as last time names the same family: no font made.
    if (requested != m_fontRequest) {
        m_fontRequest = requested;
        m_fontRequestFamily = requested.isEmpty() ? QString() : UIUtil::primaryFontFamily(QFont(requested));
    }
    const QString& family = m_fontRequestFamily;
    if (!family.isEmpty()) {
        // Shown already: no search of the whole list.
        if (box->currentIndex() >= 0 && box->currentText().compare(family, Qt::CaseInsensitive) == 0)
            return;
        // MatchFixedString ignores case, like the comparison above, so "arial" selects an existing
        // "Arial" instead of adding a second entry.
        const int found = box->findText(family, Qt::MatchFixedString);
        if (found >= 0) {
            box->setCurrentIndex(found);
            return;
        }
        // Removing the blank entry comes before appending, so that count() - 1 below is the new
        // family's index.
        const int empty = box->findText(QString(), Qt::MatchExactly);
        if (empty >= 0)
            box->removeItem(empty);
        box->addItem(family);
        box->setCurrentIndex(box->count() - 1);
        return;
    }
    // An existing blank entry is used again. It can still be there from earlier, because selecting
    // a family found in the list does not remove it.
    int empty = box->findText(QString(), Qt::MatchExactly);
    if (empty < 0) {
        box->addItem(QString());
        empty = box->count() - 1;
    }
    box->setCurrentIndex(empty);
}

// A size of -1 stands for the mixed size and is shown as an empty text. Sizes missing from the
// list are appended with their number as item data, and lookups go by that data, not by the text.
void EditManager::updateFontSizeComboBox(int size)
{
    QComboBox* box = m_ui ? m_ui->fontSizes.data() : nullptr;
    if (!box)
        return;
    // The empty entry of a mixed size is only ever appended, and goes
    // before another size is shown, so it can only be the last one: no
    // search of the list for it on every refresh.
    const int count = box->count();
    const bool unknownShown = count > 0 && box->itemData(count - 1).toInt() == -1;
    // The early return needs three things: the current entry has this size, the edit field shows
    // that entry's text, and no leftover -1 entry has to go. If the user typed "abc" while 12 is
    // current, the texts differ, so the method runs on and setEditText puts "12" back.
    const int current = box->currentIndex();
    if (current >= 0 && box->itemData(current).toInt() == size && box->currentText() == box->itemText(current)
        && (size == -1 || !unknownShown))
        return;
    if (size != -1) {
        const int unknown = box->findData(-1);
        if (unknown >= 0)
            box->removeItem(unknown);
    }
    // Looked up only after the removal, so the index fits the shortened list. With entries 8, 9,
    // 10 and -1 and a size of 11, the -1 entry goes, the search fails, and 11 is appended at index
    // 3.
    int index = box->findData(size);
    if (index < 0) {
        box->addItem(size == -1 ? QString() : QString::number(size), size);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
    // An editable box may still show a refused typed text.
    box->setEditText(box->itemText(index));
}

// 1 means superscript and 2 subscript, as in QTextCharFormat. Any other value unchecks both, and
// the button then falls back to showing superscript: 0 gives an unchecked superscript as the
// default action.
void EditManager::updateScriptButton(int alignment)
{
    EditManagerUI* ui = m_ui.get();
    if (!ui || !ui->superSubscriptMenu || !ui->superscript || !ui->subscript)
        return;
    ui->superscript->setChecked(alignment == 1);
    ui->subscript->setChecked(alignment == 2);
    setDefaultActionIfChanged(ui->superSubscriptMenu, alignment == 2 ? ui->subscript.data() : ui->superscript.data());
}

void EditManager::updateHorizontalAlignmentButton(int alignment)
{
    EditManagerUI* ui = m_ui.get();
    if (!ui || !ui->horizontalAlignMenu || !ui->alignLeft || !ui->alignCenter || !ui->alignRight
        || !ui->alignJustify)
        return;
    // Left is only the fallback picture: when no horizontal bit is set, the button shows Left
    // while all four actions are unchecked. Should several bits be set, each of their actions is
    // checked and the last one in the table becomes the default.
    QAction* chosen = ui->alignLeft;
    const std::pair<QAction*, int> order[] = {{ui->alignLeft, Qt::AlignLeft},
                                              {ui->alignCenter, Qt::AlignHCenter},
                                              {ui->alignRight, Qt::AlignRight},
                                              {ui->alignJustify, Qt::AlignJustify}};
    for (const auto& [action, flag] : order) {
        const bool on = (alignment & flag) != 0;
        action->setChecked(on);
        if (on)
            chosen = action;
    }
    setDefaultActionIfChanged(ui->horizontalAlignMenu, chosen);
}

void EditManager::updateVerticalAlignmentButton(int alignment)
{
    EditManagerUI* ui = m_ui.get();
    if (!ui || !ui->verticalAlignMenu || !ui->alignTop || !ui->alignVCenter || !ui->alignBottom
        || !ui->alignJustify)
        return;
    // The same walk over the vertical bits, with Top as the unchecked fallback. AlignVCenter |
    // AlignHCenter (0x80 | 0x04 = 0x84) matches only the VCenter row here, since the horizontal
    // bit is in none of the three.
    QAction* chosen = ui->alignTop;
    const std::pair<QAction*, int> order[] = {
        {ui->alignTop, Qt::AlignTop}, {ui->alignVCenter, Qt::AlignVCenter}, {ui->alignBottom, Qt::AlignBottom}};
    for (const auto& [action, flag] : order) {
        const bool on = (alignment & flag) != 0;
        action->setChecked(on);
        if (on)
            chosen = action;
    }
    setDefaultActionIfChanged(ui->verticalAlignMenu, chosen);
}

} // namespace Orbel::EditMan
