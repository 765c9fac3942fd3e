// Patches of long rich texts, as the shared text documents make one (forward
// and back) for every edit. bench_diffpatch.js times the published library on
// the same texts; both print a digest of each patch text to compare them by.

#include "platform/diffpatch/diffmatchpatch.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

using Orbel::DiffPatch::DiffMatchPatch;
using Orbel::DiffPatch::PatchList;

namespace {

// A small seeded generator (mulberry32) that is easy to repeat exactly in
// JavaScript.
class Random
{
public:
    explicit Random(quint32 seed)
        : m_state(seed)
    {
    }

    // 0 ... n - 1, as floor(random() * n) gives it in JavaScript.
    qsizetype bounded(qsizetype n) { return qsizetype((quint64(next()) * quint64(n)) >> 32); }

private:
    quint32 next()
    {
        m_state += 0x6D2B79F5u;
        quint32 t = m_state;
        t = (t ^ (t >> 15)) * (t | 1u);
        t ^= t + (t ^ (t >> 7)) * (t | 61u);
        return t ^ (t >> 14);
    }

    quint32 m_state;
};

const QStringList& words()
{
    static const QStringList list = QString::fromUtf8(
        "the of and a to in idea map branch topic note link with text colour layout is for on "
        "that this are by more some first second last caf\u00e9 na\u00efve &amp; 50% "
        "&lt;draft&gt; plan review meeting, today. Tuesday: budget (new) \u201cquoted\u201d")
        .split(u' ');
    return list;
}

// Words and blanks, exactly length units long.
QString wordsOf(Random& random, qsizetype length)
{
    QString text;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += u' ';
        text += words().at(random.bounded(words().size()));
    }
    text.truncate(length);
    return text;
}

// HTML as the rich-text editor writes it: a head, then one paragraph a line,
// some words in bold, until the text is at least size units long.
QString htmlText(Random& random, qsizetype size)
{
    QString text = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n</style></head>"
        "<body style=\" font-family:'Sans Serif'; font-size:9pt; font-weight:400; font-style:normal;\">\n");
    const QString footer = QStringLiteral("</body></html>");
    while (text.size() + footer.size() < size) {
        text += QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                               "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">");
        const qsizetype count = 5 + random.bounded(80);
        for (qsizetype i = 0; i < count; ++i) {
            if (i != 0)
                text += u' ';
            const QString& word = words().at(random.bounded(words().size()));
            if (random.bounded(15) == 0)
                text += QStringLiteral("<span style=\" font-weight:700;\">") + word + QStringLiteral("</span>");
            else
                text += word;
        }
        text += QStringLiteral("</p>\n");
    }
    return text + footer;
}

// count edits of up to 20 units at random places: insertions, deletions
// and replacements, made from the end so that each place stays where it was drawn.
QString scatterEdits(const QString& text, Random& random, int count)
{
    QList<qsizetype> places;
    for (int i = 0; i < count; ++i)
        places.append(random.bounded(text.size()));
    std::sort(places.begin(), places.end(), std::greater<>());
    QString edited = text;
    for (const qsizetype at : std::as_const(places)) {
        const qsizetype kind = random.bounded(3);
        const qsizetype length = 1 + random.bounded(20);
        if (kind == 0) {
            edited.insert(at, wordsOf(random, length));
        } else if (kind == 1) {
            edited.remove(at, length);
        } else {
            edited.remove(at, length);
            edited.insert(at, wordsOf(random, 1 + random.bounded(20)));
        }
    }
    return edited;
}

struct Case
{
    QString text1;
    QString text2;
    double timeout;
};

Case oneCharacter(quint32 seed, qsizetype size)
{
    Random random(seed);
    const QString text = htmlText(random, size);
    QString edited = text;
    edited.insert(text.size() / 2, u'x');
    return { text, edited, DiffMatchPatch::Settings().diffTimeout };
}

Case replacement(quint32 seed, qsizetype size)
{
    Random random(seed);
    const QString text = htmlText(random, size);
    QString edited = text;
    edited.replace(text.size() / 2 - 50, 100, wordsOf(random, 100));
    return { text, edited, DiffMatchPatch::Settings().diffTimeout };
}

Case scattered(quint32 seed, qsizetype size)
{
    Random random(seed);
    const QString text = htmlText(random, size);
    return { text, scatterEdits(text, random, 300), 0.0 };
}

DiffMatchPatch kit(double timeout)
{
    DiffMatchPatch::Settings settings;
    settings.diffTimeout = timeout;
    return DiffMatchPatch(settings);
}

// FNV-1a over the UTF-16 units, as the JavaScript side computes it.
quint32 digest(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

void report(const char* what, const QString& patchText)
{
    qInfo("%s: patch text of %lld units, digest %08x", what, qlonglong(patchText.size()), digest(patchText));
}

} // namespace

class BenchDiffPatch : public QObject
{
    Q_OBJECT

private slots:
    void patchMake_data()
    {
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<double>("timeout");
        const auto add = [](const char* name, const Case& c) {
            QTest::newRow(name) << c.text1 << c.text2 << c.timeout;
        };
        add("1 MB, one character inserted", oneCharacter(1, 1'000'000));
        add("1 MB, 100 characters replaced", replacement(2, 1'000'000));
        add("50 KB, one character inserted", oneCharacter(3, 50'000));
        add("1 MB, 300 edits, no time-out", scattered(4, 1'000'000));
    }
    void patchMake()
    {
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(double, timeout);
        const DiffMatchPatch dmp = kit(timeout);
        QBENCHMARK {
            const PatchList patches = dmp.patch_make(text1, text2);
            Q_UNUSED(patches)
        }
    }

    // Outside the timing: the patches do their work, and their digests are
    // there to be compared with the published library's.
    void patchesFit_data() { patchMake_data(); }
    void patchesFit()
    {
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(double, timeout);
        const DiffMatchPatch dmp = kit(timeout);
        const PatchList patches = dmp.patch_make(text1, text2);
        const auto applied = dmp.patch_apply(patches, text1);
        QVERIFY(applied.text == text2);
        QVERIFY(!applied.applied.contains(false));
        report(QTest::currentDataTag(), dmp.patch_toText(patches));
    }

    void patchApply()
    {
        const Case c = scattered(4, 1'000'000);
        const DiffMatchPatch dmp = kit(c.timeout);
        const PatchList patches = dmp.patch_make(c.text1, c.text2);
        Orbel::DiffPatch::PatchApplyResult result;
        QBENCHMARK {
            result = dmp.patch_apply(patches, c.text1);
        }
        QVERIFY(result.text == c.text2);
        QCOMPARE(result.applied, QList<bool>(patches.size(), true));
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchDiffPatch)
#include "bench_diffpatch.moc"
