#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QList>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;

namespace {

// Folder of the expected table-of-contents texts under tests/data/model/.
const QString expectedFolder = QStringLiteral("tochtml");

// The listed rows of a table of contents (the column row left out), each as
// the spans of its cells.
QList<QList<int>> rowSpans(const QString& html)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(QStringLiteral("<td(?: colspan=\"(-?\\d+)\")?[^>]*>"));
    QList<QList<int>> rows;
    bool columnRow = true;
    for (const QRegularExpressionMatch& row : rowPattern.globalMatch(html)) {
        if (columnRow) {
            columnRow = false;
            continue;
        }
        QList<int> spans;
        for (const QRegularExpressionMatch& cell : cellPattern.globalMatch(row.captured(1)))
            spans << (cell.captured(1).isEmpty() ? 1 : cell.captured(1).toInt());
        rows << spans;
    }
    return rows;
}

// The linked titles of a table of contents written with links, in order.
QStringList linkedTitles(const QString& html)
{
    static const QRegularExpression linkPattern(QStringLiteral("<a href=\"#[^\"]*\">([^<]*)</a>"));
    QStringList titles;
    for (const QRegularExpressionMatch& link : linkPattern.globalMatch(html))
        titles << link.captured(1);
    return titles;
}

} // namespace

class TestTocIdeas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    // Central Idea (level 1) with the children Introduction, a picture,
    // Summary and the table of contents (level 2); below Introduction
    // Background and below that Details. Numbers: Introduction 1,
    // Background 1.1, Details 1.1.1, Summary 2, Contents 3.
    IdeaNode* m_central = nullptr;
    IdeaNode* m_introduction = nullptr;
    IdeaNode* m_background = nullptr;
    IdeaNode* m_details = nullptr;
    IdeaNode* m_picture = nullptr;
    IdeaNode* m_summary = nullptr;
    IdeaNode* m_toc = nullptr;

    DocumentSettings* settings() const { return m_fixture->document()->documentSettings(); }
    TOCStyle* tocStyle() const { return settings()->tocStyle(); }
    TextViewStyle* textView() const { return settings()->textViewStyle(); }

    IdeaNode* addIdea(const QString& title, int kind = IdeaNodeTypes::Text, IdeaNode* parent = nullptr)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers, kind);
        idea->setTitle_p(title);
        if (parent)
            Orbel::Test::addTreeLink(m_layers, parent, idea);
        return idea;
    }

    // The text with every idea id of the fixture written as its name.
    QString withIdNames(QString html) const
    {
        const QList<std::pair<const IdeaNode*, const char*>> names{
            { m_central, "{CENTRAL}" },       { m_introduction, "{INTRODUCTION}" }, { m_background, "{BACKGROUND}" },
            { m_details, "{DETAILS}" },       { m_picture, "{PICTURE}" },           { m_summary, "{SUMMARY}" },
            { m_toc, "{CONTENTS}" },
        };
        for (const auto& [idea, name] : names)
            html.replace(idea->id().toString(QUuid::WithBraces), QLatin1String(name));
        return html;
    }

    void compareWithExpected(const QString& html, const QString& expected)
    {
        const QString actual = withIdNames(html);
        const QString wanted = expectedHtml(expectedFolder, expected);
        QVERIFY2(actual == wanted, qPrintable(QStringLiteral("%1\ndiffers from %2.html; kept in %3")
                                                  .arg(actual, expected, keepActualHtml(expectedFolder, expected, actual))));
    }

    // A chain of text ideas below the idea, one level each, titled by depth.
    IdeaNode* addChain(IdeaNode* top, int length)
    {
        IdeaNode* below = top;
        for (int i = 0; i < length; ++i)
            below = addIdea(QStringLiteral("Deep %1").arg(i + 1), IdeaNodeTypes::Text, below);
        return below;
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
        textView()->setTextViewHeadingStyle(QStringLiteral("all,1.1.1.1.1.1.1.1.1"));

        m_central = addIdea(QStringLiteral("Central Idea"));
        m_introduction = addIdea(QStringLiteral("Introduction"), IdeaNodeTypes::Text, m_central);
        m_background = addIdea(QStringLiteral("Background"), IdeaNodeTypes::Text, m_introduction);
        m_details = addIdea(QStringLiteral("Details"), IdeaNodeTypes::Text, m_background);
        m_picture = addIdea(QStringLiteral("Picture"), IdeaNodeTypes::Image, m_central);
        m_summary = addIdea(QStringLiteral("Summary <script>alert(\"x\")</script> & more"), IdeaNodeTypes::Text,
                            m_central);
        m_toc = addIdea(QStringLiteral("Contents"), IdeaNodeTypes::TOC, m_central);
        QCOMPARE(m_toc->level(0), 2);
        QCOMPARE(m_details->level(0), 4);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The table in both forms, with and without links and page numbers,
    // against the committed expected texts; each also loads as one table of
    // the expected columns into a rich text document, the title held as
    // text.
    void contentHtml_data()
    {
        QTest::addColumn<bool>("indent");
        QTest::addColumn<bool>("withLinks");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<bool>("dropDot");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("expected");

        QTest::newRow("indented, links") << true << true << true << true << 20 << "indented-links";
        QTest::newRow("indented, page numbers") << true << false << true << false << 20 << "indented-pages";
        QTest::newRow("indented, without labels") << true << false << false << true << 20 << "indented-nolabels";
        QTest::newRow("plain, links") << false << true << true << true << 3 << "plain-links";
        QTest::newRow("plain, page numbers") << false << false << true << false << 3 << "plain-pages";
        QTest::newRow("plain, without labels") << false << false << false << true << 2 << "plain-nolabels";
    }
    void contentHtml()
    {
        QFETCH(bool, indent);
        QFETCH(bool, withLinks);
        QFETCH(bool, labels);
        QFETCH(bool, dropDot);
        QFETCH(int, columns);
        QFETCH(QString, expected);

        tocStyle()->setIndentTOCLevel(indent);
        tocStyle()->setDropTrailingDotInTOC(dropDot);
        textView()->setIncludeLabelNumbersInText(labels);
        // Pages as the last pagination left them; Background was not placed.
        m_introduction->setPrintPageNo(3);
        m_details->setPrintPageNo(12);
        m_summary->setPrintPageNo(140);

        const QString html = m_toc->contentHtml(0, withLinks ? IdeaNode::ContentWithLinks : 0);
        compareWithExpected(html, expected);

        QTextDocument document;
        document.setHtml(html);
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        QCOMPARE(frames.size(), 1);
        auto* table = qobject_cast<QTextTable*>(frames.first());
        QVERIFY(table);
        QCOMPARE(table->columns(), columns);
        QCOMPARE(table->rows(), 5); // the column row and four headings
        // The title holding a script element is text, not markup.
        QVERIFY(!html.contains(QStringLiteral("<script")));
        QVERIFY(document.toPlainText().contains(m_summary->title()));
    }

    // The tooltip is the printed form.
    void tooltipIsTheUnlinkedTable()
    {
        m_summary->setPrintPageNo(7);
        QCOMPARE(m_toc->shortText(0, 0), m_toc->contentHtml(0, 0));
        QVERIFY(m_toc->shortText(0, 0).contains(QStringLiteral("<td align=\"right\">7</td>")));
    }

    // Which ideas get a row: the parent and the table of contents itself
    // never, captioned kinds never, and ideas too deep, hidden or of a kind
    // the style leaves out not.
    void listedRows_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("titles");

        const QString summary = QStringLiteral("Summary &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; more");
        QTest::newRow("default") << "" << QStringList{ "Introduction", "Background", "Details", summary };
        QTest::newRow("maxTOCLevel 1: only the own level")
            << "maxlevel1" << QStringList{ "Introduction", summary };
        QTest::newRow("maxTOCLevel 2") << "maxlevel2" << QStringList{ "Introduction", "Background", summary };
        QTest::newRow("hidden in the text view, with the subtree")
            << "hideintroduction" << QStringList{ summary };
        QTest::newRow("title hidden in the text view")
            << "hidebackgroundtitle" << QStringList{ "Introduction", "Details", summary };
        QTest::newRow("text kind left out") << "notext" << QStringList{};
        QTest::newRow("images included: still no row")
            << "images" << QStringList{ "Introduction", "Background", "Details", summary };
    }
    void listedRows()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, titles);

        if (setting == u"maxlevel1")
            tocStyle()->setMaxTOCLevel(1);
        else if (setting == u"maxlevel2")
            tocStyle()->setMaxTOCLevel(2);
        else if (setting == u"hideintroduction")
            m_introduction->setShowInTextView_p(0, false);
        else if (setting == u"hidebackgroundtitle")
            m_background->setShowTitleInTextView_p(0, false);
        else if (setting == u"notext")
            tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, false);
        else if (setting == u"images")
            tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Image, true);
        else
            QVERIFY(setting.isEmpty());

        QCOMPARE(linkedTitles(m_toc->contentHtml(0, IdeaNode::ContentWithLinks)), titles);
    }

    // Indented rows share 20 columns: a row that fits totals 20 spans; a
    // deep row or a long label still gives every cell a span of at least 1.
    void indentedSpans_data()
    {
        QTest::addColumn<int>("chain");
        QTest::addColumn<bool>("dropDot");

        QTest::newRow("fixture only") << 0 << true;
        // Details: two level cells, "1.1.1." (six characters) spans 2, the
        // title 15, the page 1.
        QTest::newRow("six-character label") << 0 << false;
        QTest::newRow("deep chain") << 22 << true;
        QTest::newRow("deep chain, trailing dots") << 22 << false;
    }
    void indentedSpans()
    {
        QFETCH(int, chain);
        QFETCH(bool, dropDot);

        tocStyle()->setIndentTOCLevel(true);
        tocStyle()->setMaxTOCLevel(99);
        tocStyle()->setDropTrailingDotInTOC(dropDot);
        addChain(m_summary, chain);

        const QList<QList<int>> rows = rowSpans(m_toc->contentHtml(0, 0));
        QCOMPARE(rows.size(), 4 + chain);
        int overfull = 0;
        for (const QList<int>& spans : rows) {
            for (int span : spans) {
                QVERIFY2(span >= 1,
                         qPrintable(QStringLiteral("span %1 in a row of %2 cells").arg(span).arg(spans.size())));
            }
            int total = 0;
            for (int span : spans)
                total += span;
            // Level cells, label, title, page: the title has room when the
            // level cells and the label leave it at least one of 19.
            const int levelCells = int(spans.size()) - 3;
            const int roomForTitle = 19 - levelCells - spans.at(spans.size() - 3);
            if (roomForTitle >= 1)
                QCOMPARE(total, 20);
            else
                ++overfull;
        }
        QCOMPARE(overfull > 0, chain > 0);
        if (!dropDot && chain == 0) {
            // Details.
            QCOMPARE(rows.at(2), (QList<int>{ 1, 1, 2, 15, 1 }));
            // Background: one level cell, "1.1." spans 2.
            QCOMPARE(rows.at(1), (QList<int>{ 1, 2, 16, 1 }));
        }
    }

    // Without labels in the text view the title column takes the label
    // column's width and rows have no label cell.
    void withoutLabelsNoLabelColumn()
    {
        tocStyle()->setLabelNumberColumnWidthInTOC(15);
        tocStyle()->setTitleColumnWidthInTOC(70);
        textView()->setIncludeLabelNumbersInText(false);
        const QString html = m_toc->contentHtml(0, 0);
        QVERIFY(html.contains(QStringLiteral("<td align=\"left\" width=\"85%\">&nbsp;</td>\n")));
        QVERIFY(!html.contains(QStringLiteral("width=\"15%\"")));
        for (const QList<int>& spans : rowSpans(html))
            QCOMPARE(spans.size(), 2);
        QVERIFY(!html.contains(QStringLiteral("<td>1.")));
    }

    // The ids the table of contents model lists: the parent first, then the
    // subtree in text-view order; captioned kinds, ideas without a separate
    // title or kept out of tables of contents and left-out kinds are not.
    void tocIdeaList_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("default") << ""
                                 << QStringList{ "central", "introduction", "background", "details", "summary",
                                                 "contents" };
        QTest::newRow("parent without a separate title")
            << "centralnotitle" << QStringList{ "introduction", "background", "details", "summary", "contents" };
        QTest::newRow("kept out of tables of contents")
            << "backgroundout" << QStringList{ "central", "introduction", "details", "summary", "contents" };
        QTest::newRow("hidden in the text view, with the subtree")
            << "hideintroduction" << QStringList{ "central", "summary", "contents" };
        QTest::newRow("table of contents kind left out")
            << "notoc" << QStringList{ "central", "introduction", "background", "details", "summary" };
        QTest::newRow("images included: still captioned")
            << "images" << QStringList{ "central", "introduction", "background", "details", "summary", "contents" };
    }
    void tocIdeaList()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, names);

        if (setting == u"centralnotitle")
            m_central->setHasSeparateTitle_p(false);
        else if (setting == u"backgroundout")
            m_background->setShowInTOC_p(false);
        else if (setting == u"hideintroduction")
            m_introduction->setShowInTextView_p(0, false);
        else if (setting == u"notoc")
            tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::TOC, false);
        else if (setting == u"images")
            tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Image, true);
        else
            QVERIFY(setting.isEmpty());

        QStringList listed;
        for (const QUuid& id : m_toc->tocIdeaList(0))
            listed << withIdNames(id.toString(QUuid::WithBraces)).mid(1).chopped(1).toLower();
        QCOMPARE(listed, names);
    }

    // Without a parent on the layer, or for another kind, nothing is listed
    // and the content is empty.
    void nothingWithoutParent()
    {
        IdeaNode* loose = addIdea(QStringLiteral("Loose"), IdeaNodeTypes::TOC);
        QVERIFY(loose->tocIdeaList(0).isEmpty());
        QVERIFY(loose->tocContentHtml(0, IdeaNode::ContentWithLinks).isEmpty());
        QVERIFY(loose->isTOCContentEmpty(0));
        QVERIFY(m_toc->tocIdeaList(3).isEmpty());
        QVERIFY(m_toc->tocContentHtml(3, 0).isEmpty());

        QVERIFY(m_summary->tocIdeaList(0).isEmpty());
        QVERIFY(m_summary->tocContentHtml(0, 0).isEmpty());
        QVERIFY(m_summary->isTOCContentEmpty(0));
        QVERIFY(!m_toc->isTOCContentEmpty(0));
    }

    // Under a parent with only pictures the table has just its head, yet
    // the content counts as not empty while the table of contents itself is
    // in the walk; emptiness ignores the style.
    void emptinessOfCaptionedOnlyParent()
    {
        IdeaNode* top = addIdea(QStringLiteral("Top"));
        addIdea(QStringLiteral("Photo"), IdeaNodeTypes::Image, top);
        addIdea(QStringLiteral("Sheet"), IdeaNodeTypes::Table, top);
        IdeaNode* toc = addIdea(QStringLiteral("Contents"), IdeaNodeTypes::TOC, top);

        const QString html = toc->contentHtml(0, 0);
        QCOMPARE(rowSpans(html).size(), 0);
        QVERIFY(html.endsWith(QStringLiteral("</tr>\n</table>")));
        QVERIFY(!toc->isContentEmpty(0));

        toc->setShowInTextView_p(0, false);
        QVERIFY(toc->isTOCContentEmpty(0));

        tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, false);
        QVERIFY(!m_toc->isTOCContentEmpty(0));
    }

    // One undo step makes the idea and one undo takes it away.
    void addTableOfContentsIdeaIsOneStep()
    {
        QVERIFY(!addTableOfContentsIdea(nullptr, 0, Orbel::UIUtil::Vec2D()));
        DocumentUndoStack* stack = m_fixture->stack();
        const int steps = stack->count();

        IdeaNode* idea = addTableOfContentsIdea(m_layers, 0, Orbel::UIUtil::Vec2D(10, 20));

        QVERIFY(idea);
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::TOC));
        QCOMPARE(idea->state(), int(Node::Active));
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->undoText(), QStringLiteral("add table of contents idea"));
        const QUuid id = idea->id();
        stack->undo();
        QVERIFY(!m_layers->childById(id));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTocIdeas)
#include "tst_tocideas.moc"
