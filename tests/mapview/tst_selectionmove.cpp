/*
 * Checks how far each canvas item travels when a selection is moved locally. Each data row builds
 * the same map of five ideas, a root with two branches and one idea linked to nothing, and names
 * the ideas to select and those expected to move. The test notes the item positions, starts a
 * local move, shifts it by one fixed step and compares every item, moved or not, with its old
 * position. The fixture is local to the test function, so it is gone before cleanup destroys the
 * singletons that init set up.
 */
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Compares each axis on its own with an absolute tolerance, since the positions are sums of
// doubles.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

} // namespace

// A local move of the selection moves each selected idea with its subtree
// once, whatever order the ideas were made and selected in.
class TestSelectionMove : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void everySelectedSubtreeMovesOnce_data()
    {
        QTest::addColumn<bool>("bottomUp");
        QTest::addColumn<QStringList>("selected");
        // Holds the selected ideas and everything linked below them. It is only asked whether it
        // contains a title, so its order is free, while the order of "selected" is the order of
        // selecting.
        QTest::addColumn<QStringList>("moved");

        const QStringList all{ "Root", "Child", "Grandchild", "Side", "Single" };
        for (bool bottomUp : { false, true }) {
            const char* made = bottomUp ? "made bottom up" : "made top down";
            // The three selected ideas lie on one path, so Grandchild could be reached through
            // itself, Child and Root; three shifts would give 30, 15 instead of 10, 5. Side is not
            // selected and comes along through Root.
            QTest::addRow("%s, a line of three", made)
                << bottomUp << QStringList{ "Grandchild", "Child", "Root" }
                << QStringList{ "Root", "Child", "Grandchild", "Side" };
            QTest::addRow("%s, a leaf and a lone idea", made)
                << bottomUp << QStringList{ "Single", "Grandchild" } << QStringList{ "Grandchild", "Single" };
            QTest::addRow("%s, two leaves", made)
                << bottomUp << QStringList{ "Side", "Grandchild" } << QStringList{ "Grandchild", "Side" };
            QTest::addRow("%s, a lone idea and a root with a leaf of its own", made)
                << bottomUp << QStringList{ "Grandchild", "Single", "Root" }
                << QStringList{ "Root", "Child", "Grandchild", "Side", "Single" };
            QTest::addRow("%s, everything", made) << bottomUp << all << all;
        }
    }

    void everySelectedSubtreeMovesOnce()
    {
        QFETCH(bool, bottomUp);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, moved);

        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        const QList<QPair<QString, Vec2D>> places{ { "Root", Vec2D(0, 0) },
                                                   { "Child", Vec2D(300, 0) },
                                                   { "Grandchild", Vec2D(600, 0) },
                                                   { "Side", Vec2D(300, 250) },
                                                   { "Single", Vec2D(-500, 0) } };
        QHash<QString, IdeaNode*> ideas;
        for (qsizetype i = 0; i < places.size(); ++i) {
            // Bottom up reads the list from its end: with five places, i = 0 takes Single and i =
            // 4 takes Root.
            const auto& place = places.at(bottomUp ? places.size() - 1 - i : i);
            ideas.insert(place.first, fixture.addIdea(place.first, place.second));
        }
        // Links are made only once all ideas exist, so the tree is the same for both orders of
        // making.
        QVERIFY(fixture.link(ideas.value("Root"), ideas.value("Child")));
        QVERIFY(fixture.link(ideas.value("Child"), ideas.value("Grandchild")));
        QVERIFY(fixture.link(ideas.value("Root"), ideas.value("Side")));
        for (const QString& title : selected)
            ideas.value(title)->setSelected(true, false);

        // Taken after linking and selecting, so the difference measured later comes from the move
        // alone.
        QHash<QString, QPointF> before;
        for (auto it = ideas.cbegin(); it != ideas.cend(); ++it)
            before.insert(it.key(), fixture.itemOf(it.value())->pos());
        canvas->selectedCanvasIdeasStartLocalMove();
        canvas->selectedCanvasIdeasLocalMoveBy(Vec2D(10, 5), nullptr);
        for (auto it = ideas.cbegin(); it != ideas.cend(); ++it) {
            const QPointF shift = moved.contains(it.key()) ? QPointF(10, 5) : QPointF(0, 0);
            const QPointF at = fixture.itemOf(it.value())->pos();
            QVERIFY2(near(at, before.value(it.key()) + shift),
                     qPrintable(QStringLiteral("%1 moved by %2, %3")
                                    .arg(it.key())
                                    .arg(at.x() - before.value(it.key()).x())
                                    .arg(at.y() - before.value(it.key()).y())));
        }
        // The positions were compared while the move was still active, so what ending it does is
        // not checked.
        canvas->selectedCanvasIdeasEndLocalMove();
    }
};

ORBEL_TEST_MAIN(TestSelectionMove)

#include "tst_selectionmove.moc"
