/*
 * Checks that an exception thrown during event delivery is shown in a message box while the
 * program keeps running, and that loading a language warns only about a translation file that
 * exists but cannot be read. The throws sit in zero timers, so they pass through the event
 * handling of the application object that main creates; the casts of qApp depend on that object. A
 * ModalDriver answers the boxes, which would otherwise wait for a user. The application outlives
 * every test, so what a test sets on it has to be put back.
 */
#include "app/application.h"
#include "core/util/exception.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <stdexcept>

namespace {

// It has no base class, so no handler for a known exception type matches it and only a catch-all
// can take it.
struct Unexpected
{
    int value = 0;
};

// A plain enum, so that the kinds convert to the int column of the test data. OtherException has
// no case of its own in throwKind and ends in the default branch.
enum Thrown {
    ProgramException,
    TextException,
    IntException,
    StandardException,
    OtherException,
};

[[noreturn]] void throwKind(int kind)
{
    switch (kind) {
    case ProgramException:
        // The markup is there on purpose: the box must show these characters literally instead of
        // turning the name bold.
        throw Orbel::Util::Exception(QStringLiteral("The file <b>a.vlod</b> is damaged"));
    case TextException:
        throw QStringLiteral("bad state");
    case IntException:
        throw 7;
    case StandardException:
        throw std::runtime_error("out of range");
    default:
        throw Unexpected{ 1 };
    }
}

} // namespace

class TstEventGuard : public QObject
{
    Q_OBJECT

private slots:
    void exceptionsInSlotsAreShownAndTheProgramGoesOn_data();
    void exceptionsInSlotsAreShownAndTheProgramGoesOn();
    void aSecondThrowWhileTheBoxIsOpenOpensNoSecondBox();
    void loadLanguage_data();
    void loadLanguage();
};

void TstEventGuard::exceptionsInSlotsAreShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    // The casts are needed because QtTest expects a row value to have exactly the type of its
    // column, and an enum value is not an int.
    QTest::newRow("program exception") << int(ProgramException) << QStringLiteral("The file <b>a.vlod</b> is damaged");
    QTest::newRow("QString") << int(TextException) << QStringLiteral("QString Exception occured: bad state");
    QTest::newRow("int 7") << int(IntException) << QStringLiteral("Int Exception occured: 7");
    QTest::newRow("std::exception") << int(StandardException) << QStringLiteral("Exception occured: out of range");
    QTest::newRow("anything else") << int(OtherException) << QStringLiteral("Fatal Unknown Exception Occured");
}

void TstEventGuard::exceptionsInSlotsAreShownAndTheProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, text);

    // This has to come before the throw. It also acts as a check, since QtTest fails a test whose
    // announced message never arrives.
    QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(QStringLiteral("exception during event delivery: ") + text));
    // The driver must exist before the event loop runs, because the box opens inside the wait
    // below and nothing after that line runs until it is answered.
    Orbel::Test::ModalDriver driver({ Orbel::Test::ModalDriver::click(QMessageBox::Ok) });
    bool later = false;
    QTimer::singleShot(0, qApp, [kind] { throwKind(kind); });
    // This timer is queued behind the throwing one. It can set the flag only if the loop still
    // delivers events after the exception.
    QTimer::singleShot(0, qApp, [&later] { later = true; });
    QTRY_VERIFY(later);
    QTRY_VERIFY(driver.allStepsTaken());
    QCOMPARE(driver.unexpectedCount(), 0);
    QStringList shown;
    // Converting to plain text undoes HTML escaping. Had the message gone into the box unescaped,
    // its bold tags would vanish here and the first row would no longer find its text.
    for (const QString& label : driver.texts())
        shown.append(QTextDocumentFragment::fromHtml(label).toPlainText());
    // value(0) gives an empty string for an empty list, so a box without texts fails the
    // comparison instead of reading out of range.
    QCOMPARE(shown.value(0), QStringLiteral("Error"));
    QVERIFY2(shown.contains(text), qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY(!static_cast<Orbel::OrbelApp::Application*>(qApp)->isGuardBoxOpen());
}

void TstEventGuard::aSecondThrowWhileTheBoxIsOpenOpensNoSecondBox()
{
    QTest::ignoreMessage(QtWarningMsg, "exception during event delivery: first");
    // The second throw, while the first box is open, goes to standard error
    // only; then the first box is closed.
    bool secondThrown = false;
    Orbel::Test::ModalDriver driver({ [&secondThrown](QWidget* box) {
        // The second throw is put in a timer so that it comes through event delivery as an event
        // of its own, not out of the driver's step.
        QTimer::singleShot(0, qApp, [&secondThrown] {
            secondThrown = true;
            throw Orbel::Util::Exception(QStringLiteral("second"));
        });
        // The 50 ms leave time for the zero timer to throw while the box is still open. With the
        // box as context, the click is dropped if the box is gone by then.
        QTimer::singleShot(50, box, [box] { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    } });
    bool later = false;
    QTimer::singleShot(0, qApp, [] { throw Orbel::Util::Exception(QStringLiteral("first")); });
    QTimer::singleShot(0, qApp, [&later] { later = true; });
    QTRY_VERIFY(later);
    QVERIFY(secondThrown);
    QCOMPARE(driver.handledCount(), 1);
    QCOMPARE(driver.unexpectedCount(), 0);
    QVERIFY(!driver.texts().contains(QStringLiteral("second")));
}

void TstEventGuard::loadLanguage_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("fileBytes"); // null: no file
    QTest::addColumn<bool>("warned");

    // The magic number of a translation file, with no messages after it.
    const QByteArray emptyTranslation =
        QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");
    // The first three rows each lack one thing, the folder, the pattern or the file, and none of
    // them may warn. Only the last row has all three and still fails to load.
    QTest::newRow("no folder") << false << QStringLiteral("lang_%1") << emptyTranslation << false;
    QTest::newRow("no pattern") << true << QString() << emptyTranslation << false;
    QTest::newRow("no file") << true << QStringLiteral("lang_%1") << QByteArray() << false;
    QTest::newRow("a good file") << true << QStringLiteral("lang_%1") << emptyTranslation << false;
    QTest::newRow("a damaged file") << true << QStringLiteral("lang_%1") << QByteArray("not a translation") << true;
}

void TstEventGuard::loadLanguage()
{
    QFETCH(bool, withFolder);
    QFETCH(QString, pattern);
    QFETCH(QByteArray, fileBytes);
    QFETCH(bool, warned);

    // The folder name contains a tag, so a path put into the warning without escaping would lose
    // characters and fail the comparison below.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/<i>lang-XXXXXX"));
    // A null array means that no file is written, which is different from writing an empty one.
    // The file is closed at the end of this block, so its bytes are on disk before loadLanguage
    // looks for it.
    if (!fileBytes.isNull()) {
        QFile file(folder.filePath(QStringLiteral("lang_de.qm")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileBytes);
    }
    auto* application = static_cast<Orbel::OrbelApp::Application*>(qApp);
    application->setTranslationFolder(withFolder ? folder.path() : QString());
    application->setTranslationFilePattern(pattern);
    application->loadLanguage(QStringLiteral("de"));

    // The warning is not modal: look for it among the windows.
    QPointer<QMessageBox> box;
    // Only visible boxes count, so one that an earlier row closed but did not delete is not taken
    // for a new warning.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QMessageBox*>(window); candidate && candidate->isVisible())
            box = candidate;
    }
    QCOMPARE(box != nullptr, warned);
    if (box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Failed to find translation"));
        // The folder's name is shown as it is, markup and all.
        QCOMPARE(QTextDocumentFragment::fromHtml(box->text()).toPlainText(),
                 QStringLiteral("Failed to load translation lang_de in folder %1").arg(folder.path()));
        box->button(QMessageBox::Ok)->click();
        // Closing may hide the box or delete it. The QPointer turns null in the second case, so
        // both ends are accepted.
        QTRY_VERIFY(!box || !box->isVisible());
    }
    // The application object is shared by all rows and tests, so both values are emptied again for
    // the next one.
    application->setTranslationFolder(QString());
    application->setTranslationFilePattern(QString());
}

// The program's own application class guards the events, so the test makes
// it instead of a plain QApplication.
int main(int argc, char* argv[])
{
    // Qt reads its environment while the application object is constructed, so this has to come
    // before it; the second preparation needs the object to exist.
    Orbel::Test::prepareEnvironment();
    Orbel::OrbelApp::Application app(QStringLiteral("Orbel-eventguard-test"), argc, argv);
    Orbel::Test::prepareApplication();
    TstEventGuard tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_eventguard.moc"
