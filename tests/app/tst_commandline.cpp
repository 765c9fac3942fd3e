/*
 * Checks how program arguments are sorted into files, switches and a session id, and how a file
 * list becomes the text handed to a running instance. One table feeds the parser test, and the
 * files of each row also go through the message encoder and back through the decoder. The
 * remaining tests call the encoder and decoder directly with empty lists, unknown text and
 * messages beyond the limits. The working directory is passed in as an argument, so relative paths
 * do not depend on where the test is started.
 */
#include "app/commandline.h"
#include "app/handovermessage.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QTest>

using Orbel::OrbelApp::CommandLine;
using Orbel::OrbelApp::HandOverMessage;

class TstCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readCommandLine_data();
    void readCommandLine();
    void handOverShowsWithoutFiles();
    void overLongMessagesDecodeToAnError_data();
    void overLongMessagesDecodeToAnError();
};

void TstCommandLine::readCommandLine_data()
{
    // The values in a row must follow the order and types of these columns, which QFETCH reads by
    // name. The column lowerCase expects the complete argument list, program path and switches
    // included.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lowerCase");
    QTest::addColumn<bool>("noSingleApp");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QString>("sessionId");

    const QString program = QStringLiteral("/usr/bin/Orbel");
    const QString lowerProgram = QStringLiteral("/usr/bin/orbel");

    // A switch between two paths is taken out of the file list without ending it. The files keep
    // their case, while the argument copy is in lower case: B.vlod in one, b.vlod in the other.
    QTest::newRow("nosingleapp between two files")
        << QStringList{ program, QStringLiteral("/d/a.vlod"), QStringLiteral("/nosingleapp"), QStringLiteral("/d/B.vlod") }
        << QStringList{ QStringLiteral("/d/a.vlod"), QStringLiteral("/d/B.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("/d/a.vlod"), QStringLiteral("/nosingleapp"), QStringLiteral("/d/b.vlod") }
        << true << false << QString();
    // Switches match regardless of case.
    QTest::newRow("upper case switch")
        << QStringList{ program, QStringLiteral("/NOSINGLEAPP") } << QStringList()
        << QStringList{ lowerProgram, QStringLiteral("/nosingleapp") } << true << false << QString();
    QTest::newRow("double dash switch")
        << QStringList{ program, QStringLiteral("--nosingleapp"), QStringLiteral("/d/a.vlod") }
        << QStringList{ QStringLiteral("/d/a.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("--nosingleapp"), QStringLiteral("/d/a.vlod") } << true << false
        << QString();
    // The word after the switch is the session id and not a file. It is taken in lower case, so
    // Session7 becomes session7.
    QTest::newRow("restart with an id")
        << QStringList{ program, QStringLiteral("/restart"), QStringLiteral("Session7") } << QStringList()
        << QStringList{ lowerProgram, QStringLiteral("/restart"), QStringLiteral("session7") } << false << true
        << QStringLiteral("session7");
    // With no word after it the switch still counts, and the id stays empty.
    QTest::newRow("restart without an id")
        << QStringList{ program, QStringLiteral("--RESTART") } << QStringList()
        << QStringList{ lowerProgram, QStringLiteral("--restart") } << false << true << QString();
    // The switch takes its value along: 10abc_1700 must not turn into /work/10abc_1700. Unlike the
    // restart id, it is not reported as sessionId.
    QTest::newRow("Qt's session switch is no file")
        << QStringList{ program, QStringLiteral("-session"), QStringLiteral("10abc_1700"), QStringLiteral("/d/a.vlod") }
        << QStringList{ QStringLiteral("/d/a.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("-session"), QStringLiteral("10abc_1700"), QStringLiteral("/d/a.vlod") }
        << false << false << QString();
    QTest::newRow("double dash session switch")
        << QStringList{ program, QStringLiteral("--session"), QStringLiteral("x_y") } << QStringList()
        << QStringList{ lowerProgram, QStringLiteral("--session"), QStringLiteral("x_y") } << false << false << QString();
    // A leading slash alone does not make a switch; a word that is no known switch is a path and
    // is kept as it is.
    QTest::newRow("absolute path with a blank")
        << QStringList{ program, QStringLiteral("/home/u/a b.vlod") } << QStringList{ QStringLiteral("/home/u/a b.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("/home/u/a b.vlod") } << false << false << QString();
    // The path is joined to the working directory and then cleaned: /work/maps/../x.vlod becomes
    // /work/x.vlod.
    QTest::newRow("relative path")
        << QStringList{ program, QStringLiteral("maps/../x.vlod") } << QStringList{ QStringLiteral("/work/x.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("maps/../x.vlod") } << false << false << QString();
    // The parser must not decode the percent sign. The row also tests the message, where "?"
    // separates paths and "%" starts an escape, so both have to be encoded there.
    QTest::newRow("question mark, percent, non-ASCII")
        << QStringList{ program, QStringLiteral("/d/wh?y 100%/Größe 漢.vlod") }
        << QStringList{ QStringLiteral("/d/wh?y 100%/Größe 漢.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("/d/wh?y 100%/größe 漢.vlod") } << false << false << QString();
    // An empty argument is no file, since joining it to the working directory would name the
    // directory itself. It stays in the argument list, so positions do not shift.
    QTest::newRow("empty argument")
        << QStringList{ program, QString(), QStringLiteral("/d/a.vlod") } << QStringList{ QStringLiteral("/d/a.vlod") }
        << QStringList{ lowerProgram, QString(), QStringLiteral("/d/a.vlod") } << false << false << QString();
    // Qt treats a path beginning with a colon as a built-in resource and therefore as absolute.
    // Here it has to be put under /work like any relative name.
    QTest::newRow("a leading colon names a file, not a resource")
        << QStringList{ program, QStringLiteral(":"), QStringLiteral(":/icons/x.vlod") }
        << QStringList{ QStringLiteral("/work/:"), QStringLiteral("/work/:/icons/x.vlod") }
        << QStringList{ lowerProgram, QStringLiteral(":"), QStringLiteral(":/icons/x.vlod") } << false << false
        << QString();
    // The word starts with the letters of a switch but has no slash or dash in front, so it is a
    // relative path.
    QTest::newRow("a slash later in the word is a file")
        << QStringList{ program, QStringLiteral("nosingleapp/x.vlod") }
        << QStringList{ QStringLiteral("/work/nosingleapp/x.vlod") }
        << QStringList{ lowerProgram, QStringLiteral("nosingleapp/x.vlod") } << false << false << QString();
}

void TstCommandLine::readCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QStringList, lowerCase);
    QFETCH(bool, noSingleApp);
    QFETCH(bool, restart);
    QFETCH(QString, sessionId);

    const CommandLine commandLine = Orbel::OrbelApp::readCommandLine(arguments, QStringLiteral("/work"));
    // QCOMPARE leaves the function on the first mismatch, so the code further down may use the
    // expected files in place of the parsed ones.
    QCOMPARE(commandLine.files, files);
    QCOMPARE(commandLine.arguments, lowerCase);
    QCOMPARE(commandLine.noSingleApp, noSingleApp);
    QCOMPARE(commandLine.restart, restart);
    QCOMPARE(commandLine.sessionId, sessionId);

    // Every file list travels to a running instance and back unchanged.
    const QString message = Orbel::OrbelApp::encodeHandOverMessage(commandLine.files);
    const HandOverMessage decoded = Orbel::OrbelApp::decodeHandOverMessage(message);
    // An empty list has its own message that only asks the running instance to show itself;
    // otherwise the prefix "open " comes before the paths.
    if (files.isEmpty()) {
        QCOMPARE(message, QStringLiteral("show"));
        QCOMPARE(decoded.kind, HandOverMessage::Show);
    } else {
        QVERIFY(message.startsWith(QLatin1String("open ")));
        QCOMPARE(decoded.kind, HandOverMessage::Open);
        QCOMPARE(decoded.files, files);
    }
}

void TstCommandLine::handOverShowsWithoutFiles()
{
    QCOMPARE(Orbel::OrbelApp::encodeHandOverMessage({}), QStringLiteral("show"));
    // Empty paths are left out when encoding, so a list of nothing else counts as empty.
    QCOMPARE(Orbel::OrbelApp::encodeHandOverMessage({ QString() }), QStringLiteral("show"));
    // Text without the "open " prefix falls back to Show and is not an error; Invalid is kept for
    // messages that have the prefix but break a rule.
    QCOMPARE(Orbel::OrbelApp::decodeHandOverMessage(QStringLiteral("anything")).kind, HandOverMessage::Show);
    // The separator inside a path is encoded, so a path with "?" stays one.
    const QString message = Orbel::OrbelApp::encodeHandOverMessage({ QStringLiteral("/a?b"), QStringLiteral("/c") });
    // Two paths need one separator. Were the "?" of the first path left raw, the count would be 2
    // and the decoder would find three paths.
    QCOMPARE(message.count(QLatin1Char('?')), 1);
}

void TstCommandLine::overLongMessagesDecodeToAnError_data()
{
    QTest::addColumn<QString>("message");

    // The second path has 4097 characters, the slash included, one over the limit. The encoder
    // lets it through; the decoder enforces the limits. The valid first path shows that one bad
    // path spoils the whole message.
    QTest::newRow("path over 4096 characters")
        << Orbel::OrbelApp::encodeHandOverMessage({ QStringLiteral("/a"), QStringLiteral("/") + QString(4096, QLatin1Char('x')) });
    QStringList many;
    // Counts from 0 to 1000, which makes 1001 paths.
    for (int i = 0; i < 1001; ++i)
        many.append(QStringLiteral("/f%1").arg(i));
    QTest::newRow("1001 paths") << Orbel::OrbelApp::encodeHandOverMessage(many);
    // The prefix adds five characters to 1,048,576, so the message as a whole is over the limit.
    QTest::newRow("over 1 MiB") << QStringLiteral("open ") + QString(1024 * 1024, QLatin1Char('x'));
    // Two separators in a row leave an empty path between /a and /b.
    QTest::newRow("empty path") << QStringLiteral("open %2Fa??%2Fb");
    // The prefix promises at least one path, so this is an error and not a request to show.
    QTest::newRow("no path") << QStringLiteral("open ");
    // The escape turns into a NUL character only on decoding, so the check has to look at the
    // decoded path.
    QTest::newRow("NUL in a path") << QStringLiteral("open %2Fa%00b");
}

void TstCommandLine::overLongMessagesDecodeToAnError()
{
    QFETCH(QString, message);
    const HandOverMessage decoded = Orbel::OrbelApp::decodeHandOverMessage(message);
    QCOMPARE(decoded.kind, HandOverMessage::Invalid);
    // An invalid message yields no files, not even the good ones, and a text that says why.
    QVERIFY(decoded.files.isEmpty());
    QVERIFY(!decoded.error.isEmpty());
}

ORBEL_TEST_MAIN(TstCommandLine)

#include "tst_commandline.moc"
