/*
 * Builds the support information dialog in code: a text browser above a row with the OK button and
 * the button for the support site. The text comes from aboutInfoText(). A clicked link and the
 * site button both end in openHelpLink(), since the browser is set not to follow links itself.
 */
#include "app/help/helpsupportdialogimpl.h"

#include "app/help/helplib.h"
#include "app/productdata.h"
#include "app/productinfosetting.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace Orbel::HelpLib {

HelpSupportDialogImpl::HelpSupportDialogImpl(QWidget* parent, const char* name, bool modal)
    : QDialog(parent)
{
    // A null name gives an empty string here, which the fallback below then replaces.
    setObjectName(QString::fromLatin1(name));
    setModal(modal);

    // The form names an unnamed dialog after itself.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HelpSupportDialogBase"));
    resize(303, 187);
    setSizeGripEnabled(true);
    // The texts are filed under the context "HelpSupportDialogBase", so tr(), which uses this
    // class's own name, would not find them.
    setWindowTitle(QCoreApplication::translate("HelpSupportDialogBase", "Support Information"));

    auto* vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    m_supportInfoTextBrowser = new QTextBrowser(this);
    m_supportInfoTextBrowser->setObjectName(QStringLiteral("supportInfoTextBrowser"));
    vboxLayout->addWidget(m_supportInfoTextBrowser);

    // Made without a parent; addLayout() below hands the row to the outer layout, which then owns
    // it.
    auto* hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->addItem(new QSpacerItem(131, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okPushButton = new QPushButton(QCoreApplication::translate("HelpSupportDialogBase", "&OK"), this);
    m_okPushButton->setObjectName(QStringLiteral("okPushButton"));
    // Set after the text, because QPushButton takes a new shortcut from the "&" of each text it is
    // given. A later setText() would replace this one.
    m_okPushButton->setShortcut(QKeySequence(QCoreApplication::translate("HelpSupportDialogBase", "Alt+O")));
    hboxLayout->addWidget(m_okPushButton);
    m_gotoSupportPushButton = new QPushButton(
        QCoreApplication::translate("HelpSupportDialogBase", "&Go to Support Website..."), this);
    m_gotoSupportPushButton->setObjectName(QStringLiteral("gotoSupportPushButton"));
    m_gotoSupportPushButton->setShortcut(
        QKeySequence(QCoreApplication::translate("HelpSupportDialogBase", "Alt+G")));
    // Buttons in a dialog are auto-default unless told otherwise. With this off, Enter goes to OK
    // and does not open the web site.
    m_gotoSupportPushButton->setAutoDefault(false);
    hboxLayout->addWidget(m_gotoSupportPushButton);
    vboxLayout->addLayout(hboxLayout);

    m_supportInfoTextBrowser->setReadOnly(true);
    m_supportInfoTextBrowser->setAcceptRichText(true);
    m_supportInfoTextBrowser->setOpenExternalLinks(false);
    // With this off the browser stays on its text and only emits anchorClicked, which leads to
    // supportInfoAnchorClicked().
    m_supportInfoTextBrowser->setOpenLinks(false);
    m_supportInfoTextBrowser->setHtml(aboutInfoText());

    connect(m_okPushButton, &QPushButton::clicked, this, &HelpSupportDialogImpl::okClicked);
    connect(m_gotoSupportPushButton, &QPushButton::clicked, this, &HelpSupportDialogImpl::gotoSupportClicked);
    connect(m_supportInfoTextBrowser, &QTextBrowser::anchorClicked, this,
            &HelpSupportDialogImpl::supportInfoAnchorClicked);
}

HelpSupportDialogImpl::~HelpSupportDialogImpl() = default;

void HelpSupportDialogImpl::okClicked()
{
    // This hides the dialog without deleting it, as the constructor does not set
    // Qt::WA_DeleteOnClose.
    close();
}

void HelpSupportDialogImpl::gotoSupportClicked()
{
    using ProductInfo::ProductInfoSetting;
    // Without product data there is no publisher to look up, so the click has no effect.
    if (!ProductInfoSetting::hasInstance())
        return;
    const QString address = ProductInfo::publisherField(ProductInfoSetting::Instance()->publisherIndex(),
                                                        ProductInfo::SupportWebField);
    openHelpLink(QUrl(address));
}

void HelpSupportDialogImpl::supportInfoAnchorClicked(const QUrl& url)
{
    if (url.isEmpty())
        return;
    // The text is saved before the link opens and set again afterwards, so the browser shows the
    // same content whatever the opening did to it.
    const QString html = m_supportInfoTextBrowser->toHtml();
    openHelpLink(url);
    m_supportInfoTextBrowser->setHtml(html);
}

} // namespace Orbel::HelpLib
