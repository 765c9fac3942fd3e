// Saving and opening documents of 1,000, 10,000 and 50,000 ideas in the zipped form:
// the native text split into parts and written as zip entries, and the
// archive read, merged and read by the native reader. The documents come
// from the native benchmark's fixed seed, so runs compare, with every
// title's fit stored as in a document made in the program.
#include "bench/format/benchmeasure.h"
#include "core/util/exception.h"
#include "format/importerfactory.h"
#include "format/xmldocimporter.h"
#include "format/xmldocxexporter.h"
#include "format/xmldocximporter.h"
#include "format/xmlstreamdocexporter.h"
#include "format/xmlsplitmerge.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>


#include <map>
#include <memory>

using namespace Orbel::Document;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::generatedFile;
using Orbel::Bench::linearGoal;
using Orbel::Bench::processorMilliseconds;
using Orbel::Bench::reportRow;
using Orbel::Bench::programMadeDocument;
using Orbel::Persistence::XMLDocXExporter;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::Persistence::XMLStreamDocExporter;
using Orbel::UIUtil::XMLSplitMerge;

using Orbel::Bench::Usage;
using Orbel::Bench::usage;

namespace {

// Goals at 10,000 ideas in milliseconds; other sizes scale linearly.
constexpr double saveGoal = 300;
// Scaled by linearGoal, this gives 60 ms for 1,000 ideas and 3,000 ms for 50,000.
constexpr double openGoal = 600;

QByteArray saved(DocumentObj* doc)
{
    XMLDocXExporter exporter;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("bench.vlodx"), doc);
    return bytes;
}

// With every layer, as the zipped form writes it.
QByteArray savedNative(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    // Has to be set before the export. Otherwise the two reads that open() compares might not be
    // of the same content.
    exporter.layersEnabled = true;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("bench.vlod"), doc);
    return bytes;
}

// The caller owns the document. Callers reset it and then flush the deferred deletes, so that the
// next timing does not pay for its destruction. An exception from the import is not caught here;
// the unique_ptr then frees the document on the way out.
std::unique_ptr<DocumentObj> opened(const QByteArray& bytes)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocXImporter importer;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("bench.vlodx"), target, false);
    return doc;
}

} // namespace

// Each test runs once per size row. The tests save, open and openFile share the cached documents,
// so they must leave them unedited: a change made by one would alter the input of those after it.
class BenchZipped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }

    void splitAndMerge_data() { sizes(); }
    // Works on the text alone, with no document or archive, so the cost of splitting and merging
    // can be seen apart from the rest of a zipped save or open. Parts and result are new in each
    // iteration.
    void splitAndMerge()
    {
        QFETCH(int, ideas);
        const QByteArray xml = generatedFile(ideas);
        QBENCHMARK {
            const double processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            XMLSplitMerge::DocumentPartMap parts;
            QVERIFY(XMLSplitMerge::split(xml, parts, -1, false, nullptr));
            QByteArray merged;
            QCOMPARE(XMLSplitMerge::merge(parts, merged, nullptr), 1);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            qInfo("split and merge %d ideas: %.1f ms of processor time", ideas,
                  processorMilliseconds() - processorAtStart);
        }
    }

    void save_data() { sizes(); }
    // The document and the exporter are made before the loop, so only the export is timed. Every
    // iteration writes to the same path, so from the second on the file already exists. The
    // directory is removed when dir leaves scope.
    void save()
    {
        QFETCH(int, ideas);
        DocumentObj* doc = document(ideas);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.vlodx"));
        XMLDocXExporter exporter;
        QBENCHMARK {
            const Usage atStart = usage();
            const double processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            exporter.exportToFile(path, doc);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            reportRow("zipped save", ideas, processorMilliseconds() - processorAtStart, linearGoal(saveGoal, ideas));
            const Usage used = usage() - atStart;
            qInfo("%d ideas saved: %ld page faults, %.1f ms of the processor time in the system", ideas, used.faults,
                  used.systemMs);
        }
    }

    void open_data() { sizes(); }
    void open()
    {
        QFETCH(int, ideas);
        const QByteArray bytes = saved(document(ideas));
        // Zip data begins with PK, so this stops the row early if the export gave no bytes or
        // something other than an archive.
        QVERIFY(bytes.startsWith("PK"));
        qInfo("%d ideas: %lld bytes zipped", ideas, static_cast<long long>(bytes.size()));
        // The baseline: the native read of the same document's native save,
        // in the same run; what the zipped open adds is the archive and the
        // merge of its parts.
        const QByteArray native = savedNative(document(ideas));
        // Both reads run in each iteration, so the figure of QBENCHMARK covers the two together;
        // the separate ones come from the processor times. The baseline is destroyed and its
        // deletes delivered before the second start time is taken, otherwise they would count
        // against the zipped open. With 400 ms native and 500 ms zipped the ratio is 1.25.
        QBENCHMARK {
            double processorAtStart = processorMilliseconds();
            auto baseline = Orbel::Bench::readNative(native);
            const double nativeMs = processorMilliseconds() - processorAtStart;
            baseline.reset();
            flushDeferredDeletes();

            processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            auto doc = opened(bytes);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            const double zippedMs = processorMilliseconds() - processorAtStart;
            reportRow("zipped open", ideas, zippedMs, linearGoal(openGoal, ideas));
            qInfo("zipped open %d ideas: %.1f ms against the native read of the same document %.1f ms "
                  "(baseline), ratio %.2f; goal %.0f ms",
                  ideas, zippedMs, nativeMs, zippedMs / nativeMs, linearGoal(openGoal, ideas));
            doc.reset();
            flushDeferredDeletes();
        }
    }

    // The same open from a saved file, as the program opens one: its type
    // found from the file, then the archive read from the file rather than
    // from bytes in memory.
    void openFile_data() { sizes(); }
    void openFile()
    {
        QFETCH(int, ideas);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.vlodx"));
        XMLDocXExporter exporter;
        exporter.exportToFile(path, document(ideas));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The same bytes are also opened from memory, so the ratio shows what finding the type and
        // reading from the file add.
        const QByteArray bytes = file.readAll();
        file.close();
        // The type is compared only after the time is taken, so that check stays out of the
        // reported figure.
        QBENCHMARK {
            double processorAtStart = processorMilliseconds();
            auto inMemory = opened(bytes);
            const double memoryMs = processorMilliseconds() - processorAtStart;
            inMemory.reset();
            flushDeferredDeletes();

            processorAtStart = processorMilliseconds();
            ORBEL_CALLGRIND_START();
            const int type = Orbel::Persistence::importerTypeForFile(
                { Orbel::Persistence::DocImporter::XMLDoc, Orbel::Persistence::DocImporter::XMLDocX }, path);
            auto doc = std::make_unique<DocumentObj>();
            DocumentObj* target = doc.get();
            XMLDocXImporter importer;
            importer.importFile(path, target, false);
            ORBEL_CALLGRIND_STOP(QTest::currentDataTag());
            const double fileMs = processorMilliseconds() - processorAtStart;
            QCOMPARE(type, int(Orbel::Persistence::DocImporter::XMLDocX));
            reportRow("zipped open from a file", ideas, fileMs, linearGoal(openGoal, ideas));
            qInfo("zipped open %d ideas from a file: %.1f ms against the open of the same bytes in memory %.1f ms, "
                  "ratio %.2f",
                  ideas, fileMs, memoryMs, fileMs / memoryMs);
            doc.reset();
            flushDeferredDeletes();
        }
    }

    void cleanupTestCase()
    {
        // Destroying the documents can post deferred deletes, so the flush has to come after the
        // clear.
        m_documents.clear();
        flushDeferredDeletes();
    }

private:
    // The column's name and type must match the QFETCH in each test. The row names also label the
    // callgrind sections through currentDataTag.
    void sizes()
    {
        QTest::addColumn<int>("ideas");
        QTest::newRow("1k") << 1000;
        QTest::newRow("10k") << 10000;
        QTest::newRow("50k") << 50000;
    }

    // Looking up a new size puts an empty pointer in the map, which is then filled; later calls
    // return the same document without generating it again. This lets a test run alone or after
    // others. The map keeps ownership, and the returned pointer is valid until cleanupTestCase
    // clears it.
    DocumentObj* document(int ideas)
    {
        std::unique_ptr<DocumentObj>& doc = m_documents[ideas];
        if (!doc)
            doc = programMadeDocument(generatedFile(ideas));
        return doc.get();
    }

    std::map<int, std::unique_ptr<DocumentObj>> m_documents;
};

ORBEL_TEST_GUILESS_MAIN(BenchZipped)

#include "bench_zipped.moc"
