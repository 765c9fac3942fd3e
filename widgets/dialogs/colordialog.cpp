/*
 * Opens a modal colour dialog without waiting for it and delivers the choice through a
 * string-based connection.
 */
#include "widgets/dialogs/colordialog.h"

#include "widgets/widgetslog.h"

#include <QColor>
#include <QColorDialog>
#include <QString>

namespace Orbel::UIUtil {

void openColorDialog(QWidget* parent, const QString& title, const QColor& color, const QObject* receiver,
                     const char* member)
{
    if (!member || !receiver)
        return;
    auto* dialog = new QColorDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setCurrentColor(color);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A slot given as a string is checked only at run time. On failure the dialog is deleted by
    // hand: it was never shown, so no close would delete it.
    if (!QObject::connect(dialog, SIGNAL(colorSelected(QColor)), receiver, member, Qt::UniqueConnection)) {
        qCWarning(lcWidgets) << "The colour dialog cannot reach" << member;
        delete dialog;
        return;
    }
    dialog->show();
}

} // namespace Orbel::UIUtil
