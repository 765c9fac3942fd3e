// Opening a file makes its nodes directly, without an undoable operation per
// node. The document must be the one the operations make: every node with the
// same class, id, title, state and place, every value of ideas and links on
// every layer, the same version and history, and the same saved bytes.
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/exception.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDocExporter;

namespace {

void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray save(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

// Opened as the program opens a file, the file's ids kept so that the two
// reads can be compared byte for byte.
std::unique_ptr<DocumentObj> open(const QByteArray& bytes, bool directCreation)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    XMLDocImporter importer;
    importer.renewIds = false;
    importer.directCreation = directCreation;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("opened.vlod"), target, false);
    doc->undoStack()->setActive(false);
    doc->setState(Node::Active);
    doc->undoStack()->setActive(true);
    doc->createDefaultNodes();
    return doc;
}

QString idsOf(const QList<DrawableNode*>& nodes)
{
    QStringList ids;
    for (const DrawableNode* node : nodes)
        ids.append(node ? node->id().toString() : QStringLiteral("null"));
    return ids.join(QLatin1Char(','));
}

// One line per node in tree order, with what the node holds on every layer.
void describe(const Node* node, int depth, int layers, QStringList& lines)
{
    QString line = QStringLiteral("%1 %2 %3 '%4' state %5 children %6")
                       .arg(depth)
                       .arg(node->typeName(), node->id().toString(), node->title())
                       .arg(node->state())
                       .arg(node->childNodes().size());
    if (const DrawableNode* drawable = drawableNodeCast(node)) {
        line += QStringLiteral(" colours %1 %2 %3 font '%4' tip '%5' dates %6 %7 %8")
                    .arg(drawable->lineColor().name(QColor::HexArgb), drawable->fillColor().name(QColor::HexArgb),
                         drawable->textColor().name(QColor::HexArgb), drawable->font().toString(), drawable->tip(),
                         drawable->dateAdded().toString(Qt::ISODateWithMs),
                         drawable->dateModified().toString(Qt::ISODateWithMs),
                         drawable->dateVisited().toString(Qt::ISODateWithMs));
        for (int layer = 0; layer < layers; ++layer) {
            line += QStringLiteral(" | layer %1 visible %2 collapsed %3 neighbours %4")
                        .arg(layer)
                        .arg(drawable->isVisible(layer))
                        .arg(drawable->isCollapsed(layer))
                        .arg(idsOf(drawable->neighbours(layer)));
        }
    }
    if (const IdeaNode* idea = constIdeaNodeCast(node)) {
        line += QStringLiteral(" shape '%1' text '%2'").arg(idea->shapeName(), idea->text());
        for (int layer = 0; layer < layers; ++layer) {
            line += QStringLiteral(" | layer %1 at %2,%3 z %4 centre %5,%6 central %7 priority %8 level %9")
                        .arg(layer)
                        .arg(idea->position(layer).x, 0, 'g', 17)
                        .arg(idea->position(layer).y, 0, 'g', 17)
                        .arg(idea->z(layer))
                        .arg(idea->circleCentre(layer).x, 0, 'g', 17)
                        .arg(idea->circleCentre(layer).y, 0, 'g', 17)
                        .arg(idea->isCentral(layer))
                        .arg(idea->priority(layer))
                        .arg(idea->level(layer));
            line += QStringLiteral(" layout %1").arg(idea->subtreeLayout(layer));
        }
    }
    lines.append(line);
    for (const Node* child : node->childNodes())
        describe(child, depth + 1, layers, lines);
}

QStringList description(DocumentObj* doc)
{
    QStringList lines;
    lines << QStringLiteral("version %1 clean version %2 undo steps %3")
                 .arg(doc->version().toString(), doc->cleanVersion().toString())
                 .arg(doc->undoStack()->count());
    const LayeredNode* layered = doc->documentNode();
    const int layers = layered ? layered->layerCount() : 0;
    if (const RootNode* root = doc->rootNode())
        describe(root, 0, layers, lines);
    return lines;
}

} // namespace

class TestReadEquivalence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void directReadIsTheSame_data();
    void directReadIsTheSame();
};

void TestReadEquivalence::initTestCase()
{
    Orbel::Util::Settings::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::UIUtil::SettingsVariableContainerSingleton::create()->setAutoSync(false);
    Orbel::Test::declareRoundTripVariables();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    Orbel::Test::TestTable::registerFactory();
}

void TestReadEquivalence::cleanupTestCase()
{
    Orbel::Document::setTableFactory({});
    flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void TestReadEquivalence::directReadIsTheSame_data()
{
    QTest::addColumn<QByteArray>("bytes");
    {
        const std::unique_ptr<DocumentObj> fixture = Orbel::Test::roundTripDocument();
        QTest::newRow("round-trip fixture") << save(fixture.get());
    }
    flushDeferredDeletes();
    // The generated files hold no dates, which a read would take from the
    // clock: they are read and saved once, as a saved file holds them.
    const auto savedAfterReading = [](const QByteArray& bytes) {
        const std::unique_ptr<DocumentObj> doc = open(bytes, false);
        return save(doc.get());
    };
    for (const unsigned seed : { 1U, 2U, 3U, 20261214U })
        QTest::addRow("generated, seed %u", seed) << savedAfterReading(Orbel::Bench::generatedFile(300, seed));
    // Without a content version the read keeps to the operations, whose
    // raised version the document then keeps.
    static const QRegularExpression contentVersion(QStringLiteral(" contentver=\"[^\"]*\""));
    const QString unversioned
        = QString::fromUtf8(savedAfterReading(Orbel::Bench::generatedFile(50, 7))).replace(contentVersion, QString());
    QVERIFY(!unversioned.contains(QLatin1String("contentver")));
    QTest::newRow("no content version") << unversioned.toUtf8();
    flushDeferredDeletes();
}

void TestReadEquivalence::directReadIsTheSame()
{
    QFETCH(QByteArray, bytes);
    std::unique_ptr<DocumentObj> throughOperations;
    std::unique_ptr<DocumentObj> direct;
    try {
        throughOperations = open(bytes, false);
        direct = open(bytes, true);
    } catch (const Orbel::Util::Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
    const QStringList expected = description(throughOperations.get());
    const QStringList actual = description(direct.get());
    QVERIFY(expected.size() > 10);
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    const QByteArray expectedBytes = save(throughOperations.get());
    const QByteArray actualBytes = save(direct.get());
    QVERIFY(!expectedBytes.isEmpty());
    QVERIFY(actualBytes == expectedBytes);
    direct.reset();
    throughOperations.reset();
    flushDeferredDeletes();
}

ORBEL_TEST_MAIN(TestReadEquivalence)

#include "tst_readequivalence.moc"
