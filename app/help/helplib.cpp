/*
 * Composes the identification text, opens links for the help dialogs and creates those dialogs.
 * Links pass a fixed list of schemes before they reach the desktop. The two dialogs differ in
 * lifetime: the About box destroys itself on closing, while the support dialog is left to its
 * parent.
 */
#include "app/help/helplib.h"

#include "app/help/helpaboutdialogimpl.h"
#include "app/help/helpsupportdialogimpl.h"
#include "app/productinfosetting.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/util/buildtext.h"
#include "widgets/links/linkopening.h"

#include <QCoreApplication>
#include <QPicture>
#include <QSslSocket>
#include <QUrl>

#include <memory>

namespace Orbel::HelpLib {

namespace {

QString translate(const char* text)
{
    // Uses the About dialog's class name as context, so these texts share its translations
    // although they are built outside the class.
    return QCoreApplication::translate("Orbel::HelpLib::HelpAboutDialogImpl", text);
}

} // namespace

// Works without product information, showing "Unknown" as the title. The version line fills its
// four places in a single arg() call, so a "%1" inside an inserted text is not replaced again.
QString aboutInfoText()
{
    using ProductInfo::ProductInfoSetting;
    QString text = translate("%1<br>")
                       .arg(ProductInfoSetting::hasInstance() ? ProductInfoSetting::Instance()->productTitle()
                                                              : translate("Unknown"));
    // The build's toolkit is the one compiled against; the run time's may be
    // a later patch release.
    text += translate("Version <b>%1</b> (<b>%2</b>, Qt build version <b>%3</b>, Qt runtime version <b>%4</b>)<br>")
                .arg(QCoreApplication::applicationVersion(), Util::buildText(), QStringLiteral(QT_VERSION_STR),
                     QString::fromLatin1(qVersion()));
    // Asked at run time, since Qt may load the SSL library dynamically; without one the line is
    // left out.
    if (QSslSocket::supportsSsl())
        text += translate("SSL support: %1<br>").arg(QSslSocket::sslLibraryVersionString());
    return text;
}

bool openHelpLink(const QUrl& url)
{
    if (url.isEmpty())
        return false;
    // An address without a scheme, such as a bare file path, gives an empty string here and is
    // refused below.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return false;
    // Held in a local object so that the wait cursor lasts until the function returns.
    UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    return UIUtil::openLink(url.toString());
}

QWidget* createAboutDialog(const QPicture& picture, QWidget* parent, bool modal, bool downloadCopyright,
                           bool showHomepage, const QString& extraText)
{
    // The smart pointer owns the dialog while it is being set up, so an exception there would not
    // leak it; release() then hands it to the caller.
    auto dialog = std::make_unique<HelpAboutDialogImpl>(parent, modal, downloadCopyright, showHomepage, extraText);
    // The caller must not keep using the plain pointer after the dialog has closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setPicture(picture);
    return dialog.release();
}

HelpSupportDialogImpl* createSupportDialog(QWidget* parent, bool modal)
{
    return new HelpSupportDialogImpl(parent, "", modal);
}

} // namespace Orbel::HelpLib
