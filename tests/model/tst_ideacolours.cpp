/*
 * Checks which fill, text and line colours an idea node ends up with, when it shows a label
 * number, and how its title is taken from a body or set through the undo stack. Qt Test runs
 * init() and cleanup() around every test and data row, so a style changed in one row never reaches
 * the next. Tests inside a document build ideas with known stored colours, change the document's
 * styles and compare what the ideas then report. Palette entries carry their index in one colour
 * part, so a wrong entry and a wrong palette both show up. A few tests use an idea outside any
 * document to pin down the fallbacks.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QGuiApplication>
#include <QList>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
namespace Enums = Orbel::Global::Enums;

namespace {

// Distinct palettes: entry i of each is told apart by its red (fill), green
// (text) or blue (line) part.
QColor fillAt(int index)
{
    // Entry 0 has red 10 and entry 2 has red 50. Index 12 gives 250, the last value a colour part
    // can hold; the rows here stop at index 4.
    return QColor(10 + 20 * index, 1, 1);
}

QColor textAt(int index)
{
    // The fixed parts are 2 here, 1 for fills and 3 for lines, so no entry of one palette equals
    // an entry of another.
    return QColor(2, 10 + 20 * index, 2);
}

QColor lineAt(int index)
{
    return QColor(3, 3, 10 + 20 * index);
}

// Calls the entry function for the indexes 0 to size - 1, so list position and entry number agree;
// palette(fillAt, 3) has the reds 10, 30 and 50.
QList<QColor> palette(QColor (*entry)(int), int size)
{
    QList<QColor> colors;
    for (int i = 0; i < size; ++i)
        colors << entry(i);
    return colors;
}

// These three each have one part that is 0, while no palette entry has a part below 1. A stored
// colour can therefore not be mistaken for one from a palette.
const QColor storedFill(Qt::darkCyan);
const QColor storedText(Qt::darkMagenta);
const QColor storedLine(Qt::darkYellow);

} // namespace

class TestIdeaColours : public QObject
{
    Q_OBJECT

private:
    // Owns the test document. The raw pointer below is borrowed from that document and is set anew
    // by init().
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    // Goes through the fixture, so it may be called only between init() and cleanup().
    DocumentSettings* settings() const { return m_fixture->document()->documentSettings(); }
    IdeaMapStyle* mapStyle() const { return settings()->ideaMapStyle(); }

    // Takes a node type such as Node::TextIdeaType, not an IdeaNodeTypes kind; a caller holding a
    // kind converts it first. The idea is not yet linked to a parent in the idea tree, which is
    // left to addTreeLink().
    IdeaNode* addIdea(int type = Node::TextIdeaType)
    {
        IdeaNode* idea = ideaNodeCast(Orbel::Test::addTypedChild(m_layers, type));
        // The stored colours are set even where a palette should win, so that a wrong fall back to
        // them is noticed.
        idea->setFillColor_p(storedFill);
        idea->setTextColor_p(storedText);
        idea->setLineColor_p(storedLine);
        return idea;
    }
    // Plain pointers for reaching the ideas by role; the struct deletes nothing.
    struct Tree
    {
        IdeaNode* central;
        IdeaNode* first;
        IdeaNode* image;
        IdeaNode* third;
        IdeaNode* grandchild;
    };
    // A central idea with three children: text, image, text; the third has
    // a child of its own.
    Tree addTree()
    {
        // Braced initialisers run from left to right in the order of the members, so the third
        // call, the one for the image, fills the image member. Reordering the members means
        // reordering these calls.
        Tree tree{ addIdea(), addIdea(), addIdea(Node::ImageIdeaType), addIdea(), addIdea() };
        // The image is linked between the two text ideas on purpose: the priority rows check that
        // it does not shift the number of the branch after it.
        for (IdeaNode* child : { tree.first, tree.image, tree.third })
            Orbel::Test::addTreeLink(m_layers, tree.central, child);
        Orbel::Test::addTreeLink(m_layers, tree.third, tree.grandchild);
        return tree;
    }

private slots:
    void init()
    {
        // The registry is created before the fixture, and cleanup() takes them down in reverse:
        // the fixture first, then the singletons.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The column "which" names a member of Tree. By level, the central idea takes entry 0 and each
    // step down takes the next. With 5 entries the cycle covers 0 to 3; with 3 entries it covers 0
    // and 1, so the grandchild's 2 wraps round to 0.
    void effectiveColours_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("paletteSize");
        QTest::addColumn<bool>("automatic");
        // The palette entry expected; -1 for the stored colours.
        QTest::addColumn<int>("entry");

        const int level = Enums::IdeaColorLevel;
        const int priority = Enums::IdeaColorPriority;
        QTest::newRow("level: central idea") << level << "central" << 5 << true << 0;
        QTest::newRow("level: child") << level << "first" << 5 << true << 1;
        QTest::newRow("level: grandchild") << level << "grandchild" << 5 << true << 2;
        // Entries cycle through all but the last one.
        QTest::newRow("level: beyond the palette") << level << "grandchild" << 3 << true << 0;
        // By priority, an idea takes the number of the main branch it belongs to, and ideas below
        // a branch share its entry. The third child expects 2: by level it would get 1, and with
        // the image counted it would get 3.
        QTest::newRow("priority: central idea") << priority << "central" << 5 << true << 0;
        QTest::newRow("priority: first branch") << priority << "first" << 5 << true << 1;
        // An image sibling of lower priority uses up no heading number.
        QTest::newRow("priority: third branch after an image") << priority << "third" << 5 << true << 2;
        QTest::newRow("priority: below the third branch") << priority << "grandchild" << 5 << true << 2;
        // Both ways of switching automatic colours off, in the style's algorithm and on the idea
        // itself, must lead to the stored colours.
        QTest::newRow("none") << int(Enums::IdeaColorNone) << "first" << 5 << true << -1;
        QTest::newRow("automatic colours off") << level << "first" << 5 << false << -1;
        // Leaving out the last entry would make the cycle 0 entries long here, so the single entry
        // has to serve all levels.
        QTest::newRow("one-entry palette") << level << "grandchild" << 1 << true << 0;
    }
    void effectiveColours()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, which);
        QFETCH(int, paletteSize);
        QFETCH(bool, automatic);
        QFETCH(int, entry);

        const Tree tree = addTree();
        mapStyle()->setIdeaColorAlgorithm(Enums::IdeaColorAlgorithm(algorithm));
        mapStyle()->setIdeaFillColorPalette(palette(fillAt, paletteSize));
        mapStyle()->setIdeaTextColorPalette(palette(textAt, paletteSize));
        mapStyle()->setIdeaLineColorPalette(palette(lineAt, paletteSize));
        // A new style draws no outlines. Without this line the line colour would be transparent in
        // the automatic rows and the palette would never be seen.
        mapStyle()->setDefaultIdeaUseAutomaticNoLineColor(false);
        // A name that matches none of the three falls through to the grandchild, so a misspelt row
        // would test that idea without a warning.
        IdeaNode* idea = which == u"central" ? tree.central
                         : which == u"first" ? tree.first
                         : which == u"third" ? tree.third
                                             : tree.grandchild;
        // Set for the tested idea alone; the other ideas of the tree keep their defaults.
        idea->setUseAutomaticFillColor_p(automatic);
        idea->setUseAutomaticTextColor_p(automatic);
        idea->setUseAutomaticLineColor_p(automatic);

        QCOMPARE(idea->effectiveFillColor(0), entry < 0 ? storedFill : fillAt(entry));
        QCOMPARE(idea->effectiveTextColor(0), entry < 0 ? storedText : textAt(entry));
        QCOMPARE(idea->effectiveLineColor(0), entry < 0 ? storedLine : lineAt(entry));
    }

    void automaticOutlinesFollowTheStyleSwitches()
    {
        // The first child is one step below the centre and so expects entry 1, which has blue 30.
        // Its own automatic flag is left as created, and its stored line colour is dark yellow, so
        // a transparent result can come only from the style.
        const Tree tree = addTree();
        mapStyle()->setIdeaLineColorPalette(palette(lineAt, 5));
        // A new style draws ideas without outlines.
        QCOMPARE(tree.first->effectiveLineColor(0), QColor(Qt::transparent));
        mapStyle()->setDefaultIdeaUseAutomaticNoLineColor(false);
        QCOMPARE(tree.first->effectiveLineColor(0), lineAt(1));
        // With automatic line colours off in the style, the idea goes back to no outline and does
        // not take up its stored line colour.
        mapStyle()->setDefaultIdeaUseAutomaticLineColor(false);
        QCOMPARE(tree.first->effectiveLineColor(0), QColor(Qt::transparent));
    }

    void anIdeaOutsideADocumentShowsItsStoredColours()
    {
        // No document means no style and no palette. Fill and text fall back to the stored values
        // although their automatic flags are on; the line colour was never set here and comes out
        // transparent.
        IdeaNode idea(IdeaNodeTypes::Text);
        idea.setFillColor_p(storedFill);
        idea.setTextColor_p(storedText);
        QVERIFY(idea.useAutomaticFillColor() && idea.useAutomaticTextColor());
        QCOMPARE(idea.effectiveFillColor(0), storedFill);
        QCOMPARE(idea.effectiveTextColor(0), storedText);
        QCOMPARE(idea.effectiveLineColor(0), QColor(Qt::transparent));
    }

    // The column "setting" names one change to the styles that the test makes before it asks; a
    // text that matches no branch leaves them as they are. The rows expecting false for a text
    // idea each break one condition while the others still hold.
    void showsLabelNumber_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shows");

        QTest::newRow("text") << int(IdeaNodeTypes::Text) << "" << true;
        QTest::newRow("table of contents") << int(IdeaNodeTypes::TOC) << "" << true;
        QTest::newRow("image") << int(IdeaNodeTypes::Image) << "" << false;
        QTest::newRow("table") << int(IdeaNodeTypes::Table) << "" << false;
        QTest::newRow("reference") << int(IdeaNodeTypes::BibRef) << "" << false;
        // The contents style gives hyperlinks no label.
        QTest::newRow("hyperlink") << int(IdeaNodeTypes::Hyperlink) << "" << false;
        QTest::newRow("kind without label") << int(IdeaNodeTypes::Text) << "no label for text" << false;
        QTest::newRow("label numbers off") << int(IdeaNodeTypes::Text) << "no label numbers" << false;
        QTest::newRow("titles off") << int(IdeaNodeTypes::Text) << "no titles" << false;
        // The child sits on level 2, so a maximum of 1 shuts it out, while the last row's maximum
        // of 2 still lets it in: the limits are inclusive.
        QTest::newRow("beyond label numbers max level") << int(IdeaNodeTypes::Text) << "label level 1" << false;
        QTest::newRow("beyond titles max level") << int(IdeaNodeTypes::Text) << "title level 1" << false;
        QTest::newRow("at both max levels") << int(IdeaNodeTypes::Text) << "both levels 2" << true;
    }
    void showsLabelNumber()
    {
        QFETCH(int, kind);
        QFETCH(QString, setting);
        QFETCH(bool, shows);

        IdeaNode* parent = addIdea();
        // The row holds an IdeaNodeTypes kind, but addIdea() wants a node type, hence the
        // conversion.
        IdeaNode* child = addIdea(IdeaNodeTypes::nodeTypeOfIdeaType(kind));
        Orbel::Test::addTreeLink(m_layers, parent, child);
        TextViewStyle* textView = settings()->textViewStyle();
        if (setting == u"no label for text")
            settings()->tocStyle()->setIdeaTypeUsesLabel(IdeaNodeTypes::Text, false);
        if (setting == u"no label numbers")
            textView->setIncludeLabelNumbersInText(false);
        if (setting == u"no titles")
            textView->setIncludeIdeaTitlesInText(false);
        if (setting == u"label level 1")
            textView->setLabelNumbersMaxLevel(1);
        if (setting == u"title level 1")
            textView->setIdeaTitlesMaxLevel(1);
        if (setting == u"both levels 2") {
            textView->setLabelNumbersMaxLevel(2);
            textView->setIdeaTitlesMaxLevel(2);
        }

        // The rows about maximum levels mean something only if the child really is on level 2, so
        // this is checked before the result.
        QCOMPARE(child->level(0), 2);
        QCOMPARE(child->showsLabelNumber(0), shows);
    }

    void withoutADocumentOnlyCaptionedKindsLackANumber()
    {
        // A hyperlink has a number here but none in a document, because there it is the contents
        // style that withholds it. The table's refusal needs no style.
        QVERIFY(IdeaNode(IdeaNodeTypes::Hyperlink).showsLabelNumber(0));
        QVERIFY(IdeaNode(IdeaNodeTypes::Text).showsLabelNumber(5));
        QVERIFY(!IdeaNode(IdeaNodeTypes::Table).showsLabelNumber(0));
    }

    void firstSentenceTitle_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");

        const QString sixty = QStringLiteral("The first sentence of this body runs on to sixty characters.");
        const QString fifty = QStringLiteral("This one first sentence has exactly fifty letters.");
        // The expected titles depend on these lengths, so an edited sample text fails here and not
        // in a puzzling row.
        QCOMPARE(sixty.size(), 60);
        QCOMPARE(fifty.size(), 50);
        // The limit is 50 characters before the dots: the sentence of 60 becomes 50 plus "...", 53
        // in all, while the one of exactly 50 stays whole.
        QTest::newRow("long sentence cut") << sixty + QStringLiteral(" Then more.") << sixty.left(50) + "...";
        QTest::newRow("fifty characters kept") << fifty + QStringLiteral(" Next one.") << fifty;
        QTest::newRow("no full stop") << QStringLiteral("Just words") << QStringLiteral("Just words");
        QTest::newRow("question") << QStringLiteral("Why? Because.") << QStringLiteral("Why?");
        // White space before the first sentence is skipped, and a line break ends the title even
        // without a full stop.
        QTest::newRow("blank lines before") << QStringLiteral("\n\n  First one. Second.") << QStringLiteral("First one.");
        QTest::newRow("paragraph end") << QStringLiteral("Heading\nBody text. More.") << QStringLiteral("Heading");
        QTest::newRow("empty body") << QString() << QString();
        // Sentence boundaries as Unicode's default rules give them (no list
        // of abbreviations): a full stop before a capital ends a sentence,
        // before a lower-case word or a digit it does not.
        QTest::newRow("title abbreviation") << QStringLiteral("Dr. Smith came. He left.") << QStringLiteral("Dr.");
        QTest::newRow("e.g. before lower case") << QStringLiteral("Use e.g. a pen. Or not.")
                                               << QStringLiteral("Use e.g. a pen.");
        QTest::newRow("decimal number") << QStringLiteral("Version 2.5 is out. Get it.")
                                        << QStringLiteral("Version 2.5 is out.");
        QTest::newRow("initials before lower case") << QStringLiteral("The U.S.A. is large. Yes.")
                                                    << QStringLiteral("The U.S.A. is large.");
        QTest::newRow("closing quote") << QStringLiteral("He said \"Stop.\" Then left.")
                                       << QStringLiteral("He said \"Stop.\"");
        // A cut never leaves half of a character outside the basic plane.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The emoji takes two UTF-16 units, at positions 49 and 50. A plain cut after 50 units
        // would keep its first half, so the title stops after 49.
        QTest::newRow("surrogate pair at the cut") << QString(49, u'a') + emoji + QString(10, u'b')
                                                   << QString(49, u'a') + "...";
    }
    void firstSentenceTitle()
    {
        QFETCH(QString, body);
        QFETCH(QString, title);
        QCOMPARE(IdeaNode::firstSentenceTitle(body), title);
    }

    void shownTitleByKindAndFlag()
    {
        IdeaNode* text = addIdea();
        IdeaNode* image = addIdea(Node::ImageIdeaType);
        // Relies on new ideas having a separate title by default: the stored title must show
        // before the flag is cleared.
        for (IdeaNode* idea : { text, image }) {
            idea->setTitle_p(QStringLiteral("Stored"));
            QCOMPARE(idea->title(), QStringLiteral("Stored"));
            idea->setHasSeparateTitle_p(false);
        }
        // A text idea without a separate title shows its (empty) body.
        QCOMPARE(text->title(), QString());
        // The flag makes no difference to an image, which has no text to take a title from.
        QCOMPARE(image->title(), QStringLiteral("Stored"));
    }

    void settingATitleTurnsTheSeparateTitleOnInOneStep()
    {
        IdeaNode* idea = addIdea();
        idea->setTitle_p(QStringLiteral("Old"));
        idea->setHasSeparateTitle_p(false);
        DocumentUndoStack* stack = m_fixture->stack();
        // Counted after the preparations, so the comparisons below see just what setTitle() adds.
        const int steps = stack->count();

        // The title already shown changes nothing.
        idea->setTitle(idea->title());
        QCOMPARE(stack->count(), steps);
        QVERIFY(!idea->hasSeparateTitle());

        // Changes the flag and the title together, and a single undo has to take both back.
        idea->setTitle(QStringLiteral("New"));
        QVERIFY(idea->hasSeparateTitle());
        QCOMPARE(idea->title(), QStringLiteral("New"));
        QCOMPARE(stack->count(), steps + 1);

        stack->undo();
        QVERIFY(!idea->hasSeparateTitle());
        // With the flag off, title() shows the body, so the stored title can be read only by
        // turning the flag on for a moment. It is turned off again so that redo starts from the
        // state that undo left.
        idea->setHasSeparateTitle_p(true);
        QCOMPARE(idea->title(), QStringLiteral("Old"));
        idea->setHasSeparateTitle_p(false);

        stack->redo();
        QVERIFY(idea->hasSeparateTitle());
        QCOMPARE(idea->title(), QStringLiteral("New"));
    }

    void withoutAnUndoStackTheTitleIsSetAtOnce()
    {
        // With no document there is no stack to push to, so the title and the flag must change
        // directly.
        IdeaNode idea(IdeaNodeTypes::Text);
        idea.setHasSeparateTitle_p(false);
        idea.setTitle(QStringLiteral("Loose"));
        QVERIFY(idea.hasSeparateTitle());
        QCOMPARE(idea.title(), QStringLiteral("Loose"));
    }

    void aSeparateTitleIsSetAsItIs()
    {
        // The flag is already on for a new idea, so only the title changes, and that is still one
        // undo step.
        IdeaNode* idea = addIdea();
        const int steps = m_fixture->stack()->count();
        idea->setTitle(QStringLiteral("Plain"));
        QCOMPARE(idea->title(), QStringLiteral("Plain"));
        QCOMPARE(m_fixture->stack()->count(), steps + 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
ORBEL_TEST_GUILESS_MAIN(TestIdeaColours)

#include "tst_ideacolours.moc"
