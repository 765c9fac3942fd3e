// Saving and opening native documents of 1,000 and 10,000 ideas: writing
// into memory, writing a file through the save path, reading back (probe,
// parse, document read, centring, repair) and the whole round trip. The
// documents come from a fixed seed, so runs compare.
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <map>
#include <memory>
#include <random>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;

namespace {

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Resident memory now and at its peak, in kilobytes (Linux).
std::pair<long, long> residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long now = 0;
    long peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return { now, peak };
}

const QStringList words = { "idea",   "map",     "plan",    "Gr\u00fcnde", "r\u00e9sum\u00e9", "essay",
                            "thesis", "source",  "note",    "\u00e9tude",  "chapter",          "draft",
                            "Stra\u00dfe", "point", "claim", "\u65e5\u672c", "review",          "outline" };

QString idText(int number)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 16, QLatin1Char('0'));
}

// A native file of a tree of ideas (each below one of the earlier ones),
// titles of one to six words, a body on one idea in ten and a cross link on
// one in twenty. Written as text: building it through the model's undoable
// operations would take longer than what is measured.
QByteArray generatedFile(int ideaCount)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> wordCount(1, 6);
    std::uniform_int_distribution<int> word(0, int(words.size()) - 1);
    std::uniform_real_distribution<double> coordinate(-20000, 20000);

    // Ideas are numbered from 1000, links from 1000000.
    QList<QPair<int, int>> links;
    for (int i = 1; i < ideaCount; ++i)
        links.append({ std::uniform_int_distribution<int>(0, i - 1)(random), i });
    for (int i = 19; i < ideaCount; i += 20)
        links.append({ i, std::uniform_int_distribution<int>(0, i - 1)(random) });
    QList<QStringList> neighbours(ideaCount);
    for (int l = 0; l < links.size(); ++l) {
        neighbours[links.at(l).first].append(idText(1000000 + l));
        neighbours[links.at(l).second].append(idText(1000000 + l));
    }

    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<Orbel version=\"1.19\" contentver=\"1.0.0\" author=\"\" title=\"Bench\" notes=\"\" tags=\"\" "
           "accessible=\"false\" categories=\"\" priority=\"0\" language=\"\" autosave=\"true\" locked=\"false\">\n"
        << "<Node id=\"" << idText(1) << "\" title=\"root\">\n<Node id=\"" << idText(2) << "\" title=\"document\">\n"
        << "<Canvas id=\"" << idText(3) << "\" title=\"canvas\"/>\n";
    for (int i = 0; i < ideaCount; ++i) {
        QStringList title;
        for (int w = wordCount(random); w > 0; --w)
            title.append(words.at(word(random)));
        out << "<Text id=\"" << idText(1000 + i) << "\" title=\"" << title.join(QLatin1Char(' '))
            << "\" linecolor=\"#000000\" neighbours=\"" << neighbours.at(i).join(QLatin1Char(','))
            << (i == 0 ? "\" iscentralidea=\"true" : "") << "\" x=\"" << coordinate(random) << "\" y=\""
            << coordinate(random) << "\" z=\"0\" matrix=\"id\">";
        if (i % 10 == 0)
            out << "<RTFText><![CDATA[<p>Body of idea " << i << ": " << title.join(QLatin1Char(' '))
                << "</p>]]></RTFText>";
        out << "</Text>\n";
    }
    for (int l = 0; l < links.size(); ++l) {
        out << "<Link id=\"" << idText(1000000 + l) << "\" title=\"\" neighbours=\""
            << idText(1000 + links.at(l).first) << ',' << idText(1000 + links.at(l).second) << "\" points=\"\""
            << (l >= ideaCount - 1 ? " isref=\"true\"" : "") << "/>\n";
    }
    out << "</Node>\n<Node id=\"" << idText(4) << "\" title=\"resources\"/>\n</Node>\n</Orbel>\n";
    out.flush();
    return text.toUtf8();
}

QByteArray saved(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("bench.vlod"), doc);
    return bytes;
}

std::unique_ptr<DocumentObj> opened(const QByteArray& bytes)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("bench.vlod"), target, false);
    return doc;
}

} // namespace

class BenchNative : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }

    void writeToMemory_data() { sizes(); }
    void writeToMemory()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QByteArray bytes;
        QBENCHMARK {
            bytes = saved(doc);
        }
        qInfo("%d ideas: %lld bytes", ideas, static_cast<long long>(bytes.size()));
    }

    void writeToFile_data() { sizes(); }
    void writeToFile()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.vlod"));
        XMLStreamDocExporter exporter;
        QBENCHMARK {
            exporter.exportToFile(path, doc);
        }
    }

    void read_data() { sizes(); }
    void read()
    {
        QFETCH(int, ideas);
        const QByteArray bytes = saved(document(ideas));
        QVERIFY(bytes.size() > ideas * 100);
        const long before = residentKilobytes().first;
        QBENCHMARK {
            auto doc = opened(bytes);
            const auto [now, peak] = residentKilobytes();
            qInfo("%d ideas open: %ld kB more resident (peak of the process %ld kB)", ideas, now - before, peak);
            doc.reset();
            flushDeferredDeletes();
        }
    }

    void roundTrip_data() { sizes(); }
    void roundTrip()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QBENCHMARK {
            auto copy = opened(saved(doc));
            copy.reset();
            flushDeferredDeletes();
        }
    }

    void cleanupTestCase()
    {
        m_documents.clear();
        flushDeferredDeletes();
    }

private:
    void sizes()
    {
        QTest::addColumn<int>("ideas");
        QTest::newRow("1k") << 1000;
        QTest::newRow("10k") << 10000;
    }

    DocumentObj* document(int ideas)
    {
        std::unique_ptr<DocumentObj>& doc = m_documents[ideas];
        if (!doc)
            doc = opened(generatedFile(ideas));
        return doc.get();
    }

    std::map<int, std::unique_ptr<DocumentObj>> m_documents;
};

ORBEL_TEST_GUILESS_MAIN(BenchNative)

#include "bench_native.moc"
