#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibrefstructtemp.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/model/helper_namedideas.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QList>
#include <QMap>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;
namespace BibUtils = Orbel::BibRefLib::BibUtils;
namespace Enums = Orbel::Global::Enums;

namespace {

// Folder of the expected HTML texts under tests/data/model/.
const QString expectedFolder = QStringLiteral("bibhtml");

const QString scriptTitle = QStringLiteral("Dune <script>alert(1)</script> & Co");

} // namespace

class TestBibliographyIdeas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // By name: the tree central, below it a (with a1 below), bib and b; the
    // references r1, r2 and r3 and the text idea loose, each a tree of its
    // own until a test links it.
    Orbel::Test::NamedIdeas m_ideas;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }
    BibStyle* bibStyle() const { return m_fixture->document()->documentSettings()->bibStyle(); }
    IdeaNode* idea(const QString& name) const { return m_ideas[name]; }

    IdeaNode* addIdea(const QString& name, const QString& title, int kind, const QString& parent = QString())
    {
        return m_ideas.add(name, title, kind, parent);
    }

    // Gives the text idea a body that cites the named ideas in order;
    // "missing" stands for an id that names no idea.
    void cite(const QString& name, const QStringList& targets)
    {
        QString body = QStringLiteral("<p>See");
        for (const QString& target : targets) {
            const QUuid id = target == u"missing" ? QUuid::createUuid() : idea(target)->id();
            body += QStringLiteral(" <a href=\"#%1\">%2</a>").arg(id.toString(QUuid::WithBraces), target);
        }
        idea(name)->setText_p(body + QStringLiteral(".</p>"));
    }

    // Citations written "idea:target", in order.
    void citeAll(const QStringList& citations)
    {
        QMap<QString, QStringList> byIdea;
        QStringList order;
        for (const QString& citation : citations) {
            const QString citing = citation.section(QLatin1Char(':'), 0, 0);
            if (!byIdea.contains(citing))
                order << citing;
            byIdea[citing] << citation.section(QLatin1Char(':'), 1);
        }
        for (const QString& citing : std::as_const(order))
            cite(citing, byIdea.value(citing));
    }

    QString nameOf(const QUuid& id) const { return m_ideas.nameOf(id); }

    QStringList names(const QList<QUuid>& ids) const { return m_ideas.names(ids); }

    // Each entry as "reference<referrer,referrer".
    QStringList tableText(const CitationTable& table) const
    {
        QStringList result;
        for (const CitationEntry& entry : table)
            result << nameOf(entry.id) + QLatin1Char('<') + names(entry.referrers).join(QLatin1Char(','));
        return result;
    }

    // The ids of the fixture's ideas written as {NAME}.
    QString withNames(const QString& html) const { return m_ideas.withNames(html); }

    void compareWithExpected(const QString& actual, const QString& expected)
    {
        const QString wanted = expected.isEmpty() ? QString() : expectedHtml(expectedFolder, expected);
        QVERIFY2(actual == wanted, qPrintable(QStringLiteral("%1\ndiffers from %2.html; kept in %3")
                                                  .arg(actual, expected, keepActualHtml(expectedFolder, expected, actual))));
    }


private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // New ideas take their shape from the factory.
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_ideas.reset(m_layers);
        addIdea(QStringLiteral("central"), QStringLiteral("Central"), IdeaNodeTypes::Text);
        addIdea(QStringLiteral("a"), QStringLiteral("Chapter A"), IdeaNodeTypes::Text, QStringLiteral("central"));
        addIdea(QStringLiteral("a1"), QStringLiteral("Section A1"), IdeaNodeTypes::Text, QStringLiteral("a"));
        addIdea(QStringLiteral("bib"), QStringLiteral("References"), IdeaNodeTypes::Bib, QStringLiteral("central"));
        addIdea(QStringLiteral("b"), QStringLiteral("Chapter B"), IdeaNodeTypes::Text, QStringLiteral("central"));
        addIdea(QStringLiteral("r1"), scriptTitle, IdeaNodeTypes::BibRef);
        addIdea(QStringLiteral("r2"), QStringLiteral("Foundation"), IdeaNodeTypes::BibRef);
        addIdea(QStringLiteral("r3"), QStringLiteral("Uncited Source"), IdeaNodeTypes::BibRef);
        addIdea(QStringLiteral("loose"), QStringLiteral("Loose"), IdeaNodeTypes::Text);
    }
    void cleanup()
    {
        m_ideas.reset(nullptr);
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Bibliography caches ---------------------------------------------------

    // The connected references are the ones linked below the bibliography,
    // then the ones the tree's text ideas cite; the table lists the cited
    // ones in the order of their first citation in the tree, each with its
    // citing ideas, then the uncited ones.
    void connectedReferencesAndTable_data()
    {
        QTest::addColumn<QStringList>("below");
        QTest::addColumn<QStringList>("citations");
        QTest::addColumn<QStringList>("connected");
        QTest::addColumn<QStringList>("table");

        const QStringList none;
        QTest::newRow("nothing cited") << none << none << none << none;
        QTest::newRow("one idea cites a reference twice")
            << none << QStringList{ "a:r1", "a:r1" } << QStringList{ "r1" } << QStringList{ "r1<a,a" };
        QTest::newRow("tree order, not citing order")
            << none << QStringList{ "b:r2", "a1:r1", "b:r1" } << QStringList{ "r1", "r2" }
            << QStringList{ "r1<a1,b", "r2<b" };
        QTest::newRow("the central idea cites too")
            << none << QStringList{ "central:r2", "a:r2" } << QStringList{ "r2" } << QStringList{ "r2<central,a" };
        QTest::newRow("linked below, never cited")
            << QStringList{ "r3" } << QStringList{ "a:r1" } << QStringList{ "r3", "r1" }
            << QStringList{ "r1<a", "r3<" };
        QTest::newRow("linked below and cited")
            << QStringList{ "r3" } << QStringList{ "b:r3" } << QStringList{ "r3" } << QStringList{ "r3<b" };
        QTest::newRow("linked below in link order")
            << QStringList{ "r3", "r2" } << none << QStringList{ "r3", "r2" } << QStringList{ "r3<", "r2<" };
        QTest::newRow("a cited idea that is no reference") << none << QStringList{ "a:b" } << none << none;
        QTest::newRow("a citation outside the tree") << none << QStringList{ "loose:r1" } << none << none;
        QTest::newRow("an id that names no idea") << none << QStringList{ "a:missing" } << none << none;
    }
    void connectedReferencesAndTable()
    {
        QFETCH(QStringList, below);
        QFETCH(QStringList, citations);
        QFETCH(QStringList, connected);
        QFETCH(QStringList, table);

        for (const QString& reference : below)
            Orbel::Test::addTreeLink(m_layers, idea(QStringLiteral("bib")), idea(reference));
        citeAll(citations);
        IdeaNode* bib = idea(QStringLiteral("bib"));
        bib->updateCachedConnectedBibRefIds(0);
        QCOMPARE(names(bib->cachedConnectedBibRefIds(0)), connected);
        QCOMPARE(tableText(bib->cachedBibTable(0)), table);
        // Other kinds keep no lists.
        IdeaNode* central = idea(QStringLiteral("central"));
        QVERIFY(!central->updateCachedConnectedBibRefIds(0));
        QVERIFY(central->cachedConnectedBibRefIds(0).isEmpty());
        QVERIFY(central->cachedBibTable(0).isEmpty());
    }

    // Each real change of the lists is announced once, whether it changes
    // the connected references or only who cites them; a rebuild that
    // changes nothing announces nothing. Citations reach the bibliography
    // by themselves.
    void changesAnnouncedOnce()
    {
        IdeaNode* bib = idea(QStringLiteral("bib"));
        QSignalSpy lists(bib, &IdeaNode::bibIdeaListChanged);
        cite(QStringLiteral("a"), { QStringLiteral("r1") });
        QCOMPARE(tableText(bib->cachedBibTable(0)), QStringList{ "r1<a" });
        QCOMPARE(lists.count(), 1);
        QCOMPARE(lists.at(0).at(0).toUuid(), bib->id());
        QCOMPARE(lists.at(0).at(1).toInt(), 0);

        lists.clear();
        QVERIFY(!bib->updateCachedConnectedBibRefIds(0));
        QVERIFY(!bib->updateCachedBibTable(0));
        QCOMPARE(lists.count(), 0);

        // Only the referrers change: the table follows all the same.
        cite(QStringLiteral("b"), { QStringLiteral("r1") });
        QCOMPARE(names(bib->cachedConnectedBibRefIds(0)), QStringList{ "r1" });
        QCOMPARE(tableText(bib->cachedBibTable(0)), QStringList{ "r1<a,b" });
        QCOMPARE(lists.count(), 1);

        // A new reference changes both lists, announced once.
        lists.clear();
        cite(QStringLiteral("a1"), { QStringLiteral("r2") });
        QCOMPARE(names(bib->cachedConnectedBibRefIds(0)), QStringList({ "r1", "r2" }));
        QCOMPARE(lists.count(), 1);

        // A reference linked below: the connected list changes, the table
        // too, once.
        lists.clear();
        Orbel::Test::addTreeLink(m_layers, bib, idea(QStringLiteral("r3")));
        QVERIFY(bib->updateCachedConnectedBibRefIds(0));
        QCOMPARE(tableText(bib->cachedBibTable(0)), QStringList({ "r1<a,b", "r2<a1", "r3<" }));
        QCOMPARE(lists.count(), 1);
    }

    // Layers outside the lists read empty and are never grown to.
    void layersOutsideTheLists()
    {
        IdeaNode* bib = idea(QStringLiteral("bib"));
        QVERIFY(!bib->updateCachedConnectedBibRefIds(-1));
        QVERIFY(!bib->updateCachedBibTable(-1));
        QVERIFY(!bib->updateCachedBibTable(LayeredNode::MaxLayerCount));
        QVERIFY(bib->cachedBibTable(7).isEmpty());
        QVERIFY(bib->cachedConnectedBibRefIds(-1).isEmpty());
        QCOMPARE(bib->layerCount(), 1);
    }

    // An edited reference that the bibliography lists is announced with the
    // reference's id on the layers that list it; others are not.
    void listedReferenceChanges()
    {
        IdeaNode* bib = idea(QStringLiteral("bib"));
        cite(QStringLiteral("a"), { QStringLiteral("r1") });
        QSignalSpy contents(bib, &IdeaNode::bibContentsChanged);
        idea(QStringLiteral("r1"))->setRefFieldValue(BibUtils::FieldYear, QStringLiteral("1965"));
        QCOMPARE(contents.count(), 1);
        QCOMPARE(contents.at(0).at(0).toUuid(), idea(QStringLiteral("r1"))->id());
        QCOMPARE(contents.at(0).at(1).toInt(), 0);
        idea(QStringLiteral("r1"))->setRefType(BibUtils::RefBook);
        QCOMPARE(contents.count(), 2);

        contents.clear();
        idea(QStringLiteral("r2"))->setRefFieldValue(BibUtils::FieldYear, QStringLiteral("1951"));
        QCOMPARE(contents.count(), 0);
    }

    // Finding and creating the tree's bibliography ------------------------

    void bibliographyIdeaFindsOrCreates()
    {
        Orbel::Test::documentCanvas(*m_fixture);
        IdeaNode* a1 = idea(QStringLiteral("a1"));
        QCOMPARE(a1->bibliographyIdea(0, false), idea(QStringLiteral("bib")));
        QCOMPARE(a1->bibliographyIdea(0, true), idea(QStringLiteral("bib")));

        // A tree without one: none, and nothing is made ...
        IdeaNode* loose = idea(QStringLiteral("loose"));
        const int steps = stack()->count();
        const int children = m_layers->childNodes().size();
        QVERIFY(!loose->bibliographyIdea(0, false));
        QCOMPARE(stack()->count(), steps);
        QCOMPARE(m_layers->childNodes().size(), children);

        // ... unless asked: titled by the style, linked below the central
        // idea, and found from then on.
        IdeaNode* made = loose->bibliographyIdea(0, true);
        QVERIFY(made);
        QCOMPARE(made->ideaType(), int(IdeaNodeTypes::Bib));
        QCOMPARE(made->title(), QStringLiteral("Reference List"));
        QCOMPARE(made->parentIdea(0), loose);
        QVERIFY(made->isVisible(0));
        QCOMPARE(loose->bibliographyIdea(0, true), made);
        QVERIFY(stack()->count() > steps);

        // Without a central idea (a damaged tree) there is none.
        QVERIFY(!idea(QStringLiteral("r1"))->bibliographyIdea(5, true));
    }

    // A new bibliography idea is one step, titled by the style's title, or
    // "References" when the style has none.
    void addBibliographyIdea_data()
    {
        QTest::addColumn<QString>("styleTitle");
        QTest::addColumn<QString>("title");
        QTest::newRow("style title") << "Works Cited" << "Works Cited";
        QTest::newRow("empty style title") << "" << "References";
    }
    void addBibliographyIdea()
    {
        QFETCH(QString, styleTitle);
        QFETCH(QString, title);
        bibStyle()->setBibTitle(styleTitle);
        const int steps = stack()->count();
        IdeaNode* made = Orbel::Document::addBibliographyIdea(m_layers, 0, Orbel::UIUtil::Vec2D(40, 50));
        QVERIFY(made);
        QCOMPARE(made->ideaType(), int(IdeaNodeTypes::Bib));
        QCOMPARE(made->title(), title);
        QCOMPARE(made->position(0).x, 40.0);
        QCOMPARE(made->position(0).y, 50.0);
        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("add bibliography idea"));
        const QUuid id = made->id();
        stack()->undo();
        QVERIFY(!m_layers->childById(id));
        QVERIFY(!Orbel::Document::addBibliographyIdea(nullptr, 0, Orbel::UIUtil::Vec2D()));
    }

    // Content -----------------------------------------------------------

    // One numbered row per idea the tree's shown text ideas cite, reference
    // or not, in tree order; titles escaped. The tooltip is the form
    // without links.
    void contentHtml_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("hideSection");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with links") << "links" << false << "content-links";
        QTest::newRow("without links") << "plain" << false << "content-plain";
        QTest::newRow("tooltip") << "short" << false << "content-plain";
        QTest::newRow("a section hidden from the text view") << "plain" << true << "content-hidden-section";
    }
    void contentHtml()
    {
        QFETCH(QString, form);
        QFETCH(bool, hideSection);
        QFETCH(QString, expected);

        Orbel::Test::addTreeLink(m_layers, idea(QStringLiteral("bib")), idea(QStringLiteral("r3")));
        citeAll({ "a:r1", "a:b", "a:missing", "a:r1", "a1:r2", "a1:r1" });
        if (hideSection)
            idea(QStringLiteral("a1"))->setShowInTextView_p(0, false);
        const IdeaNode* bib = idea(QStringLiteral("bib"));
        QString actual;
        if (form == u"links")
            actual = bib->contentHtml(0, IdeaNode::ContentWithLinks);
        else if (form == u"plain")
            actual = bib->contentHtml(0, 0);
        else
            actual = bib->shortText(0, 0);
        compareWithExpected(withNames(actual), expected);
        QVERIFY(!bib->isContentEmpty(0));

        // The script in a title is text on the page.
        QTextDocument page;
        page.setHtml(actual);
        QVERIFY2(page.toPlainText().contains(scriptTitle), qPrintable(page.toPlainText()));
    }

    // Content is empty until a shown text idea of the tree cites something.
    void contentEmpty()
    {
        IdeaNode* bib = idea(QStringLiteral("bib"));
        QVERIFY(bib->isContentEmpty(0));
        compareWithExpected(bib->contentHtml(0, IdeaNode::ContentWithLinks), QStringLiteral("table-empty"));
        cite(QStringLiteral("loose"), { QStringLiteral("r1") });
        QVERIFY(bib->isContentEmpty(0));
        cite(QStringLiteral("a1"), { QStringLiteral("r1") });
        QVERIFY(!bib->isContentEmpty(0));
        idea(QStringLiteral("a"))->setShowInTextView_p(0, false);
        QVERIFY(bib->isContentEmpty(0));

        // A bibliography that is a tree of its own lists its own tree.
        IdeaNode* alone = Orbel::Test::addTreeIdea(m_layers, IdeaNodeTypes::Bib);
        QVERIFY(alone->isContentEmpty(0));
        QCOMPARE(alone->cachedBibTable(0), CitationTable());
    }

    // The reference list of the text view: one row per formatted reference,
    // with the style's list label or as a hanging paragraph; the entry
    // texts are tidied, their field values escaped.
    void bibliographyTableHtml_data()
    {
        QTest::addColumn<QString>("idStyle");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("list labels") << "[%index%]" << "" << "table-labels";
        QTest::newRow("hanging paragraphs") << "" << "" << "table-indent";
        QTest::newRow("hidden from the text view") << "" << "hidden" << "table-empty";
        QTest::newRow("no references") << "" << "noreferences" << "table-empty";
        QTest::newRow("no parent idea") << "" << "unlinked" << "";
        QTest::newRow("no style") << "" << "nostyle" << "";
    }
    void bibliographyTableHtml()
    {
        QFETCH(QString, idStyle);
        QFETCH(QString, situation);
        QFETCH(QString, expected);

        BibStyle* style = bibStyle();
        style->setInListIdStyleString(idStyle);
        style->setInListIndent(24);
        style->setListTextMacroForType(BibUtils::RefArticle,
                                       QStringLiteral("  %author% (%year%). <i>%title%</i>. %journal%.  "));
        QList<BibRefStructTemp> references;
        references << BibRefStructTemp(idea(QStringLiteral("r1"))->id(),
                                       Orbel::Test::articleRecord(QStringLiteral("Herbert, Frank"), scriptTitle, QStringLiteral("1965"),
                                              QStringLiteral("Analog")),
                                       style)
                   << BibRefStructTemp(idea(QStringLiteral("r2"))->id(),
                                       Orbel::Test::articleRecord(QStringLiteral("Asimov, Isaac"), QStringLiteral("Foundation"),
                                              QStringLiteral("1951"), QString()),
                                       style);
        references = prepareReferenceList(references, style);

        IdeaNode* bib = idea(QStringLiteral("bib"));
        if (situation == u"hidden")
            bib->setShowInTextView_p(0, false);
        else if (situation == u"noreferences")
            references.clear();
        else if (situation == u"unlinked")
            bib = Orbel::Test::addTreeIdea(m_layers, IdeaNodeTypes::Bib);
        const QString actual = bib->bibliographyTableHtml(0, situation == u"nostyle" ? nullptr : style, references);
        compareWithExpected(actual, expected);
        if (expected.startsWith(u"table-l") || expected.startsWith(u"table-i")) {
            QTextDocument page;
            page.setHtml(actual);
            QVERIFY2(page.toPlainText().contains(QStringLiteral("<script>alert(1)</script>")),
                     qPrintable(page.toPlainText()));
        }
        // Other kinds give nothing.
        QVERIFY(idea(QStringLiteral("a"))->bibliographyTableHtml(0, style, references).isEmpty());
    }

    // Reference ideas ---------------------------------------------------

    // A new reference idea goes to the References layers when there are
    // any, and nowhere else; without them it stays where it was made. One
    // step.
    void addReferenceIdea_data()
    {
        QTest::addColumn<QList<int>>("layerTypes");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QList<bool>>("visible");
        const int normal = Enums::NormalLayer;
        const int references = Enums::AllReferencesLayer;
        QTest::newRow("no References layer") << QList<int>{ normal, normal } << 1 << QList<bool>{ false, true };
        QTest::newRow("made on another layer")
            << QList<int>{ normal, references, normal, references } << 0 << QList<bool>{ false, true, false, true };
        QTest::newRow("made on a References layer")
            << QList<int>{ references, normal } << 0 << QList<bool>{ true, false };
    }
    void addReferenceIdea()
    {
        QFETCH(QList<int>, layerTypes);
        QFETCH(int, layer);
        QFETCH(QList<bool>, visible);
        m_layers->ensureLayerCount(int(layerTypes.size()));
        for (int index = 0; index < layerTypes.size(); ++index)
            m_layers->setLayerType_p(index, layerTypes.at(index));
        const int steps = stack()->count();
        IdeaNode* made = Orbel::Document::addReferenceIdea(m_layers, layer, Orbel::UIUtil::Vec2D(10, 20));
        QVERIFY(made);
        QCOMPARE(made->ideaType(), int(IdeaNodeTypes::BibRef));
        QList<bool> shown;
        for (int index = 0; index < layerTypes.size(); ++index)
            shown << made->isVisible(index);
        QCOMPARE(shown, visible);
        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("add bibliography reference idea"));
        const QUuid id = made->id();
        stack()->undo();
        QVERIFY(!m_layers->childById(id));
        QVERIFY(!Orbel::Document::addReferenceIdea(nullptr, 0, Orbel::UIUtil::Vec2D()));
    }

    // A reference idea shows nothing in the text; its tooltip holds the
    // record's rows, values escaped, not a whole page.
    void referenceContent()
    {
        IdeaNode* reference = idea(QStringLiteral("r1"));
        reference->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("<b>Dune</b>"));
        QVERIFY(reference->contentHtml(0, IdeaNode::ContentWithLinks).isEmpty());
        QVERIFY(reference->isContentEmpty(0));
        const QString tooltip = reference->shortText(0, 0);
        QVERIFY2(tooltip.startsWith(QStringLiteral("<table>")), qPrintable(tooltip));
        QVERIFY2(tooltip.contains(QStringLiteral("&lt;b&gt;Dune&lt;/b&gt;")), qPrintable(tooltip));
        QVERIFY(!tooltip.contains(QStringLiteral("<html>")));
        QVERIFY(reference->tooltipHtml(0, 0, false, false).contains(QStringLiteral("&lt;b&gt;Dune&lt;/b&gt;")));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestBibliographyIdeas)

#include "tst_bibliographyideas.moc"
