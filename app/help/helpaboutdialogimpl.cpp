#include "app/help/helpaboutdialogimpl.h"

#include "app/appenv.h"
#include "app/help/helplib.h"
#include "app/productinfosetting.h"
#include "media/images/svgx.h"
#include "media/markup/activehtml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace Orbel::HelpLib {

namespace {

QString languageCode()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->languageCode() : QString();
}

QString copyrightLine()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->copyrightHtml() : QString();
}

} // namespace

HelpAboutDialogImpl::HelpAboutDialogImpl(QWidget* parent, bool modal, bool downloadCopyright, bool showHomepage,
                                         const QString& extraText)
    : QDialog(parent)
{
    setModal(modal);
    // Has to come before anything below: the widget pointers are null until the form is built. It
    // also sets a plain title, which stays when there is no product information.
    setupForm();
    if (ProductInfo::ProductInfoSetting::hasInstance())
        setWindowTitle(tr("About %1").arg(ProductInfo::ProductInfoSetting::Instance()->productTitle()));

    // Links open outside, through infoAnchorClicked, never inside the box.
    m_infoTextBrowser->setOpenExternalLinks(false);
    m_infoTextBrowser->setOpenLinks(false);
    m_infoTextLabel->setText(aboutInfoText() + tr("<br>%1<br>").arg(copyrightLine()));
    // Read once, here, on the calling thread, which is why readCopyrightText() limits what it
    // opens.
    m_infoTextBrowser->setHtml(readCopyrightText(downloadCopyright));
    if (extraText.isEmpty())
        m_extraInfoTB->hide();
    else
        m_extraInfoTB->setHtml(extraText);

    connect(m_okPB, &QPushButton::clicked, this, &HelpAboutDialogImpl::okClicked);
    connect(m_infoTextBrowser, &QTextBrowser::anchorClicked, this, &HelpAboutDialogImpl::infoAnchorClicked);
    // The connection is made only on request.
    if (showHomepage)
        connect(this, &HelpAboutDialogImpl::closingDialog, this, &HelpAboutDialogImpl::showHomePage,
                Qt::UniqueConnection);
}

HelpAboutDialogImpl::~HelpAboutDialogImpl() = default;

// Creates every widget with the dialog as parent, so Qt deletes them with it and the member
// pointers own nothing.
void HelpAboutDialogImpl::setupForm()
{
    setObjectName(QStringLiteral("HelpAboutDialogBase"));
    resize(518, 399);
    setSizeGripEnabled(true);
    // The fixed translation context differs from the one tr() uses in this class; changing it
    // would lose the existing translations of these texts.
    setWindowTitle(QCoreApplication::translate("HelpAboutDialogBase", "About"));

    auto* vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);

    m_infoPixmapLabelTop = new QLabel(this);
    m_infoPixmapLabelTop->setObjectName(QStringLiteral("infoPixmapLabelTop"));
    vboxLayout->addWidget(m_infoPixmapLabelTop);

    auto* hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    m_infoTextLabel = new QLabel(this);
    m_infoTextLabel->setObjectName(QStringLiteral("infoTextLabel"));
    m_infoTextLabel->setWordWrap(false);
    hboxLayout->addWidget(m_infoTextLabel);
    vboxLayout->addLayout(hboxLayout);

    m_infoTextBrowser = new QTextBrowser(this);
    m_infoTextBrowser->setObjectName(QStringLiteral("infoTextBrowser"));
    vboxLayout->addWidget(m_infoTextBrowser);

    m_extraInfoTB = new QTextBrowser(this);
    m_extraInfoTB->setObjectName(QStringLiteral("extraInfoTB"));
    vboxLayout->addWidget(m_extraInfoTB);

    auto* hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->setSpacing(6);
    // The expanding spacer takes up the free width and so keeps the OK button at the right edge.
    hboxLayout1->addItem(new QSpacerItem(125, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okPB = new QPushButton(QCoreApplication::translate("HelpAboutDialogBase", "&OK"), this);
    m_okPB->setObjectName(QStringLiteral("okPB"));
    m_okPB->setShortcut(QKeySequence(QCoreApplication::translate("HelpAboutDialogBase", "Alt+O")));
    hboxLayout1->addWidget(m_okPB);
    vboxLayout->addLayout(hboxLayout1);

    setTabOrder(m_infoTextBrowser, m_okPB);
}

QString HelpAboutDialogImpl::copyrightFilePath(const QString& folder, const QString& languageCode)
{
    const QDir dir(folder);
    const QString localized = dir.filePath(QStringLiteral("Copyright_%1.html").arg(languageCode));
    if (!languageCode.isEmpty() && QFileInfo::exists(localized))
        return QDir::cleanPath(localized);
    return QDir::cleanPath(dir.filePath(QStringLiteral("Copyright.html")));
}

QString HelpAboutDialogImpl::readCopyrightText(bool downloadCopyright) const
{
    const QString path = copyrightFilePath(QCoreApplication::applicationDirPath(), languageCode());
    const QFileInfo info(path);
    // Only a plain file of sensible size: never a device or a pipe that
    // would block the box, nor a huge file that would stall it.
    if (info.isFile() && info.size() <= maxCopyrightFileBytes) {
        QFile file(path);
        // The read is capped as well, because the file may grow between the size check above and
        // this point.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString::fromUtf8(file.read(maxCopyrightFileBytes));
    }
    // Reached not only for a missing file but also for one that is too large, is no plain file or
    // cannot be opened.
    if (!downloadCopyright)
        return QString();
    // The download of the published text comes with the download service;
    // until then the box says which file it missed.
    return tr("<html><body><b>FAILED TO FIND COPYRIGHT FILE!</b><br>%1</body></html>").arg(path.toHtmlEscaped());
}

void HelpAboutDialogImpl::setPicture(const QPicture& picture)
{
    if (picture.isNull())
        return;
    // Kept as a QPicture rather than as pixels, so that each new width is rendered from the
    // original and not scaled from an earlier image.
    m_picture = picture;
    showPicture();
}

void HelpAboutDialogImpl::showPicture()
{
    if (m_picture.isNull())
        return;
    const int width = m_infoTextBrowser->width() - 10;
    // Must precede the cast to unsigned, where a negative width would become a huge one.
    if (width <= 0)
        return;
    const QImage image = UIUtil::pictureToImage(m_picture, unsigned(width));
    // If rendering fails, the label keeps the picture it had.
    if (!image.isNull())
        m_infoPixmapLabelTop->setPixmap(QPixmap::fromImage(image));
}

void HelpAboutDialogImpl::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; the picture then follows the new size.
    QDialog::resizeEvent(event);
    showPicture();
}

void HelpAboutDialogImpl::okClicked()
{
    // The signal may be the last thing this object does: with delete-on-close
    // the deletion waits for the event loop.
    close();
    // Slots connected directly run before this returns, while the dialog still exists.
    emit closingDialog();
}

void HelpAboutDialogImpl::showHomePage()
{
    disconnect(this, &HelpAboutDialogImpl::closingDialog, this, &HelpAboutDialogImpl::showHomePage);
}

void HelpAboutDialogImpl::infoAnchorClicked(const QUrl& url)
{
    if (url.isEmpty())
        return;
    // The text is saved before the link is opened and put back afterwards, so the box shows the
    // same content whether or not the link was accepted.
    const QString html = m_infoTextBrowser->toHtml();
    openHelpLink(url);
    m_infoTextBrowser->setHtml(html);
}

void HelpAboutDialogImpl::onCopyrightFileDownloaded(const QVariant& cookie, const QByteArray& data)
{
    // The cookie identifies the request; answers to other requests leave the text untouched.
    if (cookie.toString() != QLatin1String("copyright"))
        return;
    // Bytes from the network: no script or active content reaches the box.
    m_infoTextBrowser->setHtml(UIUtil::removeActiveHtml(QString::fromUtf8(data)));
}

} // namespace Orbel::HelpLib
