#pragma once

#include "media/markup/imgtag.h"
#include "widgets/dialogs/imagelinkeditdialogclient.h"

class QWidget;

namespace Orbel::UIUtil {
class ResourceContainer;
class XMLTag;
} // namespace Orbel::UIUtil

namespace Orbel::TableEditUI {

// The image-link dialog's client for one image tag of a cell: made for one
// editing action, handed the tag, run, and read back.
class TableImageDialog : public Orbel::OrbelUtil::ImageLinkEditDialogClient
{
public:
    // The values go to the dialog as they are: file name shown, alignment
    // shown, border shown, the store images come from, the dialog's parent,
    // modal, and its window flags.
    TableImageDialog(bool showFileName, bool showAlignment, int showBorder,
                     Orbel::UIUtil::ResourceContainer* imageStore, QWidget* parent, int modal, int windowFlags);
    ~TableImageDialog() override;

    // Loads the tag into the dialog; the caller then runs it (exec) and,
    // when accepted, reads imgTag back.
    void editImage(const Orbel::UIUtil::ImgTag& tag);
    Orbel::UIUtil::ImgTag imgTag() const { return m_imgTag; }

    Orbel::UIUtil::ImgTag imageTag(bool* contained) override;
    void setImageTag(const Orbel::UIUtil::ImgTag& tag) override;
    // The user's documents folder of the program options.
    QString defaultFolder() override;
    // Relative image paths are taken as they stand.
    QString documentPath() override;

private:
    Orbel::UIUtil::ImgTag m_imgTag;
};

} // namespace Orbel::TableEditUI
