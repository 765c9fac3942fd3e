/*
 * Checks which link texts a LinkCheckHighlighter marks in rich text and how the mark looks. init()
 * builds a fresh document with three layers and one edited idea visible on layer 0. The tests hand
 * HTML to marks(), which loads it into a temporary text document and turns the returned format
 * ranges into short texts to compare. Expected marks fall on links to ideas that the layer cannot
 * show and to files that are not there. cleanup() takes the document down before the singletons.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/models/linkcheckhighlighter.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::DocumentFixture;
namespace Enums = Orbel::Global::Enums;

class TestLinkCheckHighlighter : public QObject
{
    Q_OBJECT

private:
    // Owns the document. m_layers and m_editor point into it and dangle once it is reset, so
    // init() sets both again for the next row.
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    IdeaNode* m_editor = nullptr;
    // Made once with the test object and shared by all rows, unlike the document, so a file
    // written by one row is still there in the next.
    QTemporaryDir m_folder;

    // The marks of the first block of the HTML, as "start+length" texts.
    static QStringList marks(LinkCheckHighlighter& highlighter, const QString& html,
                             QList<QTextLayout::FormatRange>* ranges = nullptr)
    {
        QTextDocument document;
        document.setHtml(html);
        const QTextBlock block = document.firstBlock();
        // Just the first block is passed on, so the HTML of a test has to stay within one
        // paragraph for its links to be seen.
        const QList<QTextLayout::FormatRange> found = highlighter.formatRanges(block.text(), block, -1);
        if (ranges)
            *ranges = found;
        QStringList result;
        for (const QTextLayout::FormatRange& range : found)
            result << QStringLiteral("%1+%2").arg(range.start).arg(range.length);
        return result;
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
        m_layers->ensureLayerCount(3);
        m_editor = addTreeIdea(m_layers);
        // A highlighter marks nothing while its idea is hidden on its layer, so without this line
        // the rows that expect a mark would fail.
        m_editor->setVisible_p(0, true);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Links to ideas by the target's kind, its visible layers and their
    // types, and links to the web and to files. The editor shows layer 0.
    void marksBrokenLinks_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("visibleOn");
        QTest::addColumn<int>("layerType");
        QTest::addColumn<bool>("marked");
        // Test data is matched to its column by exact type, so the enum value is held as an int
        // here and cast to int in the rows below.
        const int text = IdeaNodeTypes::Text;
        QTest::newRow("idea on the layer") << "idea" << text << QList<int>{ 0 } << int(Enums::NormalLayer) << false;
        QTest::newRow("idea only on another normal layer")
            << "idea" << text << QList<int>{ 1 } << int(Enums::NormalLayer) << true;
        QTest::newRow("text idea on a references layer")
            << "idea" << text << QList<int>{ 1 } << int(Enums::AllReferencesLayer) << true;
        // Kind and layer type have to fit together: an idea shown on layer 1 alone is accepted as
        // a BibRef on a references layer, but marked as a Text there or as a BibRef on a normal
        // layer.
        QTest::newRow("reference on a references layer")
            << "idea" << int(IdeaNodeTypes::BibRef) << QList<int>{ 1 } << int(Enums::AllReferencesLayer) << false;
        QTest::newRow("reference on another normal layer")
            << "idea" << int(IdeaNodeTypes::BibRef) << QList<int>{ 1 } << int(Enums::NormalLayer) << true;
        QTest::newRow("image on an images layer")
            << "idea" << int(IdeaNodeTypes::Image) << QList<int>{ 2 } << int(Enums::AllImagesLayer) << false;
        QTest::newRow("table on a tables layer")
            << "idea" << int(IdeaNodeTypes::Table) << QList<int>{ 2 } << int(Enums::AllTablesLayer) << false;
        QTest::newRow("table on an images layer")
            << "idea" << int(IdeaNodeTypes::Table) << QList<int>{ 2 } << int(Enums::AllImagesLayer) << true;
        QTest::newRow("idea on no layer") << "idea" << text << QList<int>{} << int(Enums::NormalLayer) << true;
        // The target is visible on layer 0 in this row, but the link carries a freshly made id, so
        // the mark comes from the id alone.
        QTest::newRow("no such idea") << "missing" << text << QList<int>{ 0 } << int(Enums::NormalLayer) << true;
        // The fragment is a random id that no idea has; in a link that starts with '#' it would be
        // marked.
        QTest::newRow("web address with a fragment")
            << "web" << text << QList<int>{ 1 } << int(Enums::NormalLayer) << false;
        QTest::newRow("missing local file") << "nofile" << text << QList<int>{ 0 } << int(Enums::NormalLayer) << true;
        QTest::newRow("readable local file") << "file" << text << QList<int>{ 0 } << int(Enums::NormalLayer) << false;
    }
    void marksBrokenLinks()
    {
        QFETCH(QString, anchor);
        QFETCH(int, kind);
        QFETCH(QList<int>, visibleOn);
        QFETCH(int, layerType);
        QFETCH(bool, marked);
        for (int layer = 1; layer < 3; ++layer)
            m_layers->setLayerType_p(layer, layerType);
        IdeaNode* target = addTreeIdea(m_layers, kind);
        // Sets hidden as well as visible, so the outcome does not hang on the layers where
        // addTreeIdea() shows a new idea.
        for (int layer = 0; layer < 3; ++layer)
            target->setVisible_p(layer, visibleOn.contains(layer));

        const QString readable = m_folder.filePath(QStringLiteral("notes.txt"));
        QFile file(readable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes");
        file.close();

        const QString id = target->id().toString();
        QString href;
        if (anchor == QLatin1String("idea"))
            href = '#' + id;
        else if (anchor == QLatin1String("missing"))
            href = '#' + QUuid::createUuid().toString();
        else if (anchor == QLatin1String("web"))
            href = QStringLiteral("https://example.org/page#") + QUuid::createUuid().toString();
        else if (anchor == QLatin1String("nofile"))
            href = QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("gone.txt"))).toString();
        else
            href = QUrl::fromLocalFile(readable).toString();

        LinkCheckHighlighter highlighter(nullptr, 0, m_editor);
        QList<QTextLayout::FormatRange> ranges;
        // The plain text is "see there now": the link text starts after four characters and is
        // five long, which gives "4+5". The words around it must stay unmarked.
        const QStringList found = marks(highlighter, QStringLiteral("see <a href=\"%1\">there</a> now").arg(href), &ranges);

        QCOMPARE(found, marked ? QStringList{ QStringLiteral("4+5") } : QStringList());
        if (marked) {
            const QPen outline = ranges.at(0).format.textOutline();
            QCOMPARE(outline.style(), Qt::DotLine);
            QCOMPARE(outline.color(), QColor(QStringLiteral("#ff0000")));
        }
    }

    // Several links in one block are marked in text order.
    void marksInFragmentOrder()
    {
        LinkCheckHighlighter highlighter(nullptr, 0, m_editor);
        const QString missing = '#' + QUuid::createUuid().toString();
        // The text reads "ab c d efg", with links at 0, 3, 5 and 7. The first and last use the
        // unknown id and give "0+2" and "7+3". The second leads to the edited idea itself, visible
        // on layer 0, and the third to the web.
        const QStringList found = marks(
            highlighter, QStringLiteral("<a href=\"%1\">ab</a> <a href=\"%2\">c</a> <a href=\"https://x.org\">d</a> "
                                        "<a href=\"%1\">efg</a>")
                             .arg(missing, '#' + m_editor->id().toString()));
        QCOMPARE(found, (QStringList{ QStringLiteral("0+2"), QStringLiteral("7+3") }));
    }

    // Nothing is marked while disabled, without an idea, for an empty text,
    // or while the edited idea is hidden on the layer.
    void marksNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("disabled") << "disabled";
        QTest::newRow("no idea") << "no idea";
        QTest::newRow("idea hidden on the layer") << "hidden";
        QTest::newRow("idea gone") << "gone";
        QTest::newRow("empty text") << "empty";
    }
    void marksNothing()
    {
        QFETCH(QString, situation);
        Node* idea = situation == QLatin1String("no idea") ? nullptr : m_editor;
        LinkCheckHighlighter highlighter(nullptr, 0, idea);
        QString html = QStringLiteral("<a href=\"#%1\">broken</a>").arg(QUuid::createUuid().toString());
        // Shows first that this link does get marked, so that the empty result below comes from
        // the situation and not from the HTML. Without an idea there is no first mark to expect.
        QVERIFY(!marks(highlighter, html).isEmpty() || situation == QLatin1String("no idea"));
        if (situation == QLatin1String("disabled")) {
            highlighter.setEnabled(false);
            QVERIFY(!highlighter.enabled());
        } else if (situation == QLatin1String("hidden")) {
            m_editor->setVisible_p(0, false);
        } else if (situation == QLatin1String("gone")) {
            // Takes the idea away while the highlighter still refers to it. m_editor dangles from
            // here on, and the reset in cleanup() finds nothing left to do.
            m_fixture.reset();
        } else if (situation == QLatin1String("empty")) {
            // An empty text document still has one block, so marks() passes on a valid block with
            // an empty text.
            html.clear();
        }
        QCOMPARE(marks(highlighter, html), QStringList());
        highlighter.setLayer(1);
        QCOMPARE(highlighter.layer(), 1);
    }

    void elementColour()
    {
        LinkCheckHighlighter highlighter(nullptr, 0, m_editor);
        QCOMPARE(highlighter.elementColor(), QColor(QStringLiteral("#ff0000")));
        // Setting the colour it already has returns false, a different one true.
        QVERIFY(!highlighter.setElementColor(QColor(QStringLiteral("#ff0000"))));
        QVERIFY(highlighter.setElementColor(Qt::blue));
        QList<QTextLayout::FormatRange> ranges;
        marks(highlighter, QStringLiteral("<a href=\"#%1\">x</a>").arg(QUuid::createUuid().toString()), &ranges);
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges.at(0).format.textOutline().color(), QColor(Qt::blue));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLinkCheckHighlighter)

#include "tst_linkcheckhighlighter.moc"
