// Documents read, saved and read again must be the document first read: the
// same ideas and links in the same order, with the same visibility, levels,
// priorities, dates, style keys and positions; and a document saved twice
// without a change must be written the same. Each row is a small hand-written
// document that once changed on the way.
#include "core/global/enums.h"
#include "core/uiutil/guivaluetext.h"
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "format/xmldocimporter.h"
#include "format/xmldocxexporter.h"
#include "format/xmldocximporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLDocXExporter;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::Persistence::XMLStreamDocExporter;

namespace {

using Orbel::Test::flushDeferredDeletes;

QByteArray fixture(const QString& name)
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/format/reopen/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray savePlain(DocumentObj* doc)
{
    XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

QByteArray saveZipped(DocumentObj* doc)
{
    XMLDocXExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlodx"), doc))
        qWarning("the document was not written");
    return bytes;
}

// Opens the bytes as the program opens a file: the read, then the document
// made active with its undo stack held, then its default nodes. The ids are
// kept, so that two saves can be compared byte for byte.
std::unique_ptr<DocumentObj> open(const QByteArray& bytes, bool zipped)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    DocumentObj* target = doc.get();
    if (zipped) {
        XMLDocXImporter importer;
        importer.renewIds = false;
        importer.Import(&buffer, QStringLiteral("opened.vlodx"), target, false);
    } else {
        XMLDocImporter importer;
        importer.renewIds = false;
        importer.Import(&buffer, QStringLiteral("opened.vlod"), target, false);
    }
    doc->undoStack()->setActive(false);
    doc->setState(Node::Active);
    doc->undoStack()->setActive(true);
    doc->createDefaultNodes();
    return doc;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Dates are stored to the second.
QString dateText(const QDateTime& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("invalid");
}

// One line per idea and link of the document node, in child order, with what
// a user sees of it on each layer; neighbours by their place in that order,
// so that renewed ids compare.
QStringList summary(DocumentObj* doc)
{
    QStringList lines;
    const LayeredNode* layers = doc->documentNode();
    if (!layers)
        return { QStringLiteral("no document node") };
    lines << QStringLiteral("settings title '%1' description '%2'")
                 .arg(doc->documentSettings()->title(), doc->documentSettings()->description());
    const int layerCount = layers->layerCount();
    lines << QStringLiteral("layers %1").arg(layerCount);
    QList<const DrawableNode*> drawables;
    for (Node* child : layers->childNodes()) {
        if (const DrawableNode* drawable = drawableNodeCast(child); drawable && drawable->state() != Node::Zombie)
            drawables.append(drawable);
    }
    QHash<const DrawableNode*, int> place;
    for (int i = 0; i < drawables.size(); ++i)
        place.insert(drawables.at(i), i);
    for (int i = 0; i < drawables.size(); ++i) {
        const DrawableNode* node = drawables.at(i);
        QString line = QStringLiteral("%1 %2 '%3' tip '%4' dates %5 %6 %7")
                           .arg(i)
                           .arg(node->typeName(), node->title(), node->tip(), dateText(node->dateAdded()),
                                dateText(node->dateModified()), dateText(node->dateVisited()));
        const IdeaNode* idea = constIdeaNodeCast(node);
        const LinkNode* link = constLinkNodeCast(node);
        if (idea)
            line += QStringLiteral(" titlelocation %1").arg(idea->titleLocation());
        if (link) {
            line += QStringLiteral(" ref %1 linestyle %2 linecolor %3 titlefill %4 titletext %5 titlelocation %6")
                        .arg(boolText(link->isReference()))
                        .arg(link->lineStyle())
                        .arg(link->lineColorAlgorithm())
                        .arg(link->titleFillColorAlgorithm())
                        .arg(link->titleTextColorAlgorithm())
                        .arg(link->titleLocation());
        }
        for (int layer = 0; layer < layerCount; ++layer) {
            QStringList ends;
            for (const DrawableNode* neighbour : node->neighbours(layer))
                ends << (place.contains(neighbour) ? QString::number(place.value(neighbour)) : QStringLiteral("?"));
            line += QStringLiteral(" | L%1 visible %2 collapsed %3 text %4 neighbours [%5]")
                        .arg(layer)
                        .arg(boolText(node->isVisible(layer)), boolText(node->isCollapsed(layer)),
                             boolText(node->showInTextView(layer)), ends.join(QLatin1Char(',')));
            if (idea) {
                const auto position = idea->xyz(layer);
                line += QStringLiteral(" central %1 level %2 priority %3 heading '%4' at %5,%6")
                            .arg(boolText(idea->isCentral(layer)))
                            .arg(idea->level(layer))
                            .arg(idea->priority(layer))
                            .arg(idea->headingIdString(layer))
                            .arg(double(position.x), 0, 'g', 9)
                            .arg(double(position.y), 0, 'g', 9);
            }
        }
        lines << line;
    }
    return lines;
}

QString firstDifference(const QStringList& left, const QStringList& right)
{
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        if (left.value(i) != right.value(i))
            return QStringLiteral("line %1:\n  %2\n  %3").arg(i).arg(left.value(i), right.value(i));
    }
    return QString();
}

QString firstDifference(const QByteArray& left, const QByteArray& right)
{
    const QList<QByteArray> a = left.split('\n');
    const QList<QByteArray> b = right.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1:\n  %2\n  %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(a.value(i)), QString::fromUtf8(b.value(i)));
    }
    return QString();
}

} // namespace

class TestSaveReopen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }

    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void reopenedDocumentIsTheOneRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("zipped");
        // What the first read keeps: nothing a user sees is lost.
        QTest::addColumn<int>("ideas");
        QTest::addColumn<int>("links");

        // A link whose ends are a missing idea and another link, and which
        // an idea lists: the good link it names stays, the loose one goes.
        QTest::newRow("loose link") << "looselinks.vlod" << false << 2 << 1;
        // Children of a central idea hidden on a layer by a malformed
        // boolean, joined by links without ids: the same order, levels,
        // priorities and heading numbers on every read.
        QTest::newRow("hidden central idea, links without ids") << "hiddencentral.vlod" << false << 5 << 4;
        // The central idea of two layers hidden on the first by a malformed
        // boolean, stored as central on both and linked to its children on
        // both: its central state on each layer is decided once, from what is
        // stored, and written as decided.
        QTest::newRow("central idea hidden on a layer") << "centralhiddenonalayer.vlod" << false << 3 << 2;
        QTest::newRow("central idea hidden on a layer, zipped") << "centralhiddenonalayer.vlod" << true << 3 << 2;
        // An idea with a subtree, hidden by a malformed boolean: it is shown,
        // and so is the link to it.
        QTest::newRow("link to an idea hidden on a layer") << "hiddenend.vlod" << false << 3 << 2;
        QTest::newRow("link to an idea hidden on a layer, zipped") << "hiddenend.vlod" << true << 3 << 2;
        QTest::newRow("empty settings title") << "emptytitle.vlod" << false << 1 << 0;
        QTest::newRow("unreadable dates") << "baddates.vlod" << false << 2 << 1;
        QTest::newRow("unknown style keys") << "unknownkeys.vlod" << false << 2 << 1;
        // Ideas of unequal sizes far apart: centred once, kept in place.
        QTest::newRow("positions off the centre") << "offcentre.vlod" << false << 3 << 2;
        // An idea hidden on the first layer by a malformed boolean, so that
        // its links are checked on the second, where one of them names a
        // missing idea and goes: the idea it joined is alone on the first
        // layer, and central there as its next read makes it.
        QTest::newRow("central where hidden") << "centralwherehidden.vlod" << false << 3 << 1;
        QTest::newRow("central where hidden, zipped") << "centralwherehidden.vlod" << true << 3 << 1;
        // A reference type no reader knows reads as none given.
        QTest::newRow("unknown reference type") << "unknownreftype.vlod" << false << 2 << 1;
        QTest::newRow("unknown reference type, zipped") << "unknownreftype.vlod" << true << 2 << 1;
        // No idea, and a link between missing ones that goes: the canvas is
        // what a map without ideas reads as, whatever went on the way.
        QTest::newRow("only a loose link") << "onlyalooselink.vlod" << false << 0 << 0;
        // A link stored as shown on the second layer alone, where one of its
        // ends is hidden: shown on no layer after its check, it is checked
        // on the first, as the read of its save checks it.
        QTest::newRow("link where an end is hidden") << "linkwhereendhidden.vlod" << false << 2 << 1;
        // The canvas stored under another title: read as the canvas, so that
        // the read repairs the map as the read of its save does.
        QTest::newRow("canvas under another title") << "canvastitle.vlod" << false << 3 << 2;
        QTest::newRow("canvas under another title, zipped") << "canvastitle.vlod" << true << 3 << 2;
        // A content version of one part: saved in full, as its next read
        // saves it.
        QTest::newRow("content version of one part") << "shortcontentversion.vlod" << false << 2 << 1;
        // An idea hidden on the second layer, linked to a centre whose
        // central state there is malformed, with an own list of the first
        // layer cut short: the repair makes the hidden idea central on the
        // second layer, and the idea below it has the level the read of the
        // save computes from the stored central idea.
        QTest::newRow("made central where hidden") << "madecentralwherehidden.vlod" << false << 2 << 1;
        QTest::newRow("made central where hidden, zipped") << "madecentralwherehidden.vlod" << true << 2 << 1;
        QTest::newRow("made central where hidden, centre's list cut")
            << "madecentralwherehidden-centrecut.vlod" << false << 2 << 1;
        QTest::newRow("made central where hidden, cut on that layer")
            << "madecentralwherehidden-cutthere.vlod" << false << 2 << 1;
        // As the native fuzz target found it: more damage around the same.
        QTest::newRow("made central where hidden, as found") << "madecentralwherehidden-found.vlod" << false << 3 << 1;
    }

    // Read, save, read again, save again, read and save a third time: the
    // first two reads agree, and the first save is already the file every
    // later save writes.
    void reopenedDocumentIsTheOneRead()
    {
        QFETCH(QString, file);
        QFETCH(bool, zipped);
        QFETCH(int, ideas);
        QFETCH(int, links);
        const QByteArray original = fixture(file);
        QVERIFY2(!original.isEmpty(), qPrintable(file));

        try {
            const auto first = open(original, false);
            QCOMPARE(first->documentNode()->countDescendants(Node::IdeaNodeType), ideas);
            QCOMPARE(first->documentNode()->countDescendants(Node::LinkNodeType), links);
            const QStringList firstSummary = summary(first.get());
            const QByteArray firstSave = zipped ? saveZipped(first.get()) : savePlain(first.get());
            const auto second = open(firstSave, zipped);
            const QStringList secondSummary = summary(second.get());
            QVERIFY2(firstSummary == secondSummary,
                     qPrintable(firstDifference(firstSummary, secondSummary) + QLatin1Char('\n')
                                + firstSummary.join(QLatin1Char('\n'))));

            const QByteArray secondSave = savePlain(second.get());
            // The zipped form is the plain text in parts: its archive's own
            // bytes (entry times) are not compared.
            const QByteArray firstPlain = zipped ? savePlain(first.get()) : firstSave;
            QVERIFY2(firstPlain == secondSave, qPrintable(firstDifference(firstPlain, secondSave)));
            const auto third = open(zipped ? saveZipped(second.get()) : secondSave, zipped);
            QCOMPARE(summary(third.get()), firstSummary);
            const QByteArray thirdSave = savePlain(third.get());
            QVERIFY2(secondSave == thirdSave, qPrintable(firstDifference(secondSave, thirdSave)));
        } catch (const Orbel::Util::Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(TestSaveReopen)

#include "tst_savereopen.moc"
