#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QCryptographicHash>
#include <QList>
#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

// Lines (lists and chains) nested in lines and in the other layouts, where
// a line moves whole arranged subtrees along it: the places every idea and
// circle centre end up at, recorded as fingerprints, after arranging, after
// undo and after redo.
class TestNestedLinePlacement : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LayoutFixture> m_fixture;
    QList<IdeaNode*> m_ideas;

    static int layoutOf(QChar letter)
    {
        switch (letter.toLatin1()) {
        case 'L': return Enums::SimpleListRight;
        case 'l': return Enums::SimpleListLeft;
        case 'A': return Enums::SimpleListAlternating;
        case 'H': return Enums::ChainRight;
        case 'h': return Enums::ChainLeft;
        case 'Z': return Enums::ChainAlternating;
        case 'C': return Enums::CircularChainClockwise;
        case 'c': return Enums::CircularChainAntiClockwise;
        case 'T': return Enums::TopDown;
        case 'R': return Enums::LeftToRight;
        case 'W': return Enums::Sideways;
        default: return Enums::Star;
        }
    }

    // Builds the tree a shape gives: each idea a layout letter (see
    // layoutOf; S a star), then '*' when it is collapsed, '^' when its
    // up-link has a title, then its children in brackets. The ideas are
    // numbered in the order they appear, scattered over the plane.
    IdeaNode* build(const QString& shape, qsizetype& at, IdeaNode* parent)
    {
        const int n = int(m_ideas.size());
        const Vec2D place(double((n * 137) % 900 - 450), double((n * 91) % 700 - 350));
        IdeaNode* idea = parent ? m_fixture->childOf(parent, place, layoutOf(shape.at(at)))
                                : m_fixture->ideaAt(place, layoutOf(shape.at(at)));
        m_ideas << idea;
        ++at;
        for (; at < shape.size(); ++at) {
            if (shape.at(at) == u'*') {
                idea->setCollapsed_p(0, true);
            } else if (shape.at(at) == u'^') {
                LinkNode* up = idea->upLink(0);
                up->setTitle_p(QStringLiteral("title %1").arg(n));
                up->updateTitleSize();
            } else {
                break;
            }
        }
        if (at < shape.size() && shape.at(at) == u'(') {
            ++at;
            while (at < shape.size() && shape.at(at) != u')') {
                if (shape.at(at) == u' ')
                    ++at;
                else
                    build(shape, at, idea);
            }
            ++at;
        }
        return idea;
    }

    // A comb of the depth: each spine idea of the layouts (in turn) has a
    // leaf and then the next spine idea as children.
    static QString comb(int depth, const QString& layouts)
    {
        QString shape;
        for (int i = 0; i < depth; ++i)
            shape += layouts.at(i % layouts.size()) + QStringLiteral("(S ");
        shape += u'S';
        for (int i = 0; i < depth; ++i)
            shape += u')';
        return shape;
    }

    // Every idea's position and circle centre, rounded to a millionth.
    QByteArray fingerprint() const
    {
        QByteArray text;
        for (const IdeaNode* idea : m_ideas) {
            const Vec2D at = idea->position(0);
            const Vec2D centre = idea->circleCentre(0);
            for (const double value : { at.x, at.y, centre.x, centre.y }) {
                text += std::isfinite(value) ? QByteArray::number(qRound64(value * 1e6)) : QByteArray("x");
                text += ' ';
            }
            text += '\n';
        }
        return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16);
    }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup()
    {
        m_ideas.clear();
        m_fixture.reset();
    }

    // The steps are arrangements of the numbered idea by its own layout, or
    // "n>X" the layout menu's change of idea n's subtree layout to layout
    // letter X. Each step is one undo step: undoing them all restores the
    // tree as built, redoing them all the arranged places.
    void arrangements_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("skipCollapsed");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("list in a list in a circular chain")
            << QStringLiteral("C(S L(S L(S S(S S) L(S S)) H(S S S) S) A(S Z(S S) S) S)") << QStringList{ "0" } << false
            << QByteArray("75ec25ab83d145e0");
        QTest::newRow("chains in several directions under a star")
            << QStringLiteral("S(H(Z(S S S) S h(S S)) h(H(S S) S) Z(S l(S S S) S) H(S S) A(S H(S S) S H(S S)))")
            << QStringList{ "0" } << false << QByteArray("3e318e1f7d9cc1dc");
        QTest::newRow("a list arranged on its own")
            << QStringLiteral("L(S H(S S(S S) S) Z(S h(S S) S) L(S S) S)") << QStringList{ "0" } << false
            << QByteArray("a0c2f9c60456b2a7");
        QTest::newRow("lists under a tree")
            << QStringLiteral("T(L(S L(S S L(S S)) S) S l(H(S S) S Z(S S)) R(S L(S S)))") << QStringList{ "0" }
            << false << QByteArray("9597f41dfdacb3ed");
        QTest::newRow("lines under sideways")
            << QStringLiteral("W(L(S H(S S) S) S A(S L(S S) S) Z(S S))") << QStringList{ "0" } << false
            << QByteArray("bd435df74b2be5dc");
        QTest::newRow("a subtree, then the whole map")
            << QStringLiteral("C(S L(S L(S S L(S S)) Z(S S) S) S A(S H(S S) S))") << QStringList{ "4", "2", "0" }
            << false << QByteArray("a2a90b32a896afff");
        QTest::newRow("a layout menu change inside a circular chain")
            << QStringLiteral("C(S S(S S(S S) S(S S) S) S T(S L(S S) S))") << QStringList{ "2>L", "0", "10>Z", "0" }
            << false << QByteArray("5a827693d42f795b");
        QTest::newRow("collapsed and titled members, collapsed skipped")
            << QStringLiteral("L(S L*(S S) A^(S H^(S S) S*(S)) Z(S L^(S S) S) S)") << QStringList{ "0" } << true
            << QByteArray("e45cd6293b96d2ae");
        QTest::newRow("collapsed and titled members, collapsed placed")
            << QStringLiteral("L(S L*(S S) A^(S H^(S S) S*(S)) Z(S L^(S S) S) S)") << QStringList{ "0" } << false
            << QByteArray("66b628edecb6f0fe");
        QTest::newRow("a comb of lists and chains") << comb(40, QStringLiteral("LHAZlh")) << QStringList{ "0" }
                                                    << false << QByteArray("262681220c8b1501");
        QTest::newRow("a comb of lists deeper than arrangements nest")
            << comb(230, QStringLiteral("LZ")) << QStringList{ "420", "0" } << false << QByteArray("87249bd01e0d6282");
    }
    void arrangements()
    {
        QFETCH(QString, shape);
        QFETCH(QStringList, steps);
        QFETCH(bool, skipCollapsed);
        QFETCH(QByteArray, expected);
        qsizetype at = 0;
        build(shape, at, nullptr);
        QCOMPARE(at, shape.size());
        const QByteArray built = fingerprint();
        DocumentUndoStack* stack = m_fixture->stack();
        const int index = stack->index();

        for (const QString& step : steps) {
            const QStringList parts = step.split(u'>');
            IdeaNode* idea = m_ideas.value(parts.first().toInt());
            QVERIFY(idea);
            if (parts.size() > 1)
                idea->changeSubtreeLayout(0, layoutOf(parts.at(1).at(0)), skipCollapsed);
            else
                idea->autoArrange(0, -1, skipCollapsed, 0.0, false);
        }
        QCOMPARE(stack->index(), index + steps.size());
        const QByteArray arranged = fingerprint();
        QCOMPARE(arranged, expected);

        for (qsizetype i = 0; i < steps.size(); ++i)
            stack->undo();
        QCOMPARE(fingerprint(), built);
        for (qsizetype i = 0; i < steps.size(); ++i)
            stack->redo();
        QCOMPARE(fingerprint(), arranged);
    }
};

ORBEL_TEST_MAIN(TestNestedLinePlacement)

#include "tst_nestedlineplacement.moc"
