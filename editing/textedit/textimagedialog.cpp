/*
 * Holds an image tag while the program's image link dialog edits it. The constructor opens the
 * dialog, which reaches the tag through the overrides below. editImage() runs the whole cycle
 * modally: set the tag, reload, execute, return the result.
 */
#include "editing/textedit/textimagedialog.h"

#include "core/options/optionssettingscontainer.h"
#include "model/programoptions.h"
#include "widgets/dialogs/imagelinkeditdialog.h"

namespace Orbel::TextEditUI {

TextImageDialog::TextImageDialog(bool showFileName, bool showAlignment, int border,
                                 UIUtil::ResourceContainer* resources, QWidget* parent, bool modal,
                                 Qt::WindowFlags flags)
{
    // The border width counts only as a flag here: 0 gives false, 3 gives true.
    openImageLinkEditDialog(showFileName, showAlignment, border != 0, resources, parent, modal, flags);
}

TextImageDialog::~TextImageDialog()
{
    // One dialog per edit: it does not pile up under the editor.
    if (OrbelUtil::ImageLinkEditDialog* made = dialog()) {
        made->detachClient();
        delete made;
    }
}

UIUtil::ImgTag TextImageDialog::editImage(QWidget* parent, const UIUtil::ImgTag& tag,
                                          UIUtil::ResourceContainer* resources)
{
    TextImageDialog client(false, true, 0, resources, parent, true, Qt::Dialog);
    client.setImageTag(tag);
    // The constructor opened the dialog before the tag was set, so it has to be reloaded to show
    // it.
    client.reloadDialog();
    if (client.exec() != 1)
        return tag;
    return client.imageTag(nullptr);
}

UIUtil::ImgTag TextImageDialog::imageTag(bool* contained)
{
    if (contained)
        *contained = false;
    return m_tag;
}

void TextImageDialog::setImageTag(const UIUtil::ImgTag& tag)
{
    m_tag = tag;
}

QString TextImageDialog::defaultFolder()
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options ? options->userDocumentsFolder() : QString();
}

QString TextImageDialog::documentPath()
{
    return QString();
}

} // namespace Orbel::TextEditUI
