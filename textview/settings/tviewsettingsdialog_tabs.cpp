// The text view settings page's titles and numbering, its macro help, and
// its editor colours and paragraph structure tabs.
#include "core/uiutil/valuetext.h"
#include "editing/docui/textedithighlighter.h"
#include "model/settings/documentsettings.h"
#include "textview/settings/fontlistitem.h"
#include "textview/settings/tviewsettingsdialog.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/dialogs/longmessagedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>

namespace Orbel::TViewSettingsUI {

// --- Levels and enable rules -------------------------------------------------------------------

void TViewSettingsDialog::showLevelName(QLabel* label, int level) const
{
    // Named from the list as last loaded or stored, not from the fields
    // being typed into.
    const QStringList& names = m_work.levelTypes;
    // Levels count from 1 and list positions from 0, hence the minus one. A level beyond the list
    // takes the last name: with five names, level 7 reads at(4). Level 0 would ask for at(-1), so
    // callers must pass a level above 0. An empty list clears the label.
    label->setText(names.isEmpty() ? QString() : names.at(qMin(level, int(names.size())) - 1));
}

void TViewSettingsDialog::ideaTitlesMaxLevelChanged(int level)
{
    // Label numbers can't go deeper than the titles that carry them. Lowering the maximum also
    // pulls down a larger current value: with labels at 5 and titles set to 3, labels become 3.
    // Raising the titles again lifts only the limit and doesn't bring back the 5.
    labelNumberMaxLevelSpinBox->setMaximum(level);
    // Level 0 has no name to show, so the label keeps its previous text.
    if (level > 0)
        showLevelName(ideaTitlesMaxLevelTypeLabel, level);
}

void TViewSettingsDialog::labelNumberMaxLevelChanged(int level)
{
    // Same guard as for the titles: showLevelName() can't take level 0.
    if (level > 0)
        showLevelName(labelNumberMaxLevelTypeLabel, level);
}

// Changes only whether the dependent widgets can be used; their values and check marks stay, so
// switching titles off and on again loses no choice. This rule and applyLabelNumbersRule() both
// set the state of the label number level widgets, so whichever runs last decides it.
void TViewSettingsDialog::applyTitlesRule()
{
    const bool on = includeIdeaTitlesCheckBox->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{ ideaTitlesMaxLevelTextLabel, ideaTitlesMaxLevelSpinBox,
                                                            includeLabelNumbersCheckBox, labelNumberMaxLevelTextLabel,
                                                            labelNumberMaxLevelSpinBox, ideaTitlesColorsButtonGroup })
        widget->setEnabled(on);
}

void TViewSettingsDialog::applyLabelNumbersRule()
{
    const bool on = includeLabelNumbersCheckBox->isChecked();
    labelNumberMaxLevelTextLabel->setEnabled(on);
    labelNumberMaxLevelSpinBox->setEnabled(on);
}

void TViewSettingsDialog::applyColorsInTitlesRule()
{
    // The text and fill options refine the colour option and can be changed only while it is
    // checked. Their own check marks are kept while they are disabled.
    const bool on = useIdeasColorCheckBox->isChecked();
    useIdeasTextColorCheckBox->setEnabled(on);
    useIdeasFillColorCheckBox->setEnabled(on);
}

void TViewSettingsDialog::includeIdeaTitlesClicked()
{
    applyTitlesRule();
}

void TViewSettingsDialog::includeLabelNumbersClicked()
{
    applyLabelNumbersRule();
}

void TViewSettingsDialog::ideaTitlesUseColorClicked()
{
    applyColorsInTitlesRule();
}

// Rebuilds the list from the names and selects the level held in the working copy. Each entry
// carries its level, counted from 1, as item data, so the selection goes by level and not by list
// position.
void TViewSettingsDialog::fillPageBreakLevelCB(const QStringList& names)
{
    pageBreakLevelCB->clear();
    for (int i = 0; i < names.size(); ++i)
        pageBreakLevelCB->addItem(names.at(i), i + 1);
    // With a page break level of 3 this finds the third entry, index 2. A level without an entry,
    // such as the 0 held before the first load, gives -1 and leaves the box with no selection.
    pageBreakLevelCB->setCurrentIndex(pageBreakLevelCB->findData(m_work.pageBreakLevel));
}

// The text argument is ignored because it holds just the one edited name, while the list needs all
// of them. They are read again from the fields, in level order.
void TViewSettingsDialog::documentLevelNomenclatureChanged(const QString&)
{
    // Once the names are being edited every level may take page breaks.
    QStringList names;
    for (QLineEdit* edit : levelNameEdits())
        names << edit->text();
    fillPageBreakLevelCB(names);
}

// --- Numbering ---------------------------------------------------------------------------------

void TViewSettingsDialog::levelStyleActivated(int level, int index)
{
    // The numbering must change first, since updatePresetStyle() compares its keys with the
    // presets. The combo index is used directly as the style value, so the order of the combo
    // entries must match the style numbers.
    m_numbering.setLevelStyle(level, index);
    updatePresetStyle();
}

// Numbering levels count from 0, unlike the level spin boxes: h1 passes 0 and h9 passes 8.
void TViewSettingsDialog::h1CBactivated(int index) { levelStyleActivated(0, index); }
void TViewSettingsDialog::h2CBactivated(int index) { levelStyleActivated(1, index); }
void TViewSettingsDialog::h3CBactivated(int index) { levelStyleActivated(2, index); }
void TViewSettingsDialog::h4CBactivated(int index) { levelStyleActivated(3, index); }
void TViewSettingsDialog::h5CBactivated(int index) { levelStyleActivated(4, index); }
void TViewSettingsDialog::h6CBactivated(int index) { levelStyleActivated(5, index); }
void TViewSettingsDialog::h7CBactivated(int index) { levelStyleActivated(6, index); }
void TViewSettingsDialog::h8CBactivated(int index) { levelStyleActivated(7, index); }
void TViewSettingsDialog::h9CBactivated(int index) { levelStyleActivated(8, index); }

void TViewSettingsDialog::useEntireNumberClicked()
{
    // The preset box isn't refreshed here: presets are matched by the level keys alone, and this
    // option isn't set through them.
    m_numbering.setAllLevels(useEntireNumberCB->isChecked());
}

void TViewSettingsDialog::presetStyleSelected(int index)
{
    // "custom" (the last entry) applies nothing.
    if (index < 0 || index >= m_presetNames.size() - 1)
        return;
    // Just the first 18 characters of the entry are given to the parser; the rest of the name
    // isn't passed on. The level combos and the check box are then set from the parsed result, so
    // they show what the preset stands for.
    m_numbering.parse(m_presetNames.at(index).left(18));
    updateNumberingWidgets();
}

// Copies m_numbering into the widgets, the reverse of levelStyleActivated(). levelCombos() must
// return the boxes in level order, because the position in that list is the level. Setting an
// index from code doesn't emit the combo's activated() signal, which is reserved for a choice by
// the user.
void TViewSettingsDialog::updateNumberingWidgets()
{
    const QList<QComboBox*> combos = levelCombos();
    for (int level = 0; level < combos.size(); ++level)
        combos.at(level)->setCurrentIndex(m_numbering.levelStyle(level));
    useEntireNumberCB->setChecked(m_numbering.allLevels());
}

// Finds the preset that matches the current level styles and shows it, so a manual change to one
// level moves the box to another preset or to "custom".
void TViewSettingsDialog::updatePresetStyle()
{
    const QString keys = m_numbering.levelKeys();
    int current = -1;
    for (int i = 0; i < m_presetNames.size(); ++i) {
        // The comparison uses 17 characters, one fewer than presetStyleSelected() parses. The loop
        // doesn't stop at a match, so of two presets with equal keys the later one is shown.
        if (m_presetNames.at(i).left(17) == keys)
            current = i;
    }
    // Without a match the last entry, "custom", is shown: with five entries, -1 becomes index 4.
    presetStyleCB->setCurrentIndex(current >= 0 ? current : int(m_presetNames.size()) - 1);
}

// --- Macro help --------------------------------------------------------------------------------

void TViewSettingsDialog::showInTextDirectRefMacroHelp()
{
    // The table is opened in the first translated piece and closed after the rows, so a
    // translation has to keep its tags for the rows to stay inside. The names between percent
    // signs are shown literally and must not be translated.
    const QString text =
        tr("<br>The in-text reference style is a macro which is used when you refer to sections of your own "
           "document. Reference enclosed in brackets are called \"indirect\", otherwise they are called "
           "\"direct\".<br><br>\nExample for direct reference: \"As discussed in [ideatitle] we have observed "
           "...\"<br>\nExample for indirect reference: \"We have observed an increase in wealth ([ideatitle]) but in "
           "addition...\"<br>\n<br>\nThe following values can be used in the macro:<br><table>\n"
           "<tr><td>Variable</td><td>Value</td>\n")
        + tr("<tr><td>%leveltype%</td><td>Level Type (e.g. Chapter, Section, etc..)</td></tr>\n")
        + tr("<tr><td>%fullid%</td><td>Section identifier (e.g 2.3.1)</td></tr>\n")
        + tr("<tr><td>%title%</td><td>Section title</td></tr>\n") + QStringLiteral("<br>")
        + QStringLiteral("</table>") + Orbel::Document::DocumentSettings::htmlTagsHelpText();
    const QString title = tr("In-Text Reference Macro");
    Orbel::UIUtil::LongMessageDialogImpl::showMessage(this, QMessageBox::NoIcon, title, title, text, QString(),
                                                       QMessageBox::Ok, QMessageBox::Ok);
}

void TViewSettingsDialog::showHelpHeaderFooter()
{
    // The example's tags are written as entities so that the reader sees them instead of their
    // effect. tr() replaces %n only when it is given a count, so %nopages% comes through
    // unchanged. The html and body tags opened in the first piece are closed after the shared tag
    // help.
    const QString text =
        tr("<html><body>The header/footer macros allow you to define the text to be used when printing headers and "
           "footers. To change the font and colour see the <b>Text Style</b> tab in the document settings. The "
           "<b>Left</b>, <b>Centre</b> and <b>Right</b> fields are printed justified to the left, centre and right. "
           "You can use variables that depend on your document and the position of the header and footer in your "
           "text. Example \"&lt;i&gt;'Page %pageno% of %nopages%'&lt;/i&gt;\"<br><br>The following values can be "
           "used in the macro:<br><table>\n<tr><td>Variable</td><td>Value</td>\n")
        + tr("<tr><td>%author%</td><td>The name in the <b>Author</b> field in Document->Properties</td></tr>\n")
        + tr("<tr><td>%title%</td><td>The name in the <b>Title</b> field in Document->Properties</td></tr>\n")
        + tr("<tr><td>%pageno%</td><td>The current page number.</td></tr>\n")
        + tr("<tr><td>%nopages%</td><td>The total number of pages.</td></tr>\n")
        + tr("<tr><td>%chapterid%</td><td>The current chapter identifier (i.e. the number).</td></tr>\n")
        + tr("<tr><td>%chaptertitle%</td><td>The current chapter title.</td></tr>\n") + tr("</table><br>\n")
        + Orbel::Document::DocumentSettings::htmlTagsHelpText() + QStringLiteral("</body></html>\n");
    Orbel::UIUtil::LongMessageDialogImpl::showMessage(this, QMessageBox::NoIcon, tr("Header/Footer Macros"),
                                                       tr("Header/Footer Macro Description"), text, QString(),
                                                       QMessageBox::Ok, QMessageBox::Ok);
}

// --- Editor colours ----------------------------------------------------------------------------

void TViewSettingsDialog::chooseBackgroundColor()
{
    // The chosen colour comes back through the named slot, not as a return value. The slot is
    // given as a string that is checked only at run time, so renaming a setter or changing its
    // parameters means changing this text too. The other colour choosers work the same way.
    Orbel::UIUtil::openColorDialog(this, tr("Set Background Color"), m_work.background, this,
                                   SLOT(setBackgroundColor(QColor)));
}

void TViewSettingsDialog::chooseSelectionBackgroundColor()
{
    Orbel::UIUtil::openColorDialog(this, tr("Set Selection Background Color"), m_work.selectionBackground, this,
                                   SLOT(setSelectionBackgroundColor(QColor)));
}

void TViewSettingsDialog::chooseSelectionTextColor()
{
    Orbel::UIUtil::openColorDialog(this, tr("Set Selected Text Color"), m_work.selectionText, this,
                                   SLOT(setSelectionTextColor(QColor)));
}

void TViewSettingsDialog::chooseFindBackgroundColor()
{
    Orbel::UIUtil::openColorDialog(this, tr("Set Find Background Color"), m_work.findBackground, this,
                                   SLOT(setFindBackgroundColor(QColor)));
}

void TViewSettingsDialog::chooseFindTextColor()
{
    Orbel::UIUtil::openColorDialog(this, tr("Set Find Text Color"), m_work.findText, this,
                                   SLOT(setFindTextColor(QColor)));
}

void TViewSettingsDialog::chooseBrokenLinkColorClicked()
{
    Orbel::UIUtil::openColorDialog(this, tr("Select Broken Link Background Color"), m_work.brokenLink, this,
                                   SLOT(setBrokenLinkColor(QColor)));
}

void TViewSettingsDialog::chooseTopicColorClicked()
{
    // Positions in elementColors are fixed: 0 topic sentence, 1 main argument, 2 conclusion. The
    // example highlighter uses the same numbers.
    Orbel::UIUtil::openColorDialog(this, tr("Select Topic Sentence Background Color"), m_work.elementColors[0], this,
                                   SLOT(setTopicColor(QColor)));
}

void TViewSettingsDialog::chooseMainArgumentColorClicked()
{
    Orbel::UIUtil::openColorDialog(this, tr("Select Main Argument Background Color"), m_work.elementColors[1], this,
                                   SLOT(setMainArgumentColor(QColor)));
}

void TViewSettingsDialog::chooseConclusionColorClicked()
{
    Orbel::UIUtil::openColorDialog(this, tr("Select Conclusion Background Color"), m_work.elementColors[2], this,
                                   SLOT(setConclusionColor(QColor)));
}

void TViewSettingsDialog::setBackgroundColor(const QColor& color)
{
    // Stored before the examples are refreshed, because both refresh methods read the colours from
    // the working copy and not from the argument.
    m_work.background = color;
    showColor(backgroundColorTL, color);
    updateParagraphStructureExample();
    updateColorExample();
}

void TViewSettingsDialog::setSelectionBackgroundColor(const QColor& color)
{
    m_work.selectionBackground = color;
    showColor(selectionBackgroundColorTL, color);
    // The page's style sheet contains only the background, so once it is in place this call ends
    // early for a selection or find colour. The visible change comes from updateColorExample().
    updateParagraphStructureExample();
    updateColorExample();
}

void TViewSettingsDialog::setSelectionTextColor(const QColor& color)
{
    m_work.selectionText = color;
    showColor(selectionTextColorTL, color);
    updateParagraphStructureExample();
    updateColorExample();
}

void TViewSettingsDialog::setFindBackgroundColor(const QColor& color)
{
    m_work.findBackground = color;
    showColor(findBackgroundColorTL, color);
    updateParagraphStructureExample();
    updateColorExample();
}

void TViewSettingsDialog::setFindTextColor(const QColor& color)
{
    m_work.findText = color;
    showColor(findTextColorTL, color);
    updateParagraphStructureExample();
    updateColorExample();
}

void TViewSettingsDialog::setBrokenLinkColor(const QColor& color)
{
    // An invalid colour is ignored, so the previous colour stays in the working copy, the swatch
    // and the example.
    if (!color.isValid())
        return;
    // Kept in the working copy like every other choice: only a store
    // writes it into the style, so Cancel keeps the style as it was.
    m_work.brokenLink = color;
    showColor(brokenLinkColorTL, color);
    // Element 3 follows the three structure elements. updateParagraphStructureExample() passes on
    // just 0 to 2, so the broken link colour has to be handed over here. The pointer turns null by
    // itself if the highlighter is deleted.
    if (m_exampleHighlighter)
        m_exampleHighlighter->setElementColor(3, color);
}

void TViewSettingsDialog::updateColorExample()
{
    // The two phrases below are looked up inside this sentence. A translation must therefore
    // contain both translated phrases word for word, or the example shows no selected or found
    // text.
    const QString example = tr("This is an example text which shows the color scheme for normal text, selected text "
                               "and text found using the find tool.");
    const QString selected = tr("selected text");
    const QString found = tr("text found");
    // Without a valid background the sheet isn't touched, and the text and marks are still
    // rebuilt.
    if (m_work.background.isValid()) {
        textEditExampleTE->setStyleSheet(
            QStringLiteral("QTextEdit { background-color: %1; selection-background-color: %2; selection-color: %3;}")
                .arg(Orbel::UIUtil::colorToString(m_work.background),
                     Orbel::UIUtil::colorToString(m_work.selectionBackground),
                     Orbel::UIUtil::colorToString(m_work.selectionText)));
    }
    // Replacing the text must come before the searches, since cursors into the old text would not
    // mark the new one.
    textEditExampleTE->setPlainText(example);

    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* text = textEditExampleTE->document();
    // Each search continues behind the previous hit and a null cursor ends the loop. The English
    // sentence contains the phrase once and so gives one mark.
    for (QTextCursor hit = text->find(found); !hit.isNull(); hit = text->find(found, hit)) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = hit;
        mark.format.setBackground(m_work.findBackground);
        mark.format.setForeground(m_work.findText);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    // Replaces the whole list, so marks from an earlier call don't pile up.
    textEditExampleTE->setExtraSelections(marks);
    // The search runs forward from the cursor, so it has to start at the beginning. The hit
    // becomes the real selection, drawn in the sheet's selection colours, while the find marks are
    // extra selections; both can therefore be seen at once.
    textEditExampleTE->moveCursor(QTextCursor::Start);
    textEditExampleTE->find(selected);
}

// --- Paragraph structure -----------------------------------------------------------------------

void TViewSettingsDialog::updateParagraphStructureExample()
{
    // Brings the example highlighter in line with the working copy. This comes before the
    // background check, so it happens even when no paper colour is known yet.
    if (m_exampleHighlighter) {
        m_exampleHighlighter->setParagraphStructureEnabled(m_work.showStructure);
        m_exampleHighlighter->setStyle(m_work.structureStyle);
        for (int element = 0; element < 3; ++element)
            m_exampleHighlighter->setElementColor(element, m_work.elementColors[element]);
    }
    // No paper colour before the first load: the examples keep the
    // platform's colours.
    if (!paragraphStructureExampleTE || !m_work.background.isValid())
        return;
    QPalette paper = palette();
    // The disabled group keeps its own base colour.
    paper.setColor(QPalette::Active, QPalette::Base, m_work.background);
    paper.setColor(QPalette::Inactive, QPalette::Base, m_work.background);
    setPalette(paper);
    const QString sheet =
        QStringLiteral("QTextEdit { background-color: %1}").arg(Orbel::UIUtil::colorToString(m_work.background));
    // Setting a sheet restyles the page and its children, so an unchanged one is skipped. The
    // comparison covers the page's entire sheet, and the call below replaces all of it: rules
    // added to the page elsewhere would be lost.
    if (sheet == styleSheet())
        return;
    setStyleSheet(sheet);
    // A new style sheet gives the children back the palettes they had before
    // any sheet: the sample's text colour is shown again.
    if (FontListItem* row = currentFontListItem())
        currentFontListItemChanged(row);
}

void TViewSettingsDialog::setParagraphStructureColorsEnabled(bool on)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{ topicColorTL, chooseTopicColorPB, mainArgumentColorTL,
                                                            chooseMainArgumentColorPB, conclusionColorTL,
                                                            chooseConclusionColorPB })
        widget->setEnabled(on);
}

void TViewSettingsDialog::showParagraphStructureClicked()
{
    // The click acts on the widgets and the example; m_work.showStructure isn't changed here.
    const bool on = showParagraphStructureCB->isChecked();
    paragraphStructureStyleCB->setEnabled(on);
    for (QPushButton* button : { chooseTopicColorPB, chooseMainArgumentColorPB, chooseConclusionColorPB })
        button->setEnabled(on);
    if (m_exampleHighlighter)
        m_exampleHighlighter->setParagraphStructureEnabled(on);
}

void TViewSettingsDialog::paragraphStructureStyleActivated(int index)
{
    // The style code is kept in the item data, so entries may be reordered freely, unlike those of
    // the level combos. An index without data gives 0.
    const int code = paragraphStructureStyleCB->itemData(index).toInt();
    // The dash-dot underline has no colours of its own.
    setParagraphStructureColorsEnabled(code != 4);
    if (m_exampleHighlighter)
        m_exampleHighlighter->setStyle(code);
}

void TViewSettingsDialog::setTopicColor(const QColor& color)
{
    if (!color.isValid())
        return;
    // Only this element's colour goes to the highlighter. The paper colour doesn't depend on it,
    // so the full refresh of the example isn't needed.
    m_work.elementColors[0] = color;
    showColor(topicColorTL, color);
    if (m_exampleHighlighter)
        m_exampleHighlighter->setElementColor(0, color);
}

void TViewSettingsDialog::setMainArgumentColor(const QColor& color)
{
    if (!color.isValid())
        return;
    // Position 1 must be the same here, in the highlighter call and in
    // chooseMainArgumentColorClicked(), or the dialog would open with another element's colour.
    m_work.elementColors[1] = color;
    showColor(mainArgumentColorTL, color);
    if (m_exampleHighlighter)
        m_exampleHighlighter->setElementColor(1, color);
}

void TViewSettingsDialog::setConclusionColor(const QColor& color)
{
    if (!color.isValid())
        return;
    // The last of the three array positions; the highlighter's next number, 3, belongs to the
    // broken link colour, which has its own field.
    m_work.elementColors[2] = color;
    showColor(conclusionColorTL, color);
    if (m_exampleHighlighter)
        m_exampleHighlighter->setElementColor(2, color);
}

} // namespace Orbel::TViewSettingsUI
