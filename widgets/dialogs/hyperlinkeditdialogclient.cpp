/*
 * Creates the dialog on demand and forwards calls to it. The pointer is a QPointer that goes null
 * when the parent deletes the dialog, so the calls test it first.
 */
#include "widgets/dialogs/hyperlinkeditdialogclient.h"

#include "widgets/dialogs/hyperlinkeditdialog.h"

namespace Orbel::OrbelUtil {

HyperlinkEditDialogClient::HyperlinkEditDialogClient() = default;

HyperlinkEditDialogClient::~HyperlinkEditDialogClient()
{
    if (m_dialog)
        m_dialog->detachClient();
}

void HyperlinkEditDialogClient::openHyperlinkEditDialog(bool showTitle, bool fileContainable, bool ideaLinksAllowed,
                                                        QWidget* parent, bool modal, Qt::WindowFlags flags)
{
    // The options count only for the call that makes the dialog; while one exists, later calls
    // with other options change nothing.
    if (!m_dialog)
        m_dialog = new HyperlinkEditDialog(this, showTitle, fileContainable, ideaLinksAllowed, parent, modal, flags);
}

void HyperlinkEditDialogClient::reloadDialog()
{
    if (m_dialog)
        m_dialog->reload();
}

int HyperlinkEditDialogClient::exec()
{
    return m_dialog ? m_dialog->exec() : 0;
}

HyperlinkEditDialog* HyperlinkEditDialogClient::dialog() const
{
    return m_dialog;
}

} // namespace Orbel::OrbelUtil
