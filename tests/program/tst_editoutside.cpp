// The Home page's Edit commands in the real program on an X server, driven
// by xdotool's keys as a user types them: Ctrl+A selects the map, Ctrl+C
// gives other programs (xclip) its titles, Delete takes the selection away
// in one step and Ctrl+Z gives it back. Pictures of the Home page with
// nothing selected and with the map selected are kept in
// editoutside-artefacts/ beside the test for a person to look at.
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;
using Orbel::Test::keepPicture;

namespace {

const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;

} // namespace

class TstEditOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selectCopyDeleteUndo();

private:
    OutsideDisplay m_display;
};

void TstEditOutside::initTestCase()
{
    ORBEL_PREPARE_OUTSIDE(m_display, program, (QStringList{ QStringLiteral("xdotool"), QStringLiteral("xclip") }));
}

void TstEditOutside::selectCopyDeleteUndo()
{
    OutsideUser user;
    const QString path = user.copyIntoHome(
        Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/three-ideas.vlod"), QStringLiteral("edit.vlod"));
    QVERIFY(!path.isEmpty());

    std::unique_ptr<QProcess> orbel = user.start(program, m_display, { path });
    QVERIFY(orbel->waitForStarted());
    const QString title = QStringLiteral("edit.vlod - Orbel");
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(title) || orbel->state() != QProcess::Running, startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());
    const QString window = m_display.windowsNamed(QRegularExpression::escape(title)).value(0);
    QVERIFY(!window.isEmpty());
    const QRect frame = m_display.geometry(window);
    QTRY_VERIFY_WITH_TIMEOUT(Orbel::Test::isWindowPainted(m_display.screen(), frame), 30000);
    keepPicture(m_display.screen().copy(frame), QStringLiteral("editoutside-artefacts"), QStringLiteral("home-nothing-selected"));

    m_display.focus(window);
    QImage before = m_display.screen();
    m_display.keys({ QStringLiteral("ctrl+a") });
    const QImage selected = m_display.changedScreen(before);
    QVERIFY(!selected.isNull());
    keepPicture(selected.copy(frame), QStringLiteral("editoutside-artefacts"), QStringLiteral("home-map-selected"));

    // Another program reads what Ctrl+C copied.
    m_display.keys({ QStringLiteral("ctrl+c") });
    QString copied;
    QTRY_VERIFY_WITH_TIMEOUT((copied = QString::fromUtf8(m_display.run(
                                  QStringLiteral("xclip"),
                                  { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })))
                                 .contains(QLatin1String("chapter outline note")),
                             10000);
    QVERIFY2(copied.contains(QLatin1String("note draft source idea")), qPrintable(copied));

    // Delete is one step: the title marks the change, and Ctrl+Z takes the
    // document back to what was saved.
    before = m_display.screen();
    m_display.keys({ QStringLiteral("Delete") });
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("edit.vlod - Orbel *")), 30000);
    QVERIFY(!m_display.changedScreen(before).isNull());
    m_display.keys({ QStringLiteral("ctrl+z") });
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.hasWindowTitled(QStringLiteral("edit.vlod - Orbel *")), 30000);
    QVERIFY(m_display.hasWindowTitled(title));

    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(*orbel, &error), qPrintable(error));
}

ORBEL_TEST_MAIN(TstEditOutside)

#include "tst_editoutside.moc"
