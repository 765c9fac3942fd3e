/*
 * Builds the widgets of three AI dialogs, for qualifying links, marking ideas and summarizing
 * ideas, on a dialog passed in by the caller. In each class setupUi creates the widgets and
 * layouts, stores them in members and ends with retranslateUi, which sets the visible texts
 * through those members. Small helpers create the labels, boxes and buttons that the dialogs have
 * in common. The combo boxes are left without entries here.
 */
#include "mapview/ai/aidialogbases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The dialog is the parent of what this and the next helpers make, so it deletes them and the
// pointers must not be used after it is gone.
QLabel* wrappedLabel(QDialog* dialog, const char* name)
{
    auto* label = new QLabel(dialog);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

QComboBox* comboBox(QDialog* dialog, const char* name, bool editable)
{
    auto* box = new QComboBox(dialog);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    return box;
}

QCheckBox* checkBox(QDialog* dialog, const char* name)
{
    auto* box = new QCheckBox(dialog);
    box->setObjectName(QLatin1String(name));
    return box;
}

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setOrientation(Qt::Horizontal);
    // Qt supplies the texts of the standard buttons, which is why the retranslateUi methods do not
    // set them.
    box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Wired here for all three dialogs, so OK and Cancel end the dialog with the accepted or
    // rejected result without further code.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

void nameDialog(QDialog* dialog, const char* name, int width, int height)
{
    // A name the caller has already given is kept. The size below is only a starting size, not a
    // limit.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QLatin1String(name));
    dialog->resize(width, height);
}

} // namespace

void AIQualifyLinksDialogBase::setupUi(QDialog* dialog)
{
    nameDialog(dialog, "AIQualifyLinksDialogBase", 287, 172);
    // Passing the dialog makes this its top layout; the inner layout is made without a parent and
    // is taken over by addLayout below.
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    label_3 = wrappedLabel(dialog, "label_3");
    verticalLayout->addWidget(label_3);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    horizontalLayout->addWidget(label_2);
    // Editable, so that a theme can be typed as well as picked. It stands between two labels to
    // form a sentence: with "causes" entered the row reads "this idea causes that idea".
    themeCB = comboBox(dialog, "themeCB", true);
    horizontalLayout->addWidget(themeCB);
    label_4 = new QLabel(dialog);
    label_4->setObjectName(QStringLiteral("label_4"));
    horizontalLayout->addWidget(label_4);
    verticalLayout->addLayout(horizontalLayout);
    useSubtreeIdeasCB = checkBox(dialog, "useSubtreeIdeasCB");
    verticalLayout->addWidget(useSubtreeIdeasCB);
    buttonBox = okCancel(dialog);
    verticalLayout->addWidget(buttonBox);
    // The buddy makes the mnemonic of the label's text move the focus to the combo box. It can be
    // set only once both widgets exist.
    label->setBuddy(themeCB);
    // Must come last, since it writes through the members assigned above.
    retranslateUi(dialog);
}

void AIQualifyLinksDialogBase::retranslateUi(QDialog* dialog)
{
    // Translations are looked up by this context together with the source text, so changing either
    // one loses the existing translation.
    const char* context = "AIQualifyLinksDialogBase";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Qualify Links"));
    label_3->setText(QCoreApplication::translate(
        context, "Select or enter a theme, the AI will analyze the selected idea pairs and qualify the links."));
    label->setText(QCoreApplication::translate(context, "&Theme:"));
    // The quotation mark opens in this label and closes in label_4, so the two texts have to be
    // changed and translated as a pair.
    label_2->setText(QCoreApplication::translate(context, "\"this idea"));
    label_4->setText(QCoreApplication::translate(context, "that idea\""));
    useSubtreeIdeasCB->setText(QCoreApplication::translate(context, "&Use subtree ideas"));
}

void AIMarkIdeasDialogBase::setupUi(QDialog* dialog)
{
    nameDialog(dialog, "AIMarkIdeasDialogBase", 287, 198);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    label_3 = wrappedLabel(dialog, "label_3");
    verticalLayout->addWidget(label_3);
    formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    formLayout->setWidget(0, QFormLayout::LabelRole, label);
    searchThemeCB = comboBox(dialog, "searchThemeCB", true);
    formLayout->setWidget(0, QFormLayout::FieldRole, searchThemeCB);
    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    formLayout->setWidget(1, QFormLayout::LabelRole, label_2);
    // Not editable, unlike the theme above: a status can only be picked from the entries the box
    // is given.
    ideaStatusCB = comboBox(dialog, "ideaStatusCB", false);
    formLayout->setWidget(1, QFormLayout::FieldRole, ideaStatusCB);
    useSubtreeIdeasCB = checkBox(dialog, "useSubtreeIdeasCB");
    // Takes the label column of the third row and leaves the field column empty, because the check
    // box carries its own text.
    formLayout->setWidget(2, QFormLayout::LabelRole, useSubtreeIdeasCB);
    verticalLayout->addLayout(formLayout);
    buttonBox = okCancel(dialog);
    verticalLayout->addWidget(buttonBox);
    label->setBuddy(searchThemeCB);
    label_2->setBuddy(ideaStatusCB);
    retranslateUi(dialog);
}

void AIMarkIdeasDialogBase::retranslateUi(QDialog* dialog)
{
    const char* context = "AIMarkIdeasDialogBase";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Mark Ideas"));
    label_3->setText(QCoreApplication::translate(context,
                                                 "Select or enter a search theme, the AI will analyze the selected "
                                                 "ideas and for any idea which matches the theme the status will be "
                                                 "changed."));
    label->setText(QCoreApplication::translate(context, "&Search Theme:"));
    // The mnemonic is on the "t" because the search theme's label already uses "S" in this dialog.
    label_2->setText(QCoreApplication::translate(context, "Idea S&tatus:"));
    useSubtreeIdeasCB->setText(QCoreApplication::translate(context, "&Use subtree ideas"));
}

void AISummarizeIdeasDialogBase::setupUi(QDialog* dialog)
{
    // Laid out like the marking dialog but without the status row, so the check box moves up to
    // row 1.
    nameDialog(dialog, "AISummarizeIdeasDialogBase", 287, 172);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    label_3 = wrappedLabel(dialog, "label_3");
    verticalLayout->addWidget(label_3);
    formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    formLayout->setWidget(0, QFormLayout::LabelRole, label);
    themeCB = comboBox(dialog, "themeCB", true);
    formLayout->setWidget(0, QFormLayout::FieldRole, themeCB);
    useSubtreeIdeasCB = checkBox(dialog, "useSubtreeIdeasCB");
    formLayout->setWidget(1, QFormLayout::LabelRole, useSubtreeIdeasCB);
    verticalLayout->addLayout(formLayout);
    buttonBox = okCancel(dialog);
    verticalLayout->addWidget(buttonBox);
    label->setBuddy(themeCB);
    retranslateUi(dialog);
}

// Sets nothing but texts, so it can be called again after a change of language, provided setupUi
// has run.
void AISummarizeIdeasDialogBase::retranslateUi(QDialog* dialog)
{
    const char* context = "AISummarizeIdeasDialogBase";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Summarize Ideas"));
    label_3->setText(QCoreApplication::translate(
        context, "Select or enter a theme, the AI will analyze the selected ideas and generate a summary for each idea."));
    label->setText(QCoreApplication::translate(context, "&Theme:"));
    useSubtreeIdeasCB->setText(QCoreApplication::translate(context, "&Use subtree ideas"));
}

} // namespace Ui
