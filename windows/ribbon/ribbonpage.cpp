#include "windows/ribbon/ribbonpage.h"

#include "windows/ribbon/ribbonsection.h"

#include <QEvent>
#include <QHBoxLayout>

#include <utility>

namespace Orbel::RibbonLib {

namespace {

// The page's row of sections. Every change below the page that can change
// its hint invalidates this layout, also while the page is hidden, where no
// layout request reaches the page.
class RibbonPageLayout : public QHBoxLayout
{
public:
    explicit RibbonPageLayout(RibbonPage* page)
        : QHBoxLayout(page)
        , m_page(page)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }

    void invalidate() override
    {
        m_page->invalidateHints();
        QHBoxLayout::invalidate();
    }

private:
    RibbonPage* m_page;
};

} // namespace

RibbonPage::RibbonPage(const QString& name, const QString& title, bool contextual, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_title(title)
    , m_contextual(contextual)
{
    new RibbonPageLayout(this);
}

RibbonPage::~RibbonPage() = default;

void RibbonPage::addSection(RibbonSection* section)
{
    m_sections.append(section);
}

QSize RibbonPage::sizeHint() const
{
    if (!m_hintsValid) {
        m_sizeHint = QWidget::sizeHint();
        m_minimumSizeHint = QWidget::minimumSizeHint();
        m_hintsValid = true;
    }
    return m_sizeHint;
}

QSize RibbonPage::minimumSizeHint() const
{
    sizeHint();
    return m_minimumSizeHint;
}

void RibbonPage::invalidateHints()
{
    m_hintsValid = false;
}

bool RibbonPage::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Polish:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        invalidateHints();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void RibbonPage::updatePalette()
{
    for (const auto& section : std::as_const(m_sections)) {
        if (section)
            section->updatePalette();
    }
}

} // namespace Orbel::RibbonLib
