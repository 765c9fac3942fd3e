// The Help commands of one document window: help pages in the external
// viewer, the About and Support boxes, the product's web pages and the
// getting-started page.
#pragma once

#include "app/base/manager.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

class QAction;

namespace Orbel::HelpMan {

class HelpViewerClient;

class HelpManager : public OrbelBase::Manager
{
    Q_OBJECT

public:
    static constexpr int managerId = 13;
    static constexpr int helpViewerFeature = 202;

    explicit HelpManager(OrbelBase::Container* container);
    ~HelpManager() override;

    // Pass 0 with a window: the Help actions, registered in groups "help"
    // and "helpan".
    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    // Closes a viewer this window started, then deletes the actions.
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;

    // Made on first use; owned by the manager.
    HelpViewerClient* helpClient();
    bool hasHelpClient() const { return !m_helpClient.isNull(); }

    // The address of the getting-started page of this program and version.
    static QUrl gettingStartedAddress();

public slots:
    void helpContents();
    void helpSearch();
    void helpIndex();
    void technicalSupport();
    void website();
    void about();
    void openAbout(bool showHomepage);
    void openAbout();
    void animatedHelp();
    void betaInformation();
    void handleWhatsThisClicked();
    void showPage(const QString& page);
    void errorFromHelpViewerClient(const QString& msg);
    void loadGettingStartedPage();
    // A bool sets the wish to see the getting-started page at the next
    // start; any other value is ignored.
    void setLoadGettingStartedPage(const QVariant& value);
    // The update check and its "&Updates..." command (checkForUpdates,
    // updateCheckOrTipOfTheDay) come with the update service, in their place
    // after Support.

protected:
    // A web address of the running product (a publisher field number);
    // empty without product data.
    virtual QString productAddress(int field) const;

private:
    QAction* makeAction(const QString& iconName, const QString& text, const QString& title,
                        const QString& description, const QString& group, const QString& actionName,
                        int feature, void (HelpManager::*slot)(), QMainWindow* window);

    QPointer<HelpViewerClient> m_helpClient;
    QList<QPointer<QAction>> m_actions;
};

} // namespace Orbel::HelpMan
