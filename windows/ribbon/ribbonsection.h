// One titled group of controls on a ribbon page: a grid of buttons and
// widgets over a title with an options button, a menu that repeats the
// section's actions, and a collapsed form (one large menu button) for narrow
// windows.
#pragma once

#include "windows/ribbon/ribbonbutton.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace Orbel::RibbonLib {

// The object name of the line that closes a section, and the section rules
// of the ribbon's style sheet (the line's colour).
QString sectionSeparatorName();
QString sectionStyleRules();

class RibbonSection : public QWidget
{
    Q_OBJECT

public:
    // The name "expanding" marks a section that takes the page's remaining
    // width and never collapses.
    RibbonSection(const QIcon& optionsIcon, QWidget* parent, const QString& title, const QString& name);
    ~RibbonSection() override;

    void addButton(QAction* action, bool showText, const QString& name);
    void addLargeButton(QAction* action, bool showText, const QString& name);
    void addMenuButton(QMenu* menu, QAction* action, const QIcon& icon, const QString& title, bool split,
                       bool flattenIntoSectionMenu);
    void addButtonStrip(const QMap<int, QAction*>& actions, bool showText, bool horizontal, bool largeIcons,
                        const QString& name);
    void addButtonGrid(const QMap<int, QAction*>& actions, const QString& name);
    void addGroupBox(const QList<QWidget*>& widgets);
    void addButtonGroupBox(const QPair<QList<QWidget*>, QMap<int, QAction*>>& widgetsAndActions,
                           const QString& name);
    void addLabelledWidget(QWidget* widget, const QString& name, int span);
    void addLabelledWidgets(const QMap<int, QWidget*>& widgets);
    void addWidgetColumn(const QMap<int, QWidget*>& widgets);
    void addWidget(QWidget* widget, const QString& name, int span);
    void addSpacer();
    void addMenuAction(QAction* action);
    void nextRow();
    void nextColumn();

    // The look the ribbon's style sheet gave the section's buttons and line,
    // drawn by RibbonLookStyle: the ribbon gives it when it holds the
    // section and again when its colours change; buttons made later take
    // it as they come.
    void giveLook(const QColor& hoverFill, const QColor& hoverText);
    bool drawsLook() const { return m_lookHoverFill.isValid(); }

    void setOptionsAction(QAction* action);
    void createCollapsedButton();
    void setCollapsed(bool collapse);
    bool isCollapsed() const { return m_collapsed; }
    QList<QPointer<QWidget>> buttons() const { return m_trackedButtons; }
    void updatePalette();

    // Sums of the placed items' size hints, starting from (-1, -1).
    QSize expandedSize() const { return m_expandedSize; }
    QSize collapsedSize() const { return m_collapsedSize; }
    // The width the section's layout asks for while it is expanded, whether
    // it shows its collapsed form now or not, and though its layout may not
    // have heard of its last change yet.
    int expandedWidthHint() const;
    QList<QPointer<QAction>> trackedActions() const { return m_trackedActions; }
    QList<QWidget*> items() const { return m_items; }
    // Made on first use.
    QMenu* sectionMenu() const;
    // Made on first use, hidden until the section has an options action.
    RibbonButton* optionsButton() const;
    RibbonButton* collapsedButton() const { return m_collapsedButton; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* contentWidget() const { return m_contentWidget; }
    // Made on first use, hidden while the section is expanded.
    QWidget* collapsedWidget() const;
    QGridLayout* contentGrid() const;
    int row() const { return m_row; }
    int column() const { return m_column; }

signals:
    void sectionActionsDisabled(const QString& name);
    void sectionActionsEnabled(const QString& name);

public slots:
    void activateDetails();
    void activateAction();

protected:
    void changeEvent(QEvent* event) override;

private:
    RibbonButton* makeButton(QAction* action, const QString& name, bool nameWhenNotNull, QWidget* parent,
                             bool look = true);
    void lookAfter(RibbonButton* button);
    QString groupBoxStyleSheet() const;
    void startBlock();
    void placeInGrid(QWidget* widget, int rowSpan, int columnSpan);
    void growExpandedSize(const QSize& hint);
    void track(RibbonButton* button, QAction* action);
    void makeOptionsButton();
    void makeCollapsedWidget();

    QIcon m_optionsIcon;
    QString m_optionsText;
    QWidget* m_columnWidget = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    QWidget* m_separator = nullptr;
    QPointer<QWidget> m_contentWidget;
    QPointer<QWidget> m_collapsedWidget;
    QPointer<QLabel> m_titleLabel;
    QPointer<RibbonButton> m_optionsButton;
    QPointer<QAction> m_optionsAction;
    QPointer<RibbonButton> m_collapsedButton;
    QPointer<QMenu> m_sectionMenu;
    QGridLayout* m_contentGrid = nullptr;
    QGridLayout* m_collapsedGrid = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_blockStart = 0;
    QSize m_expandedSize;
    QSize m_collapsedSize;
    QList<QWidget*> m_items;
    QList<QPointer<QWidget>> m_trackedButtons;
    QList<QPointer<QAction>> m_trackedActions;
    bool m_collapsed = false;
    QColor m_lookHoverFill;
    QColor m_lookHoverText;
    // The buttons that take the drawn look (not those in group boxes, which
    // keep style sheets of their own).
    QList<QPointer<RibbonButton>> m_lookButtons;
    // The group boxes, which keep their style sheets.
    QList<QPointer<QWidget>> m_groupBoxes;
};

} // namespace Orbel::RibbonLib
