// The Idea Map Converter on a folder of 50 maps of 1,000 ideas each, beside
// the native reader and writer alone on the same files in a loop, rounds in
// turn in the same run. Goal: at most 1.1 times the loop.
#include "bench/docmanager/docmanagerbench.h"
#include "docmanager/batchconvertdialog.h"
#include "docmanager/batchconvertdialogbase.h"
#include "format/xmlstreamdocexporter.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

class BenchBatchConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::startDocumentServices();
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(input()));
        for (int i = 0; i < 50; ++i) {
            QVERIFY(Orbel::Bench::writeBenchFile(QDir(input()).filePath(QStringLiteral("map%1.vlod").arg(i)),
                                                 Orbel::Bench::generatedFile(1000, 100 + unsigned(i))));
        }
    }

    void converterVersusLoop()
    {
        std::vector<double> loop;
        std::vector<double> converter;
        for (int round = 0; round < 5; ++round) {
            QVERIFY(QDir(output()).removeRecursively());
            QVERIFY(QDir().mkpath(output()));
            // Processor time, as the other rows take it: both sides run on
            // this thread alone, and on a busy machine the wall clock counts
            // the waits for a core as well.
            double start = Orbel::Bench::processorMilliseconds();
            for (const QString& name : QDir(input()).entryList({ QStringLiteral("*.vlod") }, QDir::Files)) {
                auto doc = std::make_unique<Orbel::Document::DocumentObj>();
                Orbel::Document::DocumentObj* target = doc.get();
                Orbel::Persistence::XMLDocImporter importer;
                importer.importFile(QDir(input()).filePath(name), target, false);
                Orbel::Persistence::XMLStreamDocExporter exporter;
                QVERIFY(exporter.exportToFile(QDir(output()).filePath(name), doc.get()));
                doc.reset();
                Orbel::Bench::flushDeferredDeletes();
            }
            loop.push_back(Orbel::Bench::processorMilliseconds() - start);

            QVERIFY(QDir(output()).removeRecursively());
            QVERIFY(QDir().mkpath(output()));
            Orbel::DocMan::BatchConvertDialog dialog(nullptr, QString(), false, {});
            dialog.form().inputFolderLE->setText(input());
            dialog.form().outputFolderLE->setText(output());
            // The "Finished!" box at the end.
            Orbel::Test::ModalDriver driver({ Orbel::Test::ModalDriver::click(QMessageBox::Ok) });
            start = Orbel::Bench::processorMilliseconds();
            dialog.okClicked();
            converter.push_back(Orbel::Bench::processorMilliseconds() - start);
            QCOMPARE(dialog.fileList().size(), 50);
            QCOMPARE(driver.handledCount(), 1);
            Orbel::Bench::flushDeferredDeletes();
        }
        Orbel::Bench::report("converting 50 maps of 1,000 ideas vs importFile and exportToFile in a loop",
                             Orbel::Bench::median(loop), Orbel::Bench::median(converter), 1.1);
    }

private:
    QString input() const { return m_dir.filePath(QStringLiteral("in")); }
    QString output() const { return m_dir.filePath(QStringLiteral("out")); }

    QTemporaryDir m_dir;
};

ORBEL_TEST_MAIN(BenchBatchConvert)
#include "bench_batchconvert.moc"
