// Opening a file the way the program does (content detection over the
// registered importers, then the native reader, activation and naming),
// beside the native reader's Import alone on the same file in the same run:
// the document manager's part must stay small. Files of 1,000 and 10,000
// ideas from the format benchmarks' fixed-seed generator.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/importerfactory.h"
#include "format/xmldocimporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;

namespace {

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<DocumentObj> importAlone(const QString& path)
{
    auto doc = std::make_unique<DocumentObj>();
    DocumentObj* target = doc.get();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open the benchmark file");
    Orbel::Persistence::XMLDocImporter importer;
    importer.Import(&file, path, target, false);
    return doc;
}

std::unique_ptr<DocumentObj> openedByType(const QString& path)
{
    return DocumentManagerSingleton::Instance()->makeDocumentObjFromAutoDetectTypeFileThrow(
        nullptr, path, path, {}, false, false, false);
}

template <typename Open>
double medianMs(Open open, const QString& path, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto doc = open(path);
        times.push_back(timer.nsecsElapsed() / 1e6);
        doc.reset();
        flushDeferredDeletes();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

class BenchOpenSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Util::Settings::create();
        Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        Orbel::Util::VariableDefCatalogue::create();
        Orbel::FeatureMan::FeatureManager::create();
        Orbel::Util::InstallationInfo::create();
        Orbel::OrbelUtil::OrbelInstallationInfo::create();
        Orbel::UIUtil::GUIAppEnv::create();
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        Orbel::OrbelBase::AppEnv::create();
        auto* manager = DocumentManagerSingleton::create();
        manager->setDocumentExtension(QStringLiteral("vlod"));
        manager->setTemplateExtension(QStringLiteral("vlot"));
        QVERIFY(m_dir.isValid());
        for (const int ideas : { 1000, 10000 }) {
            QFile file(path(ideas));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Orbel::Bench::generatedFile(ideas));
        }
    }

    void importAlone_data() { sizes(); }
    void importAlone()
    {
        QFETCH(int, ideas);
        QBENCHMARK {
            auto doc = ::importAlone(path(ideas));
            doc.reset();
            flushDeferredDeletes();
        }
    }

    void detectOnly_data() { sizes(); }
    void detectOnly()
    {
        QFETCH(int, ideas);
        const QList<int> types = DocumentManagerSingleton::defaultImporterTypes();
        int type = 0;
        QBENCHMARK {
            type = Orbel::Persistence::importerTypeForFile(types, path(ideas));
        }
        QCOMPARE(type, 1);
    }

    void openByType_data() { sizes(); }
    void openByType()
    {
        QFETCH(int, ideas);
        QBENCHMARK {
            auto doc = openedByType(path(ideas));
            QVERIFY(doc);
            doc.reset();
            flushDeferredDeletes();
        }
    }

    // The two side by side, medians of the same run.
    void overhead_data() { sizes(); }
    void overhead()
    {
        QFETCH(int, ideas);
        const int runs = ideas >= 10000 ? 3 : 7;
        const double alone = medianMs(&::importAlone, path(ideas), runs);
        const double byType = medianMs(&openedByType, path(ideas), runs);
        qInfo("%d ideas: Import alone %.1f ms, makeDocumentObjFromAutoDetectTypeFileThrow %.1f ms (%+.1f %%)", ideas,
              alone, byType, (byType - alone) * 100.0 / alone);
    }

    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
        flushDeferredDeletes();
    }

private:
    void sizes()
    {
        QTest::addColumn<int>("ideas");
        QTest::newRow("1k") << 1000;
        QTest::newRow("10k") << 10000;
    }

    QString path(int ideas) const { return m_dir.filePath(QStringLiteral("bench%1.vlod").arg(ideas)); }

    QTemporaryDir m_dir;
};

ORBEL_TEST_MAIN(BenchOpenSave)
#include "bench_open_save.moc"
