/*
 * Puts the document's properties widget above Ok, Cancel and Apply buttons and turns clicks into
 * actions. One handler receives every click and sorts it by standard button. Edits are written
 * only through the widget's applyChanges(), which Ok and Apply reach and Cancel does not.
 */
#include "docmanager/properties/documentpropertiesdialog.h"

#include "app/appenv.h"
#include "docmanager/properties/documentpropertieswidget.h"
#include "model/document/documentobj.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace Orbel::DocMan {

DocumentPropertiesDialog::DocumentPropertiesDialog(Document::DocumentObj* doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
{
    auto* layout = new QVBoxLayout(this);
    m_widget = new DocumentPropertiesWidget(doc, this);
    layout->addWidget(m_widget);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(m_buttons);
    setModal(true);
    // Without an AppEnv instance the product name is empty and the title begins with a space.
    const QString product = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->productName() : QString();
    setWindowTitle(tr("%1 Document Properties").arg(product));
    connect(m_buttons.data(), &QDialogButtonBox::clicked, this, &DocumentPropertiesDialog::handleButtonClicked);
}

DocumentPropertiesDialog::~DocumentPropertiesDialog() = default;

void DocumentPropertiesDialog::cancelClicked()
{
    reject();
}

void DocumentPropertiesDialog::okClicked()
{
    // The changes are applied before accept(), so they are in place when the accepted signal goes
    // out.
    applyClicked();
    accept();
}

void DocumentPropertiesDialog::applyClicked()
{
    if (m_widget)
        m_widget->applyChanges();
}

void DocumentPropertiesDialog::handleButtonClicked(QAbstractButton* button)
{
    if (!m_buttons || !button)
        return;
    switch (m_buttons->standardButton(button)) {
    case QDialogButtonBox::Ok:
        okClicked();
        break;
    case QDialogButtonBox::Cancel:
        cancelClicked();
        break;
    // Apply leaves the dialog open, so it can be used repeatedly.
    case QDialogButtonBox::Apply:
        applyClicked();
        break;
    default:
        break;
    }
}

} // namespace Orbel::DocMan
