// SIGTERM (a log-out, a shutdown, a service manager) ends the real program
// at once and without a question, with every unsaved change kept in its
// autosave copy, which the next start offers back.
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;

namespace {

const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;
const QString newTitle = QStringLiteral("Kept over SIGTERM");

// The idea titles of a native file, read with a plain XML reader.
QStringList ideaTitles(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList titles;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Text"))
            titles.append(reader.attributes().value(QLatin1String("title")).toString());
    }
    return reader.hasError() ? QStringList() : titles;
}

} // namespace

class TstSigterm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unsavedChangeSurvivesSigterm();

private:
    // The id of the document window titled like the text, once viewable.
    QString windowOf(const QString& title, QProcess& orbel) const;

    OutsideDisplay m_display;
};

void TstSigterm::initTestCase()
{
    ORBEL_PREPARE_OUTSIDE(m_display, program, QStringList{ QStringLiteral("xdotool") });
}

QString TstSigterm::windowOf(const QString& title, QProcess& orbel) const
{
    QString id;
    const auto found = [&] {
        if (!m_display.hasWindowTitled(title))
            return false;
        const QStringList ids = m_display.windowsNamed(QRegularExpression::escape(title));
        id = ids.value(0);
        return !id.isEmpty();
    };
    if (!QTest::qWaitFor([&] { return found() || orbel.state() != QProcess::Running; }, startTimeoutMs))
        return {};
    return id;
}

void TstSigterm::unsavedChangeSurvivesSigterm()
{
    OutsideUser user;
    // Three ideas close together: the whole map fits the view, and an
    // idea's title editor shows at a size one can type into.
    const QString path = QDir(user.path("home")).filePath(QStringLiteral("kept.vlod"));
    QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/three-ideas.vlod"), path));
    QCOMPARE(ideaTitles(path).size(), 3);
    QVERIFY(!ideaTitles(path).contains(newTitle));

    std::unique_ptr<QProcess> orbel = user.start(program, m_display, { path });
    QVERIFY(orbel->waitForStarted());
    QString window = windowOf(QStringLiteral("kept.vlod - Orbel"), *orbel);
    QVERIFY2(!window.isEmpty(), orbel->readAllStandardError().constData());

    // A new idea, by keys alone: Return on the map starts a brainstorm.
    m_display.focus(window);
    m_display.keys({ QStringLiteral("Return") });
    m_display.type(newTitle);
    m_display.keys({ QStringLiteral("Return"), QStringLiteral("Escape") });
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("kept.vlod - Orbel *")), 30000);

    QElapsedTimer clock;
    clock.start();
    orbel->terminate();
    QVERIFY2(orbel->waitForFinished(5000), "the program did not end within 5 s of SIGTERM");
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(orbel->exitStatus(), QProcess::NormalExit);
    QVERIFY2(orbel->exitCode() == 0, orbel->readAllStandardError().constData());
    const QString autosave = path + QLatin1Char('~');
    QVERIFY2(ideaTitles(autosave).contains(newTitle), qPrintable(ideaTitles(autosave).join(QLatin1String(", "))));
    QVERIFY(!ideaTitles(path).contains(newTitle));

    // The next start offers the autosave copy; taking it gives the change
    // back, and saving writes it into the file.
    orbel = user.start(program, m_display, { path });
    QVERIFY(orbel->waitForStarted());
    const QString question = windowOf(QStringLiteral("Autosave File found"), *orbel);
    QVERIFY2(!question.isEmpty(), orbel->readAllStandardError().constData());
    m_display.focus(question);
    m_display.keys({ QStringLiteral("alt+y") });
    window = windowOf(QStringLiteral("kept.vlod - Orbel *"), *orbel);
    QVERIFY2(!window.isEmpty(), orbel->readAllStandardError().constData());
    m_display.focus(window);
    m_display.keys({ QStringLiteral("ctrl+s") });
    QTRY_VERIFY_WITH_TIMEOUT(ideaTitles(path).contains(newTitle), 30000);
    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(*orbel, &error), qPrintable(error));
}

ORBEL_TEST_MAIN(TstSigterm)

#include "tst_sigterm.moc"
