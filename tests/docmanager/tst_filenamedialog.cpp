// The file-name prompt: the buttons the caller asks for, the answers it
// sends back with the caller's cookie, and closing without an answer.
#include "docmanager/filenamedialogimpl.h"
#include "tests/support/testenvironment.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using Orbel::DocMan::FileNameDialogImpl;

namespace {

// Stands for the cloud upload that asks for a name.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Runs parallel to cookies: entry n of both lists belongs to the same call, because record()
    // appends to both.
    QStringList answers;
    QVariantList cookies;

public slots:
    // The prefix tells OK and Save apart, which send the same arguments. The name follows it
    // unchanged, so added or lost spaces would show.
    void onOk(const QVariant& cookie, const QString& name) { record(cookie, QStringLiteral("ok:") + name); }
    void onSave(const QVariant& cookie, const QString& name) { record(cookie, QStringLiteral("save:") + name); }
    void onCancel(const QVariant& cookie) { record(cookie, QStringLiteral("cancel")); }
    void onDiscard(const QVariant& cookie) { record(cookie, QStringLiteral("discard")); }

private:
    void record(const QVariant& cookie, const QString& answer)
    {
        cookies.append(cookie);
        answers.append(answer);
    }
};

// Lists the standard buttons that the dialog really has, in a fixed order for comparison.
QList<QDialogButtonBox::StandardButton> buttonsOf(FileNameDialogImpl* dialog)
{
    QList<QDialogButtonBox::StandardButton> shown;
    for (QAbstractButton* button : dialog->buttonBox->buttons())
        shown.append(dialog->buttonBox->standardButton(button));
    // The button box arranges its buttons by platform style, so their order says nothing about the
    // request. Sorting by enum value makes the result comparable.
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

// The dialogs delete themselves when closed, so the tests hold them in a QPointer, which turns
// null when that happens. Receiver is declared before the dialog in each test and so outlives
// every signal sent to it.
class TestFileNameDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void buttonsAsAsked_data();
    void buttonsAsAsked();
    void answers_data();
    void answers();
    void closingWithoutCancelSendsNothing();
    void escapeWithCancelCancels();
};

void TestFileNameDialog::form()
{
    // Built directly and not through ask(), so it is never shown or closed. Deletion on close
    // therefore never starts, and the test deletes it itself.
    QPointer<FileNameDialogImpl> dialog =
        new FileNameDialogImpl(nullptr, QVariant(), QString(), QString(), true, true, true, true);
    QCOMPARE(dialog->objectName(), QStringLiteral("FileNameDialogBase"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("File Name"));
    QCOMPARE(dialog->closeSaveLabel->text(), QStringLiteral("File Name:"));
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->fileNameLE->text().isEmpty());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    delete dialog;
}

void TestFileNameDialog::buttonsAsAsked_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("discard");

    QTest::newRow("ok and cancel") << true << true << false << false;
    QTest::newRow("save and discard") << false << false << true << true;
    QTest::newRow("all four") << true << true << true << true;
    QTest::newRow("save only") << false << false << true << false;
}

void TestFileNameDialog::buttonsAsAsked()
{
    QFETCH(bool, ok);
    QFETCH(bool, cancel);
    QFETCH(bool, save);
    QFETCH(bool, discard);

    Receiver receiver;
    // A null slot stands for a button that is not wanted; there is no separate flag for it in this
    // call. ask() returns while the dialog is still open, so the test can go on to examine it.
    QPointer<FileNameDialogImpl> dialog = FileNameDialogImpl::ask(
        nullptr, QVariant(7), QStringLiteral("Upload"), QStringLiteral("Plans"), &receiver,
        ok ? SLOT(onOk(QVariant, QString)) : nullptr, cancel ? SLOT(onCancel(QVariant)) : nullptr,
        save ? SLOT(onSave(QVariant, QString)) : nullptr, discard ? SLOT(onDiscard(QVariant)) : nullptr);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Upload"));
    QCOMPARE(dialog->fileNameLE->text(), QStringLiteral("Plans"));
    QList<QDialogButtonBox::StandardButton> expected;
    if (ok)
        expected.append(QDialogButtonBox::Ok);
    if (save)
        expected.append(QDialogButtonBox::Save);
    if (cancel)
        expected.append(QDialogButtonBox::Cancel);
    if (discard)
        expected.append(QDialogButtonBox::Discard);
    // Sorted like the result of buttonsOf(), so the order of the appends above does not matter.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(buttonsOf(dialog), expected);
    delete dialog;
}

void TestFileNameDialog::answers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");

    // The spaces around the name must arrive as typed: "ok:" and " My map " give "ok: My map ".
    QTest::newRow("ok") << int(QDialogButtonBox::Ok) << " My map " << "ok: My map ";
    // An empty name is still sent, leaving only the prefix. Whoever receives it has to deal with
    // the empty string.
    QTest::newRow("save with an empty name") << int(QDialogButtonBox::Save) << "" << "save:";
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << "ignored" << "cancel";
    QTest::newRow("discard") << int(QDialogButtonBox::Discard) << "ignored" << "discard";
}

void TestFileNameDialog::answers()
{
    QFETCH(int, button);
    QFETCH(QString, typed);
    QFETCH(QString, answer);

    Receiver receiver;
    // A map instead of a plain number, to show that a cookie with several values comes back whole.
    const QVariantMap cookie { { QStringLiteral("window"), QStringLiteral("{1}") }, { QStringLiteral("n"), 3 } };
    QPointer<FileNameDialogImpl> dialog = FileNameDialogImpl::ask(
        nullptr, cookie, QString(), QString(), &receiver, SLOT(onOk(QVariant, QString)), SLOT(onCancel(QVariant)),
        SLOT(onSave(QVariant, QString)), SLOT(onDiscard(QVariant)));
    QVERIFY(dialog);
    dialog->fileNameLE->setText(typed);
    QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);

    // Compared as a whole list, so one click must give exactly one answer. No waiting is needed,
    // because the slot runs during the click.
    QCOMPARE(receiver.answers, QStringList { answer });
    // value(0) gives an invalid QVariant for an empty list, where at(0) would assert.
    QCOMPARE(receiver.cookies.value(0), QVariant(cookie));
    // Closing only schedules the deletion, so the event loop has to run before the pointer turns
    // null.
    QTRY_VERIFY(!dialog);
}

void TestFileNameDialog::closingWithoutCancelSendsNothing()
{
    Receiver receiver;
    // Only the OK slot is given, so the dialog has no way to report that it was closed.
    QPointer<FileNameDialogImpl> dialog = FileNameDialogImpl::ask(
        nullptr, QVariant(1), QString(), QString(), &receiver, SLOT(onOk(QVariant, QString)), nullptr, nullptr,
        nullptr);
    QVERIFY(dialog);
    dialog->close();
    // Waits until the dialog is gone before looking at the answers, so that anything sent while it
    // was being destroyed would be noticed too.
    QTRY_VERIFY(!dialog);
    QVERIFY(receiver.answers.isEmpty());
}

void TestFileNameDialog::escapeWithCancelCancels()
{
    Receiver receiver;
    QPointer<FileNameDialogImpl> dialog = FileNameDialogImpl::ask(
        nullptr, QVariant(2), QString(), QString(), &receiver, SLOT(onOk(QVariant, QString)),
        SLOT(onCancel(QVariant)), nullptr, nullptr);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Escape rejects a QDialog. With a cancel slot given, this must count as the Cancel button,
    // with the cookie included.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(receiver.answers, QStringList { QStringLiteral("cancel") });
    QCOMPARE(receiver.cookies.value(0), QVariant(2));
    QTRY_VERIFY(!dialog);
}

ORBEL_TEST_MAIN(TestFileNameDialog)
#include "tst_filenamedialog.moc"
