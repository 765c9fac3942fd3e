#include "windows/ribbon/ribbonpage.h"

#include "windows/ribbon/ribbonsection.h"

#include <utility>

namespace Orbel::RibbonLib {

RibbonPage::RibbonPage(const QString& name, const QString& title, bool contextual, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_title(title)
    , m_contextual(contextual)
{
}

RibbonPage::~RibbonPage() = default;

void RibbonPage::addSection(RibbonSection* section)
{
    m_sections.append(section);
}

void RibbonPage::updatePalette()
{
    for (const auto& section : std::as_const(m_sections)) {
        if (section)
            section->updatePalette();
    }
}

} // namespace Orbel::RibbonLib
