/*
 * Shows a copy of the client's image tag in the form and gives it back only when OK is pressed.
 * reload takes the tag from the client, looks for the picture in the image source and then on
 * disk, and fills fields and preview; okClicked writes the fields into the copy and passes it on.
 * The two size boxes drive each other through keepAspect, using the size of the last previewed
 * image. Code that sets both boxes blocks the dialog's signals, which keepAspect reads as a sign
 * to stay out.
 */
#include "widgets/dialogs/imagelinkeditdialog.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/imagesizetext.h"
#include "core/uiutil/resourcecontainer.h"
#include "media/images/imageutils.h"
#include "widgets/dialogs/browseimage.h"
#include "widgets/dialogs/imagelinkeditdialogclient.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace Orbel::OrbelUtil {

// The order matters: setupUi creates the widgets that the connections use, and the alignment lists
// must be filled before reload looks up the tag's code in them. Without a client reload does
// nothing and the fields stay unfilled.
ImageLinkEditDialog::ImageLinkEditDialog(ImageLinkEditDialogClient* client, bool showFileName, bool showAlignment,
                                         bool showBorder, UIUtil::ResourceContainer* imageSource, QWidget* parent,
                                         bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_client(client)
    , m_showFileName(showFileName)
    , m_showAlignment(showAlignment)
    , m_showBorder(showBorder)
    , m_imageSource(imageSource)
{
    setModal(modal);
    setupUi(this);
    // Names and messages that come from a document are shown as they are,
    // never as markup.
    nameTL->setTextFormat(Qt::PlainText);
    previewPixmapLabel->setTextFormat(Qt::PlainText);

    connect(browsePB, &QPushButton::clicked, this, &ImageLinkEditDialog::browseClicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ImageLinkEditDialog::okClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ImageLinkEditDialog::cancelClicked);
    connect(heightSB, &QSpinBox::valueChanged, this, &ImageLinkEditDialog::heightChanged);
    connect(widthSB, &QSpinBox::valueChanged, this, &ImageLinkEditDialog::widthChanged);
    connect(fileContainedCB, &QCheckBox::clicked, this, &ImageLinkEditDialog::fileContainedClicked);
    connect(copyImageToClipboardPB, &QPushButton::clicked, this,
            &ImageLinkEditDialog::copyImageToClipboardClicked);

    if (!showFileName)
        fileNameGB->hide();
    fileContainedCB->hide();
    if (showAlignment) {
        // Codes and texts run in parallel: entry i of the box stands for code i of the list. A new
        // alignment has to go to the same position in both.
        m_alignmentCodes = { 0, 1, 2, 3, 4, 5 };
        m_alignmentTexts = { tr("in line", "image alignment"), tr("left", "image alignment"),
                             tr("right", "image alignment"),   tr("top", "image alignment"),
                             tr("bottom", "image alignment"),  tr("centered", "image alignment") };
        alignmentCB->addItems(m_alignmentTexts);
    } else {
        alignmentTL->hide();
        alignmentCB->hide();
    }
    if (!showBorder) {
        borderSizeTL->hide();
        borderSizeSB->hide();
    }
    reload();
    // Height 0 is raised to the minimum the layout needs, so the dialog closes up over the rows
    // hidden above.
    resize(width(), 0);
}

ImageLinkEditDialog::~ImageLinkEditDialog() = default;

QImage ImageLinkEditDialog::imageFromFile(const QString& path)
{
    // A document names the file: only a regular file is opened (never a
    // pipe or a device, which could block or never end), and only up to a
    // size any picture within the reader's limits fits in.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > maxImageFileSize)
        return QImage();
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // The read is capped as well, so a file that grew after the size check still cannot bring in
    // more than the limit.
    return UIUtil::imageFromBytes(file.read(maxImageFileSize), QString());
}

// Works on the field's current text, not on the tag, so the field must be set before the call.
// "img/a.png" with document "/docs/plan" gives "/docs/img/a.png".
QString ImageLinkEditDialog::resolvedFileName() const
{
    const QString name = fileNameLE->text();
    const QString documentPath = m_client ? m_client->documentPath() : QString();
    if (QDir::isRelativePath(name) && !documentPath.isEmpty())
        return QFileInfo(documentPath).absolutePath() + QDir::separator() + name;
    return name;
}

void ImageLinkEditDialog::reload()
{
    if (!m_client)
        return;
    bool contained = false;
    m_tag = m_client->imageTag(&contained);
    const QString source = m_tag.src();
    fileNameLE->setText(source);
    nameTL->setText(source);
    QImage image;
    // The image source is asked with the tag's src as it stands; only if it has no such picture is
    // the name resolved to a file.
    if (m_imageSource)
        image = m_imageSource->image(source);
    if (image.isNull())
        image = imageFromFile(resolvedFileName());
    if (!image.isNull()) {
        geometryTL->setText(UIUtil::imageSizeText(image));
        formatTL->setText(UIUtil::ImageUtils::imageFormatText(image));
        sizeTL->setText(UIUtil::ImageUtils::imageSizeText(image));
    }
    fileContainedCB->setChecked(contained);
    saveFilePB->hide();
    browsePB->setText(tr("&Browse..."));

    // showPreview also writes the size boxes and m_imageSize, so it has to run before the tag's
    // own size is put in below.
    const QSize shown = showPreview(image);
    int height = 0;
    int width = 0;
    // A tag height of 0 counts as no size given: the boxes then take the image's size and the
    // aspect is kept.
    if (m_tag.height() != 0) {
        height = m_tag.height();
        width = m_tag.width();
        if (m_tag.width() > 0 && shown.width() > 0) {
            const double tagRatio = double(m_tag.height()) / m_tag.width();
            const double imageRatio = double(shown.height()) / shown.width();
            // The aspect counts as kept within 5 percent. For a 400 x 300 image (0.75) the range
            // is 0.7125 to 0.7875: a tag of 200 wide and 150 high (0.75) checks the box, 200 by
            // 160 (0.8) clears it.
            maintainAspectRatioCB->setChecked(tagRatio >= 0.95 * imageRatio && tagRatio <= 1.05 * imageRatio);
        }
    } else {
        height = shown.height();
        width = shown.width();
        maintainAspectRatioCB->setChecked(true);
    }
    {
        // The tag's own size, as it is: the aspect coupling would turn
        // 104 x 200 into 100 x 200, or a height without width into 0 x 0,
        // and OK would store that.
        const QSignalBlocker blocker(this);
        // The blocker stops the dialog's signals, not those of the spin boxes. Their slots still
        // run, but keepAspect sees signalsBlocked and returns.
        heightSB->setValue(height);
        widthSB->setValue(width);
    }
    // A code that is not in the list gives index -1, which leaves nothing selected. That is also
    // the case when alignment is not shown, as the list is then empty.
    alignmentCB->setCurrentIndex(int(m_alignmentCodes.indexOf(m_tag.align())));
    borderSizeSB->setValue(m_tag.border());
}

// Returns the image's full size, not the scaled one. Without an image it is -1 x -1, whose width
// makes keepAspect do nothing.
QSize ImageLinkEditDialog::showPreview(const QImage& image)
{
    QSize result(-1, -1);
    if (image.isNull()) {
        const QString name = resolvedFileName();
        if (!name.isEmpty()) {
            previewPixmapLabel->setText(tr("Could not find \"%1\".").arg(name));
        } else {
            previewPixmapLabel->setText(QString());
            previewPixmapLabel->setPixmap(QPixmap());
        }
    } else {
        previewPixmapLabel->setPixmap(QPixmap::fromImage(image).scaled(previewPixmapLabel->size(),
                                                                        Qt::KeepAspectRatio,
                                                                        Qt::FastTransformation));
        result = image.size();
    }
    widthSB->setValue(image.isNull() ? 0 : image.width());
    heightSB->setValue(image.isNull() ? 0 : image.height());
    m_imageSize = result;
    return result;
}

// Only the field and the preview change; the tag keeps its old src until OK. A null name means the
// choice was cancelled.
void ImageLinkEditDialog::browseClicked()
{
    if (!m_client)
        return;
    const QString name = UIUtil::BrowseImage::getImageFileName(this, m_client->defaultFolder());
    if (name.isNull())
        return;
    fileNameLE->setText(name);
    showPreview(imageFromFile(name));
}

// Writes into the tag that reload fetched, so what the form does not show keeps its value,
// including alignment and border when they are hidden. After detachClient the dialog just closes.
void ImageLinkEditDialog::okClicked()
{
    m_tag.setSrc(fileNameLE->text());
    m_tag.setHeight(heightSB->value());
    m_tag.setWidth(widthSB->value());
    // With nothing selected the index is -1, and value then returns 0, the code of "in line".
    if (m_showAlignment)
        m_tag.setAlign(m_alignmentCodes.value(alignmentCB->currentIndex()));
    if (m_showBorder)
        m_tag.setBorder(borderSizeSB->value());
    if (m_client)
        m_client->setImageTag(m_tag);
    accept();
    close();
}

// Reads the client's tag again, which drops the edits, so the same dialog can be shown once more
// without them.
void ImageLinkEditDialog::cancelClicked()
{
    reload();
    reject();
    close();
}

void ImageLinkEditDialog::widthChanged(int width)
{
    keepAspect(heightSB, width, true);
}

void ImageLinkEditDialog::heightChanged(int height)
{
    keepAspect(widthSB, height, false);
}

// For a 400 x 300 image the ratio is 0.75: width 200 sets height 150, and height 100 sets width
// 133, cut down from 133.33.
void ImageLinkEditDialog::keepAspect(QSpinBox* other, int value, bool fromWidth)
{
    if (signalsBlocked() || !maintainAspectRatioCB->isChecked() || m_imageSize.width() <= 0)
        return;
    const double ratio = double(m_imageSize.height()) / m_imageSize.width();
    // An image height of 0 would lead to a division by zero below.
    if (ratio == 0.0)
        return;
    // Blocked, the other box's change does not come back here.
    const QSignalBlocker blocker(this);
    // If the change came back, rounding would alter what was typed: height 100 gives width 133,
    // and that would turn the height into 99.
    other->setValue(int(std::trunc(fromWidth ? value * ratio : value / ratio)));
}

void ImageLinkEditDialog::fileSaveClicked()
{
}

void ImageLinkEditDialog::fileContainedClicked()
{
}

// Copies the picture of the tag's src, so a file just browsed for is not what gets copied until OK
// has stored it.
void ImageLinkEditDialog::copyImageToClipboardClicked()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!m_imageSource || !clipboard)
        return;
    clipboard->setImage(m_imageSource->image(m_tag.src()));
}

// QDialog's own handler would reject a visible dialog. Here closing the window runs neither reject
// nor cancelClicked, so the client gets nothing and the fields are not reloaded.
void ImageLinkEditDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
}

} // namespace Orbel::OrbelUtil
