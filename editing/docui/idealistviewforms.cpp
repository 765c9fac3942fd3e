/*
 * Builds the widget tree of both list forms in one function and hands the pieces to whichever form
 * asked for them. Each setupUi calls buildListForm with its own object names and size, copies the
 * returned pointers into the form's public members, and then calls retranslateUi to put in the
 * texts. That order matters, since retranslateUi writes through the members just copied. The form
 * widget owns what is built here, so the pointers are valid only as long as that widget lives.
 */
#include "editing/docui/idealistviewforms.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

namespace {

// The one layout both list forms have; the names of the set list and the
// table differ.
struct ListFormParts
{
    QVBoxLayout* verticalLayout;
    QFormLayout* formLayout;
    QLabel* titleTL;
    QLineEdit* titleLE;
    QHBoxLayout* horizontalLayout;
    QLabel* label;
    QComboBox* setCB;
    QTableView* tableTV;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* closePB;
};

// Makes the title row, the set row, the table and the close button from top to bottom in one
// column. It sets no texts, because these are translated per form. setName and tableName become
// object names, by which findChild and style sheets tell the two forms' widgets apart.
ListFormParts buildListForm(QWidget* form, const char* formName, QSize size, const char* setName,
                            const char* tableName)
{
    // A name the host gave the widget beforehand is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(formName));
    form->resize(size);
    ListFormParts parts {};
    parts.verticalLayout = new QVBoxLayout(form);
    parts.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    parts.verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Made without a parent; addLayout below hands it to the column, and the same goes for the two
    // row layouts. A layout left out of addLayout would have no owner and would not place its
    // widgets.
    parts.formLayout = new QFormLayout();
    parts.formLayout->setObjectName(QStringLiteral("formLayout"));
    parts.formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Only the left margin is to change, but the setter takes all four, so the others are read
    // first and passed back. The 9 matches the left margin of the set row below, which keeps the
    // two labels in line while the table runs to the edge.
    int left = 0, top = 0, right = 0, bottom = 0;
    parts.formLayout->getContentsMargins(&left, &top, &right, &bottom);
    parts.formLayout->setContentsMargins(9, top, right, bottom);
    parts.titleTL = new QLabel(form);
    parts.titleTL->setObjectName(QStringLiteral("titleTL"));
    parts.formLayout->setWidget(0, QFormLayout::LabelRole, parts.titleTL);
    parts.titleLE = new QLineEdit(form);
    parts.titleLE->setObjectName(QStringLiteral("titleLE"));
    parts.formLayout->setWidget(0, QFormLayout::FieldRole, parts.titleLE);
    parts.verticalLayout->addLayout(parts.formLayout);

    parts.horizontalLayout = new QHBoxLayout();
    parts.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    parts.horizontalLayout->setContentsMargins(9, 0, 0, 0);
    parts.label = new QLabel(form);
    parts.label->setObjectName(QStringLiteral("label"));
    parts.horizontalLayout->addWidget(parts.label);
    parts.setCB = new QComboBox(form);
    parts.setCB->setObjectName(QString::fromLatin1(setName));
    parts.horizontalLayout->addWidget(parts.setCB);
    // The expanding spacer takes the spare width, so the label and the set choice stay together at
    // the left.
    parts.horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    parts.verticalLayout->addLayout(parts.horizontalLayout);

    parts.tableTV = new QTableView(form);
    parts.tableTV->setObjectName(QString::fromLatin1(tableName));
    parts.tableTV->setSelectionMode(QAbstractItemView::SingleSelection);
    parts.tableTV->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    parts.verticalLayout->addWidget(parts.tableTV);

    parts.horizontalLayout_2 = new QHBoxLayout();
    parts.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    parts.closePB = new QPushButton(form);
    parts.closePB->setObjectName(QStringLiteral("closePB"));
    parts.horizontalLayout_2->addWidget(parts.closePB);
    parts.verticalLayout->addLayout(parts.horizontalLayout_2);

    // The buddy makes the & in the label's text work: with "Idea &Title:" the shortcut Alt+T moves
    // the focus to the title field.
    parts.titleTL->setBuddy(parts.titleLE);
    // Tab goes from title to set to table. Each call links one pair, so a widget put in between
    // needs both neighbouring calls changed.
    QWidget::setTabOrder(parts.titleLE, parts.setCB);
    QWidget::setTabOrder(parts.setCB, parts.tableTV);
    return parts;
}

} // namespace

// Call once per form widget, before any member is used: until then the members are null.
void IdeaLOIViewBase::setupUi(QWidget* form)
{
    const ListFormParts parts = buildListForm(form, "IdeaLOIViewBase", QSize(418, 371), "imageSetCB", "imagesTV");
    verticalLayout = parts.verticalLayout;
    formLayout = parts.formLayout;
    titleTL = parts.titleTL;
    titleLE = parts.titleLE;
    horizontalLayout = parts.horizontalLayout;
    label = parts.label;
    imageSetCB = parts.setCB;
    imagesTV = parts.tableTV;
    horizontalLayout_2 = parts.horizontalLayout_2;
    closePB = parts.closePB;
    retranslateUi(form);
}

// Touches texts only, so it can run again after a change of language. The context and the source
// text together are the key of a translation; changing either here loses the translated text until
// the translation files follow.
void IdeaLOIViewBase::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("IdeaLOIViewBase", "Form"));
    titleTL->setText(QCoreApplication::translate("IdeaLOIViewBase", "Idea &Title:"));
    titleLE->setPlaceholderText(QCoreApplication::translate("IdeaLOIViewBase", "[Title]"));
    label->setText(QCoreApplication::translate("IdeaLOIViewBase", "This list idea contains image set:"));
    closePB->setText(QCoreApplication::translate("IdeaLOIViewBase", "close"));
}

void IdeaLOTViewBase::setupUi(QWidget* form)
{
    const ListFormParts parts = buildListForm(form, "IdeaLOTViewBase", QSize(388, 367), "tableSetCB", "tablesTV");
    verticalLayout = parts.verticalLayout;
    formLayout = parts.formLayout;
    titleTL = parts.titleTL;
    titleLE = parts.titleLE;
    horizontalLayout = parts.horizontalLayout;
    label = parts.label;
    tableSetCB = parts.setCB;
    tablesTV = parts.tableTV;
    horizontalLayout_2 = parts.horizontalLayout_2;
    closePB = parts.closePB;
    retranslateUi(form);
}

void IdeaLOTViewBase::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("IdeaLOTViewBase", "Form"));
    titleTL->setText(QCoreApplication::translate("IdeaLOTViewBase", "Idea &Title:"));
    titleLE->setPlaceholderText(QCoreApplication::translate("IdeaLOTViewBase", "[Title]"));
    label->setText(QCoreApplication::translate("IdeaLOTViewBase", "This list idea contains table set:"));
    closePB->setText(QCoreApplication::translate("IdeaLOTViewBase", "Close"));
}

} // namespace Ui
