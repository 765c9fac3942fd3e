#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace Orbel::UIUtil {
class ImgTag;
class ResourceContainer;
} // namespace Orbel::UIUtil

namespace Orbel::OrbelUtil {

class ImageLinkEditDialog;

// What the image link dialog edits: one img tag of a rich text. The client
// makes its one dialog, reloads it before each showing, runs it, and keeps
// the tag the dialog hands back on OK.
class ImageLinkEditDialogClient
{
public:
    ImageLinkEditDialogClient();
    // The dialog stays with its parent widget, which owns it, and no
    // longer reaches the client.
    virtual ~ImageLinkEditDialogClient();

    ImageLinkEditDialogClient(const ImageLinkEditDialogClient&) = delete;
    ImageLinkEditDialogClient& operator=(const ImageLinkEditDialogClient&) = delete;

    // The tag to edit; *contained tells whether the image is kept inside
    // the document.
    virtual Orbel::UIUtil::ImgTag imageTag(bool* contained) = 0;
    virtual void setImageTag(const Orbel::UIUtil::ImgTag& tag) = 0;
    // Where browsing starts.
    virtual QString defaultFolder() = 0;
    // The path against which a relative file name resolves; may be empty.
    virtual QString documentPath() = 0;

    // Makes the client's dialog when it has none; neither shows nor
    // reloads it.
    void openImageLinkEditDialog(bool showFileName, bool showAlignment, bool showBorder,
                                 Orbel::UIUtil::ResourceContainer* imageSource, QWidget* parent, bool modal,
                                 Qt::WindowFlags flags);
    // Reloads the dialog from the client when there is one.
    void reloadDialog();
    // Runs the dialog modally: 1 accepted, 0 rejected; 0 without a dialog.
    int exec();

    // Null until made, and once its parent has deleted it.
    ImageLinkEditDialog* dialog() const;

private:
    QPointer<ImageLinkEditDialog> m_dialog;
};

} // namespace Orbel::OrbelUtil
