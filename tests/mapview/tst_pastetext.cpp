// Text and tables inserted onto the map: one idea, one idea per line, a tree
// of comma paths, a table idea, or a tree of cells pasted as nodes.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tables/model/table.h"
#include "tables/tablesregistration.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <utility>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::Canvas;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Kinds = Orbel::Document::IdeaNodeTypes;

namespace {

constexpr int WarningLevel = 6152;

// "title(child|child)" with "[label]" before a labelled child's title;
// children in title order, so that the layout's order does not count.
QString describeTree(const IdeaNode* idea, int layer)
{
    QStringList children;
    for (LinkNode* link = idea->firstDownLink(layer); link; link = idea->nextDownLink(layer, link, true)) {
        const IdeaNode* child = link->toIdea();
        if (!child)
            continue;
        const QString label = link->title().isEmpty() ? QString() : QLatin1Char('[') + link->title() + QLatin1Char(']');
        children.append(label + describeTree(child, layer));
    }
    std::sort(children.begin(), children.end());
    QString text = idea->title();
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char('|')) + QLatin1Char(')');
    return text;
}

QMessageBox* shownBox()
{
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
            box = shown;
    }
    return box;
}

QString plainBody(const IdeaNode* idea)
{
    QTextDocument body;
    body.setHtml(idea->text());
    return body.toPlainText();
}

} // namespace

class TestPasteText : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }

    // The ideas the test made, in creation order.
    QList<IdeaNode*> newIdeas(int before) const
    {
        QList<IdeaNode*> ideas;
        const QList<Orbel::MMView::CanvasIdeaNode*> items = canvas()->ideaItems();
        for (qsizetype index = before; index < items.size(); ++index)
            ideas.append(items.at(index)->ideaNode());
        return ideas;
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        // Table ideas hold real tables, as in the program.
        Orbel::TableLib::registerTablesLibrary();
        m_fixture = std::make_unique<InputFixture>();
        m_fixture->centreOn(QPointF(0, 0));
        canvas()->setFreeSpotSeed(7);
        m_fixture->clearHistory();
    }
    void cleanup()
    {
        m_fixture.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // What a text becomes: the answer is clicked on the real question box
    // when one shows (0 for none expected).
    void insertText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("title");

        QTest::newRow("web address waits for downloads")
            << "https://example.org/page" << 0 << QString() << QString();
        QTest::newRow("local file address is text") << "file:///tmp/notes.txt" << 0 << QString() << "file:///tmp/notes.txt";
        QTest::newRow("one line, no question") << "Milk\n" << 0 << QString() << "Milk";
        QTest::newRow("Milk/Bread as one paragraph") << "Milk\n\nBread\n" << int(QMessageBox::No) << QString()
                                                     << "Milk\n\nBread";
        QTest::newRow("Milk/Bread as ideas") << "Milk\n\nBread\n" << int(QMessageBox::Yes) << "(Bread|Milk)"
                                             << QString();
        QTest::newRow("plain title, escaped body") << "Salt & pepper\nOil" << int(QMessageBox::No) << QString()
                                                   << "Salt & pepper\nOil";
    }
    void insertText()
    {
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(QString, tree);
        QFETCH(QString, title);
        const int before = canvas()->ideaItemCount();
        canvas()->insertText(text, QPointF(20, 20));
        QMessageBox* box = shownBox();
        QCOMPARE(box != nullptr, answer != 0);
        if (box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Multiple ideas or single paragraph?"));
            QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
            QVERIFY(Orbel::Test::clickMessageBoxButton(answer));
        }
        const QList<IdeaNode*> made = newIdeas(before);
        if (!tree.isEmpty()) {
            QVERIFY(!made.isEmpty());
            QCOMPARE(describeTree(made.first(), 0), tree);
            return;
        }
        if (title.isNull()) {
            QCOMPARE(made.size(), 0);
            QCOMPARE(m_fixture->stack()->count(), 0);
            return;
        }
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first()->title(), title);
        QCOMPARE(plainBody(made.first()), title);
        QVERIFY(made.first()->text().contains(QLatin1String("<br />")) == title.contains(QLatin1Char('\n')));
        // One step makes the idea with its title and body.
        QCOMPARE(m_fixture->stack()->count(), 1);
        m_fixture->stack()->undo();
        QCOMPARE(canvas()->ideaItemCount(), before);
    }

    // Lines as several ideas: comma paths share their ideas; lines of
    // different field counts hang under the root, labelled when they start
    // with a word and "-", ":" or ";".
    void insertMultipleIdeas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tree");

        QTest::newRow("paths") << "Fruit,Apple\nFruit,Pear\nVeg,Leek" << "(Fruit(Apple|Pear)|Veg(Leek))";
        QTest::newRow("repeated line") << "Milk\nBread\nMilk" << "(Bread|Milk)";
        QTest::newRow("quoted comma") << "\"a,b\",c\nd,e" << "(a,b(c)|d(e))";
        QTest::newRow("field counts differ") << "a,b\nc" << "(a,b|c)";
        QTest::newRow("labels") << "Q1: What is it\nQ2 - Why\na, b" << "([Q1]What is it|[Q2]Why|a, b)";
        QTest::newRow("labels need list mode") << "Q1: What is it\nQ2 - Why" << "(Q1: What is it|Q2 - Why)";
        QTest::newRow("two words are no label") << "Two words: x\nb,c" << "(Two words: x|b,c)";
        QTest::newRow("no ASCII word, no label") << "Übung: x\nb,c" << "(b,c|Übung: x)";
        QTest::newRow("blank line in list mode") << "a,b\n   \nc" << "(a,b|c)";
    }
    void insertMultipleIdeas()
    {
        QFETCH(QString, text);
        QFETCH(QString, tree);
        const int before = canvas()->ideaItemCount();
        canvas()->insertMultipleIdeas(Canvas::textCookie(text, QPointF(0, 0)));
        const QList<IdeaNode*> made = newIdeas(before);
        QVERIFY(!made.isEmpty());
        QCOMPARE(made.first()->title(), QString());
        QCOMPARE(describeTree(made.first(), 0), tree);
        // Every idea and link is a step of its own; undoing them all leaves
        // the map as it was.
        while (m_fixture->stack()->canUndo())
            m_fixture->stack()->undo();
        QCOMPARE(canvas()->ideaItemCount(), before);
    }

    // On a layer of references the ideas are of the layer's kind.
    void referenceLayerMakesReferenceIdeas()
    {
        m_fixture->layers()->addLayer(0);
        m_fixture->layers()->setLayerType(1, Orbel::Global::Enums::AllReferencesLayer);
        canvas()->setCurrentLayer(1);
        QTRY_VERIFY(m_fixture->settled());
        const int before = canvas()->ideaItemCount();
        canvas()->insertMultipleIdeas(Canvas::textCookie(QStringLiteral("One\nTwo"), QPointF(0, 0)));
        const QList<IdeaNode*> made = newIdeas(before);
        QCOMPARE(made.size(), 3);
        for (const IdeaNode* idea : made)
            QCOMPARE(idea->ideaType(), int(Kinds::BibRef));
        QCOMPARE(made.last()->title(), QStringLiteral("Two"));
    }

    // A map with no free spot where the search looks first: every line
    // still becomes an idea, each on a spot of its own outside the full
    // area, and no idea the map already had is titled or linked in place of
    // a new one.
    void fullMapLosesNoLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<int>("ideas");

        QTest::newRow("paths") << "Fruit,Apple\nFruit,Pear\nVeg,Leek" << "(Fruit(Apple|Pear)|Veg(Leek))" << 6;
        QTest::newRow("list with labels") << "Q1: What is it\nQ2 - Why\na, b" << "([Q1]What is it|[Q2]Why|a, b)"
                                          << 4;
        QString lines;
        QStringList titles;
        for (int line = 0; line < 40; ++line) {
            lines += QStringLiteral("line %1\n").arg(line);
            titles.append(QStringLiteral("line %1").arg(line));
        }
        std::sort(titles.begin(), titles.end());
        QTest::newRow("forty lines") << lines << QLatin1Char('(') + titles.join(QLatin1Char('|')) + QLatin1Char(')')
                                     << 41;
    }
    void fullMapLosesNoLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, tree);
        QFETCH(int, ideas);
        IdeaNode* old = m_fixture->addIdea(QStringLiteral("old"), Vec2D(0, 0));
        // Hidden, the view shows the scene rectangle: one that the old idea
        // covers whole.
        m_fixture->view()->hide();
        canvas()->setSceneRect(QRectF(-30, -30, 60, 60));
        const QRectF full = m_fixture->itemOf(old)->sceneBoundingRect();
        QVERIFY(full.contains(canvas()->sceneRect()));
        m_fixture->clearHistory();
        const int before = canvas()->ideaItemCount();
        QSignalSpy messages(canvas(), &Canvas::logMessage);
        canvas()->insertMultipleIdeas(Canvas::textCookie(text, QPointF(0, 0)));
        QCOMPARE(messages.size(), 0);
        const QList<IdeaNode*> made = newIdeas(before);
        QVERIFY(!made.isEmpty());
        QCOMPARE(describeTree(made.first(), 0), tree);
        QCOMPARE(made.size(), ideas);
        QList<QPointF> spots;
        for (const IdeaNode* idea : made) {
            const QPointF spot(idea->position(0).x, idea->position(0).y);
            QVERIFY2(!full.contains(spot), qPrintable(idea->title()));
            QVERIFY2(!spots.contains(spot), qPrintable(idea->title()));
            spots.append(spot);
        }
        QCOMPARE(old->title(), QStringLiteral("old"));
        QVERIFY(!old->firstDownLink(0));
        while (m_fixture->stack()->canUndo())
            m_fixture->stack()->undo();
        QCOMPARE(canvas()->ideaItemCount(), before);
    }

    // The spots a run of new ideas takes, each the one a search asking the
    // scene at every point finds (the strings were found so): on an empty
    // map, on one crowded with ideas, on a tilted one, and where the shown
    // part is full, so that every search walks outward past the ideas. No
    // two ideas of one answer share a spot.
    void runSpotsAreTheScenesOwn_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("spots");

        QTest::newRow("empty") << 0 << 0.0 << false
            << QStringLiteral("0,0 -150,0 150,0 0,-150 150,-150 -150,-150 0,150 -300,0 -150,150 150,150 -300,150 300,0 "
                              "300,-150 -300,-150 300,150 165,1229 960,1452 -840,-479 2413,2348 -2010,3910 -3409,-2905");
        QTest::newRow("crowded") << 9 << 0.0 << false
            << QStringLiteral("3782,-1197 -2002,-2106 -1071,-2181 1097,2505 -1196,-3184 944,467 -2010,3910 -3409,-2905 "
                              "1164,-3610 -2949,628 -3777,-3392 259,-3525 1139,-3779 -3171,709 -85,-3590 -3909,832 "
                              "3892,1664 -2436,3089 -2969,3006 -2341,-3649 -3864,-2796");
        QTest::newRow("crowded, tilted") << 9 << 2000.0 << false
            << QStringLiteral("3682,-1240 -3195,-4155 -1873,-4254 1452,2965 -1998,-5537 1094,-453 5204,-1992 -4830,-2818 "
                              "-3663,3563 -6890,4916 -1356,-5852 4408,-3622 -479,-6372 -6647,2000 4289,-684 -3355,-5574 "
                              "-1660,-5887 5879,1494 -2786,5218 5635,3071 5205,-2240");
        QTest::newRow("full") << 9 << 0.0 << true
            << QStringLiteral("450,0 0,450 -450,0 0,-450 600,0 0,600 -600,0 0,-600 750,0 0,750 -750,0 0,-750 900,0 0,900 "
                              "-900,0 0,-900 1050,0 0,1050 -1050,0 0,-1050 1200,0");
        QTest::newRow("full, tilted") << 9 << 2000.0 << true
            << QStringLiteral("450,0 446,-159 452,161 455,322 -445,-317 -297,-475 602,161 5,485 595,-159 751,161 897,0 "
                              "309,649 589,-475 744,-159 291,-631 605,322 -297,-631 -594,-159 608,485 901,161 612,649");
    }
    void runSpotsAreTheScenesOwn()
    {
        QFETCH(int, side);
        QFETCH(double, tilt);
        QFETCH(bool, full);
        QFETCH(QString, spots);
        for (int column = 0; column < side; ++column) {
            for (int row = 0; row < side; ++row)
                m_fixture->addIdea(QStringLiteral("old %1 %2").arg(column).arg(row),
                                   Vec2D((column - side / 2) * 90.0, (row - side / 2) * 90.0));
        }
        if (tilt != 0.0) {
            canvas()->set3DMode(true);
            canvas()->setTiltAndRotation(tilt, 0.0);
        }
        QTRY_VERIFY(m_fixture->settled());
        m_fixture->centreOn(QPointF(0, 0));
        if (full) {
            // Hidden, the view shows the scene rectangle, which the middle
            // idea covers whole.
            m_fixture->view()->hide();
            canvas()->setSceneRect(QRectF(-20, -20, 40, 40));
            for (const QPointF& corner : { QPointF(-20, -20), QPointF(20, 20) })
                QVERIFY(canvas()->isSpotOccupied(canvas()->mapTo3D(corner)));
        }
        canvas()->setFreeSpotSeed(7);
        QString text;
        for (int line = 0; line < 20; ++line)
            text += QStringLiteral("answer %1\n").arg(line);
        const int before = canvas()->ideaItemCount();
        canvas()->insertMultipleIdeas(Canvas::textCookie(text, QPointF(0, 0)));
        const QList<IdeaNode*> made = newIdeas(before);
        QCOMPARE(made.size(), 21);
        QStringList found;
        for (const IdeaNode* idea : made)
            found.append(QStringLiteral("%1,%2").arg(qRound(idea->position(0).x)).arg(qRound(idea->position(0).y)));
        QCOMPARE(QSet<QString>(found.cbegin(), found.cend()).size(), found.size());
        QCOMPARE(found.join(QLatin1Char(' ')), spots);
    }

    // Two maps alike, one searched in a run, the other asking the scene at
    // every search: over the run each spot the run's kept bounds give is the
    // one the scene gives, while the ideas the run made grow and shrink, go,
    // hide, stand over each other and are linked across, on a flat and a
    // turned map whose shown part is full, so that every search walks
    // outward.
    void keptRunSpotsAsAskingTheScene_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("turned");

        QTest::newRow("ideas growing and shrinking") << QStringLiteral("titles") << false;
        QTest::newRow("ideas removed") << QStringLiteral("remove") << false;
        QTest::newRow("ideas over each other") << QStringLiteral("overlap") << false;
        QTest::newRow("ideas hidden and shown") << QStringLiteral("hide") << false;
        QTest::newRow("old ideas moved onto the next spots") << QStringLiteral("old moved") << false;
        QTest::newRow("old ideas on one side, searches of two sizes") << QStringLiteral("uneven") << false;
        QTest::newRow("turned map") << QStringLiteral("titles") << true;
        QTest::newRow("turned map, ideas removed") << QStringLiteral("remove") << true;
    }
    void keptRunSpotsAsAskingTheScene()
    {
        QFETCH(QString, change);
        QFETCH(bool, turned);
        InputFixture& kept = *m_fixture;
        InputFixture asked;
        // The ideas off the axes through the middle, which no search meets.
        QHash<InputFixture*, QList<IdeaNode*>> offAxes;
        for (InputFixture* fixture : { &kept, &asked }) {
            for (int column = 0; column < 5; ++column) {
                for (int row = 0; row < 5; ++row) {
                    IdeaNode* old = fixture->addIdea(QStringLiteral("old %1 %2").arg(column).arg(row),
                                                     Vec2D((column - 2) * 90.0, (row - 2) * 90.0));
                    if (column != 2 && row != 2)
                        offAxes[fixture].append(old);
                }
            }
            if (change == QLatin1String("uneven")) {
                // Each axis out of the middle meets other ideas.
                for (int at = 3; at < 9; ++at)
                    fixture->addIdea(QStringLiteral("east %1").arg(at), Vec2D(at * 90.0, 0));
                fixture->addIdea(QStringLiteral("north"), Vec2D(0, -400));
                fixture->addIdea(QStringLiteral("west"), Vec2D(-330, 0));
            }
            if (turned) {
                fixture->canvas()->set3DMode(true);
                fixture->canvas()->setTiltAndRotation(2000.0, 30.0);
            }
            QTRY_VERIFY(fixture->settled());
            fixture->centreOn(QPointF(0, 0));
            // Hidden, the view shows the scene rectangle, which the middle
            // idea covers whole.
            fixture->view()->hide();
            fixture->canvas()->setSceneRect(QRectF(-20, -20, 40, 40));
        }
        QList<IdeaNode*> keptIdeas;
        QList<IdeaNode*> askedIdeas;
        QHash<InputFixture*, IdeaNode*> far;
        kept.canvas()->beginFreeSpotRun();
        int outward = 0;
        for (int step = 0; step < 30; ++step) {
            QPoint keptSpot;
            QPoint askedSpot;
            // The scene rectangle stays full as the ideas come.
            for (InputFixture* fixture : { &kept, &asked }) {
                fixture->canvas()->setSceneRect(QRectF(-20, -20, 40, 40));
                fixture->canvas()->setFreeSpotSeed(quint32(step));
            }
            const int size = change == QLatin1String("uneven") && step % 3 == 1 ? 180 : 100;
            QVERIFY(kept.canvas()->findFreeSpot(0, 0, size, keptSpot));
            QVERIFY(asked.canvas()->findFreeSpot(0, 0, size, askedSpot));
            QCOMPARE(keptSpot, askedSpot);
            outward += keptSpot.x() == 0 || keptSpot.y() == 0 ? 1 : 0;
            for (auto [fixture, made] : { std::pair(&kept, &keptIdeas), std::pair(&asked, &askedIdeas) }) {
                const QPointF flat = fixture->canvas()->mapFrom3D(QPointF(keptSpot));
                const QString title = change == QLatin1String("titles") && step % 2 == 0
                    ? QStringLiteral("a title long enough to cover the next spots %1").arg(step)
                    : QStringLiteral("new %1").arg(step);
                made->append(fixture->addIdea(title, Vec2D(flat.x(), flat.y())));
                QVERIFY(made->last());
                const qsizetype last = made->size() - 1;
                if (change == QLatin1String("titles")) {
                    // The long title of the step before shrinks; one made
                    // short two steps before grows.
                    if (step % 2 == 1)
                        made->at(last - 1)->setTitle(QStringLiteral("s"));
                    else if (last >= 2)
                        made->at(last - 1)->setTitle(QStringLiteral("grown to reach over the spots %1").arg(step));
                } else if (change == QLatin1String("hide")) {
                    // As a collapse hides them.
                    if (last >= 1)
                        fixture->itemOf(made->at(last - 1))->setVisible(step % 4 == 3);
                } else if (change == QLatin1String("old moved")) {
                    // An idea there before the run leaves its spot for the
                    // next one out along the axis of the spot found.
                    if (step < offAxes.value(fixture).size()) {
                        const QPoint along(keptSpot.x() > 0 ? 1 : keptSpot.x() < 0 ? -1 : 0,
                                           keptSpot.y() > 0 ? 1 : keptSpot.y() < 0 ? -1 : 0);
                        fixture->itemOf(offAxes.value(fixture).at(step))->setPos(QPointF(keptSpot + along * 150));
                    }
                } else if (change == QLatin1String("remove")) {
                    if (step % 3 == 2) {
                        fixture->canvas()->deleteNode(made->at(last - 1));
                        made->removeAt(last - 1);
                    }
                } else if (last == 0) {
                    // Far off: the links to it cross the whole area.
                    far.insert(fixture, fixture->addIdea(QStringLiteral("far"), Vec2D(2600, 2600)));
                } else if (last >= 2) {
                    // The idea of the step before leaves its spot for one
                    // over the idea before it (the item itself: a move of
                    // the idea glides there), linked across the map.
                    const QPointF onto = fixture->itemOf(made->at(last - 2))->pos();
                    fixture->itemOf(made->at(last - 1))->setPos(onto + QPointF(30, 0));
                    QVERIFY(fixture->link(made->at(last), far.value(fixture)));
                }
            }
        }
        kept.canvas()->endFreeSpotRun();
        QVERIFY(outward > 20);
    }

    // Text beyond the bounds is refused with a message and makes nothing.
    void tooMuchTextIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asIdeas");
        QTest::newRow("over 4 MiB") << QString(4 * 1024 * 1024 + 1, QLatin1Char('x')) << false;
        QString lines;
        for (int line = 0; line < 2001; ++line)
            lines += QStringLiteral("line %1\n").arg(line);
        QTest::newRow("2001 lines as ideas") << lines << true;
    }
    void tooMuchTextIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, asIdeas);
        QSignalSpy messages(canvas(), &Canvas::logMessage);
        const int before = canvas()->ideaItemCount();
        if (asIdeas)
            canvas()->insertMultipleIdeas(Canvas::textCookie(text, QPointF(0, 0)));
        else
            canvas()->insertText(text, QPointF(0, 0));
        QCOMPARE(canvas()->ideaItemCount(), before);
        QCOMPARE(m_fixture->stack()->count(), 0);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toInt(), WarningLevel);
        if (asIdeas)
            QVERIFY(messages.first().at(1).toString().contains(QLatin1String("2001")));
        QVERIFY(!shownBox() || shownBox()->windowTitle() != QStringLiteral("Multiple ideas or single paragraph?"));
    }

    // A table as ideas: a tree on the square spiral 150 apart about the
    // root, in one step, selected, the clipboard untouched.
    void tableAsIdeas()
    {
        QApplication::clipboard()->setText(QStringLiteral("keep me"));
        const int before = canvas()->ideaItemCount();
        const QList<QStringList> rows{ { QStringLiteral("Fruit"), QStringLiteral("Apple") },
                                       { QStringLiteral("Fruit"), QStringLiteral("Pear;red") },
                                       { QStringLiteral("Veg"), QString(), QStringLiteral("Leek") },
                                       {} };
        canvas()->pasteTableAsIdeas(rows, QPointF(0, 0));
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste idea nodes"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep me"));
        const QList<IdeaNode*> made = newIdeas(before);
        QCOMPARE(made.size(), 6);
        IdeaNode* root = nullptr;
        for (IdeaNode* idea : made) {
            if (idea->title().isEmpty())
                root = idea;
        }
        QVERIFY(root);
        QCOMPARE(describeTree(root, 0), QStringLiteral("(Fruit(Apple|Pear)|Veg(Leek))"));
        QCOMPARE(canvas()->selectedCanvasIdeas().size(), 6);
        const Vec2D origin = root->position(0);
        const auto offset = [&](const QString& title) {
            for (const IdeaNode* idea : made) {
                if (idea->title() == title)
                    return QPointF(idea->position(0).x - origin.x, idea->position(0).y - origin.y);
            }
            return QPointF(-1, -1);
        };
        QCOMPARE(offset(QStringLiteral("Fruit")), QPointF(150, 0));
        QCOMPARE(offset(QStringLiteral("Apple")), QPointF(150, 150));
        QCOMPARE(offset(QStringLiteral("Pear")), QPointF(0, 150));
        QCOMPARE(offset(QStringLiteral("Veg")), QPointF(-150, 150));
        QCOMPARE(offset(QStringLiteral("Leek")), QPointF(-150, 0));
        m_fixture->stack()->undo();
        QCOMPARE(canvas()->ideaItemCount(), before);
    }

    void tableOfTooManyCellsIsRefused()
    {
        QList<QStringList> rows;
        for (int row = 0; row < 1001; ++row)
            rows.append({ QStringLiteral("r%1").arg(row), QStringLiteral("c") });
        QSignalSpy messages(canvas(), &Canvas::logMessage);
        canvas()->pasteTableAsIdeas(rows, QPointF(0, 0));
        QCOMPARE(m_fixture->stack()->count(), 0);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().at(1).toString().contains(QLatin1String("2002")));
    }

    // The modal question: No makes one table idea holding the rows, Yes
    // the tree of ideas.
    void csvTable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Yes") << int(QMessageBox::Yes);
    }
    void csvTable()
    {
        QFETCH(int, answer);
        const QList<QStringList> rows{ { QStringLiteral("a"), QStringLiteral("b") },
                                       { QStringLiteral("c"), QStringLiteral("d") } };
        const int before = canvas()->ideaItemCount();
        Orbel::Test::answerNextModalBox(answer);
        canvas()->insertCsvTable(rows, QPointF(40, 40));
        QCOMPARE(m_fixture->stack()->count(), 1);
        const QList<IdeaNode*> made = newIdeas(before);
        if (answer == int(QMessageBox::Yes)) {
            QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste idea nodes"));
            QCOMPARE(made.size(), 5);
            return;
        }
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("add table"));
        QCOMPARE(made.size(), 1);
        IdeaNode* table = made.first();
        QCOMPARE(table->ideaType(), int(Kinds::Table));
        QCOMPARE(table->title(), QStringLiteral("[Table]"));
        auto* cells = qobject_cast<Orbel::TableLib::Table*>(table->ensureTable());
        QVERIFY(cells);
        QCOMPARE(cells->toTextGrid(), rows);
        QCOMPARE(canvas()->selectedCanvasIdeas().size(), 1);
        QCOMPARE(canvas()->selectedCanvasIdeas().first()->ideaNode(), table);
    }
};

QTEST_MAIN(TestPasteText)
#include "tst_pastetext.moc"
