// The manager that owns the ribbon of a document window: it makes the two
// ribbon tool bars for the dock widget manager, has the ribbon built from
// the definition tables, fades it with the "showribbon" option, follows the
// application font and shows the view-dependent pages the focused view asks
// for.
#pragma once

#include "app/base/manager.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/dock/dockwidgetfactory.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMainWindow;
class QToolBar;

namespace Orbel::RibbonLib {
class Ribbon;
class RibbonQuickToolbar;
class RibbonSection;
class RibbonToolBar;
} // namespace Orbel::RibbonLib

namespace Orbel::RibbonMan {

class RibbonManager : public OrbelBase::Manager, public DockWidgetMan::DockWidgetFactory
{
    Q_OBJECT

public:
    // The widgets of the window's ribbon; the window owns them.
    struct RibbonWidgets
    {
        QPointer<RibbonLib::Ribbon> ribbon;
        QPointer<RibbonLib::RibbonQuickToolbar> quickToolbar;
        QPointer<RibbonLib::RibbonToolBar> ribbonToolBar;
    };

    // How long the ribbon fades in or out.
    static constexpr int FadeMilliseconds = 500;

    // The container's slot of this manager.
    static constexpr int managerId = 26;

    explicit RibbonManager(OrbelBase::Container* container);
    ~RibbonManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;

    // Key 39 gives the quick tool bar, key 40 the ribbon tool bar, any other
    // key none.
    QToolBar* createToolBar(int key, QWidget* parent) override;

    // Builds the ribbon from the tables in pass 1 (with a window); any other
    // call changes nothing.
    void buildRibbon(int pass, QMainWindow* window);

    // Whether the builder leaves the contextual pages that can wait to their
    // first showing (the default); off, every page is filled at once.
    static void setFillPagesLate(bool late);

    QString currentPageName() const;
    void setRibbonBarsVisible(bool visible);

    const RibbonWidgets& ribbonWidgets() const { return *m_widgets; }
    QList<QPointer<QWidget>> mirrorComboBoxes() const { return m_mirrorComboBoxes; }
    QObject* currentRibbonView() const { return m_currentRibbonView; }

public slots:
    void onAppFontChanged(const QFont& font);
    void onUseAppFontChanged(bool use);
    void forceUpdate();
    void minimizeRibbonToggle();
    void updateMinimizeRibbonAction(bool minimized);
    void showAppropriatePage();
    void openHomePage();
    void onShowRibbonChanged(bool visible);
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

private:
    void releaseRibbonView();
    void fadeRibbonBars(bool visible);
    // What the registry held for a key when the ribbon was built: a page
    // filled later places the same objects.
    struct KeyEntry
    {
        int kind = 0;
        QPointer<QObject> object;
    };
    using KeyTable = QHash<QString, KeyEntry>;
    using PageTest = std::function<bool(const QString& page)>;
    // The item table's specs, read once per build, in the table's order.
    using ItemSpecs = QList<RibbonSpec>;
    // The keys of the pages the test takes; read from the registry, or from
    // a table read before.
    KeyTable keyTable(const PageTest& takesPage, const ItemSpecs& specs, const KeyTable* from = nullptr) const;
    // The contextual pages that can wait until first shown; together takes,
    // for each page of a group that must fill at one time, the group's pages
    // in the tables' order.
    QSet<QString> pagesToFillLate(const ItemSpecs& specs, QHash<QString, QStringList>* together) const;
    // Builds the sections of the pages the test takes; for the pages of
    // renamesOnly only the renaming of the menu entries runs, at its place
    // in the tables' order (a page filled later then finds the same texts).
    // There madeTexts takes, page by page, the texts the actions of their
    // buttons have at that place.
    using TextsOfPages = QHash<QString, QHash<const QAction*, QString>>;
    void buildSections(RibbonLib::Ribbon* ribbon, const PageTest& takesPage, const KeyTable& keys,
                       const ItemSpecs& specs, const PageTest& renamesOnly = {}, bool renameEntries = true,
                       TextsOfPages* madeTexts = nullptr);
    void placeItem(const RibbonSpec& spec, bool large, RibbonLib::RibbonSection* section, const KeyTable& keys,
                   bool renameEntries);
    // Everything a permanent page's hints depend on, as one text; empty
    // where the page cannot wait (a registered widget on it).
    QString pageInputs(const QString& page, const QString& environment, const ItemSpecs& specs,
                       const KeyTable& keys) const;
    // The changed set takes every action of a waiting page (its keys looked
    // up in the table of all keys) that changes before the page is filled;
    // with fillOnHintChange the page is filled as soon as a change may alter
    // its hints.
    void fillOnActionChange(RibbonLib::Ribbon* ribbon, const QString& page, const KeyTable& allKeys,
                            const std::shared_ptr<QSet<const QAction*>>& changed, bool fillOnHintChange) const;
    void renameMenuEntries(const RibbonSpec& spec, const KeyTable& keys) const;

    QPointer<QObject> m_currentRibbonView;
    QList<QPointer<QWidget>> m_mirrorComboBoxes;
    std::unique_ptr<RibbonWidgets> m_widgets;

};

} // namespace Orbel::RibbonMan
