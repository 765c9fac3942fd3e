/*
 * Builds a tool window with two spin boxes, one factor each, and reports every change through two
 * separate signals. The constructor builds the form; open then puts in the factors, sets the tool
 * tips, forwards each box's valueChanged to the dialog's matching signal, and leaves the receiver
 * connections and showing to connectAndShow. That order matters: values go in before any
 * connection exists, so opening the dialog reports nothing.
 */
#include "mapview/dialogs/linkwidthsettingsdialog.h"

#include "mapview/dialogs/settingsdialogopening.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Makes a box owned by the dialog, with a lower bound of 0.1 so that a factor can't reach zero.
// The box keeps Qt's default of two decimals and pulls values outside its range to the nearest
// bound: with a maximum of 10, setting 12 shows 10.00 and setting 0.03 shows 0.10. The maximum
// passed in must be at least 0.1, or setMaximum would lower the minimum with it.
QDoubleSpinBox* factorBox(QDialog* dialog, const char* name, double maximum, double step)
{
    auto* box = new QDoubleSpinBox(dialog);
    box->setObjectName(QLatin1String(name));
    box->setMinimum(0.1);
    box->setMaximum(maximum);
    box->setSingleStep(step);
    return box;
}

} // namespace

void LinkWidthSettingsDialogBase::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("LinkWidthSettingsDialogBase"));
    dialog->resize(315, 102);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    // Created without a parent, the row belongs to nobody until addLayout hands it to
    // verticalLayout below.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout->addWidget(label);
    constantLinkWidthFactorDSB = factorBox(dialog, "constantLinkWidthFactorDSB", 100.0, 0.5);
    horizontalLayout->addWidget(constantLinkWidthFactorDSB);
    // The expanding spacer takes up spare width, keeping the label and box together at the leading
    // edge. The layout owns it once added.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    horizontalLayout_2->addWidget(label_2);
    graduatedLinkWidthFactorDSB = factorBox(dialog, "graduatedLinkWidthFactorDSB", 10.0, 0.2);
    horizontalLayout_2->addWidget(graduatedLinkWidthFactorDSB);
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer_2);
    verticalLayout->addLayout(horizontalLayout_2);

    // Buddies are set once both boxes exist. They make the label mnemonics work: Alt+E moves the
    // focus to the constant factor, Alt+F to the graduated one.
    label->setBuddy(constantLinkWidthFactorDSB);
    label_2->setBuddy(graduatedLinkWidthFactorDSB);
    retranslateUi(dialog);
}

void LinkWidthSettingsDialogBase::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("LinkWidthSettingsDialogBase", "Advanced Link Width Settings"));
    label->setText(
        QCoreApplication::translate("LinkWidthSettingsDialogBase", "&Extra Factor for Links with Constant Width:"));
    label_2->setText(
        QCoreApplication::translate("LinkWidthSettingsDialogBase", "Extra &Factor for Links with Graduated Width:"));
}

} // namespace Ui

namespace Orbel::MMView {

LinkWidthSettingsDialog::LinkWidthSettingsDialog(QWidget* parent)
    : QDialog(parent, SettingsDialogOpening::toolWindowFlags)
{
    setupUi(this);
    // The dialog is deleted on close, which also drops its connections to the receiver.
    setAttribute(Qt::WA_DeleteOnClose);
}

LinkWidthSettingsDialog* LinkWidthSettingsDialog::open(QWidget* parent, QObject* receiver, double constantFactor,
                                                       double graduatedFactor, const char* constantSlot,
                                                       const char* graduatedSlot)
{
    if (!parent || !receiver)
        return nullptr;
    auto* dialog = new LinkWidthSettingsDialog(parent);
    if (dialog->constantLinkWidthFactorDSB && dialog->graduatedLinkWidthFactorDSB) {
        // Out-of-range factors are clamped here, before the connections below, so the receiver
        // isn't told of the adjusted value.
        dialog->constantLinkWidthFactorDSB->setValue(constantFactor);
        dialog->graduatedLinkWidthFactorDSB->setValue(graduatedFactor);
        dialog->constantLinkWidthFactorDSB->setToolTip(
            tr("<html><body><p><b>Extra Factor for Links with Constant Width</b></p><p>Adjust the width with which "
               "constant links are drawn, applies to all links with constant width.</p></body></html> "));
        dialog->graduatedLinkWidthFactorDSB->setToolTip(
            tr("<html><body><p><b>Extra Factor for Links with Graduated Width</b></p><p>Adjust the width with which "
               "graduated links are drawn, applies to all links with constant width.</p></body></html> "));
        // A signal connected to a signal: the box's value is emitted again as the dialog's own.
        // With Qt's default keyboard tracking this happens while typing, so entering 25 in an
        // emptied box sends 2 and then 25.
        connect(dialog->constantLinkWidthFactorDSB, &QDoubleSpinBox::valueChanged, dialog,
                &LinkWidthSettingsDialog::constantLinkWidthFactorChanged);
        connect(dialog->graduatedLinkWidthFactorDSB, &QDoubleSpinBox::valueChanged, dialog,
                &LinkWidthSettingsDialog::graduatedLinkWidthFactorChanged);
    }
    // The two signals come first, then the receiver, then the slots in the same order; swapping
    // one pair would send a factor to the other's slot. A null slot leaves just its own signal
    // unconnected.
    SettingsDialogOpening::connectAndShow(dialog, SIGNAL(constantLinkWidthFactorChanged(double)),
                                          SIGNAL(graduatedLinkWidthFactorChanged(double)), receiver, constantSlot,
                                          graduatedSlot);
    return dialog;
}

} // namespace Orbel::MMView
