#include "windows/ribbon/ribbon.h"

#include "core/uiutil/themecolors.h"
#include "widgets/windows/keytip.h"
#include "widgets/windows/mainwindow.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbonlookstyle.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonsection.h"
#include "windows/ribbon/ribbontext.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPalette>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVarLengthArray>

#include <utility>

namespace Orbel::RibbonLib {

namespace {

// Extra width a section needs beside its size hint.
constexpr int SectionPadding = 23;

// Pages whose tab only comes and goes with the content being edited; leaving
// them does not change the page the ribbon returns to.
bool isContentPage(const QString& name)
{
    return name == QLatin1String("text") || name == QLatin1String("table") || name == QLatin1String("image");
}

// The ribbon's tab bar. Qt lays every tab out again on each insert (it looks
// for the tab under the mouse), so adding n pages measured n²/2 tabs. While
// the ribbon holds its tab layout the bar answers empty tab sizes; letting go
// marks the layout for a full measurement at its next use.
class RibbonTabBar : public QTabBar
{
public:
    explicit RibbonTabBar(QWidget* parent)
        : QTabBar(parent)
    {
    }

    void holdLayout(bool hold)
    {
        if (m_holding == hold)
            return;
        m_holding = hold;
        // An invalid size keeps the style's icon size and marks the tabs'
        // layout dirty.
        if (!hold)
            setIconSize(QSize());
    }

protected:
    QSize tabSizeHint(int index) const override { return m_holding ? QSize() : QTabBar::tabSizeHint(index); }
    QSize minimumTabSizeHint(int index) const override
    {
        return m_holding ? QSize() : QTabBar::minimumTabSizeHint(index);
    }

private:
    bool m_holding = false;
};

} // namespace

Ribbon::Ribbon(const QIcon& collapseIcon, const QIcon& expandIcon, const QIcon& sectionOptionsIcon, QWidget* parent)
    : QTabWidget(parent)
    , m_collapseIcon(collapseIcon)
    , m_expandIcon(expandIcon)
    , m_sectionOptionsIcon(sectionOptionsIcon)
{
    // As the tab widget's own bar: same object name, no base drawn.
    auto* bar = new RibbonTabBar(this);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    bar->setDrawBase(false);
    setTabBar(bar);

    connect(this, &QTabWidget::tabBarClicked, this, &Ribbon::showRibbon);
    connect(this, &QTabWidget::currentChanged, this, &Ribbon::handleCurrentIndexChanged);

    setMinimumSize(10, 20);
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWindowModality(Qt::NonModal);
    m_drawsLook = RibbonLookStyle::canDrawLook();
    applyTabStyleSheet();

    QWidget* windowCandidate = parent;
    if (parent && !qobject_cast<QMainWindow*>(parent))
        windowCandidate = parent->parentWidget();
    if (auto* window = qobject_cast<OrbelWidgets::MainWindow*>(windowCandidate)) {
        connect(window, &OrbelWidgets::MainWindow::createRibbonKeyTips, this, &Ribbon::createRibbonKeyTips);
        connect(window, &OrbelWidgets::MainWindow::createGroupKeyTips, this, &Ribbon::createGroupKeyTips);
        if (auto* docWindow = qobject_cast<DocWindowMan::DocWindow*>(window))
            connect(this, &Ribbon::ribbonKeyTipsCreated, docWindow, &DocWindowMan::DocWindow::handleRibbonKeyTipsCreated);
        connect(window, &OrbelWidgets::MainWindow::paletteChanged, this, &Ribbon::handlePaletteChanged);
    }
}

Ribbon::~Ribbon()
{
    // The pages outlive the fillers by a moment; none may run meanwhile.
    for (const auto& page : std::as_const(m_pagesByName)) {
        if (page)
            page->stopWaiting();
    }
}

bool Ribbon::event(QEvent* event)
{
    return QTabWidget::event(event);
}

QString Ribbon::tabStyleRules()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    const QString selected = UIUtil::themeColorName(window.value() > 50 ? 6 : 12);
    return QStringLiteral(
               "QTabBar::tab{background:  %1;margin: 0px;padding: 0px;margin-bottom: -2px;border-bottom: 0px;}"
               "QTabBar::tab:selected {background:  %1;padding-left: 10px;padding-right: 10px;"
               "padding-bottom: 0px;padding-top: 2px;color: %2;}"
               "QTabBar::tab:!selected {padding-left: 10px;padding-right: 10px;padding-bottom: 0px;"
               "padding-top: 2px;background: none;height: 25px;color: %3;}"
               "QTabBar::tab::disabled{ width: 0; height:0; margin: 0; padding: 0; border: none;}")
        .arg(window.name(), selected, UIUtil::themeColorName(7));
}

void Ribbon::applyTabStyleSheet()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    // The rules are rebuilt each time, so repeated palette changes do not
    // make the style sheet grow.
    if (m_drawsLook) {
        // Every widget below a sheet is matched against its rules when it is
        // polished, which was most of the cost of showing the ribbon: the
        // ribbon, its buttons and section lines draw the same look through
        // RibbonLookStyle, and only the tab bar keeps its rules.
        RibbonLookStyle::giveRibbonLook(this, window);
        tabBar()->setStyleSheet(tabStyleRules());
        for (const auto& section : std::as_const(m_sectionsByName)) {
            if (section)
                section->giveLook(QColor(UIUtil::themeColorName(4)), QColor(UIUtil::themeColorName(9)));
        }
        return;
    }
    // The buttons' and sections' rules live here too: one sheet parsed once
    // instead of one per widget.
    const QString name = window.name();
    setStyleSheet(QStringLiteral("QTabWidget::pane {background:  %1;top: 0px;}"
                                 "QTabWidget::tab-bar{background:  %1;top: 0px; }")
                      .arg(name)
                  + tabStyleRules() + ribbonButtonStyleRules() + sectionStyleRules());
}

void Ribbon::createHideShowButton()
{
    if (m_hideShowButton)
        return;
    auto* button = new QToolButton;
    button->setIcon(m_collapseIcon);
    button->setIconSize(QSize(16, 16));
    if (m_drawsLook)
        RibbonLookStyle::giveFilledButtonLook(button, QColor(UIUtil::themeColorName(1)));
    else
        button->setStyleSheet(
            QStringLiteral("QToolButton { background-color: %1; border: none; }").arg(UIUtil::themeColorName(1)));
    connect(button, &QToolButton::clicked, this, &Ribbon::hideShow);
    setCornerWidget(button, Qt::TopRightCorner);
    m_hideShowButton = button;
}

RibbonPage* Ribbon::addPage(const QString& name, const QString& title, bool contextual, QObject* receiver,
                            std::function<void()> onLayoutTabSelected)
{
    auto* page = new RibbonPage(name, title, contextual, nullptr);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    page->setAutoFillBackground(true);
    page->setPalette(palette());
    const QString label = withoutAmpersands(title);
    if (!contextual) {
        int index = -1;
        if (name == QLatin1String("ideamap")) {
            index = addTab(page, label);
            setCurrentIndex(index);
            emit currentIndexChanged(index);
        } else {
            if (name == QLatin1String("layout") && receiver && onLayoutTabSelected)
                connect(this, &Ribbon::layoutTabSelected, receiver, [onLayoutTabSelected] { onLayoutTabSelected(); });
            index = addTab(page, label);
        }
        m_tabIndexByName.insert(name, index);
    } else {
        // Kept by the ribbon, out of sight, until a view asks for it.
        page->setParent(this);
        page->hide();
    }
    m_pagesByName.insert(name, page);
    return page;
}

RibbonSection* Ribbon::addSection(const QString& pageName, const QString& sectionName, const QString& title)
{
    RibbonPage* page = pageByName(pageName);
    if (!page)
        return nullptr;
    // A section added from outside goes after those the filler makes.
    fillPage(pageName);
    auto* section = new RibbonSection(m_sectionOptionsIcon, page, title, sectionName);
    if (m_drawsLook)
        section->giveLook(QColor(UIUtil::themeColorName(4)), QColor(UIUtil::themeColorName(9)));
    section->setSizePolicy(sectionName == QLatin1String("expanding") ? QSizePolicy::Expanding : QSizePolicy::Maximum,
                           QSizePolicy::Expanding);
    auto* layout = qobject_cast<QHBoxLayout*>(page->layout());
    if (!layout) {
        layout = new QHBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(section);
    m_sectionsByName.insert(sectionName, section);
    page->addSection(section);
    return section;
}

void Ribbon::holdTabLayout(bool hold)
{
    if (auto* bar = dynamic_cast<RibbonTabBar*>(tabBar()))
        bar->holdLayout(hold);
}

void Ribbon::setPageFiller(const QString& pageName, std::function<void()> filler)
{
    if (filler && m_pagesByName.contains(pageName))
        m_pageFillers.insert(pageName, std::move(filler));
}

void Ribbon::setWaitingPage(const QString& pageName, const QSize& hint, const QSize& minimumHint,
                            std::function<void()> filler, const QString& environment)
{
    RibbonPage* page = pageByName(pageName);
    if (!filler || !page || page->isContextual())
        return;
    m_pageFillers.insert(pageName, std::move(filler));
    page->waitWithHints(hint, minimumHint, [this, pageName] { fillPage(pageName); }, environment);
}

void Ribbon::fillPage(const QString& pageName) const
{
    const auto it = m_pageFillers.find(pageName);
    if (it == m_pageFillers.end())
        return;
    // Taken out first: the filler adds the page's sections through
    // addSection, which asks again.
    // The name may be the erased entry's own key (fillEveryPage): found first.
    RibbonPage* page = pageByName(pageName);
    const std::function<void()> filler = std::move(it.value());
    m_pageFillers.erase(it);
    if (page)
        page->stopWaiting();
    filler();
}

void Ribbon::fillEveryPage() const
{
    while (!m_pageFillers.isEmpty())
        fillPage(m_pageFillers.firstKey());
}

void Ribbon::setQuickToolbar(QObject* quickToolbar)
{
    m_quickToolbar = quickToolbar;
}

RibbonPage* Ribbon::pageByName(const QString& name) const
{
    return m_pagesByName.value(name);
}

RibbonSection* Ribbon::sectionByName(const QString& name) const
{
    RibbonSection* section = m_sectionsByName.value(name);
    if (!section && !m_pageFillers.isEmpty()) {
        fillEveryPage();
        section = m_sectionsByName.value(name);
    }
    return section;
}

RibbonPage* Ribbon::currentPage() const
{
    if (m_pagesByName.isEmpty())
        return nullptr;
    return qobject_cast<RibbonPage*>(currentWidget());
}

QString Ribbon::currentPageName() const
{
    RibbonPage* page = currentPage();
    if (!page)
        return {};
    for (auto it = m_pagesByName.cbegin(); it != m_pagesByName.cend(); ++it) {
        if (it.value() == page)
            return it.key();
    }
    return {};
}

QList<RibbonPage*> Ribbon::pages() const
{
    QList<RibbonPage*> result;
    for (const auto& page : m_pagesByName) {
        if (page)
            result.append(page);
    }
    return result;
}

RibbonPage* Ribbon::lastMainPage() const
{
    return m_lastMainPage;
}

void Ribbon::showPage(const QString& name)
{
    RibbonPage* page = pageByName(name);
    if (!page)
        return;
    if (page->isContextual()) {
        fillPage(name);
        const QSignalBlocker blocker(this);
        int index = indexOf(page);
        if (index < 0)
            index = addTab(page, withoutAmpersands(page->title()));
        setTabVisible(index, true);
        setCurrentIndex(index);
    } else {
        setTabVisible(indexOf(page), true);
    }
}

void Ribbon::hidePage(const QString& name, bool stay)
{
    RibbonPage* page = pageByName(name);
    if (!page)
        return;
    const QSignalBlocker blocker(this);
    const int index = indexOf(page);
    if (page->isContextual()) {
        if (!stay && m_lastMainPage)
            setCurrentWidget(m_lastMainPage);
        if (index >= 0)
            removeTab(index);
    } else if (index >= 0) {
        setTabVisible(index, false);
    }
}

void Ribbon::setCurrentPage(int index)
{
    setCurrentIndex(index);
    emit currentIndexChanged(index);
}

void Ribbon::setPagesVisible(bool visible)
{
    if (visible) {
        if (QWidget* current = currentWidget())
            current->show();
    } else {
        for (int i = 0; i < count(); ++i)
            widget(i)->hide();
    }
}

void Ribbon::hideShow()
{
    if (!m_hideShowButton)
        return;
    if (!m_collapsed) {
        m_expandedSize = size();
        setPagesVisible(false);
        m_hideShowButton->setIcon(m_expandIcon);
        m_heightHint = QSize(m_expandedSize.width(), tabBar()->height());
        updateGeometry();
        m_collapsed = true;
        emit ribbonVisibilityChanged(false);
        m_pagesHidden = true;
    } else {
        expand();
    }
}

void Ribbon::expand()
{
    setPagesVisible(true);
    m_hideShowButton->setIcon(m_collapseIcon);
    m_heightHint = m_expandedSize;
    updateGeometry();
    m_collapsed = false;
    emit ribbonVisibilityChanged(true);
    m_pagesHidden = false;
}

void Ribbon::showRibbon(int page)
{
    if (!m_hideShowButton)
        return;
    if (m_collapsed) {
        if (page == currentIndex() && m_pagesHidden) {
            m_heightHint = m_expandedSize;
            m_pagesHidden = false;
            updateGeometry();
            setPagesVisible(true);
        } else {
            setPagesVisible(false);
            m_heightHint = QSize(m_expandedSize.width(), tabBar()->height());
            updateGeometry();
            m_pagesHidden = true;
        }
    }
    if (page != currentIndex())
        emit currentIndexChanged(page);
}

void Ribbon::handleCurrentIndexChanged(int index)
{
    if (!m_hideShowButton)
        return;
    // The page shows the sections of the ribbon's present width, whatever
    // width it was fitted at while it was last current (a page out of sight
    // is not fitted, and a page laid out at the ribbon's width before this
    // call used to keep its old states).
    fitSections(size());
    auto* indexPage = qobject_cast<RibbonPage*>(widget(index));
    if (!indexPage || !isContentPage(indexPage->name()))
        m_lastMainPage = indexPage;
    if (indexPage && indexPage->name() == QLatin1String("layout"))
        emit layoutTabSelected();
    if (m_collapsed)
        expand();
}

void Ribbon::setRibbonVisible(bool visible)
{
    m_collapsed = !visible;
    emit ribbonVisibilityChanged(visible);
}

QSize Ribbon::sizeHint() const
{
    return m_collapsed ? m_heightHint : QTabWidget::sizeHint();
}

QSize Ribbon::minimumSizeHint() const
{
    return m_collapsed ? m_heightHint : QTabWidget::minimumSizeHint();
}

void Ribbon::resizeEvent(QResizeEvent* event)
{
    fitSections(event->size());
    QTabWidget::resizeEvent(event);
}

void Ribbon::forceUpdate()
{
    setStyleSheet(styleSheet());
}

void Ribbon::handlePaletteChanged()
{
    resolvePalettes();
    applyTabStyleSheet();
    for (const auto& page : std::as_const(m_pagesByName)) {
        if (page)
            page->updatePalette();
    }
}

void Ribbon::resolvePalettes()
{
    // Qt hands a new application palette down from each window, but never
    // into a widget marked Qt::WA_StyleSheet, and a style sheet style marks
    // every widget it polishes or is asked about: the tab bar's sheet marks
    // the ribbon itself. The ribbon and all below it kept the palette they
    // had, so each marked widget resolves its palette again here, parents
    // first; the others follow their parents.
    QEvent change(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(this, &change);
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->testAttribute(Qt::WA_StyleSheet) && !widget->isWindow())
            QCoreApplication::sendEvent(widget, &change);
    }
}

bool Ribbon::allSectionsCollapsed(const RibbonPage* page)
{
    const auto sections = page->sections();
    for (const auto& section : sections) {
        if (section && !section->isCollapsed())
            return false;
    }
    return true;
}

bool Ribbon::anySectionCollapsed(const RibbonPage* page)
{
    const auto sections = page->sections();
    for (const auto& section : sections) {
        if (section && section->isCollapsed())
            return true;
    }
    return false;
}

void Ribbon::fitSections(const QSize& available)
{
    auto* page = qobject_cast<RibbonPage*>(currentWidget());
    if (!page)
        return;
    const auto sections = page->sections();
    const auto counts = [](const RibbonSection* section) {
        return section && section->objectName() != QLatin1String("expanding");
    };
    // Which sections collapse depends on the width and the sections alone,
    // never on the states an earlier fit left: the sections are measured as
    // expanded, and from the last one on each collapses while they are still
    // too wide together (a collapsed section takes its collapsed width and
    // some padding). Only the sections whose state changes are touched.
    int sum = 0;
    QVarLengthArray<int, 32> widths(sections.size());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        widths[i] = counts(sections[i]) ? sections[i]->expandedWidthHint() : 0;
        sum += widths[i];
    }
    const int availableWidth = available.width();
    for (qsizetype i = sections.size() - 1; i >= 0; --i) {
        RibbonSection* section = sections[i];
        if (!counts(section))
            continue;
        const bool collapse = sum > availableWidth;
        if (collapse && section->collapsedSize().isValid())
            sum = sum + section->collapsedSize().width() + SectionPadding - widths[i];
        if (section->isCollapsed() != collapse)
            section->setCollapsed(collapse);
    }
}

} // namespace Orbel::RibbonLib
