// The Edit manager's text format commands on the map, called through the
// EditView interface as the manager calls them: answers on mixed and empty
// selections, the fit-title release, size steps and bounds, text colours.
#include "core/uiutil/colorhelpers.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"
#include "app/editman/editview.h"

#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::EditMan::EditView;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Copies the base font and overrides only size and weight, so family, italics and every other
// attribute stay those of the item the font came from.
QFont fontOfSize(const QFont& base, int size, bool bold)
{
    QFont font = base;
    font.setPointSize(size);
    font.setBold(bold);
    return font;
}

} // namespace

// Each test builds its own ViewFixture as a local, sets fonts or colours straight on the nodes,
// selects, then acts through the view. init() and cleanup() run around every test function and
// around every data row, so no row sees another's services.
class TestMapTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    // Runs after the test function has returned, so the local ViewFixture is already gone when the
    // singletons it worked with are destroyed.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void answersFollowTheSelection();
    void fitTitleReleasedOnlyOnChange();
    void sizeSteps_data();
    void sizeSteps();
    void fitsOverManyEndAsOneByOne_data();
    void fitsOverManyEndAsOneByOne();
    void textColour();
    void lockedItemsNamed();
    void styleDefaultsWithNothingSelected();
};

// Asks the same questions of three selections: one idea, two that differ, and none. The valid flag
// tells a shared answer from one that only speaks for the first item.
void TestMapTextFormat::answersFollowTheSelection()
{
    ViewFixture fixture;
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    a->setFont(fontOfSize(a->font(), 14, true));
    // Built from a's font after a was changed, so the two ideas differ in size (14 and 20) and
    // weight alone. That is why the mixed selection below can still answer for italics and family.
    b->setFont(fontOfSize(a->font(), 20, false));
    const EditView* view = fixture.view();
    QVERIFY(view->canFormatText());

    fixture.select({ a });
    QCOMPARE(view->currentFont().value, a->font());
    QVERIFY(view->currentFont().valid);
    QCOMPARE(view->currentFontPointSize(), 14);
    QCOMPARE(view->boldState(), 1);

    // Mixed: the first item's font, marked as not shared.
    fixture.select({ a, b });
    QCOMPARE(view->currentFont().value, a->font());
    QVERIFY(!view->currentFont().valid);
    // -1 stands for "not shared" in both the size and the bold state. Italics agree on both ideas,
    // so that state is a plain 0.
    QCOMPARE(view->currentFontPointSize(), -1);
    QCOMPARE(view->boldState(), -1);
    QCOMPARE(view->italicState(), 0);
    QCOMPARE(view->currentFontFamily(), Orbel::UIUtil::primaryFontFamily(a->font()));

    fixture.select({});
    // With nothing selected the answers come from the map's style. They count as valid, since no
    // items disagree, and the text colour is the one for level 0.
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    QCOMPARE(view->currentFont().value, style->defaultIdeaFont());
    QVERIFY(view->currentFont().valid);
    QCOMPARE(view->currentFontPointSize(), style->defaultIdeaFont().pointSize());
    QCOMPARE(view->currentTextColor().value, style->ideaTextColorForLevel(0));
}

void TestMapTextFormat::fitTitleReleasedOnlyOnChange()
{
    ViewFixture fixture;
    IdeaNode* idea = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    // Bold is set beforehand so that the first setTextBold(true) below has nothing to change.
    idea->setFont(fontOfSize(idea->font(), 12, true));
    idea->setFitTitle(2);
    fixture.select({ idea });
    // Drops the steps recorded by the setup, so the count of 1 below can only come from the two
    // bold commands.
    fixture.clearHistory();

    fixture.view()->setTextBold(true);
    QCOMPARE(idea->fitTitle(), 2);
    fixture.view()->setTextBold(false);
    QCOMPARE(idea->fitTitle(), 0);
    QVERIFY(!idea->font().bold());
    // The first changed nothing and left no step.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("toggle bold font"));
    // A single undo must bring back both the weight and the fit value 2: releasing the fit belongs
    // to the same step as the font change.
    fixture.stack()->undo();
    QCOMPARE(idea->fitTitle(), 2);
    QVERIFY(idea->font().bold());
}

void TestMapTextFormat::sizeSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("expected");
    // 0 increase, 1 decrease, else set to the command's value.
    QTest::newRow("11 up to the next standard size") << 11 << 0 << 12;
    // Going down from 14 gives 12, not 13: the steps follow the standard sizes rather than single
    // points.
    QTest::newRow("14 down") << 14 << 1 << 12;
    QTest::newRow("set 30") << 11 << 30 << 30;
    QTest::newRow("set 999") << 11 << 999 << 999;
    // A size set directly is refused when it exceeds 999, which leaves 11 in place. Growing
    // behaves differently: it is cut off at the bound, so 900 ends at 999.
    QTest::newRow("set 1000 refused") << 11 << 1000 << 11;
    QTest::newRow("999 does not grow") << 999 << 0 << 999;
    QTest::newRow("900 stops at 999") << 900 << 0 << 999;
}

void TestMapTextFormat::sizeSteps()
{
    QFETCH(int, start);
    QFETCH(int, command);
    QFETCH(int, expected);
    ViewFixture fixture;
    IdeaNode* idea = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    // The start size goes straight onto the node, so it does not depend on the command being
    // tested.
    idea->setFont(fontOfSize(idea->font(), start, false));
    fixture.select({ idea });
    EditView* view = fixture.view();
    // 0 and 1 are taken as step commands here, so a row cannot use them as point sizes to set.
    if (command == 0)
        view->increaseFontSize();
    else if (command == 1)
        view->decreaseFontSize();
    else
        view->setTextPointSize(command);
    QCOMPARE(idea->font().pointSize(), expected);
}

void TestMapTextFormat::fitsOverManyEndAsOneByOne_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("size");
    // Two titles alternate, so from the third idea on each fit meets a text that was already
    // fitted in the same command.
    const QStringList repeated = { QStringLiteral("plan"), QStringLiteral("plan river"), QStringLiteral("plan"),
                                   QStringLiteral("plan river"), QStringLiteral("plan") };
    // Mixes a long sentence, one unbroken word, many tiny words and a very short title, then
    // repeats the first title after the different ones.
    const QStringList mixed = { QStringLiteral("Plan the summer field trip with the class"),
                                QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
                                QStringLiteral("a b c d e f g h i j k l m n o p"), QStringLiteral("Wi"),
                                QStringLiteral("Plan the summer field trip with the class") };
    QTest::newRow("repeated titles grow") << repeated << 40 << 72;
    QTest::newRow("repeated titles shrink") << repeated << 72 << 36;
    QTest::newRow("mixed titles, one step") << mixed << 12 << 13;
    QTest::newRow("mixed titles shrink far") << mixed << 40 << 8;
}

// Ideas whose titles are fitted together share what one fit learns with
// the next; each must end as it ends when its size is set alone.
void TestMapTextFormat::fitsOverManyEndAsOneByOne()
{
    QFETCH(QStringList, titles);
    QFETCH(int, start);
    QFETCH(int, size);
    ViewFixture fixture;
    QList<Node*> together;
    QList<IdeaNode*> alone;
    // Makes a pair of ideas for each title, equal in text and start font: group 0 at y 0 and group
    // 1 at y 600, with columns 400 apart. Title 2, for example, stands at x 800. Index i therefore
    // names partners in both lists.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        for (int group = 0; group < 2; ++group) {
            IdeaNode* idea = fixture.addIdea(titles.at(i), Vec2D(400.0 * double(i), 600.0 * group));
            idea->setFont(fontOfSize(idea->font(), start, false));
            if (group == 0)
                together.append(idea);
            else
                alone.append(idea);
        }
    }
    // Taken after the start size is set and before any command, so a difference later on is the
    // command's doing.
    QList<QTransform> before;
    for (const Node* node : std::as_const(together))
        before.append(static_cast<const IdeaNode*>(node)->wMatrix());
    // The first group gets its size in one command over the whole selection; the loop after it
    // gives each partner the same size in a command of its own.
    fixture.select(together);
    fixture.view()->setTextPointSize(size);
    for (IdeaNode* idea : std::as_const(alone)) {
        fixture.select({ idea });
        fixture.view()->setTextPointSize(size);
    }
    // Counts real changes of shape. Without it the comparison of partners would also pass if no
    // title had been fitted at all.
    int refitted = 0;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const IdeaNode* fitted = static_cast<IdeaNode*>(together.at(i));
        QCOMPARE(fitted->font().pointSize(), size);
        // Partners were placed 600 apart, so this equality counts on wMatrix() describing the
        // shape without its place.
        QCOMPARE(fitted->wMatrix(), alone.at(i)->wMatrix());
        if (fitted->wMatrix() != before.at(i))
            ++refitted;
    }
    // The titles were fitted again, to shapes of other sizes.
    QVERIFY(refitted >= 3);
}

void TestMapTextFormat::textColour()
{
    ViewFixture fixture;
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    LinkNode* link = fixture.link(a, b);
    // Starts from a value other than 0, so the 0 expected below shows that an explicit colour
    // resets the link's algorithm.
    link->setTitleTextColorAlgorithm(2);
    fixture.select({ a, link });
    fixture.clearHistory();

    // A cancelled colour dialog: nothing at all.
    fixture.view()->setTextColor(QColor());
    QCOMPARE(fixture.stack()->count(), 0);

    fixture.view()->setTextColor(Qt::red);
    // The idea and the link change together in one undo step, not one step per item.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set text color"));
    QCOMPARE(a->textColor(), QColor(Qt::red));
    QVERIFY(!a->useAutomaticTextColor());
    QCOMPARE(link->textColor(), QColor(Qt::red));
    QCOMPARE(link->titleTextColorAlgorithm(), 0);
    // Both selected items are red by now, so the colour is reported as shared.
    QCOMPARE(fixture.view()->currentTextColor().value, QColor(Qt::red));
    QVERIFY(fixture.view()->currentTextColor().valid);
}

// A locked item in the selection does not stop the command: the free idea changes, the locked one
// is skipped and named in the log.
void TestMapTextFormat::lockedItemsNamed()
{
    ViewFixture fixture;
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* locked = fixture.addIdea(QStringLiteral("Fixed"), Vec2D(300, 0));
    locked->setLocked(true);
    // The whole font is kept, so a change to any attribute of the locked idea would show, not just
    // italics.
    const QFont before = locked->font();
    fixture.select({ a, locked });
    // A spy records only what is emitted after it is made, so it has to exist before the command
    // runs. The message text is the signal's second argument.
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    fixture.view()->setTextItalic(true);
    QVERIFY(a->font().italic());
    QCOMPARE(locked->font(), before);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(1).toString(),
             QStringLiteral("Could not toggle italic font for Fixed because the item is locked"));
}

void TestMapTextFormat::styleDefaultsWithNothingSelected()
{
    ViewFixture fixture;
    fixture.select({});
    // Taken once and read after each command, so the test counts on the commands editing this
    // style object in place.
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    EditView* view = fixture.view();
    view->setTextPointSize(17);
    QCOMPARE(style->defaultIdeaFont().pointSize(), 17);
    view->setTextBold(true);
    QVERIFY(style->defaultIdeaFont().bold());
    // Reads the default back through the view, so setter and query must both turn to the style
    // when nothing is selected.
    QCOMPARE(view->boldState(), 1);
    view->setTextUnderline(true);
    QCOMPARE(view->underlineState(), 1);
    view->setTextColor(Qt::blue);
    // The colour lands on level 0, the same level that currentTextColor() answers from on an empty
    // selection.
    QCOMPARE(style->ideaTextColorForLevel(0), QColor(Qt::blue));
}

ORBEL_TEST_MAIN(TestMapTextFormat)
#include "tst_maptextformat.moc"
