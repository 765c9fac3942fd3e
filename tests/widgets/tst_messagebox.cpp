/*
 * Tests the button, closing and text handling of the message boxes against real Qt widgets.
 * Non-modal boxes are opened, found again with openBox or held in a QPointer, then clicked or
 * closed, and Receiver records the slots they call. Modal calls block until their dialog ends, so
 * a ModalDriver gets its steps beforehand and acts while the call is running. Table rows describe
 * buttons as short strings, which actionFrom turns into ButtonAction values and nameOf turns back
 * into names for comparison. Application-wide state, such as open boxes and the log window link,
 * is reset in cleanup.
 */
#include "core/util/exception.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"
#include "widgets/logwindowlink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QWizard>

#include <memory>

using Orbel::Test::ModalDriver;
using Orbel::UIUtil::ButtonAction;
using Orbel::UIUtil::MessageBox;
using Orbel::UIUtil::MsgBox;

namespace {

// Records which of its slots a box called, and with what.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Entries stay in call order, so comparing the whole list checks the order of the slots, their
    // arguments and that nothing was called twice.
    QStringList calls;

public slots:
    void none() { calls << QStringLiteral("none"); }
    void variant(const QVariant& data) { calls << QStringLiteral("variant:") + data.toString(); }
    void flag(bool checked) { calls << QStringLiteral("flag:") + (checked ? "true" : "false"); }
    // Joins both arguments with colons: an unchecked box with data d gives "flagVariant:false:d".
    void flagVariant(bool checked, const QVariant& data)
    {
        calls << QStringLiteral("flagVariant:") + (checked ? "true:" : "false:") + data.toString();
    }
};

// Counts what the widgets ask of the log window.
class CountingLink : public Orbel::UIUtil::LogWindowLink
{
public:
    // The one request that is counted. The other overrides do nothing, and window() reports that
    // there is no log window.
    int hides = 0;
    QObject* window() const override { return nullptr; }
    void hideWindow() override { ++hides; }
    void showWindow(bool) override {}
    void addProgressBar(const QString&, QWidget*, bool) override {}
};

// Read in both directions: name to value when building actions, value to name when inspecting a
// box. A standard button used in a row must be listed here, or its name turns into NoButton.
const QList<QPair<QString, QMessageBox::StandardButton>> buttonNames = {
    {"Ok", QMessageBox::Ok},       {"Save", QMessageBox::Save},   {"Cancel", QMessageBox::Cancel},
    {"Yes", QMessageBox::Yes},     {"No", QMessageBox::No},       {"Abort", QMessageBox::Abort},
    {"Retry", QMessageBox::Retry}, {"Discard", QMessageBox::Discard},
};

// A name not in the table, including the empty one, gives NoButton, whose value is 0. Rows use an
// empty defaultButton in this way to ask for no particular default.
QMessageBox::StandardButton standardButtonNamed(const QString& name)
{
    for (const auto& [text, button] : buttonNames) {
        if (text == name)
            return button;
    }
    return QMessageBox::NoButton;
}

// A button by its standard name ("Yes") or, without one, by its text.
QString nameOf(const QMessageBox* box, QAbstractButton* button)
{
    // A box without a default button passes null here; the resulting null string compares equal to
    // the empty expectedDefault of a row.
    if (!button)
        return QString();
    // QMessageBox reports NoButton for a button added by text. That value is not in the table, so
    // the loop finds nothing and the button's text is used.
    const QMessageBox::StandardButton standard = box->standardButton(button);
    for (const auto& [text, value] : buttonNames) {
        if (value == standard)
            return text;
    }
    return button->text();
}

// The first match wins, and null means that no button has the name. Callers check for null before
// using the result.
QAbstractButton* buttonNamed(const QMessageBox* box, const QString& name)
{
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* button : buttons) {
        if (nameOf(box, button) == name)
            return button;
    }
    return nullptr;
}

// "Yes:none", "No:variant=x", "text=Later:flag", "Cancel" (a button only).
ButtonAction actionFrom(const QString& spec, Receiver* receiver)
{
    ButtonAction action;
    const QString button = spec.section(':', 0, 0);
    // Takes everything after the first colon, so data may itself contain colons.
    // "Yes:variant=second" splits into button "Yes" and slot "variant=second", then into name
    // "variant" and data "second".
    const QString slot = spec.section(':', 1);
    // The prefix is five characters long, hence mid(5): "text=First" gives the button text
    // "First", and standardButton keeps its initial value.
    if (button.startsWith("text="))
        action.text = button.mid(5);
    else
        action.standardButton = int(standardButtonNamed(button));
    // A button without a slot leaves receiver, member and data unset, which is the case of a
    // button that only closes the box.
    if (slot.isEmpty())
        return action;
    action.receiver = receiver;
    const QString name = slot.section('=', 0, 0);
    if (slot.contains('='))
        action.data = slot.section('=', 1);
    // SLOT needs the normalized signature, so the slots taking a const QVariant& are written with
    // plain QVariant. These strings must follow a change to Receiver's slots, because the compiler
    // does not check them.
    if (name == "none")
        action.member = SLOT(none());
    else if (name == "variant")
        action.member = SLOT(variant(QVariant));
    else if (name == "flag")
        action.member = SLOT(flag(bool));
    else if (name == "flagVariant")
        action.member = SLOT(flagVariant(bool, QVariant));
    return action;
}

// Finds the box opened by a static function whose result the test does not use. Hidden boxes are
// skipped, since a closed one can stay in the list of top-level widgets until its deletion. With
// several open boxes the first is returned, so a test should have one open at a time.
MessageBox* openBox()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* box = qobject_cast<MessageBox*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Reads the label that QMessageBox creates internally, found by the object name Qt gives it.
// Without such a label the result is an empty string, which makes the caller's comparison fail.
QString labelText(const QMessageBox* box)
{
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row.
class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each table row, also after a failed check. A failed
    // check returns early and can leave a box open, which openBox would then find in the next
    // test.
    void cleanup()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (qobject_cast<QMessageBox*>(window))
                delete window;
        }
        // Deletions requested with deleteLater normally wait for an event loop; this carries them
        // out now, so no box is carried over into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A link set by a test is a local object and is already destroyed at this point, so the
        // registered pointer must be dropped before another box uses it.
        Orbel::UIUtil::LogWindowLink::setLink(nullptr);
    }

    void buttonsAndSlots_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("checkBox"); // "", "checked" or "unchecked"
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QString>("press"); // a button's name, or "close" for the window
        // Must be in alphabetical order, because the test sorts the names it finds before
        // comparing.
        QTest::addColumn<QStringList>("buttons");
        // Empty means that the box must have no default button.
        QTest::addColumn<QString>("expectedDefault");
        QTest::addColumn<QStringList>("calls");

        QTest::newRow("no actions: one Ok as default")
            << QStringList() << "" << "" << "Ok" << QStringList{"Ok"} << "Ok" << QStringList();
        QTest::newRow("slot without data")
            << QStringList{"Yes:none", "No:none"} << "" << "No" << "Yes" << QStringList{"No", "Yes"} << "No"
            << QStringList{"none"};
        QTest::newRow("slot with data")
            << QStringList{"Save:variant=doc", "Cancel"} << "" << "Save" << "Save"
            << QStringList{"Cancel", "Save"} << "Save" << QStringList{"variant:doc"};
        QTest::newRow("button without slot")
            << QStringList{"Save:variant=doc", "Cancel"} << "" << "Save" << "Cancel"
            << QStringList{"Cancel", "Save"} << "Save" << QStringList();
        QTest::newRow("check box state")
            << QStringList{"Yes:flag", "No"} << "checked" << "Yes" << "Yes" << QStringList{"No", "Yes"} << "Yes"
            << QStringList{"flag:true"};
        QTest::newRow("check box state with data")
            << QStringList{"Yes:flagVariant=d", "No"} << "unchecked" << "Yes" << "Yes"
            << QStringList{"No", "Yes"} << "Yes" << QStringList{"flagVariant:false:d"};
        // The single "Yes" in the expected buttons shows that the two actions share one button,
        // and one press must run both slots in the order of the actions.
        QTest::newRow("same button twice: one button, both slots in order")
            << QStringList{"Yes:none", "Yes:variant=second", "No"} << "" << "No" << "Yes"
            << QStringList{"No", "Yes"} << "No" << QStringList{"none", "variant:second"};
        // The empty default becomes 0. For text buttons the last one, Second, is then expected as
        // default, while pressing First still calls only First's slot. With standard buttons
        // alone, as in the row on closing without a default, 0 leaves the box without one.
        QTest::newRow("default 0: the last text button")
            << QStringList{"text=First:variant=1", "text=Second:variant=2"} << "" << "" << "First"
            << QStringList{"First", "Second"} << "Second" << QStringList{"variant:1"};
        QTest::newRow("closing chooses the default")
            << QStringList{"Yes:variant=yes", "No:variant=no"} << "" << "No" << "close"
            << QStringList{"No", "Yes"} << "No" << QStringList{"variant:no"};
        // QMessageBox by itself would treat a lone No as the escape button. The empty call list
        // requires that closing still does not count as choosing No.
        QTest::newRow("closing without a default chooses nothing")
            << QStringList{"Yes:variant=yes", "No:variant=no"} << "" << "" << "close"
            << QStringList{"No", "Yes"} << "" << QStringList();
        QTest::newRow("closing passes the check box")
            << QStringList{"Yes:flag", "No:flag"} << "checked" << "No" << "close" << QStringList{"No", "Yes"}
            << "No" << QStringList{"flag:true"};
    }

    void buttonsAndSlots()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, checkBox);
        QFETCH(QString, defaultButton);
        QFETCH(QString, press);
        QFETCH(QStringList, buttons);
        QFETCH(QString, expectedDefault);
        QFETCH(QStringList, calls);

        // Declared before the box and used by its actions through a plain pointer, so it has to
        // outlive the clicks below.
        Receiver receiver;
        QList<ButtonAction> list;
        for (const QString& spec : std::as_const(actions))
            list.append(actionFrom(spec, &receiver));
        // The QPointer becomes null when the box is deleted, which is how the test sees that the
        // box removes itself. A plain pointer would be left dangling.
        QPointer<MessageBox> box = MessageBox::create(
            QMessageBox::Question, nullptr, "Title", "Text", QString(),
            checkBox.isEmpty() ? QString() : QStringLiteral("Do not ask again"),
            checkBox == "checked" ? Qt::Checked : Qt::Unchecked, false, list,
            standardButtonNamed(defaultButton));
        QVERIFY(box);
        QVERIFY(box->isVisible());

        QStringList made;
        const QList<QAbstractButton*> all = box->buttons();
        for (QAbstractButton* button : all)
            made << nameOf(box, button);
        // Sorting takes the button order out of the check but keeps duplicates: two separate Yes
        // buttons would give "Yes" twice and fail the comparison.
        made.sort();
        QCOMPARE(made, buttons);
        QCOMPARE(nameOf(box, box->defaultButton()), expectedDefault);

        if (press == "close") {
            box->close();
        } else {
            QAbstractButton* button = buttonNamed(box, press);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Runs the event loop until the box is gone or the time limit is reached. The calls are
        // compared only afterwards, so a slot called late or a second time is also noticed.
        QTRY_VERIFY(box.isNull());
        QCOMPARE(receiver.calls, calls);
    }

    // Both buttons call the same slot, so a second accepted click on either would add another
    // "none". No events are processed between the clicks, and the box must still exist while its
    // buttons are examined.
    void aClickDisablesTheBox()
    {
        Receiver receiver;
        QPointer<MessageBox> box = MessageBox::create(
            QMessageBox::Question, nullptr, "Title", "Text", QString(), QString(), Qt::Unchecked, false,
            {{QMessageBox::Yes, {}, &receiver, SLOT(none())}, {QMessageBox::No, {}, &receiver, SLOT(none())}},
            QMessageBox::No);
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        yes->click();
        const QList<QAbstractButton*> buttons = box->buttons();
        for (const QAbstractButton* button : buttons)
            QVERIFY(!button->isEnabled());
        // click() has no effect on a disabled button, so neither this call nor the one on No may
        // reach the receiver.
        yes->click();
        box->button(QMessageBox::No)->click();
        QCOMPARE(receiver.calls, QStringList{"none"});
        QTRY_VERIFY(box.isNull());
    }

    void aDeletedReceiverIsNotCalled()
    {
        auto receiver = std::make_unique<Receiver>();
        Receiver witness;
        QPointer<MessageBox> box = MessageBox::create(
            QMessageBox::Warning, nullptr, "Title", "Text", QString(), QString(), Qt::Unchecked, false,
            {{QMessageBox::Save, {}, receiver.get(), SLOT(variant(QVariant)), QVariant("doc")},
             {QMessageBox::Save, {}, &witness, SLOT(none())}},
            QMessageBox::Save);
        // Destroys the receiver while the box still holds an action for it. Clicking Save must
        // then skip that action without touching the deleted object.
        receiver.reset();
        box->button(QMessageBox::Save)->click();
        QTRY_VERIFY(box.isNull());
        // The other action of the same button still runs.
        QCOMPARE(witness.calls, QStringList{"none"});
    }

    void closingTheLastBoxKeepsTheProgram()
    {
        // Qt emits this signal when the last primary window closes, and by default the application
        // then quits. The box has no parent, so its closing could count as that.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        MessageBox::information(nullptr, "Title", "Done.");
        QPointer<MessageBox> box = openBox();
        QVERIFY(box);
        box->close();
        QTRY_VERIFY(box.isNull());
        // Gives a signal that is still pending the chance to arrive before the count is checked
        // for zero.
        QCoreApplication::processEvents();
        QCOMPARE(lastClosed.count(), 0);
    }

    // The caller's text is taken as HTML: the newline becomes a line break, while the ampersand
    // entity passes through without being escaped again. fatalError, tested further down, escapes
    // its message instead.
    void textsAreRichText()
    {
        MessageBox::warning(nullptr, "Title", "First line\nsecond &amp; third");
        MessageBox* box = openBox();
        QVERIFY(box);
        QCOMPARE(labelText(box), QString("First line<br>second &amp; third"));
        QCOMPARE(box->textFormat(), Qt::RichText);
        box->close();
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QStringList>("callerPair");
        QTest::addColumn<QString>("organisationDomain");
        QTest::addColumn<QString>("value"); // empty: kept as written

        const QString appName = QCoreApplication::applicationName().toHtmlEscaped();
        // An empty name would make the expected value empty, which the test reads as "kept as
        // written", so the [APPNAME] rows would check the wrong thing.
        QVERIFY(!appName.isEmpty());
        for (const char* kind : {"message box", "wizard", "dialog"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s [APPNAME]", kind) << k << "[APPNAME]" << QStringList() << "" << appName;
            QTest::addRow("%s [LOGIN]", kind) << k << "[LOGIN]" << QStringList() << "" << "<b>Login</b>";
            QTest::addRow("%s [ORGDOMAIN]", kind) << k << "[ORGDOMAIN]" << QStringList() << "a&b.example"
                                                  << "a&amp;b.example";
            // [OK] is built in for message boxes only and [NEXT] for wizards only; in the other
            // kinds they must stay as written.
            QTest::addRow("%s [OK]", kind) << k << "[OK]" << QStringList() << ""
                                           << (k == "message box" ? "<b>Ok</b>" : "");
            QTest::addRow("%s [NEXT]", kind) << k << "[NEXT]" << QStringList() << ""
                                             << (k == "wizard" ? "Next &gt;" : "");
            // The caller's own pair works in all three kinds. In a message box it must also win
            // over the built-in value, giving a bold Go instead of a bold Ok.
            QTest::addRow("%s own [OK]", kind) << k << "[OK]" << QStringList{"[OK]", "<b>Go</b>"} << ""
                                               << "<b>Go</b>";
            QTest::addRow("%s unknown", kind) << k << "[UNKNOWN]" << QStringList() << "" << "";
        }
    }

    void placeholders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, placeholder);
        QFETCH(QStringList, callerPair);
        QFETCH(QString, organisationDomain);
        QFETCH(QString, value);

        // Owns the window and, through Qt's parent relation, the widgets created below. The window
        // is never shown.
        std::unique_ptr<QWidget> top;
        if (kind == "message box") {
            top = std::make_unique<QMessageBox>();
        } else if (kind == "wizard") {
            auto wizard = std::make_unique<QWizard>();
            wizard->setWizardStyle(QWizard::ClassicStyle);
            // The wizard's own button text is the source of [NEXT]. The row expects it without the
            // ampersand that marks the shortcut key and with the greater-than sign escaped.
            wizard->setButtonText(QWizard::NextButton, "&Next >");
            top = std::move(wizard);
        } else {
            top = std::make_unique<QDialog>();
        }
        const QString written = "before " + placeholder + " after";
        top->setWindowTitle(written);
        // Puts the texts one level below the window, so the expansion has to reach nested widgets
        // and not just direct children.
        auto* holder = new QWidget(top.get());
        auto* label = new QLabel(written, holder);
        auto* button = new QPushButton(written, holder);
        auto* browser = new QTextBrowser(holder);
        browser->setHtml(written);

        const QString previousDomain = QCoreApplication::organizationDomain();
        if (!organisationDomain.isEmpty())
            QCoreApplication::setOrganizationDomain(organisationDomain);
        QList<QPair<QString, QString>> pairs;
        if (!callerPair.isEmpty())
            pairs.append({callerPair.at(0), callerPair.at(1)});
        Orbel::UIUtil::expandWidgetMacros(top.get(), pairs);
        // The domain belongs to the whole application. It is restored before the comparisons
        // because a failing QCOMPARE returns at once and would leave the changed value to later
        // rows.
        QCoreApplication::setOrganizationDomain(previousDomain);

        const QString expected = value.isEmpty() ? written : "before " + value + " after";
        QCOMPARE(top->windowTitle(), expected);
        QCOMPARE(label->text(), expected);
        QCOMPARE(button->text(), expected);
        // QTextBrowser rewrites the HTML it is given, so its source cannot be compared. Both sides
        // are reduced to plain text; in the wizard's [NEXT] row that is "before Next > after".
        QCOMPARE(browser->toPlainText(), QTextDocumentFragment::fromHtml(expected).toPlainText());
    }

    void placeholderInAButtonTextStays()
    {
        // The same placeholder stands in the message and in a button's text. Only the message may
        // change: the button must still be found under its literal text "[OK] now".
        MessageBox::question(nullptr, "[APPNAME]", "Press [OK].", {{0, "[OK] now"}, {QMessageBox::Cancel}},
                             QMessageBox::Cancel);
        MessageBox* box = openBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QCoreApplication::applicationName());
        QCOMPARE(labelText(box), QString("Press <b>Ok</b>."));
        QVERIFY(buttonNamed(box, "[OK] now"));
        box->close();
    }

    void execStatics_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("expected");

        // The expected values are written as numbers, so the test pins the integer values returned
        // for No and Yes and not just the enumerator names.
        QTest::newRow("No clicked") << "No" << int(QMessageBox::No) << 0x10000;
        QTest::newRow("Yes clicked") << "Yes" << int(QMessageBox::No) << 0x4000;
        QTest::newRow("closed: the default No") << "close" << int(QMessageBox::No) << 0x10000;
        QTest::newRow("closed: the default Yes") << "close" << int(QMessageBox::Yes) << 0x4000;
        // With no default to fall back on, closing must return 0, which is NoButton.
        QTest::newRow("closed without a default") << "close" << 0 << 0;
    }

    void execStatics()
    {
        QFETCH(QString, press);
        QFETCH(int, defaultButton);
        QFETCH(int, expected);

        // Has to exist before execWarning, which does not return until its dialog is finished.
        ModalDriver driver({press == "close" ? ModalDriver::closeWindow()
                                             : ModalDriver::click(standardButtonNamed(press))});
        const QMessageBox::StandardButton answer = MessageBox::execWarning(
            nullptr, "Title", "Go on?", QMessageBox::Yes | QMessageBox::No,
            QMessageBox::StandardButton(defaultButton));
        QCOMPARE(int(answer), expected);
        QCOMPARE(driver.handledCount(), 1);
        // Shows that the modal call opened a MessageBox and not a plain QMessageBox.
        QCOMPARE(driver.seen(), QStringList{"Orbel::UIUtil::MessageBox"});
    }

    void msgBoxHidesTheLogWindowAndTheBusyCursor()
    {
        CountingLink link;
        Orbel::UIUtil::LogWindowLink::setLink(&link);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Clicks No although Yes is the default, so the answer checked below can only come from
        // the click.
        ModalDriver driver({ModalDriver::click(QMessageBox::No)});
        const auto answer = MsgBox::warning(nullptr, "Title", "Go on?", QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::Yes);
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(link.hides, 1);
        // The test never removes the wait cursor itself, so a null result means that the call
        // removed it and did not put it back afterwards.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Relies on cleanup having reset the link to null. The box must appear, and be closed by the
    // driver, even with no log window to hide.
    void msgBoxWithoutALinkShowsTheBox()
    {
        ModalDriver driver({ModalDriver::closeWindow()});
        MsgBox::critical(nullptr, "Title", "Failed.", QMessageBox::Ok, QMessageBox::Ok);
        QCOMPARE(driver.handledCount(), 1);
    }

    // The message contains markup, quotes, an ampersand and a newline. The first three must be
    // escaped so that they show as typed, and only the newline becomes a line break. The same text
    // is checked for the non-modal box and for both modal calls.
    void fatalErrorShowsTheMessageAsText()
    {
        const Orbel::Util::Exception error(QStringLiteral("<a href=\"file:///etc\">x</a> & more\nline two"));
        const QString shown = "&lt;a href=&quot;file:///etc&quot;&gt;x&lt;/a&gt; &amp; more<br>line two";

        MessageBox::fatalError(nullptr, error);
        MessageBox* box = openBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("Fatal Error"));
        QCOMPARE(labelText(box), shown);
        QCOMPARE(box->buttons().size(), 1);
        QVERIFY(box->button(QMessageBox::Ok));
        box->close();

        QString modalText;
        QString modalFormat;
        // Runs while the modal call is blocked, so it copies what it needs into the outer
        // variables and then clicks Ok to let the call return.
        const auto inspect = [&](QWidget* dialog) {
            auto* modal = qobject_cast<QMessageBox*>(dialog);
            modalText = labelText(modal);
            modalFormat = modal->textFormat() == Qt::RichText ? "rich" : "other";
            modal->button(QMessageBox::Ok)->click();
        };
        // One step for each of the two modal calls that follow; the final count of 2 confirms that
        // both were used.
        ModalDriver driver({inspect, inspect});
        MessageBox::execFatalError(nullptr, error);
        QCOMPARE(modalText, shown);
        QCOMPARE(modalFormat, QString("rich"));
        // Without this, the text left from the first call would satisfy the next comparison even
        // if the second dialog was never inspected.
        modalText.clear();
        MsgBox::fatalError(nullptr, error);
        QCOMPARE(modalText, shown);
        QCOMPARE(modalFormat, QString("rich"));
        QCOMPARE(driver.handledCount(), 2);
    }

    void fatalErrorBreaksTheLineOfAContextOnce()
    {
        // A reading error's context ends in a line-break tag before the
        // chain's line end: one break, no tag shown; a tag elsewhere is text.
        const Orbel::Util::Exception cause(QStringLiteral("Failed to parse file. <br> stays"));
        // The context comes first in the combined text and the cause follows on the next line. The
        // bracketed b in the file name is not at the end of the context, so it must be escaped
        // like the tag inside the cause.
        const Orbel::Util::Exception error(cause, QStringLiteral("Failed to load file a<b>.vlod.<br>"));
        MessageBox::fatalError(nullptr, error);
        MessageBox* box = openBox();
        QVERIFY(box);
        QCOMPARE(labelText(box),
                 QString("Failed to load file a&lt;b&gt;.vlod.<br>Failed to parse file. &lt;br&gt; stays"));
        box->close();
    }
};

// The moc include that follows is needed because Receiver and TestMessageBox declare Q_OBJECT in a
// source file; without it their meta-object code would be missing at link time.
ORBEL_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
