/*
 * Wires settings dialogs to their receiver and shows them. The check box path and the one-signal
 * overload both end in the two-signal overload, where the receiver is connected.
 */
#include "mapview/dialogs/settingsdialogopening.h"

#include <QCheckBox>
#include <QDialog>

namespace Orbel::MMView::SettingsDialogOpening {

void connectAndShow(QDialog* dialog, const char* signal, QObject* receiver, const char* slot)
{
    connectAndShow(dialog, signal, nullptr, receiver, slot, nullptr);
}

void connectAndShow(QDialog* dialog, const char* signal, const char* secondSignal, QObject* receiver,
                    const char* slot, const char* secondSlot)
{
    // Each pair is connected only when complete, so the null pair from the one-signal overload is
    // skipped.
    if (signal && slot)
        QObject::connect(dialog, signal, receiver, slot);
    if (secondSignal && secondSlot)
        QObject::connect(dialog, secondSignal, receiver, secondSlot);
    // Qt applies modality when a window is shown, so this must precede show.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

void showCheckBox(QDialog* dialog, QCheckBox* box, bool value, const QString& toolTip, const char* signal,
                  QObject* receiver, const char* slot)
{
    if (box) {
        // Before the connection: checking a new box emits toggled, which would otherwise reach the
        // dialog's signal.
        box->setChecked(value);
        box->setToolTip(toolTip);
        QObject::connect(box, SIGNAL(toggled(bool)), dialog, signal);
    }
    connectAndShow(dialog, signal, receiver, slot);
}

} // namespace Orbel::MMView::SettingsDialogOpening
