// The word counts of a read document once it is active: every idea's own
// counts are those a fresh count of its texts gives, and every subtree count
// is its idea's words plus its children's subtree counts, also when texts
// change between the repair after the read and the activation (which takes
// the counts the repair made only for texts still equal to those counted).
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/exception.h"
#include "core/util/settings.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "core/util/wordcount.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/ideanodeneighbourconstiterator.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <memory>

using namespace Orbel::Document;

namespace {

using Orbel::Test::flushDeferredDeletes;

QByteArray save(DocumentObj* doc)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

QList<IdeaNode*> ideasOf(DocumentObj* doc)
{
    QList<IdeaNode*> ideas;
    for (Node* child : doc->documentNode()->childNodes()) {
        if (IdeaNode* idea = ideaNodeCast(child))
            ideas << idea;
    }
    return ideas;
}

// The idea's words and those of the ideas below it, summed from the stored
// own counts down the child ideas.
qint64 summedSubtree(const IdeaNode* idea, int layer, int depth = 0)
{
    if (depth > 10000)
        return -1;
    qint64 sum = idea->wordCount();
    for (IdeaNodeNeighbourConstIterator it = idea->childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
        if (const IdeaNode* child = it.neighbourIdea())
            sum += summedSubtree(child, layer, depth + 1);
    }
    return sum;
}

// Every idea's counts against a full recount: its own counts do not change
// when counted again, and its stored subtree count on each layer where its
// tree shows is the sum down its children.
void compareWithAFullRecount(DocumentObj* doc)
{
    const int layers = doc->documentNode()->layerCount();
    QVERIFY(layers > 0);
    int texts = 0;
    for (IdeaNode* idea : ideasOf(doc)) {
        const int own[] = { idea->titleWordCount(), idea->bodyWordCount(), idea->captionWordCount(),
                            idea->wordCount() };
        idea->updateWordCount(false);
        const int recounted[] = { idea->titleWordCount(), idea->bodyWordCount(), idea->captionWordCount(),
                                  idea->wordCount() };
        for (int part = 0; part < 4; ++part)
            QCOMPARE(own[part], recounted[part]);
        // The counts the boundary finder gives on the plain texts, as every
        // text was counted before texts were scanned without it.
        if (idea->ideaType() == IdeaNodeTypes::Text) {
            QCOMPARE(idea->titleWordCount(), Orbel::Util::countWordsAtBoundaries(idea->title()));
            QCOMPARE(idea->bodyWordCount(), Orbel::Util::countWordsAtBoundaries(idea->plainText()));
        }
        texts += idea->wordCount() > 0 ? 1 : 0;
    }
    QVERIFY(texts > 0);
    for (IdeaNode* idea : ideasOf(doc)) {
        for (int layer = 0; layer < layers; ++layer) {
            // A tree hidden on a layer is not counted there.
            const IdeaNode* central = idea->centralIdea(layer);
            if (central && central->isVisible(layer))
                QCOMPARE(qint64(idea->subtreeWordCount(layer)), summedSubtree(idea, layer));
        }
    }
}

// Read as the program reads a file, not yet active.
std::unique_ptr<DocumentObj> read(const QByteArray& bytes)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    Orbel::Persistence::XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("read.vlod"), target, false);
    return doc;
}

// Other words for one idea in every seven: a title in every even one, a
// body in every odd one.
void changeTexts(DocumentObj* doc)
{
    const QList<IdeaNode*> ideas = ideasOf(doc);
    for (qsizetype i = 0; i < ideas.size(); i += 7) {
        if (i % 2 == 0)
            ideas.at(i)->setTitle_p(QStringLiteral("a title of five words"));
        else
            ideas.at(i)->setText_p(QStringLiteral("<p>another body, of %1 words in all</p>").arg(i));
    }
}

} // namespace

class TestReadWordCounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Test::startRoundTripServices();
    }

    void cleanupTestCase()
    {
        Orbel::Document::setTableFactory({});
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void activeCountsEqualAFullRecount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Texts changed after the read, counted before or after a second
        // repair, or right before the activation.
        QTest::addColumn<QString>("change");
        QList<QPair<QString, QByteArray>> files;
        {
            const std::unique_ptr<DocumentObj> fixture = Orbel::Test::roundTripDocument();
            files.append({ QStringLiteral("round-trip fixture"), save(fixture.get()) });
        }
        flushDeferredDeletes();
        for (const unsigned seed : { 1U, 2U, 3U, 20261214U })
            files.append({ QStringLiteral("seed %1").arg(seed), Orbel::Bench::generatedFile(300, seed) });
        for (const auto& [name, bytes] : std::as_const(files)) {
            for (const char* change : { "none", "before a second repair", "before the activation" })
                QTest::addRow("%s, %s", qPrintable(name), change) << bytes << QString::fromLatin1(change);
        }
    }

    void activeCountsEqualAFullRecount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, change);
        std::unique_ptr<DocumentObj> doc;
        try {
            doc = read(bytes);
        } catch (const Orbel::Util::Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        if (change != QLatin1String("none"))
            changeTexts(doc.get());
        if (change == QLatin1String("before a second repair"))
            doc->repairNodeTree(false);
        Orbel::Bench::activate(doc.get());
        compareWithAFullRecount(doc.get());
        doc.reset();
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(TestReadWordCounts)

#include "tst_readwordcounts.moc"
