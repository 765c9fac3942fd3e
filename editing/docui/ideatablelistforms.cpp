/*
 * Builds two small forms from a shared beginning, a title row over a table, and the second form
 * adds a close button beneath. Each setup fills the public pointers of its class, and only then
 * sets the texts, because the text step uses those pointers unchecked. The widgets belong to the
 * form passed in, so the form classes delete nothing and their pointers hold only while that form
 * lives.
 */
#include "editing/docui/ideatablelistforms.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

namespace {

// The title row and the table both forms begin with.
void buildTitleAndTable(QWidget* form, QVBoxLayout** verticalLayout, QFormLayout** formLayout, QLabel** titleTL,
                        QLineEdit** titleLE, QTableView** table, const char* tableName)
{
    *verticalLayout = new QVBoxLayout(form);
    (*verticalLayout)->setObjectName(QStringLiteral("verticalLayout"));
    (*verticalLayout)->setContentsMargins(0, 0, 0, 0);
    *formLayout = new QFormLayout();
    (*formLayout)->setObjectName(QStringLiteral("formLayout"));
    (*formLayout)->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    *titleTL = new QLabel(form);
    (*titleTL)->setObjectName(QStringLiteral("titleTL"));
    (*formLayout)->setWidget(0, QFormLayout::LabelRole, *titleTL);
    *titleLE = new QLineEdit(form);
    (*titleLE)->setObjectName(QStringLiteral("titleLE"));
    (*formLayout)->setWidget(0, QFormLayout::FieldRole, *titleLE);
    (*verticalLayout)->addLayout(*formLayout);
    *table = new QTableView(form);
    (*table)->setObjectName(QString::fromLatin1(tableName));
    (*table)->setSelectionMode(QAbstractItemView::SingleSelection);
    (*table)->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    (*verticalLayout)->addWidget(*table);
    (*titleTL)->setBuddy(*titleLE);
    // Tab order can only be set once both widgets exist, so it comes last; Tab then leads from the
    // title to the table.
    QWidget::setTabOrder(*titleLE, *table);
}

} // namespace

void IdeaBibViewBase::setupUi(QWidget* form)
{
    // A name the caller has already given is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("IdeaBibViewBase"));
    form->resize(418, 224);
    // The helper takes the addresses of the fields and fills them in. It installs a layout on the
    // form, so the form must not have one yet.
    buildTitleAndTable(form, &verticalLayout, &formLayout, &titleTL, &titleLE, &bibRefsTV, "bibRefsTV");
    retranslateUi(form);
}

void IdeaBibViewBase::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("IdeaBibViewBase", "Form"));
    // The ampersand makes T the shortcut key, and since the title field is the label's buddy,
    // Alt+T moves the focus there.
    titleTL->setText(QCoreApplication::translate("IdeaBibViewBase", "Idea &Title:"));
    titleLE->setPlaceholderText(QCoreApplication::translate("IdeaBibViewBase", "[Title]"));
}

void IdeaTOCViewBase::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("IdeaTOCViewBase"));
    form->resize(418, 248);
    buildTitleAndTable(form, &verticalLayout, &formLayout, &titleTL, &titleLE, &tableOfContentsTV,
                       "tableOfContentsTV");
    // The row is made without a parent; adding it to the vertical layout below hands over its
    // ownership.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    closePB = new QPushButton(form);
    closePB->setObjectName(QStringLiteral("closePB"));
    horizontalLayout->addWidget(closePB);
    verticalLayout->addLayout(horizontalLayout);
    retranslateUi(form);
}

// Can be called again after a language change, as it only rewrites texts, but never before the
// setup has made the widgets.
void IdeaTOCViewBase::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("IdeaTOCViewBase", "Form"));
    titleTL->setText(QCoreApplication::translate("IdeaTOCViewBase", "Idea &Title:"));
    titleLE->setPlaceholderText(QCoreApplication::translate("IdeaTOCViewBase", "[Title]"));
    closePB->setText(QCoreApplication::translate("IdeaTOCViewBase", "Close"));
}

} // namespace Ui
