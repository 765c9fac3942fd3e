// What the ribbon and dock tests stand on: the icon database, the general
// options over a temporary store, the features, the activation switcher
// queue and the program's theme colours; a plain main window; and a check
// that no style sheet fails to parse.
#pragma once

#include "app/applicationdefaults.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/sizehelpers.h"
#include "core/util/singleton.h"
#include "media/icons/svgicondatabase.h"
#include "tests/support/programoptionsfixture.h"
#include "widgets/windows/keytip.h"
#include "widgets/windows/sdimainwindow.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace Orbel::Test {

class RibbonServices
{
public:
    RibbonServices()
        : m_options(std::make_unique<ProgramOptionsFixture>())
    {
        // Qt reports style sheets it cannot read as warnings.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Could not parse (application )?stylesheet")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^SOFT ASSERT")));
        OrbelApp::applyApplicationDefaults();
        IconDB::SVGIconDatabase::create(UIUtil::IconSizeEnum::Tiny);
        UIUtil::WidgetActivationSwitcherQueue::create();
    }
    ~RibbonServices()
    {
        m_options.reset();
        Util::Singleton::destroyAll();
    }

    RibbonServices(const RibbonServices&) = delete;
    RibbonServices& operator=(const RibbonServices&) = delete;

    OptionsUI::OptionsSettingsContainer& options() const { return m_options->options(); }

private:
    std::unique_ptr<ProgramOptionsFixture> m_options;
};

// A main window of the program without key tips.
class PlainMainWindow : public OrbelWidgets::SDIMainWindow
{
public:
    PlainMainWindow()
        : SDIMainWindow(nullptr, false)
    {
    }

    bool keyTipsShown() const override { return false; }
    void setKeyTipsActive(bool) override {}
    QString accessKey(const QString& text) const override { return UIUtil::KeyTip::accessKey(text); }
    void placeKeyTips() override {}
    void createKeyTips(QObject*) override {}
    void assignKeyTipTexts() override {}
    bool hideKeyTips() override { return false; }
    void createWindowKeyTips() override {}
    bool createMenuKeyTips(QMenu*) override { return false; }
    void deleteKeyTips() override {}
    bool handleKeyTipKey(QKeyEvent*) override { return false; }
    void createStatusBarKeyTips() override {}
};

} // namespace Orbel::Test
