/*
 * Checks that notices raised by the model through NotifierSingleton reach the user as message
 * boxes, and that the answer to a question returns to the caller. init() connects the handlers to
 * a new notifier for each test. The warning box does not block, so it is looked up among the
 * top-level windows afterwards; the other boxes are answered by a ModalDriver prepared before the
 * call.
 */
#include "app/modelnotices.h"
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "model/notifiersingleton.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextDocumentFragment>

using Orbel::Document::NotifierSingleton;
using Orbel::Test::ModalDriver;

namespace {

// The model's texts name files; a name with markup must show as it is.
const QString fileName = QStringLiteral("<b>plan</b> & notes.vlod");

// Reduces rich text to what the reader sees. If a box failed to escape fileName, its bold tags
// would vanish here and the comparison would fail.
QStringList plainTexts(const QStringList& texts)
{
    QStringList plain;
    for (const QString& text : texts)
        plain.append(QTextDocumentFragment::fromHtml(text).toPlainText());
    return plain;
}

} // namespace

class TstModelNotices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void warningShowsANonModalBox();
    void fatalErrorShowsTheFatalErrorBox();
    void confirmation_data();
    void confirmation();
};

void TstModelNotices::init()
{
    Orbel::OrbelApp::connectModelNotices(NotifierSingleton::create());
}

void TstModelNotices::cleanup()
{
    Orbel::Util::Singleton::destroyAll();
}

void TstModelNotices::warningShowsANonModalBox()
{
    // Announced before the call; QTest also fails the test if this exact message, title and text
    // joined by a colon, never arrives.
    QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(QStringLiteral("Cannot save: ") + fileName));
    NotifierSingleton::warning(QStringLiteral("Cannot save"), fileName);

    // A QPointer, because the box may delete itself once answered; the final wait accepts either a
    // hidden or a deleted box.
    QPointer<QMessageBox> box;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QMessageBox*>(window); candidate && candidate->isVisible())
            box = candidate;
    }
    // Shown, and the model went on without waiting for an answer.
    QVERIFY(box);
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowTitle(), QStringLiteral("Cannot save"));
    QCOMPARE(QTextDocumentFragment::fromHtml(box->text()).toPlainText(), fileName);
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!box || !box->isVisible());
}

void TstModelNotices::fatalErrorShowsTheFatalErrorBox()
{
    QTest::ignoreMessage(QtCriticalMsg, qUtf8Printable(fileName));
    // Must exist before the call, which returns only after the box has been answered.
    ModalDriver driver({ ModalDriver::click(QMessageBox::Ok) });
    NotifierSingleton::fatalError(Orbel::Util::Exception(fileName));
    QVERIFY(driver.allStepsTaken());
    const QStringList shown = plainTexts(driver.texts());
    QVERIFY2(shown.contains(fileName), qPrintable(shown.join(QLatin1Char('|'))));
}

void TstModelNotices::confirmation_data()
{
    QTest::addColumn<int>("answer"); // 0: the box is closed without a click
    QTest::addColumn<bool>("yes");

    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("closed unanswered") << 0 << false;
}

void TstModelNotices::confirmation()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);

    // 0 equals QMessageBox::NoButton, so it can mark the row that closes the window instead of
    // clicking.
    ModalDriver driver({ answer ? ModalDriver::click(QMessageBox::StandardButton(answer)) : ModalDriver::closeWindow() });
    QCOMPARE(NotifierSingleton::confirm(QStringLiteral("Replace"), fileName), yes);
    QVERIFY(driver.allStepsTaken());
    const QStringList shown = plainTexts(driver.texts());
    // value(0) gives an empty string if no text was recorded, so the test fails cleanly where
    // at(0) would assert.
    QCOMPARE(shown.value(0), QStringLiteral("Replace"));
    QVERIFY(shown.contains(fileName));
}

ORBEL_TEST_MAIN(TstModelNotices)

#include "tst_modelnotices.moc"
