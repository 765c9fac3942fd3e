// A user's walk through the map commands of the ribbon, in one process: a
// 30-idea map is opened; a text idea and a table idea come from the Home
// page's new-idea button and its menu; the Map page's "Always Visible" shows
// the grid and its distance box widens it; on the Layout page the Branch View
// menu collapses, expands and keeps one branch open; the map is exploded.
// Each step is checked on the document and taken back with Ctrl+Z. Under a
// real X server (QT_QPA_PLATFORM=xcb) every step leaves a picture.
#include "app/base/uiwidgetregistry.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/program/helper_programwalk.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbonbutton.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using Orbel::Document::IdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ProgramWalk;

namespace {

const QString mapGroup = QStringLiteral("mindmapview");

QList<IdeaNode*> ideasOf(Orbel::Document::DocumentObj* document)
{
    QList<IdeaNode*> ideas;
    for (Orbel::Document::NodeVectorIterator it = document->documentNode()->childIterator(); !it.atEnd();
         it.next(1)) {
        if (IdeaNode* idea = Orbel::Document::ideaNodeCast(it.currentNode()))
            ideas << idea;
    }
    return ideas;
}

int linkCount(Orbel::Document::DocumentObj* document)
{
    int count = 0;
    for (Orbel::Document::NodeVectorIterator it = document->documentNode()->childIterator(); !it.atEnd();
         it.next(1))
        count += Orbel::Document::linkNodeCast(it.currentNode()) ? 1 : 0;
    return count;
}

int collapsedCount(Orbel::Document::DocumentObj* document)
{
    int count = 0;
    for (const IdeaNode* idea : ideasOf(document))
        count += idea->isCollapsed(0) ? 1 : 0;
    return count;
}

// Whether the ideas right below the idea are folded away.
bool foldedBelow(IdeaNode* idea)
{
    const QList<IdeaNode*> children = idea->subtreeIdeas(0, true);
    return !children.isEmpty()
           && std::all_of(children.cbegin(), children.cend(), [](const IdeaNode* child) { return child->isCollapsed(0); });
}

} // namespace

class TestRibbonWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walk();

private:
    QAction* command(const QString& key) const
    {
        return qobject_cast<QAction*>(m_walk.registered(key + mapGroup));
    }
    // A click on the idea on the map, as a user selects it.
    void select(const IdeaNode* idea);
    // The step is seen on the document, then one Ctrl+Z takes it back.
    void undoStep(const QString& name, const std::function<bool()>& done);

    ProgramWalk m_walk{QStringLiteral("tst_ribbonwalk")};
};

void TestRibbonWalk::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void TestRibbonWalk::select(const IdeaNode* idea)
{
    QVERIFY(m_walk.clickIdea(idea));
    QTRY_VERIFY(idea->isSelected());
    QTRY_COMPARE(m_walk.document()->documentNode()->selectionCount(), 1);
}

void TestRibbonWalk::undoStep(const QString& name, const std::function<bool()>& done)
{
    QTRY_VERIFY2(done(), qPrintable(name));
    QTRY_VERIFY(m_walk.settled());
    m_walk.snapshot(name);
    const int index = m_walk.document()->undoStack()->index();
    qInfo("%s: undo step %d %s, focus %s", qPrintable(name), index, qPrintable(m_walk.document()->undoStack()->undoText()),
          QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    // The map takes the keys, as after a click on it.
    m_walk.mapViewport()->setFocus();
    m_walk.shortcut(Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY2(!done(), qPrintable(name + QStringLiteral(" undone")));
    QCOMPARE(m_walk.document()->undoStack()->index(), index - 1);
    QTRY_VERIFY(m_walk.settled());
    m_walk.snapshot(name + QStringLiteral("-undone"));
}

void TestRibbonWalk::walk()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("thirty.vlod"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = Orbel::Bench::generatedFile(30);
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QVERIFY(m_walk.start({path}));
    MindmapViewImpl* view = m_walk.mapView();
    QVERIFY(view);
    Orbel::Document::DocumentObj* document = m_walk.document();
    QVERIFY(document);
    QCOMPARE(ideasOf(document).size(), 30);
    QTRY_VERIFY(m_walk.settled());
    m_walk.snapshot(QStringLiteral("opened"));

    // An idea with a branch below it and a branch below one of its children.
    IdeaNode* parent = nullptr;
    IdeaNode* branch = nullptr;
    for (IdeaNode* idea : ideasOf(document)) {
        if (!idea->isCentral(0))
            continue;
        for (IdeaNode* child : idea->subtreeIdeas(0, true)) {
            if (!branch && !child->subtreeIdeas(0, true).isEmpty()) {
                parent = idea;
                branch = child;
            }
        }
    }
    QVERIFY(parent && branch);

    // Home: the new-idea button adds a text idea below the selected one,
    // its menu a table idea.
    QVERIFY(m_walk.showPage(QStringLiteral("home")));
    select(branch);
    const int ideas = ideasOf(document).size();
    const auto ofKind = [document](int kind) {
        int count = 0;
        for (const IdeaNode* idea : ideasOf(document))
            count += idea->ideaType() == kind ? 1 : 0;
        return count;
    };
    const int texts = ofKind(1);
    QAction* newText = command(QStringLiteral("newtextidea"));
    QVERIFY(newText);
    QTRY_VERIFY(newText->isEnabled());
    QVERIFY(m_walk.clickButton(newText));
    undoStep(QStringLiteral("new-text-idea"),
             [&] { return ideasOf(document).size() == ideas + 1 && ofKind(1) == texts + 1; });
    select(branch);
    QAction* newTable = command(QStringLiteral("newtableidea"));
    QVERIFY(newTable);
    QTRY_VERIFY(newTable->isEnabled());
    const int tables = ofKind(32);
    QVERIFY(m_walk.chooseFromMenu(m_walk.buttonOf(newText), newTable));
    undoStep(QStringLiteral("new-table-idea"),
             [&] { return ideasOf(document).size() == ideas + 1 && ofKind(32) == tables + 1; });

    // Map: the grid always visible, then farther apart by the distance box's
    // up arrow.
    QVERIFY(m_walk.showPage(QStringLiteral("map")));
    m_walk.snapshot(QStringLiteral("map-page"));
    const int visibility = view->gridVisibility();
    QAction* always = command(QStringLiteral("gridalwaysvisible"));
    QVERIFY(always);
    QVERIFY(m_walk.clickButton(always));
    undoStep(QStringLiteral("grid-always-visible"), [&] { return view->gridVisibility() == 3; });
    QCOMPARE(view->gridVisibility(), visibility);
    auto* distance = qobject_cast<QSpinBox*>(m_walk.registered(QStringLiteral("gridlinedistance") + mapGroup));
    QVERIFY(distance);
    QVERIFY(distance->isVisible());
    const int before = view->gridLineDistance();
    QCOMPARE(distance->value(), before);
    QTest::mouseClick(distance, Qt::LeftButton, {}, QPoint(distance->width() - 6, distance->height() / 4));
    undoStep(QStringLiteral("grid-distance"), [&] { return view->gridLineDistance() == before + 10; });
    // The box shows the undone distance only once the command states are
    // refreshed after an undo (the state refresh's part, not walked here).

    // Layout: the Branch View menu.
    QVERIFY(m_walk.showPage(QStringLiteral("layout")));
    QAction* branchView = command(QStringLiteral("expandcollapsesubtree"));
    QVERIFY(branchView);
    {
        Orbel::RibbonLib::RibbonButton* button = m_walk.buttonOf(branchView);
        QVERIFY(button);
        select(branch);
        QAction* collapse = command(QStringLiteral("hidesubtree"));
        QVERIFY(collapse);
        QTRY_VERIFY(collapse->isEnabled());
        QSignalSpy collapsed(collapse, &QAction::triggered);
        QVERIFY(m_walk.chooseFromMenu(button, collapse));
        QCOMPARE(collapsed.count(), 1);
        undoStep(QStringLiteral("collapse-branch"), [&] { return foldedBelow(branch); });
        // Expanding needs a collapsed branch: collapsed first, then expanded.
        QVERIFY(m_walk.chooseFromMenu(button, command(QStringLiteral("hidesubtree"))));
        QTRY_VERIFY(foldedBelow(branch));
        QVERIFY(m_walk.chooseFromMenu(button, command(QStringLiteral("showsubtree"))));
        QTRY_VERIFY(!foldedBelow(branch));
        m_walk.snapshot(QStringLiteral("expand-branch"));
        m_walk.mapViewport()->setFocus();
        m_walk.shortcut(Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(foldedBelow(branch));
        m_walk.snapshot(QStringLiteral("expand-branch-undone"));
        m_walk.shortcut(Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(!foldedBelow(branch));
        QCOMPARE(collapsedCount(document), 0);
        select(branch);
        QVERIFY(m_walk.chooseFromMenu(button, command(QStringLiteral("showthisbranch"))));
        // The branch stays open, its siblings fold.
        undoStep(QStringLiteral("this-branch-only"),
                 [&] { return !foldedBelow(branch) && collapsedCount(document) > 0; });
        QCOMPARE(collapsedCount(document), 0);
    }

    // Explode: the links go, the ideas stay. The ribbon has no place for
    // the command; it is the window's registered one.
    QAction* explode = command(QStringLiteral("explodeideas"));
    QVERIFY(explode);
    const int links = linkCount(document);
    QVERIFY(links > 0);
    explode->trigger();
    undoStep(QStringLiteral("explode"), [&] { return linkCount(document) < links && ideasOf(document).size() == ideas; });
    QCOMPARE(linkCount(document), links);
    QCOMPARE(ideasOf(document).size(), ideas);
    QVERIFY(!m_walk.buttonOf(explode));
}

ORBEL_TEST_MAIN(TestRibbonWalk)
#include "tst_ribbonwalk.moc"
