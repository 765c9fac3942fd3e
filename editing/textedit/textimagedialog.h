// Edits one picture of a rich text (its size, alignment and border) in the
// program's image link dialog.
#pragma once

#include "media/markup/imgtag.h"
#include "widgets/dialogs/imagelinkeditdialogclient.h"

namespace Orbel::TextEditUI {

class TextImageDialog : public OrbelUtil::ImageLinkEditDialogClient
{
public:
    // The dialog is made at once as a child of the parent; it goes with
    // this client.
    TextImageDialog(bool showFileName, bool showAlignment, int border, UIUtil::ResourceContainer* resources,
                    QWidget* parent, bool modal, Qt::WindowFlags flags);
    ~TextImageDialog() override;

    // Edits the tag in a dialog over the parent; the edited tag when
    // accepted, else the tag as given.
    static UIUtil::ImgTag editImage(QWidget* parent, const UIUtil::ImgTag& tag, UIUtil::ResourceContainer* resources);

    UIUtil::ImgTag imageTag(bool* contained) override;
    void setImageTag(const UIUtil::ImgTag& tag) override;
    QString defaultFolder() override;
    QString documentPath() override;

private:
    UIUtil::ImgTag m_tag;
};

} // namespace Orbel::TextEditUI
