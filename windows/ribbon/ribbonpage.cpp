#include "windows/ribbon/ribbonpage.h"

#include "windows/ribbon/ribbonsection.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>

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
    if (m_fill)
        return m_waitingHint;
    if (!m_hintsValid) {
        m_sizeHint = QWidget::sizeHint();
        m_minimumSizeHint = QWidget::minimumSizeHint();
        m_hintsValid = true;
    }
    return m_sizeHint;
}

QSize RibbonPage::minimumSizeHint() const
{
    if (m_fill)
        return m_waitingMinimumHint;
    sizeHint();
    return m_minimumSizeHint;
}

void RibbonPage::invalidateHints()
{
    m_hintsValid = false;
}

void RibbonPage::waitWithHints(const QSize& hint, const QSize& minimum, std::function<void()> fill,
                               const QString& environment)
{
    m_waitingHint = hint;
    m_waitingMinimumHint = minimum;
    m_waitingEnvironment = environment.isEmpty() ? lookEnvironment() : environment;
    m_fill = std::move(fill);
}

void RibbonPage::stopWaiting()
{
    m_fill = nullptr;
    m_waitingEnvironment.clear();
    invalidateHints();
}

QString RibbonPage::lookEnvironment() const
{
    // Appended piece by piece into one buffer: the sheets make it long.
    QString environment;
    environment.reserve(1024);
    environment += QApplication::style()->name();
    environment += QLatin1Char('|');
    environment += qApp->styleSheet();
    for (const QWidget* widget = this; widget; widget = widget->parentWidget()) {
        environment += QLatin1Char('|');
        environment += widget->styleSheet();
    }
    // The application font too: a section's options button is sized by it.
    environment += QLatin1Char('|');
    environment += font().toString();
    environment += QLatin1Char('|');
    environment += QApplication::font().toString();
    for (const int number : { logicalDpiX(), logicalDpiY(), int(layoutDirection()) }) {
        environment += QLatin1Char('|');
        environment += QString::number(number);
    }
    return environment;
}

bool RibbonPage::hasEnvironmentOf(const RibbonPage* other) const
{
    // What lookEnvironment() reads of the page and its ancestors; the rest
    // is the application's, the same for both.
    return other && other->parentWidget() == parentWidget() && other->styleSheet() == styleSheet()
        && other->font() == font() && other->logicalDpiX() == logicalDpiX() && other->logicalDpiY() == logicalDpiY()
        && other->layoutDirection() == layoutDirection();
}

void RibbonPage::setVisible(bool visible)
{
    if (visible)
        polishIfDeferred();
    // Filled while still hidden, so the sections show with the page.
    if (visible && m_fill) {
        const std::function<void()> fill = m_fill;
        fill();
    }
    QWidget::setVisible(visible);
}

bool RibbonPage::event(QEvent* event)
{
    if (m_fill) {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
        case QEvent::LayoutDirectionChange:
            if (lookEnvironment() != m_waitingEnvironment) {
                polishIfDeferred();
                const std::function<void()> fill = m_fill;
                fill();
            }
            break;
        default:
            break;
        }
    }
    // A waiting page out of sight has no child to style and answers known
    // hints: it takes its polish when it is about to show or fill. Styling
    // every hidden page of a window was a share of showing the window.
    // Only the first polish waits: the one sent when it ends passes.
    if (event->type() == QEvent::Polish && !m_polishSeen) {
        m_polishSeen = true;
        if (m_fill && isHidden()) {
            m_polishDeferred = true;
            return true;
        }
    }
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

void RibbonPage::polishIfDeferred()
{
    if (!m_polishDeferred)
        return;
    m_polishDeferred = false;
    QEvent polish(QEvent::Polish);
    QCoreApplication::sendEvent(this, &polish);
}

bool RibbonPage::isPolishDeferred() const
{
    return m_polishDeferred;
}

void RibbonPage::updatePalette()
{
    for (const auto& section : std::as_const(m_sections)) {
        if (section)
            section->updatePalette();
    }
}

} // namespace Orbel::RibbonLib
