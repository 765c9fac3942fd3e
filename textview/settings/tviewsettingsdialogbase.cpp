/*
 * Builds the widget tree of a five-tab settings page and gives it its texts in two separate steps.
 * setupUi creates the widgets tab by tab through the small helpers, stores the pointers in the
 * public members and names the objects, but leaves captions and tab titles empty. Its call to
 * retranslateUi near the end then writes the texts through those same members, so that method
 * depends on setupUi having run. Qt's parent-child tree owns the widgets. No signals are connected
 * and no combo box entries are inserted here, so behaviour and data have to come from the code
 * that uses the form.
 */
#include "textview/settings/tviewsettingsdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Looks the text up in the installed translators under one fixed context and gives back the source
// text when none has a translation. The context string has to match the one in the translation
// catalogues, or the form falls back to its English texts.
QString formText(const char* text)
{
    return QCoreApplication::translate("TViewSettingsDialogBase", text);
}

// T must be constructible from a single QWidget pointer. With a non-null parent, that parent
// deletes the widget; with nullptr, the caller has to hand the widget to an owner later.
template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    // The name is copied into a QString, so a caller may pass a pointer into a temporary buffer.
    // Object names are what findChild and style sheet selectors go by, so renaming one can break a
    // lookup without a compile error.
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Both limits are inclusive. A new QSpinBox holds 0, and setRange pulls that into the range, so a
// box made with 1 to 99 starts at 1 and one made with 100 to 500 starts at 100.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int step = 1)
{
    auto* box = named<QSpinBox>(parent, name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

// A 32 x 32 framed label that shows a colour.
QLabel* swatch(QWidget* parent, const char* name)
{
    auto* label = named<QLabel>(parent, name);
    // The fixed size includes the frame, so layouts neither stretch nor squeeze the label.
    label->setFixedSize(32, 32);
    label->setFrameShape(QFrame::Box);
    // Stretches a pixmap to the label's inner area, so its own size need not match the swatch.
    label->setScaledContents(true);
    return label;
}

// One row of label, swatch and "Choose..." button; the label's mnemonic
// leads to the button.
void colorRow(QGridLayout* grid, int row, QWidget* parent, QLabel*& text, QLabel*& color, QPushButton*& choose,
              const char* textName, const char* colorName, const char* chooseName)
{
    // The pointers come in by reference, so these assignments fill the form's members directly.
    // Caption, swatch and button are created in this order, and Qt's default Tab order follows
    // creation, not the position in the grid.
    text = named<QLabel>(parent, textName);
    color = swatch(parent, colorName);
    choose = named<QPushButton>(parent, chooseName);
    text->setBuddy(choose);
    grid->addWidget(text, row, 0);
    grid->addWidget(color, row, 1);
    grid->addWidget(choose, row, 2);
}

} // namespace

// Meant to run once for each form object, on a page that is not null and has no layout yet. A
// second run would overwrite the members while the first set of widgets still hangs under its
// page.
void TViewSettingsDialogBase::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("TViewSettingsDialogBase"));
    page->resize(1059, 637);
    // Constructing a layout with a widget as argument installs it on that widget. The layouts made
    // below without an argument get their owner when they are passed to addLayout.
    auto* outer = new QVBoxLayout(page);
    tabWidget = named<QTabWidget>(page, "tabWidget");
    outer->addWidget(tabWidget);

    // --- Titles/Numbering ----------------------------------------------------------------------
    titlePage = named<QWidget>(tabWidget, "titlePage");
    auto* titleLayout = new QVBoxLayout(titlePage);
    scrollArea = named<QScrollArea>(titlePage, "scrollArea");
    // Lets the scroll area resize the contents with its viewport. Without it the contents would
    // keep their own size and the rows would not widen with the dialog.
    scrollArea->setWidgetResizable(true);
    // Created without a parent because setWidget, at the end of this tab, hands it to the scroll
    // area. Until then nothing owns it.
    scrollAreaWidgetContents = named<QWidget>(nullptr, "scrollAreaWidgetContents");
    auto* titles = new QVBoxLayout(scrollAreaWidgetContents);
    QWidget* contents = scrollAreaWidgetContents;

    label_11 = named<QLabel>(contents, "label_11");
    titles->addWidget(label_11);
    auto* levelNames = new QHBoxLayout;
    // Holds the addresses of the nine members, so the loop below assigns the members themselves.
    // The order in the array is the order on screen, and the loop bound has to match its length.
    QLineEdit** levelEdits[] = { &lt1LE, &lt2LE, &lt3LE, &lt4LE, &lt5LE, &lt6LE, &lt7LE, &lt8LE, &lt9LE };
    // The counter starts at 0 but the names start at 1: i = 0 makes "lt1LE" and i = 8 makes
    // "lt9LE". The temporary Latin-1 buffer lives until the end of the statement, long enough for
    // named() to copy it.
    for (int i = 0; i < 9; ++i) {
        *levelEdits[i] = named<QLineEdit>(contents, QStringLiteral("lt%1LE").arg(i + 1).toLatin1().constData());
        levelNames->addWidget(*levelEdits[i]);
    }
    titles->addLayout(levelNames);

    auto* titlesRow = new QHBoxLayout;
    includeIdeaTitlesCheckBox = named<QCheckBox>(contents, "includeIdeaTitlesCheckBox");
    ideaTitlesMaxLevelTextLabel = named<QLabel>(contents, "ideaTitlesMaxLevelTextLabel");
    // Starts at 1, the lower end of its range, until a caller sets another value.
    ideaTitlesMaxLevelSpinBox = spinBox(contents, "ideaTitlesMaxLevelSpinBox", 1, 99);
    ideaTitlesMaxLevelTypeLabel = named<QLabel>(contents, "ideaTitlesMaxLevelTypeLabel");
    titlesRow->addWidget(includeIdeaTitlesCheckBox);
    titlesRow->addWidget(ideaTitlesMaxLevelTextLabel);
    titlesRow->addWidget(ideaTitlesMaxLevelSpinBox);
    titlesRow->addWidget(ideaTitlesMaxLevelTypeLabel);
    // The stretch takes the spare width, which keeps the controls together at the left edge. The
    // other control rows on the form end the same way.
    titlesRow->addStretch();
    titles->addLayout(titlesRow);

    auto* numbersRow = new QHBoxLayout;
    includeLabelNumbersCheckBox = named<QCheckBox>(contents, "includeLabelNumbersCheckBox");
    labelNumberMaxLevelTextLabel = named<QLabel>(contents, "labelNumberMaxLevelTextLabel");
    labelNumberMaxLevelSpinBox = spinBox(contents, "labelNumberMaxLevelSpinBox", 1, 99);
    labelNumberMaxLevelTypeLabel = named<QLabel>(contents, "labelNumberMaxLevelTypeLabel");
    numbersRow->addWidget(includeLabelNumbersCheckBox);
    numbersRow->addWidget(labelNumberMaxLevelTextLabel);
    numbersRow->addWidget(labelNumberMaxLevelSpinBox);
    numbersRow->addWidget(labelNumberMaxLevelTypeLabel);
    numbersRow->addStretch();
    titles->addLayout(numbersRow);

    // A QGroupBox despite its name: it draws the frame and title but imposes no exclusivity, so
    // the three check boxes can be set in any combination.
    ideaTitlesColorsButtonGroup = named<QGroupBox>(contents, "ideaTitlesColorsButtonGroup");
    auto* colorsInTitles = new QHBoxLayout(ideaTitlesColorsButtonGroup);
    useIdeasColorCheckBox = named<QCheckBox>(ideaTitlesColorsButtonGroup, "useIdeasColorCheckBox");
    useIdeasTextColorCheckBox = named<QCheckBox>(ideaTitlesColorsButtonGroup, "useIdeasTextColorCheckBox");
    useIdeasFillColorCheckBox = named<QCheckBox>(ideaTitlesColorsButtonGroup, "useIdeasFillColorCheckBox");
    colorsInTitles->addWidget(useIdeasColorCheckBox);
    colorsInTitles->addWidget(useIdeasTextColorCheckBox);
    colorsInTitles->addWidget(useIdeasFillColorCheckBox);
    colorsInTitles->addStretch();
    titles->addWidget(ideaTitlesColorsButtonGroup);

    groupBox4 = named<QGroupBox>(contents, "groupBox4");
    auto* presetRow = new QHBoxLayout(groupBox4);
    presetStyleTL = named<QLabel>(groupBox4, "presetStyleTL");
    // Stays empty here, like the other combo boxes of the form; entries have to be added before a
    // selection means anything.
    presetStyleCB = named<QComboBox>(groupBox4, "presetStyleCB");
    presetStyleTL->setBuddy(presetStyleCB);
    presetRow->addWidget(presetStyleTL);
    presetRow->addWidget(presetStyleCB);
    presetRow->addStretch();
    titles->addWidget(groupBox4);

    groupBox3 = named<QGroupBox>(contents, "groupBox3");
    auto* scheme = new QVBoxLayout(groupBox3);
    auto* levelStyles = new QHBoxLayout;
    // Same scheme as the level edits above: the loop writes through these addresses, with i = 0
    // giving h1CB and i = 8 giving h9CB.
    QComboBox** levelCombos[] = { &h1CB, &h2CB, &h3CB, &h4CB, &h5CB, &h6CB, &h7CB, &h8CB, &h9CB };
    for (int i = 0; i < 9; ++i) {
        *levelCombos[i] = named<QComboBox>(groupBox3, QStringLiteral("h%1CB").arg(i + 1).toLatin1().constData());
        levelStyles->addWidget(*levelCombos[i]);
    }
    scheme->addLayout(levelStyles);
    useEntireNumberCB = named<QCheckBox>(groupBox3, "useEntireNumberCB");
    scheme->addWidget(useEntireNumberCB);
    titles->addWidget(groupBox3);

    inTextReferencesGB = named<QGroupBox>(contents, "inTextReferencesGB");
    // Column 0 holds the caption, column 1 the macro text and column 2 the help button, one row
    // for each kind of reference.
    auto* macros = new QGridLayout(inTextReferencesGB);
    label_12 = named<QLabel>(inTextReferencesGB, "label_12");
    inTextDirectRefMacroLE = named<QLineEdit>(inTextReferencesGB, "inTextDirectRefMacroLE");
    inTextDirectRefMacroHelpPB = named<QPushButton>(inTextReferencesGB, "inTextDirectRefMacroHelpPB");
    label_13 = named<QLabel>(inTextReferencesGB, "label_13");
    inTextIndirectRefMacroLE = named<QLineEdit>(inTextReferencesGB, "inTextIndirectRefMacroLE");
    inTextIndirectRefMacroHelpPB = named<QPushButton>(inTextReferencesGB, "inTextIndirectRefMacroHelpPB");
    macros->addWidget(label_12, 0, 0);
    macros->addWidget(inTextDirectRefMacroLE, 0, 1);
    macros->addWidget(inTextDirectRefMacroHelpPB, 0, 2);
    macros->addWidget(label_13, 1, 0);
    macros->addWidget(inTextIndirectRefMacroLE, 1, 1);
    macros->addWidget(inTextIndirectRefMacroHelpPB, 1, 2);
    titles->addWidget(inTextReferencesGB);
    // Collects spare height at the bottom, so the groups stay at the top when the page is taller
    // than its contents.
    titles->addStretch();

    // Has to come after the contents have received their layout; QScrollArea does not show a
    // widget properly whose layout is added later. The call also makes the scroll area the owner
    // of the contents.
    scrollArea->setWidget(scrollAreaWidgetContents);
    titleLayout->addWidget(scrollArea);
    // The title stays empty until retranslateUi sets it. The sequence of addTab calls fixes the
    // order of the tabs.
    tabWidget->addTab(titlePage, QString());

    // --- Print Style ---------------------------------------------------------------------------
    tab = named<QWidget>(tabWidget, "tab");
    auto* print = new QVBoxLayout(tab);

    groupBox_2 = named<QGroupBox>(tab, "groupBox_2");
    auto* breaks = new QHBoxLayout(groupBox_2);
    insertPageBreakCB = named<QCheckBox>(groupBox_2, "insertPageBreakCB");
    pageBreakLevelCB = named<QComboBox>(groupBox_2, "pageBreakLevelCB");
    breaks->addWidget(insertPageBreakCB);
    breaks->addWidget(pageBreakLevelCB);
    breaks->addStretch();
    print->addWidget(groupBox_2);

    groupBox_3 = named<QGroupBox>(tab, "groupBox_3");
    auto* spacing = new QHBoxLayout(groupBox_3);
    label_3 = named<QLabel>(groupBox_3, "label_3");
    // The arrows move in steps of 25, for example 100, 125, 150, but a typed value in between,
    // such as 110, is accepted too. The box starts at 100.
    lineHeightSB = spinBox(groupBox_3, "lineHeightSB", 100, 500, 25);
    label_4 = named<QLabel>(groupBox_3, "label_4");
    // The buddy makes the mnemonic in the label's text move the focus to the spin box, since a
    // label takes no input itself.
    label_3->setBuddy(lineHeightSB);
    spacing->addWidget(label_3);
    spacing->addWidget(lineHeightSB);
    spacing->addWidget(label_4);
    spacing->addStretch();
    print->addWidget(groupBox_3);

    groupBox_4 = named<QGroupBox>(tab, "groupBox_4");
    auto* paragraph = new QHBoxLayout(groupBox_4);
    label = named<QLabel>(groupBox_4, "label");
    paragraphIndentSB = spinBox(groupBox_4, "paragraphIndentSB", 0, 99);
    label_2 = named<QLabel>(groupBox_4, "label_2");
    label->setBuddy(paragraphIndentSB);
    paragraph->addWidget(label);
    paragraph->addWidget(paragraphIndentSB);
    paragraph->addWidget(label_2);
    paragraph->addStretch();
    print->addWidget(groupBox_4);

    headerFooterGB = named<QGroupBox>(tab, "headerFooterGB");
    // Two columns side by side: the grid with the swap check box below it on the left, the help
    // button on the right.
    auto* headerFooter = new QHBoxLayout(headerFooterGB);
    // Row 0 holds the column captions and rows 1 and 2 the header and footer bands. Column 0 is
    // left free in row 0 because the bands put their own titles there.
    auto* grid = new QGridLayout;
    label_15 = named<QLabel>(headerFooterGB, "label_15");
    label_16 = named<QLabel>(headerFooterGB, "label_16");
    label_17 = named<QLabel>(headerFooterGB, "label_17");
    label_20 = named<QLabel>(headerFooterGB, "label_20");
    label_21 = named<QLabel>(headerFooterGB, "label_21");
    grid->addWidget(label_15, 0, 1);
    grid->addWidget(label_16, 0, 2);
    grid->addWidget(label_17, 0, 3);
    grid->addWidget(label_20, 0, 4);
    grid->addWidget(label_21, 0, 5);
    // The help button is made between the two rows: it comes between them
    // in the focus order.
    const auto bandRow = [&](int row, QLabel*& title, QLineEdit*& left, QLineEdit*& centre, QLineEdit*& right,
                             QSpinBox*& start, QCheckBox*& line, const char* titleName, const char* leftName,
                             const char* centreName, const char* rightName, const char* startName,
                             const char* lineName) {
        // The parameters are references to member pointers, so one call fills six members of the
        // form. The creation order here gives the Tab order within a band: left, centre, right,
        // start page, line.
        title = named<QLabel>(headerFooterGB, titleName);
        left = named<QLineEdit>(headerFooterGB, leftName);
        centre = named<QLineEdit>(headerFooterGB, centreName);
        right = named<QLineEdit>(headerFooterGB, rightName);
        // The lowest start page is 1, which is also the initial value.
        start = spinBox(headerFooterGB, startName, 1, 9999);
        line = named<QCheckBox>(headerFooterGB, lineName);
        title->setBuddy(left);
        // The text in each field is aligned to the side of the page that the field stands for; the
        // left field keeps the default alignment.
        centre->setAlignment(Qt::AlignCenter);
        // AlignRight covers just the horizontal axis, so the vertical one is named as well;
        // AlignCenter above covers both.
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(title, row, 0);
        grid->addWidget(left, row, 1);
        grid->addWidget(centre, row, 2);
        grid->addWidget(right, row, 3);
        grid->addWidget(start, row, 4);
        grid->addWidget(line, row, 5);
    };
    // Six members come first, then six object names in the same order. Three of the members share
    // the type QLineEdit, so swapping two of them still compiles and would put the fields in the
    // wrong columns.
    bandRow(1, label_14, headerLeftLE, headerCentreLE, headerRightLE, headerStartPageSB, headerAddHorizontalLineCB,
            "label_14", "headerLeftLE", "headerCentreLE", "headerRightLE", "headerStartPageSB",
            "headerAddHorizontalLineCB");
    helpHeaderFooterPB = named<QPushButton>(headerFooterGB, "helpHeaderFooterPB");
    bandRow(2, label_18, footerLeftLE, footerCentreLE, footerRightLE, footerStartPageSB, footerAddHorizontalLineCB,
            "label_18", "footerLeftLE", "footerCentreLE", "footerRightLE", "footerStartPageSB",
            "footerAddHorizontalLineCB");
    auto* gridAndSwap = new QVBoxLayout;
    gridAndSwap->addLayout(grid);
    // Created after both bands, so it follows the footer fields in the focus order.
    swapHeaderFooterLeftRightCB = named<QCheckBox>(headerFooterGB, "swapHeaderFooterLeftRightCB");
    gridAndSwap->addWidget(swapHeaderFooterLeftRightCB);
    headerFooter->addLayout(gridAndSwap);
    // Only places the button made earlier; adding a widget to a layout does not change its
    // position in the focus order. The stretch below the button holds it at the top.
    auto* helpColumn = new QVBoxLayout;
    helpColumn->addWidget(helpHeaderFooterPB);
    helpColumn->addStretch();
    headerFooter->addLayout(helpColumn);
    print->addWidget(headerFooterGB);
    print->addStretch();
    tabWidget->addTab(tab, QString());

    // --- Text Style ----------------------------------------------------------------------------
    textStyleTabPage = named<QWidget>(tabWidget, "textStyleTabPage");
    auto* textStyle = new QHBoxLayout(textStyleTabPage);
    fontListView = named<QTreeWidget>(textStyleTabPage, "fontListView");
    // Matches the four header labels and the column loop in retranslateUi; a further column needs
    // a change in these three places.
    fontListView->setColumnCount(4);
    // Together with the zero indentation this removes the expand arrows and the space for them, so
    // the tree looks like a flat table.
    fontListView->setRootIsDecorated(false);
    fontListView->setIndentation(0);
    // At most one row can be selected, which fits the single set of property fields beside the
    // list.
    fontListView->setSelectionMode(QAbstractItemView::SingleSelection);
    fontListView->header()->setDefaultSectionSize(70);
    // The last column takes the width that the 70 pixel columns leave over.
    fontListView->header()->setStretchLastSection(true);
    // The list has stretch 1 and the properties group none, so a wider dialog gives its extra
    // width to the list.
    textStyle->addWidget(fontListView, 1);

    groupBox9 = named<QGroupBox>(textStyleTabPage, "groupBox9");
    groupBox9->setMinimumWidth(300);
    auto* properties = new QGridLayout(groupBox9);
    itemTL = named<QLabel>(groupBox9, "itemTL");
    itemLineEdit = named<QLineEdit>(groupBox9, "itemLineEdit");
    itemTL->setBuddy(itemLineEdit);
    properties->addWidget(itemTL, 0, 0);
    // Spans columns 1 and 2, because this row has no button at its end.
    properties->addWidget(itemLineEdit, 0, 1, 1, 2);
    itemFontTL = named<QLabel>(groupBox9, "itemFontTL");
    itemFontLE = named<QLineEdit>(groupBox9, "itemFontLE");
    chooseItemFontPB = named<QPushButton>(groupBox9, "chooseItemFontPB");
    // The mnemonic leads to the button, not to the line edit that shows the font.
    itemFontTL->setBuddy(chooseItemFontPB);
    properties->addWidget(itemFontTL, 1, 0);
    properties->addWidget(itemFontLE, 1, 1);
    properties->addWidget(chooseItemFontPB, 1, 2);
    itemColorTextLabel = named<QLabel>(groupBox9, "itemColorTextLabel");
    itemColorTL = swatch(groupBox9, "itemColorTL");
    chooseItemColorPB = named<QPushButton>(groupBox9, "chooseItemColorPB");
    itemColorTextLabel->setBuddy(chooseItemColorPB);
    properties->addWidget(itemColorTextLabel, 2, 0);
    properties->addWidget(itemColorTL, 2, 1);
    properties->addWidget(chooseItemColorPB, 2, 2);
    itemSampleTL = named<QLabel>(groupBox9, "itemSampleTL");
    itemSampleLineEdit = named<QLineEdit>(groupBox9, "itemSampleLineEdit");
    itemSampleTL->setBuddy(itemSampleLineEdit);
    properties->addWidget(itemSampleTL, 3, 0);
    properties->addWidget(itemSampleLineEdit, 3, 1, 1, 2);
    // Row 4 holds no widget. It absorbs the spare height and keeps the four property rows close
    // together at the top.
    properties->setRowStretch(4, 1);
    textStyle->addWidget(groupBox9);
    tabWidget->addTab(textStyleTabPage, QString());

    // --- Editor Colors -------------------------------------------------------------------------
    colorsPage = named<QWidget>(tabWidget, "colorsPage");
    auto* colors = new QVBoxLayout(colorsPage);
    auto* colorGrid = new QGridLayout;
    // Each call fills three members and one grid row. A new colour needs its own row number, and
    // its button must join the list in retranslateUi to get a caption.
    colorRow(colorGrid, 0, colorsPage, backgroundColorTextLabel, backgroundColorTL, chooseBackgroundColorPB,
             "backgroundColorTextLabel", "backgroundColorTL", "chooseBackgroundColorPB");
    colorRow(colorGrid, 1, colorsPage, selectionBackgroundColorTextLabel, selectionBackgroundColorTL,
             chooseSelectionBackgroundColorPB, "selectionBackgroundColorTextLabel", "selectionBackgroundColorTL",
             "chooseSelectionBackgroundColorPB");
    colorRow(colorGrid, 2, colorsPage, selectionTextColorTextLabel, selectionTextColorTL, chooseSelectionTextColorPB,
             "selectionTextColorTextLabel", "selectionTextColorTL", "chooseSelectionTextColorPB");
    colorRow(colorGrid, 3, colorsPage, findBackgroundColorTextLabel, findBackgroundColorTL, chooseFindBackgroundColorPB,
             "findBackgroundColorTextLabel", "findBackgroundColorTL", "chooseFindBackgroundColorPB");
    colorRow(colorGrid, 4, colorsPage, findTextColorTextLabel, findTextColorTL, chooseFindTextColorPB,
             "findTextColorTextLabel", "findTextColorTL", "chooseFindTextColorPB");
    colorRow(colorGrid, 5, colorsPage, brokenLinkColorTextLabel, brokenLinkColorTL, chooseBrokenLinkColorPB,
             "brokenLinkColorTextLabel", "brokenLinkColorTL", "chooseBrokenLinkColorPB");
    // Column 3 is empty and takes the spare width, so captions, swatches and buttons stay side by
    // side at the left.
    colorGrid->setColumnStretch(3, 1);
    colors->addLayout(colorGrid);
    colorExampleTL = named<QLabel>(colorsPage, "colorExampleTL");
    colors->addWidget(colorExampleTL);
    textEditExampleTE = named<QTextEdit>(colorsPage, "textEditExampleTE");
    // Display only: the user can select text in the example but not change it, while code can
    // still set its contents.
    textEditExampleTE->setReadOnly(true);
    // Stretch 1 gives the example the height that the colour rows do not need.
    colors->addWidget(textEditExampleTE, 1);
    tabWidget->addTab(colorsPage, QString());

    // --- Paragraph Structure -------------------------------------------------------------------
    paragraphStructurePage = named<QWidget>(tabWidget, "paragraphStructurePage");
    auto* structure = new QVBoxLayout(paragraphStructurePage);
    showParagraphStructureCB = named<QCheckBox>(paragraphStructurePage, "showParagraphStructureCB");
    structure->addWidget(showParagraphStructureCB);
    auto* styleRow = new QHBoxLayout;
    paragraphStructureStyleTL = named<QLabel>(paragraphStructurePage, "paragraphStructureStyleTL");
    paragraphStructureStyleCB = named<QComboBox>(paragraphStructurePage, "paragraphStructureStyleCB");
    paragraphStructureStyleTL->setBuddy(paragraphStructureStyleCB);
    styleRow->addWidget(paragraphStructureStyleTL);
    styleRow->addWidget(paragraphStructureStyleCB);
    styleRow->addStretch();
    structure->addLayout(styleRow);
    auto* elementGrid = new QGridLayout;
    colorRow(elementGrid, 0, paragraphStructurePage, topicColorTextLabel, topicColorTL, chooseTopicColorPB,
             "topicColorTextLabel", "topicColorTL", "chooseTopicColorPB");
    colorRow(elementGrid, 1, paragraphStructurePage, mainArgumentColorTextLabel, mainArgumentColorTL,
             chooseMainArgumentColorPB, "mainArgumentColorTextLabel", "mainArgumentColorTL",
             "chooseMainArgumentColorPB");
    colorRow(elementGrid, 2, paragraphStructurePage, conclusionColorTextLabel, conclusionColorTL,
             chooseConclusionColorPB, "conclusionColorTextLabel", "conclusionColorTL", "chooseConclusionColorPB");
    elementGrid->setColumnStretch(3, 1);
    // The three buttons start disabled, while the check box at the top of this tab starts
    // unchecked. Nothing here links them, so checking the box does not enable the buttons until
    // other code connects the two.
    chooseTopicColorPB->setEnabled(false);
    chooseMainArgumentColorPB->setEnabled(false);
    chooseConclusionColorPB->setEnabled(false);
    structure->addLayout(elementGrid);
    paragraphStructureExampleTL = named<QLabel>(paragraphStructurePage, "paragraphStructureExampleTL");
    structure->addWidget(paragraphStructureExampleTL);
    paragraphStructureExampleTE = named<QTextEdit>(paragraphStructurePage, "paragraphStructureExampleTE");
    structure->addWidget(paragraphStructureExampleTE, 1);
    tabWidget->addTab(paragraphStructurePage, QString());

    // Has to follow the construction of the five tabs: retranslateUi dereferences the members
    // without a null check and finds the tabs by their page widgets.
    retranslateUi(page);
    tabWidget->setCurrentIndex(0);
}

// Can run again after a language change, since it sets texts without creating widgets. Field
// contents, spin box values, check states and the rows of the font list are left alone. The
// argument receives only the window title; the other texts go to the widgets held in the members,
// so it should be the page given to setupUi.
void TViewSettingsDialogBase::retranslateUi(QWidget* page)
{
    page->setWindowTitle(formText("Text View Style"));
    // Looking up the index by page widget keeps each title with its page even if the tabs are
    // reordered or one is inserted before it.
    tabWidget->setTabText(tabWidget->indexOf(titlePage), formText("&Titles/Numbering"));
    tabWidget->setTabText(tabWidget->indexOf(tab), formText("Print Style"));
    tabWidget->setTabText(tabWidget->indexOf(textStyleTabPage), formText("Text St&yle"));
    tabWidget->setTabText(tabWidget->indexOf(colorsPage), formText("&Editor Colors"));
    tabWidget->setTabText(tabWidget->indexOf(paragraphStructurePage), formText("Paragraph &Structure"));

    label_11->setText(formText("Document Level Nomenclature:"));
    includeIdeaTitlesCheckBox->setText(formText("Include Idea Titles"));
    ideaTitlesMaxLevelTextLabel->setText(formText("up to Level:"));
    // The brackets are written on each call, so any text that other code has put into this label
    // has to be set again after a retranslation. The same holds for labelNumberMaxLevelTypeLabel.
    ideaTitlesMaxLevelTypeLabel->setText(formText("()"));
    includeLabelNumbersCheckBox->setText(formText("Include Label Numbers"));
    labelNumberMaxLevelTextLabel->setText(formText("up to Level:"));
    labelNumberMaxLevelTypeLabel->setText(formText("()"));
    ideaTitlesColorsButtonGroup->setTitle(formText("Colors in Titles"));
    useIdeasColorCheckBox->setText(formText("Use Color"));
    useIdeasTextColorCheckBox->setText(formText("Use Text Color"));
    useIdeasFillColorCheckBox->setText(formText("Use Fill Color"));
    groupBox4->setTitle(formText("&Numbering"));
    presetStyleTL->setText(formText("&Style:"));
    groupBox3->setTitle(formText("&Numbering Scheme per Level"));
    useEntireNumberCB->setText(formText("Use &complete position numbering. Example 1.1., 1.2"));
    // Must come after setText, which replaces a button's shortcut with the one derived from its
    // text. The key sequence goes through translation too, so a catalogue can name a key that
    // suits its own caption, and the result must still read as a key sequence.
    useEntireNumberCB->setShortcut(QKeySequence(formText("Alt+C")));
    inTextReferencesGB->setTitle(formText("In-Text References to sections of text"));
    label_12->setText(formText("In-Text Style for Direct References (Macro):"));
    inTextDirectRefMacroHelpPB->setText(formText("&Help..."));
    label_13->setText(formText("In-Text Style for Indirect References (Macro):"));
    inTextIndirectRefMacroHelpPB->setText(formText("&Help..."));

    groupBox_2->setTitle(formText("Page Breaks"));
    insertPageBreakCB->setText(formText("New page for every"));
    groupBox_3->setTitle(formText("Line Spacing"));
    label_3->setText(formText("Line &Height:"));
    label_4->setText(formText("%"));
    groupBox_4->setTitle(formText("Paragraph Style"));
    label->setText(formText("Automatic &indentation of the first line:"));
    label_2->setText(formText("pixels"));
    headerFooterGB->setTitle(formText("Header/Footer"));
    label_15->setText(formText("Left"));
    label_16->setText(formText("Centre"));
    label_17->setText(formText("Right"));
    label_20->setText(formText("Start Page"));
    label_21->setText(formText("Add Line"));
    label_14->setText(formText("H&eader:"));
    label_18->setText(formText("&Footer:"));
    helpHeaderFooterPB->setText(formText("&Help..."));
    swapHeaderFooterLeftRightCB->setText(formText("Swap Left/Right on even numbered pages"));

    // The labels apply by position: Item is column 0 and Style is column 3.
    fontListView->setHeaderLabels(
        { formText("Item"), formText("Font"), formText("Size"), formText("Style") });
    // Starts at 1, so the Item column keeps the header's default alignment and Font, Size and
    // Style are set to the left.
    for (int column = 1; column < 4; ++column)
        fontListView->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    groupBox9->setTitle(formText("Properties"));
    itemTL->setText(formText("&Item:"));
    itemFontTL->setText(formText("&Font:"));
    chooseItemFontPB->setText(formText("Choose..."));
    itemColorTextLabel->setText(formText("C&olor:"));
    chooseItemColorPB->setText(formText("Choose..."));
    itemSampleTL->setText(formText("S&ample:"));

    backgroundColorTextLabel->setText(formText("&Background (Paper) Color:"));
    selectionBackgroundColorTextLabel->setText(formText("&Selected Text Background Color:"));
    selectionTextColorTextLabel->setText(formText("Se&lected Text Color:"));
    findBackgroundColorTextLabel->setText(formText("Fin&d Background Color:"));
    findTextColorTextLabel->setText(formText("F&ind Text Color:"));
    // Has no ampersand, so the buddy set in colorRow gives this row no keyboard mnemonic.
    brokenLinkColorTextLabel->setText(formText("Broken Link Color:"));
    // Gives nine buttons the same caption: six from the editor colours and three from the
    // paragraph structure tab. The two "Choose..." buttons of the text style tab are set on their
    // own above.
    for (QPushButton* choose : { chooseBackgroundColorPB, chooseSelectionBackgroundColorPB, chooseSelectionTextColorPB,
                                 chooseFindBackgroundColorPB, chooseFindTextColorPB, chooseBrokenLinkColorPB,
                                 chooseTopicColorPB, chooseMainArgumentColorPB, chooseConclusionColorPB })
        choose->setText(formText("Choose..."));
    colorExampleTL->setText(formText("Example:"));

    showParagraphStructureCB->setText(formText("Show &Paragraph Structure (Topic, Main Argument, Conclusion)"));
    paragraphStructureStyleTL->setText(formText("Style:"));
    topicColorTextLabel->setText(formText("T&opic Color:"));
    mainArgumentColorTextLabel->setText(formText("Main &Argument Color:"));
    conclusionColorTextLabel->setText(formText("&Conclusion Color:"));
    paragraphStructureExampleTL->setText(formText("Example:"));
}

} // namespace Ui
