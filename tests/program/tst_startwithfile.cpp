// Starting the real program with a large file: no blank document is made
// for the moment of reading, and the document window shows its map laid out
// and fitted from its first picture on.
#include "tests/support/generatednativefile.h"
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;

namespace {

const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 180000;

// Whether a pixel belongs to an idea: the ideas are filled with clear
// colours, the page, the window and the text are white, grey or black.
bool isIdeaColour(QRgb pixel)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    return std::max({ r, g, b }) - std::min({ r, g, b }) > 40;
}

// The box around the ideas' pixels in the area; empty without any.
// The white canvas of the window in frame: below the ribbon, whose height
// follows the commands it shows, and above the status bar and the scroll
// bars. Empty when no canvas shows.
QRect canvasArea(const QImage& screen, const QRect& frame)
{
    const int x = frame.left() + 20;
    if (x < 0 || x >= screen.width())
        return {};
    const auto white = [&](int y) {
        const QRgb pixel = screen.pixel(x, y);
        return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 252;
    };
    const int last = std::min(frame.bottom() - 40, screen.height() - 20);
    for (int y = std::max(0, frame.top() + 40); y < last; ++y) {
        bool run = true;
        for (int k = 0; k < 20 && run; ++k)
            run = white(y + k);
        if (run)
            return QRect(QPoint(frame.left() + 6, y + 4), QPoint(frame.right() - 24, frame.bottom() - 40));
    }
    return {};
}

QRect ideaBounds(const QImage& screen, const QRect& area, const QRect& skipped = {})
{
    QRect bounds;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            if (isIdeaColour(line[x]) && !skipped.contains(x, y))
                bounds = bounds.united(QRect(x, y, 1, 1));
        }
    }
    return bounds;
}

// The generated map with its ideas a tenth as far apart: spread over 40,000
// units, it is larger than the smallest zoom fits into a window, and so could
// not show fitted. A user's map of 2,000 ideas is of the smaller size.
QByteArray drawnCloser(const QByteArray& bytes)
{
    static const QRegularExpression places(QStringLiteral("xyzv=\"([^\"]*)\""));
    QString text = QString::fromUtf8(bytes);
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = places.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QStringList layers = match.captured(1).split(QLatin1Char(';'));
        for (QString& layer : layers) {
            QStringList xyz = layer.split(QLatin1Char(','));
            for (qsizetype i = 0; i < std::min<qsizetype>(2, xyz.size()); ++i)
                xyz[i] = QString::number(xyz.at(i).toDouble() / 10);
            layer = xyz.join(QLatin1Char(','));
        }
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += QStringLiteral("xyzv=\"") + layers.join(QLatin1Char(';')) + QLatin1Char('"');
        done = match.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result.toUtf8();
}

} // namespace

class TstStartWithFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void largeFileShowsFittedWithoutABlankDocument();

private:
    OutsideDisplay m_display;
};

void TstStartWithFile::initTestCase()
{
    ORBEL_PREPARE_OUTSIDE(m_display, program, QStringList{ QStringLiteral("xdotool") });
}

namespace {

// Whether the window's top row (the quick tool bar) is drawn: not the black
// of the bare screen that a window just uncovered shows until it repaints.
bool topIsPainted(const QImage& screen, const QRect& frame)
{
    const int y = frame.top() + 8;
    if (y < 0 || y >= screen.height())
        return false;
    int light = 0;
    int samples = 0;
    for (int x = std::max(0, frame.left() + 4); x < std::min(screen.width(), frame.right() - 4); x += 8) {
        const QRgb pixel = screen.pixel(x, y);
        ++samples;
        if (qRed(pixel) > 150 && qGreen(pixel) > 150 && qBlue(pixel) > 150)
            ++light;
    }
    return samples > 0 && light * 4 >= samples * 3;
}

} // namespace

void TstStartWithFile::largeFileShowsFittedWithoutABlankDocument()
{
    OutsideUser user;
    const QString path = QDir(user.path("home")).filePath(QStringLiteral("large.vlod"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(drawnCloser(Orbel::Bench::generatedFile(2000)));
    file.close();

    std::unique_ptr<QProcess> orbel = user.start(program, m_display, { path });
    QVERIFY(orbel->waitForStarted());
    // Watched all along the start: a window named Document1, shown or not,
    // would be the blank document made for the moment of reading. The
    // first picture is the first in which the window is painted.
    const QString title = QStringLiteral("large\\.vlod - Orbel$");
    QImage first;
    QRect frame;
    QElapsedTimer clock;
    clock.start();
    while (first.isNull() && orbel->state() == QProcess::Running && clock.elapsed() < startTimeoutMs) {
        QVERIFY2(m_display.windowsNamed(QStringLiteral("Document1")).isEmpty(), "a blank document was made");
        const QString window = m_display.windowsNamed(title).value(0);
        if (window.isEmpty() || !m_display.hasWindowTitled(QStringLiteral("large.vlod - Orbel")))
            continue;
        // The splash screen may still cover the window's upper part, and
        // the part it leaves stays unpainted for a moment: such a picture
        // shows only a strip of the map.
        if (!m_display.viewableProgramWindows().isEmpty())
            continue;
        frame = m_display.geometry(window);
        const QImage screen = m_display.screen();
        if (Orbel::Test::isWindowPainted(screen, frame) && topIsPainted(screen, frame))
            first = screen;
    }
    QVERIFY2(!first.isNull(), orbel->readAllStandardError().constData());
    QVERIFY(first.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_startwithfile-first.png")));

    // The map, below the ribbon and above the status bar and the scroll
    // bars, fitted: all of it in the view, with room on every side, and in
    // its middle. At any larger scale, or while zooming towards the fit,
    // its ideas would run off the view's edges.
    const QRect map = canvasArea(first, frame);
    QVERIFY2(!map.isEmpty(), "the first picture of the window shows no canvas");
    // The mini map in the canvas's lower left corner, a fifth of its width
    // and height, shows the ideas small: it is not the map.
    const QRect miniMap(map.left() - 6, map.bottom() - map.height() / 5 - 8, map.width() / 5 + 12, map.height() / 5 + 16);
    const QRect ideas = ideaBounds(first, map, miniMap);
    const QString shown = QStringLiteral("ideas at %1,%2 %3x%4 in the view at %5,%6 %7x%8")
                              .arg(ideas.x())
                              .arg(ideas.y())
                              .arg(ideas.width())
                              .arg(ideas.height())
                              .arg(map.x())
                              .arg(map.y())
                              .arg(map.width())
                              .arg(map.height());
    QVERIFY2(!ideas.isEmpty(), "the first picture of the window shows no ideas");
    QVERIFY2(ideas.left() > map.left() + 2 && ideas.right() < map.right() - 2 && ideas.top() > map.top()
                 && ideas.bottom() < map.bottom() - 2,
             qPrintable(shown));
    QVERIFY2(std::abs(ideas.center().x() - map.center().x()) < map.width() / 10
                 && std::abs(ideas.center().y() - map.center().y()) < map.height() / 10,
             qPrintable(shown));
    // Nor is one made once the start has ended.
    QTRY_VERIFY_WITH_TIMEOUT(m_display.viewableProgramWindows().isEmpty(), startTimeoutMs);
    QVERIFY(m_display.windowsNamed(QStringLiteral("Document1")).isEmpty());
    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(*orbel, &error), qPrintable(error));
}

ORBEL_TEST_MAIN(TstStartWithFile)

#include "tst_startwithfile.moc"
