// Every subtree layout arranges the same small tree; the results are drawn
// side by side into artefacts/layout-sheet.png beside the test for a person
// to look at, and checked for ideas placed on top of each other.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::UIUtil::Vec2D;

namespace {

constexpr int tileSize = 400;
constexpr int columns = 5;
constexpr int layoutCount = 15;

// The ideas of a tree of three levels under root: three children, the
// first with three children of its own, the last with two. Below a list or
// chain the children are small top-down trees: a list leaves the room of a
// child that is a list itself to that child's own side of the line.
QList<IdeaNode*> buildTree(LayoutFixture& fixture, int layout)
{
    IdeaNode* root = fixture.ideaAt(Vec2D(0, 0), layout);
    const int inner = Orbel::Global::Enums::isListOrChainLayout(layout) ? int(Orbel::Global::Enums::TopDown) : layout;
    QList<IdeaNode*> ideas{ root };
    for (int i = 0; i < 3; ++i) {
        IdeaNode* child = fixture.childOf(root, Vec2D(200 * (i - 1), 200), inner);
        ideas << child;
        const int grandchildren = i == 0 ? 3 : (i == 2 ? 2 : 0);
        for (int j = 0; j < grandchildren; ++j)
            ideas << fixture.childOf(child, Vec2D(200 * (i - 1) + 60 * j, 400), inner);
    }
    return ideas;
}

void drawTile(QPainter& painter, const QList<IdeaNode*>& ideas, const QRect& tile, const QString& name)
{
    QRectF bounds;
    for (const IdeaNode* idea : ideas) {
        const Vec2D at = idea->position(0);
        bounds |= QRectF(at.x - 50, at.y - 50, 100, 100);
    }
    const double scale = std::min((tile.width() - 20) / bounds.width(), (tile.height() - 40) / bounds.height());
    auto map = [&](const Vec2D& at) {
        return QPointF(tile.left() + 10 + (at.x - bounds.left()) * scale,
                       tile.top() + 30 + (at.y - bounds.top()) * scale);
    };
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawText(tile.adjusted(4, 4, -4, 0), Qt::AlignTop | Qt::AlignLeft, name);
    painter.drawRect(tile.adjusted(0, 0, -1, -1));
    for (const IdeaNode* idea : ideas) {
        if (const LinkNode* up = idea->upLink(0)) {
            if (const IdeaNode* parent = up->constFromIdea())
                painter.drawLine(map(parent->position(0)), map(idea->position(0)));
        }
    }
    for (int i = 0; i < ideas.size(); ++i) {
        const QPointF centre = map(ideas.at(i)->position(0));
        const double r = 50 * scale;
        painter.setBrush(i == 0 ? QColor(255, 200, 120) : QColor(170, 210, 255));
        painter.drawEllipse(centre, r, r);
        painter.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(i));
    }
}

} // namespace

class TestLayoutSheet : public QObject
{
    Q_OBJECT

private slots:
    void everyLayoutOnOneSheet()
    {
        using namespace Orbel::Global::Enums;
        const QStringList names{ "Star", "TopDown", "BottomUp", "LeftToRight", "RightToLeft",
                                 "SimpleListLeft", "SimpleListRight", "SimpleListAlternating", "ChainLeft",
                                 "ChainRight", "ChainAlternating", "CircularChainClockwise",
                                 "CircularChainAntiClockwise", "Sideways", "Sandwich" };
        QImage sheet(columns * tileSize, (layoutCount + columns - 1) / columns * tileSize, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        QStringList overlaps;
        for (int layout = 0; layout < layoutCount; ++layout) {
            LayoutFixture fixture;
            const QList<IdeaNode*> ideas = buildTree(fixture, layout);
            ideas.first()->autoArrange(0, -1, true, 0.0, false);

            // No two ideas end on one spot.
            for (int a = 0; a < ideas.size(); ++a) {
                for (int b = a + 1; b < ideas.size(); ++b) {
                    const Vec2D p = ideas.at(a)->position(0);
                    const Vec2D q = ideas.at(b)->position(0);
                    if (std::hypot(p.x - q.x, p.y - q.y) <= 1.0)
                        overlaps << QStringLiteral("%1: ideas %2 and %3").arg(names.at(layout)).arg(a).arg(b);
                }
            }
            const QRect tile((layout % columns) * tileSize, (layout / columns) * tileSize, tileSize, tileSize);
            drawTile(painter, ideas, tile, names.at(layout));
        }
        painter.end();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
        QDir().mkpath(folder);
        QVERIFY(sheet.save(folder + QStringLiteral("/layout-sheet.png")));
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral("; "))));
    }
};

ORBEL_TEST_MAIN(TestLayoutSheet)

#include "tst_layoutsheet.moc"
