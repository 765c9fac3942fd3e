#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/numberstyle.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/citationentry.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"
#include "model/style/tablestyle.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;

namespace {

// Folder of the expected list texts under tests/data/model/. The listed
// ideas' ids are written {ID1}, {ID2} ... there, in tree order.
const QString expectedFolder = QStringLiteral("listhtml");

QList<QUuid> tableIds(const CitationTable& table)
{
    QList<QUuid> ids;
    for (const CitationEntry& entry : table)
        ids << entry.id;
    return ids;
}

} // namespace

class TestListIdeas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    IdeaNode* m_central = nullptr;

    DocumentSettings* settings() const { return m_fixture->document()->documentSettings(); }

    IdeaNode* addIdea(int kind, IdeaNode* parent, const QString& title = QString())
    {
        IdeaNode* idea = addTreeIdea(m_layers, kind);
        if (!title.isEmpty())
            idea->setTitle_p(title);
        if (parent)
            addTreeLink(m_layers, parent, idea);
        return idea;
    }

    // A listed idea of the kind below the parent, with a caption, numbered
    // as the renumbering of the tree numbers it.
    IdeaNode* addListed(int kind, IdeaNode* parent, const QString& caption)
    {
        IdeaNode* idea = addIdea(kind, parent);
        idea->setCaption_p(caption);
        return idea;
    }

    void renumber() { m_central->updateNeighbourSequence(0, true, false); }

    // Two ideas of the kind below the central idea, the first linked with
    // the greater id, so that tree order and id order are opposite.
    QList<IdeaNode*> addReversedPair(int kind)
    {
        IdeaNode* a = addTreeIdea(m_layers, kind);
        IdeaNode* b = addTreeIdea(m_layers, kind);
        if (a->id() < b->id())
            std::swap(a, b);
        addTreeLink(m_layers, m_central, a);
        addTreeLink(m_layers, m_central, b);
        a->setCaption_p(QStringLiteral("First in the tree"));
        b->setCaption_p(QStringLiteral("Second in the tree"));
        return { a, b };
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_central = addIdea(IdeaNodeTypes::Text, nullptr, QStringLiteral("Central"));
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The HTML list of each kind, with and without links, against the
    // committed expected texts, and what a reader of it sees once it is
    // laid out as rich text.
    void contentHtml_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("withLinks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("plainText");

        const int loi = IdeaNodeTypes::LOI;
        const int lot = IdeaNodeTypes::LOT;
        const QStringList two{ QStringLiteral("A cat"), QStringLiteral("A dog") };
        QTest::newRow("images with links") << loi << two << true << "images-links"
                                           << "Figure 1: A cat\nFigure 2: A dog";
        QTest::newRow("images without links")
            << loi << two << false << "images-plain" << "Figure 1: A cat\nFigure 2: A dog";
        QTest::newRow("tables with links")
            << lot << two << true << "tables-links" << "Table 1: A cat\nTable 2: A dog";
        // With no caption and no reference the template's caption and
        // reference go with the punctuation and the empty markup around
        // them.
        QTest::newRow("empty caption") << loi << QStringList{ QString() } << false << "empty-caption"
                                       << "Figure 1:";
        // Emphasis stays; a script element and an attribute are only text.
        QTest::newRow("caption with markup")
            << loi
            << QStringList{ QStringLiteral("<b>Bold</b> <script>alert(\"x\")</script> <img src=x onerror=\"y\"> & co") }
            << true << "caption-markup"
            << "Figure 1: Bold <script>alert(\"x\")</script> <img src=x onerror=\"y\"> & co";
    }
    void contentHtml()
    {
        QFETCH(int, listKind);
        QFETCH(QStringList, captions);
        QFETCH(bool, withLinks);
        QFETCH(QString, expected);
        QFETCH(QString, plainText);

        const int listedKind = listKind == IdeaNodeTypes::LOI ? IdeaNodeTypes::Image : IdeaNodeTypes::Table;
        IdeaNode* list = addIdea(listKind, m_central);
        QList<IdeaNode*> listed;
        for (const QString& caption : std::as_const(captions))
            listed << addListed(listedKind, m_central, caption);
        renumber();

        const QString actual = list->contentHtml(0, withLinks ? IdeaNode::ContentWithLinks : 0, QString());
        QString wanted = expectedHtml(expectedFolder, expected);
        for (qsizetype i = 0; i < listed.size(); ++i)
            wanted.replace(QStringLiteral("{ID%1}").arg(i + 1), listed.at(i)->id().toString());
        QVERIFY2(actual == wanted, qPrintable(QStringLiteral("HTML differs:\n%1\nexpected %2; kept in %3")
                                                  .arg(actual, expected, keepActualHtml(expectedFolder, expected, actual))));

        QTextDocument document;
        document.setHtml(actual);
        // The line feed after the last paragraph reads as a blank.
        QCOMPARE(document.toPlainText().trimmed(), plainText);

        // The tooltip is the list without links; only a list of the right
        // kind with something in it has content.
        QCOMPARE(list->listShortText(0), list->contentHtml(0, 0, QString()));
        QVERIFY(!list->isContentEmpty(0));
    }

    // The cached table lists by id, the HTML in tree order.
    void tableByIdHtmlByTree_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::newRow("images") << int(IdeaNodeTypes::LOI);
        QTest::newRow("tables") << int(IdeaNodeTypes::LOT);
    }
    void tableByIdHtmlByTree()
    {
        QFETCH(int, listKind);
        const bool images = listKind == IdeaNodeTypes::LOI;
        IdeaNode* list = addIdea(listKind, m_central);
        QSignalSpy listChanged(list, images ? &IdeaNode::loiIdeaListChanged : &IdeaNode::lotIdeaListChanged);
        const QList<IdeaNode*> pair = addReversedPair(images ? IdeaNodeTypes::Image : IdeaNodeTypes::Table);
        renumber();

        const CitationTable table = images ? list->cachedListOfImagesTable(0) : list->cachedListOfTablesTable(0);
        QCOMPARE(tableIds(table), (QList<QUuid>{ pair.at(1)->id(), pair.at(0)->id() }));
        QVERIFY(!listChanged.isEmpty());
        QCOMPARE(listChanged.last().at(0).toUuid(), list->id());
        QCOMPARE(listChanged.last().at(1).toInt(), 0);

        const QString html = list->contentHtml(0, 0, QString());
        const qsizetype first = html.indexOf(QStringLiteral("First in the tree"));
        const qsizetype second = html.indexOf(QStringLiteral("Second in the tree"));
        QVERIFY2(first >= 0 && second > first, qPrintable(html));
        QCOMPARE(pair.at(0)->imageNo(0) + pair.at(0)->tableNo(0), 1);

        // A refresh that finds the same table announces nothing.
        listChanged.clear();
        QVERIFY(!(images ? list->updateCachedListOfImagesTables() : list->updateCachedListOfTablesTables()));
        QVERIFY(listChanged.isEmpty());
        // Layers the idea does not have give an empty table.
        QVERIFY(list->cachedListOfImagesTable(7).isEmpty());
        QVERIFY(list->cachedListOfTablesTable(-1).isEmpty());
    }

    // A text idea of the tree that links to a listed idea is among its
    // referrers once the text changes; the other entry keeps none.
    void referrersFollowText()
    {
        IdeaNode* list = addIdea(IdeaNodeTypes::LOI, m_central);
        const QList<IdeaNode*> pair = addReversedPair(IdeaNodeTypes::Image);
        IdeaNode* text = addIdea(IdeaNodeTypes::Text, m_central);
        renumber();
        QSignalSpy listChanged(list, &IdeaNode::loiIdeaListChanged);

        text->setText_p(QStringLiteral("<p>See <a href=\"#%1\">the cat</a>.</p>").arg(pair.at(0)->id().toString()));
        QCOMPARE(listChanged.count(), 1);
        const CitationTable table = list->cachedListOfImagesTable(0);
        QCOMPARE(table.size(), 2);
        for (const CitationEntry& entry : table) {
            if (entry.id == pair.at(0)->id())
                QCOMPARE(entry.referrers, QList<QUuid>{ text->id() });
            else
                QVERIFY(entry.referrers.isEmpty());
        }
    }

    // A list of a set that no idea of the tree belongs to is empty, and so
    // is a list outside any tree.
    void emptyList()
    {
        IdeaNode* list = addIdea(IdeaNodeTypes::LOI, m_central);
        list->setImageSet_p(1);
        addListed(IdeaNodeTypes::Image, m_central, QStringLiteral("Set 0"));
        renumber();
        QVERIFY(list->isContentEmpty(0));
        QVERIFY(list->contentHtml(0, IdeaNode::ContentWithLinks, QString()).isEmpty());
        QVERIFY(list->cachedListOfImagesTable(0).isEmpty());

        // The set changes: the tables follow at once.
        QSignalSpy listChanged(list, &IdeaNode::loiIdeaListChanged);
        list->setImageSet(0);
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(list->cachedListOfImagesTable(0).size(), 1);
        QVERIFY(!list->isContentEmpty(0));

        // A loose list idea is its own central idea and lists nothing.
        IdeaNode* loose = addIdea(IdeaNodeTypes::LOT, nullptr);
        QVERIFY(loose->isContentEmpty(0));
        QVERIFY(loose->contentHtml(0, 0, QString()).isEmpty());
        QVERIFY(!loose->updateCachedListOfTablesTables());
    }

    // The list numbers figures in decimal whatever the number style, while
    // the in-text label uses the style.
    void listNumbersAreDecimal()
    {
        ImageStyle* style = settings()->imageStyle();
        style->setSameNumberStyles(true);
        style->setNumberStyle(Orbel::Util::NumberStyleRomanUpper);
        IdeaNode* list = addIdea(IdeaNodeTypes::LOI, m_central);
        IdeaNode* picture = nullptr;
        for (int i = 1; i <= 4; ++i)
            picture = addListed(IdeaNodeTypes::Image, m_central, QStringLiteral("Picture %1").arg(i));
        renumber();
        QCOMPARE(picture->imageNo(0), 4);
        const QString label = picture->numberLabel(0, false);
        QVERIFY2(label.contains(QStringLiteral("IV")), qPrintable(label));
        const QString html = list->contentHtml(0, 0, QString());
        QVERIFY2(html.contains(QStringLiteral("<p>Figure 4: <i>Picture 4</i></p>")), qPrintable(html));
        QVERIFY(!html.contains(QStringLiteral("IV")));
    }

    // "%ref%" becomes the list text of the listed idea's reference record;
    // "%pageno%" its page number.
    void referenceAndPageNumber()
    {
        settings()->imageStyle()->setString(ImageStyle::InListMacro,
                                            QStringLiteral("%imageset% %index%: %caption% [%ref%] p. %pageno%"));
        IdeaNode* list = addIdea(IdeaNodeTypes::LOI, m_central);
        IdeaNode* picture = addListed(IdeaNodeTypes::Image, m_central, QStringLiteral("Map"));
        renumber();
        picture->setPrintPageNo(12);
        QCOMPARE(list->contentHtml(0, 0, QString()), QStringLiteral("<p>Figure 1: Map p. 12</p>\n"));

        picture->setRefType_p(Orbel::BibRefLib::BibUtils::RefBook);
        picture->setRefFieldValue_p(Orbel::BibRefLib::BibUtils::FieldTitle, QStringLiteral("Old & Maps"));
        const QString html = list->contentHtml(0, 0, QString());
        QVERIFY2(html.startsWith(QStringLiteral("<p>Figure 1: Map ["))
                     && html.endsWith(QStringLiteral("] p. 12</p>\n")),
                 qPrintable(html));
        // The record's text comes escaped.
        QVERIFY2(html.contains(QStringLiteral("Old &amp; Maps")), qPrintable(html));
    }

    // The list passes a listed idea's number on as its own signal and
    // refreshes its tables; a deleted sibling reaches it no more.
    void numberChangesAreRelayed_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::newRow("images") << int(IdeaNodeTypes::LOI);
        QTest::newRow("tables") << int(IdeaNodeTypes::LOT);
    }
    void numberChangesAreRelayed()
    {
        QFETCH(int, listKind);
        const bool images = listKind == IdeaNodeTypes::LOI;
        const int listedKind = images ? IdeaNodeTypes::Image : IdeaNodeTypes::Table;
        // Top down, the children follow their places from left to right.
        m_central->setSubtreeLayout_p(0, Orbel::Global::Enums::TopDown);
        IdeaNode* list = addIdea(listKind, m_central);
        IdeaNode* first = addListed(listedKind, m_central, QStringLiteral("One"));
        IdeaNode* second = addListed(listedKind, m_central, QStringLiteral("Two"));
        list->moveTo_p(0, Orbel::UIUtil::Vec2D(0, 100), false, false, false);
        first->moveTo_p(0, Orbel::UIUtil::Vec2D(100, 100), false, false, false);
        second->moveTo_p(0, Orbel::UIUtil::Vec2D(200, 100), false, false, false);
        for (IdeaNode* child : { list, first, second })
            child->upLink(0)->checkSubtreeLayout();
        renumber();
        QCOMPARE(images ? first->imageNo(0) : first->tableNo(0), 1);
        QSignalSpy relayed(list, images ? &IdeaNode::imageNoChanged : &IdeaNode::tableNoChanged);

        // Moved to the right of the second, the first comes second.
        first->moveTo_p(0, Orbel::UIUtil::Vec2D(300, 100), false, false, false);
        renumber();
        QCOMPARE(images ? second->imageNo(0) : second->tableNo(0), 1);
        QCOMPARE(images ? first->imageNo(0) : first->tableNo(0), 2);
        QCOMPARE(relayed.count(), 2);
        const QList<QVariant> last = relayed.takeLast();
        QCOMPARE(last.at(0).toUuid(), first->id());
        QCOMPARE(last.at(1).toInt(), 0);
        QCOMPARE(last.at(2).toInt(), 2);

        // Deleted, the idea lingers until the event loop destroys it; what
        // it still says is not the list's.
        IdeaNode* gone = addListed(listedKind, nullptr, QStringLiteral("Loose"));
        relayed.clear();
        QSignalSpy listChanged(list, images ? &IdeaNode::loiIdeaListChanged : &IdeaNode::lotIdeaListChanged);
        m_layers->deleteChild_p(gone);
        if (images)
            gone->setImageNo(0, 9);
        else
            gone->setTableNo(0, 9);
        QVERIFY(relayed.isEmpty());
        QVERIFY(listChanged.isEmpty());
        QCOMPARE(tableIds(images ? list->cachedListOfImagesTable(0) : list->cachedListOfTablesTable(0)).size(), 2);
    }

    void addListIdeas_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("images") << int(IdeaNodeTypes::LOI) << "List of Images" << "add list of images idea";
        QTest::newRow("tables") << int(IdeaNodeTypes::LOT) << "List of Tables" << "add list of tables idea";
    }
    void addListIdeas()
    {
        QFETCH(int, listKind);
        QFETCH(QString, title);
        QFETCH(QString, undoText);
        DocumentUndoStack* stack = m_fixture->stack();
        const int steps = stack->count();
        const Orbel::UIUtil::Vec2D at(40, 60);
        IdeaNode* idea = listKind == IdeaNodeTypes::LOI ? addListOfImagesIdea(m_layers, 0, at)
                                                         : addListOfTablesIdea(m_layers, 0, at);
        QVERIFY(idea);
        QCOMPARE(idea->ideaType(), listKind);
        QCOMPARE(idea->title(), title);
        QCOMPARE(stack->count(), steps + 1);
        QCOMPARE(stack->undoText(), undoText);
        const QUuid id = idea->id();
        stack->undo();
        QVERIFY(!m_layers->childById(id));

        QVERIFY(!addListOfImagesIdea(nullptr, 0, at));
        QVERIFY(!addListOfTablesIdea(nullptr, 0, at));
    }
};

ORBEL_TEST_MAIN(TestListIdeas)

#include "tst_listideas.moc"
