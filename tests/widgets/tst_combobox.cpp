/*
 * Checks a captioned combo box widget that wraps an inner QComboBox, and a second combo box class
 * that follows the application font. Most cases build a box, act on it or on its inner combo, and
 * compare the forwarded state and the signals counted by spies. The caption depends on an option
 * held by the widget services, which are set up before each case and dropped after it, so a box
 * must not outlive its case. The accessibility case also registers a global factory and has to
 * remove it again.
 */
#include "core/options/optionssettingscontainer.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/controls/combobox.h"
#include "widgets/controls/comboboxwithoutarrow.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using Orbel::OrbelWidgets::ComboBox;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::ComboBoxWithoutArrow;

class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_services = std::make_unique<WidgetServices>(); }
    void cleanup() { m_services.reset(); }

    void captionFollowsTheOption()
    {
        m_services->options().setUsesTextLabel(false);
        ComboBox box(QStringLiteral("Interval"), 16, nullptr);
        QCOMPARE(box.labelText(), QStringLiteral("Interval"));
        QCOMPARE(box.label()->alignment(), Qt::AlignCenter);
        QCOMPARE(box.label()->font(), box.comboBox()->font());
        QVERIFY(!box.usesLabels());
        // The box itself is never shown, so isVisible() would be false for both children.
        // isVisibleTo() tells whether the label would show if the box did.
        QVERIFY(!box.label()->isVisibleTo(&box));
        QVERIFY(box.comboBox()->isVisibleTo(&box));
        QCOMPARE(box.comboBox()->iconSize(), QSize(16, 16));
        QCOMPARE(box.comboBox()->maximumHeight(), 16);
        QCOMPARE(box.comboBox()->focusPolicy(), Qt::NoFocus);
        QVERIFY(!box.isEditable());

        // The box already exists, so it has to react to the change of the option and not just read
        // it when built.
        m_services->options().setUsesTextLabel(true);
        QVERIFY(box.usesLabels());
        QVERIFY(box.label()->isVisibleTo(&box));
        m_services->options().setUsesTextLabel(false);
        QVERIFY(!box.label()->isVisibleTo(&box));
    }

    void onlyTheSilentSetterKeepsQuiet_data()
    {
        QTest::addColumn<bool>("silently");
        QTest::newRow("setCurrentIndexSilently") << true;
        QTest::newRow("setCurrentIndex") << false;
    }

    void onlyTheSilentSetterKeepsQuiet()
    {
        QFETCH(bool, silently);
        ComboBox box(QStringLiteral("Interval"), 16, nullptr);
        box.insertStringList({ QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months") }, 0);
        // The spies start after the items are in: filling an empty combo box makes its first item
        // current, and that change must not be counted.
        QSignalSpy indexChanged(&box, &ComboBox::currentIndexChanged);
        QSignalSpy textChanged(&box, &ComboBox::currentTextChanged);
        QSignalSpy activated(&box, &ComboBox::activated);
        if (silently)
            box.setCurrentIndexSilently(2);
        else
            box.setCurrentIndex(2);
        QCOMPARE(box.currentIndex(), 2);
        QCOMPARE(box.currentText(), QStringLiteral("Months"));
        QCOMPARE(indexChanged.size(), silently ? 0 : 1);
        QCOMPARE(textChanged.size(), silently ? 0 : 1);
        // activated stands for a choice by the user, so neither setter may emit it.
        QCOMPARE(activated.size(), 0);
        // The combo's own signals flow again afterwards.
        box.setCurrentIndex(0);
        // Going from 2 back to 0 adds one signal: 0 + 1 after the silent setter, 1 + 1 after the
        // plain one.
        QCOMPARE(indexChanged.size(), silently ? 1 : 2);
    }

    void activationIsRelayed()
    {
        ComboBox box(QStringLiteral("Interval"), 16, nullptr);
        box.addItem(QStringLiteral("Days"), QVariant(1));
        box.addItem(QStringLiteral("Weeks"), QVariant(7));
        QSignalSpy activated(&box, &ComboBox::activated);
        // Emitted on the inner combo, the way a user's choice arrives; the box must pass it on
        // once, with the same index.
        emit box.comboBox()->activated(1);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 1);
        box.setCurrentIndex(1);
        QCOMPARE(box.currentData(), QVariant(7));
        QCOMPARE(box.itemData(0, Qt::UserRole), QVariant(1));
    }

    void insertStrListStopsOrSkipsAtNull_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("count 0: up to the null entry") << 0 << QStringList{ "Alpha", "Beta" };
        QTest::newRow("count 4: the null entry skipped") << 4 << QStringList{ "Alpha", "Beta", "Gamma" };
        QTest::newRow("count 1") << 1 << QStringList{ "Alpha" };
    }

    void insertStrListStopsOrSkipsAtNull()
    {
        QFETCH(int, count);
        QFETCH(QStringList, items);
        ComboBox box(QStringLiteral("Layer"), 16, nullptr);
        // With count 0 the array is read up to its null entry, so "Gamma" is never reached. A
        // positive count says how many entries to look at, nulls included: count 4 looks at all
        // four and inserts three. It must not exceed the length of the array.
        const char* strings[] = { "Alpha", "Beta", nullptr, "Gamma" };
        box.insertStrList(strings, count, 0);
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts.append(box.itemText(i));
        QCOMPARE(texts, items);
        // A null array inserts nothing, whatever the count says.
        box.insertStrList(nullptr, 3, 0);
        QCOMPARE(box.count(), items.size());
    }

    void insertedPixmapsFitTheIconSize()
    {
        ComboBox box(QStringLiteral("Style"), 16, nullptr);
        QPixmap wide(48, 48);
        wide.fill(Qt::red);
        box.addItem(wide, QStringLiteral("Red"), QVariant());
        QCOMPARE(box.comboBox()->itemIcon(0).availableSizes(), QList<QSize>{ QSize(16, 16) });
        QCOMPARE(box.comboBox()->maximumWidth(), 72);
        box.insertItem(wide, 0);
        QCOMPARE(box.comboBox()->itemIcon(0).availableSizes(), QList<QSize>{ QSize(16, 16) });
        // A changed icon is taken as it is.
        box.changeItem(wide, QStringLiteral("Wide"), 1);
        // The insertion at 0 moved "Red" to position 1, so that is the item changed here. Adding
        // and inserting scale 48 x 48 down to 16 x 16, while changeItem() keeps the full size.
        QCOMPARE(box.comboBox()->itemIcon(1).availableSizes(), QList<QSize>{ QSize(48, 48) });
        QCOMPARE(box.itemText(1), QStringLiteral("Wide"));
    }

    void editableTextIsRelayed()
    {
        ComboBox box(QStringLiteral("Current Link Layer"), 16, nullptr);
        box.addItem(QStringLiteral("Layer 1"), QVariant());
        box.setEditable(true);
        // The repeated call must not connect the line edit a second time; one typed "x" would then
        // be reported twice.
        box.setEditable(true);
        QCOMPARE(box.comboBox()->focusPolicy(), Qt::ClickFocus);
        QSignalSpy edited(&box, &ComboBox::currentTextEdited);
        QTest::keyClicks(box.comboBox()->lineEdit(), QStringLiteral("x"));
        QCOMPARE(edited.size(), 1);
        box.setCurrentText(QStringLiteral("Notes"));
        // setCurrentText() renames the current item and does not add one. The searches below match
        // whole texts, with the second argument turning case sensitivity on.
        QCOMPARE(box.itemText(0), QStringLiteral("Notes"));
        QCOMPARE(box.findText(QStringLiteral("notes"), false), 0);
        QCOMPARE(box.findText(QStringLiteral("notes"), true), -1);
        QCOMPARE(box.findText(QStringLiteral("Note"), false), -1);
        box.setEditable(false);
        QCOMPARE(box.comboBox()->focusPolicy(), Qt::NoFocus);
    }

    void withoutItsInnerComboTheBoxIsInert()
    {
        ComboBox box(QStringLiteral("Interval"), 16, nullptr);
        // The inner combo can be destroyed on its own. From then on setters do nothing, and
        // getters answer as for an empty combo: count 0, index -1, empty text, invalid data.
        delete box.comboBox();
        box.insertItem(QStringLiteral("Days"), 0);
        box.setCurrentIndex(0);
        box.setEditable(true);
        QCOMPARE(box.count(), 0);
        QCOMPARE(box.currentIndex(), -1);
        QVERIFY(box.currentText().isEmpty());
        QVERIFY(!box.currentData().isValid());
        QCOMPARE(box.findText(QStringLiteral("Days"), false), -1);
        QVERIFY(!box.isEditable());
    }

    void factoryDescribesTheComboBox()
    {
        QAccessible::installFactory(&Orbel::OrbelWidgets::comboBoxAccessibleFactory);
        QWidget window;
        auto* box = new ComboBox(QStringLiteral("Interval"), 16, &window);
        box->comboBox()->setAccessibleName(QStringLiteral("Interval unit"));
        box->comboBox()->setAccessibleDescription(QStringLiteral("Unit of the date filter"));
        window.show();

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QCOMPARE(accessible->object(), box);
        QCOMPARE(accessible->role(), QAccessible::ComboBox);
        QCOMPARE(accessible->childCount(), 0);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Interval unit"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Unit of the date filter"));
        QCOMPARE(accessible->text(QAccessible::Help), QStringLiteral("Unit of the date filter"));
        QVERIFY(accessible->actionInterface());
        // The reported area is the smallest rectangle around caption and inner combo, in screen
        // coordinates.
        QCOMPARE(accessible->rect(), QRect(box->label()->mapToGlobal(QPoint()), box->label()->size())
                                         | QRect(box->comboBox()->mapToGlobal(QPoint()), box->comboBox()->size()));

        // The factory needs both a matching class name and a matching object. The right object
        // under another name gets null, and so does the right name with the inner combo.
        QVERIFY(!Orbel::OrbelWidgets::comboBoxAccessibleFactory(QStringLiteral("QComboBox"), box));
        QVERIFY(!Orbel::OrbelWidgets::comboBoxAccessibleFactory(QStringLiteral("Orbel::OrbelWidgets::ComboBox"),
                                                                 box->comboBox()));
        QAccessible::removeFactory(&Orbel::OrbelWidgets::comboBoxAccessibleFactory);
    }

    void comboBoxWithoutArrowFollowsTheApplicationFont()
    {
        ComboBoxWithoutArrow box(nullptr);
        box.addItem(QStringLiteral("100%"));
        box.resize(80, 24);
        QVERIFY(!box.grab().isNull());
        // The font belongs to the whole application, so it is put back at the end for the cases
        // that follow. The box picks up the change through events, hence the retrying comparison.
        const QFont saved = QApplication::font();
        QFont larger = saved;
        larger.setPointSize(saved.pointSize() + 5);
        QApplication::setFont(larger);
        QTRY_COMPARE(box.font().pointSize(), larger.pointSize());
        QApplication::setFont(saved);
    }

private:
    std::unique_ptr<WidgetServices> m_services;
};

ORBEL_TEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
