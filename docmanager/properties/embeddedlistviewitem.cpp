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
#include <QTreeWidget>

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
    m_fileSize = size;
    setText(FileSizeColumn, QStringLiteral("%1").arg(size));
}

void EmbeddedListViewItem::setImage(const QImage& image)
{
    setImage(image, iconOf(image));
}

QIcon EmbeddedListViewItem::iconOf(const QImage& image)
{
    QImage shown = image.isNull() ? QImage() : image.scaled(50, 50, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Handed over: the pixmap may take the scaled pixels as they are.
    return QIcon(QPixmap::fromImage(std::move(shown)));
}

void EmbeddedListViewItem::setImage(const QImage& image, const QIcon& icon)
{
    m_image = image;
    setIcon(ImageColumn, icon);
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
    if (path.isEmpty() || !info.exists() || !info.isFile() || info.size() > MaxFileSize)
        return false;
    try {
        QByteArray read = Util::BlobIO::readFile(info.absoluteFilePath());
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
    if (!readFile(path, &bytes))
        return QImage();
    return UIUtil::imageFromBytes(bytes, QString());
}

QString EmbeddedListViewItem::startFolder()
{
    return DocumentManager::openStartFolder();
}

QString EmbeddedListViewItem::proposedPath(const QString& name)
{
    // Only the name goes under the start folder: a path from the document
    // must not lead the dialog anywhere else.
    return startFolder() + QLatin1Char('/') + QFileInfo(name).fileName();
}

bool EmbeddedListViewItem::restrictedDialogs()
{
    return OrbelBase::AppEnv::hasInstance() && OrbelBase::AppEnv::Instance()->restrictFileDialog();
}

bool EmbeddedListViewItem::confirmOverwrite(QWidget* parent, const QString& path)
{
    for (;;) {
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
    if (extension == QLatin1String("jpg"))
        extension = QStringLiteral("jpeg");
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
    if (path.isEmpty())
        return QImage();
    return readImageFile(path);
}

void EmbeddedListViewItem::markDocumentChanged() const
{
    if (Document::DocumentObj* doc = document())
        doc->setDirty(true);
}

} // namespace Orbel::DocMan
