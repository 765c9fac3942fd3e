/*
 * Scripts the modal dialogs that PasswordDialog::checkPassword opens and compares its verdict, its
 * dialogs and their texts with what is expected. Each data row names a password, a number of
 * attempts and the answers in the order the dialogs should ask for them; the answers become
 * ModalDriver steps, and the driver must exist before the call, which blocks until the dialogs are
 * answered. A second test looks at the buttons of the warning box. The tests share one options
 * fixture, whose password is changed through optionsWithPassword.
 */
#include "core/options/optionssettingscontainer.h"
#include "core/util/singleton.h"
#include "tests/support/programoptionsfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/passworddialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QTest>

#include <memory>

using Orbel::Test::ModalDriver;
using Orbel::UIUtil::PasswordDialog;

class TestPasswordDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::ProgramOptionsFixture> fixture;
    // Mirrors the password last set on the fixture. It may only change together with it, or a
    // needed setPassword would be skipped.
    QString currentPassword;

    // Setting a password computes its salted digest, which takes a while:
    // only when it changes.
    Orbel::OptionsUI::OptionsSettingsContainer& optionsWithPassword(const QString& password)
    {
        // A null and an empty QString compare equal, so as long as no password has been set, a row
        // with "" uses the fixture as it was created.
        if (password != currentPassword) {
            fixture->options().setPassword(password);
            currentPassword = password;
        }
        return fixture->options();
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<Orbel::Test::ProgramOptionsFixture>();
    }

    void cleanupTestCase()
    {
        // Released first, so that the fixture's destructor runs while the singletons still exist.
        fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void checkPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QStringList>("answers"); // "enter:text", "cancel", or a button name
        QTest::addColumn<bool>("granted");

        QTest::newRow("no password: no dialog") << "" << 3 << QStringList() << true;
        // A missing password outweighs missing attempts: access is granted even with 0.
        QTest::newRow("no password, no attempts: no dialog") << "" << 0 << QStringList() << true;
        QTest::newRow("no attempts: refused without a dialog") << "secret" << 0 << QStringList() << false;
        QTest::newRow("negative attempts") << "secret" << -1 << QStringList() << false;
        QTest::newRow("right entry") << "secret" << 3 << QStringList{"enter:secret"} << true;
        // Abort ends the prompting although only one of three attempts is used up.
        QTest::newRow("letter case differs") << "secret" << 3 << QStringList{"enter:Secret", "Abort"} << false;
        QTest::newRow("prompt cancelled") << "secret" << 3 << QStringList{"cancel"} << false;
        QTest::newRow("wrong, retry, right")
            << "secret" << 3 << QStringList{"enter:x", "Retry", "enter:secret"} << true;
        // Three attempts make six dialogs: prompt and warning in turn, the last warning answered
        // with Ok instead of Retry.
        QTest::newRow("three wrong entries, no fourth prompt")
            << "secret" << 3 << QStringList{"enter:a", "Retry", "enter:b", "Retry", "enter:c", "Ok"} << false;
        QTest::newRow("one attempt") << "secret" << 1 << QStringList{"enter:a", "Ok"} << false;
    }

    void checkPassword()
    {
        QFETCH(QString, password);
        QFETCH(int, attempts);
        QFETCH(QStringList, answers);
        QFETCH(bool, granted);

        const Orbel::OptionsUI::OptionsSettingsContainer& options = optionsWithPassword(password);

        QList<ModalDriver::Step> steps;
        for (const QString& answer : std::as_const(answers)) {
            // Only the part after the six characters of "enter:" is typed: "enter:Secret" types
            // "Secret". Any word not listed here ends up as a click on Ok.
            if (answer.startsWith("enter:"))
                steps << ModalDriver::enterText(answer.mid(6));
            else if (answer == "cancel")
                steps << ModalDriver::reject();
            else if (answer == "Retry")
                steps << ModalDriver::click(QMessageBox::Retry);
            else if (answer == "Abort")
                steps << ModalDriver::click(QMessageBox::Abort);
            else
                steps << ModalDriver::click(QMessageBox::Ok);
        }
        ModalDriver driver(steps);
        QCOMPARE(PasswordDialog::checkPassword(options, attempts, nullptr), granted);
        QCOMPARE(driver.handledCount(), answers.size());
        QCOMPARE(driver.unexpectedCount(), 0);
        // Prompts and warnings alternate; none repeats the password.
        const QStringList seen = driver.seen();
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), QString(i % 2 == 0 ? "QInputDialog" : "Orbel::UIUtil::MsgBox"));
        // Every string contains the empty string, so only a real password can be searched for.
        if (!password.isEmpty()) {
            const QStringList texts = driver.texts();
            for (const QString& text : texts)
                QVERIFY2(!text.contains(password), qPrintable(text));
        }
    }

    void theWarningOffersRetryUntilTheLastAttempt()
    {
        const Orbel::OptionsUI::OptionsSettingsContainer& options = optionsWithPassword("secret");
        QStringList offered;
        // Serves as a driver step: it must also close the box it inspects, or checkPassword would
        // never return.
        const auto note = [&offered](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QStringList names;
            if (box->button(QMessageBox::Retry))
                names << "Retry";
            if (box->button(QMessageBox::Abort))
                names << "Abort";
            if (box->button(QMessageBox::Ok))
                names << "Ok";
            offered << names.join('+');
            if (QAbstractButton* retry = box->button(QMessageBox::Retry))
                retry->click();
            else
                box->button(QMessageBox::Ok)->click();
        };
        ModalDriver driver({ModalDriver::enterText("a"), note, ModalDriver::enterText("b"), note});
        QVERIFY(!PasswordDialog::checkPassword(options, 2, nullptr));
        // With 2 attempts the first warning still leaves one, hence Retry and Abort; the second
        // follows the last attempt and has only Ok.
        QCOMPARE(offered, (QStringList{"Retry+Abort", "Ok"}));
    }
};

ORBEL_TEST_MAIN(TestPasswordDialog)
#include "tst_passworddialog.moc"
