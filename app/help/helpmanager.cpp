/*
 * Creates the Help commands of a window and carries them out, either through the external help
 * viewer or by opening a web address. createActions() builds each action with makeAction(), which
 * ties it to a slot and keeps it in m_actions until destroyActions() deletes it. The slots for
 * help pages go through helpClient(), whose client starts the viewer when a page is asked for and
 * reports failures to errorFromHelpViewerClient(). The web slots get their address from
 * productAddress() and pass it to openAddress(), where an empty one ends the request.
 */
#include "app/help/helpmanager.h"

#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/help/helplib.h"
#include "app/help/helpsupportdialogimpl.h"
#include "app/help/helpviewerclient.h"
#include "app/productdata.h"
#include "app/productinfosetting.h"
#include "core/features/featuremanager.h"
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "core/util/buildtext.h"
#include "media/icons/icondatabase.h"
#include "media/icons/svgdatabase.h"
#include "model/programoptions.h"
#include "widgets/actions/action.h"
#include "widgets/links/linkopening.h"
#include "widgets/dialogs/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPicture>
#include <QUrlQuery>
#include <QVersionNumber>
#include <QWhatsThis>

namespace Orbel::HelpMan {

namespace {

QIcon iconFor(const QString& name)
{
    // Without an icon database the action simply has no icon; the command itself still works.
    if (!IconDB::IconDatabase::hasInstance())
        return QIcon();
    return IconDB::IconDatabase::Instance()->icon(name);
}

void openAddress(const QString& address)
{
    // An address the desktop cannot open is left alone.
    if (!address.isEmpty())
        UIUtil::openLink(address);
}

bool featureEnabled(int feature)
{
    // A missing feature manager counts as the feature being off, so a command behind a feature is
    // then left out.
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

} // namespace

HelpManager::HelpManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
{
    setObjectName(QStringLiteral("HelpManager"));
}

// website(), animatedHelp(), betaInformation() and the home page tool tip all read their address
// here, so an override redirects them together.
QString HelpManager::productAddress(int field) const
{
    using ProductInfo::ProductInfoSetting;
    if (!ProductInfoSetting::hasInstance())
        return QString();
    return ProductInfo::publisherField(ProductInfoSetting::Instance()->publisherIndex(), field);
}

HelpManager::~HelpManager()
{
    // In a destructor this virtual call runs HelpManager's own version. If destroyActions() has
    // already run, the client and the list are empty and nothing happens twice.
    destroyActions();
}

QString HelpManager::name() const
{
    return tr("HelpManager");
}

void HelpManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

// Nothing to do at these steps: the main window is asked from container() whenever a dialog needs
// a parent, so none is stored here.
void HelpManager::afterDestroyActions() {}
void HelpManager::start() {}
void HelpManager::attachWindow(QObject*) {}
void HelpManager::setMainWindow(QObject*) {}
void HelpManager::doUpdateButtons() {}

// Shared path for the commands: builds the action, connects it to the slot, records it for
// destroyActions() and enters it in the container's registry. Without a container the action still
// works but is not registered.
QAction* HelpManager::makeAction(const QString& iconName, const QString& text, const QString& title,
                                 const QString& description, const QString& group, const QString& actionName,
                                 int feature, void (HelpManager::*slot)(), QMainWindow* window)
{
    auto* action = new OrbelWidgets::Action(iconFor(iconName), text, window);
    action->setTitle(title);
    action->setDescription(description);
    connect(action, &QAction::triggered, this, slot);
    // The list holds guarded pointers, so an action deleted elsewhere, for example along with its
    // window, becomes null here and is not deleted a second time.
    m_actions.append(action);
    if (container())
        container()->uiWidgetRegistry()->registerAction(action, group, actionName, feature);
    return action;
}

void HelpManager::createActions(int pass, QMainWindow* window)
{
    // Other passes must add nothing, or the commands would appear once per pass.
    if (pass != 0 || !window)
        return;
    const QString help = QStringLiteral("help");
    constexpr int noFeature = -1;

    // An empty viewer path is not a file either, so Contents is then left out, just as it is when
    // the feature is off.
    const bool viewerExists = OrbelBase::AppEnv::hasInstance()
        && QFileInfo(OrbelBase::AppEnv::Instance()->helpViewerProgram()).isFile();
    if (featureEnabled(helpViewerFeature) && viewerExists) {
        QAction* contents = makeAction(QStringLiteral("help"), tr("&Contents"), tr("Help Pages", "AT"),
                                       tr("Shows helps pages", "AD"), QStringLiteral("helpan"),
                                       QStringLiteral("helpcontents"), helpViewerFeature, &HelpManager::helpContents,
                                       window);
        contents->setToolTip(tr("Show help pages."));
        if (OptionsUI::OptionsSettingsContainer* options = Document::programOptions()) {
            // The action is created even when help is switched off in the options, and only
            // hidden. That lets enableHelpChanged show it later without rebuilding the actions.
            // The action is the receiver, so the connection ends when it is deleted.
            contents->setVisible(options->enableHelp());
            if (OptionsUI::OptionsSignaller* signaller = options->signaller())
                connect(signaller, &OptionsUI::OptionsSignaller::enableHelpChanged, contents, &QAction::setVisible);
        }
    }

    makeAction(QStringLiteral("helpanimations"), tr("&Tutorials"), tr("Animated Help", "AT"),
               tr("Animated Help", "AD"), help, QStringLiteral("animatedhelp"), noFeature,
               &HelpManager::animatedHelp, window);

    QAction* aboutAction = makeAction(QStringLiteral("help"), tr("&About..."), tr("About", "AT"),
                                      tr("About the app", "AD"), help, QStringLiteral("helpabout"), noFeature,
                                      &HelpManager::about, window);
    aboutAction->setMenuRole(QAction::AboutRole);

    QAction* home = makeAction(QString(), tr("Product &Home"), tr("Home page", "AT"),
                               tr("Go to the Conflora home page", "AD"), help, QStringLiteral("homepage"), noFeature,
                               &HelpManager::website, window);
    // makeAction() got an empty icon name, so the application's window icon is set here instead.
    home->setIcon(QApplication::windowIcon());
    // The address in the tool tip is read once, now; website() looks it up again at each click.
    home->setToolTip(tr("Goto the product home page for %1").arg(productAddress(ProductInfo::WebSiteField)));

    makeAction(QStringLiteral("helpsupport"), tr("&Support..."), tr("Support", "AT"),
               tr("Open Conflora support page", "AD"), help, QStringLiteral("technicalsupport"), noFeature,
               &HelpManager::technicalSupport, window);
    // "&Updates..." ("checkforupdates") comes here with the update service.
}

void HelpManager::destroyActions()
{
    // An open viewer is closed first. One that is still starting is not open yet, and is ended by
    // the client's destructor instead.
    if (HelpViewerClient* client = m_helpClient.data()) {
        if (client->isOpen())
            client->closeHelpViewer();
        // Cleared before the delete, so hasHelpClient() is already false while the client is being
        // torn down.
        m_helpClient = nullptr;
        delete client;
    }
    // The member list is emptied before any action is deleted, so a second call, such as the one
    // from the destructor, finds nothing left.
    const QList<QPointer<QAction>> actions = std::exchange(m_actions, {});
    for (const QPointer<QAction>& action : actions)
        delete action.data();
}

HelpViewerClient* HelpManager::helpClient()
{
    if (!m_helpClient) {
        // The client has no parent, so destroyActions() must delete it. The empty folder selects
        // the application's own viewer program. A call after destroyActions() makes a new client.
        m_helpClient = new HelpViewerClient(QString(), nullptr, "");
        connect(m_helpClient.data(), &HelpViewerClient::error, this, &HelpManager::errorFromHelpViewerClient,
                Qt::UniqueConnection);
    }
    return m_helpClient;
}

void HelpManager::helpContents()
{
    // With the viewer connected the page name is sent at once; otherwise the client keeps it and
    // starts the viewer. Only the latest name is kept: asking for "contents" and then "search"
    // before the connection stands shows just "search".
    helpClient()->showPage(QStringLiteral("contents"));
}

void HelpManager::helpSearch()
{
    helpClient()->showPage(QStringLiteral("search"));
}

void HelpManager::helpIndex()
{
    helpClient()->showPage(QStringLiteral("index"));
}

void HelpManager::showPage(const QString& page)
{
    helpClient()->showPage(page);
}

void HelpManager::technicalSupport()
{
    QWidget* parent = container() ? container()->mainWindow() : nullptr;
    if (HelpLib::HelpSupportDialogImpl* dialog = HelpLib::createSupportDialog(parent, false)) {
        dialog->raise();
        dialog->show();
    }
}

void HelpManager::website()
{
    openAddress(productAddress(ProductInfo::WebSiteField));
}

void HelpManager::about()
{
    openAbout(false);
}

void HelpManager::openAbout()
{
    openAbout(false);
}

void HelpManager::openAbout(bool showHomepage)
{
    const QPicture picture = IconDB::SVGDatabase::hasInstance()
        ? IconDB::SVGDatabase::Instance()->picture(QStringLiteral("SplashPicture.svg"))
        : QPicture();
    const QString report =
        FeatureMan::FeatureManager::hasInstance() ? FeatureMan::FeatureManager::enabledFeaturesReport() : QString();
    QWidget* parent = container() ? container()->mainWindow() : nullptr;
    if (QWidget* dialog = HelpLib::createAboutDialog(picture, parent, true, true, showHomepage, report)) {
        // show() returns at once, so the caller does not wait for the box to close; the modality
        // blocks input to the application's other windows meanwhile.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    }
}

void HelpManager::animatedHelp()
{
    // The knowledge base is preferred and the support site stands in when it has no address. If
    // both are empty, openAddress() does nothing.
    const QString address = productAddress(ProductInfo::KnowledgeBaseField);
    openAddress(address.isEmpty() ? productAddress(ProductInfo::SupportWebField) : address);
}

void HelpManager::betaInformation()
{
    const QString address = productAddress(ProductInfo::BetaInformationField);
    openAddress(address.isEmpty() ? productAddress(ProductInfo::SupportWebField) : address);
}

void HelpManager::handleWhatsThisClicked()
{
    // Qt ends this mode by itself after the next click or on Esc, so no matching leave call is
    // needed.
    QWhatsThis::enterWhatsThisMode();
}

// The client drops its viewer process before it emits the error, so the next page request after
// this message tries a fresh start.
void HelpManager::errorFromHelpViewerClient(const QString& msg)
{
    UIUtil::MessageBox::warning(container() ? container()->mainWindow() : nullptr, tr("HelpViewer Error"), msg);
}

QUrl HelpManager::gettingStartedAddress()
{
    const QString domain = QCoreApplication::organizationDomain();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("docs.") + (domain.isEmpty() ? QStringLiteral("orbel.example") : domain));
    url.setPath(QStringLiteral("/cgi-bin/animations.cgi"));
    // Missing parts of the version count as 0 and a suffix is ignored: "12.3" gives major=12,
    // minor=3, patchlevel=0, and "12.3.4-beta" gives 12, 3 and 4.
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("program"), QCoreApplication::applicationName());
    query.addQueryItem(QStringLiteral("lang"),
                       OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->languageCode() : QString());
    query.addQueryItem(QStringLiteral("os"), Util::platformKey());
    query.addQueryItem(QStringLiteral("major"), QString::number(version.majorVersion()));
    query.addQueryItem(QStringLiteral("minor"), QString::number(version.minorVersion()));
    query.addQueryItem(QStringLiteral("patchlevel"), QString::number(version.microVersion()));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("gettingstartedlink"));
    url.setQuery(query);
    return url;
}

void HelpManager::loadGettingStartedPage()
{
    openAddress(gettingStartedAddress().toString());
}

void HelpManager::setLoadGettingStartedPage(const QVariant& value)
{
    OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    // The type must be bool itself, with no conversion: a QVariant holding the number 1 is
    // ignored, although toBool() would return true for it.
    if (value.metaType().id() != QMetaType::Bool || !options)
        return;
    options->setLoadStartupPage(value.toBool());
}

} // namespace Orbel::HelpMan
