/*
 * Checks what the canvas answers when ideas are to be linked: its verdict, the message box it
 * raises, its log signal and the untouched undo stack. canLinkIdeas returns only a bool and leaves
 * its box open, so the tests find the box among the application's top-level widgets, read it, and
 * then click a button to close it. The main test is driven by a table of kinds and attachments;
 * the others cover locked ideas, several targets and a refused addLinkWithPoints. Boxes must not
 * outlive a test, since the next one counts those it finds.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Kind = Orbel::Document::IdeaNodeTypes;

namespace {

// The message boxes on screen now.
QList<QMessageBox*> shownBoxes()
{
    // Visibility matters as well as type: a box that has been closed but not yet deleted can still
    // be among the top-level widgets, and would otherwise be counted as shown.
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Answers the box as a user would: the default button, else the only one.
void answer(QMessageBox* box)
{
    // defaultButton is null when the box has none set; the first button in the list then stands in
    // for it.
    QAbstractButton* button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its caller
    // carries on with the statement after answer().
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// The idea helper stays outside the slots section because Qt Test runs the private slots as tests.
class TestCanvasLinkRules : public QObject
{
    Q_OBJECT

private:
    // An idea of the kind, hung below a text idea of its own when attached.
    static IdeaNode* idea(CanvasFixture& fixture, int kind, bool attached, const Vec2D& at)
    {
        // Each attached idea gets a parent of its own, 300 above it: ideas at (0, 0) and (600, 0)
        // have parents at (0, -300) and (600, -300). Two attached ideas are therefore never joined
        // through a shared parent. The parent is the first end of the link and the made idea the
        // second.
        IdeaNode* made = fixture.addIdea(Kind::ideaTypeTitle(kind), at, kind);
        if (attached) {
            IdeaNode* parent = fixture.addIdea(QStringLiteral("Parent"), Vec2D(at.x, at.y - 300));
            fixture.link(parent, made);
        }
        return made;
    }

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        // A check that fails returns before the box is answered, so leftovers are closed here.
        // This comes before the singletons are destroyed, while the services are still there for
        // whatever closing a box sets off.
        for (QMessageBox* box : shownBoxes())
            box->close();
        Orbel::Util::Singleton::destroyAll();
    }

    void rules_data()
    {
        // "from" is the idea passed first to canLinkIdeas and "to" is its single target. The order
        // counts, as several pairs below get a different box when turned round.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("fromAttached");
        QTest::addColumn<bool>("toAttached");
        QTest::addColumn<bool>("allowed");
        // Words the box shows, display names of kinds among them; empty when
        // no box is shown.
        QTest::addColumn<QStringList>("shown");
        // True where the box offers to do something instead of only refusing. Such rows still have
        // "allowed" false, since the offer does not make the requested link valid.
        QTest::addColumn<bool>("question");

        // The empty word list is what sends rules() down its silent branch, where neither a box
        // nor a log message may appear.
        QTest::newRow("text to text") << int(Kind::Text) << int(Kind::Text) << false << false << true << QStringList()
                                      << false;
        // The box names the target's kind first: from a reference to a text it reads "Text and
        // Reference", and the next row, turned round, reads "Reference and Text".
        QTest::newRow("reference to text, free")
            << int(Kind::BibRef) << int(Kind::Text) << false << false << false
            << QStringList({ "Text and Reference", "create a Reference List now" }) << true;
        QTest::newRow("text to reference, free")
            << int(Kind::Text) << int(Kind::BibRef) << false << false << false
            << QStringList({ "Reference and Text", "Reference List" }) << true;
        QTest::newRow("reference to reference, free")
            << int(Kind::BibRef) << int(Kind::BibRef) << false << false << false
            << QStringList({ "Cannot link Reference and Reference directly", "A Reference can only",
                             "create a Reference List now" })
            << true;
        // The same pair as in the free row above, but attaching the text alone turns the question
        // into a warning without an offer.
        QTest::newRow("text to reference, one attached")
            << int(Kind::Text) << int(Kind::BibRef) << true << false << false
            << QStringList({ "Cannot link Reference and Text.", "Please link your Reference to a Reference List.",
                             "Reference List can be linked to Text." })
            << false;
        QTest::newRow("reference to text, one attached")
            << int(Kind::BibRef) << int(Kind::Text) << false << true << false
            << QStringList({ "Text and Reference", "already connected to a Reference List" }) << false;
        QTest::newRow("reference to reference, one attached")
            << int(Kind::BibRef) << int(Kind::BibRef) << true << false << false
            << QStringList({ "Reference and Reference", "Please connect it to the Reference List" }) << false;
        // Direction decides here: with both attached, reference to text is a plain warning, while
        // text to reference further down is a question.
        QTest::newRow("reference to text, both attached")
            << int(Kind::BibRef) << int(Kind::Text) << true << true << false
            << QStringList({ "Cannot link Text and Reference." }) << false;
        QTest::newRow("list to list, free") << int(Kind::Bib) << int(Kind::Bib) << false << false << false
                                            << QStringList({ "Reference List and Reference List", "not allowed",
                                                             "Please connect it to a Text" })
                                            << false;
        QTest::newRow("list to list, one attached")
            << int(Kind::Bib) << int(Kind::Bib) << true << false << false
            << QStringList({ "Reference List and Reference List", "not allowed" }) << false;
        QTest::newRow("list to list, both attached")
            << int(Kind::Bib) << int(Kind::Bib) << true << true << false
            << QStringList({ "Reference List and Reference List", "not allowed" }) << false;
        // A list and a reference may be linked in either direction while both are free. Once both
        // are attached, both directions are refused, one with a warning and the other with an
        // offer to copy.
        QTest::newRow("list to reference, free")
            << int(Kind::Bib) << int(Kind::BibRef) << false << false << true << QStringList() << false;
        QTest::newRow("reference to list, free")
            << int(Kind::BibRef) << int(Kind::Bib) << false << false << true << QStringList() << false;
        QTest::newRow("reference to list, both attached")
            << int(Kind::BibRef) << int(Kind::Bib) << true << true << false
            << QStringList({ "Reference List and Reference", "already connected" }) << false;
        QTest::newRow("list to reference, both attached")
            << int(Kind::Bib) << int(Kind::BibRef) << true << true << false
            << QStringList({ "Your Reference is already connected to a Reference List", "create a copy" }) << true;
        QTest::newRow("text to reference, both attached")
            << int(Kind::Text) << int(Kind::BibRef) << true << true << false
            << QStringList({ "Your Reference is already connected to a Reference List" }) << true;
        QTest::newRow("reference to reference, both attached")
            << int(Kind::BibRef) << int(Kind::BibRef) << true << true << false
            << QStringList({ "Reference and Reference", "already connected to a Reference List." }) << false;
        // Here the source's kind is named first, unlike in the rows for references and texts.
        QTest::newRow("hyperlink to image")
            << int(Kind::Hyperlink) << int(Kind::Image) << false << false << false
            << QStringList({ "Linking of Hyperlink and Image not allowed." }) << false;
        QTest::newRow("table to list of tables")
            << int(Kind::Table) << int(Kind::LOT) << false << false << true << QStringList() << false;
    }
    void rules()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, fromAttached);
        QFETCH(bool, toAttached);
        QFETCH(bool, allowed);
        QFETCH(QStringList, shown);
        QFETCH(bool, question);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* fromIdea = idea(fixture, from, fromAttached, Vec2D(0, 0));
        IdeaNode* toIdea = idea(fixture, to, toAttached, Vec2D(600, 0));
        QSignalSpy logged(canvas, &Canvas::logMessage);
        // Taken after the ideas and any parent links exist, so whatever they put on the stack is
        // part of the baseline and only the check itself could change the count.
        const int steps = fixture.stack()->count();

        QCOMPARE(canvas->canLinkIdeas(fixture.itemOf(fromIdea), { fixture.itemOf(toIdea) }), allowed);
        QCOMPARE(fixture.stack()->count(), steps);
        const QList<QMessageBox*> boxes = shownBoxes();
        // An allowed link must also be a quiet one, so these rows end here, with no box left to
        // answer.
        if (shown.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            QCOMPARE(logged.count(), 0);
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QMessageBox* box = boxes.first();
        QCOMPARE(box->windowTitle(), QStringLiteral("Failed to Link Ideas"));
        // Line breaks in the box's markup become newlines. As the expected phrases hold no
        // newline, each must lie within one line of the text; a sentence pair split by a break has
        // to be listed as two phrases.
        const QString text = QString(box->text()).replace(QStringLiteral("<br>"), QStringLiteral("\n"));
        for (const QString& words : shown)
            QVERIFY2(text.contains(words), qPrintable(text));
        QCOMPARE(box->icon(), question ? QMessageBox::Question : QMessageBox::Warning);
        // A warning is also a status line; a question is not.
        QCOMPARE(logged.count(), question ? 0 : 1);
        // Every warning row expects the same number as the first argument of logMessage, whichever
        // kinds were refused.
        if (!question)
            QCOMPARE(logged.first().at(0).toInt(), 2048);
        answer(box);
        // QTRY_VERIFY keeps processing events until the box has gone or the time runs out. The
        // stack is compared only after that, so a command pushed in answer to the click would be
        // noticed.
        QTRY_VERIFY(shownBoxes().isEmpty());
        // Whatever the answer, no link was made.
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void lockedIdeasRefuseSilently()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        // Only B is locked, and it is tried first as the target and then as the source, so a lock
        // on either end has to refuse the link. Free text ideas are otherwise allowed, as the
        // first row of the table shows.
        b->setLocked(true);
        QVERIFY(!canvas->canLinkIdeas(fixture.itemOf(a), { fixture.itemOf(b) }));
        QVERIFY(!canvas->canLinkIdeas(fixture.itemOf(b), { fixture.itemOf(a) }));
        QVERIFY(shownBoxes().isEmpty());
    }

    // Of two targets one refused by the kinds: one warning names that pair.
    void oneWarningForSeveralTargets()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* hyperlink = fixture.addIdea(QStringLiteral("Link"), Vec2D(0, 0), Kind::Hyperlink);
        IdeaNode* image = fixture.addIdea(QStringLiteral("Picture"), Vec2D(300, 0), Kind::Image);
        IdeaNode* text = fixture.addIdea(QStringLiteral("Text"), Vec2D(0, 300));
        // One refused target makes the answer false for the whole call. The text is compared in
        // full below, so a second pair added to the same box would fail the test as surely as a
        // second box.
        QVERIFY(!canvas->canLinkIdeas(fixture.itemOf(hyperlink), { fixture.itemOf(image), fixture.itemOf(text) }));
        const QList<QMessageBox*> boxes = shownBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), QStringLiteral("Linking of Hyperlink and Image not allowed."));
        answer(boxes.first());
    }

    // A link refused by the rules makes nothing and announces nothing.
    void refusedLinkMakesNothing()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* hyperlink = fixture.addIdea(QStringLiteral("Link"), Vec2D(0, 0), Kind::Hyperlink);
        IdeaNode* image = fixture.addIdea(QStringLiteral("Picture"), Vec2D(300, 0), Kind::Image);
        // Adding the ideas may have left steps on the stack. Clearing it lets the plain zero below
        // mean that the refused link added none.
        fixture.clearHistory();
        QSignalSpy created(canvas, &Canvas::linkCreated);
        // No canLinkIdeas call comes first, so the box found below shows that adding a link
        // applies the rules by itself. The three zero counts cover the signal, the document's
        // history and the items on the canvas.
        canvas->addLinkWithPoints(fixture.itemOf(hyperlink), fixture.itemOf(image), Orbel::UIUtil::Vec2DList(),
                                  nullptr);
        QCOMPARE(created.count(), 0);
        QCOMPARE(fixture.stack()->count(), 0);
        QCOMPARE(canvas->linkItemCount(), 0);
        const QList<QMessageBox*> boxes = shownBoxes();
        QCOMPARE(boxes.size(), 1);
        answer(boxes.first());
    }
};

// The moc output is included below because a Q_OBJECT class declared in a .cpp file needs it in
// the same translation unit, after the full class definition.
ORBEL_TEST_MAIN(TestCanvasLinkRules)

#include "tst_canvaslinkrules.moc"
