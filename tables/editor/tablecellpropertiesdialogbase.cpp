/*
 * Builds the widgets of the cell properties form on a dialog the caller supplies, and gives them
 * their texts. setupUi creates the tab pages one after another, stores each widget in its public
 * member and ends by calling retranslateUi, which writes the window title, labels and tab titles
 * through those members. The tabs are therefore added without a title and named only in that last
 * step. retranslateUi needs the members filled, so it can run again later but not before setupUi.
 */
#include "tables/editor/tablecellpropertiesdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The object name is set along with creation because connectSlotsByName, findChild and style
// sheets find a widget by it. A null parent is passed for pages that a tab or stacked widget takes
// over when they are added to it.
template <typename Widget>
Widget* made(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The fixed size with scaled contents makes a pixmap of any size fill the same 32 by 32 box, so
// showing another colour never moves the layout.
QLabel* swatch(QWidget* parent, const char* name)
{
    auto* label = made<QLabel>(parent, name);
    label->setFixedSize(32, 32);
    label->setFrameShape(QFrame::Box);
    label->setScaledContents(true);
    label->setWordWrap(false);
    return label;
}

} // namespace

// Meant to run once for a dialog: a second call would create a second set of widgets and point the
// members at those. All widgets end up below the dialog in the parent tree, so they are deleted
// with it and need no cleanup here.
void TableCellPropertiesDialogBase::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TableCellPropertiesDialogBase"));
    dialog->resize(454, 346);
    dialog->setSizeGripEnabled(false);
    // Constructing the layout with the dialog as parent also installs it as the dialog's layout;
    // the rows are stacked in the order they are added below.
    auto* layout = new QVBoxLayout(dialog);

    auto* selectedRow = new QHBoxLayout();
    label_13 = made<QLabel>(dialog, "label_13");
    selectedCellsLE = made<QLineEdit>(dialog, "selectedCellsLE");
    // The field only shows text. Read-only, unlike disabled, still lets the user focus it, select
    // the text and copy it.
    selectedCellsLE->setReadOnly(true);
    // The buddy is what makes the ampersand in a label's text work as a shortcut that focuses the
    // field; a label without a buddy would show the ampersand itself. The other labels with a
    // shortcut are paired in the same way.
    label_13->setBuddy(selectedCellsLE);
    selectedRow->addWidget(label_13);
    selectedRow->addWidget(selectedCellsLE);
    layout->addLayout(selectedRow);

    propertiesTW = made<QTabWidget>(dialog, "propertiesTW");

    // The page has no parent until addTab below hands it to the tab widget. The other pages follow
    // the same pattern.
    generalTab = made<QWidget>(nullptr, "generalTab");
    auto* generalLayout = new QGridLayout(generalTab);
    label_7 = made<QLabel>(generalTab, "label_7");
    displayTypeCB = made<QComboBox>(generalTab, "displayTypeCB");
    label_7->setBuddy(displayTypeCB);
    generalLayout->addWidget(label_7, 0, 0);
    generalLayout->addWidget(displayTypeCB, 0, 1);
    // The empty row below the controls takes all spare height and so keeps them at the top of the
    // page. The stretch on the first unused row of the other grid pages does the same.
    generalLayout->setRowStretch(1, 1);
    propertiesTW->addTab(generalTab, QString());

    alignmentTab = made<QWidget>(nullptr, "alignmentTab");
    auto* alignmentLayout = new QGridLayout(alignmentTab);
    label_8 = made<QLabel>(alignmentTab, "label_8");
    horizontalAlignmentCB = made<QComboBox>(alignmentTab, "horizontalAlignmentCB");
    label_8->setBuddy(horizontalAlignmentCB);
    label_9 = made<QLabel>(alignmentTab, "label_9");
    verticalAlignmentCB = made<QComboBox>(alignmentTab, "verticalAlignmentCB");
    label_9->setBuddy(verticalAlignmentCB);
    alignmentLayout->addWidget(label_8, 0, 0);
    alignmentLayout->addWidget(horizontalAlignmentCB, 0, 1);
    alignmentLayout->addWidget(label_9, 1, 0);
    alignmentLayout->addWidget(verticalAlignmentCB, 1, 1);
    alignmentLayout->setRowStretch(2, 1);
    propertiesTW->addTab(alignmentTab, QString());

    fontTab = made<QWidget>(nullptr, "fontTab");
    auto* fontLayout = new QGridLayout(fontTab);
    label_10 = made<QLabel>(fontTab, "label_10");
    fontLE = made<QLineEdit>(fontTab, "fontLE");
    label_10->setBuddy(fontLE);
    chooseFontPB = made<QPushButton>(fontTab, "chooseFontPB");
    fontLayout->addWidget(label_10, 0, 0);
    fontLayout->addWidget(fontLE, 0, 1);
    fontLayout->addWidget(chooseFontPB, 0, 2);
    fontLayout->setRowStretch(1, 1);
    propertiesTW->addTab(fontTab, QString());

    borderTab = made<QWidget>(nullptr, "borderTab");
    auto* borderLayout = new QVBoxLayout(borderTab);
    // Two pages share the border tab: index 0 holds the border controls, index 1 only a line of
    // text. The index follows from the order of the addWidget calls below.
    borderTabWS = made<QStackedWidget>(borderTab, "borderTabWS");
    borderNormalPage = made<QWidget>(nullptr, "borderNormalPage");
    auto* normalLayout = new QGridLayout(borderNormalPage);
    groupBox = made<QGroupBox>(borderNormalPage, "groupBox");
    auto* presets = new QHBoxLayout(groupBox);
    presetBorderNonePB = made<QPushButton>(groupBox, "presetBorderNonePB");
    presetBorderOutlinePB = made<QPushButton>(groupBox, "presetBorderOutlinePB");
    presetBorderInsidePB = made<QPushButton>(groupBox, "presetBorderInsidePB");
    presets->addWidget(presetBorderNonePB);
    presets->addWidget(presetBorderOutlinePB);
    presets->addWidget(presetBorderInsidePB);
    // Spans one row and both columns. Below it the grid has two more rows: the Left, Inside and
    // Right boxes stand at the top right, the Top, Inside and Bottom boxes at the lower left, and
    // the frame fills the corner between them.
    normalLayout->addWidget(groupBox, 0, 0, 1, 2);
    // An empty widget that occupies the left cell beside the row of boxes.
    widget_2 = made<QWidget>(borderNormalPage, "widget_2");
    normalLayout->addWidget(widget_2, 1, 0);
    auto* columnsRow = new QHBoxLayout();
    // The members are passed as references to pointers so that the helper can fill them. Passed by
    // value they would stay null, and retranslateUi would dereference a null label.
    const auto labelOver = [this, columnsRow](QLabel*& labelMember, const char* labelName, QComboBox*& box,
                                              const char* boxName, Qt::Alignment alignment) {
        // Has no parent yet; addLayout at the end of the helper puts it into the row, which takes
        // ownership.
        auto* column = new QVBoxLayout();
        labelMember = made<QLabel>(borderNormalPage, labelName);
        labelMember->setAlignment(alignment);
        box = made<QComboBox>(borderNormalPage, boxName);
        labelMember->setBuddy(box);
        column->addWidget(labelMember);
        column->addWidget(box);
        columnsRow->addLayout(column);
    };
    labelOver(label, "label", borderLeftCB, "borderLeftCB", Qt::AlignLeft | Qt::AlignVCenter);
    labelOver(label_2, "label_2", borderVerticalInsideCB, "borderVerticalInsideCB", Qt::AlignCenter);
    labelOver(label_3, "label_3", borderRightCB, "borderRightCB", Qt::AlignRight | Qt::AlignVCenter);
    normalLayout->addLayout(columnsRow, 1, 1);
    auto* rowsColumn = new QGridLayout();
    // Puts the label in column 0 and its box in column 1 of the given row, so the three pairs line
    // up where separate row layouts would not.
    const auto labelBeside = [this, rowsColumn](QLabel*& labelMember, const char* labelName, QComboBox*& box,
                                                const char* boxName, int row) {
        labelMember = made<QLabel>(borderNormalPage, labelName);
        box = made<QComboBox>(borderNormalPage, boxName);
        labelMember->setBuddy(box);
        rowsColumn->addWidget(labelMember, row, 0);
        rowsColumn->addWidget(box, row, 1);
    };
    labelBeside(label_4, "label_4", borderTopCB, "borderTopCB", 0);
    labelBeside(label_5, "label_5", borderHorizontalInsideCB, "borderHorizontalInsideCB", 1);
    labelBeside(label_6, "label_6", borderBottomCB, "borderBottomCB", 2);
    normalLayout->addLayout(rowsColumn, 2, 0);
    frame = made<QFrame>(borderNormalPage, "frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    normalLayout->addWidget(frame, 2, 1);
    borderTabWS->addWidget(borderNormalPage);
    borderHiddenPage = made<QWidget>(nullptr, "borderHiddenPage");
    auto* hiddenLayout = new QVBoxLayout(borderHiddenPage);
    borderTabCommentTL = made<QLabel>(borderHiddenPage, "borderTabCommentTL");
    // Without wrapping, the sentence would set the minimum width of the page and with it that of
    // the dialog.
    borderTabCommentTL->setWordWrap(true);
    hiddenLayout->addWidget(borderTabCommentTL);
    borderTabWS->addWidget(borderHiddenPage);
    borderLayout->addWidget(borderTabWS);
    propertiesTW->addTab(borderTab, QString());

    colorTab = made<QWidget>(nullptr, "colorTab");
    auto* colorLayout = new QGridLayout(colorTab);
    label_11 = made<QLabel>(colorTab, "label_11");
    backgroundColorTL = swatch(colorTab, "backgroundColorTL");
    chooseBackgroundColorPB = made<QPushButton>(colorTab, "chooseBackgroundColorPB");
    // The swatch is a plain label that takes no keyboard focus, so the shortcut leads to the
    // button beside it.
    label_11->setBuddy(chooseBackgroundColorPB);
    label_12 = made<QLabel>(colorTab, "label_12");
    textColorTL = swatch(colorTab, "textColorTL");
    chooseTextColorPB = made<QPushButton>(colorTab, "chooseTextColorPB");
    label_12->setBuddy(chooseTextColorPB);
    colorLayout->addWidget(label_11, 0, 0);
    colorLayout->addWidget(backgroundColorTL, 0, 1);
    colorLayout->addWidget(chooseBackgroundColorPB, 0, 2);
    colorLayout->addWidget(label_12, 1, 0);
    colorLayout->addWidget(textColorTL, 1, 1);
    colorLayout->addWidget(chooseTextColorPB, 1, 2);
    colorLayout->setRowStretch(2, 1);
    propertiesTW->addTab(colorTab, QString());

    spanTab = made<QWidget>(nullptr, "spanTab");
    auto* spanLayout = new QGridLayout(spanTab);
    label_14 = made<QLabel>(spanTab, "label_14");
    // No range is set here, so both span boxes start with QSpinBox's default of 0 to 99.
    rowSpanSB = made<QSpinBox>(spanTab, "rowSpanSB");
    label_14->setBuddy(rowSpanSB);
    label_15 = made<QLabel>(spanTab, "label_15");
    colSpanSB = made<QSpinBox>(spanTab, "colSpanSB");
    label_15->setBuddy(colSpanSB);
    spanLayout->addWidget(label_14, 0, 0);
    spanLayout->addWidget(rowSpanSB, 0, 1);
    spanLayout->addWidget(label_15, 1, 0);
    spanLayout->addWidget(colSpanSB, 1, 1);
    spanLayout->setRowStretch(2, 1);
    propertiesTW->addTab(spanTab, QString());

    protectionTab = made<QWidget>(nullptr, "protectionTab");
    auto* protectionLayout = new QVBoxLayout(protectionTab);
    cellsLockedCB = made<QCheckBox>(protectionTab, "cellsLockedCB");
    cellsHiddenCB = made<QCheckBox>(protectionTab, "cellsHiddenCB");
    protectionLayout->addWidget(cellsLockedCB);
    protectionLayout->addWidget(cellsHiddenCB);
    protectionLayout->addStretch(1);
    propertiesTW->addTab(protectionTab, QString());
    layout->addWidget(propertiesTW);

    buttonBox = made<QDialogButtonBox>(dialog, "buttonBox");
    // Qt supplies the texts of these standard buttons, which is why retranslateUi leaves them out.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    layout->addWidget(buttonBox);

    // Each call places its second widget right after its first, so the calls form a chain: the
    // second widget of one is the first of the next. A new control has to be linked in at its
    // place, by changing the call before it and adding one after. Both widgets must already be in
    // the same window, so the chain comes after all pages have been added.
    QWidget::setTabOrder(selectedCellsLE, propertiesTW);
    QWidget::setTabOrder(propertiesTW, displayTypeCB);
    QWidget::setTabOrder(displayTypeCB, horizontalAlignmentCB);
    QWidget::setTabOrder(horizontalAlignmentCB, verticalAlignmentCB);
    QWidget::setTabOrder(verticalAlignmentCB, fontLE);
    QWidget::setTabOrder(fontLE, chooseFontPB);
    QWidget::setTabOrder(chooseFontPB, presetBorderNonePB);
    QWidget::setTabOrder(presetBorderNonePB, presetBorderOutlinePB);
    QWidget::setTabOrder(presetBorderOutlinePB, presetBorderInsidePB);
    QWidget::setTabOrder(presetBorderInsidePB, borderLeftCB);
    QWidget::setTabOrder(borderLeftCB, borderVerticalInsideCB);
    QWidget::setTabOrder(borderVerticalInsideCB, borderRightCB);
    QWidget::setTabOrder(borderRightCB, borderTopCB);
    QWidget::setTabOrder(borderTopCB, borderHorizontalInsideCB);
    QWidget::setTabOrder(borderHorizontalInsideCB, borderBottomCB);
    QWidget::setTabOrder(borderBottomCB, chooseBackgroundColorPB);
    QWidget::setTabOrder(chooseBackgroundColorPB, chooseTextColorPB);
    QWidget::setTabOrder(chooseTextColorPB, rowSpanSB);
    QWidget::setTabOrder(rowSpanSB, colSpanSB);
    QWidget::setTabOrder(colSpanSB, cellsLockedCB);
    QWidget::setTabOrder(cellsLockedCB, cellsHiddenCB);

    // Has to follow the addTab calls, because the tab titles are set through the index of each
    // page.
    retranslateUi(dialog);
    // The form opens on the first tab, with the border tab showing its controls and not the text
    // page.
    propertiesTW->setCurrentIndex(0);
    borderTabWS->setCurrentIndex(0);
    // Connects slots of the dialog named on_<object name>_<signal> to the children with that
    // object name, so it comes last, when all children exist and are named.
    QMetaObject::connectSlotsByName(dialog);
}

// Writes the texts afresh, so it can be called again after a change of language. It also puts the
// plain tab titles back, so anything a caller has appended to a title is lost and must be added
// again.
void TableCellPropertiesDialogBase::retranslateUi(QDialog* dialog)
{
    // The form class is no QObject and has no tr of its own. The context string must stay as it
    // is, or existing translations are no longer found.
    const auto tr = [](const char* text) { return QCoreApplication::translate("TableCellPropertiesDialogBase", text); };
    dialog->setWindowTitle(tr("Cell Properties"));
    label_13->setText(tr("Se&lected Cells:"));
    label_7->setText(tr("&Format:"));
    label_8->setText(tr("H&orizontal:"));
    label_9->setText(tr("&Vertical:"));
    label_10->setText(tr("F&ont:"));
    chooseFontPB->setText(tr("Ch&oose..."));
    groupBox->setTitle(tr("&Presets"));
    presetBorderNonePB->setText(tr("&None"));
    presetBorderOutlinePB->setText(tr("O&utline"));
    presetBorderInsidePB->setText(tr("&Inside"));
    label->setText(tr("&Left"));
    label_2->setText(tr("&Inside"));
    label_3->setText(tr("&Right"));
    label_4->setText(tr("&Top"));
    label_5->setText(tr("I&nside"));
    label_6->setText(tr("&Bottom"));
    borderTabCommentTL->setText(tr("This page only works for rectangular selections of cells."));
    label_11->setText(tr("&Background:"));
    chooseBackgroundColorPB->setText(tr("&Choose..."));
    label_12->setText(tr("T&ext:"));
    chooseTextColorPB->setText(tr("C&hoose..."));
    label_14->setText(tr("&Row Span:"));
    label_15->setText(tr("&Column Span:"));
    cellsLockedCB->setText(tr("Cells &locked"));
    cellsHiddenCB->setText(tr("Cells h&idden"));
    // Looking the page up by its widget keeps the titles right when tabs are reordered in setupUi.
    propertiesTW->setTabText(propertiesTW->indexOf(generalTab), tr("&General"));
    propertiesTW->setTabText(propertiesTW->indexOf(alignmentTab), tr("A&lignment"));
    propertiesTW->setTabText(propertiesTW->indexOf(fontTab), tr("F&ont"));
    propertiesTW->setTabText(propertiesTW->indexOf(borderTab), tr("&Border"));
    propertiesTW->setTabText(propertiesTW->indexOf(colorTab), tr("&Color"));
    propertiesTW->setTabText(propertiesTW->indexOf(spanTab), tr("Row/Column &Span"));
    propertiesTW->setTabText(propertiesTW->indexOf(protectionTab), tr("&Protection"));
}

} // namespace Ui
