// What the small map settings dialogs share when they open: the window
// flags, deletion on close, window modality, and wiring their signals to
// the receiving view only after the controls show the current values, so
// that filling them in sends nothing.
#pragma once

#include <Qt>

class QCheckBox;
class QDialog;
class QObject;
class QString;

namespace Orbel::MMView::SettingsDialogOpening {

// Flags a settings dialog opens with.
constexpr Qt::WindowFlags toolWindowFlags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Connects the dialog's signal to the receiver's slot (both as SIGNAL and
// SLOT write them), then shows the dialog window-modal without waiting.
void connectAndShow(QDialog* dialog, const char* signal, QObject* receiver, const char* slot);
// For dialogs with two signals.
void connectAndShow(QDialog* dialog, const char* signal, const char* secondSignal, QObject* receiver,
                    const char* slot, const char* secondSlot);

// For dialogs of one check box: shows the value and the tool tip in the box,
// passes each toggle on as the dialog's signal, then connects and shows as
// above.
void showCheckBox(QDialog* dialog, QCheckBox* box, bool value, const QString& toolTip, const char* signal,
                  QObject* receiver, const char* slot);

} // namespace Orbel::MMView::SettingsDialogOpening
