// The ribbon of a document window: a tab widget whose tabs are ribbon pages
// of sections. It keeps its pages and sections by name, collapses to its tab
// bar and back, collapses the rightmost sections when the window is too
// narrow, and styles its tab bar after the palette.
#pragma once

#include <QIcon>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace Orbel::UIUtil {
class KeyTip;
} // namespace Orbel::UIUtil

namespace Orbel::RibbonLib {

class RibbonPage;
class RibbonSection;

class Ribbon : public QTabWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("widgets/windows/keytip.h")

public:
    Ribbon(const QIcon& collapseIcon, const QIcon& expandIcon, const QIcon& sectionOptionsIcon, QWidget* parent);
    ~Ribbon() override;

    // The corner button; needed before hideShow, showRibbon and
    // handleCurrentIndexChanged can act.
    void createHideShowButton();
    // A permanent page becomes a tab at once, a contextual one only when
    // shown. For the page "layout" a given callback hears layoutTabSelected
    // while the receiver lives.
    RibbonPage* addPage(const QString& name, const QString& title, bool contextual, QObject* receiver = nullptr,
                        std::function<void()> onLayoutTabSelected = {});
    // While held, adding pages does not measure the tabs; the bar measures
    // them all once at its next use after letting go.
    void holdTabLayout(bool hold);
    RibbonSection* addSection(const QString& pageName, const QString& sectionName, const QString& title);
    // The sections and items of a contextual page may be made when the page
    // is first shown (or a section is looked for by a name the ribbon does
    // not know yet): until then the page is no tab, so the window looks and
    // measures the same. The filler runs once.
    void setPageFiller(const QString& pageName, std::function<void()> filler);
    bool isPageFilled(const QString& pageName) const { return !m_pageFillers.contains(pageName); }
    // A permanent page that waits like that stays a tab: until it is filled
    // it answers the given hints (those of a page filled from the same
    // inputs), so the ribbon measures the same.
    // The environment as for RibbonPage::waitWithHints.
    void setWaitingPage(const QString& pageName, const QSize& hint, const QSize& minimumHint,
                        std::function<void()> filler, const QString& environment = QString());
    // Runs a waiting page's filler now; nothing for a filled page.
    void fillPage(const QString& pageName) const;
    void setQuickToolbar(QObject* quickToolbar);
    QObject* quickToolbar() const { return m_quickToolbar; }

    RibbonPage* pageByName(const QString& name) const;
    RibbonSection* sectionByName(const QString& name) const;
    RibbonPage* currentPage() const;
    QString currentPageName() const;
    void showPage(const QString& name);
    void hidePage(const QString& name, bool stay);
    void setCurrentPage(int index);
    void fitSections(const QSize& available);

    bool isCollapsed() const { return m_collapsed; }
    bool arePagesHidden() const { return m_pagesHidden; }
    QToolButton* hideShowButton() const { return m_hideShowButton; }
    RibbonPage* lastMainPage() const;
    QList<RibbonPage*> pages() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the ribbon is drawn by RibbonLookStyle instead of its style
    // sheet (decided when it is made: not under an application style sheet).
    bool drawsLook() const { return m_drawsLook; }
    // The rules of the ribbon's tab bar, part of its style sheet; the tab
    // bar keeps them as a sheet of its own while the ribbon draws its look.
    static QString tabStyleRules();

    // Key tips of one control of a section (none, one, or two for a split
    // button or a spin box, the first of which belongs at the front of the
    // level's list). The prefix becomes the tip's preset keys.
    QList<UIUtil::KeyTip*> createWidgetKeyTips(RibbonSection* section, QWidget* control, const QString& prefix,
                                               bool sectionVisible);
    // The shortcut of a button the section tracks, else its text (raw then
    // becomes false); empty for a control the section does not track.
    static QString groupKeyTipText(const RibbonSection* section, QWidget* control, bool& raw);

    static bool allSectionsCollapsed(const RibbonPage* page);
    static bool anySectionCollapsed(const RibbonPage* page);

signals:
    void ribbonVisibilityChanged(bool visible);
    void currentIndexChanged(int index);
    void tabTextChanged(int index, const QString& txt);
    void openHomePage();
    void layoutTabSelected();
    // The answer to each key-tip request, possibly empty.
    void ribbonKeyTipsCreated(const QList<Orbel::UIUtil::KeyTip*>& tips);

public slots:
    void setRibbonVisible(bool visible);
    void hideShow();
    void showRibbon(int page);
    void handleCurrentIndexChanged(int index);
    void forceUpdate();
    // After the application palette changed (the window's paletteChanged):
    // the ribbon and all below it take the new palette, the tab bar's and
    // group boxes' rules its colours, and icon-only buttons are inverted
    // while it is dark, as in a ribbon made under it.
    void handlePaletteChanged();
    // First level: the quick tool bar's buttons (numbered) and the page
    // tabs; second level: the controls of the current page (nothing at all
    // without a current tab).
    void createRibbonKeyTips();
    void createGroupKeyTips();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTabStyleSheet();
    void resolvePalettes();
    void setPagesVisible(bool visible);
    void expand();
    void fillEveryPage() const;

    QPointer<QToolButton> m_hideShowButton;
    bool m_collapsed = false;
    bool m_pagesHidden = false;
    bool m_drawsLook = false;
    QSize m_expandedSize;
    QSize m_heightHint;
    QIcon m_collapseIcon;
    QIcon m_expandIcon;
    QIcon m_sectionOptionsIcon;
    QMap<QString, QPointer<RibbonPage>> m_pagesByName;
    QMap<QString, QPointer<RibbonSection>> m_sectionsByName;
    QMap<QString, int> m_tabIndexByName;
    QPointer<RibbonPage> m_lastMainPage;
    QPointer<QObject> m_quickToolbar;
    // Made on first use like the sections' menus, so the lookups may run them.
    mutable QMap<QString, std::function<void()>> m_pageFillers;
};

} // namespace Orbel::RibbonLib
