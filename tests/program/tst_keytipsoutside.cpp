// Key tips in the real program on an X server, driven by xdotool's keys as a
// user types them: Alt shows the tips, the quick tool bar's Undo tip takes
// a new idea back, and the Help page's tips reach the About box. Pictures of
// the tips are kept in keytips-artefacts/ beside the test for a person to
// look at.
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QProcess>
#include <QTest>

#include <memory>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;
using Orbel::Test::keepPicture;

namespace {

const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;

} // namespace

class TstKeyTipsOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tipsUndoAndReachAbout();

private:
    OutsideDisplay m_display;
};

void TstKeyTipsOutside::initTestCase()
{
    ORBEL_PREPARE_OUTSIDE(m_display, program, QStringList{ QStringLiteral("xdotool") });
}

void TstKeyTipsOutside::tipsUndoAndReachAbout()
{
    OutsideUser user;
    const QString path = user.copyIntoHome(
        Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/three-ideas.vlod"), QStringLiteral("tips.vlod"));
    QVERIFY(!path.isEmpty());

    std::unique_ptr<QProcess> orbel = user.start(program, m_display, { path });
    QVERIFY(orbel->waitForStarted());
    const QString window = m_display.waitForWindow(QStringLiteral("tips.vlod - Orbel"), *orbel, startTimeoutMs);
    QVERIFY2(!window.isEmpty(), orbel->readAllStandardError().constData());

    // A new idea, by keys alone: Return on the map starts a brainstorm.
    m_display.focus(window);
    m_display.keys({ QStringLiteral("Return") });
    m_display.type(QStringLiteral("Taken back by its key tip"));
    m_display.keys({ QStringLiteral("Return"), QStringLiteral("Escape") });
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("tips.vlod - Orbel *")), 30000);

    // Alt shows the first level: the quick tool bar's numbers, the tabs'
    // letters and the status bar's.
    QImage before = m_display.screen();
    m_display.keys({ QStringLiteral("alt") });
    QImage shown = m_display.changedScreen(before);
    QVERIFY(!shown.isNull());
    keepPicture(shown, QStringLiteral("keytips-artefacts"), QStringLiteral("first-level"));
    // The quick tool bar: Home 1, Save 2, Snapshot 3, Autosave 4, Undo 5. The new
    // idea is two steps, its title and itself: Undo twice takes it back
    // to the document as it was saved.
    m_display.keys({ QStringLiteral("5") });
    before = m_display.screen();
    m_display.keys({ QStringLiteral("alt") });
    QVERIFY(!m_display.changedScreen(before).isNull());
    m_display.keys({ QStringLiteral("5") });
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.hasWindowTitled(QStringLiteral("tips.vlod - Orbel *")), 30000);
    QVERIFY(m_display.hasWindowTitled(QStringLiteral("tips.vlod - Orbel")));

    // The Help tab's letter collides with Export's: both take a second
    // one, "EX" and "EH". Its page's level, then About.
    before = m_display.screen();
    m_display.keys({ QStringLiteral("alt") });
    QVERIFY(!m_display.changedScreen(before).isNull());
    before = m_display.screen();
    m_display.keys({ QStringLiteral("e") });
    keepPicture(m_display.changedScreen(before), QStringLiteral("keytips-artefacts"), QStringLiteral("after-e"));
    before = m_display.screen();
    m_display.keys({ QStringLiteral("h") });
    shown = m_display.changedScreen(before);
    keepPicture(shown, QStringLiteral("keytips-artefacts"), QStringLiteral("help-level"));
    m_display.keys({ QStringLiteral("a") });
    const QString about = m_display.waitForWindow(QStringLiteral("About Orbel"), *orbel, startTimeoutMs);
    QVERIFY2(!about.isEmpty(), orbel->readAllStandardError().constData());
    keepPicture(m_display.screen(), QStringLiteral("keytips-artefacts"), QStringLiteral("about"));
    m_display.focus(about);
    m_display.keys({ QStringLiteral("Return") });
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.hasWindowTitled(QStringLiteral("About Orbel")), 10000);

    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(*orbel, &error), qPrintable(error));
}

ORBEL_TEST_MAIN(TstKeyTipsOutside)

#include "tst_keytipsoutside.moc"
