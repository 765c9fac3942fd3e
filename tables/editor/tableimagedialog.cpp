/*
 * Keeps one image tag and answers the image-link dialog's questions about it: the constructor
 * opens the dialog, editImage loads a tag, and setImageTag replaces the kept one.
 */
#include "tables/editor/tableimagedialog.h"

#include "app/appenv.h"

namespace Orbel::TableEditUI {

TableImageDialog::TableImageDialog(bool showFileName, bool showAlignment, int showBorder,
                                   Orbel::UIUtil::ResourceContainer* imageStore, QWidget* parent, int modal,
                                   int windowFlags)
{
    openImageLinkEditDialog(showFileName, showAlignment, showBorder != 0, imageStore, parent, modal != 0,
                            Qt::WindowFlags(windowFlags));
}

TableImageDialog::~TableImageDialog() = default;

void TableImageDialog::editImage(const Orbel::UIUtil::ImgTag& tag)
{
    // Stored before the reload, so that a call to imageTag() from there gets the new tag.
    m_imgTag = tag;
    reloadDialog();
}

Orbel::UIUtil::ImgTag TableImageDialog::imageTag(bool* contained)
{
    if (contained)
        *contained = false;
    return m_imgTag;
}

void TableImageDialog::setImageTag(const Orbel::UIUtil::ImgTag& tag)
{
    m_imgTag = tag;
}

QString TableImageDialog::defaultFolder()
{
    // Without a program environment the folder is an empty string, and Instance() is not called.
    if (!Orbel::OrbelBase::AppEnv::hasInstance())
        return QString();
    return Orbel::OrbelBase::AppEnv::Instance()->userDocumentsFolder();
}

QString TableImageDialog::documentPath()
{
    return QString();
}

} // namespace Orbel::TableEditUI
