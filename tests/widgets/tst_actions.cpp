/*
 * Checks the actions through what they let a caller read: texts, signal counts, icon cache keys
 * and single pixels of the drawn icons. Each test makes its WidgetServices before any action,
 * because the icon and picture databases and the options must exist when an action draws itself;
 * being declared first, the services also outlive the action. Copies of a QIcon share one cache
 * key, so an equal key means that the icon was kept and a different key that it was replaced. The
 * animation tests set the option before they make the action, as this decides whether it gets
 * frames, and most of them call tick by hand so that no result depends on timing.
 */
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/colornames.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/actions/action.h"
#include "widgets/actions/animatedaction.h"
#include "widgets/actions/coloraction.h"
#include "widgets/actions/highlighterpenaction.h"
#include "widgets/actions/textcoloraction.h"

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using Orbel::OrbelWidgets::Action;
using Orbel::OrbelWidgets::AnimatedAction;
using Orbel::OrbelWidgets::ColorAction;
using Orbel::OrbelWidgets::HighlighterPenAction;
using Orbel::OrbelWidgets::TextColorAction;
using Orbel::Test::WidgetServices;

namespace {

// Gives an icon of one flat colour. Its copies keep its cache key, so a test can recognise it
// again inside a state or an action.
QIcon solidIcon(const QColor& color, int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap holds undefined pixels until it is filled.
    pixmap.fill(color);
    return QIcon(pixmap);
}

// QIcon does not scale a pixmap up, so the image can come out smaller than asked; that is why
// callers also compare its size. ARGB32 is not premultiplied, which lets pixels be compared
// exactly with qRgba values.
QImage iconImage(const QIcon& icon, int side)
{
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage& image)
{
    // Uniting with a null rectangle gives the other one, so the first pixel found sets the bounds.
    // Pixels at (2, 3) and (5, 4) give QRect(2, 3, 4, 2); a fully transparent image gives a null
    // rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Keys stay in the order of the icons, so comparing two lists shows whether an icon was replaced
// or moved, without looking at pixels.
QList<qint64> cacheKeys(const QList<QIcon>& icons)
{
    QList<qint64> keys;
    for (const QIcon& icon : icons)
        keys.append(icon.cacheKey());
    return keys;
}

} // namespace

class TestActions : public QObject
{
    Q_OBJECT

private slots:
    // An action made with a text gets one state, with id 0 and no tool tip, while one made with
    // only a parent gets none. Title and description start empty and are not taken from the
    // state's text.
    void constructorsMakeStateZero()
    {
        const WidgetServices services;
        const QIcon icon = solidIcon(Qt::red, 16);
        Action full(icon, QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), nullptr, "undoactionopman");
        QCOMPARE(full.objectName(), QStringLiteral("undoactionopman"));
        QCOMPARE(full.shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(full.states().size(), 1);
        QCOMPARE(full.states().at(0).id, 0);
        QCOMPARE(full.states().at(0).text, QStringLiteral("&Undo"));
        // The same key shows that the state holds the icon passed in and not a redrawn one.
        QCOMPARE(full.states().at(0).icon.cacheKey(), icon.cacheKey());
        QVERIFY(full.states().at(0).toolTip.isEmpty());
        QVERIFY(full.title().isEmpty());
        QVERIFY(full.description().isEmpty());
        full.setTitle(QStringLiteral("Undo"));
        full.setDescription(QStringLiteral("Undos the last operation done"));
        QCOMPARE(full.title(), QStringLiteral("Undo"));
        QCOMPARE(full.description(), QStringLiteral("Undos the last operation done"));

        // A null name must leave the object name empty, and a constructor without an icon must
        // leave a null icon in the state.
        Action unnamed(QStringLiteral("Redo"), QKeySequence(), nullptr, nullptr);
        QVERIFY(unnamed.objectName().isEmpty());
        QVERIFY(unnamed.states().at(0).icon.isNull());
        QVERIFY(Action(nullptr).states().isEmpty());
    }

    // The normal action has two states, the constructor's at 0 and the added one at 1, so 2 is the
    // first position past the end. The action with only a parent has no state, which puts even 0
    // out of range.
    void setStateAppliesAStateByPosition_data()
    {
        QTest::addColumn<bool>("parentOnly");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("applied");
        QTest::newRow("minus one") << false << -1 << false;
        QTest::newRow("the state count") << false << 2 << false;
        QTest::newRow("a later state") << false << 1 << true;
        QTest::newRow("parent only, index 0") << true << 0 << false;
    }

    void setStateAppliesAStateByPosition()
    {
        QFETCH(bool, parentOnly);
        QFETCH(int, index);
        QFETCH(bool, applied);
        const WidgetServices services;
        std::unique_ptr<Action> action = parentOnly
            ? std::make_unique<Action>(nullptr)
            : std::make_unique<Action>(solidIcon(Qt::red, 16), QStringLiteral("Show"), nullptr);
        const QIcon hideIcon = solidIcon(Qt::blue, 16);
        // The added state has id 7 but lies at position 1. Applying it with setState(1) proves
        // that the argument is a position and not an id.
        if (!parentOnly)
            action->addState({ 7, QStringLiteral("Hide"), hideIcon, QStringLiteral("Hides the panel") });
        // These texts belong to no state. A refused index must leave them alone, so falling back
        // to state 0 would show up as a failure too.
        action->setText(QStringLiteral("Before"));
        action->setToolTip(QStringLiteral("Before tip"));
        const qint64 iconBefore = action->icon().cacheKey();

        action->setState(index);

        if (applied) {
            QCOMPARE(action->text(), QStringLiteral("Hide"));
            QCOMPARE(action->icon().cacheKey(), hideIcon.cacheKey());
            QCOMPARE(action->toolTip(), QStringLiteral("Hides the panel"));
        } else {
            QCOMPARE(action->text(), QStringLiteral("Before"));
            QCOMPARE(action->icon().cacheKey(), iconBefore);
            QCOMPARE(action->toolTip(), QStringLiteral("Before tip"));
        }
    }

    // The sides run in even steps from three quarters to five quarters of the icon size, with
    // fractions dropped: size 16 gives 12, 14.67, 17.33 and 20, hence 12, 14, 17, 20. The canvas
    // equals the largest side. The rest frame is half the frame count, so 4, 6 and 8 frames rest
    // at 2, 3 and 4.
    void animationFramesFollowTheIconSize_data()
    {
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<QList<int>>("sides");
        QTest::addColumn<int>("canvas");
        QTest::addColumn<int>("restFrame");
        QTest::newRow("16") << 16 << QList<int>{ 12, 14, 17, 20 } << 20 << 2;
        QTest::newRow("24") << 24 << QList<int>{ 18, 20, 22, 25, 27, 30 } << 30 << 3;
        QTest::newRow("32") << 32 << QList<int>{ 24, 26, 28, 30, 33, 35, 37, 40 } << 40 << 4;
    }

    void animationFramesFollowTheIconSize()
    {
        QFETCH(int, iconSize);
        QFETCH(QList<int>, sides);
        QFETCH(int, canvas);
        QFETCH(int, restFrame);
        const WidgetServices services(WidgetServices::iconSizeCode(iconSize));
        // Must come before the constructor: an action made with the option off has no frames to
        // measure.
        services.options().setAnimateActionButtons(true);

        AnimatedAction action("information", QStringLiteral("Sync"), QKeySequence(), nullptr, "syncaction");
        QVERIFY(action.animationEnabled());
        QCOMPARE(action.frames().size(), sides.size());
        QCOMPARE(action.restFrame(), restFrame);

        // A source that fills its square shows where each frame draws it.
        action.setAnimationIcon(solidIcon(Qt::darkGreen, 64));
        // A new source picture replaces what the frames show but not their number, which follows
        // the icon size.
        QCOMPARE(action.frames().size(), sides.size());
        for (int i = 0; i < sides.size(); ++i) {
            const QIcon& frame = action.frames().at(i);
            // Each mode lists one picture of canvas size, so the frames differ in how large the
            // drawing is and not in the size a button has to lay out.
            for (QIcon::Mode mode : { QIcon::Normal, QIcon::Active, QIcon::Disabled })
                QCOMPARE(frame.availableSizes(mode, QIcon::Off), QList<QSize>{ QSize(canvas, canvas) });
            const int side = sides.at(i);
            // With canvas 20, side 12 gives 10 - 6 - 1 = 3 and side 17 gives 10 - 8 - 1 = 1. Side
            // 20 gives -1, and clipping to the canvas leaves QRect(0, 0, 19, 19).
            const int offset = canvas / 2 - side / 2 - 1;
            // The largest frame starts one pixel outside its canvas.
            QCOMPARE(opaqueBounds(iconImage(frame, canvas)),
                     QRect(offset, offset, side, side) & QRect(0, 0, canvas, canvas));
        }
    }

    void ticksBounceThroughTheFramesWithoutRendering()
    {
        const WidgetServices services(WidgetServices::iconSizeCode(16));
        services.options().setAnimateActionButtons(true);
        AnimatedAction action("information", QStringLiteral("Sync"), QKeySequence(), nullptr, nullptr);
        // Only a checkable action can be checked, and here it is the checked state that starts and
        // stops the run.
        action.setCheckable(true);
        const QIcon plain = action.icon();
        const QList<qint64> frameKeys = cacheKeys(action.frames());
        // The address of the list's storage; finding it unchanged after the ticks shows that the
        // list was neither rebuilt nor copied.
        const QIcon* frameData = action.frames().constData();

        action.setChecked(true);
        QVERIFY(action.isAnimating());
        QCOMPARE(action.icon().cacheKey(), plain.cacheKey()); // until the first tick
        // Four frames climb from 0 to 3 and come back. Neither end is shown twice in a row, so one
        // full round takes six ticks.
        const QList<int> expected{ 0, 1, 2, 3, 2, 1, 0, 1, 2 };
        for (int frame : expected) {
            action.tick();
            QCOMPARE(action.icon().cacheKey(), frameKeys.at(frame));
        }
        // A tick only swaps the icon: the frames are the same objects.
        QCOMPARE(action.frames().constData(), frameData);
        // The storage could stay while its icons were exchanged, so the keys are compared as well.
        QCOMPARE(cacheKeys(action.frames()), frameKeys);

        action.setChecked(false);
        QVERIFY(!action.isAnimating());
        // At icon size 16 the rest frame is 2, and stopping must show it whatever frame the run
        // had reached.
        QCOMPARE(action.icon().cacheKey(), frameKeys.at(2));
        // A later run starts at the rest frame.
        action.setChecked(true);
        // The first run began with frame 0; this one begins with 2 and then climbs to 3.
        action.tick();
        QCOMPARE(action.icon().cacheKey(), frameKeys.at(2));
        action.tick();
        QCOMPARE(action.icon().cacheKey(), frameKeys.at(3));
    }

    // Nothing calls tick here, so the frame can only move by the action's own timer. The run is
    // started with setAnimating and needs no checkable action.
    void theTimerDrivesTheTicks()
    {
        const WidgetServices services(WidgetServices::iconSizeCode(16));
        services.options().setAnimateActionButtons(true);
        AnimatedAction action("information", QStringLiteral("Sync"), QKeySequence(), nullptr, nullptr);
        action.setAnimating(true);
        // The macro keeps the event loop running, without which no timer would fire. The bounce
        // comes past frame 2 again and again, so a pass missed between two looks only costs time.
        QTRY_COMPARE_WITH_TIMEOUT(action.currentFrame(), 2, 5000);
        action.setAnimating(false);
        QCOMPARE(action.currentFrame(), action.restFrame());
        QCOMPARE(action.icon().cacheKey(), action.frames().at(action.restFrame()).cacheKey());
    }

    // Switching the option off does not end the run. The next tick goes to the rest frame, later
    // ticks stay there, and isAnimating remains true until the action is unchecked.
    void turningTheOptionOffMidRunRestsAtTheNextTick()
    {
        const WidgetServices services(WidgetServices::iconSizeCode(16));
        services.options().setAnimateActionButtons(true);
        AnimatedAction action("information", QStringLiteral("Sync"), QKeySequence(), nullptr, nullptr);
        action.setCheckable(true);
        action.setChecked(true);
        action.tick();
        action.tick();
        // Two ticks of a first run show frames 0 and 1. Frame 1 is not the rest frame, so the
        // coming jump to rest can be seen.
        QCOMPARE(action.icon().cacheKey(), action.frames().at(1).cacheKey());

        services.options().setAnimateActionButtons(false);
        QVERIFY(!action.animationEnabled());
        action.tick();
        QCOMPARE(action.icon().cacheKey(), action.frames().at(action.restFrame()).cacheKey());
        // A second tick must not move on from the rest frame while the option is off.
        action.tick();
        QCOMPARE(action.currentFrame(), action.restFrame());
        QVERIFY(action.isAnimating());

        // Turning it on again renders the named icon's frames afresh.
        const QList<qint64> before = cacheKeys(action.frames());
        services.options().setAnimateActionButtons(true);
        QVERIFY(action.animationEnabled());
        // The lists differ as soon as one key does; equal lists would mean that the old frames had
        // been kept.
        QVERIFY(cacheKeys(action.frames()) != before);
        action.setChecked(false);
        QVERIFY(!action.isAnimating());
    }

    // Without frames the action can still be checked and counts as animating, but its ticks have
    // nothing to show and must leave the plain icon in place.
    void anActionMadeWithTheOptionOffHasNoFrames()
    {
        const WidgetServices services(WidgetServices::iconSizeCode(16));
        services.options().setAnimateActionButtons(false);
        AnimatedAction action("information", QStringLiteral("Sync"), QKeySequence(), nullptr, nullptr);
        action.setCheckable(true);
        QVERIFY(!action.animationEnabled());
        QVERIFY(action.frames().isEmpty());
        const qint64 plain = action.icon().cacheKey();
        QVERIFY(!action.icon().isNull());

        action.setChecked(true);
        QVERIFY(action.isAnimating());
        // These ticks meet an empty frame list, so they must not reach into it by index.
        action.tick();
        action.tick();
        QCOMPARE(action.icon().cacheKey(), plain);
        action.setChecked(false);
        QCOMPARE(action.icon().cacheKey(), plain);
    }

    // Each row names the colours expected at three points of the icon. An invalid centre colour
    // means that the centre is not checked.
    void colorActionIconShowsItsColor_data()
    {
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("atCentre");
        QTest::addColumn<QColor>("atEdge");
        QTest::addColumn<QColor>("insideCorner");
        const QColor blue(30, 144, 255);
        // Qt::transparent is a valid colour, black with alpha 0, and equals what pixelColor reads
        // from a cleared pixel. A default QColor is invalid instead, and the action must treat
        // both as no colour.
        const QColor clear(Qt::transparent);
        QTest::newRow("filled") << false << blue << blue << blue << blue;
        QTest::newRow("outline") << true << blue << clear << blue << clear;
        // The text "none" sits in the centre; only the outline is checked.
        QTest::newRow("no colour") << false << clear << QColor() << QColor(Qt::black) << clear;
        QTest::newRow("invalid reads as no colour") << true << QColor() << QColor() << QColor(Qt::black) << clear;
    }

    void colorActionIconShowsItsColor()
    {
        QFETCH(bool, outline);
        QFETCH(QColor, color);
        QFETCH(QColor, atCentre);
        QFETCH(QColor, atEdge);
        QFETCH(QColor, insideCorner);
        const WidgetServices services;
        ColorAction action(QStringLiteral("Fill Colour"), nullptr, 32, outline);
        // Before any colour is set the action reports transparent, not an invalid colour.
        QCOMPARE(action.color(), QColor(Qt::transparent));
        action.setColor(color);

        const QImage image = iconImage(action.icon(), ColorAction::IconSide);
        QCOMPARE(image.size(), QSize(256, 256));
        if (atCentre.isValid())
            QCOMPARE(image.pixelColor(128, 128), atCentre);
        // Four pixels below the top lies on the edge of the shape. The point (40, 40) is already
        // inside it, so an outline must leave that one clear.
        QCOMPARE(image.pixelColor(128, 4), atEdge);
        QCOMPARE(image.pixelColor(40, 40), insideCorner);
        // The shape does not reach the picture's corner, so this pixel is clear even in the filled
        // row.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    // The signal carries the colour held at the moment of triggering. An action that was never
    // given one sends transparent.
    void colorActionReportsItsColorWhenTriggered()
    {
        const WidgetServices services;
        ColorAction action(QStringLiteral("Fill Colour"), nullptr, 32, false);
        QSignalSpy spy(&action, &ColorAction::triggered);
        action.trigger();
        action.setColor(QColor(Qt::darkRed));
        action.trigger();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(Qt::transparent));
        QCOMPARE(spy.at(1).at(0).value<QColor>(), QColor(Qt::darkRed));
    }

    // A refresh sets every colour again: only a new colour makes a new icon
    // (and with it a repaint of every button showing the action).
    void colourActionsKeepTheirIconForTheSameColour_data()
    {
        QTest::addColumn<bool>("textColour");
        QTest::newRow("colour action") << false;
        QTest::newRow("text colour action") << true;
    }

    void colourActionsKeepTheirIconForTheSameColour()
    {
        QFETCH(bool, textColour);
        const WidgetServices services;
        // The setters belong to the two subclasses, so each lambda keeps the typed raw pointer
        // while this pointer owns the action. The lambda may be called only as long as the action
        // lives.
        std::unique_ptr<QAction> action;
        std::function<void(const QColor&)> setColour;
        if (textColour) {
            auto* text = new TextColorAction(QStringLiteral("Text Colour"), nullptr, 32);
            setColour = [text](const QColor& colour) { text->setTextColor(colour); };
            action.reset(text);
        } else {
            auto* fill = new ColorAction(QStringLiteral("Fill Colour"), nullptr, 32, false);
            setColour = [fill](const QColor& colour) { fill->setColor(colour); };
            action.reset(fill);
        }
        setColour(QColor(Qt::darkGreen));
        const qint64 green = action->icon().cacheKey();
        // The spy is made after the first colour was set, so its count starts with the repeated
        // one.
        QSignalSpy changes(action.get(), &QAction::changed);
        setColour(QColor(Qt::darkGreen));
        QCOMPARE(action->icon().cacheKey(), green);
        QCOMPARE(changes.size(), 0);
        setColour(QColor(Qt::magenta));
        QVERIFY(action->icon().cacheKey() != green);
        // A new colour must cause exactly one changed signal; a second would repaint the buttons
        // twice.
        QCOMPARE(changes.size(), 1);
        // No colour, given as invalid or as transparent, is one colour.
        setColour(QColor());
        const qint64 none = action->icon().cacheKey();
        setColour(QColor(Qt::transparent));
        QCOMPARE(action->icon().cacheKey(), none);
        // Going from magenta to the invalid colour adds the second change, and transparent after
        // it adds none.
        QCOMPARE(changes.size(), 2);
    }

    void textColorActionShowsTheColorBelowTheLetter_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("color");
        QTest::newRow("32, blue") << 32 << QColor(Qt::blue);
        QTest::newRow("50, orange") << 50 << QColor(255, 165, 0);
        QTest::newRow("16, default black") << 16 << QColor();
    }

    // Sample points scale with the icon: three quarters down is row 24 at size 32, row 37 at size
    // 50 and row 12 at size 16.
    void textColorActionShowsTheColorBelowTheLetter()
    {
        QFETCH(int, size);
        QFETCH(QColor, color);
        const WidgetServices services;
        TextColorAction action(QStringLiteral("Text Colour"), QKeySequence(), nullptr, "textcoloraction", size);
        QCOMPARE(action.objectName(), QStringLiteral("textcoloraction"));
        QCOMPARE(action.textColor(), QColor(Qt::black));
        // The row with an invalid colour skips the setter and so checks the colour the action
        // starts with.
        if (color.isValid())
            action.setTextColor(color);
        const QColor shown = color.isValid() ? color : QColor(Qt::black);

        const QImage image = iconImage(action.icon(), size);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image.pixelColor(size / 2, size * 3 / 4), shown);
        // The swatch's black border on the left.
        QCOMPARE(image.pixelColor(2, size * 3 / 4), QColor(Qt::black));
        // The bottom left corner lies outside the swatch and stays clear.
        QCOMPARE(image.pixelColor(0, size - 1).alpha(), 0);
    }

    // For a transparent colour the border at (2, 20) is still drawn black, while (5, 19) inside it
    // stays clear.
    void textColorActionWithoutColorShowsAnEmptyBox()
    {
        const WidgetServices services;
        TextColorAction action(QStringLiteral("Text Colour"), nullptr, 32);
        action.setTextColor(QColor(Qt::transparent));
        const QImage image = iconImage(action.icon(), 32);
        QCOMPARE(image.pixelColor(2, 20), QColor(Qt::black));
        QCOMPARE(image.pixelColor(5, 19).alpha(), 0);
    }

    void highlighterPenTakesItsColor()
    {
        const WidgetServices services;
        const QImage source = Orbel::IconDB::PixmapDatabaseImpl::Instance()
                                  ->pixmap(QStringLiteral("highlighterpenred"))
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        // Only opaque pure red is collected. These are the pixels the action must recolour;
        // blended shades at the edges are left out.
        QList<QPoint> red;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                if (source.pixel(x, y) == qRgba(255, 0, 0, 255))
                    red.append(QPoint(x, y));
        // Without this check an empty list would let the loops over it pass without comparing
        // anything.
        QVERIFY2(!red.isEmpty(), "the pen picture has red to replace");
        const int side = source.width();

        // Made at the picture's own width, so that the collected points fall on the same pixels of
        // the icon; a scaled icon would shift them.
        HighlighterPenAction action(nullptr, side);
        QCOMPARE(action.text(), QStringLiteral("none"));
        QCOMPARE(action.toolTip(), QStringLiteral("Text Highlighter"));
        QImage image = iconImage(action.icon(), side);
        // With no colour set, the red pixels are cleared rather than left red.
        for (const QPoint& point : std::as_const(red))
            QCOMPARE(image.pixel(point), qRgba(0, 0, 0, 0));

        const QColor yellow(Qt::yellow);
        action.setColor(yellow);
        QCOMPARE(action.text(), Orbel::UIUtil::colorToText(yellow));
        // The image is a copy of the old icon, so it has to be read again after the colour change.
        image = iconImage(action.icon(), side);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(image.pixel(x, y) != qRgba(255, 0, 0, 255));
        for (const QPoint& point : std::as_const(red))
            QCOMPARE(image.pixelColor(point), yellow);

        QSignalSpy spy(&action, &HighlighterPenAction::triggered);
        action.trigger();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<QColor>(), yellow);
    }

    // Without a title the action's text follows its colour. Once a title is set the text stays the
    // title, and only the colour changes.
    void highlighterPenTitleSurvivesColorChanges()
    {
        const WidgetServices services;
        HighlighterPenAction action(nullptr, 32);
        action.setTitle(QStringLiteral("Marker"));
        action.setColor(QColor(Qt::green));
        QCOMPARE(action.text(), QStringLiteral("Marker"));
        QCOMPARE(action.title(), QStringLiteral("Marker"));
        QCOMPARE(action.color(), QColor(Qt::green));
    }
};

// The moc file comes after the class because its code needs the full class definition.
ORBEL_TEST_MAIN(TestActions)
#include "tst_actions.moc"
