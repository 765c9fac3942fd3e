// The quick-access tool bar above the ribbon: small action and menu buttons,
// the home button, a spacer and the help button at the far end.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <functional>

class QAction;
class QMenu;

namespace Orbel::RibbonLib {

class RibbonButton;

class RibbonQuickToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit RibbonQuickToolbar(QWidget* parent = nullptr, QObject* mainWindow = nullptr);
    ~RibbonQuickToolbar() override;

    // An icon button bound to the action, showing the named icon.
    RibbonButton* addActionButton(QAction* action, const QString& iconName);
    // Split: the face triggers the action and the arrow opens the menu;
    // otherwise any press opens the menu. The button does not own the menu.
    RibbonButton* addMenuButton(QMenu* menu, QAction* action, const QString& iconName, const QString& text,
                                bool split);
    // The home button; its action's triggered calls onTriggered while the
    // receiver lives.
    RibbonButton* addHomeButton(QObject* receiver, std::function<void()> onTriggered);
    // Opens the product's support address; disabled while there is no
    // http or https address.
    RibbonButton* addHelpButton();
    void addSpacerAndHelpButton();

    // The bar's look as its sheet (ribbonToolBarStyleSheet() and
    // quickToolbarStyleRules()) gave it, for the bar and every button added
    // from now on, drawn without the sheet; under an application style
    // sheet the bar takes its sheet as before.
    void giveLook();
    bool drawsLook() const { return m_drawsLook; }

    QList<QAction*> buttonActions() const { return m_actions; }
    QObject* mainWindow() const { return m_mainWindow; }
    RibbonButton* helpButton() const;
    // The checkable button that switches the ribbon on and off, when a window
    // adds one.
    void setExpertModeButton(QAbstractButton* button) { m_expertModeButton = button; }

    // The address the help button opens: the product's support address when
    // it is http or https, else empty.
    static QString helpAddress();

public slots:
    void handleHelpButtonClicked();
    void handleExpertModeButtonClicked();
    void onShowRibbonChanged(bool show);

private:
    // A new button takes the bar's drawn look.
    void lookAfter(RibbonButton* button) const;

    QList<QAction*> m_actions;
    QPointer<QObject> m_mainWindow;
    QPointer<RibbonButton> m_helpButton;
    QPointer<QAbstractButton> m_expertModeButton;
    bool m_drawsLook = false;
    QColor m_hoverBorder;
    QColor m_menuText;
};

// The sheets a quick button, a split and an instant menu button had of their
// own; their rules joined the bar's sheet, which the bar takes only under an
// application style sheet (otherwise RibbonLookStyle draws the same look).
QString quickButtonStyleSheet();
QString quickMenuButtonStyleSheet(bool split);
// The bar's sheet: the three looks above, each for the buttons whose
// "quickStyle" property names it, and the black spacer.
QString quickToolbarStyleRules();

} // namespace Orbel::RibbonLib
