// The edit cache of the rich-text edit over a 1 MB text whose format changes
// every 50 characters: everything selected, then Shift+Right near the end
// (the cache walks the whole selection again). Baseline: Qt's own walk of
// the same selection by fragments, reading each fragment's character format.
// Printed: cache, baseline, ratio and the goal (<= 2), and once the walk
// character by character, which gives the same answer.
#include "editing/textedit/textedit.h"
#include "tests/support/benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

using Orbel::TextEditUI::TextEdit;

namespace {

constexpr int rounds = 15;
constexpr double goal = 2.0;
constexpr int textSize = 1024 * 1024;

// Paragraphs of about 1 KB, the format changing every 50 characters as in a
// long essay with emphasis, links and colours.
void fill(QTextDocument* document)
{
    QTextCursor cursor(document);
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog again. ");
    int written = 0;
    int run = 0;
    cursor.beginEditBlock();
    while (written < textSize) {
        QTextCharFormat format;
        format.setFontWeight(run % 3 == 0 ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run % 5 == 0);
        format.setForeground(run % 7 == 0 ? QColor(Qt::darkBlue) : QColor(Qt::black));
        cursor.insertText(words.left(50), format);
        written += 50;
        if (++run % 20 == 0) {
            cursor.insertBlock();
            ++written;
        }
    }
    cursor.endEditBlock();
}

int qtFragmentWalk(QTextDocument* document, int start, int end)
{
    int sink = 0;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            sink += format.fontWeight() + int(format.fontItalic());
        }
    }
    return sink;
}

} // namespace

class BenchEditCache : public QObject
{
    Q_OBJECT

private slots:
    void selectAllThenShiftRight();
};

void BenchEditCache::selectAllThenShiftRight()
{
    TextEdit edit;
    edit.resize(800, 600);
    fill(edit.document());
    const int end = edit.document()->characterCount() - 1;
    qint64 sink = 0;

    std::vector<double> cache;
    std::vector<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(0);
        cursor.setPosition(end - 10, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
        ORBEL_CALLGRIND_STOP("edit cache");
        cache.push_back(Orbel::Bench::elapsedMs(timer));

        timer.restart();
        sink += qtFragmentWalk(edit.document(), 0, end - 9);
        baseline.push_back(Orbel::Bench::elapsedMs(timer));
    }
    QCOMPARE(edit.editCache().bold, -1);
    QCOMPARE(edit.editCache().italic, -1);

    QElapsedTimer timer;
    timer.start();
    const Orbel::TextEditUI::EditFormatCache slow =
        Orbel::TextEditUI::selectionFormatByCharacter(edit.document(), 0, end - 9);
    const double characterMs = Orbel::Bench::elapsedMs(timer);
    QCOMPARE(slow.bold, edit.editCache().bold);

    const double cacheMs = Orbel::Bench::median(cache);
    const double baselineMs = Orbel::Bench::median(baseline);
    const double ratio = baselineMs > 0.0 ? cacheMs / baselineMs : 0.0;
    qInfo("edit cache after Shift+Right over a 1 MB selection: %.2f ms; baseline (Qt's walk by fragments) %.2f ms; "
          "ratio %.2f (goal <= %.1f) %s",
          cacheMs, baselineMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
    qInfo("the same selection read character by character: %.2f ms (%.1f times the fragment walk)", characterMs,
          cacheMs > 0.0 ? characterMs / cacheMs : 0.0);
    QVERIFY(sink >= 0);

    QBENCHMARK {
        edit.updateEditCache();
    }
}

QTEST_MAIN(BenchEditCache)
#include "bench_editcache.moc"
