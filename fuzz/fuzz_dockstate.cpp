// The state of side panels and tool bars under "ToolBars/<KEY>" comes from
// the user's settings file: the dock widget manager restores it when it makes
// a panel or a tool bar. Whatever the stored values, the restore must neither
// crash nor place a floating panel where no screen shows it.
//
// The input is the stored text of one panel's and one tool bar's values, one
// per line in the order Dock, Hidden, Floating, X, Y, Width, Height, NextLine.
#include "app/base/container.h"
#include "core/util/settings.h"
#include "fuzz/fuzzsupport.h"
#include "windows/dock/dockwidget.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/dock/managedtoolbar.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>

#include <cstdlib>

namespace {

// A container that holds only the window and the dock widget manager.
class DockContainer : public Orbel::OrbelBase::Container
{
public:
    QWidget* mainWindow() const override { return m_window; }
    QWidget* currentMainWindow() const override { return m_window; }
    QObject* logWindow() const override { return nullptr; }
    void attachWindow(QObject*) override {}
    void mainWindowChanged(QObject*) override {}
    void setLogWindow(QObject*) override {}
    void setMainWindow(QWidget* window) override { m_window = window; }
    QWidget* homePageWindow() const override { return nullptr; }
    void setHomePageWindow(QWidget*) override {}
    Orbel::OrbelBase::Manager* manager(int slot) const override { return slot == 0 ? m_manager.data() : nullptr; }
    void createManagerUI(QMainWindow*) override {}
    void destroyManagerUI() override {}

    QPointer<QWidget> m_window;
    QPointer<Orbel::OrbelBase::Manager> m_manager;
};

void makeApplication(int& argc, char** argv)
{
    new QApplication(argc, argv);
}

const char* const valueNames[] = {"Dock", "Hidden", "Floating", "X", "Y", "Width", "Height", "NextLine"};

void storeValues(QSettings& settings, const QString& group, const QList<QByteArray>& lines, qsizetype first)
{
    settings.remove(group);
    settings.beginGroup(group);
    for (qsizetype index = 0; index < qsizetype(std::size(valueNames)); ++index) {
        const qsizetype line = first + index;
        if (line < lines.size())
            settings.setValue(QLatin1String(valueNames[index]), QString::fromUtf8(lines[line]));
    }
    settings.endGroup();
}

int persistentToolBarKey()
{
    for (const Orbel::DockWidgetMan::ToolBarDef& def : Orbel::DockWidgetMan::toolBarDefs())
        if (def.persistent)
            return def.key;
    return Orbel::DockWidgetMan::RibbonQuickToolsKey;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication(&makeApplication);
    // The user settings of the fuzzing folder that the set-up isolated.
    Orbel::Util::Settings::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orbel::DockWidgetMan;
    QSettings* settings = Orbel::Util::Settings::userSettings();
    if (!settings)
        return 0;
    const QList<QByteArray> lines = Orbel::Fuzz::bytesOf(data, size).split('\n');
    constexpr int panelKey = 8;
    const int barKey = persistentToolBarKey();
    storeValues(*settings, DockWidget::settingsGroup(panelKey), lines, 0);
    storeValues(*settings, ManagedToolBar::settingsGroup(barKey), lines, qsizetype(std::size(valueNames)));

    DockContainer container;
    QMainWindow window;
    window.resize(800, 600);
    container.setMainWindow(&window);
    auto* manager = new DockWidgetManager(&container);
    container.m_manager = manager;
    manager->setMainWindow(&window);
    window.show();
    DockWidget* panel = manager->findOrCreateDockWidget(panelKey, &window);
    manager->findOrCreateManagedToolBar(barKey, &window);
    if (panel && panel->isFloating()) {
        bool onScreen = false;
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(panel->frameGeometry()))
                onScreen = true;
        if (!onScreen)
            std::abort();
    }
    delete manager;
    return 0;
}
