// The services the common widgets stand on, made as the start-up makes them
// and dropped again at the end of a test.
#pragma once

#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/sizehelpers.h"
#include "core/util/singleton.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "tests/support/programoptionsfixture.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace Orbel::Test {

// The icon database with a size code (tiny: 16 px unless asked otherwise),
// the picture database, the general options over a temporary store and the
// activation switcher queue. No service may be made on first use while it
// lives.
class WidgetServices
{
public:
    explicit WidgetServices(int iconSizeCode = UIUtil::IconSizeEnum::Tiny)
        : m_options(std::make_unique<ProgramOptionsFixture>())
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^SOFT ASSERT")));
        IconDB::SVGIconDatabase::create(iconSizeCode);
        IconDB::PixmapDatabaseImpl::create();
        UIUtil::WidgetActivationSwitcherQueue::create();
    }
    ~WidgetServices()
    {
        m_options.reset();
        Util::Singleton::destroyAll();
    }

    WidgetServices(const WidgetServices&) = delete;
    WidgetServices& operator=(const WidgetServices&) = delete;

    OptionsUI::OptionsSettingsContainer& options() const { return m_options->options(); }

    // The icon size code whose pixel size is the given one.
    static int iconSizeCode(int pixels)
    {
        for (int code = UIUtil::IconSizeEnum::Tiny; code <= UIUtil::IconSizeEnum::Huge; ++code)
            if (UIUtil::iconSizePixels(code) == pixels)
                return code;
        return -1;
    }

private:
    std::unique_ptr<ProgramOptionsFixture> m_options;
};

} // namespace Orbel::Test
