/*
 * Runs the text view page of the document settings. readStyle() takes a style into the working
 * copy m_work, the numbering object and the font rows, and updateWidgets() shows the result; on a
 * store, readWidgets() gathers the controls and writeStyle() writes everything out. readWidgets()
 * leaves the colours, the numbering and the rows alone, so whatever changes one of those must
 * change the held value directly. The font list works through its current row: the detail fields
 * show that row, and a chosen font or colour goes into it and reaches the style with the next
 * store.
 */
#include "textview/settings/tviewsettingsdialog.h"

#include "core/features/featuremanager.h"
#include "core/global/enums.h"
#include "core/util/numberstyle.h"
#include "editing/docui/textedithighlighter.h"
#include "media/markup/htmlcleanup.h"
#include "model/document/documentobj.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "textview/settings/fontlistitem.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/fit/fonttexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>
#include <utility>

namespace Orbel::TViewSettingsUI {

using Orbel::Document::TextViewStyle;

namespace {

// With no feature manager present, a feature counts as off.
bool featureOn(int feature)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

// Fits the column to its contents and adds 20 pixels of air, so contents 80 wide give a column of
// 100. Fitting first keeps the extra from piling up when the same column is widened again.
void widenColumn(QTreeWidget* tree, int column)
{
    tree->resizeColumnToContents(column);
    tree->setColumnWidth(column, tree->columnWidth(column) + 20);
}

} // namespace

TViewSettingsDialog::TViewSettingsDialog(Orbel::Document::DocumentObj* document,
                                         Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent,
                                         const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , SettingsSubDialog(document, host)
{
    if (name)
        setObjectName(QLatin1String(name));
    setupUi(this);
    // Lets the page be scrolled by dragging a finger. The gesture is grabbed on the viewport, the
    // widget of a scroll area that receives the touches.
    QScroller::grabGesture(scrollArea->viewport(), QScroller::TouchGesture);

    connect(useIdeasColorCheckBox, &QCheckBox::clicked, this, &TViewSettingsDialog::ideaTitlesUseColorClicked);
    // Unlike clicked(), valueChanged() is also sent when code sets a new value, so these two slots
    // can run in the middle of updateWidgets().
    connect(ideaTitlesMaxLevelSpinBox, &QSpinBox::valueChanged, this, &TViewSettingsDialog::ideaTitlesMaxLevelChanged);
    connect(labelNumberMaxLevelSpinBox, &QSpinBox::valueChanged, this,
            &TViewSettingsDialog::labelNumberMaxLevelChanged);
    connect(includeLabelNumbersCheckBox, &QCheckBox::clicked, this, &TViewSettingsDialog::includeLabelNumbersClicked);
    connect(includeIdeaTitlesCheckBox, &QCheckBox::clicked, this, &TViewSettingsDialog::includeIdeaTitlesClicked);
    connect(chooseBackgroundColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseBackgroundColor);
    connect(chooseSelectionBackgroundColorPB, &QPushButton::clicked, this,
            &TViewSettingsDialog::chooseSelectionBackgroundColor);
    connect(chooseSelectionTextColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseSelectionTextColor);
    connect(chooseFindBackgroundColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseFindBackgroundColor);
    connect(chooseFindTextColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseFindTextColor);
    connect(fontListView, &QTreeWidget::currentItemChanged, this, &TViewSettingsDialog::currentFontListItemChanged);
    connect(chooseItemFontPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseItemFontClicked);
    connect(chooseItemColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseItemColorClicked);
    // textEdited() reports typing but not setText(), so filling the names in updateWidgets() does
    // not run this slot.
    for (QLineEdit* edit : levelNameEdits())
        connect(edit, &QLineEdit::textEdited, this, &TViewSettingsDialog::documentLevelNomenclatureChanged);

    // The rows and the example font need a style; without a document a new
    // one stands in, and the working copy stays empty.
    std::unique_ptr<TextViewStyle> standIn;
    const TextViewStyle* style = documentStyle();
    if (!style) {
        standIn = std::make_unique<TextViewStyle>();
        style = standIn.get();
    }
    buildFontList(style);

    const QStringList examples = Orbel::Util::numberStyleStringList();
    const QList<QComboBox*> combos = levelCombos();
    using Activated = void (TViewSettingsDialog::*)(int);
    // handlers[i] belongs to combos.at(i), so this array and levelCombos() must keep the same
    // order and length: index 0 is level 1 and index 8 is level 9.
    const Activated handlers[] = { &TViewSettingsDialog::h1CBactivated, &TViewSettingsDialog::h2CBactivated,
                                   &TViewSettingsDialog::h3CBactivated, &TViewSettingsDialog::h4CBactivated,
                                   &TViewSettingsDialog::h5CBactivated, &TViewSettingsDialog::h6CBactivated,
                                   &TViewSettingsDialog::h7CBactivated, &TViewSettingsDialog::h8CBactivated,
                                   &TViewSettingsDialog::h9CBactivated };
    for (int i = 0; i < combos.size(); ++i) {
        combos.at(i)->addItems(examples);
        connect(combos.at(i), &QComboBox::activated, this, handlers[i]);
    }
    connect(useEntireNumberCB, &QCheckBox::clicked, this, &TViewSettingsDialog::useEntireNumberClicked);

    // The first 18 characters of a preset are the numbering it applies.
    m_presetNames = { tr("1.1.1.1.1.1.1.1.1. (numeric)"),    tr("I.A.i.a.1.1.1.1.1. (american)"),
                      tr("a.a.a.a.a.a.a.a.a. (alpha)"),      tr("A.A.A.A.A.A.A.A.A. (ALPHA upper)"),
                      tr("I.I.I.I.I.I.I.I.I. (Roman upper)"), tr("i.i.i.i.i.i.i.i.i. (Roman lower)"),
                      tr("custom") };
    // A level takes two characters in a preset name, a sign and a dot, which makes 18 for nine
    // levels. A translation may change the words in brackets but has to keep those characters. The
    // last entry, "custom", has no numbering in front.
    presetStyleCB->addItems(m_presetNames);
    connect(presetStyleCB, &QComboBox::activated, this, &TViewSettingsDialog::presetStyleSelected);

    if (featureOn(FeatureMan::Features::ShowParagraphStructure)) {
        // The kind goes in as item data, since updateWidgets() and readWidgets() look items up by
        // kind and not by position.
        for (const int kind : Orbel::Global::Enums::highlightKinds())
            paragraphStructureStyleCB->addItem(QIcon(), Orbel::Global::Enums::highlightKindText(kind), kind);
    } else {
        // removeTab() takes the tab away without deleting its page, so the widgets on it stay
        // valid for the code that goes on using them.
        tabWidget->removeTab(tabWidget->indexOf(paragraphStructurePage));
    }
    connect(showParagraphStructureCB, &QCheckBox::clicked, this, &TViewSettingsDialog::showParagraphStructureClicked);
    connect(paragraphStructureStyleCB, &QComboBox::activated, this,
            &TViewSettingsDialog::paragraphStructureStyleActivated);
    connect(chooseTopicColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseTopicColorClicked);
    connect(chooseMainArgumentColorPB, &QPushButton::clicked, this,
            &TViewSettingsDialog::chooseMainArgumentColorClicked);
    connect(chooseConclusionColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseConclusionColorClicked);

    m_exampleHighlighter = new Orbel::DocUI::TextEditHighlighter(paragraphStructureExampleTE);
    m_exampleHighlighter->setParagraphStructureEnabled(true);
    // Link and spelling checks are turned off so that their marks do not mix with those of the
    // paragraph structure in the example.
    m_exampleHighlighter->setLinkCheckEnabled(false);
    m_exampleHighlighter->setSpellCheckEnabled(false);
    // The placeholder takes the CSS for the style's text font. Both paragraphs have a topic
    // sentence, two sentences of main argument and a conclusion, so the three elements that have a
    // colour occur in each of them.
    paragraphStructureExampleTE->setHtml(
        tr("<html><body style=\"%1\" ><p>This is a topic sentence. This is the main argument. There is another "
           "sentence in the main argument. This is the conclusion, leading to the next paragraph.</p><p>This is the "
           "next topic sentence. This is the main argument for this topic. There is another sentence in the main "
           "argument. This is the conclusion.</p></body></html>")
            .arg(Orbel::UIUtil::cssFontDeclarations(style->textViewTextFont())));

    if (featureOn(FeatureMan::Features::AddInTextReferences)) {
        connect(inTextDirectRefMacroHelpPB, &QPushButton::clicked, this,
                &TViewSettingsDialog::showInTextDirectRefMacroHelp);
        connect(inTextIndirectRefMacroHelpPB, &QPushButton::clicked, this,
                &TViewSettingsDialog::showInTextDirectRefMacroHelp);
    } else {
        // The hidden macro fields are still filled by updateWidgets() and read by readWidgets(),
        // so a store keeps the macros that were loaded. The same holds for the header and footer
        // fields hidden below.
        inTextReferencesGB->hide();
    }
    connect(chooseBrokenLinkColorPB, &QPushButton::clicked, this, &TViewSettingsDialog::chooseBrokenLinkColorClicked);
    // toggled() also follows setChecked(), but it is sent just when the state changes;
    // updateWidgets() therefore sets the enabled state of the level combo itself as well.
    connect(insertPageBreakCB, &QCheckBox::toggled, pageBreakLevelCB, &QComboBox::setEnabled);
    if (featureOn(FeatureMan::Features::HeaderFooter))
        connect(helpHeaderFooterPB, &QPushButton::clicked, this, &TViewSettingsDialog::showHelpHeaderFooter);
    else
        headerFooterGB->hide();

    if (const TextViewStyle* own = documentStyle())
        readStyle(*own);
    updateWidgets();
}

TViewSettingsDialog::~TViewSettingsDialog() = default;

Orbel::DocUI::TextEditHighlighter* TViewSettingsDialog::exampleHighlighter() const
{
    return m_exampleHighlighter;
}

// Fills the label with a pixmap of its present size. An invalid colour, meaning none has been set,
// shows as transparent instead of as black.
void TViewSettingsDialog::showColor(QLabel* swatch, const QColor& color)
{
    QPixmap pixmap(swatch->size());
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    swatch->setPixmap(pixmap);
}

// Gives null if the document, its settings or the style is missing, so callers have to check the
// result.
TextViewStyle* TViewSettingsDialog::documentStyle() const
{
    if (!document())
        return nullptr;
    const Orbel::Document::DocumentSettings* settings = document()->documentSettings();
    return settings ? settings->textViewStyle() : nullptr;
}

QString TViewSettingsDialog::helpPage() const
{
    return tr("document_settings.html", "the html page to be shown for document settings");
}

// A negative index, such as the -1 Qt uses for "not found", leaves the current tab as it is.
void TViewSettingsDialog::setCurrentTab(int index)
{
    if (index >= 0)
        tabWidget->setCurrentIndex(index);
}

// The order carries meaning: index i stands for heading level i + 1, and the constructor pairs its
// handlers with the combos by that index.
QList<QComboBox*> TViewSettingsDialog::levelCombos() const
{
    return { h1CB, h2CB, h3CB, h4CB, h5CB, h6CB, h7CB, h8CB, h9CB };
}

// Listed in level order too, so that index i matches entry i of the style's level names.
QList<QLineEdit*> TViewSettingsDialog::levelNameEdits() const
{
    return { lt1LE, lt2LE, lt3LE, lt4LE, lt5LE, lt6LE, lt7LE, lt8LE, lt9LE };
}

// --- Loading and storing -----------------------------------------------------------------------

void TViewSettingsDialog::loadFrom(const Orbel::Document::DocumentSettings& settings)
{
    // Settings without a text view style leave both the working copy and the widgets untouched.
    if (const TextViewStyle* style = settings.textViewStyle()) {
        readStyle(*style);
        updateWidgets();
    }
}

// Even without a document style the widgets are set again from the working copy, which discards
// control edits that were not gathered.
void TViewSettingsDialog::load()
{
    if (const TextViewStyle* style = documentStyle())
        readStyle(*style);
    updateWidgets();
}

void TViewSettingsDialog::storeTo(Orbel::Document::DocumentSettings& settings)
{
    if (TextViewStyle* style = settings.textViewStyle()) {
        // Gathering comes before writing, as writeStyle() takes its values from the working copy
        // and the rows. With no style to write to, even the gathering is left out.
        readWidgets();
        writeStyle(*style);
    }
}

void TViewSettingsDialog::store()
{
    // Here the controls are gathered whether or not there is a document style, so the working copy
    // is up to date afterwards in both cases.
    readWidgets();
    if (TextViewStyle* style = documentStyle())
        writeStyle(*style);
}

void TViewSettingsDialog::readStyle(const TextViewStyle& style)
{
    // A damaged or imported file may hold values no control can show: they
    // are taken in at the nearest value the controls allow, and stored so.
    m_work.includeIdeaTitles = style.includeIdeaTitlesInText();
    m_work.includeLabelNumbers = style.includeLabelNumbersInText();
    // The titles level must be settled first because it is the upper bound of the label-number
    // level. Titles 5 with label numbers 7 become 5 and 5. The lower bound of 1 also keeps the
    // second qBound() valid, as its minimum may not exceed its maximum.
    m_work.ideaTitlesMaxLevel = qBound(1, style.ideaTitlesMaxLevel(), 99);
    m_work.labelNumbersMaxLevel = qBound(1, style.labelNumbersMaxLevel(), m_work.ideaTitlesMaxLevel);
    m_work.useColor = style.ideaTitlesUseColor();
    m_work.useTextColor = style.ideaTitlesUseTextColor();
    m_work.useFillColor = style.ideaTitlesUseFillColor();

    m_work.background = style.textViewBackgroundColor();
    m_work.selectionBackground = style.textViewSelectionBackgroundColor();
    m_work.selectionText = style.textViewSelectionTextColor();
    m_work.findBackground = style.textViewFindBackgroundColor();
    m_work.findText = style.textViewFindTextColor();
    updateColorExample();

    // The heading style is held in parsed form outside m_work; writeStyle() turns it back into
    // text with toString().
    m_numbering.parse(style.textViewHeadingStyle());
    m_work.paragraphIndent = qBound(0, style.textViewParagraphIndent(), 99);
    // A line height of 80 is taken in as 100 and one of 900 as 500.
    m_work.lineHeight = qBound(100, style.textViewLineHeight(), 500);
    m_work.insertPageBreak = style.insertPageBreak();
    m_work.pageBreakLevel = qBound(1, style.insertPageBreakLevel(), 2);
    m_work.levelTypes = style.levelTypes();
    m_work.directMacro = style.inTextDirectRefMacro();
    m_work.indirectMacro = style.inTextIndirectRefMacro();
    // The rows keep the fonts and colours themselves, so they are loaded from the same style here
    // and have no fields in m_work.
    for (FontListItem* row : std::as_const(m_rows))
        row->loadFrom(style);
    // Loading changes the contents of the current row but not which row is current, so the tree
    // sends no signal and the detail fields have to be refreshed by hand.
    if (FontListItem* current = currentFontListItem())
        currentFontListItemChanged(current);

    m_work.showStructure = style.showParagraphStructure();
    const QList<int> kinds = Orbel::Global::Enums::highlightKinds();
    // A style number that is not among the known kinds falls back to 0.
    m_work.structureStyle = kinds.contains(style.paragraphStructureStyle()) ? style.paragraphStructureStyle() : 0;
    // The index order is topic, main argument, conclusion, the order in which updateWidgets()
    // shows the three swatches.
    for (int element = 0; element < 3; ++element)
        m_work.elementColors[element] = style.paragraphStructureElementColor(element);
    updateParagraphStructureExample();
    m_work.brokenLink = style.brokenLinkColor();

    m_work.headerLeft = style.headerLeft();
    m_work.headerCentre = style.headerCentre();
    m_work.headerRight = style.headerRight();
    m_work.headerStartPage = qBound(1, style.headerStartPage(), 9999);
    m_work.footerLeft = style.footerLeft();
    m_work.footerCentre = style.footerCentre();
    m_work.footerRight = style.footerRight();
    m_work.footerStartPage = qBound(1, style.footerStartPage(), 9999);
    m_work.swapLeftRight = style.swapHeaderFooterLeftRight();
    m_work.headerLine = style.headerAddHorizontalLine();
    m_work.footerLine = style.footerAddHorizontalLine();
}

void TViewSettingsDialog::updateWidgets()
{
    includeIdeaTitlesCheckBox->setChecked(m_work.includeIdeaTitles);
    includeLabelNumbersCheckBox->setChecked(m_work.includeLabelNumbers);
    ideaTitlesMaxLevelSpinBox->setValue(m_work.ideaTitlesMaxLevel);
    labelNumberMaxLevelSpinBox->setValue(m_work.labelNumbersMaxLevel);
    // The label-number level never goes beyond the titles level.
    labelNumberMaxLevelSpinBox->setMaximum(ideaTitlesMaxLevelSpinBox->value());

    useIdeasColorCheckBox->setChecked(m_work.useColor);
    useIdeasTextColorCheckBox->setChecked(m_work.useTextColor);
    useIdeasFillColorCheckBox->setChecked(m_work.useFillColor);
    insertPageBreakCB->setChecked(m_work.insertPageBreak);
    pageBreakLevelCB->setEnabled(m_work.insertPageBreak);

    // A level of 0 leaves the name label alone. Levels that came through readStyle() are at least
    // 1.
    if (m_work.ideaTitlesMaxLevel > 0)
        showLevelName(ideaTitlesMaxLevelTypeLabel, ideaTitlesMaxLevelSpinBox->value());
    if (m_work.labelNumbersMaxLevel > 0)
        showLevelName(labelNumberMaxLevelTypeLabel, labelNumberMaxLevelSpinBox->value());
    // The checkboxes above were set by setChecked(), which sends no clicked(), so the slots
    // connected to a click have not run and the rules are applied directly.
    applyTitlesRule();
    applyLabelNumbersRule();
    applyColorsInTitlesRule();

    showColor(backgroundColorTL, m_work.background);
    showColor(selectionBackgroundColorTL, m_work.selectionBackground);
    showColor(selectionTextColorTL, m_work.selectionText);
    showColor(findBackgroundColorTL, m_work.findBackground);
    showColor(findTextColorTL, m_work.findText);
    updateNumberingWidgets();
    updatePresetStyle();

    paragraphIndentSB->setValue(m_work.paragraphIndent);
    lineHeightSB->setValue(m_work.lineHeight);

    showParagraphStructureCB->setChecked(m_work.showStructure);
    // findData() gives -1 for a kind the combo does not offer, for example when the combo was left
    // empty because the feature is off. The selection then stays as it is.
    const int styleItem = paragraphStructureStyleCB->findData(m_work.structureStyle);
    if (styleItem >= 0)
        paragraphStructureStyleCB->setCurrentIndex(styleItem);
    showColor(topicColorTL, m_work.elementColors[0]);
    showColor(mainArgumentColorTL, m_work.elementColors[1]);
    showColor(conclusionColorTL, m_work.elementColors[2]);
    paragraphStructureStyleCB->setEnabled(m_work.showStructure);
    for (QPushButton* button : { chooseTopicColorPB, chooseMainArgumentColorPB, chooseConclusionColorPB })
        button->setEnabled(m_work.showStructure);
    setParagraphStructureColorsEnabled(m_work.structureStyle != 4);
    updateParagraphStructureExample();
    showColor(brokenLinkColorTL, m_work.brokenLink);

    const QList<QLineEdit*> names = levelNameEdits();
    // Stops at the end of the shorter list, so neither the edits nor the names are indexed beyond
    // their size, whatever number of names a style brings.
    for (int i = 0; i < names.size() && i < m_work.levelTypes.size(); ++i)
        names.at(i)->setText(m_work.levelTypes.at(i));
    inTextDirectRefMacroLE->setText(m_work.directMacro);
    inTextIndirectRefMacroLE->setText(m_work.indirectMacro);
    // The page break choice covers levels 1 and 2, so it takes the first two names, and none
    // unless both exist.
    fillPageBreakLevelCB(m_work.levelTypes.size() >= 2 ? m_work.levelTypes.mid(0, 2) : QStringList());

    headerLeftLE->setText(m_work.headerLeft);
    headerCentreLE->setText(m_work.headerCentre);
    headerRightLE->setText(m_work.headerRight);
    headerStartPageSB->setValue(m_work.headerStartPage);
    footerLeftLE->setText(m_work.footerLeft);
    footerCentreLE->setText(m_work.footerCentre);
    footerRightLE->setText(m_work.footerRight);
    footerStartPageSB->setValue(m_work.footerStartPage);
    swapHeaderFooterLeftRightCB->setChecked(m_work.swapLeftRight);
    headerAddHorizontalLineCB->setChecked(m_work.headerLine);
    footerAddHorizontalLineCB->setChecked(m_work.footerLine);
}

// Takes the state of the controls into m_work. The colours are missing here because the swatches
// just display them; their values stay in m_work as they are.
void TViewSettingsDialog::readWidgets()
{
    m_work.includeIdeaTitles = includeIdeaTitlesCheckBox->isChecked();
    m_work.includeLabelNumbers = includeLabelNumbersCheckBox->isChecked();
    m_work.ideaTitlesMaxLevel = ideaTitlesMaxLevelSpinBox->value();
    m_work.labelNumbersMaxLevel = labelNumberMaxLevelSpinBox->value();
    m_work.useColor = useIdeasColorCheckBox->isChecked();
    m_work.useTextColor = useIdeasTextColorCheckBox->isChecked();
    m_work.useFillColor = useIdeasFillColorCheckBox->isChecked();
    m_work.insertPageBreak = insertPageBreakCB->isChecked();
    m_work.pageBreakLevel = pageBreakLevelCB->currentData().toInt();
    m_work.paragraphIndent = paragraphIndentSB->value();
    m_work.lineHeight = lineHeightSB->value();
    m_work.showStructure = showParagraphStructureCB->isChecked();
    m_work.structureStyle = paragraphStructureStyleCB->currentData().toInt();
    // The list is emptied first, otherwise the nine names would be added behind the old ones.
    // Entry i then comes from edit i, the order in which updateWidgets() fills them.
    m_work.levelTypes.clear();
    for (QLineEdit* edit : levelNameEdits())
        m_work.levelTypes << edit->text();
    m_work.directMacro = inTextDirectRefMacroLE->text();
    m_work.indirectMacro = inTextIndirectRefMacroLE->text();
    m_work.headerLeft = headerLeftLE->text();
    m_work.headerCentre = headerCentreLE->text();
    m_work.headerRight = headerRightLE->text();
    m_work.headerStartPage = headerStartPageSB->value();
    m_work.footerLeft = footerLeftLE->text();
    m_work.footerCentre = footerCentreLE->text();
    m_work.footerRight = footerRightLE->text();
    m_work.footerStartPage = footerStartPageSB->value();
    m_work.swapLeftRight = swapHeaderFooterLeftRightCB->isChecked();
    m_work.headerLine = headerAddHorizontalLineCB->isChecked();
    m_work.footerLine = footerAddHorizontalLineCB->isChecked();
}

// Writes the working copy, the numbering and the font rows into the style without a look at the
// controls, so callers run readWidgets() beforehand.
void TViewSettingsDialog::writeStyle(TextViewStyle& style)
{
    style.setIncludeLabelNumbersInText(m_work.includeLabelNumbers);
    style.setIncludeIdeaTitlesInText(m_work.includeIdeaTitles);
    style.setIdeaTitlesMaxLevel(m_work.ideaTitlesMaxLevel);
    style.setLabelNumbersMaxLevel(m_work.labelNumbersMaxLevel);
    style.setIdeaTitlesUseColor(m_work.useColor);
    style.setIdeaTitlesUseTextColor(m_work.useTextColor);
    style.setIdeaTitlesUseFillColor(m_work.useFillColor);
    style.setTextViewBackgroundColor(m_work.background);
    style.setTextViewSelectionBackgroundColor(m_work.selectionBackground);
    style.setTextViewSelectionTextColor(m_work.selectionText);
    style.setTextViewFindBackgroundColor(m_work.findBackground);
    style.setTextViewFindTextColor(m_work.findText);
    style.setTextViewHeadingStyle(m_numbering.toString());
    style.setTextViewParagraphIndent(m_work.paragraphIndent);
    style.setTextViewLineHeight(m_work.lineHeight);
    style.setInsertPageBreak(m_work.insertPageBreak);
    style.setInsertPageBreakLevel(m_work.pageBreakLevel);
    style.setLevelTypes(m_work.levelTypes);
    style.setInTextDirectRefMacro(m_work.directMacro);
    style.setInTextIndirectRefMacro(m_work.indirectMacro);
    // An element whose feature is off got no row in buildFontList(), so nothing is written for it
    // here.
    for (const FontListItem* row : std::as_const(m_rows))
        row->storeTo(style);
    style.setShowParagraphStructure(m_work.showStructure);
    style.setParagraphStructureStyle(m_work.structureStyle);
    for (int element = 0; element < 3; ++element)
        style.setParagraphStructureElementColor(element, m_work.elementColors[element]);
    style.setBrokenLinkColor(m_work.brokenLink);
    style.setHeaderLeft(m_work.headerLeft);
    style.setHeaderCentre(m_work.headerCentre);
    style.setHeaderRight(m_work.headerRight);
    style.setHeaderStartPage(m_work.headerStartPage);
    style.setFooterLeft(m_work.footerLeft);
    style.setFooterCentre(m_work.footerCentre);
    style.setFooterRight(m_work.footerRight);
    style.setFooterStartPage(m_work.footerStartPage);
    style.setSwapHeaderFooterLeftRight(m_work.swapLeftRight);
    style.setHeaderAddHorizontalLine(m_work.headerLine);
    style.setFooterAddHorizontalLine(m_work.footerLine);
}

// --- The font list -----------------------------------------------------------------------------

void TViewSettingsDialog::buildFontList(const TextViewStyle* style)
{
    // This row is added whatever the features, so m_rows.first() below has something to return.
    // The tree owns the rows and m_rows holds plain pointers to them, so a row must not be deleted
    // while it is still in the list.
    m_rows << new FontListItem(fontListView, tr("Normal Text"), style, FontListItem::NormalText);
    if (featureOn(FeatureMan::Features::TextViewDifferentPastedFont))
        m_rows << new FontListItem(fontListView, tr("Pasted Text"), style, FontListItem::PastedText);
    if (featureOn(FeatureMan::Features::HeaderFooter)) {
        m_rows << new FontListItem(fontListView, tr("Header Text"), style, FontListItem::HeaderText);
        m_rows << new FontListItem(fontListView, tr("Footer Text"), style, FontListItem::FooterText);
    }
    // The heading level serves as the row's element number, from 1 to 9; the named elements use 0
    // and below, so the two cannot collide.
    for (int level = 1; level <= 9; ++level)
        m_rows << new FontListItem(fontListView, tr("Heading %1").arg(level), style, level);
    // Done after the rows are in, because the width is measured from their contents.
    for (int column = 0; column < fontListView->columnCount(); ++column)
        widenColumn(fontListView, column);
    fontListView->setSelectionMode(QAbstractItemView::SingleSelection);
    fontListView->setCurrentItem(m_rows.first());
    // Called directly as well, since setCurrentItem() sends no signal if the row is already the
    // current one, and the detail fields would then stay empty.
    currentFontListItemChanged(m_rows.first());
    itemLineEdit->setReadOnly(true);
    itemFontLE->setReadOnly(true);
    itemSampleLineEdit->setText(QStringLiteral("AaBbYyZz"));
}

// Gives null when the tree has no current item or the item is of another type; callers check for
// that.
FontListItem* TViewSettingsDialog::currentFontListItem() const
{
    return dynamic_cast<FontListItem*>(fontListView->currentItem());
}

// Shows a row's name, font and colour in the detail fields. Besides being the slot for a changed
// selection, it is called by hand after the current row was loaded or edited, as the tree does not
// report such changes.
void TViewSettingsDialog::currentFontListItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    auto* row = dynamic_cast<FontListItem*>(current);
    if (!row)
        return;
    showColor(itemColorTL, row->color());
    itemLineEdit->setText(row->name());
    itemFontLE->setText(row->fontDescription());
    // Moves the cursor to the front so that a description too long for the field shows its
    // beginning, the font family, and not its end.
    itemFontLE->setCursorPosition(0);
    itemSampleLineEdit->setFont(row->font());
    QPalette palette = itemSampleLineEdit->palette();
    // The colour is set for the three groups so that the sample keeps it when the window loses the
    // focus or the field is disabled.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Text, row->color());
    itemSampleLineEdit->setPalette(palette);
}

void TViewSettingsDialog::chooseItemFontClicked()
{
    // The chosen font comes back through setItemFont(). The slot is named in a string that is
    // matched at run time, so renaming it or changing its parameter is not caught by the compiler.
    if (FontListItem* row = currentFontListItem())
        Orbel::UIUtil::openFontDialog(this, tr("Select Item Font"), row->font(), this, SLOT(setItemFont(QFont)),
                                      nullptr);
}

void TViewSettingsDialog::chooseItemColorClicked()
{
    if (FontListItem* row = currentFontListItem())
        Orbel::UIUtil::openColorDialog(this, tr("Select Item Color"), row->color(), this, SLOT(setItemColor(QColor)));
}

// The font goes to the row that is current when this runs, not to one remembered from the opening
// of the dialog. It stays in the row until writeStyle() stores it.
void TViewSettingsDialog::setItemFont(const QFont& font)
{
    FontListItem* row = currentFontListItem();
    if (!row)
        return;
    row->setFont(font);
    currentFontListItemChanged(row);
    // The new font text may be longer than the old, so the column is fitted again.
    widenColumn(fontListView, 1);
}

// Works like setItemFont() but leaves the column widths alone, since a colour does not change the
// length of the texts.
void TViewSettingsDialog::setItemColor(const QColor& color)
{
    FontListItem* row = currentFontListItem();
    if (!row)
        return;
    row->setColor(color);
    currentFontListItemChanged(row);
}

} // namespace Orbel::TViewSettingsUI
