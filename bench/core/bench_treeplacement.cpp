/*
 * Times the layered and the radial tree layout on the same three shapes of tree. Each benchmark
 * gets a shape name from its data row, has makeTree build a tree of its own node type, and lays
 * that one tree out inside QBENCHMARK, so that building and freeing nodes stay outside the
 * measurement. The generator starts from a fixed seed each time a tree is built.
 */
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treelayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <memory>
#include <random>

using namespace Orbel::UIUtil;

namespace {

// The two node types take different constructor arguments; makeTree stays generic by leaving them
// to these specialisations. A null parent asks for a root, which the caller must own.
template <class Node>
Node* add(Node* parent, double breadth, double extent);

template <>
TreeLayoutNode* add(TreeLayoutNode* parent, double breadth, double extent)
{
    if (!parent)
        return new TreeLayoutNode(QUuid(), QString(), nullptr, 0, 0, breadth, extent);
    return addChild(parent, QUuid(), QString(), nullptr, 0, 0, breadth, extent);
}

template <>
RadialLayoutNode* add(RadialLayoutNode* parent, double breadth, double extent)
{
    if (!parent)
        return new RadialLayoutNode(QUuid(), nullptr, 0, 0, breadth, extent);
    return addChild(parent, QUuid(), nullptr, 0, 0, breadth, extent);
}

// Ideas of varied width and one or two lines of title.
template <class Node>
std::unique_ptr<Node> makeTree(const QString& shape)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> width(20, 160);
    std::uniform_int_distribution<int> lines(1, 2);
    // Both draws advance the one shared generator, so an added or dropped draw changes the nodes
    // that follow.
    auto node = [&](Node* parent) { return add(parent, width(random), 18.0 * lines(random)); };

    std::unique_ptr<Node> root(node(nullptr));
    if (shape == QLatin1String("wide")) {
        for (int i = 0; i < 1000; ++i)
            node(root.get());
    } else if (shape == QLatin1String("chain")) {
        Node* tip = root.get();
        for (int i = 0; i < 200; ++i)
            tip = node(tip);
    } else {
        // Bushy: 5,000 nodes, each parent with 2 to 8 children, about six
        // levels deep.
        std::uniform_int_distribution<int> fan(2, 8);
        std::vector<Node*> level{root.get()};
        int count = 1;
        while (count < 5000) {
            std::vector<Node*> next;
            for (Node* parent : level) {
                // The count is tested here too, which cuts the last family short and ends the tree
                // at exactly 5,000 nodes, root included.
                for (int i = fan(random); i > 0 && count < 5000; --i, ++count)
                    next.push_back(node(parent));
            }
            level.swap(next);
        }
    }
    return root;
}

void addShapes()
{
    // makeTree builds the bushy tree for any name it does not know, so a misspelt shape would
    // still run.
    QTest::addColumn<QString>("shape");
    QTest::newRow("root with 1000 children") << QStringLiteral("wide");
    QTest::newRow("200-deep chain") << QStringLiteral("chain");
    QTest::newRow("5000-node bushy tree") << QStringLiteral("bushy");
}

} // namespace

class BenchTreePlacement : public QObject
{
    Q_OBJECT

private slots:
    void layered_data() { addShapes(); }

    void layered()
    {
        QFETCH(QString, shape);
        auto root = makeTree<TreeLayoutNode>(shape);
        QBENCHMARK {
            layoutTree(root.get(), 12, 30);
        }
    }

    void radial_data() { addShapes(); }

    void radial()
    {
        QFETCH(QString, shape);
        auto root = makeTree<RadialLayoutNode>(shape);
        QBENCHMARK {
            layoutRadialTree(root.get(), 12, 30, 6.283185307);
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchTreePlacement)

#include "bench_treeplacement.moc"
