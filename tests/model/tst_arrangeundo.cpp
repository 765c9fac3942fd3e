#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodexyop.h"
#include "model/ops/nodeop.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTest>
#include <QUndoCommand>
#include <QXmlStreamWriter>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

// What the undo step of a tree-directions arrangement holds and what undo and
// redo do, written as text without what differs from run to run (ids, the
// clock): the step's children in order, each as the history would store it,
// the positions after the arrangement, after undo and after redo, the
// document's version at each point, and every movedTo signal the ideas send
// on undo and redo.
class TestArrangeUndo : public QObject
{
    Q_OBJECT

private:
    // The map's ideas by id, so that a recording names them by their place.
    static QString withIdeasNamed(QString text, const GeneratedMap& map)
    {
        for (std::size_t i = 0; i < map.ideas().size(); ++i) {
            const QUuid id = map.ideas().at(i)->id();
            const QString name = QStringLiteral("idea%1").arg(i);
            text.replace(id.toString(QUuid::WithBraces), name);
            text.replace(id.toString(QUuid::WithoutBraces), name);
        }
        static const QRegularExpression otherIds(
            QStringLiteral("\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}?"));
        text.replace(otherIds, QStringLiteral("id"));
        static const QRegularExpression times(QStringLiteral("docdatetime=\"[^\"]*\""));
        text.replace(times, QStringLiteral("docdatetime"));
        return text;
    }

    static QString positionsText(const GeneratedMap& map)
    {
        QString text;
        for (const IdeaNode* idea : map.ideas()) {
            const Vec2D at = idea->position(0);
            const Vec2D centre = idea->circleCentre(0);
            text += QStringLiteral("%1 %2 %3 %4\n")
                        .arg(at.x, 0, 'g', 17)
                        .arg(at.y, 0, 'g', 17)
                        .arg(centre.x, 0, 'g', 17)
                        .arg(centre.y, 0, 'g', 17);
        }
        return text;
    }

    static QString versionText(const GeneratedMap& map)
    {
        const auto version = map.document()->version();
        return QStringLiteral("version %1.%2.%3\n").arg(version.major()).arg(version.minor()).arg(version.patch());
    }

private slots:
    void initTestCase()
    {
        if (!Orbel::DocLib::DocRegistrySingleton::hasInstance())
            Orbel::DocLib::DocRegistrySingleton::create();
    }

    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    // The digests were recorded from the arrangement that pushed one move
    // per idea through the undo stack.
    void stepIsAsRecorded_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QByteArray>("recorded");
        QTest::newRow("top-down") << int(Enums::TopDown) << false
            << QByteArray("58ef9628a30c2c6311411efca3eaea82781bca08");
        QTest::newRow("bottom-up") << int(Enums::BottomUp) << false
            << QByteArray("67b367fd4e910d3ef01c70089f1e4d87600fc402");
        QTest::newRow("left-to-right") << int(Enums::LeftToRight) << false
            << QByteArray("9f2054045453bc89ea14f393d6470e7c25c4c53f");
        QTest::newRow("right-to-left") << int(Enums::RightToLeft) << false
            << QByteArray("bd83684d567f29a3f90f9bff47b6f7a55a939da0");
        // Some subtrees of other layouts, arranged as boxes of their own.
        QTest::newRow("top-down with boxes") << int(Enums::TopDown) << true
            << QByteArray("5cefa6b851a8d886e70262eb9d193168b7faeb23");
        QTest::newRow("left-to-right with boxes") << int(Enums::LeftToRight) << true
            << QByteArray("4cccf5be5b1d2f09bc5ee7b97b96c75200b0171b");
    }
    void stepIsAsRecorded()
    {
        QFETCH(int, layout);
        QFETCH(bool, mixed);
        QFETCH(QByteArray, recorded);

        // The digests were recorded on the map of titles alone.
        GeneratedMap map(QStringLiteral("bushy"), 600, GeneratedMap::Content::TitlesOnly);
        QVERIFY(map.isComplete());
        map.setLayout(layout);
        if (mixed) {
            const int others[] = { Enums::LeftToRight, Enums::Star, Enums::SimpleListRight, Enums::BottomUp,
                                   Enums::CircularChainClockwise, Enums::TopDown, Enums::Sideways };
            for (std::size_t i = 7; i < map.ideas().size(); i += 37)
                map.ideas().at(i)->setSubtreeLayout_p(0, others[(i / 37) % std::size(others)]);
        }
        const QString before = positionsText(map);
        const int steps = map.stack()->index();

        map.root()->autoArrange(0, -1, false, 0.0, false);

        QCOMPARE(map.stack()->index(), steps + 1);
        const QUndoCommand* step = map.stack()->command(steps);
        QVERIFY(step);
        QVERIFY(step->childCount() > 0);
        QString text = versionText(map) + step->actionText() + QLatin1Char('\n');
        for (int i = 0; i < step->childCount(); ++i) {
            const auto* op = dynamic_cast<const DocumentOp*>(step->child(i));
            QVERIFY(op);
            QString xml;
            QXmlStreamWriter writer(&xml);
            op->writeXml(&writer);
            text += QStringLiteral("%1 %2 %3\n").arg(op->typeId()).arg(op->actionText(), xml);
        }
        const QString arranged = positionsText(map);
        QVERIFY(arranged != before);
        text += arranged;

        // What the ideas tell the canvas on undo and redo.
        QString heard;
        QHash<const IdeaNode*, int> places;
        for (std::size_t i = 0; i < map.ideas().size(); ++i) {
            IdeaNode* idea = map.ideas().at(i);
            places.insert(idea, int(i));
            connect(idea, &IdeaNode::movedTo, this, [&heard, &places, idea](const QUuid&, int layer, const Vec2D& at) {
                heard += QStringLiteral("%1 %2 %3 %4\n")
                             .arg(places.value(idea))
                             .arg(layer)
                             .arg(at.x, 0, 'g', 17)
                             .arg(at.y, 0, 'g', 17);
            });
        }
        map.stack()->undo();
        QCOMPARE(positionsText(map), before);
        text += versionText(map) + heard;
        heard.clear();
        map.stack()->redo();
        QCOMPARE(positionsText(map), arranged);
        text += versionText(map) + heard;

        const QByteArray digest =
            QCryptographicHash::hash(withIdeasNamed(text, map).toUtf8(), QCryptographicHash::Sha1).toHex();
        if (recorded.isEmpty())
            qInfo("%s: %s", QTest::currentDataTag(), digest.constData());
        QCOMPARE(digest, recorded);
    }
};

ORBEL_TEST_MAIN(TestArrangeUndo)

#include "tst_arrangeundo.moc"
