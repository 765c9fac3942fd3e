/*
 * Fits text edits and tables to their contents in real Qt widgets, and checks the text forms of
 * fonts and frame styles and the font dialog's callbacks. The resizers are constructed after the
 * widget's setup, since their constructors already make the first fit; later fits come from edits,
 * model signals, resizes or a direct modelChanged(). Sizes are pinned beforehand so that the
 * expected limits can be added up by hand. Slots ending in _data supply the rows that the test of
 * the same name fetches.
 */
#include "tests/support/testenvironment.h"
#include "widgets/fit/fonttexts.h"
#include "widgets/fit/framestyletext.h"
#include "widgets/fit/tableviewautoresizer.h"
#include "widgets/fit/texteditautoresizer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using Orbel::UIUtil::TableViewAutoResizer;
using Orbel::UIUtil::TextEditAutoResizer;

namespace {

// A table of rows of 30 pixels under a header of 25.
void setUpTable(QTableView& view, QStandardItemModel& model, int rows, int columns)
{
    // Fixed sections keep contents and style out of the sizes, so the expected ones are plain
    // sums: 25 + 30 per row high, 20 + 60 per column wide. Three rows and two columns need 115 by
    // 140.
    model.setRowCount(rows);
    model.setColumnCount(columns);
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(30);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.horizontalHeader()->setDefaultSectionSize(60);
    view.horizontalHeader()->setFixedHeight(25);
    view.verticalHeader()->setFixedWidth(20);
}

// Receives the font dialog's answers.
class FontReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QFont> chosen;
    int cancelled = 0;

public slots:
    // Connected through a SLOT() string, so it has to stay a slot taking one QFont; a mismatch
    // would show up at run time, not when compiling.
    void fontChosen(const QFont& font) { chosen.append(font); }
    void fontDialogCancelled() { ++cancelled; }
};

} // namespace

class TestFitting : public QObject
{
    Q_OBJECT

private slots:
    void textEditHeightFollowsTheDocument()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QTextEdit(&window);
        edit->setFrameStyle(QFrame::Box | QFrame::Plain);
        edit->setLineWidth(2);
        // The default document margin would be added to the document's height and spoil the exact
        // 40.
        edit->document()->setDocumentMargin(0);
        layout->addWidget(edit);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // One line of exactly 40 pixels.
        QTextBlockFormat fixed;
        fixed.setLineHeight(40, QTextBlockFormat::FixedHeight);
        QTextCursor(edit->document()).setBlockFormat(fixed);
        edit->setPlainText(QStringLiteral("Title"));
        QTextCursor(edit->document()).setBlockFormat(fixed);

        // The edit is both measured and given the limits. The resizer is a child of the edit
        // although it lives on the stack: declared after the window, it is destroyed first and so
        // is not deleted a second time with the edit.
        TextEditAutoResizer resizer(edit, edit, false, true, false, true, 2, 50, "titleFitter");
        QCOMPARE(resizer.objectName(), QStringLiteral("titleFitter"));
        QCOMPARE(resizer.parent(), edit);
        QCOMPARE(qRound(edit->document()->size().height()), 40);
        // The frame adds 4: 40 + 4 - 1.
        QCOMPARE(edit->minimumHeight(), 43);
        QCOMPARE(edit->maximumHeight(), 43);

        // Typing another line refits at once.
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        // The new block is 40 high as well, so the limit becomes 2 x 40 + 4 - 1 = 83. No event
        // loop runs before the check, so the fit has to happen during these calls.
        cursor.insertBlock(fixed);
        cursor.insertText(QStringLiteral("second"));
        QCOMPARE(edit->minimumHeight(), 83);
    }

    void floorsAndHiddenEdits()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QTextEdit(&window);
        auto* target = new QFrame(&window);
        layout->addWidget(edit);
        layout->addWidget(target);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The last two arguments are the least height and the least width, in that order, while
        // QSize takes the width first. The empty document needs less, so both floors win. They are
        // set on the separate frame, not on the edit.
        TextEditAutoResizer resizer(edit, target, true, true, false, false, 300, 400);
        QCOMPARE(target->minimumHeight(), 300);
        QCOMPARE(target->minimumWidth(), 400);

        // A hidden edit changes nothing.
        edit->hide();
        target->setMinimumSize(0, 0);
        edit->setPlainText(QStringLiteral("text"));
        QCOMPARE(target->minimumSize(), QSize(0, 0));
        // Shown again, it is fitted to the text it got while hidden.
        edit->show();
        QCOMPARE(target->minimumSize(), QSize(400, 300));
    }

    void plainTextEditsAreMeasuredInPixels()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QPlainTextEdit(&window);
        layout->addWidget(edit);
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setPlainText(QStringLiteral("one\ntwo\nthree"));
        // The height floor is just 2, so it cannot hide a wrong unit: three lines taken as 3
        // pixels would stay far below three line spacings.
        TextEditAutoResizer resizer(edit, edit, false, true, false, false, 2, 50);
        // The layout counts a plain document's height in lines; the fit
        // needs pixels.
        const int lines = 3 * QFontMetrics(edit->font()).lineSpacing();
        QVERIFY2(edit->minimumHeight() >= lines, qPrintable(QString::number(edit->minimumHeight())));
    }

    void tableHeightFromRowsAndHeader_data()
    {
        QTest::addColumn<bool>("showEmptyBar");
        QTest::newRow("no bar") << false;
        QTest::newRow("a bar with nothing to scroll is not counted") << true;
    }

    void tableHeightFromRowsAndHeader()
    {
        QFETCH(bool, showEmptyBar);
        QTableView view;
        QStandardItemModel model;
        setUpTable(view, model, 3, 2);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The second flag asks for a minimum height; the ninth, off here, for a fit within an
        // enclosing scroll area. The last two arguments are extra height and width.
        TableViewAutoResizer resizer(&view, false, true, false, false, true, false, false, false, false, 0, 0);
        if (showEmptyBar) {
            view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // The forced bar appears once the view has laid itself out. Fitting before that would
            // meet a hidden bar and prove nothing.
            QTRY_VERIFY(view.horizontalScrollBar()->isVisible());
            resizer.modelChanged();
        }
        // The rows all fit, so the vertical bar is switched off. The columns need 140 of 400
        // pixels, so the horizontal bar has nothing to scroll and stays out of the 115.
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view.minimumHeight(), 25 + 3 * 30);

        // Another row, announced as a layout change.
        model.setRowCount(4);
        emit model.layoutChanged();
        QCOMPARE(view.minimumHeight(), 25 + 4 * 30);
    }

    void firstFitReservesTheBarsWhenAsked()
    {
        QTableView view;
        QStandardItemModel model;
        setUpTable(view, model, 2, 2);
        // The view is not shown, so its bars are hidden, yet the fit made by the constructor
        // counts them. The 5 and 7 are added to height and width.
        TableViewAutoResizer resizer(&view, true, true, true, true, true, true, true, true, false, 5, 7);
        const int barHeight = view.horizontalScrollBar()->height();
        const int barWidth = view.verticalScrollBar()->width();
        QCOMPARE(view.minimumHeight(), 25 + barHeight + 2 * 30 + 5);
        QCOMPARE(view.maximumHeight(), view.minimumHeight());
        QCOMPARE(view.minimumWidth(), 20 + barWidth + 2 * 60 + 7);
        QCOMPARE(view.maximumWidth(), view.minimumWidth());
        // Later fits count only what is shown.
        resizer.modelChanged();
        // The hidden bars drop out now: 25 + 60 + 5 = 90 high and 20 + 120 + 7 = 147 wide.
        QCOMPARE(view.minimumHeight(), 25 + 2 * 30 + 5);
        QCOMPARE(view.minimumWidth(), 20 + 2 * 60 + 7);
    }

    // The fit is the smaller of what the rows need and the room. A viewport of 40 gives all of its
    // 40, while 400 gives 350 and 120 gives 70. With 350 the 115 of the rows decide and no bar is
    // needed; in the other two cases the bar has to scroll the rest.
    void fitWithinTheEnclosingArea_data()
    {
        QTest::addColumn<int>("viewportHeight");
        QTest::addColumn<int>("minimumHeight");
        QTest::addColumn<int>("policy");
        // The rows need 115.
        QTest::newRow("small viewport: all of it") << 40 << 40 << int(Qt::ScrollBarAlwaysOn);
        QTest::newRow("large viewport: 50 less, room for all") << 400 << 115 << int(Qt::ScrollBarAlwaysOff);
        QTest::newRow("large viewport, many rows") << 120 << 70 << int(Qt::ScrollBarAlwaysOn);
    }

    void fitWithinTheEnclosingArea()
    {
        QFETCH(int, viewportHeight);
        QFETCH(int, minimumHeight);
        QFETCH(int, policy);
        QScrollArea area;
        // Without frame and bars the viewport is as high as the area, so the height from the data
        // row is what the fit works with.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(400, viewportHeight);
        auto* inner = new QWidget;
        auto* layout = new QVBoxLayout(inner);
        auto* view = new QTableView(inner);
        layout->addWidget(view);
        area.setWidget(inner);
        QStandardItemModel model;
        setUpTable(*view, model, 3, 2);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.viewport()->height(), viewportHeight);
        TableViewAutoResizer resizer(view, false, true, false, false, true, false, false, false, true, 0, 0);
        QCOMPARE(view->minimumHeight(), minimumHeight);
        QCOMPARE(int(view->verticalScrollBarPolicy()), policy);
    }

    void noEnclosingAreaWarnsAndKeepsTheLimits()
    {
        QTableView view;
        QStandardItemModel model;
        setUpTable(view, model, 3, 2);
        view.setMinimumHeight(17);
        // Has to come before the resizer is constructed, as the first fit already warns. It also
        // fails the test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "TableViewAutoResizer::modelChanged(): failed to find QAbstractScrollArea");
        TableViewAutoResizer resizer(&view, false, true, false, false, true, false, false, false, true, 0, 0);
        QCOMPARE(view.minimumHeight(), 17);
    }

    void aViewAtTheBarsBorderSettles_data()
    {
        QTest::addColumn<bool>("enclosed");
        QTest::newRow("height limited, bars as needed") << false;
        QTest::newRow("fitted within an enclosing area") << true;
    }

    void aViewAtTheBarsBorderSettles()
    {
        QFETCH(bool, enclosed);
        // The columns need 20 + 5 x 60 = 320 and the rows 25 + 6 x 30 = 205:
        // at these sizes whether the horizontal bar shows depends on the
        // vertical one, which the fitted height decides.
        QScrollArea area;
        area.setWidgetResizable(true);
        auto* inner = new QWidget;
        auto* layout = new QVBoxLayout(inner);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new QTableView(inner);
        layout->addWidget(view);
        area.setWidget(inner);
        QStandardItemModel model;
        setUpTable(*view, model, 6, 5);
        area.resize(330, 270);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        TableViewAutoResizer resizer(view, false, enclosed, false, !enclosed, true, false, false, false, enclosed, 0,
                                     0);
        // The fit in the constructor may have changed the policy, so it is put back before fitting
        // again.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        resizer.modelChanged();

        // Settled when several turns of the event loop bring no fit.
        int fits = -1;
        int quietTurns = 0;
        const auto settled = [&] {
            const int now = resizer.fitCount();
            // The start value -1 matches no count, so the first poll gives 0. If the count then
            // stays at 7, quietTurns goes 0, 1, 2, 3, 4 and the fifth poll reports settled; a new
            // fit sets it back to 0.
            quietTurns = now == fits ? quietTurns + 1 : 0;
            fits = now;
            return quietTurns >= 4;
        };
        // These widths leave little or nothing beyond the 320 of the columns, so a vertical bar is
        // enough to bring the horizontal one out, which in turn takes height from the rows.
        for (const QSize& size : { QSize(326, 262), QSize(335, 280), QSize(322, 255), QSize(330, 268) }) {
            area.resize(size);
            // The macro runs the event loop between tries, which lets pending fits happen. Bars
            // that keep switching each other would raise the count until the time is up.
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        }
        // This is the resizer's total, so the bound covers the four sizes together.
        QVERIFY2(fits < 60, qPrintable(QString::number(fits)));
        // A fresh fit finds the limits as they are.
        const QSize minimum = view->minimumSize();
        const QSize maximum = view->maximumSize();
        resizer.modelChanged();
        QCOMPARE(view->minimumSize(), minimum);
        QCOMPARE(view->maximumSize(), maximum);
    }

    void fontTexts_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("pretty");

        QFont plain(QStringLiteral("DejaVu Sans"));
        plain.setPointSize(9);
        QTest::newRow("plain") << plain << QString() << "DejaVu Sans,9pt";

        QFont boldItalic(QStringLiteral("DejaVu Sans, Bitstream Vera Sans"));
        boldItalic.setPointSize(12);
        boldItalic.setBold(true);
        boldItalic.setItalic(true);
        QTest::newRow("bold italic, first family") << boldItalic << "Bold,Italic" << "DejaVu Sans,12pt,Bold,Italic";

        QFont all(QStringLiteral("DejaVu Serif"));
        all.setPointSizeF(10.5);
        // DemiBold is heavier than Medium and so counts as bold; the oblique style below counts as
        // italic.
        all.setWeight(QFont::DemiBold);
        all.setUnderline(true);
        all.setStyle(QFont::StyleOblique);
        all.setStrikeOut(true);
        all.setOverline(true);
        QTest::newRow("every word, in order")
            << all << "Bold,Underlined,Italic,Strikeout,Overlined"
            << "DejaVu Serif,10.5pt,Bold,Underlined,Italic,Strikeout,Overlined";

        QFont medium(QStringLiteral("DejaVu Sans Mono"));
        medium.setPointSize(11);
        medium.setWeight(QFont::Medium);
        QTest::newRow("medium is not bold") << medium << QString() << "DejaVu Sans Mono,11pt";
    }

    void fontTexts()
    {
        QFETCH(QFont, font);
        QFETCH(QString, style);
        QFETCH(QString, pretty);
        QCOMPARE(Orbel::UIUtil::fontStyleToPrettyString(font), style);
        // With no style word the text ends after the size, without a trailing comma.
        QCOMPARE(Orbel::UIUtil::fontToPrettyString(font), pretty);
    }

    void fontDialogAnswersByText()
    {
        QWidget parent;
        parent.show();
        FontReceiver receiver;
        QFont font(QStringLiteral("DejaVu Sans"));
        Orbel::UIUtil::openFontDialog(&parent, QStringLiteral("Select Item Font"), font, &receiver,
                                      SLOT(fontChosen(QFont)), SLOT(fontDialogCancelled()));
        QFontDialog* dialog = parent.findChild<QFontDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Item Font"));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QPointer<QFontDialog> guard(dialog);
        dialog->accept();
        QCOMPARE(receiver.chosen.size(), 1);
        QCOMPARE(receiver.chosen.first().family(), QStringLiteral("DejaVu Sans"));
        // Deletion on close is left to the event loop, hence the wait. It matters below too: a
        // first dialog still alive could be the one that findChild() returns.
        QTRY_VERIFY(!guard);

        Orbel::UIUtil::openFontDialog(&parent, QStringLiteral("Select Item Font"), font, &receiver, nullptr,
                                      SLOT(fontDialogCancelled()));
        dialog = parent.findChild<QFontDialog*>();
        QVERIFY(dialog);
        dialog->reject();
        QCOMPARE(receiver.cancelled, 1);
        QCOMPARE(receiver.chosen.size(), 1);
    }

    void frameStyles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("written");
        // Parsing sets 1, the flag of "none", in each of these rows: left is 2, so "left" gives 3;
        // top is 32, so "none;left;top" gives 35.
        QTest::newRow("left") << "left" << 3 << "none;left";
        QTest::newRow("none;left;top") << "none;left;top" << 35 << "none;left;top";
        QTest::newRow("empty") << "" << 1 << "none";
        // Names are written in a fixed order, neither that of the text nor that of the bits: top
        // with 32 comes before the side whose flag is 4.
        QTest::newRow("bold sides in table order")
            << "bottombold;leftbold;top" << (1 | 4 | 32 | 256) << "none;top;leftbold;bottombold";
        QTest::newRow("every flag") << "bottombold;topbold;rightbold;leftbold;bottom;top;right;left;none" << 511
                                    << "none;left;right;top;bottom;leftbold;rightbold;topbold;bottombold";
        QTest::newRow("unknown and wrong-case parts are ignored") << "Left;;middle;right" << 9 << "none;right";
    }

    void frameStyles()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QString, written);
        QCOMPARE(Orbel::UIUtil::frameStyleFromString(text), flags);
        QCOMPARE(Orbel::UIUtil::frameStyleToString(flags), written);
        QCOMPARE(Orbel::UIUtil::frameStyleFromString(written), flags);
    }

    void frameStyleTextOfFlags()
    {
        // The rows above cannot cover 0, since the parsed flags there include at least 1, so it is
        // checked in the writing direction alone.
        QCOMPARE(Orbel::UIUtil::frameStyleToString(0), QString());
        QCOMPARE(Orbel::UIUtil::frameStyleToString(1 | 2 | 32), QStringLiteral("none;left;top"));
        QCOMPARE(Orbel::UIUtil::frameStyleToString(3), QStringLiteral("none;left"));
    }
};

// The include below brings in the meta-object code, needed here because the Q_OBJECT classes are
// defined in a source file and not in a header.
ORBEL_TEST_MAIN(TestFitting)
#include "tst_fitting.moc"
