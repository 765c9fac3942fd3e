/*
 * Checks how a presentation style is written to XML, read back, copied and changed through its
 * setters. The reading tests put a one-element string through readXmlString and then look at the
 * getters, which shows what a missing or unknown attribute leaves behind. The last test calls the
 * setters through the meta-object instead of by name, so it rests on the order in which the class
 * declares its signals and slots. Each test makes its own styles; what they share is the static 3D
 * view flag, which the first test leaves at false.
 */
#include "model/style/ideamapstyle.h"
#include "model/style/presentationstyle.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomDocument>
#include <QMetaMethod>
#include <QMetaType>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;

class TestPresentationStyle : public QObject
{
    Q_OBJECT

private slots:
    void newStyleWrites()
    {
        // The flag counts when a style is made: this one is built while it is on and still writes
        // use3dtilt as true after it is off, and the style made at the end of the test reports
        // false.
        IdeaMapStyle::setThreeDViewEnabled(true);
        const PresentationStyle style;
        IdeaMapStyle::setThreeDViewEnabled(false);
        QDomDocument document;
        document.setContent(style.toXmlString());
        const QDomElement element = document.documentElement();
        QCOMPARE(element.attribute(QStringLiteral("version")), QStringLiteral("1.2.0"));
        QCOMPARE(element.attribute(QStringLiteral("highlightcurrentideacolor")), QStringLiteral("#000000"));
        QCOMPARE(element.attribute(QStringLiteral("ideawait")), QStringLiteral("30"));
        QCOMPARE(element.attribute(QStringLiteral("controlpanelposition")), QStringLiteral("topleft"));
        QCOMPARE(element.attribute(QStringLiteral("use3dtilt")), QStringLiteral("true"));
        QCOMPARE(element.attribute(QStringLiteral("splitterlayout")), QStringLiteral("maptext"));
        QCOMPARE(element.attribute(QStringLiteral("iconsize")), QStringLiteral("normal"));
        QCOMPARE(element.attribute(QStringLiteral("textviewscalepercent")), QStringLiteral("100"));
        QVERIFY(!PresentationStyle().presentationUse3DTilt());
    }

    // The first fifteen attributes are read always, the later six only
    // when present.
    void elementWithoutAttributes()
    {
        PresentationStyle style;
        // Neither value is what a new style holds, so the checks below show which of the two the
        // read overwrites.
        style.setPresentationControlPanelPosition(Enums::PanelBottomRight);
        style.setPresentationIconSize(Orbel::UIUtil::IconSizeEnum::Huge);
        style.readXmlString(QStringLiteral("<PresentationStyle/>"));
        QVERIFY(!style.presentationUseFullScreen());
        QVERIFY(!style.presentationUseRotation());
        // A new style waits 30, so the 0 comes from reading the missing attribute and is not a
        // default left in place.
        QCOMPARE(style.presentationIdeaWait(), 0);
        QCOMPARE(style.presentationControlPanelPosition(), Enums::PanelTopLeft);
        QCOMPARE(style.presentationIconSize(), Orbel::UIUtil::IconSizeEnum::Huge);
        QVERIFY(style.presentationShowTextView());
        QCOMPARE(style.presentationTextViewScalePercent(), 100);
    }

    void keysThatAreNoKeys_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("iconSize");
        // An unknown panel key falls back to 0, top left, whereas an unknown icon size key is
        // stored as -1. The first row has no iconsize, so its 2 is a new style's own size. In the
        // second row bottomleft is a key and gives 2, but Huge with a capital is none.
        QTest::newRow("middle panel") << "controlpanelposition=\"middle\"" << 0 << 2;
        QTest::newRow("Huge icons") << "controlpanelposition=\"bottomleft\" iconsize=\"Huge\"" << 2 << -1;
    }
    void keysThatAreNoKeys()
    {
        QFETCH(QString, attributes);
        QFETCH(int, panel);
        QFETCH(int, iconSize);
        PresentationStyle style;
        style.readXmlString(QStringLiteral("<PresentationStyle %1/>").arg(attributes));
        QCOMPARE(int(style.presentationControlPanelPosition()), panel);
        QCOMPARE(int(style.presentationIconSize()), iconSize);
    }

    void panelPositionIsNeverNone()
    {
        PresentationStyle style;
        QSignalSpy positions(&style, &PresentationStyle::presentationControlPanelPositionChanged);
        // The setter takes -1 as 0. A new style is at 0 already, so nothing changes and no signal
        // is sent. From PanelBottomRight the same call is a real change, hence two signals in all,
        // the second carrying 0 and not -1.
        style.setPresentationControlPanelPosition(Enums::ControlPanelPosition(-1));
        QCOMPARE(positions.size(), 0);
        style.setPresentationControlPanelPosition(Enums::PanelBottomRight);
        style.setPresentationControlPanelPosition(Enums::ControlPanelPosition(-1));
        QCOMPARE(positions.size(), 2);
        QCOMPARE(positions.at(1).at(0).toInt(), 0);

        PresentationStyle copy;
        QSignalSpy any(&copy, &PresentationStyle::presentationLoopChanged);
        copy.copyFrom(&style);
        QCOMPARE(any.size(), 0);
        QCOMPARE(copy.toXmlString(), style.toXmlString());
    }

    // Views connect by index: slot 21 + k sets what signal k reports. Each
    // slot is called through the meta-object with two different values and
    // then the second again; only the change to the second one is reported,
    // by its own signal alone, with the new value.
    void eachSetterReportsThroughItsSignal()
    {
        PresentationStyle style;
        const QMetaObject* meta = style.metaObject();
        const int offset = meta->methodOffset();
        // 21 signals followed by 21 slots, without the inherited methods. moc lists signals before
        // slots, each group in order of declaration, so a method added to either shifts the pairs
        // used below and fails here first.
        QCOMPARE(meta->methodCount() - offset, 42);

        for (int k = 0; k < 21; ++k) {
            const QMetaMethod signal = meta->method(offset + k);
            const QMetaMethod slot = meta->method(offset + 21 + k);
            QCOMPARE(signal.methodType(), QMetaMethod::Signal);
            QCOMPARE(slot.methodType(), QMetaMethod::Slot);
            QCOMPARE(slot.parameterCount(), 1);
            const QMetaType type = slot.parameterMetaType(0);
            const bool isColor = type == QMetaType::fromType<QColor>();
            const bool isBool = type == QMetaType::fromType<bool>();

            // Enumerations are stored as their int; 1 and 2 are keys of each.
            const auto call = [&](int value) {
                // The type is known only at run time, so the value is built and destroyed through
                // QMetaType; the two calls must stay paired.
                void* argument = type.create();
                // For a bool 1 stands for false and 2 for true, so the two calls differ for every
                // type.
                if (isColor)
                    *static_cast<QColor*>(argument) = value == 1 ? QColor(Qt::red) : QColor(Qt::blue);
                else if (isBool)
                    *static_cast<bool*>(argument) = value == 2;
                else
                    std::memcpy(argument, &value, sizeof(int));
                // The first entry is the place for a return value, null because none is wanted;
                // the slot's parameter comes after it.
                void* arguments[] = { nullptr, argument };
                QMetaObject::metacall(&style, QMetaObject::InvokeMetaMethod, slot.methodIndex(), arguments);
                type.destroy(argument);
            };

            // Made before the spies exist, because whether this call changes anything depends on
            // the property's default.
            call(1);
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            // Held by pointer, since a QSignalSpy is a QObject and cannot be copied into the
            // vector.
            for (int s = 0; s < 21; ++s)
                spies.push_back(std::make_unique<QSignalSpy>(&style, meta->method(offset + s)));
            call(2);
            call(2);
            for (int s = 0; s < 21; ++s) {
                QVERIFY2(spies.at(s)->size() == (s == k ? 1 : 0),
                         qPrintable(QStringLiteral("%1 emitted %2 times by %3")
                                        .arg(QString::fromLatin1(meta->method(offset + s).methodSignature()))
                                        .arg(spies.at(s)->size())
                                        .arg(QString::fromLatin1(slot.methodSignature()))));
            }
            const QVariant reported = spies.at(k)->at(0).at(0);
            if (isColor)
                QCOMPARE(reported.value<QColor>(), QColor(Qt::blue));
            else if (isBool)
                QCOMPARE(reported.toBool(), true);
            else
                QCOMPARE(reported.toInt(), 2);
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestPresentationStyle)
#include "tst_presentationstyle.moc"
