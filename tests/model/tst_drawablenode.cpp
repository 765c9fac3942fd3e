/*
 * Checks how a drawable node keeps, reads, copies and announces its values inside a document with
 * an undo stack. Qt Test runs init() before a test or data row and cleanup() after it, so each
 * starts with a new document in m_fixture and its layered node in m_layers. Tests usually take a
 * child from add(), set values through the setters ending in _p, and look at getters, signal spies
 * or the undo stack. The node's state matters throughout: a Created node takes values silently,
 * and the step to Active sends the signals that are due. Flags kept per layer are compared as
 * strings of 0 and 1.
 */
#include "core/global/enums.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/spellcheckerinterface.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::TestDrawable;

namespace {

// A checker that knows a fixed set of words.
class WordListChecker : public SpellCheckerInterface
{
public:
    // The lookup is exact, capitals included. With an empty set each word counts as misspelt,
    // which spellingFollowsTheChecker() starts from.
    bool isCorrect(const QString& word) const override { return known.contains(word); }
    bool isSyntaxHighlighterEnabled() const override { return enabled; }

    // Changing this or the flag below emits nothing. A test that changes them while a node is
    // alive has to emit the matching signal itself.
    QSet<QString> known;
    bool enabled = true;
};

// Layer 0 comes first, so { true, false } gives "10". A failed comparison then shows all layers at
// once.
QString bits(const QList<bool>& list)
{
    QString text;
    for (const bool value : list)
        text += value ? u'1' : u'0';
    return text;
}

// The values the drawable reader sets, as one comparable text.
QString described(const DrawableNode* node)
{
    // The three flag lists go through one arg() call, which fills %4 to %6 together. The booleans
    // come out as 0 or 1, and the expected texts in reading_data() must match this wording to the
    // letter.
    return QStringLiteral("width %1, fill %2, pen %3, visible %4, collapsed %5, text %6, style %7, locked %8")
        .arg(node->lineWidth())
        .arg(node->fillStyle())
        .arg(int(node->penStyle()))
        .arg(bits(node->visibleList()), bits(node->collapsedList()), bits(node->showInTextViewList()))
        .arg(node->isStyle())
        .arg(node->isLocked());
}

// The word is put in as it is, without escaping, so pass only words free of markup characters.
QString markedWord(const QString& word)
{
    return QStringLiteral("<span style=\"text-decoration: underline; color:#ff0000;\">") + word
        + QStringLiteral("</span>");
}

} // namespace

class TestDrawableNode : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the document in m_fixture and set again by init(); do not use it once the
    // fixture is reset.
    LayeredNode* m_layers = nullptr;

    // The default suits tests that watch signals or undo steps. Pass Node::Created where values
    // have to be in place before the node becomes active, as the reading tests do.
    DrawableNode* add(int state = Node::Active)
    {
        return drawableNodeCast(Orbel::Test::addTypedChild(m_layers, Node::DrawableNodeType, state));
    }

private slots:
    // The registry and the TestDrawable class come before the fixture, so both are there when the
    // document is built and when add() asks for a child by type.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        TestDrawable::registerClass();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    // Runs after failed tests too. The checkers are locals of the tests, so the global pointer
    // must not be carried into the next one. The fixture goes before the singletons, the reverse
    // of the order in init().
    void cleanup()
    {
        setSpellChecker(nullptr);
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void defaults()
    {
        // Taken before the node is made, so its date can be checked without knowing the exact
        // time. The second of slack below covers a date stored without its fraction.
        const QDateTime before = QDateTime::currentDateTime();
        TestDrawable node;
        QCOMPARE(node.type(), 0x109);
        QCOMPARE(drawableNodeCast(&node), &node);
        QCOMPARE(node.lineColor(), QColor(Qt::black));
        QCOMPARE(node.fillColor(), QColor(Qt::white));
        QCOMPARE(node.textColor(), QColor(Qt::black));
        QCOMPARE(node.lineWidth(), 2);
        QCOMPARE(node.fillStyle(), 0);
        QCOMPARE(node.penStyle(), Qt::SolidLine);
        QCOMPARE(node.visibleList(), QList<bool>{ true });
        QCOMPARE(node.collapsedList(), QList<bool>{ false });
        QCOMPARE(node.showInTextViewList(), QList<bool>{ true });
        QCOMPARE(node.onlyOnLayer(), 0);
        QVERIFY(node.dateAdded() >= before.addSecs(-1));
        // Both other dates must equal the first exactly, so the three have to start from one
        // reading of the clock.
        QCOMPARE(node.dateModified(), node.dateAdded());
        QCOMPARE(node.dateVisited(), node.dateAdded());
        QCOMPARE(node.spellingStatus(), Orbel::Global::Enums::NotChecked);
        QCOMPARE(node.layerCount(), 1);
        Node plain;
        QCOMPARE(drawableNodeCast(&plain), nullptr);
        // The cast gives the null pointer a node type, since a bare nullptr names none.
        QCOMPARE(drawableNodeCast(static_cast<Node*>(nullptr)), nullptr);
    }

    // Outside the lists: not visible, not collapsed, shown in the text view.
    void perLayerValuesOutsideTheLists()
    {
        DrawableNode* node = add();
        QVERIFY(!node->isVisible(3));
        QVERIFY(!node->isVisible(-1));
        QVERIFY(!node->isCollapsed(3));
        QVERIFY(node->showInTextView(3));
        QVERIFY(node->showInTextView(-1));
        // Index 5 makes the lists six long, and all three grow together. The places in between are
        // filled with visible 1, collapsed 0 and text 1. So layer 3, reported as not visible while
        // it lay outside the list, is stored as visible from here on.
        node->setCollapsed_p(5, true);
        QCOMPARE(node->storedLayerCount(), 6);
        QCOMPARE(bits(node->visibleList()), QStringLiteral("111111"));
        QCOMPARE(bits(node->collapsedList()), QStringLiteral("000001"));
        QCOMPARE(bits(node->showInTextViewList()), QStringLiteral("111111"));
        // Collapsed is bounded by the layer count as well.
        QVERIFY(!node->isCollapsed(5));
        // The stored flag was there already; raising the layered node's count from below 6 is what
        // lets isCollapsed(5) report it.
        m_layers->ensureLayerCount(6);
        QVERIFY(node->isCollapsed(5));
        node->setVisible_p(-1, false);
        // The upper bound is exclusive: MaxLayerCount itself is refused, as is -1, and neither
        // call grows the lists.
        node->setVisible_p(LayeredNode::MaxLayerCount, false);
        QCOMPARE(node->storedLayerCount(), 6);
    }

    void rawSettersAnnounceOnlyWhileActive()
    {
        DrawableNode* node = add(Node::Created);
        QSignalSpy colour(node, &DrawableNode::lineColorChanged);
        QSignalSpy visibility(node, &DrawableNode::visibilityChanged);
        QSignalSpy changes(node, &Node::nodeChanged);
        node->setLineColor_p(Qt::red);
        node->setVisible_p(0, false);
        QCOMPARE(node->lineColor(), QColor(Qt::red));
        // The sum stands for three zeros, as counts cannot be negative.
        QCOMPARE(colour.count() + visibility.count() + changes.count(), 0);

        // The step to Active sends one signal for each changed value, carrying the value set while
        // silent. Listeners need not query the node afterwards.
        node->setState(Node::Active);
        QCOMPARE(colour.count(), 1);
        QCOMPARE(colour.at(0).at(1).value<QColor>(), QColor(Qt::red));
        QCOMPARE(visibility.count(), 1);

        colour.clear();
        changes.clear();
        // Setting the value the node already has is no change, so neither the colour signal nor
        // nodeChanged may be sent.
        node->setLineColor_p(Qt::red);
        QCOMPARE(colour.count() + changes.count(), 0);
        node->setLineColor_p(Qt::green);
        QCOMPARE(colour.count(), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), int(Node::ChangeAppearance));
        node->setTip_p(QStringLiteral("tip"));
        // A tip counts as content as well as appearance, so nodeChanged carries both bits, where a
        // line colour carries just the one.
        QCOMPARE(changes.last().at(0).toInt(), int(Node::ChangeAppearance | Node::ChangeContent));
        // The style was 0 before, so the check holds whether a negative value is refused or raised
        // to 0.
        node->setFillStyle_p(-1);
        QCOMPARE(node->fillStyle(), 0);
    }

    void changeSignalGroups()
    {
        DrawableNode* node = add();
        m_layers->ensureLayerCount(2);
        QSignalSpy visibility(node, &DrawableNode::visibilityChanged);
        QSignalSpy font(node, &DrawableNode::fontChanged);
        QSignalSpy tip(node, &DrawableNode::tipChanged);
        // The returned mask can have other bits set, so only those in 0x140 are compared. Geometry
        // must yield neither of them and send none of the three signals.
        QCOMPARE(node->emitChangeSignals(Node::ChangeGeometry) & 0x140, 0);
        QCOMPARE(visibility.count() + font.count() + tip.count(), 0);
        QCOMPARE(node->emitChangeSignals(Node::ChangeContent) & 0x140, 0x140);
        // One visibility signal per layer, hence two here. The font signal is missing because the
        // font belongs to the appearance group, not to content.
        QCOMPARE(visibility.count(), 2);
        QCOMPARE(font.count(), 0);
        QCOMPARE(tip.count(), 1);
        QCOMPARE(node->emitChangeSignals(Node::ChangeAppearance) & 0x140, 0x140);
        QCOMPARE(font.count(), 1);
    }

    // The result is the index of the single visible layer, or -1 when there are none or several.
    // From { true, false, true } hiding layer 2 gives 0, and hiding layer 0 as well gives -1
    // again.
    void onlyOnLayer()
    {
        m_layers->ensureLayerCount(3);
        DrawableNode* node = add();
        node->setVisibleList({ true, false, true });
        QCOMPARE(node->onlyOnLayer(), -1);
        node->setVisible_p(2, false);
        QCOMPARE(node->onlyOnLayer(), 0);
        node->setVisible_p(0, false);
        QCOMPARE(node->onlyOnLayer(), -1);

        node->setVisibleList({ true, true, true });
        node->showOnlyOnLayer(2);
        QCOMPARE(bits(node->visibleList()), QStringLiteral("001"));
        QCOMPARE(node->onlyOnLayer(), 2);
        // The text view follows the map.
        QCOMPARE(bits(node->showInTextViewList()), QStringLiteral("001"));
        // Passing -1 ends the restriction without giving visibility back: the list stays "001"
        // while onlyOnLayer() answers -1. The answer is therefore not simply worked out from the
        // list each time it is asked.
        node->showOnlyOnLayer(-1);
        QCOMPARE(node->onlyOnLayer(), -1);
        QCOMPARE(bits(node->visibleList()), QStringLiteral("001"));
        // There are three layers, so 7 is out of range and must not hide the node everywhere.
        node->showOnlyOnLayer(7);
        QCOMPARE(bits(node->visibleList()), QStringLiteral("001"));
        QCOMPARE(node->visibleLayerIndexes(), QList<int>{ 2 });
    }

    void currentLayerChangeAnnouncesDifferences()
    {
        m_layers->ensureLayerCount(2);
        DrawableNode* node = add();
        node->setVisibleList({ true, false });
        QSignalSpy visibility(node, &DrawableNode::visibilityChanged);
        QSignalSpy collapsed(node, &DrawableNode::collapsedChanged);
        // Layer 0 is visible and layer 1 is not, so visibility is announced with the new layer and
        // its value. Collapsed is the same on both and stays silent.
        node->onCurrentLayerChanged(0, 1);
        QCOMPARE(visibility.count(), 1);
        QCOMPARE(visibility.at(0).at(1).toInt(), 1);
        QCOMPARE(visibility.at(0).at(2).toBool(), false);
        QCOMPARE(collapsed.count(), 0);
        // Layer 5 lies outside the lists, so there is no old value to compare with and both
        // signals are sent. That holds even though isVisible() would answer false for layer 5 as
        // for layer 1.
        node->onCurrentLayerChanged(5, 1);
        QCOMPARE(visibility.count(), 2);
        QCOMPARE(collapsed.count(), 1);
    }

    // The attributes are pasted into one element and read by a node with two layers, so each flag
    // list in the expected text has two places. Changing one default means changing the plain text
    // and many rows.
    void reading_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("allLayers");
        QTest::addColumn<QString>("expected");
        const QString plain = QStringLiteral("width 2, fill 0, pen 1, visible 11, collapsed 00, text 11, style 0, locked 0");
        QTest::newRow("nothing") << "" << true << plain;
        // A stored width is held between 1 and 10. Text that is no number ends at 1, not at the
        // default 2, which is kept only when the attribute is missing.
        QTest::newRow("line width 0 reads 1") << "linewidth=\"0\"" << true
                                              << "width 1, fill 0, pen 1, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("line width 25 reads 10") << "linewidth=\"25\"" << false
                                                << "width 10, fill 0, pen 1, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("line width text reads 1") << "linewidth=\"thick\"" << false
                                                 << "width 1, fill 0, pen 1, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("empty fill style is left alone") << "fillstyle=\"\"" << true << plain;
        // Keys are matched with their case, so the capital S makes this an unknown key. It reads
        // as 16, unlike an empty value, which leaves the style as it was.
        QTest::newRow("unknown fill style is no fill") << "fillstyle=\"Solid\"" << true
                                                       << "width 2, fill 16, pen 1, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("fill style key") << "fillstyle=\"diagcross\"" << true
                                        << "width 2, fill 13, pen 1, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("pen none reads 0") << "penstyle=\"none\"" << true
                                          << "width 2, fill 0, pen 0, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("pen dash") << "penstyle=\"dashdot\"" << true
                                  << "width 2, fill 0, pen 4, visible 11, collapsed 00, text 11, style 0, locked 0";
        QTest::newRow("flags") << "isstyle=\"TRUE\" islocked=\"1\"" << true
                               << "width 2, fill 0, pen 1, visible 11, collapsed 00, text 11, style 1, locked 1";
        // visiblev holds expanded flags, the opposite of collapsed: "true;false" is stored as
        // collapsed 01. Whether the node shows on a layer comes from visibleonlayerv instead, here
        // visible 01. The single forms beside them say otherwise and must lose.
        QTest::newRow("per-layer forms win over single ones")
            << "visiblev=\"true;false\" visible=\"false\" visibleonlayerv=\"false;true\" visibleonlayer=\"true\" "
               "showintextviewv=\"1;0\" showtext=\"false\""
            << true << "width 2, fill 0, pen 1, visible 01, collapsed 01, text 10, style 0, locked 0";
        // The same kind of lists are ignored when the flag is false. The single forms then apply
        // to layer 0 alone: visible="false" gives collapsed 10 and showtext="false" gives text 01.
        QTest::newRow("without the flag only single forms count")
            << "visiblev=\"true;false\" visible=\"false\" visibleonlayerv=\"false;true\" showtext=\"false\"" << false
            << "width 2, fill 0, pen 1, visible 11, collapsed 10, text 01, style 0, locked 0";
        QTest::newRow("single visible=false collapses layer 0")
            << "visible=\"false\"" << true << "width 2, fill 0, pen 1, visible 11, collapsed 10, text 11, style 0, locked 0";
        // One value for two layers: layer 0 takes the stored false, and layer 1 is filled with the
        // default true, giving 01.
        QTest::newRow("short per-layer list is padded")
            << "visibleonlayerv=\"false\"" << true
            << "width 2, fill 0, pen 1, visible 01, collapsed 00, text 11, style 0, locked 0";
        // Lists read as the last node's were are that node's again.
        QTest::newRow("expanded list read again")
            << "visiblev=\"true;false\" visibleonlayerv=\"false;true\" showintextviewv=\"1;0\"" << true
            << "width 2, fill 0, pen 1, visible 01, collapsed 01, text 10, style 0, locked 0";
        QTest::newRow("short expanded list is padded")
            << "visiblev=\"false\"" << true << "width 2, fill 0, pen 1, visible 11, collapsed 10, text 11, style 0, locked 0";
        // The third value has no layer here and is dropped. The first two, turned round, give
        // collapsed 10.
        QTest::newRow("long expanded list")
            << "visiblev=\"false;true;false\"" << true
            << "width 2, fill 0, pen 1, visible 11, collapsed 10, text 11, style 0, locked 0";
    }
    void reading()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, allLayers);
        QFETCH(QString, expected);
        // Raised before the node is added and read, because the reader fits the stored lists to
        // the number of layers.
        m_layers->ensureLayerCount(2);
        DrawableNode* node = add(Node::Created);
        QDomDocument dom;
        QVERIFY(dom.setContent(QStringLiteral("<text %1/>").arg(attributes)));
        node->readDom(dom.documentElement(), nullptr, false, allLayers, false, false, nullptr);
        QCOMPARE(described(node), expected);
    }

    void readingValuesAndNeighbourIds()
    {
        m_layers->ensureLayerCount(3);
        DrawableNode* node = add(Node::Created);
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        const QUuid c = QUuid::createUuid();
        const QFont font(QStringLiteral("DejaVu Serif"), 17);
        QDomDocument dom;
        // neighboursv becomes "a,a;;c": the same id twice in layer 0, in the two written forms,
        // nothing in layer 1, and c in layer 2. The single neighbours attribute names c, so layer
        // 0 would show c if the wrong form won.
        QVERIFY(dom.setContent(QStringLiteral("<text linecolor=\"#102030\" fillcolor=\"transparent\" textcolor=\"#ff0000\" "
                                              "font=\"%1\" dateadded=\"2021-02-03T04:05:06\" datevisited=\"junk\" "
                                              "neighboursv=\"%2,%3;;%4\" neighbours=\"%4\"/>")
                                   .arg(Orbel::UIUtil::fontToString(font), Orbel::UIUtil::toString(a),
                                        a.toString(), Orbel::UIUtil::toString(c))));
        // Kept before reading, as the stored "junk" must leave this date standing.
        const QDateTime visited = node->dateVisited();
        node->readDom(dom.documentElement(), nullptr, false, true, false, false, nullptr);
        QCOMPARE(node->lineColor(), QColor(0x10, 0x20, 0x30));
        QCOMPARE(node->fillColor(), QColor(Qt::transparent));
        QCOMPARE(node->textColor(), QColor(Qt::red));
        QCOMPARE(node->font(), font);
        QCOMPARE(node->dateAdded(), QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));
        // An unreadable date keeps the node's own, as a missing one would.
        QVERIFY(visited.isValid());
        QCOMPARE(node->dateVisited(), visited);
        // Both entries stay: a repeated id is not merged at this stage.
        QCOMPARE(node->pendingNeighbourIds(0), (QList<QUuid>{ a, a }));
        QVERIFY(node->pendingNeighbourIds(1).isEmpty());
        QCOMPARE(node->pendingNeighbourIds(2), QList<QUuid>{ c });
        Q_UNUSED(b)
    }

    // The same stored flags read into nodes of fewer and then more layers:
    // each node keeps what the file says for its own layers.
    void collapsedFlagsFollowEachNodesLayers()
    {
        const QString text = QStringLiteral("<text visiblev=\"false;false;false\"/>");
        QDomDocument dom;
        QVERIFY(dom.setContent(text));
        // The file has three flags and this node two layers, so the last flag is cut off. The next
        // node, with three layers, must get it from the file again and not from a shortened copy.
        m_layers->ensureLayerCount(2);
        DrawableNode* fewer = add(Node::Created);
        fewer->readDom(dom.documentElement(), nullptr, false, true, false, false, nullptr);
        QCOMPARE(fewer->collapsedList(), (QList<bool>{ true, true }));
        m_layers->ensureLayerCount(3);
        DrawableNode* more = add(Node::Created);
        more->readDom(dom.documentElement(), nullptr, false, true, false, false, nullptr);
        QCOMPARE(more->collapsedList(), (QList<bool>{ true, true, true }));
    }

    // Colours read one node after another are each the colour of the text.
    void coloursOneAfterAnother()
    {
        // The order is the point: a colour repeated at once, one that returns after another, the
        // same digits with alpha, capitals after small letters, and unreadable texts followed by a
        // good one. A result kept from an earlier text would show.
        const QStringList texts{ QStringLiteral("#102030"),   QStringLiteral("#102030"), QStringLiteral("#ff0000"),
                                 QStringLiteral("#102030"),   QStringLiteral("#80102030"), QStringLiteral("#FF0000"),
                                 QStringLiteral("#xyzxyz"),   QStringLiteral("transparent"), QStringLiteral("#1020"),
                                 QStringLiteral("#102030") };
        for (const QString& text : texts) {
            DrawableNode* node = add(Node::Created);
            QDomDocument dom;
            // Both attributes get the same text, so the second read repeats the first within one
            // node.
            QVERIFY(dom.setContent(QStringLiteral("<text linecolor=\"%1\" fillcolor=\"%1\"/>").arg(text)));
            node->readDom(dom.documentElement(), nullptr, false, true, false, false, nullptr);
            // The general reader gives the expected colour, also for texts that are no colour.
            const QColor expected = Orbel::UIUtil::stringToColor(text);
            QCOMPARE(node->lineColor(), expected);
            QCOMPARE(node->fillColor(), expected);
        }
    }

    // Steps over the standard sizes of this machine's font database.
    void fontSizeSteps()
    {
        // The sizes depend on the platform, so the expectations are taken from the list and not
        // written as fixed numbers. At least three are needed for the steps below.
        const QList<int> sizes = QFontDatabase::standardSizes();
        QVERIFY(sizes.size() >= 3);
        DrawableNode* node = add();
        QFont font = node->font();

        font.setPointSizeF(sizes.last());
        node->setFont_p(font);
        node->increaseFontSize();
        // Above the largest standard size there is no next one, so the size grows by a quarter: 72
        // would become 90.
        QCOMPARE(node->font().pointSizeF(), sizes.last() * 1.25);

        font.setPointSizeF(sizes.at(1));
        node->setFont_p(font);
        node->increaseFontSize();
        QCOMPARE(node->font().pointSizeF(), double(sizes.at(2)));
        node->decreaseFontSize();
        node->decreaseFontSize();
        QCOMPARE(node->font().pointSizeF(), double(sizes.at(0)));

        // Puts the size between the first two standard ones. pointSize() rounds, so with 6 and 7
        // the 6.8 would count as 7, and the check is skipped; with 8 and 12 the 10.3 counts as 10
        // and must step to 12.
        font.setPointSizeF((sizes.at(0) + sizes.at(1)) / 2.0 + 0.3);
        node->setFont_p(font);
        if (!sizes.contains(font.pointSize())) {
            node->increaseFontSize();
            QCOMPARE(node->font().pointSizeF(), double(sizes.at(1)));
        }

        // Starts just above one point to show that shrinking stops at exactly 1.0.
        font.setPointSizeF(1.1);
        node->setFont_p(font);
        node->decreaseFontSize();
        QCOMPARE(node->font().pointSizeF(), 1.0);

        // On a locked node both steps must do nothing, and they may not leave an empty undo step
        // either.
        node->setIsLocked_p(true);
        const int steps = m_fixture->stack()->count();
        node->increaseFontSize();
        node->decreaseFontSize();
        QCOMPARE(node->font().pointSizeF(), 1.0);
        QCOMPARE(m_fixture->stack()->count(), steps);
    }

    void fontCommands()
    {
        DrawableNode* node = add();
        QFont font(QStringLiteral("DejaVu Sans"), 12);
        // With two families set, asking for the first one again must still count as no change.
        font.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif") });
        node->setFont_p(font);
        const int steps = m_fixture->stack()->count();
        node->setFontFamily(QString());
        node->setFontFamily(QStringLiteral("DejaVu Sans"));
        node->setFontBold(false);
        // An empty family, the family already in use and bold switched off on a font that is not
        // bold: none of them may reach the undo stack.
        QCOMPARE(m_fixture->stack()->count(), steps);
        node->setFontBold(true);
        QCOMPARE(node->font().weight(), QFont::Bold);
        node->setFontItalic(true);
        QCOMPARE(node->font().style(), QFont::StyleItalic);
        node->setFontUnderline(true);
        QVERIFY(node->font().underline());
        node->setFontFamily(QStringLiteral("DejaVu Serif"));
        QCOMPARE(node->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("change font"));
        // The text replaces the whole font instead of merging with it, so the underline set above
        // is gone.
        node->setFontFromString(QFont(QStringLiteral("DejaVu Sans Mono"), 9).toString());
        QCOMPARE(node->font().pointSize(), 9);
        QVERIFY(!node->font().underline());
    }

    void datesAreMarkedOnlyWhenUndoable()
    {
        DrawableNode* node = add();
        const QDateTime old(QDate(2000, 1, 1), QTime(0, 0));
        // A date far in the past, so the current time is certain to be later and the comparison
        // cannot fail on clock resolution.
        node->setDateVisited_p(old);
        node->markDateVisited();
        QVERIFY(node->dateVisited() > old);
        // Marking a visit goes through the undo stack, and one undo has to bring the old date
        // back.
        m_fixture->stack()->undo();
        QCOMPARE(node->dateVisited(), old);

        // In the document but not active: the date must stay as it was set.
        DrawableNode* inactive = add(Node::Created);
        inactive->setDateAdded_p(old);
        inactive->markDateAdded();
        QCOMPARE(inactive->dateAdded(), old);

        // The opposite case: active, but never added to a document, so there is no undo stack to
        // use and the date stays.
        TestDrawable loose;
        loose.setState(Node::Active);
        loose.setDateAdded_p(old);
        loose.markDateAdded();
        QCOMPARE(loose.dateAdded(), old);
    }

    void copyFromTakesTheValues()
    {
        // The values set on the source differ from the defaults, so one left out by copyFrom() is
        // noticed. onlyOnLayer() must follow the copied list: "01" leaves layer 1 alone visible.
        m_layers->ensureLayerCount(2);
        DrawableNode* source = add();
        source->setTitle_p(QStringLiteral("source"));
        source->setFillColor_p(Qt::yellow);
        source->setLineWidth_p(7);
        source->setVisibleList({ false, true });
        source->setCollapsedList({ true, false });
        source->setTip_p(QStringLiteral("tip"));
        source->setIsLocked_p(true);
        DrawableNode* target = add();
        target->copyFrom(source);
        QCOMPARE(target->title(), QStringLiteral("source"));
        QCOMPARE(target->fillColor(), QColor(Qt::yellow));
        QCOMPARE(target->lineWidth(), 7);
        QCOMPARE(bits(target->visibleList()), QStringLiteral("01"));
        QCOMPARE(bits(target->collapsedList()), QStringLiteral("10"));
        QCOMPARE(target->tip(), QStringLiteral("tip"));
        QVERIFY(target->isLocked());
        QCOMPARE(target->onlyOnLayer(), 1);
    }

    void deselectingClosesTheTitleEditor()
    {
        DrawableNode* node = add();
        QSignalSpy close(node, &DrawableNode::titleEditCloseActionSignal);
        QSignalSpy edit(node, &DrawableNode::titleEditActionSignal);
        // The node is not selected yet, so asking for the editor emits nothing. Deselecting it in
        // that state must not send a close either.
        node->titleEditAction(0, QUuid());
        QCOMPARE(edit.count(), 0);
        node->setSelected(false, false);
        QCOMPARE(close.count(), 0);
        node->setSelected(true, false);
        node->titleEditAction(1, m_layers->id());
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit.at(0).at(2).toUuid(), m_layers->id());
        node->setSelected(false, false);
        QCOMPARE(close.count(), 1);
    }

    void spellingOfTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("continuous");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::newRow("all known") << "good words" << true << int(Orbel::Global::Enums::Checked)
                                   << "<b>good words</b><br>\n";
        // Both unknown words are marked, and the text around them is escaped while the marking
        // itself is not. The angle brackets stay outside the span, so the word is "more" and not
        // "<more>".
        QTest::newRow("one misspelt, escaped") << "good wrods & <more>" << true
                                               << int(Orbel::Global::Enums::Misspelt)
                                               << "<b>good " + markedWord("wrods") + " &amp; &lt;"
                                                      + markedWord("more") + "&gt;</b><br>\n";
        // The letter x is not in the checker's set, yet single letters are passed over and the
        // title counts as Checked.
        QTest::newRow("one letter never marked") << "x good" << true << int(Orbel::Global::Enums::Checked)
                                                 << "<b>x good</b><br>\n";
        QTest::newRow("continuous checking off") << "wrods" << false << int(Orbel::Global::Enums::Checked)
                                                 << "<b>wrods</b><br>\n";
        // Escaping must also work when no word is looked up. The last word starts with a character
        // outside the basic plane, stored as two UTF-16 units that have to stay together.
        QTest::newRow("checking off, escaped") << QString::fromUtf8("a&b <wrods> \"x\" \u65e5\u672c \U0001D49Cxiom")
                                               << false << int(Orbel::Global::Enums::Checked)
                                               << QString::fromUtf8("<b>a&amp;b &lt;wrods&gt; &quot;x&quot; "
                                                                    "\u65e5\u672c \U0001D49Cxiom</b><br>\n");
    }
    void spellingOfTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, continuous);
        QFETCH(int, status);
        QFETCH(QString, tip);
        WordListChecker checker;
        checker.known = { QStringLiteral("good"), QStringLiteral("words") };
        checker.enabled = continuous;
        // Set before the node becomes active, as the status and the tip are expected to be ready
        // right after that step.
        setSpellChecker(&checker);
        DrawableNode* node = add(Node::Created);
        node->setTitle_p(title);
        QSignalSpy tipSpy(node, &DrawableNode::titleTipChanged);
        node->setState(Node::Active);
        QCOMPARE(int(node->spellingStatus()), status);
        QCOMPARE(node->titleTip(), tip);
        // The spy starts after the title is set, so this counts what activation sends: one signal,
        // not one per word.
        QCOMPARE(tipSpy.count(), 1);
        QCOMPARE(node->tooltipHtml(0, 0, false, false), "<html><body>" + tip + "</body></html>");
    }

    // The checker knows no words at first, so the title is misspelt as soon as it is set on the
    // active node.
    void spellingFollowsTheChecker()
    {
        WordListChecker checker;
        setSpellChecker(&checker);
        DrawableNode* node = add();
        node->setTitle(QStringLiteral("later"));
        QCOMPARE(node->spellingStatus(), Orbel::Global::Enums::Misspelt);
        QSignalSpy status(node, &DrawableNode::spellingStatusChanged);
        // The flag is changed before the signal goes out, so a node that asks the checker in
        // response sees the new value.
        checker.enabled = false;
        emit checker.syntaxHighlighterEnabledToggled(false);
        QCOMPARE(node->spellingStatus(), Orbel::Global::Enums::Checked);
        QCOMPARE(status.count(), 1);
        // The signal carries NotChecked, although the status read just before is Checked.
        // Listeners that store the argument and those that ask the node see different values.
        QCOMPARE(status.at(0).at(1).value<Orbel::Global::Enums::SpellingStatus>(), Orbel::Global::Enums::NotChecked);
        checker.enabled = true;
        checker.known.insert(QStringLiteral("later"));
        // The node must check its unchanged title again on this signal; nothing sets the title a
        // second time.
        emit checker.changed();
        QCOMPARE(node->spellingStatus(), Orbel::Global::Enums::Checked);

        // Without a checker nothing is misspelt.
        setSpellChecker(nullptr);
        DrawableNode* unchecked = add(Node::Created);
        unchecked->setTitle_p(QStringLiteral("wrods"));
        unchecked->setState(Node::Active);
        QCOMPARE(unchecked->spellingStatus(), Orbel::Global::Enums::Checked);
    }

    // The numbers run from 0 to 16 without a gap, and the tests below use the values on either
    // side of that range.
    void fillStyleTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("solid") << "solid" << 0;
        QTest::newRow("dense1") << "dense1" << 1;
        QTest::newRow("dense7") << "dense7" << 7;
        QTest::newRow("hor") << "hor" << 8;
        QTest::newRow("ver") << "ver" << 9;
        QTest::newRow("cross") << "cross" << 10;
        QTest::newRow("bdiag") << "bdiag" << 11;
        QTest::newRow("fdiag") << "fdiag" << 12;
        QTest::newRow("diagcross") << "diagcross" << 13;
        QTest::newRow("lineargradient") << "lineargradient" << 14;
        QTest::newRow("radialgradient") << "radialgradient" << 15;
        QTest::newRow("nofill") << "nofill" << 16;
    }
    void fillStyleTable()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        QCOMPARE(Orbel::Global::Enums::fillStyleToString(value), key);
        QCOMPARE(Orbel::Global::Enums::fillStyleFromString(key), value);
        // An upper-case key is unknown and reads as 16. For "nofill" that equals its own value, so
        // that row alone would not show a reader that ignores case.
        QCOMPARE(Orbel::Global::Enums::fillStyleFromString(key.toUpper()), 16);
    }

    void fillStyleFallbacks()
    {
        // Numbers just outside the table give an empty key, whereas an unknown key gives a valid
        // style, 16.
        QCOMPARE(Orbel::Global::Enums::fillStyleToString(17), QString());
        QCOMPARE(Orbel::Global::Enums::fillStyleToString(-1), QString());
        QCOMPARE(Orbel::Global::Enums::fillStyleFromString(QString()), 16);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDrawableNode)

#include "tst_drawablenode.moc"
