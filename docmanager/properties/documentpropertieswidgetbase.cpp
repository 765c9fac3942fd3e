/*
 * Builds the form of the document properties in code. setupUi creates the widgets page by page,
 * names them, lays them out and finally calls retranslateUi, which sets their texts. Tabs are
 * added without titles and get them by looking up each page, so the texts can be set again after
 * pages were removed. The members only point to the widgets; Qt's parent objects own them. Nothing
 * may touch the members, retranslateUi included, before setupUi has run.
 */
#include "docmanager/properties/documentpropertieswidgetbase.h"

#include "docmanager/properties/languagecombobox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace Ui {

namespace {

// Returns the pointer it was given, with its own type, so that a widget can be created, named and
// assigned in one expression. The name is read as Latin-1.
template<typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Looks the text up under one fixed context, which has to match the context in the translation
// files. With no translation installed the source text comes back, so the form is readable in
// either case.
QString translate(const char* text)
{
    return QCoreApplication::translate("DocumentPropertiesWidgetBase", text);
}

// Wraps a field so that it keeps its natural width while the form row grows: the stretch behind it
// takes the spare room. The margins are zero so that the field lines up with unwrapped rows.
// Adding it to the layout makes the field a child of the holder.
QWidget* withStretch(QWidget* field, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    row->addStretch();
    return holder;
}

} // namespace

// Expects a widget that has no layout yet, since the grid made here becomes its layout and Qt does
// not replace an existing one. To be called once for each widget.
void DocumentPropertiesWidgetBase::setupUi(QWidget* widget)
{
    // A name the caller has set is kept; DocumentPropertiesWidget sets its own before it calls
    // this.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("DocumentPropertiesWidgetBase"));
    widget->resize(566, 381);
    widget->setProperty("sizeGripEnabled", QVariant(true));
    auto* grid = new QGridLayout(widget);
    fileNameLabel = named(new QLabel(widget), "fileNameLabel");
    fileNameLineEdit = named(new QLineEdit(widget), "fileNameLineEdit");
    // Read-only and not disabled, so the name can still be selected and copied.
    fileNameLineEdit->setReadOnly(true);
    // An ampersand in a label's text works as a shortcut only if the label has a buddy to move the
    // focus to.
    fileNameLabel->setBuddy(fileNameLineEdit);
    grid->addWidget(fileNameLabel, 0, 0);
    grid->addWidget(fileNameLineEdit, 0, 1);
    tabWidget = named(new QTabWidget(widget), "tabWidget");
    // Placed in row 1 across both columns, below the file name's label and field.
    grid->addWidget(tabWidget, 1, 0, 1, 2);

    // Summary.
    SummaryTab = named(new QWidget(), "SummaryTab");
    auto* summary = new QFormLayout(SummaryTab);
    // Takes the label by reference because it assigns the member itself. The field must already
    // exist, and the order of the calls is the order of the rows on the page.
    auto addRow = [&](QLabel*& label, const char* labelName, QWidget* field) {
        label = named(new QLabel(SummaryTab), labelName);
        summary->addRow(label, field);
    };
    authorLineEdit = named(new QLineEdit(SummaryTab), "authorLineEdit");
    addRow(authorLabel, "authorLabel", authorLineEdit);
    titleLineEdit = named(new QLineEdit(SummaryTab), "titleLineEdit");
    addRow(titleLabel, "titleLabel", titleLineEdit);
    tagsLineEdit = named(new QLineEdit(SummaryTab), "tagsLineEdit");
    addRow(tagsLabel, "tagsLabel", tagsLineEdit);
    categoriesLineEdit = named(new QLineEdit(SummaryTab), "categoriesLineEdit");
    addRow(categoriesLabel, "categoriesLabel", categoriesLineEdit);
    prioritySpinBox = named(new QSpinBox(SummaryTab), "prioritySpinBox");
    // The spin box clamps to this range, so a document's priority outside it is shown as the
    // nearest limit.
    prioritySpinBox->setRange(-99, 99);
    addRow(priorityLabel, "priorityLabel", withStretch(prioritySpinBox, SummaryTab));
    // Empty at first; DocumentPropertiesWidget fills it in fillLanguages.
    languageComboBox = named(new Orbel::DocMan::LanguageComboBox(SummaryTab), "languageComboBox");
    addRow(languageLabel, "languageLabel", withStretch(languageComboBox, SummaryTab));
    accessibleCheckBox = named(new QCheckBox(SummaryTab), "accessibleCheckBox");
    addRow(accessibleLabel, "accessibleLabel", accessibleCheckBox);
    notesLabel = named(new QLabel(SummaryTab), "notesLabel");
    // Given a single widget, addRow lets it span both columns, so the notes label and the editor
    // below it use the full width.
    summary->addRow(notesLabel);
    notesTextEdit = named(new QTextEdit(SummaryTab), "notesTextEdit");
    summary->addRow(notesTextEdit);
    // addRow sets no buddy when it is given a ready label, so they are set by hand. Priority and
    // language name the control itself and not the holder around it, which takes no focus.
    authorLabel->setBuddy(authorLineEdit);
    titleLabel->setBuddy(titleLineEdit);
    tagsLabel->setBuddy(tagsLineEdit);
    categoriesLabel->setBuddy(categoriesLineEdit);
    priorityLabel->setBuddy(prioritySpinBox);
    languageLabel->setBuddy(languageComboBox);
    notesLabel->setBuddy(notesTextEdit);
    // addTab makes the parentless page a child of the tab widget, which then owns it. The title
    // stays empty until retranslateUi sets it. The order of these calls is the order of the tabs.
    tabWidget->addTab(SummaryTab, QString());

    // File.
    FileTab = named(new QWidget(), "FileTab");
    auto* file = new QVBoxLayout(FileTab);
    auto* fileForm = new QFormLayout();
    // Makes the line editors of this page, which show facts about the file on disk and are not
    // meant for input.
    auto readOnly = [&](const char* name) {
        auto* edit = named(new QLineEdit(FileTab), name);
        edit->setReadOnly(true);
        return edit;
    };
    baseNameLabel = named(new QLabel(FileTab), "baseNameLabel");
    baseNameLineEdit = readOnly("baseNameLineEdit");
    fileForm->addRow(baseNameLabel, baseNameLineEdit);
    locationLabel = named(new QLabel(FileTab), "locationLabel");
    locationLineEdit = readOnly("locationLineEdit");
    fileForm->addRow(locationLabel, locationLineEdit);
    ownerLabel = named(new QLabel(FileTab), "ownerLabel");
    ownerLineEdit = readOnly("ownerLineEdit");
    fileForm->addRow(ownerLabel, ownerLineEdit);
    sizeLabel = named(new QLabel(FileTab), "sizeLabel");
    fileSizeLineEdit = readOnly("fileSizeLineEdit");
    // The limited width and the stretch at the end of the row keep the number and its "Bytes"
    // label side by side.
    fileSizeLineEdit->setMaximumWidth(120);
    bytesLabel = named(new QLabel(FileTab), "bytesLabel");
    auto* sizeRow = new QHBoxLayout();
    sizeRow->addWidget(fileSizeLineEdit);
    sizeRow->addWidget(bytesLabel);
    sizeRow->addStretch();
    fileForm->addRow(sizeLabel, sizeRow);
    file->addLayout(fileForm);
    auto* groups = new QHBoxLayout();
    timeStampsGroupBox = named(new QGroupBox(FileTab), "timeStampsGroupBox");
    // The same minimum is given to the attributes group, so the two groups start out equally wide
    // side by side.
    timeStampsGroupBox->setMinimumWidth(255);
    auto* times = new QFormLayout(timeStampsGroupBox);
    // Both pointers are taken by reference because the lambda fills the members. The labels get no
    // buddy, as the editors cannot take the focus.
    auto timeRow = [&](QLabel*& label, const char* labelName, QDateTimeEdit*& edit, const char* editName) {
        label = named(new QLabel(timeStampsGroupBox), labelName);
        edit = named(new QDateTimeEdit(timeStampsGroupBox), editName);
        // Disabled editors only display. Setting a date from code, as loadFilePage does, still
        // works on them.
        edit->setEnabled(false);
        times->addRow(label, edit);
    };
    timeRow(createdLabel, "createdLabel", createdDateTimeEdit, "createdDateTimeEdit");
    timeRow(lastAccessedLabel, "lastAccessedLabel", lastAccessedDateTimeEdit, "lastAccessedDateTimeEdit");
    timeRow(lastModifiedLabel, "lastModifiedLabel", lastModifiedDateTimeEdit, "lastModifiedDateTimeEdit");
    attributesGroupBox = named(new QGroupBox(FileTab), "attributesGroupBox");
    attributesGroupBox->setMinimumWidth(255);
    auto* attributes = new QVBoxLayout(attributesGroupBox);
    // The list holds the addresses of the members, so the loop can store each new box in its
    // member. With the pointers themselves it would only change copies, and the members would stay
    // unset.
    for (auto [box, name] : { std::pair{ &hiddenCheckBox, "hiddenCheckBox" },
                              std::pair{ &writableCheckBox, "writableCheckBox" },
                              std::pair{ &readableCheckBox, "readableCheckBox" } }) {
        *box = named(new QCheckBox(attributesGroupBox), name);
        (*box)->setEnabled(false);
        attributes->addWidget(*box);
    }
    groups->addWidget(timeStampsGroupBox);
    groups->addWidget(attributesGroupBox);
    file->addLayout(groups);
    file->addStretch();
    tabWidget->addTab(FileTab, QString());

    // Style Description.
    styleTab = named(new QWidget(), "styleTab");
    auto* style = new QVBoxLayout(styleTab);
    auto* styleTitleRow = new QHBoxLayout();
    styleTitleLabel = named(new QLabel(styleTab), "styleTitleLabel");
    styleTitleLE = named(new QLineEdit(styleTab), "styleTitleLE");
    styleTitleLabel->setBuddy(styleTitleLE);
    styleTitleRow->addWidget(styleTitleLabel);
    styleTitleRow->addWidget(styleTitleLE);
    // The title row comes first; the description's label and editor follow at full width.
    style->addLayout(styleTitleRow);
    styleDescriptionLabel = named(new QLabel(styleTab), "styleDescriptionLabel");
    styleDescriptionTE = named(new QTextEdit(styleTab), "styleDescriptionTE");
    styleDescriptionLabel->setBuddy(styleDescriptionTE);
    style->addWidget(styleDescriptionLabel);
    style->addWidget(styleDescriptionTE);
    tabWidget->addTab(styleTab, QString());

    // Statistics.
    StatisticsTab = named(new QWidget(), "StatisticsTab");
    auto* statistics = new QGridLayout(StatisticsTab);
    int row = 0;
    // Uses the shared row counter and moves it on, so each call fills the next line of the grid
    // and the calls need no numbers of their own.
    auto statisticRow = [&](QLabel*& caption, const char* captionName, QLabel*& value, const char* valueName) {
        caption = named(new QLabel(StatisticsTab), captionName);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value = named(new QLabel(StatisticsTab), valueName);
        statistics->addWidget(caption, row, 0);
        statistics->addWidget(value, row, 1);
        ++row;
    };
    statisticRow(versionLabel, "versionLabel", versionTextLabel, "versionTextLabel");
    statisticRow(noIdeasLabel, "noIdeasLabel", noIdeasTextLabel, "noIdeasTextLabel");
    statisticRow(noShapesLabel, "noShapesLabel", noShapesTextLabel, "noShapesTextLabel");
    statisticRow(noImagesLabel, "noImagesLabel", noImagesTextLabel, "noImagesTextLabel");
    statisticRow(noWordsLabel, "noWordsLabel", noWordsTextLabel, "noWordsTextLabel");
    // Five calls used rows 0 to 4, so the counter now stands at 5. That empty row takes the spare
    // height, and column 1 the spare width, which keeps the lines together at the top left.
    statistics->setRowStretch(row, 1);
    statistics->setColumnStretch(1, 1);
    tabWidget->addTab(StatisticsTab, QString());

    // Word Count.
    IdeaWordCountTab = named(new QWidget(), "IdeaWordCountTab");
    auto* wordCount = new QVBoxLayout(IdeaWordCountTab);
    // Its model, with the header's texts, comes from the widget.
    ideaWordCountTW = named(new QTreeView(IdeaWordCountTab), "ideaWordCountTW");
    ideaWordCountTW->setAnimated(true);
    // The rows keep the order the model gives them; setUpWordCountPage relies on the same setting.
    ideaWordCountTW->setSortingEnabled(false);
    // The starting width of a column, used until the widget fits the columns to their contents.
    ideaWordCountTW->header()->setDefaultSectionSize(130);
    wordCount->addWidget(ideaWordCountTW);
    auto* layerRow = new QHBoxLayout();
    layerLabel = named(new QLabel(IdeaWordCountTab), "layerLabel");
    layerCB = named(new QComboBox(IdeaWordCountTab), "layerCB");
    layerLabel->setBuddy(layerCB);
    layerRow->addWidget(layerLabel);
    // The stretch factor lets the box take the width that the label leaves.
    layerRow->addWidget(layerCB, 1);
    wordCount->addLayout(layerRow);
    tabWidget->addTab(IdeaWordCountTab, QString());

    // Autosave.
    AutosaveTab = named(new QWidget(), "AutosaveTab");
    auto* autosave = new QVBoxLayout(AutosaveTab);
    auto* autosaveRow = new QHBoxLayout();
    autoSaveFileNameLabel = named(new QLabel(AutosaveTab), "autoSaveFileNameLabel");
    autoSaveFileNameLineEdit = named(new QLineEdit(AutosaveTab), "autoSaveFileNameLineEdit");
    autoSaveFileNameLineEdit->setReadOnly(true);
    autoSaveFileNameLabel->setBuddy(autoSaveFileNameLineEdit);
    autosaveRow->addWidget(autoSaveFileNameLabel);
    autosaveRow->addWidget(autoSaveFileNameLineEdit);
    autosave->addLayout(autosaveRow);
    autoSaveInfoLabel = named(new QLabel(AutosaveTab), "autoSaveInfoLabel");
    autosave->addWidget(autoSaveInfoLabel);
    autoSaveEnabledCheckBox = named(new QCheckBox(AutosaveTab), "autoSaveEnabledCheckBox");
    autosave->addWidget(autoSaveEnabledCheckBox);
    autosaveDisabledText = named(new QLabel(AutosaveTab), "autosaveDisabledText");
    // Without wrapping, the long note would force its whole length on the page as minimum width.
    autosaveDisabledText->setWordWrap(true);
    autosave->addWidget(autosaveDisabledText);
    autosave->addStretch();
    tabWidget->addTab(AutosaveTab, QString());

    // Pages of the form that the widget takes away.
    EmbeddedFilesTab = named(new QWidget(), "EmbeddedFilesTab");
    auto* embedded = new QHBoxLayout(EmbeddedFilesTab);
    embeddedFilesTW = named(new QTreeWidget(EmbeddedFilesTab), "embeddedFilesTW");
    // Matches the six header texts in retranslateUi; a column added here needs a text there too.
    embeddedFilesTW->setColumnCount(6);
    // The rows are a flat list, so no room is kept for expand arrows.
    embeddedFilesTW->setRootIsDecorated(false);
    // One row at a time, because the buttons beside the tree act on the current row only.
    embeddedFilesTW->setSelectionMode(QAbstractItemView::SingleSelection);
    embeddedFilesTW->setSelectionBehavior(QAbstractItemView::SelectRows);
    embedded->addWidget(embeddedFilesTW);
    auto* embeddedButtons = new QVBoxLayout();
    saveEmbeddedFilePB = named(new QPushButton(EmbeddedFilesTab), "saveEmbeddedFilePB");
    loadEmbeddedFilePB = named(new QPushButton(EmbeddedFilesTab), "loadEmbeddedFilePB");
    replaceEmbeddedFilePB = named(new QPushButton(EmbeddedFilesTab), "replaceEmbeddedFilePB");
    loadAllEmbeddedFilesPB = named(new QPushButton(EmbeddedFilesTab), "loadAllEmbeddedFilesPB");
    clipEmbeddedImagePB = named(new QPushButton(EmbeddedFilesTab), "clipEmbeddedImagePB");
    adjustEmbeddedImagePB = named(new QPushButton(EmbeddedFilesTab), "adjustEmbeddedImagePB");
    // The order of this list is the order of the buttons from top to bottom; the stretch after the
    // loop pushes them up.
    for (QPushButton* button : { saveEmbeddedFilePB, loadEmbeddedFilePB, replaceEmbeddedFilePB, loadAllEmbeddedFilesPB,
                                 clipEmbeddedImagePB, adjustEmbeddedImagePB })
        embeddedButtons->addWidget(button);
    embeddedButtons->addStretch();
    embedded->addLayout(embeddedButtons);
    tabWidget->addTab(EmbeddedFilesTab, QString());

    // This page and the next stay empty. DocumentPropertiesWidget removes and deletes both right
    // after setupUi, while it keeps the embedded-files page and fills that when it is first shown.
    PreviewTab = named(new QWidget(), "PreviewTab");
    tabWidget->addTab(PreviewTab, QString());
    LocksTab = named(new QWidget(), "LocksTab");
    tabWidget->addTab(LocksTab, QString());

    // Comes after the last addTab, because the titles are set through the index of each page and a
    // page not yet added has none.
    retranslateUi(widget);
    tabWidget->setCurrentIndex(0);
}

// Can be called again, for example after a change of language, as long as the labels and buttons
// exist. It also resets the labels that carry values, so a caller has to fill those again
// afterwards.
void DocumentPropertiesWidgetBase::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(translate("Document Properties"));
    fileNameLabel->setText(translate("File&name:"));
    // The letter after the ampersand becomes the shortcut: here Alt+U moves to the author field,
    // through the buddy set in setupUi.
    authorLabel->setText(translate("A&uthor:"));
    titleLabel->setText(translate("T&itle:"));
    tagsLabel->setText(translate("T&ags:"));
    categoriesLabel->setText(translate("Ca&tegories:"));
    priorityLabel->setText(translate("P&riority:"));
    languageLabel->setText(translate("La&nguage:"));
    accessibleLabel->setText(translate("Accessible:"));
    notesLabel->setText(translate("&Notes:"));
    // The labels of the File page carry no ampersand, since they have no buddy to move to.
    baseNameLabel->setText(translate("Filename:"));
    locationLabel->setText(translate("Location:"));
    ownerLabel->setText(translate("Owner:"));
    sizeLabel->setText(translate("Size:"));
    bytesLabel->setText(translate("Bytes"));
    timeStampsGroupBox->setTitle(translate("Time Stamps"));
    createdLabel->setText(translate("Created:"));
    lastAccessedLabel->setText(translate("Last accessed:"));
    lastModifiedLabel->setText(translate("Last modified:"));
    attributesGroupBox->setTitle(translate("Attributes"));
    hiddenCheckBox->setText(translate("Hidden"));
    writableCheckBox->setText(translate("Writable"));
    readableCheckBox->setText(translate("Readable"));
    styleTitleLabel->setText(translate("Style &Title:"));
    styleDescriptionLabel->setText(translate("&Description:"));
    versionLabel->setText(translate("Document version:"));
    // A placeholder, like the 999 of the counts below and the autosave text; loadDocument replaces
    // them with the document's own values.
    versionTextLabel->setText(translate("0.0.0"));
    noIdeasLabel->setText(translate("Number of ideas:"));
    noIdeasTextLabel->setText(translate("999"));
    noShapesLabel->setText(translate("Number of different shapes:"));
    noShapesTextLabel->setText(translate("999"));
    noImagesLabel->setText(translate("Number of embedded images:"));
    noImagesTextLabel->setText(translate("999"));
    noWordsLabel->setText(translate("Number of words:"));
    noWordsTextLabel->setText(translate("999"));
    autoSaveFileNameLabel->setText(translate("F&ilename:"));
    autoSaveInfoLabel->setText(translate("No autosave recorded yet."));
    autoSaveEnabledCheckBox->setText(translate("Autosave &enabled"));
    // A text that opens with an html tag is shown by QLabel as rich text, so the greater-than sign
    // in each arrow is written as an entity.
    autosaveDisabledText->setText(
        translate("<html><head/><body><p>Note that autosave also has to be enabled in Tools-&gt;Options-&gt;General "
                  "Options-&gt;Autosave.</p></body></html>"));
    // indexOf gives -1 for a page that was taken out of the tabs, and setTabText ignores that
    // index. A File page removed by loadFilePage therefore does no harm here.
    tabWidget->setTabText(tabWidget->indexOf(SummaryTab), translate("Summary"));
    tabWidget->setTabText(tabWidget->indexOf(FileTab), translate("File"));
    tabWidget->setTabText(tabWidget->indexOf(styleTab), translate("Style Description"));
    tabWidget->setTabText(tabWidget->indexOf(StatisticsTab), translate("Statistics"));
    tabWidget->setTabText(tabWidget->indexOf(IdeaWordCountTab), translate("W&ord Count"));
    layerLabel->setText(translate("Layer"));
    tabWidget->setTabText(tabWidget->indexOf(AutosaveTab), translate("Autosave"));
    tabWidget->setTabText(tabWidget->indexOf(EmbeddedFilesTab), translate("Embedded Files"));
    // Each header text ends in spaces, which keep the columns apart.
    embeddedFilesTW->setHeaderLabels({ translate("Title     "), translate("Embedded     "), translate("File Type     "),
                                       translate("File Size     "), translate("File Name     "),
                                       translate("Image     ") });
    saveEmbeddedFilePB->setText(translate("&Save..."));
    // setText replaces a button's shortcut with the one from its ampersand, or clears it, so a
    // shortcut set by hand has to follow the text. The key itself goes through translation too, so
    // a language can choose another letter.
    saveEmbeddedFilePB->setShortcut(QKeySequence(translate("Alt+S")));
    loadEmbeddedFilePB->setText(translate("&Load..."));
    replaceEmbeddedFilePB->setText(translate("&Replace..."));
    replaceEmbeddedFilePB->setShortcut(QKeySequence(translate("Alt+R")));
    loadAllEmbeddedFilesPB->setText(translate("Load &All..."));
    loadAllEmbeddedFilesPB->setShortcut(QKeySequence(translate("Alt+L")));
    clipEmbeddedImagePB->setText(translate("&Clip Image"));
    clipEmbeddedImagePB->setShortcut(QKeySequence(translate("Alt+C")));
    adjustEmbeddedImagePB->setText(translate("Ad&just Image"));
    // Once DocumentPropertiesWidget has deleted these two pages their pointers are null; indexOf
    // then gives -1 and the calls change nothing.
    tabWidget->setTabText(tabWidget->indexOf(PreviewTab), translate("Preview"));
    tabWidget->setTabText(tabWidget->indexOf(LocksTab), translate("Locks"));
}

} // namespace Ui
