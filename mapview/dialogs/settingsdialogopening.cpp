#include "mapview/dialogs/settingsdialogopening.h"

#include <QDialog>

namespace Orbel::MMView::SettingsDialogOpening {

void connectAndShow(QDialog* dialog, const char* signal, QObject* receiver, const char* slot)
{
    connectAndShow(dialog, signal, nullptr, receiver, slot, nullptr);
}

void connectAndShow(QDialog* dialog, const char* signal, const char* secondSignal, QObject* receiver,
                    const char* slot, const char* secondSlot)
{
    if (signal && slot)
        QObject::connect(dialog, signal, receiver, slot);
    if (secondSignal && secondSlot)
        QObject::connect(dialog, secondSignal, receiver, secondSlot);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

} // namespace Orbel::MMView::SettingsDialogOpening
