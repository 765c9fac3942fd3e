// The program's message boxes.
//
// Message texts are rich text: a line feed becomes a line break, and tags
// are tags. Callers therefore put every outside value into a message text
// (file names and paths, URLs, texts from parsers, servers and files) only
// after QString::toHtmlEscaped, so that a name cannot add markup or a link
// to the box. The fatal-error statics escape the exception's message
// themselves.
//
// Texts may name buttons and the program by placeholders ("[OK]",
// "[APPNAME]", ...; see expandWidgetMacros), replaced before the box shows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCloseEvent;
class QAbstractButton;
class QWidget;

namespace Orbel::Util {
class Exception;
}

namespace Orbel::UIUtil {

// One button of a message box and the slot it triggers. Written as an
// aggregate: {QMessageBox::Save, {}, this, SLOT(doSave(QVariant)), path};
// every field has a default, so shorter lists need no padding.
struct ButtonAction
{
    // A QMessageBox::StandardButton; 0 for a button with its own text.
    int standardButton = 0;
    // The text of a button without a standard button.
    QString text{};
    // The object whose slot the button triggers; may be null.
    const QObject* receiver = nullptr;
    // The slot as Qt's SLOT macro writes it ("1doSave(QVariant)"); may be
    // null. Its slot takes nothing, a QVariant (the data), a bool (the
    // check box) or a bool and a QVariant.
    const char* member = nullptr;
    // Passed to the slot when valid.
    QVariant data{};
    // Replaces the box text when the button is handled without closing
    // the box.
    QString message{};
};

// Emits once for an action of a box without a check box.
class ButtonActionObject : public QObject
{
    Q_OBJECT

public:
    explicit ButtonActionObject(const QVariant& data);
    ~ButtonActionObject() override;

    QVariant data() const { return m_data; }

signals:
    void buttonTriggered();
    void buttonTriggered(const QVariant& data);

private:
    QVariant m_data;
};

// Emits once for an action of a box with a check box; the bool is the
// state of the check box.
class ButtonActionWithCheckBoxObject : public QObject
{
    Q_OBJECT

public:
    explicit ButtonActionWithCheckBoxObject(const QVariant& data);
    ~ButtonActionWithCheckBoxObject() override;

    QVariant data() const { return m_data; }

signals:
    void buttonTriggered(bool checked);
    void buttonTriggered(bool checked, const QVariant& data);

private:
    QVariant m_data;
};

// The program's message box. Non-modal by default: each button names the
// slot that continues the caller's work, the static returns at once, and the
// box triggers the chosen slot later and deletes itself. The exec... statics
// are modal and return the chosen standard button. Closing a box with its
// window's close button counts as choosing its default button.
class MessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit MessageBox(QWidget* parent = nullptr);
    ~MessageBox() override;

    // The builder behind every static. With no actions the box gets one Ok
    // button as its default; with a default of 0 the last text button is the
    // default. Non-modal boxes are shown before this returns.
    static MessageBox* create(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                              const QString& text, const QString& informativeText,
                              const QString& checkBoxText, Qt::CheckState checkState, bool modal,
                              const QList<ButtonAction>& actions,
                              QMessageBox::StandardButton defaultButton);

    // Non-modal.
    static void information(QWidget* parent, const QString& title, const QString& text,
                            const QList<ButtonAction>& actions = {},
                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void question(QWidget* parent, const QString& title, const QString& text,
                         const QList<ButtonAction>& actions,
                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void question(QWidget* parent, const QString& title, const QString& text,
                         const QString& informativeText, const QList<ButtonAction>& actions,
                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static MessageBox* questionWithCheckBox(QWidget* parent, const QString& title, const QString& text,
                                            const QString& informativeText, const QString& checkBoxText,
                                            Qt::CheckState checkState, const QList<ButtonAction>& actions,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void warning(QWidget* parent, const QString& title, const QString& text,
                        const QList<ButtonAction>& actions = {},
                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void critical(QWidget* parent, const QString& title, const QString& text,
                         const QList<ButtonAction>& actions = {},
                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void fatalError(QWidget* parent, const Orbel::Util::Exception& error);

    // Modal: the chosen standard button; 0 for a text button, the default
    // button (0 without one) when the box was closed without a click.
    static QMessageBox::StandardButton execInformation(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton execQuestion(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton execWarning(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton execCritical(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void execFatalError(QWidget* parent, const Orbel::Util::Exception& error);

    // One plain action per standard button in the flags, in Qt's button
    // box order (Ok, Open, Save, Cancel, ...).
    static QList<ButtonAction> buttonActionsFor(QMessageBox::StandardButtons buttons);

public slots:
    void handleButtonClicked(QAbstractButton* button, bool doClose);
    void handleButtonClicked(QAbstractButton* button);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // An action with its receiver guarded: the receiver may be destroyed
    // while a non-modal box waits for the user.
    struct GuardedAction
    {
        ButtonAction action;
        QPointer<const QObject> receiver;
        QByteArray member;
    };

    static GuardedAction guarded(const ButtonAction& action);
    static QMessageBox::StandardButton execBox(QMessageBox::Icon icon, QWidget* parent,
                                               const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton);
    void addButtonAction(const ButtonAction& action, bool makeDefault);
    void trigger(const GuardedAction& entry);

    QAbstractButton* clickedButton = nullptr;
    int clickedRole = -1;
    int clickedStandardButton = 0;
    QMap<QAbstractButton*, GuardedAction> buttonActions;
    QList<GuardedAction> extraButtonActions;
};

// Replaces placeholders in every text of the widget and its descendants
// (window titles, labels, radio, push and check buttons, text browsers,
// wizard page titles). The caller's pairs come first, so they override the
// standard ones: "[APPNAME]", "[APPVERSION]", "[ORGDOMAIN]", "[ORGNAME]";
// for a wizard the names of its buttons ("[NEXT]", "[BACK]", ...); for a
// message box the bold names of the standard buttons ("[OK]", "[YES]", ...);
// and "[LOGIN]".
void expandWidgetMacros(QWidget* widget, const QList<QPair<QString, QString>>& pairs = {});

// Replaces one placeholder in the texts of the object and all its children.
void replaceInWidgetTree(QObject* object, const QString& placeholder, const QString& value);

} // namespace Orbel::UIUtil
