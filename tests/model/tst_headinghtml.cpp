/*
 * Checks the heading HTML, heading numbers and reference labels that ideas give for the text view.
 * Before each test function and each data row, init() builds the same two small trees with fixed
 * fonts and colours, and cleanup() drops them, so a row's settings do not reach the next one. The
 * table-driven test changes the style or an idea by setting name, renders an idea picked by name
 * and compares the text with a committed file. The other tests add ideas to the shared trees or
 * reshape them, and compare numbers, labels and stale marks directly.
 */
#include "core/global/ideanodetypes.h"
#include "core/util/headingid.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"
#include "model/style/textviewstyle.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;
using Orbel::Util::HeadingId;

namespace {

// Folder of the expected heading texts under tests/data/model/.
const QString expectedFolder = QStringLiteral("headinghtml");

} // namespace

class TestHeadingHtml : public QObject
{
    Q_OBJECT

private:
    // Owns the document that the raw pointers below lead into; cleanup() releases it before the
    // singletons are destroyed.
    std::unique_ptr<DocumentFixture> m_fixture;
    // Set anew by init() and not cleared by cleanup(), so it must not be used between the two.
    LayeredNode* m_layers = nullptr;

    // A central idea with the children First (below it an image, Picture)
    // and Second, and below Second a chain down to level 7; a second tree
    // whose central idea is a hyperlink, whose content is never empty.
    IdeaNode* m_central = nullptr;
    // Number 1 among the children of the central idea. The hidetitle and breaks2 settings act on
    // this idea.
    IdeaNode* m_first = nullptr;
    // An image idea takes no heading number, and its plain form has no heading even when the title
    // is forced.
    IdeaNode* m_picture = nullptr;
    // Number 2 on level 2. It has a sibling before it, which the page-break rows need, and its
    // up-link carries the title of the linktitle setting.
    IdeaNode* m_second = nullptr;
    // Its number has one part for each level below the central idea: 2.1.1.1.1.1 on level 7.
    IdeaNode* m_seventh = nullptr;
    IdeaNode* m_webLink = nullptr;

    TextViewStyle* textView() const { return m_fixture->document()->documentSettings()->textViewStyle(); }

    // Makes an idea with fixed colours and, if a parent is given, links it below that parent. The
    // order of calls matters: children are numbered in the order in which they are linked.
    IdeaNode* addIdea(const QString& title, int kind = IdeaNodeTypes::Text, IdeaNode* parent = nullptr)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers, kind);
        idea->setTitle_p(title);
        // Automatic colours are switched off so that the fixed fill and text colours set next are
        // the idea's own, which the rows with idea colours show.
        idea->setUseAutomaticFillColor_p(false);
        idea->setUseAutomaticTextColor_p(false);
        idea->setFillColor_p(QColor(0x10, 0x20, 0x30));
        idea->setTextColor_p(QColor(0xa0, 0xb0, 0xc0));
        // Without a parent no link is made and the idea stays the central idea of a tree of its
        // own.
        if (parent)
            Orbel::Test::addTreeLink(m_layers, parent, idea);
        return idea;
    }

    IdeaNode* ideaNamed(const QString& name) const
    {
        if (name == u"central")
            return m_central;
        if (name == u"first")
            return m_first;
        if (name == u"picture")
            return m_picture;
        if (name == u"second")
            return m_second;
        if (name == u"seventh")
            return m_seventh;
        // A name not matched above ends here; the tables use "weblink" for it.
        return m_webLink;
    }

    // Applies the setting names of a row in list order, on top of what init() has set. The names
    // can be combined, as in the row with pagebreak1 and centralbody.
    void applySettings(const QStringList& settings)
    {
        TextViewStyle* style = textView();
        for (const QString& setting : settings) {
            if (setting == u"pagebreak1" || setting == u"pagebreak2") {
                style->setInsertPageBreak(true);
                // The level is the last character of the name: "pagebreak2" ends in '2', whose
                // digit value is 2.
                style->setInsertPageBreakLevel(setting.back().digitValue());
            } else if (setting == u"nolabels") {
                style->setIncludeLabelNumbersInText(false);
            } else if (setting == u"labelmax1") {
                // Numbers stop after level 1, so Second on level 2 loses its number and the row
                // expects the same file as nolabels.
                style->setLabelNumbersMaxLevel(1);
            } else if (setting == u"notitles") {
                style->setIncludeIdeaTitlesInText(false);
            } else if (setting == u"titlemax1") {
                // Titles stop after level 1, so Second on level 2 gives the same empty text as
                // notitles.
                style->setIdeaTitlesMaxLevel(1);
            } else if (setting == u"colours") {
                // The first switch turns idea colours on and the other two pick which of them are
                // used. The fillcolour branch leaves the text colour out, so that the heading
                // colour stays beside the idea's fill.
                style->setIdeaTitlesUseColor(true);
                style->setIdeaTitlesUseFillColor(true);
                style->setIdeaTitlesUseTextColor(true);
            } else if (setting == u"fillcolour") {
                style->setIdeaTitlesUseColor(true);
                style->setIdeaTitlesUseFillColor(true);
            } else if (setting == u"breaks2") {
                // This value belongs to the idea itself and is separate from the page-break
                // settings of the style above.
                m_first->setPrintPageBreaks(2);
            } else if (setting == u"linktitle") {
                // The title goes on the link above Second, not on the idea. Its ampersand is there
                // to show how markup characters of a link title are written.
                m_second->upLink(0)->setTitle_p(QStringLiteral("cause & effect"));
            } else if (setting == u"centralbody") {
                // A body makes the central idea count as having content: with pagebreak1 alone its
                // row expects no break, with this body added it expects one.
                m_central->setText_p(QStringLiteral("<p>Body &amp; more text.</p>"));
            } else if (setting == u"hidetitle") {
                // Hides the title alone. The idea stays part of the text, unlike after
                // setShowInTextView_p() in collectHeadingIds().
                m_first->setShowTitleInTextView_p(0, false);
            } else {
                // A misspelt setting name fails the row instead of quietly testing the defaults.
                QFAIL(qPrintable(QStringLiteral("unknown setting %1").arg(setting)));
            }
        }
    }

private slots:
    // Runs before every row as well as every plain test. The registry comes before the document
    // and outlives it in cleanup().
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();

        // Fonts and colours the test fixes, so that no platform font shows.
        QList<QFont> fonts;
        QList<QColor> colors;
        // Nine levels that can be told apart in the output: sizes fall from 24 (i = 0) to 8 (i =
        // 8), the first two are bold, and the red part of the colour climbs from 0x11 to 0x99.
        for (int i = 0; i < 9; ++i) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(24 - 2 * i);
            font.setBold(i < 2);
            fonts << font;
            colors << QColor(0x11 * (i + 1), 0x22, 0x33);
        }
        textView()->setTextViewHeadingFonts(fonts);
        textView()->setTextViewHeadingColors(colors);
        textView()->setTextViewBackgroundColor(QColor(0xfd, 0xfd, 0xf0));
        // With "all" a number is written with the parts of its ancestors, so the idea on level 7
        // reads "2.1.1.1.1.1.". One format follows for each of the nine levels.
        textView()->setTextViewHeadingStyle(QStringLiteral("all,1.1.1.1.1.1.1.1.1"));

        m_central = addIdea(QStringLiteral("Central Idea"));
        m_first = addIdea(QStringLiteral("First"), IdeaNodeTypes::Text, m_central);
        m_picture = addIdea(QStringLiteral("Picture"), IdeaNodeTypes::Image, m_first);
        m_second = addIdea(QStringLiteral("Second"), IdeaNodeTypes::Text, m_central);
        // Each round hangs the new idea below the last one: Level 3 below Second, Level 4 below
        // Level 3, until level 7 is left in below.
        IdeaNode* below = m_second;
        for (int level = 3; level <= 7; ++level)
            below = addIdea(QStringLiteral("Level %1").arg(level), IdeaNodeTypes::Text, below);
        m_seventh = below;
        // Replaces "Level 7" by a title with markup characters, which the HTML has to escape and
        // the number walk has to give back unchanged.
        m_seventh->setTitle_p(QStringLiteral("Seventh <deep> & last"));
        m_webLink = addIdea(QStringLiteral("Web Link"), IdeaNodeTypes::Hyperlink);
    }
    // The document goes first, while the singletons it was made under still exist. The idea
    // pointers are stale from here until the next init().
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The heading and both document forms of an idea under the text view
    // settings of the row, against the committed expected texts. The idea's
    // id is written {ID} there.
    void headingHtml_data()
    {
        QTest::addColumn<QString>("idea");
        // "heading" (textViewHeadingHtml), "document" (with background) or
        // "plain" (the export form).
        QTest::addColumn<QString>("form");
        // The heading form passes all four flags on in this order. The document form uses none of
        // them, and the plain form uses all but inlineTitle.
        QTest::addColumn<bool>("inlineTitle");
        QTest::addColumn<bool>("anchor");
        QTest::addColumn<bool>("withNumber");
        QTest::addColumn<bool>("paragraph");
        // Names for applySettings(); an empty list keeps the style as init() left it.
        QTest::addColumn<QStringList>("settings");
        // File name without its suffix. Rows that share a name state that their settings must give
        // the very same text.
        QTest::addColumn<QString>("expected");

        const QStringList none;
        const QString h = QStringLiteral("heading");
        QTest::newRow("central idea: h1 without number")
            << "central" << h << false << false << true << false << none << "central-h1";
        QTest::newRow("level 2: h2 with number") << "second" << h << false << false << true << false << none
                                                 << "second-h2";
        // HTML has no heading element below h6, so the level 7 idea uses h6 too.
        QTest::newRow("level 7: h6") << "seventh" << h << false << false << true << false << none << "seventh-h6";
        QTest::newRow("inline title: no span") << "first" << h << true << false << true << false << none
                                               << "first-inline";
        QTest::newRow("anchor") << "first" << h << true << true << true << false << none << "first-anchor";
        QTest::newRow("without number") << "first" << h << false << false << false << false << none
                                        << "first-without-number";
        QTest::newRow("paragraph") << "first" << h << false << false << true << true << none << "first-paragraph";
        // Second is on the break level and follows a sibling, so a break comes before it.
        QTest::newRow("page break: later sibling at the level")
            << "second" << h << false << false << true << true << QStringList{ "pagebreak2" }
            << "second-page-break";
        // First is on the break level too, but nothing comes before it except a central idea
        // without content. It expects the file of the plain paragraph row, without a break.
        QTest::newRow("page break: first child, central idea empty")
            << "first" << h << false << false << true << true << QStringList{ "pagebreak2" } << "first-paragraph";
        // The break level is 1 and Second is on level 2, so the text is that of a paragraph
        // without a break.
        QTest::newRow("page break: another level")
            << "second" << h << false << false << true << true << QStringList{ "pagebreak1" } << "second-paragraph";
        QTest::newRow("page break: central idea, content empty")
            << "central" << h << false << false << true << true << QStringList{ "pagebreak1" }
            << "central-paragraph";
        // A hyperlink idea has content without any body text, which is why it gets the break that
        // the empty central idea above does not.
        QTest::newRow("page break: central idea with content")
            << "weblink" << h << false << false << true << true << QStringList{ "pagebreak1" }
            << "weblink-page-break";
        QTest::newRow("page break: central idea with a body")
            << "central" << h << false << false << true << true << QStringList{ "pagebreak1", "centralbody" }
            << "central-page-break";
        // Same idea and setting as the row that expects a break, but paragraph is false, and then
        // the break is left out.
        QTest::newRow("page break: not in the element form")
            << "weblink" << h << false << false << true << false << QStringList{ "pagebreak1" } << "weblink-h1";
        QTest::newRow("label numbers off") << "second" << h << false << false << true << false
                                           << QStringList{ "nolabels" } << "second-without-number";
        QTest::newRow("beyond label numbers max level") << "second" << h << false << false << true << false
                                                        << QStringList{ "labelmax1" } << "second-without-number";
        QTest::newRow("titles off") << "first" << h << false << false << true << false
                                    << QStringList{ "notitles" } << "empty";
        QTest::newRow("beyond titles max level") << "second" << h << false << false << true << false
                                                 << QStringList{ "titlemax1" } << "empty";
        QTest::newRow("idea colours") << "first" << h << false << false << true << false
                                      << QStringList{ "colours" } << "first-idea-colours";
        QTest::newRow("fill colour with the heading colour") << "first" << h << false << false << true << false
                                                             << QStringList{ "fillcolour" } << "first-fill-colour";
        QTest::newRow("print page breaks") << "first" << h << true << false << true << false
                                           << QStringList{ "breaks2" } << "first-print-breaks";
        QTest::newRow("link title") << "second" << h << true << false << true << false
                                    << QStringList{ "linktitle" } << "second-link-title";

        const QString d = QStringLiteral("document");
        // The flags are placeholders here, because the document form takes no flags from the row.
        QTest::newRow("document") << "central" << d << false << false << false << false << none
                                  << "central-document";
        QTest::newRow("document with a body") << "central" << d << false << false << false << false
                                              << QStringList{ "centralbody" } << "central-document-body";
        QTest::newRow("document: title hidden") << "first" << d << false << false << false << false
                                                << QStringList{ "hidetitle" } << "document-empty";
        const QString p = QStringLiteral("plain");
        // In the plain form, anchor stands for anchors and withNumber for
        // forceTitle.
        QTest::newRow("plain: element") << "second" << p << false << true << false << false << none
                                        << "second-plain";
        QTest::newRow("plain: paragraph") << "second" << p << false << false << false << true << none
                                          << "second-plain-paragraph";
        QTest::newRow("plain: with a body") << "central" << p << false << true << false << false
                                            << QStringList{ "centralbody" } << "central-plain-body";
        // The title is forced here (withNumber is true), and still no heading is expected for the
        // image.
        QTest::newRow("plain: image idea has no heading") << "picture" << p << false << false << true << false
                                                          << none << "picture-plain";
        QTest::newRow("plain: hidden title") << "first" << p << false << false << false << false
                                             << QStringList{ "hidetitle" } << "plain-empty";
        // Differs from the row above only in withNumber, which forces the hidden title to be
        // shown.
        QTest::newRow("plain: hidden title, forced") << "first" << p << false << false << true << false
                                                     << QStringList{ "hidetitle" } << "first-plain-forced";
    }
    // Settings are applied before rendering. Then the form column picks one of three calls, and
    // the text is compared with the expected file as a whole.
    void headingHtml()
    {
        QFETCH(QString, idea);
        QFETCH(QString, form);
        QFETCH(bool, inlineTitle);
        QFETCH(bool, anchor);
        QFETCH(bool, withNumber);
        QFETCH(bool, paragraph);
        QFETCH(QStringList, settings);
        QFETCH(QString, expected);

        applySettings(settings);
        const IdeaNode* node = ideaNamed(idea);
        QString actual;
        if (form == u"heading")
            actual = node->textViewHeadingHtml(0, inlineTitle, anchor, withNumber, paragraph);
        else if (form == u"document")
            actual = node->htmlDocument(0, false);
        else
            actual = node->htmlDocument(0, anchor, paragraph, false, withNumber);
        // The id is replaced together with its braces, so the braces of the placeholder stand in
        // for them and are not doubled.
        actual.replace(node->id().toString(QUuid::WithBraces), QStringLiteral("{ID}"));

        const QString wanted = expectedHtml(expectedFolder, expected);
        // On a mismatch the message carries the actual text and the place where it is kept, for
        // comparison with the expected file.
        QVERIFY2(actual == wanted, qPrintable(QStringLiteral("%1\ndiffers from %2.html; kept in %3")
                                                  .arg(actual, expected, keepActualHtml(expectedFolder, expected, actual))));
    }

    // Heading numbers as the text writes them.
    void headingIdStrings()
    {
        // Children of priorities 1 (text), 2 (image) and 3 (text): the
        // image takes no number, so the third child is number 2.
        IdeaNode* third = addIdea(QStringLiteral("Third"), IdeaNodeTypes::Text, m_central);
        // Made without a parent and linked only after Before, so that the image becomes the second
        // of Top's three children.
        IdeaNode* image = addIdea(QStringLiteral("Image"), IdeaNodeTypes::Image);
        IdeaNode* top = addIdea(QStringLiteral("Top"));
        IdeaNode* before = addIdea(QStringLiteral("Before"), IdeaNodeTypes::Text, top);
        Orbel::Test::addTreeLink(m_layers, top, image);
        IdeaNode* after = addIdea(QStringLiteral("After"), IdeaNodeTypes::Text, top);
        // The priority counts all children, the image included, while the number counts only
        // numbered ones: After has priority 3 and number 2.
        QCOMPARE(after->priority(0), 3);
        QCOMPARE(before->headingIdString(0), QStringLiteral("1."));
        QCOMPARE(after->headingIdString(0), QStringLiteral("2."));
        QCOMPARE(image->headingIdString(0), QString());

        QCOMPARE(m_central->headingIdString(0), QString());
        QCOMPARE(third->headingIdString(0), QStringLiteral("3."));
        QCOMPARE(m_seventh->headingIdString(0), QStringLiteral("2.1.1.1.1.1."));
        // Only the last part of the number, where headingIdString() gives the whole chain.
        QCOMPARE(m_seventh->lastHeadingNumberString(0), QStringLiteral("1."));
        // An index that this test uses nowhere else gives a null id.
        QVERIFY(m_seventh->headingId(7).isNull());

        // A hyperlink takes no number, like an image.
        IdeaNode* link = addIdea(QStringLiteral("Link"), IdeaNodeTypes::Hyperlink, m_second);
        QCOMPARE(link->headingIdString(0), QString());

        // Now each level has its own format: children of the central idea count A, B, C, so the
        // third one reads "C.". With "drop" the idea on level 6 is expected as "1." alone, without
        // the parts of its ancestors.
        textView()->setTextViewHeadingStyle(QStringLiteral("drop,A.a.i.1.1.1.1.1.1"));
        QCOMPARE(m_seventh->parentIdea(0)->headingIdString(0), QStringLiteral("1."));
        QCOMPARE(third->headingIdString(0), QStringLiteral("C."));
    }

    // Numbering for output leaves out ideas hidden in the text view with
    // their subtrees, and ideas without a shown number use none up.
    void collectHeadingIds()
    {
        // Sits third below the central idea, with a child of its own, to show that a whole subtree
        // drops out and leaves no gap in the numbers.
        IdeaNode* hidden = addIdea(QStringLiteral("Hidden"), IdeaNodeTypes::Text, m_central);
        addIdea(QStringLiteral("Below hidden"), IdeaNodeTypes::Text, hidden);
        hidden->setShowInTextView_p(0, false);
        // Only the title is hidden, so the idea stays in the walk with an empty number. Last then
        // follows Second directly and becomes 3.
        IdeaNode* untitled = addIdea(QStringLiteral("Untitled"), IdeaNodeTypes::Text, m_central);
        untitled->setShowTitleInTextView_p(0, false);
        IdeaNode* last = addIdea(QStringLiteral("Last"), IdeaNodeTypes::Text, m_central);

        // The running count, handed down through the walk. It must be back at no levels
        // afterwards, as checked at the end.
        HeadingId running;
        QList<IdeaNode*> ideas;
        QList<LinkNode*> upLinks;
        QList<HeadingId> numbers;
        // Fills the three lists side by side: entry i of each belongs to the same idea, with a
        // parent listed before its children.
        m_central->collectHeadingIds(running, 0, ideas, upLinks, numbers);

        QStringList walked;
        for (qsizetype i = 0; i < ideas.size(); ++i)
            walked << ideas.at(i)->title() + QLatin1Char('=') + numbers.at(i).toString();
        const QStringList expected{ "Central Idea=",  "First=1",   "Picture=",   "Second=2",
                                    "Level 3=2.1",    "Level 4=2.1.1", "Level 5=2.1.1.1", "Level 6=2.1.1.1.1",
                                    "Seventh <deep> & last=2.1.1.1.1.1", "Untitled=", "Last=3" };
        QCOMPARE(walked, expected);
        QCOMPARE(upLinks.size(), ideas.size());
        // The central idea has no link above it, but still takes a null entry so that the lists
        // stay in step.
        QCOMPARE(upLinks.first(), nullptr);
        QCOMPARE(upLinks.at(ideas.indexOf(last)), last->upLink(0));
        QVERIFY(running.levelCount() == 0);
    }

    // Label numbers switched on mark every tree's numbers stale, so that
    // they are computed afresh.
    void labelNumbersOnMarkTreesStale()
    {
        // The numbers are made fresh first; otherwise the later checks for stale ones would prove
        // nothing.
        m_second->updateHeadingId(0);
        m_seventh->updateHeadingId(0);
        QVERIFY(!m_seventh->isHeadingIdStale(0));
        // Switching label numbers off leaves the marks as they are.
        m_central->handleIncludeLabelNumbersInTextChanged(false);
        QVERIFY(!m_seventh->isHeadingIdStale(0));
        m_second->handleIncludeLabelNumbersInTextChanged(true);
        QVERIFY2(!m_seventh->isHeadingIdStale(0), "only central ideas mark their trees");
        m_central->handleIncludeLabelNumbersInTextChanged(true);
        QVERIFY(m_second->isHeadingIdStale(0));
        QVERIFY(m_seventh->isHeadingIdStale(0));

        m_seventh->setHeadingIdStale(0, false);
        QVERIFY(!m_seventh->isHeadingIdStale(0));
        // Clearing the mark for an index the test has not used before has no effect: the number
        // there still counts as stale.
        m_seventh->setHeadingIdStale(9, false);
        QVERIFY(m_seventh->isHeadingIdStale(9));
    }

    void numberLabels_data()
    {
        QTest::addColumn<QString>("idea");
        QTest::addColumn<bool>("indirect");
        QTest::addColumn<QString>("label");

        // Second is on level 2, so the direct macro takes the second level type and the number 2:
        // "Chapter 2".
        QTest::newRow("direct") << "second" << false << "Chapter 2";
        QTest::newRow("indirect") << "second" << true << "Second (see 2)";
        // On level 1 the level type is "Part". The central idea has no number, and the space
        // before the missing number is dropped.
        QTest::newRow("central idea: no number, no punctuation") << "central" << false << "Part";
        // A title hidden in the text view: the nearest shown ancestor.
        QTest::newRow("hidden title: the parent's label") << "first" << false << "Part";
        QTest::newRow("hyperlink") << "weblink" << false << "";
        // The image style's macro with the set's in-text word.
        QTest::newRow("image") << "picture" << false << "see diagram";
    }
    void numberLabels()
    {
        QFETCH(QString, idea);
        QFETCH(bool, indirect);
        QFETCH(QString, label);

        // The list starts with the type of level 1.
        textView()->setLevelTypes({ QStringLiteral("Part"), QStringLiteral("Chapter"), QStringLiteral("Section") });
        textView()->setInTextDirectRefMacro(QStringLiteral("%leveltype% %fullid%"));
        textView()->setInTextIndirectRefMacro(QStringLiteral("%title% (see %fullid%)"));
        // Set for every row, but only the row that asks for First depends on it: its label falls
        // back to the central idea.
        m_first->setShowTitleInTextView_p(0, false);
        m_fixture->document()->documentSettings()->imageStyle()->setString(ImageStyle::InTextDirectMacro,
                                                                           QStringLiteral("see %imageset%"));
        m_picture->setImageSet_p(1);
        QCOMPARE(ideaNamed(idea)->numberLabel(0, indirect), label);
    }

    // Two ideas of a damaged file whose up-links point at each other, both
    // with hidden titles: asking either for its label ends.
    void numberLabelOfADamagedCycleEnds()
    {
        textView()->setInTextDirectRefMacro(QStringLiteral("%fullid%"));
        IdeaNode* a = addIdea(QStringLiteral("A"));
        IdeaNode* b = addIdea(QStringLiteral("B"), IdeaNodeTypes::Text, a);
        // As read from a damaged file: a is no longer central and sits
        // below b, and the closing link is a's up-link, first in its list.
        a->setCentral_p(0, false, false);
        // The central idea is on level 1 and b on level 2, so a, now below b, is on level 3.
        a->setLevel_p(0, 3);
        a->moveLinkToFront(0, Orbel::Test::addTreeLink(m_layers, b, a));
        // Makes sure that the loop really stands, so that the label checks below do walk it.
        QCOMPARE(a->parentIdea(0), b);
        QCOMPARE(b->parentIdea(0), a);
        a->setShowTitleInTextView_p(0, false);
        b->setShowTitleInTextView_p(0, false);
        // With both titles hidden, each idea sends the search on to its parent, round the loop.
        // The search has to stop and give an empty label.
        QCOMPARE(a->numberLabel(0, false), QString());
        QCOMPARE(b->numberLabel(0, true), QString());
    }
};

// The include that follows brings in the moc output, needed because a class with Q_OBJECT is
// defined in this source file.
ORBEL_TEST_GUILESS_MAIN(TestHeadingHtml)

#include "tst_headinghtml.moc"
