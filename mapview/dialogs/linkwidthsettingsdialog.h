// The extra width factors of constant-width and graduated-width links: two
// map-wide settings of the link style.
#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace Ui {

// The dialog's form, in the shape the form compiler gives.
class LinkWidthSettingsDialogBase
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QDoubleSpinBox* constantLinkWidthFactorDSB = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_2 = nullptr;
    QDoubleSpinBox* graduatedLinkWidthFactorDSB = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

} // namespace Ui

namespace Orbel::MMView {

class LinkWidthSettingsDialog : public QDialog, public Ui::LinkWidthSettingsDialogBase
{
    Q_OBJECT

public:
    // Shows both factors and sends each change to the receiver's slot of
    // its factor (as SLOT writes them), window-modal, without waiting; the
    // dialog deletes itself when closed. The boxes hold the factors to
    // 0.1-100 and 0.1-10. None without a parent or a receiver.
    static LinkWidthSettingsDialog* open(QWidget* parent, QObject* receiver, double constantFactor,
                                         double graduatedFactor, const char* constantSlot,
                                         const char* graduatedSlot);

signals:
    void constantLinkWidthFactorChanged(double factor);
    void graduatedLinkWidthFactorChanged(double factor);

private:
    explicit LinkWidthSettingsDialog(QWidget* parent);
};

} // namespace Orbel::MMView
