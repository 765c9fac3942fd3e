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
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace Orbel::Document;
using Orbel::Bench::generatedFile;
using Orbel::Bench::openedNative;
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

QByteArray saved(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("bench.vlod"), doc);
    return bytes;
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
            auto doc = openedNative(bytes);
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
            auto copy = openedNative(saved(doc));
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
            doc = openedNative(generatedFile(ideas));
        return doc.get();
    }

    std::map<int, std::unique_ptr<DocumentObj>> m_documents;
};

ORBEL_TEST_GUILESS_MAIN(BenchNative)

#include "bench_native.moc"
