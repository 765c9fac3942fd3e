/*
 * Drives a dialog that edits three palettes of equal length, for fill, text and outline, entry by
 * entry. A case hands over generated palettes with a receiver and three slot signatures, changes
 * colours through the list, the name boxes or the colour dialog, and compares what the receiver
 * recorded with the expected palettes. Changes reach the receiver on Apply or OK, and just for
 * palettes that differ from those handed in. Entry numbers start at 1, palette positions at 0.
 */
#include "core/uiutil/colornames.h"
#include "tests/support/testenvironment.h"
#include "widgets/dialogs/filltextoutlinecolorpalettedialogimpl.h"
#include "widgets/dialogs/filltextoutlinecolorpalettelistitem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using Orbel::UIUtil::FillTextOutlineColorPaletteDialogImpl;
using Orbel::UIUtil::FillTextOutlineColorPaletteListItem;

using Palette = QList<QColor>;

// Stands in for the idea map view: its slots take the palettes as the view
// declares them.
class PaletteReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QPair<QString, Palette>> received;

public slots:
    void setIdeaFillColorPalette(const QVector<QColor>& palette) { received.append({ "fill", palette }); }
    void setIdeaTextColorPalette(const QVector<QColor>& palette) { received.append({ "text", palette }); }
    void setIdeaLineColorPalette(const QVector<QColor>& palette) { received.append({ "outline", palette }); }
};

namespace {

// Slots given as text, in the form SLOT() yields: a leading 1, then the signature. The spaces
// don't matter, because Qt normalises a signature before looking it up. A mismatch is found only
// at run time, when the connection is made.
const QString fillSlot = QStringLiteral("1setIdeaFillColorPalette( const QVector<QColor> & )");
const QString textSlot = QStringLiteral("1setIdeaTextColorPalette( const QVector<QColor> & )");
const QString outlineSlot = QStringLiteral("1setIdeaLineColorPalette( const QVector<QColor> & )");

// Steps the hue by 37 degrees: palette(5, 0) has the hues 0, 37, 74, 111 and 148. The cases use
// the seeds 0, 1 and 2 for fill, text and outline, so the three differ at each position and a
// mix-up would show.
Palette palette(int size, int seed)
{
    Palette colours;
    for (int i = 0; i < size; ++i)
        colours.append(QColor::fromHsv((seed + i * 37) % 360, 200, 200));
    return colours;
}

QAbstractButton* button(FillTextOutlineColorPaletteDialogImpl& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.buttonBox->button(which);
}

// Makes the list item of that index current, as a click does.
void selectEntry(FillTextOutlineColorPaletteDialogImpl& dialog, int index)
{
    for (FillTextOutlineColorPaletteListItem* item : dialog.items()) {
        if (item->index() == index) {
            // visualItemRect() answers in viewport coordinates, so the click goes to the viewport
            // and not to the list widget. Callers show the dialog first, so that the items have
            // been laid out.
            const QRect rect = dialog.colorListView->visualItemRect(item);
            QTest::mouseClick(dialog.colorListView->viewport(), Qt::LeftButton, {}, rect.center());
            // A failed check here returns from this helper alone; the calling case is marked as
            // failed but runs on.
            QCOMPARE(dialog.colorListView->currentItem(), item);
        }
    }
}

// Chooses a colour in the colour dialog the Choose button opens.
void chooseWith(FillTextOutlineColorPaletteDialogImpl& dialog, QPushButton* choose, const QColor& colour)
{
    // click() must return while the colour dialog is still open, since the next step looks for it.
    // A dialog run with exec() would block here.
    choose->click();
    auto* chooser = dialog.findChild<QColorDialog*>();
    QVERIFY(chooser);
    chooser->setCurrentColor(colour);
    chooser->accept();
    // Waits until the colour dialog is gone. Otherwise the next call could find this old one in
    // place of the new one.
    QTRY_VERIFY(!dialog.findChild<QColorDialog*>());
}

} // namespace

class TestColorPaletteDialog : public QObject
{
    Q_OBJECT

private slots:
    // QTest forgets the pattern when a test function ends, so it is set again before each one. A
    // failed connection by text gives no compile error, just a warning.
    void init()
    {
        // Every connection by text must hold.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cannot reach|No such (signal|slot)")));
    }

    void unequalOrEmptyPalettesAreRefused_data()
    {
        // Two rows differ in length, once in the last palette and once in the first. The empty row
        // has equal lengths, so comparing lengths alone would let it pass.
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("outline");
        QTest::newRow("3, 3, 2") << 3 << 3 << 2;
        QTest::newRow("2, 3, 3") << 2 << 3 << 3;
        QTest::newRow("empty") << 0 << 0 << 0;
    }

    void unequalOrEmptyPalettesAreRefused()
    {
        QFETCH(int, fill);
        QFETCH(int, text);
        QFETCH(int, outline);
        PaletteReceiver receiver;
        QWidget parent;
        QVERIFY(!FillTextOutlineColorPaletteDialogImpl::editPalettes(&parent, QStringLiteral("Idea Color palette"),
                                                                    palette(fill, 0), palette(text, 1),
                                                                    palette(outline, 2), &receiver, fillSlot,
                                                                    textSlot, outlineSlot));
        QVERIFY(!parent.findChild<FillTextOutlineColorPaletteDialogImpl*>());

        // The same dialog first takes two valid entries and then refuses the bad palettes. Both
        // entries must still be there, so a refusal may not clear what was set before.
        FillTextOutlineColorPaletteDialogImpl dialog;
        QVERIFY(dialog.setPalettes(palette(2, 0), palette(2, 1), palette(2, 2), &receiver, fillSlot, textSlot,
                                   outlineSlot));
        QVERIFY(!dialog.setPalettes(palette(fill, 0), palette(text, 1), palette(outline, 2), &receiver, fillSlot,
                                    textSlot, outlineSlot));
        QCOMPARE(dialog.items().size(), 2);
    }

    void opensApplicationModalAndTitled()
    {
        PaletteReceiver receiver;
        QWidget parent;
        QVERIFY(FillTextOutlineColorPaletteDialogImpl::editPalettes(&parent, QStringLiteral("Idea Color palette"),
                                                                   palette(3, 0), palette(3, 1), palette(3, 2),
                                                                   &receiver, fillSlot, textSlot, outlineSlot));
        // editPalettes() returns with the dialog still open, so it is looked up among the children
        // of parent. After Cancel the dialog is deleted; the QPointer then turns null, where a
        // plain pointer would dangle.
        QPointer<FillTextOutlineColorPaletteDialogImpl> dialog =
            parent.findChild<FillTextOutlineColorPaletteDialogImpl*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Idea Color palette"));
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->objectName(), QStringLiteral("FillTextOutlineColorPaletteDialogBase"));
        QCOMPARE(dialog->sampleLE->text(), QStringLiteral("ABCDEFG...012345"));
        button(*dialog, QDialogButtonBox::Cancel)->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(receiver.received.isEmpty());
    }

    void tenEntriesSortByNumber()
    {
        FillTextOutlineColorPaletteDialogImpl dialog;
        QVERIFY(dialog.setPalettes(palette(10, 0), palette(10, 1), palette(10, 2), nullptr, fillSlot, textSlot,
                                   outlineSlot));
        QStringList shown;
        for (int i = 0; i < dialog.colorListView->topLevelItemCount(); ++i)
            shown << dialog.colorListView->topLevelItem(i)->text(0);
        // The numbers are padded to two characters, which makes text order equal number order: a
        // plain "10" would sort between "1" and "2", but here it follows " 9".
        QCOMPARE(shown, QStringList({ " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10" }));
        // The first entry's properties show, though no entry is current.
        QCOMPARE(dialog.indexL->text(), QStringLiteral("1"));
        QVERIFY(!dialog.colorListView->currentItem());
        // Position 3 is entry 4, with the hues 111, 112 and 113 for fill, text and outline. Column
        // 4 shows the sample in the text colour on the fill colour; column 3 holds the outline
        // colour as text.
        auto* item = dialog.items().at(3);
        QCOMPARE(item->text(4), QStringLiteral("ABCDEFG...012345"));
        QCOMPARE(item->background(4).color(), palette(10, 0).at(3));
        QCOMPARE(item->foreground(4).color(), palette(10, 1).at(3));
        QCOMPARE(item->text(3), Orbel::UIUtil::colorToText(palette(10, 2).at(3)));
    }

    void unnamedColoursGetOneExtraEntry()
    {
        FillTextOutlineColorPaletteDialogImpl dialog;
        const QColor unnamed(0x12, 0x34, 0x56);
        QVERIFY(dialog.setPalettes({ unnamed, QColor(Qt::red) }, { QColor(Qt::black), unnamed },
                                   { QColor(Qt::white), QColor(Qt::white) }, nullptr, fillSlot, textSlot,
                                   outlineSlot));
        dialog.show();
        // The named colours fill the positions 0 to names - 1, so the extra entry sits at position
        // names and shows the hex value. The text colour of entry 1 is black, which has a name, so
        // that box keeps its plain count.
        const int names = int(Orbel::UIUtil::colorNames().size());
        QCOMPARE(dialog.fillColorNameCB->count(), names + 1);
        QCOMPARE(dialog.fillColorNameCB->currentIndex(), names);
        QCOMPARE(dialog.fillColorNameCB->currentText(), QStringLiteral("#123456"));
        QCOMPARE(dialog.textColorNameCB->count(), names);

        // Entry 2: the fill is named, so the extra entry goes.
        selectEntry(dialog, 2);
        QCOMPARE(dialog.indexL->text(), QStringLiteral("2"));
        QCOMPARE(dialog.fillColorNameCB->count(), names);
        QCOMPARE(dialog.fillColorNameCB->currentText(), Orbel::UIUtil::colorToText(Qt::red));
        QCOMPARE(dialog.textColorNameCB->count(), names + 1);

        // Picking a named colour with the keyboard removes it as well.
        dialog.textColorNameCB->setFocus();
        // Home moves the closed box to its first name and counts as a choice by the user, so the
        // dialog stores that colour for entry 2, at position 1.
        QTest::keyClick(dialog.textColorNameCB, Qt::Key_Home);
        QCOMPARE(dialog.textColorNameCB->count(), names);
        const QColor first = Orbel::UIUtil::colorFromName(Orbel::UIUtil::colorNames().first());
        QCOMPARE(dialog.textPalette().at(1), first);
    }

    void applyDeliversOnlyChangedPalettes()
    {
        PaletteReceiver receiver;
        FillTextOutlineColorPaletteDialogImpl dialog;
        QVERIFY(dialog.setPalettes(palette(5, 0), palette(5, 1), palette(5, 2), &receiver, fillSlot, textSlot,
                                   outlineSlot));
        dialog.show();
        QAbstractButton* apply = button(dialog, QDialogButtonBox::Apply);
        apply->click();
        QVERIFY(receiver.received.isEmpty());

        // All three through their Choose buttons and the colour dialog.
        selectEntry(dialog, 4);
        // Each choice shows at once in the list and the samples, but the receiver must stay
        // untouched until Apply.
        chooseWith(dialog, dialog.chooseFillColorPB, Qt::darkGreen);
        chooseWith(dialog, dialog.chooseTextColorPB, Qt::yellow);
        chooseWith(dialog, dialog.chooseOutlineColorPB, Qt::magenta);
        QCOMPARE(dialog.items().at(3)->text(1), Orbel::UIUtil::colorToText(Qt::darkGreen));
        QCOMPARE(dialog.fillColorSampleL->pixmap().toImage().pixelColor(25, 25), QColor(Qt::darkGreen));
        QCOMPARE(dialog.sampleLE->palette().color(QPalette::Text), QColor(Qt::yellow));
        QVERIFY(receiver.received.isEmpty());

        apply->click();
        QCOMPARE(receiver.received.size(), 3);
        QCOMPARE(receiver.received.at(0).first, QStringLiteral("fill"));
        QCOMPARE(receiver.received.at(1).first, QStringLiteral("text"));
        QCOMPARE(receiver.received.at(2).first, QStringLiteral("outline"));
        // The palette as handed in with one colour replaced: at position 3, entry 4, hue 111 gives
        // way to dark green.
        Palette fill = palette(5, 0);
        fill[3] = Qt::darkGreen;
        QCOMPARE(receiver.received.at(0).second, fill);
        // What was handed in stays the measure: Apply again delivers again.
        apply->click();
        QCOMPARE(receiver.received.size(), 6);
        QVERIFY(dialog.isVisible());
    }

    void okDeliversTheTextPaletteAlone()
    {
        PaletteReceiver receiver;
        FillTextOutlineColorPaletteDialogImpl dialog;
        QVERIFY(dialog.setPalettes(palette(6, 0), palette(6, 1), palette(6, 2), &receiver, fillSlot, textSlot,
                                   outlineSlot));
        dialog.show();
        selectEntry(dialog, 4);
        const int navy = int(Orbel::UIUtil::colorNames().indexOf(QStringLiteral("navy")));
        QVERIFY(navy >= 0);
        // Emitting the signal by hand leaves the box's own current index alone, so the dialog has
        // to take the colour from the index that the signal carries.
        emit dialog.textColorNameCB->activated(navy);
        button(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(receiver.received.size(), 1);
        QCOMPARE(receiver.received.first().first, QStringLiteral("text"));
        Palette text = palette(6, 1);
        text[3] = Orbel::UIUtil::colorFromName(QStringLiteral("navy"));
        QCOMPARE(receiver.received.first().second, text);
    }

    void changedWithTheKeyboardAlone()
    {
        // The second entry by the arrow key, Tab to its fill colour (not
        // one of the names: the extra entry at the end), the first name by
        // Home, Return for OK.
        PaletteReceiver receiver;
        FillTextOutlineColorPaletteDialogImpl dialog;
        QVERIFY(dialog.setPalettes(palette(4, 0), palette(4, 1), palette(4, 2), &receiver, fillSlot, textSlot,
                                   outlineSlot));
        dialog.show();
        // QApplication::focusWidget() is null while none of the application's windows is active,
        // so the Tab step below depends on this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.colorListView->setFocus();
        // No entry is current after setPalettes(), yet one press of Down must land on entry 2, so
        // the press counts from the first entry.
        QTest::keyClick(dialog.colorListView, Qt::Key_Down);
        QCOMPARE(static_cast<FillTextOutlineColorPaletteListItem*>(dialog.colorListView->currentItem())->index(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.fillColorNameCB);
        QCOMPARE(dialog.fillColorNameCB->currentIndex(), dialog.fillColorNameCB->count() - 1);
        const QColor chosen = Orbel::UIUtil::colorFromName(dialog.fillColorNameCB->itemText(0));
        QVERIFY(chosen.isValid());
        QTest::keyClick(dialog.fillColorNameCB, Qt::Key_Home);
        // The box shows the colour by its own name (one of its spellings).
        QCOMPARE(Orbel::UIUtil::colorFromName(dialog.fillColorNameCB->currentText()), chosen);
        QCOMPARE(dialog.fillPalette().at(1), chosen);
        // A closed box without a line edit leaves Return unhandled, so the key travels on to the
        // dialog and triggers its default button.
        QTest::keyClick(dialog.fillColorNameCB, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(receiver.received.size(), 1);
        QCOMPARE(receiver.received.first().first, QStringLiteral("fill"));
        Palette fill = palette(4, 0);
        fill[1] = chosen;
        QCOMPARE(receiver.received.first().second, fill);
    }

    void cancelAndAGoneReceiverDeliverNothing()
    {
        auto receiver = std::make_unique<PaletteReceiver>();
        PaletteReceiver* watched = receiver.get();
        FillTextOutlineColorPaletteDialogImpl dialog;
        QVERIFY(dialog.setPalettes(palette(2, 0), palette(2, 1), palette(2, 2), watched, fillSlot, textSlot,
                                   outlineSlot));
        dialog.show();
        selectEntry(dialog, 1);
        // Gives Apply something to deliver. Without a change it would send nothing anyway, and the
        // destroyed receiver would play no part.
        dialog.setOutlineColor(Qt::cyan);
        // An invalid colour changes nothing.
        dialog.setFillColor(QColor());
        QCOMPARE(dialog.fillPalette(), palette(2, 0));
        receiver.reset();
        button(dialog, QDialogButtonBox::Apply)->click();
        button(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

ORBEL_TEST_MAIN(TestColorPaletteDialog)
#include "tst_colorpalettedialog.moc"
