/*
 * Builds the controls of the reference form and lays them out: a title row and a type row with a
 * help button, then the field table under its label. setupUi creates everything, links labels and
 * tab order, and ends with retranslateUi, which sets the texts. The member pointers are null until
 * setupUi has run, so it must come before any use of them.
 */
#include "editing/docui/ideabibrefeditbase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

void IdeaBibRefEditBase::setupUi(QWidget* form)
{
    // A name the host has already given the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("IdeaBibRefEditBase"));
    form->resize(418, 224);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // No margins, so the form sits flush inside its host.
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Created without a parent; it gets one when it is added to verticalLayout below.
    formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    titleTL = new QLabel(form);
    titleTL->setObjectName(QStringLiteral("titleTL"));
    formLayout->setWidget(0, QFormLayout::LabelRole, titleTL);
    titleLE = new QLineEdit(form);
    titleLE->setObjectName(QStringLiteral("titleLE"));
    formLayout->setWidget(0, QFormLayout::FieldRole, titleLE);
    label_2 = new QLabel(form);
    label_2->setObjectName(QStringLiteral("label_2"));
    formLayout->setWidget(1, QFormLayout::LabelRole, label_2);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    bibRefTypeCB = new QComboBox(form);
    bibRefTypeCB->setObjectName(QStringLiteral("bibRefTypeCB"));
    horizontalLayout->addWidget(bibRefTypeCB);
    bibRefTypeHelpTB = new QToolButton(form);
    bibRefTypeHelpTB->setObjectName(QStringLiteral("bibRefTypeHelpTB"));
    horizontalLayout->addWidget(bibRefTypeHelpTB);
    formLayout->setLayout(1, QFormLayout::FieldRole, horizontalLayout);
    verticalLayout->addLayout(formLayout);

    label_3 = new QLabel(form);
    label_3->setObjectName(QStringLiteral("label_3"));
    verticalLayout->addWidget(label_3);
    bibRefFieldsTV = new QTableView(form);
    bibRefFieldsTV->setObjectName(QStringLiteral("bibRefFieldsTV"));
    // A single click does not start editing, which leaves it free for the editor's click slot to
    // open links and person lists.
    bibRefFieldsTV->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    bibRefFieldsTV->setSelectionMode(QAbstractItemView::SingleSelection);
    bibRefFieldsTV->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalLayout->addWidget(bibRefFieldsTV);

    // The buddies make the & letters in the label texts work: Alt+T goes to the title, Alt+Y to
    // the type list and Alt+D to the table.
    titleTL->setBuddy(titleLE);
    label_2->setBuddy(bibRefTypeCB);
    label_3->setBuddy(bibRefFieldsTV);
    // Each call places its second widget after its first, so the calls must run from the front of
    // the chain to its end.
    QWidget::setTabOrder(titleLE, bibRefTypeCB);
    QWidget::setTabOrder(bibRefTypeCB, bibRefTypeHelpTB);
    QWidget::setTabOrder(bibRefTypeHelpTB, bibRefFieldsTV);
    retranslateUi(form);
}

// Touches texts alone, so it can run again after a change of language.
void IdeaBibRefEditBase::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("IdeaBibRefEditBase", "Form"));
    titleTL->setText(QCoreApplication::translate("IdeaBibRefEditBase", "Idea &Title:"));
    titleLE->setPlaceholderText(QCoreApplication::translate("IdeaBibRefEditBase", "[Idea Title]"));
    label_2->setText(QCoreApplication::translate("IdeaBibRefEditBase", "Reference T&ype:"));
    bibRefTypeHelpTB->setText(QCoreApplication::translate("IdeaBibRefEditBase", "?"));
    label_3->setText(QCoreApplication::translate("IdeaBibRefEditBase", "Reference &Data:"));
}

} // namespace Ui
