// The contents of a large map and a long animation, each beside its
// baseline in the same run; printed: time, baseline, ratio and goal.
// - The table-of-contents view of a 10,000-idea map (bodies on every idea)
//   made and shown, against the rebuild of its model alone (goal <= 1.5).
// - Retitling one listed idea: the model reads the view makes, against the
//   reads of repainting that one row (goal <= 10).
// - A 200-frame 1000 x 1000 GIF: its first frame shown in the image editor,
//   against Qt's image reader reading that frame (goal <= 1.5); the memory
//   the editor holds while it plays all frames, against four frames' worth
//   (goal <= 1).
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "editing/docui/ideaimageedit.h"
#include "editing/docui/ideatocview.h"
#include "editing/docui/ideaviewsupport.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/models/ideatocmodel.h"
#include "model/style/tocstyle.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QIdentityProxyModel>
#include <QImageReader>
#include <QTableView>
#include <QTest>

#include <memory>
#include <vector>

using Orbel::DocUI::IdeaImageEdit;
using Orbel::DocUI::IdeaTOCView;

namespace {

constexpr int rounds = 7;

// Only prints: a missed goal reads MISSED in the output and does not fail the test. Both figures
// must share one unit, as 30 ms against 24 ms gives 1.25 and meets a goal of 1.5.
void report(const char* what, double value, const char* unit, const char* baselineText, double baseline,
            double goal)
{
    // A baseline of zero gives the ratio 0 instead of a division by zero, and 0 then prints as
    // met.
    const double ratio = baseline > 0.0 ? value / baseline : 0.0;
    qInfo("%s: %.2f %s; baseline (%s) %.2f %s; ratio %.2f (goal <= %.1f) %s", what, value, unit, baselineText,
          baseline, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// Counts the reads a view makes of its model.
class CountingProxy : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Mutable because data() is const. It counts from construction on, so it has to be zeroed
    // right before the step to be measured.
    mutable long reads = 0;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Each role asked of a cell is a read of its own; header texts, flags and row counts do
        // not pass through here.
        ++reads;
        return QIdentityProxyModel::data(index, role);
    }
};

// The resident memory of the process in KiB.
long residentKiB()
{
    // Where this file cannot be opened, or has no VmRSS line, the result is 0, and so is the
    // difference between two such samples.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A GIF of frames width x height on four colours, a bar moving down the
// picture, LZW-compressed as GIF writers do; 40 ms a frame, looping.
class GifWriter
{
public:
    // Restarts m_out, so one writer can make several animations in turn. Each frame holds the full
    // picture, compressed with a fresh code table, so no frame leans on the one before.
    QByteArray animation(int width, int height, int frames)
    {
        m_out = QByteArrayLiteral("GIF89a");
        word(width);
        word(height);
        m_out.append(char(0x91)); // global table of 4 colours
        m_out.append(char(0));
        m_out.append(char(0));
        const unsigned char colours[] = { 255, 255, 255, 70, 130, 180, 200, 60, 40, 20, 20, 20 };
        m_out.append(reinterpret_cast<const char*>(colours), sizeof colours);
        m_out.append(QByteArray::fromHex("21ff0b"));
        m_out.append("NETSCAPE2.0");
        m_out.append(QByteArray::fromHex("0301000000"));
        std::vector<unsigned char> pixels(std::size_t(width) * height);
        for (int frame = 0; frame < frames; ++frame) {
            // Spreads the bar's travel over the frames: with height 1000 and 200 frames, frame 0
            // puts its top at 0, frame 100 at 452 and frame 199 at 900. The max() keeps a single
            // frame from dividing by zero.
            const int top = (frame * (height - 100) / std::max(1, frames - 1));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[std::size_t(y) * width + x] =
                        (y >= top && y < top + 100) ? 1 : ((x / 50 + y / 50) % 2 ? 2 : 0);
            m_out.append(QByteArray::fromHex("21f90400"));
            word(4);
            m_out.append(char(0));
            m_out.append(char(0));
            m_out.append(char(0x2c));
            word(0);
            word(0);
            word(width);
            word(height);
            m_out.append(char(0));
            m_out.append(char(2)); // minimum code size
            compress(pixels);
            m_out.append(char(0));
        }
        m_out.append(char(0x3b));
        return m_out;
    }

private:
    void word(int value)
    {
        m_out.append(char(value & 0xff));
        m_out.append(char((value >> 8) & 0xff));
    }
    // Packs codes of m_codeSize bits into bytes, lowest bits first. At most 7 bits wait between
    // calls and a code has at most 12, so m_bits cannot overflow. The 3-bit codes 4, 1 and 6 make
    // 4 + 8 + 384 = 396: byte 0x8c goes out and one bit waits.
    void putCode(int code)
    {
        m_bits |= quint32(code) << m_bitCount;
        m_bitCount += m_codeSize;
        while (m_bitCount >= 8) {
            m_block.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_bitCount -= 8;
            if (m_block.size() == 255)
                flushBlock();
        }
    }
    // Writes the waiting bytes as one block led by its length, which is a single byte, hence the
    // limit of 255. An empty block is skipped because a length of 0 ends the frame's data, and
    // animation() writes that itself.
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    // The prefix is the code of the longest run already in the table. When the next pixel makes an
    // unknown run, the prefix goes out and the longer run gets the next code. Pixels 1, 1, 1, 1
    // send the clear code, 1, then 6, the code just given to the pair 1, 1. The pixels must not be
    // empty.
    void compress(const std::vector<unsigned char>& pixels)
    {
        const int clear = 4;
        const int end = 5;
        QHash<quint32, int> table;
        m_codeSize = 3;
        int next = 6;
        m_bits = 0;
        m_bitCount = 0;
        putCode(clear);
        int prefix = pixels.front();
        for (std::size_t at = 1; at < pixels.size(); ++at) {
            const quint32 key = (quint32(prefix) << 8) | pixels[at];
            const auto found = table.constFind(key);
            if (found != table.cend()) {
                prefix = found.value();
                continue;
            }
            putCode(prefix);
            if (next < 4096) {
                table.insert(key, next++);
                // A decoder builds its table one entry behind, so the width grows one entry late:
                // adding code 7 brings next to 8 and keeps 3 bits, adding code 8 brings it to 9
                // and switches to 4.
                if (next > (1 << m_codeSize) && m_codeSize < 12)
                    ++m_codeSize;
            } else {
                // All 4096 codes are taken. The clear code must go out at the old width, before
                // m_codeSize drops to 3, because the decoder changes width only after reading it.
                putCode(clear);
                table.clear();
                next = 6;
                m_codeSize = 3;
            }
            prefix = pixels[at];
        }
        putCode(prefix);
        putCode(end);
        if (m_bitCount > 0)
            m_block.append(char(m_bits & 0xff));
        flushBlock();
    }

    QByteArray m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_bitCount = 0;
    int m_codeSize = 3;
};

} // namespace

// Qt Test runs the test slots in the order declared, between initTestCase and cleanupTestCase.
// Their checks guard the setup and the validity of a measurement, not the goals.
class BenchIdeaViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void contentsOfALargeMap();
    void longAnimation();
};

void BenchIdeaViews::initTestCase()
{
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    Orbel::Document::TOCStyle::setShowWordCountEnabled(true);
}

void BenchIdeaViews::cleanupTestCase()
{
    // Objects waiting for deletion go first, so that no destructor runs after the singletons are
    // gone.
    Orbel::Bench::flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void BenchIdeaViews::contentsOfALargeMap()
{
    const int count = Orbel::Bench::ideaCount(10000);
    Orbel::Test::GeneratedMap map(QStringLiteral("bushy"), count, Orbel::Test::GeneratedMap::Content::EveryBody);
    QVERIFY(map.isComplete());
    Orbel::Document::IdeaNode* toc = map.root()->addSubSectionIdea(0, 4);
    QVERIFY(toc);

    std::vector<double> made;
    std::vector<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        {
            // Only rebuild() is timed: the model is constructed before the clock starts and
            // destroyed after it is read.
            Orbel::Document::IdeaTOCModel model(toc, 0);
            timer.start();
            model.rebuild();
            baseline.push_back(Orbel::Bench::elapsedMs(timer));
        }
        timer.restart();
        {
            // Construction, sizing, showing and the event pass that follows all count; destruction
            // does not, as the time is taken inside the scope.
            IdeaTOCView view(nullptr, toc, nullptr, true, 0);
            view.resize(900, 700);
            view.show();
            QCoreApplication::processEvents();
            made.push_back(Orbel::Bench::elapsedMs(timer));
        }
        Orbel::Bench::flushDeferredDeletes();
    }
    const int rows = Orbel::Document::IdeaTOCModel(toc, 0).rowCount();
    qInfo("contents of %d ideas: %d rows", count, rows);
    report("the contents view made and shown", Orbel::Bench::median(made), "ms", "the model's rebuild alone",
           Orbel::Bench::median(baseline), 1.5);

    IdeaTOCView view(nullptr, toc, nullptr, true, 0);
    auto* table = view.findChild<QTableView*>();
    // Declared after the view and so destroyed before it. An identity proxy keeps rows and columns
    // as they are, so the table shows the same cells while its reads are counted.
    CountingProxy proxy;
    proxy.setSourceModel(view.model());
    table->setModel(&proxy);
    // The columns are fitted through the counting model too.
    Orbel::DocUI::fitColumnsToContents(table);
    view.resize(900, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    Orbel::Document::IdeaNode* listed = Orbel::Document::ideaNodeCast(toc->siblingById(view.model()->ideaId(1)));
    QVERIFY(listed);
    proxy.reads = 0;
    // Marks only row 1 for painting, from its first to its last column; the event pass then paints
    // it and yields the baseline reads.
    table->viewport()->update(table->visualRect(proxy.index(1, 0)).united(
        table->visualRect(proxy.index(1, proxy.columnCount() - 1))));
    QCoreApplication::processEvents();
    // At least 1, so that the ratio has a divisor. If the row takes 40 reads, a retitle may take
    // up to 400.
    const long rowReads = std::max(1L, proxy.reads);
    proxy.reads = 0;
    listed->setTitle(listed->title() + QStringLiteral(" retitled"));
    QCoreApplication::processEvents();
    report("the model reads of one retitle", double(proxy.reads), "reads", "repainting the row",
           double(rowReads), 10.0);
}

void BenchIdeaViews::longAnimation()
{
    GifWriter writer;
    const QByteArray gif = writer.animation(1000, 1000, 200);
    qInfo("a 200-frame 1000 x 1000 GIF of %lld bytes", qlonglong(gif.size()));
    Orbel::Document::DocumentObj document;
    document.createDefaultNodes();
    document.setState(Orbel::Document::Node::Active);
    Orbel::Test::GeneratedMap map(QStringLiteral("wide"), 2, Orbel::Test::GeneratedMap::Content::TitlesOnly);
    Orbel::Document::IdeaNode* idea = map.root()->addSubSectionIdea(0, 128);
    QVERIFY(idea);
    idea->setMovie(gif);

    std::vector<double> shown;
    std::vector<double> baseline;
    IdeaImageEdit editor(nullptr, idea, nullptr, false, true, false, 0);
    editor.resize(800, 700);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        editor.onIdeaNodeMovieChanged(idea->id(), gif);
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("first frame shown");
        QVERIFY(!editor.currentPicture().isNull());
        shown.push_back(Orbel::Bench::elapsedMs(timer));
        timer.restart();
        ORBEL_CALLGRIND_START();
        // The buffer and reader are made anew inside the timing, so no decoded state carries over
        // between rounds, and a single read() returns just the first picture.
        QBuffer buffer;
        buffer.setData(gif);
        QImageReader reader(&buffer);
        const QImage first = reader.read();
        ORBEL_CALLGRIND_STOP("first frame read");
        QVERIFY(!first.isNull());
        baseline.push_back(Orbel::Bench::elapsedMs(timer));
    }
    report("the first frame of the animation shown", Orbel::Bench::median(shown), "ms",
           "the image reader's first frame", Orbel::Bench::median(baseline), 1.5);

    // Taken with the first frame already shown, so only growth during playing counts. The peak
    // starts from the same value, so the difference cannot be negative.
    const long before = residentKiB();
    long most = before;
    QElapsedTimer playing;
    playing.start();
    for (int frame = 0; frame < 200; ++frame) {
        editor.nextFrame();
        QCoreApplication::processEvents();
        most = std::max(most, residentKiB());
    }
    qInfo("200 frames played in %.0f ms", Orbel::Bench::elapsedMs(playing));
    // 1000 x 1000 pixels of 4 bytes are 3906.25 KiB, which makes the allowance of four frames
    // 15625 KiB.
    const double frameKiB = 1000.0 * 1000.0 * 4.0 / 1024.0;
    report("the memory added while playing", double(most - before), "KiB", "four frames", 4.0 * frameKiB, 1.0);
}

QTEST_MAIN(BenchIdeaViews)
#include "bench_ideaviews.moc"
