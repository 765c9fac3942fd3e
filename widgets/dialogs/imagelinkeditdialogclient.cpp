/*
 * Keeps at most one dialog per client through a guarded pointer, so the calls work whether the
 * dialog was never made, is alive, or has gone with its parent widget.
 */
#include "widgets/dialogs/imagelinkeditdialogclient.h"

#include "widgets/dialogs/imagelinkeditdialog.h"

namespace Orbel::OrbelUtil {

ImageLinkEditDialogClient::ImageLinkEditDialogClient() = default;

ImageLinkEditDialogClient::~ImageLinkEditDialogClient()
{
    if (m_dialog)
        m_dialog->detachClient();
}

void ImageLinkEditDialogClient::openImageLinkEditDialog(bool showFileName, bool showAlignment, bool showBorder,
                                                        UIUtil::ResourceContainer* imageSource, QWidget* parent,
                                                        bool modal, Qt::WindowFlags flags)
{
    // While a dialog exists, a further call changes nothing: its options, image source and parent
    // are ignored.
    if (!m_dialog)
        m_dialog = new ImageLinkEditDialog(this, showFileName, showAlignment, showBorder, imageSource, parent, modal,
                                           flags);
}

void ImageLinkEditDialogClient::reloadDialog()
{
    if (m_dialog)
        m_dialog->reload();
}

int ImageLinkEditDialogClient::exec()
{
    return m_dialog ? m_dialog->exec() : 0;
}

ImageLinkEditDialog* ImageLinkEditDialogClient::dialog() const
{
    return m_dialog;
}

} // namespace Orbel::OrbelUtil
