// The widget of one ribbon tab: a row of sections.
#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace Orbel::RibbonLib {

class RibbonSection;

class RibbonPage : public QWidget
{
    Q_OBJECT

public:
    // The title keeps its "&"; the tab label drops it.
    RibbonPage(const QString& name, const QString& title, bool contextual, QWidget* parent);
    ~RibbonPage() override;

    QString name() const { return m_name; }
    QString title() const { return m_title; }
    // A contextual page is a tab only while the ribbon shows it.
    bool isContextual() const { return m_contextual; }

    void addSection(RibbonSection* section);
    // Gone sections stay in the list as empty references.
    QList<QPointer<RibbonSection>> sections() const { return m_sections; }
    void updatePalette();

    // The tab widget asks every page for its hint on each of its own size
    // queries, and a window's tool bar asks many times while it is shown: the
    // page keeps its hints until its layout, style or font changes.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void invalidateHints();

    // A permanent page may wait for its sections until it is first shown.
    // Meanwhile it answers the hints a filled page gave for the same inputs,
    // and it runs the filler before it turns visible, or when its font,
    // style sheets or direction change (lookEnvironment() differs).
    // The environment is the page's lookEnvironment() now, read by the
    // caller (empty: read here).
    void waitWithHints(const QSize& hint, const QSize& minimum, std::function<void()> fill,
                       const QString& environment = QString());
    bool isWaiting() const { return bool(m_fill); }
    void stopWaiting();
    // Everything outside the page its hints depend on.
    QString lookEnvironment() const;
    // Whether lookEnvironment() gives the other page's text: both have the
    // same parent, their own style sheets, fonts, resolutions and direction
    // are the same. Cheaper than making the text (the fonts' text is most
    // of it), for pages side by side in one tab widget.
    bool hasEnvironmentOf(const RibbonPage* other) const;
    void setVisible(bool visible) override;
    // Whether the page is still waiting for its polish (a hidden waiting
    // page takes it when it shows or fills).
    bool isPolishDeferred() const;

protected:
    bool event(QEvent* event) override;

private:
    void polishIfDeferred();

    QString m_name;
    QString m_title;
    bool m_contextual;
    QList<QPointer<RibbonSection>> m_sections;
    mutable QSize m_sizeHint;
    mutable QSize m_minimumSizeHint;
    mutable bool m_hintsValid = false;
    std::function<void()> m_fill;
    QSize m_waitingHint;
    QSize m_waitingMinimumHint;
    QString m_waitingEnvironment;
    bool m_polishDeferred = false;
    bool m_polishSeen = false;
};

} // namespace Orbel::RibbonLib
