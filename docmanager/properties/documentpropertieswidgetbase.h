// The form of the document properties, written out by hand in the shape a
// form generator gives. Form texts translate in the context
// "DocumentPropertiesWidgetBase".
#pragma once

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QTreeView;
class QTreeWidget;
class QWidget;

namespace Ui {

// Holds plain pointers to the form's widgets and declares no destructor, so destroying this object
// frees none of them; their lifetime has to come from elsewhere, in Qt usually from the parent
// widget. The pointers start as null, so a read before they are filled gives null and not a random
// address.
class DocumentPropertiesWidgetBase
{
public:
    QLabel* fileNameLabel = nullptr;
    QLineEdit* fileNameLineEdit = nullptr;
    QTabWidget* tabWidget = nullptr;

    QWidget* SummaryTab = nullptr;
    QLabel* authorLabel = nullptr;
    QLineEdit* authorLineEdit = nullptr;
    QLabel* titleLabel = nullptr;
    QLineEdit* titleLineEdit = nullptr;
    QLabel* tagsLabel = nullptr;
    QLineEdit* tagsLineEdit = nullptr;
    QLabel* categoriesLabel = nullptr;
    QLineEdit* categoriesLineEdit = nullptr;
    QLabel* priorityLabel = nullptr;
    // A QSpinBox clamps what it is given to its range, 0 to 99 unless the range is changed:
    // setting 120 would then leave 99.
    QSpinBox* prioritySpinBox = nullptr;
    QLabel* languageLabel = nullptr;
    QComboBox* languageComboBox = nullptr;
    QLabel* accessibleLabel = nullptr;
    QCheckBox* accessibleCheckBox = nullptr;
    QLabel* notesLabel = nullptr;
    QTextEdit* notesTextEdit = nullptr;

    QWidget* FileTab = nullptr;
    QLabel* baseNameLabel = nullptr;
    QLineEdit* baseNameLineEdit = nullptr;
    QLabel* locationLabel = nullptr;
    QLineEdit* locationLineEdit = nullptr;
    QLabel* ownerLabel = nullptr;
    QLineEdit* ownerLineEdit = nullptr;
    QLabel* sizeLabel = nullptr;
    QLineEdit* fileSizeLineEdit = nullptr;
    QLabel* bytesLabel = nullptr;
    QGroupBox* timeStampsGroupBox = nullptr;
    QLabel* createdLabel = nullptr;
    // A QDateTimeEdit has no empty state: setDateTime ignores an invalid time and leaves the
    // earlier one showing, so an unknown time needs handling by the caller. The same holds for the
    // two edits below.
    QDateTimeEdit* createdDateTimeEdit = nullptr;
    QLabel* lastAccessedLabel = nullptr;
    QDateTimeEdit* lastAccessedDateTimeEdit = nullptr;
    QLabel* lastModifiedLabel = nullptr;
    QDateTimeEdit* lastModifiedDateTimeEdit = nullptr;
    QGroupBox* attributesGroupBox = nullptr;
    QCheckBox* hiddenCheckBox = nullptr;
    QCheckBox* writableCheckBox = nullptr;
    QCheckBox* readableCheckBox = nullptr;

    QWidget* styleTab = nullptr;
    QLabel* styleTitleLabel = nullptr;
    QLineEdit* styleTitleLE = nullptr;
    QLabel* styleDescriptionLabel = nullptr;
    QTextEdit* styleDescriptionTE = nullptr;

    QWidget* StatisticsTab = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* versionTextLabel = nullptr;
    QLabel* noIdeasLabel = nullptr;
    QLabel* noIdeasTextLabel = nullptr;
    QLabel* noShapesLabel = nullptr;
    QLabel* noShapesTextLabel = nullptr;
    QLabel* noImagesLabel = nullptr;
    QLabel* noImagesTextLabel = nullptr;
    QLabel* noWordsLabel = nullptr;
    QLabel* noWordsTextLabel = nullptr;

    QWidget* IdeaWordCountTab = nullptr;
    // A plain view, unlike the QTreeWidget of the embedded files: it shows nothing until a model
    // is set on it.
    QTreeView* ideaWordCountTW = nullptr;
    QLabel* layerLabel = nullptr;
    QComboBox* layerCB = nullptr;

    QWidget* AutosaveTab = nullptr;
    QLabel* autoSaveFileNameLabel = nullptr;
    QLineEdit* autoSaveFileNameLineEdit = nullptr;
    QLabel* autoSaveInfoLabel = nullptr;
    QCheckBox* autoSaveEnabledCheckBox = nullptr;
    QLabel* autosaveDisabledText = nullptr;

    QWidget* EmbeddedFilesTab = nullptr;
    // A QTreeWidget brings its own model and owns the items put into it, so rows are added as
    // QTreeWidgetItem objects and die with the tree.
    QTreeWidget* embeddedFilesTW = nullptr;
    QPushButton* saveEmbeddedFilePB = nullptr;
    QPushButton* loadEmbeddedFilePB = nullptr;
    QPushButton* replaceEmbeddedFilePB = nullptr;
    QPushButton* loadAllEmbeddedFilesPB = nullptr;
    QPushButton* clipEmbeddedImagePB = nullptr;
    QPushButton* adjustEmbeddedImagePB = nullptr;

    QWidget* PreviewTab = nullptr;
    QWidget* LocksTab = nullptr;

    // By the convention of Qt's generated forms this runs once, before any member is used.
    void setupUi(QWidget* widget);
    // Relies on widgets that exist already, so by the same convention it comes after setupUi and
    // may run again when the language changes.
    void retranslateUi(QWidget* widget);
};

} // namespace Ui
