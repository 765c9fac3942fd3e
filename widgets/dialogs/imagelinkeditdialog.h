// Edits one HTML img tag: the image source, the visible size (optionally
// tied to the image's aspect ratio), the alignment and the border, with
// facts about the image and a preview.
#pragma once

#include "media/markup/imgtag.h"
#include "widgets/dialogs/imagelinkeditdialogbase.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>

class QCloseEvent;
class QImage;
class QSpinBox;

namespace Orbel::UIUtil {
class ResourceContainer;
}

namespace Orbel::OrbelUtil {

class ImageLinkEditDialogClient;

class ImageLinkEditDialog : public QDialog, public Ui::ImageLinkEditDialogBase
{
    Q_OBJECT

public:
    // The client and the image source (where pictures are found by their
    // src first) are not owned; the source may be null.
    ImageLinkEditDialog(ImageLinkEditDialogClient* client, bool showFileName, bool showAlignment, bool showBorder,
                        Orbel::UIUtil::ResourceContainer* imageSource, QWidget* parent, bool modal,
                        Qt::WindowFlags flags);
    ~ImageLinkEditDialog() override;

    // The client goes before its dialog, which its parent widget keeps:
    // from then on the dialog reaches no client.
    void detachClient() { m_client = nullptr; }

    // Fills every field from the client's tag.
    void reload();

    // The size of the image last previewed; invalid after a preview
    // without an image.
    QSize imageSize() const { return m_imageSize; }
    // The file name field, a relative name joined to the folder of the
    // client's document path.
    QString resolvedFileName() const;

    // The largest picture file the dialog reads.
    static constexpr qint64 maxImageFileSize = qint64(256) * 1024 * 1024;

public slots:
    void browseClicked();
    void okClicked();
    void cancelClicked();
    void widthChanged(int width);
    void heightChanged(int height);
    void fileSaveClicked();
    void fileContainedClicked();
    void copyImageToClipboardClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSize showPreview(const QImage& image);
    // The other size box follows a changed one while the aspect is kept.
    void keepAspect(QSpinBox* other, int value, bool fromWidth);
    // The picture in a file: only a regular file, read through the checked
    // image reader; null otherwise.
    static QImage imageFromFile(const QString& path);

    ImageLinkEditDialogClient* m_client;
    bool m_showFileName;
    bool m_showAlignment;
    bool m_showBorder;
    Orbel::UIUtil::ImgTag m_tag;
    Orbel::UIUtil::ResourceContainer* m_imageSource;
    QSize m_imageSize{ 0, 0 };
    QList<int> m_alignmentCodes;
    QStringList m_alignmentTexts;
};

} // namespace Orbel::OrbelUtil
