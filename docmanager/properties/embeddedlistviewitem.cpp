/*
 * Keeps one tree row's values in fields and mirrors them into the row's columns, so a value should
 * change through its setter to keep both in step. The base actions do nothing; rows that can act
 * override them and build on the file helpers here. A save runs from the dialog through
 * confirmOverwrite to BlobIO and, on failure, to warnSaveFailed. A read passes through readFile,
 * which limits the kind and size of file. Pictures get an icon that is scaled only when its pixels
 * are needed.
 */
#include "docmanager/properties/embeddedlistviewitem.h"

#include "app/appenv.h"
#include "core/uiutil/binarytext.h"
#include "core/util/blobio.h"
#include "core/util/exception.h"
#include "docmanager/documentmanager.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/msgbox.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include <optional>
#include <utility>

namespace Orbel::DocMan {

EmbeddedListViewItem::EmbeddedListViewItem(const QString& title, bool embedded, const QString& fileType,
                                           int fileSize, const QString& fileName)
    // No QObject parent: the tree owns its items and deletes them itself.
    : QTreeWidgetItem()
{
    setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    m_title = title;
    setText(TitleColumn, title);
    setEmbedded(embedded);
    m_fileType = fileType;
    setText(FileTypeColumn, fileType);
    setFileSize(fileSize);
    setFileName(fileName);
    setTextAlignment(EmbeddedColumn, Qt::AlignCenter);
    setTextAlignment(FileSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
}

EmbeddedListViewItem::~EmbeddedListViewItem() = default;

void EmbeddedListViewItem::setEmbedded(bool embedded)
{
    m_embedded = embedded;
    setText(EmbeddedColumn, embedded ? tr("Yes") : tr("No"));
}

void EmbeddedListViewItem::setFileSize(int size)
{
    // Writes a bare number, so calling this after setImage would drop the picture's dimensions
    // from the column.
    m_fileSize = size;
    setText(FileSizeColumn, QStringLiteral("%1").arg(size));
}

void EmbeddedListViewItem::setImage(const QImage& image)
{
    setImage(image, iconOf(image));
}

namespace {

constexpr int iconSide = 50;

QIcon scaledIconOf(const QImage& image)
{
    QImage shown = image.scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Handed over: the pixmap may take the scaled pixels as they are.
    return QIcon(QPixmap::fromImage(std::move(shown)));
}

// The icon of a picture, scaled when first drawn or asked for a pixmap:
// sizing the page asks only for its size, and most rows of a long page are
// never seen. Until then it answers for its size as an icon of the scaled
// picture does.
class PictureIconEngine : public QIconEngine
{
public:
    explicit PictureIconEngine(const QImage& image)
        : m_image(image)
    {
        m_size = image.size();
        // Repeats the arithmetic of the real scaling without touching pixels: 200 x 100 gives 50 x
        // 25, and a small 10 x 10 picture grows to 50 x 50.
        m_size.scale(iconSide, iconSide, Qt::KeepAspectRatio);
        // Integer rounding can reach zero for a very flat picture: 1000 x 10 gives 50 x 0, which
        // is raised to 50 x 1.
        m_size = m_size.expandedTo(QSize(1, 1));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = m_size;
        // Shrinks to fit but never enlarges: a 50 x 25 icon asked for 16 x 16 answers 16 x 8, and
        // asked for 64 x 64 it stays 50 x 25.
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Into the rect as given: fitting the scaled size into it again may
        // round it a pixel smaller.
        const QPaintDevice* device = painter->device();
        // The pixmap is requested at the ratio of the device painted on, so that it matches that
        // screen; the application's ratio stands in when the painter has no device.
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, icon().pixmap(rect.size(), ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size arrives in device pixels while QIcon::pixmap expects device-independent ones:
        // 100 x 100 at scale 2 is requested as 50 x 50 with ratio 2.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Copying is cheap because QImage and QIcon share their data. A clone taken before the first
    // drawing scales for itself later.
    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

private:
    const QIcon& icon()
    {
        // Scales once and keeps the result. The engine then lets go of the full picture, so
        // m_image must not be used after this point; m_size still answers for the size.
        if (!m_icon) {
            m_icon = scaledIconOf(m_image);
            m_image = QImage();
        }
        return *m_icon;
    }

    QImage m_image;
    QSize m_size;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon EmbeddedListViewItem::iconOf(const QImage& image)
{
    // A null picture gets an empty icon, so the engine's minimum size of 1 x 1 is never reported
    // for it.
    if (image.isNull())
        return QIcon();
    // QIcon takes ownership of the engine.
    return QIcon(new PictureIconEngine(image));
}

void EmbeddedListViewItem::setImage(const QImage& image, const QIcon& icon)
{
    m_image = image;
    setIcon(ImageColumn, icon);
    // This is the size of the decoded pixels, not of a file on disk: 100 x 50 at 32 bits shows
    // "20000 (100 x 50 x 32)". The byte count is 64 bits wide on 64-bit systems, so it is capped
    // before it goes into an int.
    m_fileSize = int(qMin<qsizetype>(image.sizeInBytes(), std::numeric_limits<int>::max()));
    // One pass over the text for the four numbers.
    setText(FileSizeColumn, tr("%1 (%2 x %3 x %4)")
                                .arg(QString::number(m_fileSize), QString::number(image.width()),
                                     QString::number(image.height()), QString::number(image.depth())));
}

void EmbeddedListViewItem::setFileName(const QString& name)
{
    m_fileName = name;
    setText(FileNameColumn, name);
}

void EmbeddedListViewItem::save(QWidget*) {}

bool EmbeddedListViewItem::load(QWidget*, bool)
{
    // True means that nothing failed, which also holds for a row with nothing to load.
    return true;
}

void EmbeddedListViewItem::replace(QWidget*) {}
void EmbeddedListViewItem::clip() {}
void EmbeddedListViewItem::adjust() {}

bool EmbeddedListViewItem::readFile(const QString& path, QByteArray* bytes)
{
    // A document names these files: only plain files of a size a document
    // holds are read, never a device, a pipe or a folder.
    const QFileInfo info(path);
    // The size is tested before reading, so an oversized file is not pulled into memory. A file of
    // exactly MaxFileSize still passes.
    if (path.isEmpty() || !info.exists() || !info.isFile() || info.size() > MaxFileSize)
        return false;
    try {
        QByteArray read = Util::BlobIO::readFile(info.absoluteFilePath());
        // Tested again on the real bytes, as the file may have grown since the first look. The
        // caller's buffer is written only on success.
        if (read.size() > MaxFileSize)
            return false;
        *bytes = std::move(read);
        return true;
    } catch (const Util::Exception&) {
        return false;
    }
}

QImage EmbeddedListViewItem::readImageFile(const QString& path)
{
    QByteArray bytes;
    // A file that cannot be read gives a null image, which callers test with isNull().
    if (!readFile(path, &bytes))
        return QImage();
    return UIUtil::imageFromBytes(bytes, QString());
}

QString EmbeddedListViewItem::startFolder()
{
    return DocumentManager::openStartFolder();
}

// For example "../pics/map.png" is proposed as "map.png" below the start folder.
QString EmbeddedListViewItem::proposedPath(const QString& name)
{
    // Only the name goes under the start folder: a path from the document
    // must not lead the dialog anywhere else.
    return startFolder() + QLatin1Char('/') + QFileInfo(name).fileName();
}

bool EmbeddedListViewItem::restrictedDialogs()
{
    // Without an application environment the dialogs are unrestricted; the test comes first so
    // that Instance() is not called when there is none.
    return OrbelBase::AppEnv::hasInstance() && OrbelBase::AppEnv::Instance()->restrictFileDialog();
}

// Returns true when the path is free or the user agrees to overwrite. The save dialogs are opened
// with DontConfirmOverwrite, so this is the one place that asks.
bool EmbeddedListViewItem::confirmOverwrite(QWidget* parent, const QString& path)
{
    for (;;) {
        // Built anew on each round because QFileInfo caches what it read: after Retry, a file made
        // writable or deleted in the meantime is seen as such.
        const QFileInfo info(path);
        if (!info.exists())
            return true;
        if (!info.isWritable()) {
            const auto answer = UIUtil::MsgBox::warning(
                parent, tr("File already exists"),
                tr("The file %1 already exists and is read-only.").arg(path.toHtmlEscaped()),
                QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel);
            if (answer == QMessageBox::Retry)
                continue;
            return false;
        }
        return UIUtil::MsgBox::question(parent, tr("File already exists"),
                                        tr("The file %1 already exists. Do you want to overwrite it?")
                                            .arg(path.toHtmlEscaped()),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
}

void EmbeddedListViewItem::warnSaveFailed(QWidget* parent, const QString& path)
{
    UIUtil::MsgBox::warning(parent, tr("Failed to save file"),
                            tr("Failed to save file '%1'.").arg(path.toHtmlEscaped()), QMessageBox::Ok);
}

void EmbeddedListViewItem::saveImageAs(QWidget* parent, const QImage& image, const QString& proposedName)
{
    // The translated texts are kept in variables because the chosen filter is recognised below by
    // comparing it with these same strings.
    const QString jpegFilter = tr("JPEG Graphics File (*.jpeg *.jpg)");
    const QString pngFilter = tr("PNG Graphics File (*.png)");
    const QString bmpFilter = tr("BMP Graphics File (*.bmp)");
    QString selectedFilter;
    QString name = UIUtil::FileDialog::getSaveFileName(
        restrictedDialogs(), parent, tr("Save As"), proposedPath(proposedName),
        QStringList{ jpegFilter, pngFilter, bmpFilter }.join(QStringLiteral(";;")), &selectedFilter,
        QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    // Only the format name is normalised; a file called "map.jpg" keeps its name.
    if (extension == QLatin1String("jpg"))
        extension = QStringLiteral("jpeg");
    // An ending that is not one of the three formats counts as part of the name, and the chosen
    // filter supplies the real one: "map.v2" with the PNG filter becomes "map.v2.png".
    if (extension != QLatin1String("jpeg") && extension != QLatin1String("png") && extension != QLatin1String("bmp")) {
        if (selectedFilter == jpegFilter)
            extension = QStringLiteral("jpeg");
        else if (selectedFilter == pngFilter)
            extension = QStringLiteral("png");
        else if (selectedFilter == bmpFilter)
            extension = QStringLiteral("bmp");
        name += QLatin1Char('.') + extension;
    }
    // Asked about the name that is written, so that an added extension never
    // replaces a file unasked.
    if (!confirmOverwrite(parent, name))
        return;
    QByteArray bytes;
    UIUtil::imageToByteArray(image, extension.toUpper(), &bytes);
    bool written = false;
    // No bytes means the encoding failed. Nothing is written then, so an existing file keeps its
    // content, and the warning below is shown.
    if (!bytes.isEmpty()) {
        try {
            written = Util::BlobIO::writeFile(name, bytes);
        } catch (const Util::Exception&) {
            written = false;
        }
    }
    if (!written)
        warnSaveFailed(parent, name);
}

QImage EmbeddedListViewItem::chooseImageFile(QWidget* parent)
{
    const QString path = UIUtil::FileDialog::getOpenFileName(restrictedDialogs(), parent, tr("Replace File"),
                                                             startFolder(),
                                                             tr("All Graphics Files (*.jpeg *.jpg *.png *.bmp)"));
    // A cancelled dialog and an unreadable file both return a null image, so the caller cannot
    // tell them apart.
    if (path.isEmpty())
        return QImage();
    return readImageFile(path);
}

void EmbeddedListViewItem::markDocumentChanged() const
{
    // document() is answered by the concrete row and may be null once its model object is gone;
    // there is nothing to mark then.
    if (Document::DocumentObj* doc = document())
        doc->setDirty(true);
}

} // namespace Orbel::DocMan
