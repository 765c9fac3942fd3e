// Ctrl+V on a map in a real window on an X server (Xvfb), the clipboard
// filled from outside by xclip as another program fills it: a PNG picture,
// a desktop SVG drawing as image/svg+xml, a browser's HTML fragment with an
// embedded picture and two lines of text. Each paste makes the expected
// ideas, one undo takes each away again, and a screenshot of each is kept
// beside the test.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTest>

#include <memory>

using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::Test::onXcb;

namespace {

const char* const adwaitaSvg = "/usr/share/icons/Adwaita/scalable/actions/edit-copy-symbolic.svg";

} // namespace

class TestMapPasteXvfb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ViewFixture> m_fixture;

    void offer(const QString& type, const QByteArray& bytes)
    {
        QVERIFY(Orbel::Test::clipboardFromOutside(bytes, type));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->mimeData()
                                     && QApplication::clipboard()->mimeData()->formats().contains(type),
                                 10000);
    }

private slots:
    void initTestCase()
    {
        if (!onXcb())
            return;
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
        m_fixture->view()->window()->setWindowTitle(QStringLiteral("Map"));
        m_fixture->view()->window()->move(0, 0);
        m_fixture->view()->activateWindow();
        QTRY_VERIFY(m_fixture->view()->isActiveWindow());
    }
    void cleanupTestCase()
    {
        if (!onXcb())
            return;
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Headless: the same test again on an X server of its own.
    void underAnXServer()
    {
        Orbel::Test::passesUnderXServer(QStringLiteral("tst_mappaste_xvfb"), { "TestMapPasteXvfb::ctrlV(" },
                                        { QStringLiteral("xclip") });
    }

    void ctrlV_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("newIdeas");

        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QTest::newRow("a PNG picture") << "image/png" << png << 1;

        QFile svg(QString::fromLatin1(adwaitaSvg));
        if (svg.open(QIODevice::ReadOnly))
            QTest::newRow("an Adwaita drawing") << "image/svg+xml" << svg.readAll() << 1;

        const QByteArray html = "<html><body><!--StartFragment--><img alt=\"Cyan\" src=\"data:image/png;base64,"
                                + png.toBase64() + "\"><!--EndFragment--></body></html>";
        QTest::newRow("a browser's HTML fragment") << "text/html" << html << 1;
        QTest::newRow("two lines of text") << "text/plain" << QByteArray("First line\nSecond line") << 1;
    }
    void ctrlV()
    {
        if (!onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(int, newIdeas);
        offer(type, bytes);
        m_fixture->clearHistory();
        const int before = int(m_fixture->ideas().size());

        QTest::keyClick(m_fixture->viewport(), Qt::Key_V, Qt::ControlModifier);
        // Several lines ask whether they become one idea per line; No
        // keeps them together in one idea.
        if (type == QLatin1String("text/plain")) {
            QTRY_VERIFY(Orbel::Test::shownMessageBox());
            QVERIFY(Orbel::Test::clickMessageBoxButton(QMessageBox::No));
        }
        QTRY_COMPARE(int(m_fixture->ideas().size()), before + newIdeas);
        QCOMPARE(m_fixture->stack()->count(), 1);

        // The new ideas' items shown, the map repainted before the picture.
        QTRY_COMPARE(m_fixture->canvas()->ideaItemCount(), before + newIdeas);
        QCoreApplication::processEvents();
        m_fixture->viewport()->repaint();
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString screenshot =
            QCoreApplication::applicationDirPath() + QStringLiteral("/tst_mappaste_xvfb_%1.png").arg(name);
        QVERIFY(m_fixture->view()->screen()->grabWindow(0).save(screenshot));

        m_fixture->stack()->undo();
        QCOMPARE(int(m_fixture->ideas().size()), before);
    }
};

ORBEL_TEST_MAIN(TestMapPasteXvfb)
#include "tst_mappaste_xvfb.moc"
