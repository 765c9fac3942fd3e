// Titles share their recorded drawings, the shaped texts they are recorded
// with and their shadows' pictures, program-wide: a title painted after
// another of the same words paints exactly as it does alone, whether it
// looks as the other or differs in its place or in any way of its
// font that changes its glyphs (kerning and an overline too, which a font's
// description leaves out).
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/titleshadow.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QFont>
#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::CanvasIdeaTitle;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

const Vec2D Place(0, 0);
const Vec2D OtherPlace(0, 600);

using IdeaChange = std::function<void(IdeaNode*)>;

IdeaChange fontChange(const std::function<void(QFont&)>& change)
{
    return [change](IdeaNode* idea) {
        QFont font = idea->font();
        change(font);
        idea->setFont(font);
    };
}

} // namespace

Q_DECLARE_METATYPE(IdeaChange)

class TestTitleSharing : public QObject
{
    Q_OBJECT

private:
    // The picture of the idea at Place, titled title and changed by change,
    // in a canvas that first painted before it, when first is set, an idea
    // of the same title unchanged.
    QImage paintedTitle(const QString& title, const IdeaChange& change, bool first)
    {
        CanvasFixture fixture;
        if (first) {
            IdeaNode* before = fixture.addIdea(title, OtherPlace);
            if (!before)
                return {};
            QFont font = before->font();
            font.setPointSizeF(15);
            before->setFont(font);
            const QRectF area = fixture.itemOf(before)->sceneBoundingRect().adjusted(-60, -60, 60, 60);
            Orbel::Test::renderCanvasArea(fixture.canvas(), area);
        }
        IdeaNode* idea = fixture.addIdea(title, Place);
        if (!idea)
            return {};
        QFont font = idea->font();
        font.setPointSizeF(15);
        idea->setFont(font);
        change(idea);
        const QRectF area = fixture.itemOf(idea)->sceneBoundingRect().adjusted(-60, -60, 60, 60);
        return Orbel::Test::renderCanvasArea(fixture.canvas(), area);
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        CanvasIdeaTitle::clearShapedTexts();
        Orbel::MMView::TitleShadow::clearCache();
    }
    void cleanup()
    {
        CanvasIdeaTitle::clearShapedTexts();
        Orbel::MMView::TitleShadow::clearCache();
        Orbel::Util::Singleton::destroyAll();
    }

    void titlePaintsAsAlone_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<IdeaChange>("change");
        const QString words = QStringLiteral("plan river budget idea market");
        QTest::newRow("same font") << words << IdeaChange([](IdeaNode*) {});
        QTest::newRow("bold") << words << fontChange([](QFont& font) { font.setBold(true); });
        QTest::newRow("italic") << words << fontChange([](QFont& font) { font.setItalic(true); });
        QTest::newRow("other size") << words << fontChange([](QFont& font) { font.setPointSizeF(16); });
        QTest::newRow("letter spacing")
            << words << fontChange([](QFont& font) { font.setLetterSpacing(QFont::AbsoluteSpacing, 2.0); });
        QTest::newRow("small capitals")
            << words << fontChange([](QFont& font) { font.setCapitalization(QFont::SmallCaps); });
        QTest::newRow("no kerning") << QStringLiteral("AV To Wa Ty") << fontChange([](QFont& font) {
            font.setKerning(false);
        });
        QTest::newRow("overlined") << words << fontChange([](QFont& font) { font.setOverline(true); });
        QTest::newRow("other family") << words << fontChange([](QFont& font) {
            font.setFamilies({ QStringLiteral("DejaVu Serif") });
        });
        QTest::newRow("title above") << words << IdeaChange([](IdeaNode* idea) {
            idea->setTitleLocation(Orbel::Global::Enums::TitleAbove);
        });
        QTest::newRow("right to left, same font")
            << QString::fromUtf8("\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 mixed") << IdeaChange([](IdeaNode*) {});
    }
    void titlePaintsAsAlone()
    {
        QFETCH(QString, title);
        QFETCH(IdeaChange, change);
        const QImage alone = paintedTitle(title, change, false);
        QVERIFY(!alone.isNull());
        QImage blank(alone.size(), alone.format());
        blank.fill(Qt::white);
        QVERIFY2(Orbel::Test::differingPixels(alone, blank, alone.rect()) > 0, "the idea painted nothing");
        // A change shows: the title is not the first one's.
        const QImage unchanged = paintedTitle(title, [](IdeaNode*) {}, false);
        const bool same = QByteArray(QTest::currentDataTag()).startsWith("same font")
            || QByteArray(QTest::currentDataTag()).endsWith("same font");
        QCOMPARE(unchanged.size() == alone.size() && Orbel::Test::differingPixels(unchanged, alone, alone.rect()) == 0,
                 same);
        // The other title's texts are kept: this one is recorded after it.
        CanvasIdeaTitle::clearShapedTexts();
        Orbel::MMView::TitleShadow::clearCache();
        const QImage after = paintedTitle(title, change, true);
        QCOMPARE(after.size(), alone.size());
        QCOMPARE(Orbel::Test::differingPixels(after, alone, alone.rect()), 0);
    }
};

ORBEL_TEST_MAIN(TestTitleSharing)

#include "tst_titlesharing.moc"
