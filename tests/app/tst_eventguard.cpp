#include "app/application.h"
#include "core/util/exception.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

struct Unexpected
{
    int value = 0;
};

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
        throw Orbel::Util::Exception(QStringLiteral("The file \"a.vlod\" is damaged"));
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
};

void TstEventGuard::exceptionsInSlotsAreShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("program exception") << int(ProgramException) << QStringLiteral("The file \"a.vlod\" is damaged");
    QTest::newRow("QString") << int(TextException) << QStringLiteral("QString Exception occured: bad state");
    QTest::newRow("int 7") << int(IntException) << QStringLiteral("Int Exception occured: 7");
    QTest::newRow("std::exception") << int(StandardException) << QStringLiteral("Exception occured: out of range");
    QTest::newRow("anything else") << int(OtherException) << QStringLiteral("Fatal Unknown Exception Occured");
}

void TstEventGuard::exceptionsInSlotsAreShownAndTheProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, text);

    QTest::ignoreMessage(QtWarningMsg, qUtf8Printable(QStringLiteral("exception during event delivery: ") + text));
    bool later = false;
    QTimer::singleShot(0, qApp, [kind] { throwKind(kind); });
    QTimer::singleShot(0, qApp, [&later] { later = true; });
    QTRY_VERIFY(later);
}

// The program's own application class guards the events, so the test makes
// it instead of a plain QApplication.
int main(int argc, char* argv[])
{
    Orbel::Test::prepareEnvironment();
    Orbel::OrbelApp::Application app(QStringLiteral("Orbel-eventguard-test"), argc, argv);
    Orbel::Test::prepareApplication();
    TstEventGuard tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_eventguard.moc"
