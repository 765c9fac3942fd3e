// The preview cache as the home page uses it: 500 requests (preview picture
// and properties) over 100 saved maps with previews, until every file has
// been answered, beside reading the same previews and properties in one loop
// on one thread. Goals: the cache within the loop's time (its readers run in
// parallel), and the GUI thread's own time inside request at most 5 % of the
// loop.
#include "bench/docmanager/docmanagerbench.h"
#include "docmanager/documentcachesingleton.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <vector>

using Orbel::DocMan::DocumentCacheSingleton;

// The set-up writes 100 map files once; each of the five rounds then reads them all in a plain
// loop and again through the cache, and the medians are compared.
class BenchPreviewCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::startDocumentServices();
        QVERIFY(DocumentCacheSingleton::hasInstance());
        QVERIFY(m_dir.isValid());
        // The program's own saves: a map of 300 ideas with its picture as
        // preview, under 100 names.
        const QString source = m_dir.filePath(QStringLiteral("source.vlod"));
        QVERIFY(Orbel::Bench::writeBenchFile(source, Orbel::Bench::generatedFile(300)));
        auto doc = Orbel::Bench::importAlone(source);
        QImage preview(480, 360, QImage::Format_RGB32);
        preview.fill(Qt::white);
        QPainter painter(&preview);
        // The factors scatter the blocks but keep them inside the picture: x is at most 439 and y
        // at most 319, and a block is 40 by 20. Block 12 lands at x 444 % 440 = 4 and y 636 % 320
        // = 316, with hue 348.
        for (int i = 0; i < 60; ++i)
            painter.fillRect((i * 37) % 440, (i * 53) % 320, 40, 20, QColor::fromHsv((i * 29) % 360, 160, 230));
        // Painting must be over before the picture is copied into the exporter's pixmap below.
        painter.end();
        Orbel::Persistence::XMLStreamDocExporter exporter;
        exporter.layersEnabled = true;
        exporter.mapImage = QPixmap::fromImage(preview);
        for (int i = 0; i < 100; ++i) {
            const QString path = m_dir.filePath(QStringLiteral("map%1.vlod").arg(i));
            QVERIFY(exporter.exportToFile(path, doc.get()));
            m_files.append(path);
        }
    }

    void requestsVersusLoop()
    {
        auto* cache = DocumentCacheSingleton::Instance();
        // Both parts are asked for in one request, and they come back through two separate
        // signals.
        const int flags = DocumentCacheSingleton::PreviewImage | DocumentCacheSingleton::MetaData;
        std::vector<double> loop;
        std::vector<double> pool;
        std::vector<double> inRequest;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            for (const QString& path : std::as_const(m_files)) {
                const QImage image = Orbel::Persistence::XMLDocImporter::readPreviewImageFromFile(path);
                const Orbel::DocLib::DocMetaData data = Orbel::Persistence::XMLDocImporter::readMetaData(path);
                // Only the picture is checked. The properties are read for the time they take.
                QVERIFY(!image.isNull());
                Q_UNUSED(data)
            }
            loop.push_back(Orbel::Bench::elapsedMs(timer));

            // Nothing cached from the last round.
            for (const QString& path : std::as_const(m_files))
                cache->fileWritten(path);
            // Sets, not counters: each file is requested five times, and a file answered more than
            // once must still count once.
            QSet<QUrl> images;
            QSet<QUrl> data;
            QEventLoop answered;
            // quit does nothing while the loop is not running, so answers that arrive during
            // processEvents below cannot end a later exec. That is why the sets are looked at
            // again before the wait.
            const auto check = [&] {
                if (images.size() == m_files.size() && data.size() == m_files.size())
                    answered.quit();
            };
            // The test object as context makes the lambda run on its thread, also when the signal
            // comes from another one, so the sets need no lock.
            QMetaObject::Connection a = connect(cache, &DocumentCacheSingleton::previewImageChanged, this,
                                                [&](const QUrl& url, const QImage&) {
                                                    images.insert(url);
                                                    check();
                                                });
            QMetaObject::Connection b = connect(cache, &DocumentCacheSingleton::metaDataChanged, this,
                                                [&](const QUrl& url, const Orbel::DocLib::DocMetaData&) {
                                                    data.insert(url);
                                                    check();
                                                });
            double requestMs = 0;
            timer.restart();
            // The index wraps around the 100 files, so requests 7, 107, 207, 307 and 407 ask for
            // the same one. Events are processed after every 50th request, ten times in all.
            for (int i = 0; i < 500; ++i) {
                const QUrl url = QUrl::fromLocalFile(m_files.at(i % m_files.size()));
                QElapsedTimer inside;
                inside.start();
                cache->request(url, flags);
                // Adds up the request calls alone; the events processed between them count only in
                // the round's whole time.
                requestMs += Orbel::Bench::elapsedMs(inside);
                // The home page asks while it lays out its rows.
                if (i % 50 == 49)
                    QCoreApplication::processEvents();
            }
            // If everything has already been answered, entering the loop would only wait for the
            // timeout, as no further signal need come.
            if (images.size() < m_files.size() || data.size() < m_files.size()) {
                // After a minute the wait is given up, and the comparisons below report the
                // missing answers instead of the test hanging. The timer is bound to the loop
                // object, so it cannot fire into a later round.
                QTimer::singleShot(60000, &answered, &QEventLoop::quit);
                answered.exec();
            }
            QCOMPARE(images.size(), m_files.size());
            QCOMPARE(data.size(), m_files.size());
            pool.push_back(Orbel::Bench::elapsedMs(timer));
            inRequest.push_back(requestMs);
            // The lambdas hold references to this round's sets and event loop, so they must be
            // disconnected before those go out of scope.
            disconnect(a);
            disconnect(b);
        }
        const double loopMs = Orbel::Bench::median(loop);
        Orbel::Bench::report("500 requests over 100 files until answered vs one loop reading their previews and "
                             "properties",
                             loopMs, Orbel::Bench::median(pool), 1.0);
        // With a loop of 400 ms, for example, the goal for all 500 calls together is 20 ms.
        Orbel::Bench::report("the GUI thread's time inside request vs that loop", loopMs,
                             Orbel::Bench::median(inRequest), 0.05);
    }

private:
    QTemporaryDir m_dir;
    // Filled by initTestCase in the order of writing; the test relies on it not being empty.
    QStringList m_files;
};

ORBEL_TEST_MAIN(BenchPreviewCache)
#include "bench_previewcache.moc"
