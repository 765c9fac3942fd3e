/*
 * Builds message boxes whose buttons can call slots named by text, and fills placeholders such as
 * [APPNAME] in widget texts. create() assembles a box, fills in its placeholders and adds the
 * buttons; the plain calls show it and return at once, while the exec calls run it and wait. A
 * click or a closed window leads to handleButtonClicked(), which records the choice and runs the
 * slots through trigger(). The box then goes by deleteLater(), so callers need not delete it.
 * Since a slot may destroy the box earlier, code that follows a slot call checks a guarded pointer
 * first.
 */
#include "widgets/dialogs/messagebox.h"

#include "core/util/exception.h"
#include "widgets/widgetslog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QWizard>
#include <QWizardPage>

namespace Orbel::UIUtil {

namespace {

// The texts are shown as rich text, where a bare newline counts as a space, so each one becomes a
// line-break tag.
QString withLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return result;
}

// An exception's message names files and quotes parsers and servers: shown
// as text, never as markup or a link.
QString escapedMessage(const Util::Exception& error)
{
    // A context written with a line-break tag before the chain's own line
    // end means that line end; the rest is text.
    QString message = error.message();
    // Has to come before the escaping, or the tag itself would be escaped and shown. The line ends
    // survive escaping and become tags later in withLineBreaks(), while a name like a<b ends up as
    // a&lt;b.
    message.replace(QLatin1String("<br>\n"), QLatin1String("\n"));
    return message.toHtmlEscaped();
}

// Every message text is rich text, also where Qt would guess plain text (an
// escaped name without tags would otherwise show its entities).
void makeLabelsRichText(QMessageBox* box)
{
    // Qt gives its two text labels these object names. The informative one exists only once an
    // informative text is set, so create() calls this after setInformativeText().
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->objectName() == QLatin1String("qt_msgbox_label")
            || label->objectName() == QLatin1String("qt_msgbox_informativelabel")) {
            label->setTextFormat(Qt::RichText);
        }
    }
}

// The standard buttons in the order of Qt's button box.
constexpr QMessageBox::StandardButton buttonOrder[] = {
    QMessageBox::Ok,       QMessageBox::Open,    QMessageBox::Save,    QMessageBox::Cancel,
    QMessageBox::Close,    QMessageBox::Discard, QMessageBox::Apply,   QMessageBox::Reset,
    QMessageBox::RestoreDefaults, QMessageBox::Help, QMessageBox::SaveAll, QMessageBox::Yes,
    QMessageBox::YesToAll, QMessageBox::No,      QMessageBox::NoToAll, QMessageBox::Abort,
    QMessageBox::Retry,    QMessageBox::Ignore,
};

} // namespace

// Serves as a throwaway sender: trigger() makes one for a delivery, connects its signal to the
// slot named by text, emits, and schedules its deletion.
ButtonActionObject::ButtonActionObject(const QVariant& data)
    : m_data(data)
{
}

ButtonActionObject::~ButtonActionObject() = default;

ButtonActionWithCheckBoxObject::ButtonActionWithCheckBoxObject(const QVariant& data)
    : m_data(data)
{
}

ButtonActionWithCheckBoxObject::~ButtonActionWithCheckBoxObject() = default;

// Connects the one-argument overload, which closes the box after the slots have run. qOverload is
// needed because handleButtonClicked() exists in two forms.
MessageBox::MessageBox(QWidget* parent)
    : QMessageBox(parent)
{
    connect(this, &QMessageBox::buttonClicked, this,
            qOverload<QAbstractButton*>(&MessageBox::handleButtonClicked), Qt::UniqueConnection);
    expandWidgetMacros(this);
}

MessageBox::~MessageBox() = default;

// The steps depend on their order: window flags are set before the box is shown, since changing
// them hides a visible window; labels exist before they are made rich text; placeholders are
// filled before buttons are added. A modal box is not shown here, as the caller runs exec(). The
// parent, if given, owns the box, which also deletes itself when closed.
MessageBox* MessageBox::create(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                               const QString& text, const QString& informativeText,
                               const QString& checkBoxText, Qt::CheckState checkState, bool modal,
                               const QList<ButtonAction>& actions,
                               QMessageBox::StandardButton defaultButton)
{
    // A busy cursor set by the caller must not stay over the box.
    QGuiApplication::restoreOverrideCursor();

    auto* box = new MessageBox(parent);
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setIcon(icon);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::RichText);
    box->setText(withLineBreaks(text));
    expandWidgetMacros(box);

    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setInformativeText(withLineBreaks(informativeText));
    if (!checkBoxText.isEmpty()) {
        auto* checkBox = new QCheckBox(checkBoxText, box);
        checkBox->setCheckState(checkState);
        box->setCheckBox(checkBox);
    }
    makeLabelsRichText(box);
    // Now with the informative text and the check box.
    expandWidgetMacros(box);

    // A message box never ends the program, even as its last window.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->raise();

    // Buttons come after the expansion: a placeholder in a button's own
    // text stays as written.
    if (actions.isEmpty()) {
        // Without actions the box still needs a way out: a single OK, made the default.
        box->addButtonAction(ButtonAction{QMessageBox::Ok}, true);
    } else {
        for (const ButtonAction& action : actions)
            box->addButtonAction(action, action.standardButton == int(defaultButton));
    }

    if (!modal)
        box->show();
    return box;
}

// Returns at once. The pointer from create() is dropped because the box deletes itself when
// closed; the choice reaches the caller through the slots in actions.
void MessageBox::information(QWidget* parent, const QString& title, const QString& text,
                             const QList<ButtonAction>& actions,
                             QMessageBox::StandardButton defaultButton)
{
    create(QMessageBox::Information, parent, title, text, QString(), QString(), Qt::Unchecked, false,
           actions, defaultButton);
}

void MessageBox::question(QWidget* parent, const QString& title, const QString& text,
                          const QList<ButtonAction>& actions,
                          QMessageBox::StandardButton defaultButton)
{
    create(QMessageBox::Question, parent, title, text, QString(), QString(), Qt::Unchecked, false,
           actions, defaultButton);
}

void MessageBox::question(QWidget* parent, const QString& title, const QString& text,
                          const QString& informativeText, const QList<ButtonAction>& actions,
                          QMessageBox::StandardButton defaultButton)
{
    create(QMessageBox::Question, parent, title, text, informativeText, QString(), Qt::Unchecked,
           false, actions, defaultButton);
}

// Returns the box for callers that need it while it is open; the pointer goes stale after the box
// closes. The check box state reaches the slots as their first argument.
MessageBox* MessageBox::questionWithCheckBox(QWidget* parent, const QString& title,
                                             const QString& text, const QString& informativeText,
                                             const QString& checkBoxText, Qt::CheckState checkState,
                                             const QList<ButtonAction>& actions,
                                             QMessageBox::StandardButton defaultButton)
{
    return create(QMessageBox::Question, parent, title, text, informativeText, checkBoxText,
                  checkState, false, actions, defaultButton);
}

void MessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                         const QList<ButtonAction>& actions,
                         QMessageBox::StandardButton defaultButton)
{
    create(QMessageBox::Warning, parent, title, text, QString(), QString(), Qt::Unchecked, false,
           actions, defaultButton);
}

void MessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                          const QList<ButtonAction>& actions,
                          QMessageBox::StandardButton defaultButton)
{
    create(QMessageBox::Critical, parent, title, text, QString(), QString(), Qt::Unchecked, false,
           actions, defaultButton);
}

void MessageBox::fatalError(QWidget* parent, const Util::Exception& error)
{
    create(QMessageBox::Warning, parent, QStringLiteral("Fatal Error"), escapedMessage(error),
           QString(), QString(), Qt::Unchecked, false, {}, QMessageBox::NoButton);
}

// Blocks until the box is closed. With NoButton as buttons the action list is empty, so create()
// adds a lone OK.
QMessageBox::StandardButton MessageBox::execBox(QMessageBox::Icon icon, QWidget* parent,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    QPointer<MessageBox> box = create(icon, parent, title, text, QString(), QString(),
                                      Qt::Unchecked, true, buttonActionsFor(buttons), defaultButton);
    box->exec();
    // The box has scheduled its own deletion; it is gone only when its
    // parent went during exec.
    if (!box)
        return QMessageBox::NoButton;
    // When the window was closed without a click, this is the default button, if one was set, as
    // recorded by way of closeEvent().
    return QMessageBox::StandardButton(box->clickedStandardButton);
}

QMessageBox::StandardButton MessageBox::execInformation(QWidget* parent, const QString& title,
                                                        const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return execBox(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::execQuestion(QWidget* parent, const QString& title,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return execBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::execWarning(QWidget* parent, const QString& title,
                                                    const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return execBox(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::execCritical(QWidget* parent, const QString& title,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return execBox(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

void MessageBox::execFatalError(QWidget* parent, const Util::Exception& error)
{
    execBox(QMessageBox::Warning, parent, QStringLiteral("Fatal Error"), escapedMessage(error),
            QMessageBox::Ok, QMessageBox::Ok);
}

// Walks a fixed list so that the actions come in a steady order: Yes|No and No|Yes both give Yes,
// then No. NoButton gives an empty list.
QList<ButtonAction> MessageBox::buttonActionsFor(QMessageBox::StandardButtons buttons)
{
    QList<ButtonAction> actions;
    for (QMessageBox::StandardButton button : buttonOrder) {
        if (buttons.testFlag(button))
            actions.append(ButtonAction{int(button)});
    }
    return actions;
}

// Keeps the receiver twice: the raw pointer in the action tells later whether one was ever given,
// the guarded one whether it still lives.
MessageBox::GuardedAction MessageBox::guarded(const ButtonAction& action)
{
    GuardedAction entry{action, action.receiver, QByteArray(action.member)};
    // The record's member pointer may point into the caller's memory: the
    // box keeps its own copy and refers to nothing else.
    entry.action.member = nullptr;
    return entry;
}

// A second action with the same value and text makes no second button: it is kept aside, and
// handleButtonClicked() runs it after the first one's slot. Its makeDefault is ignored. Two
// actions for Ok with equal text thus give one button that triggers both slots.
void MessageBox::addButtonAction(const ButtonAction& action, bool makeDefault)
{
    for (const GuardedAction& entry : std::as_const(buttonActions)) {
        if (entry.action.standardButton == action.standardButton && entry.action.text == action.text) {
            extraButtonActions.append(guarded(action));
            return;
        }
    }
    QAbstractButton* button = nullptr;
    // A value of 0 means a button with its own text; standardButton() later reports NoButton for
    // it.
    if (action.standardButton != 0)
        button = addButton(QMessageBox::StandardButton(action.standardButton));
    else
        button = addButton(action.text, QMessageBox::AcceptRole);
    if (!button)
        return;
    buttonActions.insert(button, guarded(action));
    if (makeDefault) {
        if (auto* pushButton = qobject_cast<QPushButton*>(button))
            setDefaultButton(pushButton);
    }
}

// Connects a fresh sender to the slot named by text and emits once. Whether the box has a check
// box and whether the action has data decide the signal's arguments: (bool, QVariant), (bool),
// (QVariant) or none. A slot may take fewer arguments than the signal, counted from the front.
// With a check box and data, a slot taking (bool) runs, but one taking (QVariant) alone fails to
// connect and is not called.
void MessageBox::trigger(const GuardedAction& entry)
{
    // No target was given, so there is nothing to run. The next test is for a target that has been
    // destroyed since.
    if (entry.action.receiver == nullptr || entry.member.isEmpty())
        return;
    if (!entry.receiver) {
        qCInfo(lcWidgets) << "Message box button" << entry.action.standardButton << entry.action.text
                          << "has lost its receiver; nothing to trigger";
        return;
    }
    const QObject* receiver = entry.receiver.data();
    const char* member = entry.member.constData();
    const QVariant& data = entry.action.data;
    if (QCheckBox* box = checkBox()) {
        // Read before the emit, since the slot may destroy the box and its check box.
        const bool checked = box->isChecked();
        auto* emitter = new ButtonActionWithCheckBoxObject(data);
        if (data.isValid()) {
            if (connect(emitter, SIGNAL(buttonTriggered(bool, QVariant)), receiver, member,
                        Qt::UniqueConnection))
                emit emitter->buttonTriggered(checked, data);
        } else if (connect(emitter, SIGNAL(buttonTriggered(bool)), receiver, member,
                           Qt::UniqueConnection)) {
            emit emitter->buttonTriggered(checked);
        }
        // The sender has no parent, so it outlives a box that the slot destroyed and this call
        // stays valid. Do not touch the box itself after the emit.
        emitter->deleteLater();
    } else {
        auto* emitter = new ButtonActionObject(data);
        if (data.isValid()) {
            if (connect(emitter, SIGNAL(buttonTriggered(QVariant)), receiver, member,
                        Qt::UniqueConnection))
                emit emitter->buttonTriggered(data);
        } else if (connect(emitter, SIGNAL(buttonTriggered()), receiver, member,
                           Qt::UniqueConnection)) {
            emit emitter->buttonTriggered();
        }
        emitter->deleteLater();
    }
}

// Reached with doClose true from a click, and with false from closeEvent(), where the window is
// closing already. A null button, as when no default was set, records nothing and runs nothing.
void MessageBox::handleButtonClicked(QAbstractButton* button, bool doClose)
{
    if (!button)
        return;
    // Set before a slot runs: closeEvent() takes it as the sign that a choice has been made and
    // does not choose the default button as well.
    clickedButton = button;
    clickedRole = int(buttonRole(button));
    clickedStandardButton = int(standardButton(button));

    const QList<QAbstractButton*> allButtons = buttons();
    // A slot may run its own event loop; disabled buttons keep a second click from running the
    // actions again meanwhile.
    for (QAbstractButton* each : allButtons)
        each->setEnabled(false);

    // A slot may close windows, this box's parent among them.
    const QPointer<MessageBox> self(this);
    const auto found = buttonActions.constFind(button);
    if (found != buttonActions.constEnd()) {
        // A copy, because a slot that destroys the box also destroys buttonActions, while
        // trigger() reads the entry by reference. The list of extras below is copied for the same
        // reason.
        const GuardedAction entry = found.value();
        if (!doClose && !entry.action.message.isEmpty()) {
            setText(withLineBreaks(entry.action.message));
            setInformativeText(QString());
        }
        trigger(entry);
        const QList<GuardedAction> extras = extraButtonActions;
        for (const GuardedAction& extra : extras) {
            if (!self)
                return;
            if (extra.action.standardButton == entry.action.standardButton
                && extra.action.text == entry.action.text)
                trigger(extra);
        }
    }
    if (!self)
        return;
    if (doClose) {
        // close() comes back through closeEvent(), which now finds clickedButton set and just
        // accepts. Both places call deleteLater(); repeating it is harmless.
        close();
        deleteLater();
    }
}

void MessageBox::handleButtonClicked(QAbstractButton* button)
{
    handleButtonClicked(button, true);
}

void MessageBox::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as choosing the default button.
    if (!clickedButton) {
        const QPointer<MessageBox> self(this);
        // Passes false because the close is already under way; calling close() from inside it
        // would be pointless.
        handleButtonClicked(defaultButton(), false);
        if (!self)
            return;
    }
    event->accept();
    deleteLater();
}

// Replaces the placeholder in the object and, recursively, in its descendants. A text is set again
// only if it contains the placeholder, which spares a text browser the reload of its document.
// Widgets of other classes keep their own text, but their children are still visited.
void replaceInWidgetTree(QObject* object, const QString& placeholder, const QString& value)
{
    if (!object)
        return;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (widget->windowTitle().contains(placeholder))
            widget->setWindowTitle(widget->windowTitle().replace(placeholder, value));
    }
    if (auto* label = qobject_cast<QLabel*>(object)) {
        if (label->text().contains(placeholder))
            label->setText(label->text().replace(placeholder, value));
    } else if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        if (radio->text().contains(placeholder))
            radio->setText(radio->text().replace(placeholder, value));
    } else if (auto* push = qobject_cast<QPushButton*>(object)) {
        if (push->text().contains(placeholder))
            push->setText(push->text().replace(placeholder, value));
    } else if (auto* check = qobject_cast<QCheckBox*>(object)) {
        if (check->text().contains(placeholder))
            check->setText(check->text().replace(placeholder, value));
    } else if (auto* browser = qobject_cast<QTextBrowser*>(object)) {
        const QString html = browser->toHtml();
        if (html.contains(placeholder))
            browser->setHtml(QString(html).replace(placeholder, value));
    } else if (auto* page = qobject_cast<QWizardPage*>(object)) {
        if (page->title().contains(placeholder))
            page->setTitle(page->title().replace(placeholder, value));
        if (page->subTitle().contains(placeholder))
            page->setSubTitle(page->subTitle().replace(placeholder, value));
    }
    // A copy of the list: setting a text can add or remove children while the loop runs.
    const QObjectList children = object->children();
    for (QObject* child : children)
        replaceInWidgetTree(child, placeholder, value);
}

// Builds the list of placeholders and walks the whole tree once for each. The order counts: the
// caller's pairs go first, so a pair of [APPNAME] and Demo wins over the built-in value, and a
// value that itself contains a later placeholder is expanded in its turn. The closing bracket
// keeps names apart: [YES] does not match inside [YESTOALL].
void expandWidgetMacros(QWidget* widget, const QList<QPair<QString, QString>>& pairs)
{
    if (!widget)
        return;
    QList<QPair<QString, QString>> macros = pairs;
    macros.append({QStringLiteral("[APPNAME]"), QCoreApplication::applicationName().toHtmlEscaped()});
    macros.append({QStringLiteral("[APPVERSION]"), QCoreApplication::applicationVersion().toHtmlEscaped()});
    macros.append({QStringLiteral("[ORGDOMAIN]"), QCoreApplication::organizationDomain().toHtmlEscaped()});
    macros.append({QStringLiteral("[ORGNAME]"), QCoreApplication::organizationName().toHtmlEscaped()});

    if (auto* wizard = qobject_cast<QWizard*>(widget)) {
        const auto buttonName = [wizard](QWizard::WizardButton which) {
            // The ampersand marks the shortcut and has to go before the escaping, which adds
            // ampersands of its own: "&Next >" becomes "Next >" and then "Next &gt;".
            return wizard->buttonText(which).remove(QLatin1Char('&')).toHtmlEscaped();
        };
        macros.append({QStringLiteral("[NEXT]"), buttonName(QWizard::NextButton)});
        macros.append({QStringLiteral("[BACK]"), buttonName(QWizard::BackButton)});
        macros.append({QStringLiteral("[COMMIT]"), buttonName(QWizard::CommitButton)});
        macros.append({QStringLiteral("[FINISH]"), buttonName(QWizard::FinishButton)});
        macros.append({QStringLiteral("[CANCEL]"), buttonName(QWizard::CancelButton)});
        macros.append({QStringLiteral("[HELP]"), buttonName(QWizard::HelpButton)});
    }

    if (qobject_cast<QMessageBox*>(widget)) {
        // The table holds source texts; QT_TRANSLATE_NOOP merely marks them for the translation
        // tools. The lookup happens in the loop below, so a language change takes effect on the
        // next call.
        static const char* const names[][2] = {
            {"[OK]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Ok</b>")},
            {"[OPEN]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Open</b>")},
            {"[SAVE]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Save</b>")},
            {"[CANCEL]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Cancel</b>")},
            {"[CLOSE]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Close</b>")},
            {"[DISCARD]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Discard</b>")},
            {"[APPLY]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Apply</b>")},
            {"[RESET]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Reset</b>")},
            {"[RESTOREDEFAULTS]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Restore Defaults</b>")},
            {"[HELP]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Help</b>")},
            {"[SAVEALL]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Save All</b>")},
            {"[YES]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Yes</b>")},
            {"[YESTOALL]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Yes to All</b>")},
            {"[NO]", QT_TRANSLATE_NOOP("QMessageBox", "<b>No</b>")},
            {"[NOTOALL]", QT_TRANSLATE_NOOP("QMessageBox", "<b>No to All</b>")},
            {"[ABORT]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Abort</b>")},
            {"[RETRY]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Retry</b>")},
            {"[IGNORE]", QT_TRANSLATE_NOOP("QMessageBox", "<b>Ignore</b>")},
        };
        for (const auto& name : names) {
            macros.append({QString::fromLatin1(name[0]),
                           QCoreApplication::translate("QMessageBox", name[1])});
        }
    }

    macros.append({QStringLiteral("[LOGIN]"), QStringLiteral("<b>Login</b>")});

    for (const auto& [placeholder, value] : std::as_const(macros))
        replaceInWidgetTree(widget, placeholder, value);
}

} // namespace Orbel::UIUtil
