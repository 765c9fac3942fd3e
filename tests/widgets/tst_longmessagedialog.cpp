/*
 * Checks the long message dialog: which parts it shows, which buttons it makes, what it returns,
 * and how it reacts to Escape and to a link that cannot be opened. Child widgets are looked up by
 * object name, so those names are part of what is tested. Where a call blocks until a window is
 * answered, a ModalDriver is given its steps beforehand and carries them out while the call runs.
 * The log window's link is shared by the process and is cleared after each test.
 */
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/longmessagedialog.h"
#include "widgets/dialogs/msgbox.h"
#include "widgets/logwindowlink.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

using Orbel::Test::ModalDriver;
using Orbel::UIUtil::LongMessageDialogImpl;

namespace {

// Counts the requests to hide the log window and ignores the rest. window() returns null, so this
// link offers no object to connect to.
class CountingLink : public Orbel::UIUtil::LogWindowLink
{
public:
    int hides = 0;
    QObject* window() const override { return nullptr; }
    void hideWindow() override { ++hides; }
    void showWindow(bool) override {}
    void addProgressBar(const QString&, QWidget*, bool) override {}
};

// The link has a scheme without a handler and a blank in its target, so opening it fails and the
// blank can be followed into the error message.
const QString longText = QStringLiteral("<p>The files:</p><p><a href=\"nohandler:first file\">first</a></p>"
                                        "<p>second</p>");

} // namespace

class TestLongMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Done here and not at the end of a test, because a failing QCOMPARE leaves the test
        // function early and would keep the pointer to a local link set.
        Orbel::UIUtil::LogWindowLink::setLink(nullptr);
    }

    void form()
    {
        LongMessageDialogImpl dialog(QMessageBox::Warning, "Title", "Short", longText, "Go on?",
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No, nullptr, true,
                                     Qt::Dialog);
        QCOMPARE(dialog.objectName(), QString("LongMessageDialogBase"));
        QCOMPARE(dialog.windowTitle(), QString("Title"));
        // findChild() returns null for an unknown name and the result is used unchecked, so
        // renaming a widget in the dialog ends this test with a crash instead of a failed
        // comparison.
        QCOMPARE(dialog.findChild<QLabel*>("messageTL")->text(), QString("Short"));
        QCOMPARE(dialog.findChild<QLabel*>("questionTL")->text(), QString("Go on?"));
        auto* browser = dialog.findChild<QTextBrowser*>("longMessageTB");
        QVERIFY(browser->isReadOnly());
        QVERIFY(browser->toPlainText().contains("second"));
        QVERIFY(!dialog.findChild<QLabel*>("messageTypeIconPL")->pixmap().isNull());
        // isHidden() is asked because the dialog is not shown here: isVisible() would be false for
        // each child, whatever the dialog did with it.
        QVERIFY(!dialog.findChild<QLabel*>("questionTL")->isHidden());

        // The counterpart: an empty question and NoIcon must hide their labels and not leave empty
        // ones standing.
        LongMessageDialogImpl plain(QMessageBox::NoIcon, "Title", "Short", "Long", QString(),
                                    QMessageBox::Ok, QMessageBox::Ok, nullptr, true, Qt::Dialog);
        QVERIFY(plain.findChild<QLabel*>("questionTL")->isHidden());
        QVERIFY(plain.findChild<QLabel*>("messageTypeIconPL")->isHidden());
    }

    void buttons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QList<int>>("made");
        QTest::addColumn<int>("expectedDefault");

        QTest::newRow("yes and no, default no")
            << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
            << QList<int>{QMessageBox::Yes, QMessageBox::No} << int(QMessageBox::No);
        // Cancel is asked for as the default while Ok alone is offered: no button becomes the
        // default, and Cancel is not added to the box.
        QTest::newRow("a default not offered")
            << int(QMessageBox::Ok) << int(QMessageBox::Cancel) << QList<int>{QMessageBox::Ok} << 0;
        QTest::newRow("save, discard, cancel")
            << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel) << int(QMessageBox::Save)
            << QList<int>{QMessageBox::Save, QMessageBox::Cancel, QMessageBox::Discard}
            << int(QMessageBox::Save);
        // With no buttons the loop in buttons() does not run, so the list stays empty and the
        // default stays 0.
        QTest::newRow("none") << 0 << 0 << QList<int>() << 0;
    }

    void buttons()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QList<int>, made);
        QFETCH(int, expectedDefault);

        LongMessageDialogImpl dialog(QMessageBox::Question, "Title", "Short", "Long", QString(),
                                     QMessageBox::StandardButtons(buttons),
                                     QMessageBox::StandardButton(defaultButton), nullptr, true, Qt::Dialog);
        auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QList<int> present;
        // 0 stands for no default button. The dialog is deliberately left unshown in this test,
        // since Qt may pick a default button by itself when a dialog appears, which would spoil
        // the row with a default not offered.
        int isDefault = 0;
        const QList<QAbstractButton*> all = box->buttons();
        for (QAbstractButton* button : all) {
            present << int(box->standardButton(button));
            if (qobject_cast<QPushButton*>(button)->isDefault())
                isDefault = int(box->standardButton(button));
        }
        // The box orders its buttons by the platform's layout rules, so both lists are sorted and
        // only the set of buttons is compared.
        std::sort(present.begin(), present.end());
        std::sort(made.begin(), made.end());
        QCOMPARE(present, made);
        QCOMPARE(isDefault, expectedDefault);
    }

    void showMessageReturnsTheChosenButton()
    {
        CountingLink link;
        Orbel::UIUtil::LogWindowLink::setLink(&link);
        // Must exist before the blocking calls below. Its steps are used up in order: the first
        // dialog gets Yes, the second is closed by its window button.
        ModalDriver driver({ModalDriver::click(QMessageBox::Yes), ModalDriver::closeWindow()});
        // 0x4000 is the numeric value of QMessageBox::Yes, so the call returns the button itself
        // and not its position or a dialog result.
        QCOMPARE(Orbel::UIUtil::MsgBox::longMessage(nullptr, QMessageBox::Question, "Title", "Short", longText,
                                                    "Go on?", QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No),
                 0x4000);
        // Read before the second dialog opens, so the count belongs to longMessage() alone.
        QCOMPARE(link.hides, 1);
        // The window's close button chooses nothing.
        QCOMPARE(LongMessageDialogImpl::showMessage(nullptr, QMessageBox::Question, "Title", "Short", longText,
                                                    "Go on?", QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No),
                 0);
        QCOMPARE(driver.handledCount(), 2);
    }

    void escapeKeepsTheDialogOpen()
    {
        LongMessageDialogImpl dialog(QMessageBox::Question, "Title", "Short", longText, QString(),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No, nullptr, false,
                                     Qt::Dialog);
        // show() does not block, unlike exec(), so the key press and the checks can follow in this
        // function.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // This is the check that tells whether Escape was ignored: QDialog::Rejected is 0 too, so
        // result() reads 0 in either case.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.chosenButton(), 0);
        QCOMPARE(dialog.result(), 0);
    }

    void aLinkThatCannotOpenIsReported()
    {
        LongMessageDialogImpl dialog(QMessageBox::Information, "Title", "Short", longText, QString(),
                                     QMessageBox::Ok, QMessageBox::Ok, nullptr, false, Qt::Dialog);
        dialog.show();
        auto* browser = dialog.findChild<QTextBrowser*>("longMessageTB");
        const QString before = browser->toPlainText();

        // The box that reports the failure opens inside the emit below and blocks it until
        // answered. The driver therefore has to be ready first, and its count can be read right
        // after the emit.
        ModalDriver driver({ModalDriver::click(QMessageBox::Ok)});
        emit browser->anchorClicked(QUrl("nohandler:first file"));
        QCOMPARE(driver.handledCount(), 1);
        const QStringList texts = driver.texts();
        QVERIFY2(texts.contains("Failed to launch hyperlink 'nohandler:first file'."), qPrintable(texts.join('|')));
        // contains() on a string list compares whole entries, so the longer text with the link in
        // it does not satisfy this line; both texts must be there.
        QVERIFY(texts.contains("Failed to launch hyperlink"));
        // The failed link must leave the dialog as it was: same text, still open, and no override
        // cursor left, which would otherwise stay on for the whole application.
        QCOMPARE(browser->toPlainText(), before);
        QVERIFY(dialog.isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

ORBEL_TEST_MAIN(TestLongMessageDialog)
#include "tst_longmessagedialog.moc"
