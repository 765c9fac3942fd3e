// What listeners of ideas, links and the other nodes of a read document hear
// when the document becomes active and when single values change: every
// signal of every node, in order, with its arguments. The expected logs are
// files in tests/data/model/nodesignals/; running the test with
// ORBEL_NODESIGNALS_WRITE set to a folder writes the logs heard into it.
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/drawablenode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentundostack.h"
#include "core/util/singleton.h"
#include "shapes/shapesfactory.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

using namespace Orbel::Document;

namespace {

// The logs were heard on the generated file of the first benchmarks.
QByteArray generatedPlain()
{
    return Orbel::Bench::generatedFile(25, 20261214, Orbel::Bench::FileContent::Plain);
}

using Orbel::Test::flushDeferredDeletes;

// Hears every signal of the objects it watches through one dynamic slot
// per signal, and writes each emission as one line.
class EmissionLog : public QObject
{
public:
    // Nodes, and ids in arguments, are written as the type and place of
    // their node in the list: reading gives nodes new ids.
    void nameIds(const QList<Node*>& nodes)
    {
        for (qsizetype i = 0; i < nodes.size(); ++i)
            m_names.insert(nodes.at(i)->id(), nodes.at(i)->typeName() + QLatin1Char('#') + QString::number(i));
    }

    void watch(Node* node)
    {
        const QMetaObject* meta = node->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || i < QObject::staticMetaObject.methodCount())
                continue;
            const int slot = QObject::staticMetaObject.methodCount() + int(m_slots.size());
            if (!QMetaObject::connect(node, i, this, slot, Qt::DirectConnection, nullptr))
                continue;
            m_slots.append({ nodeName(node) + QLatin1Char(' ') + QString::fromLatin1(method.methodSignature()),
                             method });
        }
    }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < m_slots.size())
            entries << entry(m_slots.at(id), arguments);
        return -1;
    }

    QStringList entries;

private:
    struct Slot
    {
        QString name;
        QMetaMethod signal;
    };

    QString nodeName(const Node* node) const { return m_names.value(node->id(), QStringLiteral("unnamed")); }

    QString argumentText(const QMetaType& type, const void* value) const
    {
        if (type == QMetaType::fromType<QUuid>()) {
            const QUuid id = *static_cast<const QUuid*>(value);
            return m_names.value(id, id.isNull() ? QStringLiteral("null") : QStringLiteral("other"));
        }
        // Dates the nodes take from the clock.
        if (type == QMetaType::fromType<QDateTime>())
            return QStringLiteral("date");
        if (type == QMetaType::fromType<Orbel::UIUtil::Vec2D>()) {
            const auto* point = static_cast<const Orbel::UIUtil::Vec2D*>(value);
            return QStringLiteral("Vec2D(%1, %2)").arg(point->x).arg(point->y);
        }
        QString text;
        QDebug(&text).nospace() << QVariant(type, value);
        return text;
    }

    QString entry(const Slot& slot, void** arguments) const
    {
        QStringList values;
        for (int i = 0; i < slot.signal.parameterCount(); ++i)
            values << argumentText(slot.signal.parameterMetaType(i), arguments[i + 1]);
        return slot.name + QStringLiteral(" -> ") + values.join(QStringLiteral(" | "));
    }

    QList<Slot> m_slots;
    QHash<QUuid, QString> m_names;
};

QList<Node*> allNodes(Node* top)
{
    QList<Node*> nodes{ top };
    nodes << top->descendantsOfType(Node::PlainNodeType);
    return nodes;
}

IdeaNode* ideaAt(DocumentObj* doc, int number)
{
    return ideaNodeCast(doc->rootNode()->descendantsOfType(Node::IdeaNodeType).value(number));
}

LinkNode* linkAt(DocumentObj* doc, int number)
{
    return linkNodeCast(doc->rootNode()->descendantsOfType(Node::LinkNodeType).value(number));
}

using Change = std::function<void(DocumentObj*)>;

const QHash<QString, Change>& changes()
{
    static const QHash<QString, Change> table{
        { QStringLiteral("idea title"),
          [](DocumentObj* doc) { ideaAt(doc, 3)->setTitle(QStringLiteral("new title")); } },
        { QStringLiteral("idea hidden"), [](DocumentObj* doc) { ideaAt(doc, 3)->setVisible(0, false); } },
        { QStringLiteral("idea collapsed"), [](DocumentObj* doc) { ideaAt(doc, 1)->setCollapsed(1, true); } },
        { QStringLiteral("idea fill colour"), [](DocumentObj* doc) { ideaAt(doc, 2)->setFillColor(Qt::red); } },
        { QStringLiteral("idea font"),
          [](DocumentObj* doc) { ideaAt(doc, 2)->setFont(QFont(QStringLiteral("Serif"), 17)); } },
        { QStringLiteral("idea task done"), [](DocumentObj* doc) { ideaAt(doc, 4)->setTaskDone(true); } },
        { QStringLiteral("idea moved"),
          [](DocumentObj* doc) { ideaAt(doc, 5)->moveTo(0, Orbel::UIUtil::Vec2D(120, -40), true, false, false); } },
        { QStringLiteral("idea title undone"),
          [](DocumentObj* doc) {
              ideaAt(doc, 3)->setTitle(QStringLiteral("new title"));
              doc->undoStack()->undo();
          } },
        { QStringLiteral("idea made active again"),
          [](DocumentObj* doc) {
              IdeaNode* idea = ideaAt(doc, 6);
              idea->setState(Node::Restoring);
              idea->setState(Node::Active);
          } },
        { QStringLiteral("blocked idea made active again"),
          [](DocumentObj* doc) {
              IdeaNode* idea = ideaAt(doc, 6);
              idea->blockSignals(true);
              idea->setState(Node::Restoring);
              idea->setState(Node::Active);
              idea->blockSignals(false);
              idea->setTitle(QStringLiteral("heard again"));
          } },
        { QStringLiteral("idea asks to be rotation centre"),
          [](DocumentObj* doc) { ideaAt(doc, 2)->requestRotationCenter(1); } },
        { QStringLiteral("idea shown on a new current layer"),
          [](DocumentObj* doc) { ideaAt(doc, 7)->onCurrentLayerChanged(9, 1); } },
        { QStringLiteral("link direction"), [](DocumentObj* doc) { linkAt(doc, 2)->setDirection(2); } },
        { QStringLiteral("link arrow style"), [](DocumentObj* doc) { linkAt(doc, 2)->setArrowStyle(3); } },
        { QStringLiteral("link end hidden"), [](DocumentObj* doc) { ideaAt(doc, 7)->setVisible(1, false); } },
        // A tree link that becomes a reference cuts its child's subtree off,
        // which the child's end hears and becomes a central idea.
        { QStringLiteral("link made reference"), [](DocumentObj* doc) { linkAt(doc, 3)->setReference(true); } },
        { QStringLiteral("link made reference, undone and redone"),
          [](DocumentObj* doc) {
              linkAt(doc, 3)->setReference(true);
              doc->undoStack()->undo();
              doc->undoStack()->redo();
          } },
        // The child end joins the link again after the listeners of the
        // read document did.
        { QStringLiteral("link child end joined again, made reference"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 3);
              IdeaNode* child = link->toIdea();
              const int layer = link->linkLayer();
              link->unlinkFrom(layer, child);
              link->linkTo(layer, child);
              link->setReference(true);
          } },
        { QStringLiteral("link end moved to another idea, made reference"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 5);
              const int layer = link->linkLayer();
              link->unlinkFrom(layer, link->toIdea());
              link->linkTo(layer, ideaAt(doc, 9));
              link->setReference(true);
          } },
        { QStringLiteral("link deleted"), [](DocumentObj* doc) { LinkNode::deleteLink(linkAt(doc, 3)); } },
        { QStringLiteral("link deleted, undone, made reference"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 3);
              LinkNode::deleteLink(link);
              doc->undoStack()->undo();
              link->setReference(true);
          } },
        { QStringLiteral("link deleted, undone, redone, undone, made reference"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 3);
              LinkNode::deleteLink(link);
              doc->undoStack()->undo();
              doc->undoStack()->redo();
              doc->undoStack()->undo();
              link->setReference(true);
          } },
        { QStringLiteral("idea with links deleted, undone, link made reference"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 3);
              IdeaNode* parent = link->fromIdea();
              parent->parentNode()->deleteChild(parent);
              doc->undoStack()->undo();
              link->setReference(true);
          } },
        { QStringLiteral("layer inserted before the links, link made reference"),
          [](DocumentObj* doc) {
              doc->documentNode()->insertLayer(0, 0);
              linkAt(doc, 3)->setReference(true);
          } },
        { QStringLiteral("link ends swapped, made reference"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 3);
              link->makeFromIdea(link->toIdea());
              link->setReference(true);
          } },
        { QStringLiteral("link made active again"),
          [](DocumentObj* doc) {
              LinkNode* link = linkAt(doc, 4);
              link->setState(Node::Restoring);
              link->setState(Node::Active);
          } },
    };
    return table;
}

QString expectedFolder()
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/model/nodesignals");
}

QString fileName(const QString& row)
{
    return QString(row).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".txt");
}

// Compares the log with the expected file, or writes it when asked to.
void compareWithExpected(const QString& row, const QStringList& entries)
{
    const QString writeTo = qEnvironmentVariable("ORBEL_NODESIGNALS_WRITE");
    if (!writeTo.isEmpty()) {
        QDir().mkpath(writeTo);
        QFile out(QDir(writeTo).filePath(fileName(row)));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(entries.join(QLatin1Char('\n')).toUtf8() + '\n');
        return;
    }
    QFile in(QDir(expectedFolder()).filePath(fileName(row)));
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    if (!expected.isEmpty() && expected.constLast().isEmpty())
        expected.removeLast();
    QVERIFY(!expected.isEmpty());
    for (qsizetype i = 0; i < qMin(expected.size(), entries.size()); ++i)
        QCOMPARE(entries.at(i), expected.at(i));
    QCOMPARE(entries.size(), expected.size());
}

// Hears every signal of the objects it listens to through one connection to
// all their signals, as the canvas's items do, and keeps the signature of
// each signal heard.
class EverySignalLog : public QObject
{
public:
    void listen(QObject* sender)
    {
        QMetaObject::connect(sender, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
    }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0 && sender())
            signatures << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).methodSignature());
        return -1;
    }

    QStringList signatures;
};

// The signatures in a log of EmissionLog, of the one node named.
QStringList signaturesOf(const QStringList& entries, const QString& nodeName)
{
    QStringList signatures;
    for (const QString& entry : entries) {
        if (entry.section(QLatin1Char(' '), 0, 0) == nodeName)
            signatures << entry.section(QLatin1Char(' '), 1, 1);
    }
    return signatures;
}

Node* reactivatedNode(DocumentObj* doc, bool link)
{
    return link ? static_cast<Node*>(linkAt(doc, 4)) : ideaAt(doc, 6);
}

void reactivate(Node* node)
{
    node->setState(Node::Restoring);
    node->setState(Node::Active);
}

} // namespace

class TestNodeSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    // Nodes stamp their dates from a clock that stands still, so that
    // whether a date is announced as changed does not depend on how many
    // milliseconds a step of the test takes.
    void init() { m_clock.emplace(QDateTime(QDate(2026, 3, 2), QTime(9, 30))); }
    void cleanup()
    {
        flushDeferredDeletes();
        m_clock.reset();
    }
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    // Every node of a read document is heard from the moment it is read.
    void activationIsHeardAsBefore()
    {
        auto doc = Orbel::Bench::readNative(generatedPlain());
        EmissionLog log;
        const QList<Node*> nodes = allNodes(doc->rootNode());
        QVERIFY(nodes.size() > 50);
        log.nameIds(nodes);
        for (Node* node : nodes)
            log.watch(node);
        Orbel::Bench::activate(doc.get());
        QVERIFY(log.entries.size() > 1000);
        compareWithExpected(QStringLiteral("activation"), log.entries);
    }

    void changesAreHeardAsBefore_data()
    {
        QTest::addColumn<QString>("change");
        QStringList names = changes().keys();
        names.sort();
        for (const QString& name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }

    // Listeners joined after the activation hear each change.
    void changesAreHeardAsBefore()
    {
        QFETCH(QString, change);
        auto doc = Orbel::Bench::openedNative(generatedPlain());
        EmissionLog log;
        const QList<Node*> nodes = allNodes(doc->rootNode());
        log.nameIds(nodes);
        for (Node* node : nodes)
            log.watch(node);
        // The change comes a second after the read, and all of it within
        // one millisecond: what it stamps differs from what the read
        // stamped, and what its undo stamps does not differ from what the
        // change stamped.
        m_clock->advance(1000);
        changes().value(change)(doc.get());
        QVERIFY(!log.entries.isEmpty());
        compareWithExpected(change, log.entries);
    }

    // A listener of one signal alone, joined after the node became active,
    // hears what the node announces on becoming active again.
    void singleLateListenerHears_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("heard");
        QTest::newRow("idea state") << false << QByteArray("stateChanged(int)") << 2;
        QTest::newRow("idea spelling")
            << false << QByteArray("spellingStatusChanged(QUuid,Orbel::Global::Enums::SpellingStatus)") << 2;
        QTest::newRow("idea fill colour") << false << QByteArray("fillColorChanged(QUuid,QColor)") << 1;
        QTest::newRow("idea rect") << false << QByteArray("rectChanged(QUuid,int,QRectF)") << 2;
        QTest::newRow("idea tip") << false << QByteArray("tipChanged(QUuid,QString)") << 1;
        QTest::newRow("link visibility") << true << QByteArray("visibilityChanged(QUuid,int,bool)") << 2;
        QTest::newRow("link direction") << true << QByteArray("directionChanged(QUuid,int,int)") << 1;
    }

    void singleLateListenerHears()
    {
        QFETCH(bool, link);
        QFETCH(QByteArray, signal);
        QFETCH(int, heard);
        auto doc = Orbel::Bench::openedNative(generatedPlain());
        Node* node = link ? static_cast<Node*>(linkAt(doc.get(), 4)) : ideaAt(doc.get(), 6);
        QVERIFY(node);
        const int index = node->metaObject()->indexOfSignal(signal.constData());
        QVERIFY2(index >= 0, signal.constData());
        QSignalSpy spy(node, node->metaObject()->method(index));
        node->setState(Node::Restoring);
        node->setState(Node::Active);
        QCOMPARE(spy.count(), heard);
    }

    void everySignalListenerHearsWhatSignalListenersHear_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("idea") << false;
        QTest::newRow("link") << true;
    }

    // A receiver of all a node's signals, joined after the activation, hears
    // every announcement a receiver of each signal hears, in the same order.
    void everySignalListenerHearsWhatSignalListenersHear()
    {
        QFETCH(bool, link);
        auto each = Orbel::Bench::openedNative(generatedPlain());
        EmissionLog log;
        Node* node = reactivatedNode(each.get(), link);
        log.nameIds({ node });
        log.watch(node);
        reactivate(node);
        const QStringList expected = signaturesOf(log.entries, node->typeName() + QStringLiteral("#0"));
        QVERIFY(expected.size() > 20);

        auto every = Orbel::Bench::openedNative(generatedPlain());
        EverySignalLog everyLog;
        node = reactivatedNode(every.get(), link);
        everyLog.listen(node);
        reactivate(node);
        QCOMPARE(everyLog.signatures, expected);
    }

    void listenerJoinedDuringAnnouncementHearsTheRest_data()
    {
        QTest::addColumn<bool>("everySignal");
        QTest::newRow("one signal") << false;
        QTest::newRow("every signal") << true;
    }

    // A receiver that one announcement's receiver connects hears the
    // announcements after it in the same pass.
    void listenerJoinedDuringAnnouncementHearsTheRest()
    {
        QFETCH(bool, everySignal);
        auto doc = Orbel::Bench::openedNative(generatedPlain());
        auto* idea = ideaAt(doc.get(), 6);
        QVERIFY(idea);
        EverySignalLog everyLog;
        int fonts = 0;
        bool joined = false;
        QObject context;
        // The links of the idea hear its visibility, so that is announced;
        // the font comes later in the same pass.
        QObject::connect(idea, &DrawableNode::visibilityChanged, &context, [&] {
            if (joined)
                return;
            joined = true;
            if (everySignal)
                everyLog.listen(idea);
            else
                QObject::connect(idea, &DrawableNode::fontChanged, &context, [&fonts] { ++fonts; });
        });
        reactivate(idea);
        QVERIFY(joined);
        if (everySignal) {
            QVERIFY(everyLog.signatures.contains(QStringLiteral("fontChanged(QUuid,QFont)")));
            QVERIFY(everyLog.signatures.contains(QStringLiteral("dateVisitedChanged(QUuid,QDateTime)")));
            QVERIFY(everyLog.signatures.contains(QStringLiteral("shapeIdChanged(QUuid,QUuid)")));
        } else {
            QCOMPARE(fonts, 1);
        }
    }

private:
    std::optional<TestClock> m_clock;
};

ORBEL_TEST_GUILESS_MAIN(TestNodeSignals)

#include "tst_nodesignals.moc"
