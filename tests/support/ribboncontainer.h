// A container for the dock and ribbon tests: it holds a main window, a home
// page window and the managers the test puts into its slots, and drives the
// action passes as a real container does.
#pragma once

#include "app/base/container.h"
#include "app/base/manager.h"
#include "tests/support/ribbonservices.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

namespace Orbel::Test {

class RibbonTestContainer : public OrbelBase::Container
{
public:
    RibbonTestContainer() = default;
    ~RibbonTestContainer() override
    {
        for (auto& manager : m_managers)
            delete manager.data();
    }

    QWidget* mainWindow() const override { return m_window; }
    QWidget* currentMainWindow() const override { return m_window; }
    QObject* logWindow() const override { return nullptr; }
    void attachWindow(QObject*) override {}
    void mainWindowChanged(QObject*) override {}
    void setLogWindow(QObject*) override {}
    void setMainWindow(QWidget* window) override { m_window = window; }
    QWidget* homePageWindow() const override { return m_homePage; }
    void setHomePageWindow(QWidget* window) override { m_homePage = window; }
    OrbelBase::Manager* manager(int slot) const override
    {
        return slot >= 0 && slot < int(m_managers.size()) ? m_managers[slot].data() : nullptr;
    }

    void putManager(int slot, OrbelBase::Manager* manager) { m_managers[slot] = manager; }

    // Passes 0 to 3 of every manager in slot order.
    void createManagerUI(QMainWindow* window) override
    {
        for (int pass = 0; pass < 4; ++pass) {
            for (auto& manager : m_managers) {
                if (manager)
                    manager->createActions(pass, window);
            }
        }
    }
    void destroyManagerUI() override
    {
        for (auto& manager : m_managers) {
            if (manager)
                manager->destroyActions();
        }
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_homePage;
    std::array<QPointer<OrbelBase::Manager>, 27> m_managers;
};

} // namespace Orbel::Test
