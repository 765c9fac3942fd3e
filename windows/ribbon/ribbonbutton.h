// The tool button of the ribbon, its sections and the quick tool bar: it
// shows an action that a manager owns and follows it.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QToolButton>

class QAction;
class QMenu;

namespace Orbel::RibbonLib {

class RibbonButton : public QToolButton
{
    Q_OBJECT

public:
    // Whether a button belongs to the quick tool bar (its constructors take
    // this instead of a plain bool so that a name text never lands there).
    enum class Placement { Ribbon, Quick };

    // A section button: text under the icon.
    RibbonButton(const QIcon& icon, const QString& text, const QString& name, QWidget* parent);
    // The collapsed form of a section: stands for the whole menu. The action
    // is bound later by the creator's setAction.
    RibbonButton(const QIcon& icon, const QString& text, QMenu* menu, QAction* action, QWidget* parent);
    // A section menu button.
    RibbonButton(const QIcon& icon, const QString& text, QMenu* menu, QWidget* parent);
    // A quick tool bar menu button: icon only.
    RibbonButton(const QIcon& icon, const QString& text, QMenu* menu, Placement placement, QWidget* parent);
    // The options button of a section: icon only.
    RibbonButton(const QIcon& icon, const QString& text, QWidget* parent);
    // A quick tool bar button: icon only.
    RibbonButton(const QIcon& icon, const QString& text, Placement placement, QWidget* parent);
    ~RibbonButton() override;

    // Drops the bound action, numbers the button, gives it an object name
    // "qribbonbut_NNNN" when the name is empty, its "buttonType" property
    // and the click connection (not for "Home"). Its look comes from its
    // section (RibbonLookStyle, or ribbonButtonStyleRules() in the ribbon's
    // style sheet under an application style sheet); the quick tool bar
    // gives its buttons their own.
    void setupButton(const QString& name);
    void setAction(QAction* action);
    QAction* action() const { return m_action; }
    bool hasAction() const { return !m_action.isNull(); }
    // Text under or beside the icon; without text icon only, but only when
    // the bound action has an icon.
    void setLabelStyle(bool showText, bool underIcon);

    // The text given at construction, "&" included (for key tips).
    QString keyText() const { return m_keyText; }
    // For a button made later than its ribbon: the text its action had then.
    void setKeyText(const QString& text) { m_keyText = text; }
    bool isQuick() const { return m_quick; }
    bool isMenuType() const { return m_menuType; }
    bool isIconInverted() const { return m_iconInverted; }

    // How many ribbon buttons the process has made.
    static int buttonCount();

signals:
    void ribbonButtonEnableChanged(bool enabled);

public slots:
    void handleActionChanged();
    void handleActionToggled(bool checked);
    // Inverts the icon of an icon-only button (for dark palettes); a second
    // call brings the colours back.
    void handlePaletteChanged();
    void activateAction();
    // The icon of the last checked entry of the button's menu.
    void changeMainIcon(bool checked);

private:
    RibbonButton(const QIcon& icon, const QString& text, const QString& setupName, bool menuType, bool quick,
                 Qt::ToolButtonStyle style, QMenu* menu, QWidget* parent);

    // The child that holds the action for its shortcut.
    QWidget* shortcutCarrier();

    QPointer<QAction> m_action;
    QWidget* m_shortcutCarrier = nullptr;
    QString m_keyText;
    bool m_quick = false;
    bool m_iconInverted = false;
    bool m_menuType = false;
};

// The style rules of the buttons below a ribbon, part of the ribbon's own
// style sheet when it keeps one (and of its group boxes' sheets). A section's menu button carries the property
// "sectionMenuButton" for its narrower menu part.
QString ribbonButtonStyleRules();

// True when the colour counts as dark for the ribbon (HSV value 50 or less).
bool isDarkColor(const QColor& color);
// Whether the application's default window colour is dark.
bool isDarkPalette();

} // namespace Orbel::RibbonLib
