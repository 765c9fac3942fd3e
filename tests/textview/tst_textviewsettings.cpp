// The "Text View" and "Table of Contents" pages of the document settings,
// shown in a small host dialog as the settings dialog will show them: what
// a new document shows, that an unchanged store signals nothing, values out
// of the controls' ranges, loading from other settings, numbering presets,
// the paragraph structure example under a real highlighter, and that no
// choice reaches the style before the page is stored.
#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "editing/docui/textedithighlighter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/blocks/ideatitleeditor.h"
#include "textview/settings/fontlistitem.h"
#include "textview/settings/tocsettingsdialog.h"
#include "textview/settings/tocsettingssubdialogfactory.h"
#include "textview/settings/tviewsettingsdialog.h"
#include "textview/settings/tviewsettingssubdialogfactory.h"
#include "textview/view/texteditimpl.h"
#include "widgets/settings/settingsbasedialog.h"
#include "windows/docwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Orbel;
using Document::DocumentObj;
using Document::TextViewStyle;
using Document::TOCStyle;
using TOCSettingsUI::TOCSettingsDialog;
using TViewSettingsUI::FontListItem;
using TViewSettingsUI::TViewSettingsDialog;

namespace {

// Wraps the raw pointer from the fixture's newDocument() so that a test without a window frees its
// document on return. The tests that open a window call the fixture directly and keep the raw
// pointer instead.
std::unique_ptr<DocumentObj> newDocument()
{
    return std::unique_ptr<DocumentObj>(Test::TextWindowFixture::newDocument());
}

// The style is reached through the document's settings and only borrowed here, so a test must keep
// the document alive for as long as it uses the pointer.
TextViewStyle* textViewStyle(DocumentObj* document)
{
    return document->documentSettings()->textViewStyle();
}

TOCStyle* tocStyle(DocumentObj* document)
{
    return document->documentSettings()->tocStyle();
}

// Counts every signal an object emits after it is made.
class SignalCounter
{
public:
    // Attaches one spy to each signal found through the object's meta object, so a test can prove
    // that nothing at all was signalled without naming the signals. Emissions before this point
    // are not seen, so where a test makes its counter decides what it measures.
    explicit SignalCounter(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        // The count in QObject's own meta object is the index of the first method added below it,
        // so destroyed() and objectNameChanged() are left out. Signals inherited from classes
        // between QObject and the object's own class are still covered.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // The meta object lists slots and invokable methods as well, and QSignalSpy can only
            // watch signals.
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
        }
    }

    // The names of the signals emitted, empty when none was.
    QStringList emitted() const
    {
        // The names come in the order the signals are declared, not the order they were emitted,
        // and a signal emitted several times is listed once. A name is the full signature, such as
        // "textViewLineHeightChanged(int)", so comparisons have to spell out the parameter types.
        QStringList names;
        for (const auto& spy : m_spies) {
            if (!spy->isEmpty())
                names << QString::fromLatin1(spy->signal());
        }
        return names;
    }

private:
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers
    // that it can move when it grows.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// The settings dialog's part for these tests: the document pages in their
// order, each loaded when made, stored on OK.
class TestHost : public QDialog, public OrbelUtil::SettingsBaseDialog
{
public:
    // Builds the pages from the registered factories instead of naming them, so the tests also
    // cover the registration and the ordering. The host passes itself to each page, which hands it
    // back through host().
    explicit TestHost(DocumentObj* document)
    {
        auto* layout = new QVBoxLayout(this);
        m_stack = new QStackedWidget(this);
        layout->addWidget(m_stack);
        QList<OrbelUtil::SettingsSubDialogFactory*> factories = OrbelUtil::SettingsSubDialogFactory::factories(false);
        // A lower order number comes first, so Text View with 4 precedes Table of Contents with 7.
        // The stable sort leaves factories with equal numbers in the sequence the registry gave
        // them.
        std::stable_sort(factories.begin(), factories.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
        for (OrbelUtil::SettingsSubDialogFactory* factory : std::as_const(factories)) {
            // A disabled factory is skipped before anything is appended, so pages and titles stay
            // parallel: the title at an index belongs to the page at the same index.
            if (!factory->isEnabled())
                continue;
            // The page is made without a parent. Adding its widget to the stack below gives it
            // one, so the page's widget goes when the host does.
            OrbelUtil::SettingsSubDialog* page = factory->createPage(nullptr, document, this, nullptr);
            page->load();
            m_stack->addWidget(page->widget());
            pages.append(page);
            titles.append(factory->title());
        }
    }

    // A page that asks for the dialog to be closed gets a cancel: store() is not called on any
    // page.
    void closeSettingsDialog() override { reject(); }

    // Finds a page by its concrete type and returns the first match, or null when no factory made
    // such a page. The pointer is good only while the host lives.
    template <typename Page>
    Page* page() const
    {
        for (OrbelUtil::SettingsSubDialog* page : pages) {
            if (auto* found = dynamic_cast<Page*>(page))
                return found;
        }
        return nullptr;
    }

    void showPage(OrbelUtil::SettingsSubDialog* page) { m_stack->setCurrentWidget(page->widget()); }

    // Stores every page, shown or not, in the order of the pages, and only then accepts. The text
    // view page is therefore written before the contents page, which matters when both depend on
    // the level names.
    void pressOk()
    {
        for (OrbelUtil::SettingsSubDialog* page : std::as_const(pages))
            page->store();
        accept();
    }

    // Borrowed pointers: the widgets belong to the stack, so a page must not be deleted through
    // this list.
    QList<OrbelUtil::SettingsSubDialog*> pages;
    QStringList titles;

private:
    QStackedWidget* m_stack = nullptr;
};

// Returns the nine numbering combos in level order, level 1 first. An index is the numbering code:
// 0 is 1,2, 1 is a,b, 2 is A,B, 3 is i,ii and 4 is I,II, so the list 4, 2, 3, 1, 0 reads
// I.A.i.a.1.
QList<int> comboIndexes(const TViewSettingsDialog& page)
{
    QList<int> indexes;
    for (const QComboBox* combo : { page.h1CB, page.h2CB, page.h3CB, page.h4CB, page.h5CB, page.h6CB, page.h7CB,
                                    page.h8CB, page.h9CB })
        indexes << combo->currentIndex();
    return indexes;
}

QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Reads the top left pixel, which stands for the whole swatch as long as it is filled with one
// colour up to its edge. A swatch without a pixmap yields an invalid colour, which equals none of
// the expected ones.
QColor pixelOf(const QLabel* swatch)
{
    return swatch->pixmap().toImage().pixelColor(0, 0);
}

// Whether the highlighter has put a format with that background on some
// text of the block.
bool blockHasBackground(const QTextBlock& block, const QColor& color)
{
    // A syntax highlighter puts its formats on the block's layout and leaves the document's
    // character formats alone, so the marks have to be looked up here. Pass a colour other than
    // black: a format without a background reports the default brush, whose colour is black.
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    return std::any_of(formats.begin(), formats.end(), [&](const QTextLayout::FormatRange& range) {
        return range.format.background().color() == color;
    });
}

} // namespace

// Each test makes its own document, so a changed style does not carry over to the next one; the
// fixture is the state they share. A slot ending in _data runs before its namesake and supplies
// the rows that QFETCH reads there.
class tst_TextViewSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_fixture = std::make_unique<Test::TextWindowFixture>(); }
    // Released here and not in the destructor of the test object, so the fixture ends while the
    // test run is still going on.
    void cleanupTestCase() { m_fixture.reset(); }

    void factoriesAndTestDialog();
    void newDocumentShowsDefaults();
    void unchangedStoreSignalsNothing();
    void outOfRangeValuesAreClamped_data();
    void outOfRangeValuesAreClamped();
    void labelNumberLevelFollowsTitlesLevel();
    void loadFromAndStoreToOtherSettings();
    void storeWritesAllNineLevelNames();
    void pageBreakListOffersAllLevelsOnceNamesAreEdited();
    void presetsSetTheNineCombos_data();
    void presetsSetTheNineCombos();
    void customAndDroppedNumbering();
    void fontRowsCarryFontsAndColours();
    void colourExampleShowsTheColours();
    void paragraphStructureExampleIsHighlighted();
    void brokenLinkColourWaitsForStore();
    void pageWithoutDocument();
    void macroHelpListsTheMacros_data();
    void macroHelpListsTheMacros();
    void headingColourReachesTheTextView();
    void headingFontReachesTheTextView();
    void mapColoursReachTheTextView();
    void tocNewDocumentShowsDefaults();
    void tocKindsAndWidthsAreStored();
    void tocLevelCombosFollowTheLevelNames();

private:
    std::unique_ptr<Test::TextWindowFixture> m_fixture;
};

// Checks what the host relies on, namely titles, order numbers and enabled state, then takes one
// value through the whole path: typed into a page, stored by OK, read from the document's style.
void tst_TextViewSettings::factoriesAndTestDialog()
{
    auto* textView = TViewSettingsUI::TViewSettingsSubDialogFactory::Instance();
    auto* toc = TOCSettingsUI::TOCSettingsSubDialogFactory::Instance();
    // create() must hand back the object Instance() gave, or the registry could end up with two
    // Text View pages.
    QCOMPARE(TViewSettingsUI::TViewSettingsSubDialogFactory::create(), textView);
    QCOMPARE(textView->title(), QStringLiteral("Text View"));
    QCOMPARE(toc->title(), QStringLiteral("Table of Contents"));
    QCOMPARE(textView->order(), 4);
    QCOMPARE(toc->order(), 7);
    QVERIFY(!textView->isOptionsPage());
    QVERIFY(!toc->isOptionsPage());
    QVERIFY(textView->isEnabled());
    QVERIFY(toc->isEnabled());
    QVERIFY(!textView->icon().isNull());
    QVERIFY(!toc->icon().isNull());
    QVERIFY(!textView->createSettingsContainer(nullptr, nullptr));

    const std::unique_ptr<DocumentObj> document = newDocument();
    TestHost host(document.get());
    // Ordered by their numbers, the text view page first.
    QVERIFY(host.titles.contains(QStringLiteral("Text View")));
    // indexOf() gives -1 for a missing title, which would pass as the smaller number, hence the
    // check for "Text View" just before. The second title needs none: a -1 on the right makes the
    // comparison fail.
    QVERIFY(host.titles.indexOf(QStringLiteral("Text View")) < host.titles.indexOf(QStringLiteral("Table of Contents")));
    auto* page = host.page<TViewSettingsDialog>();
    auto* tocPage = host.page<TOCSettingsDialog>();
    QVERIFY(page && tocPage);
    QCOMPARE(page->pageId(), 2);
    QCOMPARE(tocPage->pageId(), 16);
    QCOMPARE(page->helpPage(), QStringLiteral("document_settings.html"));
    QCOMPARE(tocPage->helpPage(), QStringLiteral("toc_settings.html"));
    QCOMPARE(page->widget()->objectName(), QStringLiteral("TViewSettingsDialogBase"));
    // The host has two base classes. The cast picks the SettingsBaseDialog part, so that both
    // sides of the comparison have the same pointer type.
    QCOMPARE(page->host(), static_cast<OrbelUtil::SettingsBaseDialog*>(&host));
    QCOMPARE(page->tabWidget->count(), 5);
    QCOMPARE(page->tabWidget->currentIndex(), 0);
    page->setCurrentTab(3);
    // An index without a tab must leave the current tab alone: the page is still on tab 3, the
    // colours, afterwards.
    page->setCurrentTab(-1);
    QCOMPARE(page->tabWidget->currentWidget(), page->colorsPage);

    host.showPage(page);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    page->footerCentreLE->setText(QStringLiteral("Page %pageno% of %nopages%"));
    host.pressOk();
    QCOMPARE(textViewStyle(document.get())->footerCentre(), QStringLiteral("Page %pageno% of %nopages%"));
}

// The page is made directly and load() is not called, so this also shows that the constructor
// already fills the controls from the document.
void tst_TextViewSettings::newDocumentShowsDefaults()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TViewSettingsDialog page(document.get(), nullptr);
    QVERIFY(page.includeIdeaTitlesCheckBox->isChecked());
    QVERIFY(page.includeLabelNumbersCheckBox->isChecked());
    QCOMPARE(page.ideaTitlesMaxLevelSpinBox->value(), 99);
    QCOMPARE(page.labelNumberMaxLevelSpinBox->value(), 99);
    // There are names for nine levels only. A deeper level, here 99, shows the name of the ninth.
    QCOMPARE(page.ideaTitlesMaxLevelTypeLabel->text(), QStringLiteral("subsection 6"));
    QVERIFY(!page.useIdeasColorCheckBox->isChecked());
    QVERIFY(!page.useIdeasTextColorCheckBox->isEnabled());
    QCOMPARE(pixelOf(page.backgroundColorTL), QColor(Qt::white));
    QCOMPARE(pixelOf(page.selectionBackgroundColorTL), QColor(Qt::blue));
    QCOMPARE(pixelOf(page.findBackgroundColorTL), QColor(Qt::yellow));
    QCOMPARE(pixelOf(page.brokenLinkColorTL), QColor(0xff, 0, 0));
    // With parentheses this is nine zeros; braces would make a list of the two numbers 9 and 0.
    QCOMPARE(comboIndexes(page), QList<int>(9, 0));
    QVERIFY(page.useEntireNumberCB->isChecked());
    QCOMPARE(page.presetStyleCB->currentText(), QStringLiteral("1.1.1.1.1.1.1.1.1. (numeric)"));
    QCOMPARE(comboTexts(page.h1CB),
             QStringList({ "1,2,...", "a,b,...", "A,B,...", "i,ii,...", "I,II,..." }));
    QCOMPARE(page.paragraphIndentSB->value(), 20);
    QCOMPARE(page.lineHeightSB->value(), 100);
    QVERIFY(!page.insertPageBreakCB->isChecked());
    QVERIFY(!page.pageBreakLevelCB->isEnabled());
    // Only two of the nine levels are on offer until a level name is edited;
    // pageBreakListOffersAllLevelsOnceNamesAreEdited() covers the longer list.
    QCOMPARE(comboTexts(page.pageBreakLevelCB), QStringList({ "document", "chapter" }));
    // The item data counts levels from 1, so "chapter", at index 1 in the list, carries 2.
    QCOMPARE(page.pageBreakLevelCB->currentData().toInt(), 2);
    QCOMPARE(page.lt1LE->text(), QStringLiteral("document"));
    QCOMPARE(page.lt9LE->text(), QStringLiteral("subsection 6"));
    QCOMPARE(page.inTextDirectRefMacroLE->text(), QStringLiteral("%leveltype% %fullid% (<i>\"%title%\"</i>)"));
    QCOMPARE(page.inTextIndirectRefMacroLE->text(), QStringLiteral("%leveltype% %fullid% <i>\"%title%\"</i>"));
    QVERIFY(!page.showParagraphStructureCB->isChecked());
    QVERIFY(!page.paragraphStructureStyleCB->isEnabled());
    // After a load the element buttons follow the style code alone.
    QVERIFY(page.chooseTopicColorPB->isEnabled());
    QCOMPARE(page.paragraphStructureStyleCB->count(), 5);
    QCOMPARE(page.paragraphStructureStyleCB->currentData().toInt(), 0);
    QCOMPARE(pixelOf(page.topicColorTL), QColor(0xf3, 0xc2, 0xc2));
    QVERIFY(page.headerLeftLE->text().isEmpty());
    QCOMPARE(page.footerCentreLE->text(), QStringLiteral("<i>%pageno%</i>"));
    QCOMPARE(page.headerStartPageSB->value(), 1);
    QVERIFY(page.swapHeaderFooterLeftRightCB->isChecked());
    QVERIFY(!page.headerAddHorizontalLineCB->isChecked());
    // Four rows for normal, pasted, header and footer text, and one for each of the nine heading
    // levels.
    QCOMPARE(page.fontListView->topLevelItemCount(), 13);
}

// Storing without a change must not emit anything, or pressing OK on an untouched dialog would
// make the listeners of both styles do work for nothing.
void tst_TextViewSettings::unchangedStoreSignalsNothing()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TViewSettingsDialog page(document.get(), nullptr);
    TOCSettingsDialog tocPage(document.get(), nullptr);
    // The counters are made after the pages, so that only what store() causes is counted.
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // names of the signals.
    SignalCounter textViewSignals(textViewStyle(document.get()));
    SignalCounter tocSignals(tocStyle(document.get()));
    page.store();
    tocPage.store();
    QCOMPARE(textViewSignals.emitted(), QStringList());
    QCOMPARE(tocSignals.emitted(), QStringList());

    // A change signals that property only.
    page.lineHeightSB->setValue(150);
    // The same counter serves again: the first store left it empty, so the one name in it now
    // comes from the line height.
    page.store();
    QCOMPARE(textViewSignals.emitted(), QStringList({ "textViewLineHeightChanged(int)" }));
}

// Each row puts a number into the style that the control cannot show and names the nearest one it
// can. The same number is expected back in the style after a store, so titles level 500 shows as
// 99 and is stored as 99.
void tst_TextViewSettings::outOfRangeValuesAreClamped_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");

    QTest::newRow("titles level 500") << "titles" << 500 << 99;
    QTest::newRow("titles level 0") << "titles" << 0 << 1;
    QTest::newRow("line height 10000") << "lineheight" << 10000 << 500;
    QTest::newRow("line height 20") << "lineheight" << 20 << 100;
    QTest::newRow("indent -5") << "indent" << -5 << 0;
    QTest::newRow("header start page 0") << "headerstart" << 0 << 1;
    QTest::newRow("footer start page 20000") << "footerstart" << 20000 << 9999;
    // The page-break combo lists only levels 1 and 2 for a new document, so a level above them
    // ends on the last entry.
    QTest::newRow("page-break level 5") << "pagebreak" << 5 << 2;
    QTest::newRow("page-break level 0") << "pagebreak" << 0 << 1;
}

void tst_TextViewSettings::outOfRangeValuesAreClamped()
{
    QFETCH(QString, property);
    QFETCH(int, stored);
    QFETCH(int, shown);
    const std::unique_ptr<DocumentObj> document = newDocument();
    TextViewStyle* style = textViewStyle(document.get());
    // Maps the row's property name to the control that shows it. A name that matches none of the
    // comparisons is taken as the page-break level, so a new property needs a branch here, in
    // storedValue and in the setters below.
    const auto shownValue = [&](const TViewSettingsDialog& page) {
        if (property == QLatin1String("titles"))
            return page.ideaTitlesMaxLevelSpinBox->value();
        if (property == QLatin1String("lineheight"))
            return page.lineHeightSB->value();
        if (property == QLatin1String("indent"))
            return page.paragraphIndentSB->value();
        if (property == QLatin1String("headerstart"))
            return page.headerStartPageSB->value();
        if (property == QLatin1String("footerstart"))
            return page.footerStartPageSB->value();
        return page.pageBreakLevelCB->currentData().toInt();
    };
    // Reads the style each time it is called, so it gives the number after the store and not the
    // one put in at the start.
    const auto storedValue = [&]() {
        if (property == QLatin1String("titles"))
            return style->ideaTitlesMaxLevel();
        if (property == QLatin1String("lineheight"))
            return style->textViewLineHeight();
        if (property == QLatin1String("indent"))
            return style->textViewParagraphIndent();
        if (property == QLatin1String("headerstart"))
            return style->headerStartPage();
        if (property == QLatin1String("footerstart"))
            return style->footerStartPage();
        return style->insertPageBreakLevel();
    };
    if (property == QLatin1String("titles"))
        style->setIdeaTitlesMaxLevel(stored);
    else if (property == QLatin1String("lineheight"))
        style->setTextViewLineHeight(stored);
    else if (property == QLatin1String("indent"))
        style->setTextViewParagraphIndent(stored);
    else if (property == QLatin1String("headerstart"))
        style->setHeaderStartPage(stored);
    else if (property == QLatin1String("footerstart"))
        style->setFooterStartPage(stored);
    else
        style->setInsertPageBreakLevel(stored);

    // The style has to be set before this line, because the page reads it while it is being made.
    TViewSettingsDialog page(document.get(), nullptr);
    QCOMPARE(shownValue(page), shown);
    page.store();
    QCOMPARE(storedValue(), shown);
}

// The label number level may not exceed the titles level. The test checks this rule at load, when
// the titles level is lowered by hand, and in the values stored.
void tst_TextViewSettings::labelNumberLevelFollowsTitlesLevel()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TextViewStyle* style = textViewStyle(document.get());
    style->setIdeaTitlesMaxLevel(3);
    style->setLabelNumbersMaxLevel(5);
    TViewSettingsDialog page(document.get(), nullptr);
    // The stored pair is titles 3 and labels 5, so the label box is capped at 3 and shows 3.
    QCOMPARE(page.labelNumberMaxLevelSpinBox->value(), 3);
    QCOMPARE(page.labelNumberMaxLevelSpinBox->maximum(), 3);
    QCOMPARE(page.ideaTitlesMaxLevelTypeLabel->text(), QStringLiteral("section"));
    page.ideaTitlesMaxLevelSpinBox->setValue(12);
    QCOMPARE(page.ideaTitlesMaxLevelTypeLabel->text(), QStringLiteral("subsection 6"));
    page.labelNumberMaxLevelSpinBox->setValue(5);
    // Lowering the titles level to 2 pulls the label level down with it, and its type name changes
    // from the old level's to "chapter", the name of level 2.
    page.ideaTitlesMaxLevelSpinBox->setValue(2);
    QCOMPARE(page.labelNumberMaxLevelSpinBox->value(), 2);
    QCOMPARE(page.labelNumberMaxLevelTypeLabel->text(), QStringLiteral("chapter"));
    page.store();
    QCOMPARE(style->ideaTitlesMaxLevel(), 2);
    QCOMPARE(style->labelNumbersMaxLevel(), 2);

    // Titles off: the whole group goes with them.
    page.includeIdeaTitlesCheckBox->click();
    QVERIFY(!page.ideaTitlesMaxLevelSpinBox->isEnabled());
    QVERIFY(!page.labelNumberMaxLevelSpinBox->isEnabled());
    QVERIFY(!page.ideaTitlesColorsButtonGroup->isEnabled());
}

// Covers the two calls that take settings from outside: loadFrom() fills the controls from another
// document, and storeTo() writes them to one. The page's own document changes only through
// store().
void tst_TextViewSettings::loadFromAndStoreToOtherSettings()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    const std::unique_ptr<DocumentObj> other = newDocument();
    TextViewStyle* otherStyle = textViewStyle(other.get());
    QFont heading(QStringLiteral("DejaVu Serif"), 31);
    heading.setItalic(true);
    otherStyle->setTextViewHeadingFont(0, heading);
    otherStyle->setTextViewHeadingColor(0, QColor(0x12, 0x34, 0x56));
    otherStyle->setTextViewTextColor(QColor(0x65, 0x43, 0x21));
    otherStyle->setHeaderLeft(QStringLiteral("%title%"));
    otherStyle->setIdeaTitlesMaxLevel(4);
    // The word before the comma stands for the complete-numbering box, "drop" for unticked and
    // "all" for ticked. The nine marks after it set the level combos.
    otherStyle->setTextViewHeadingStyle(QStringLiteral("drop,I.A.i.a.1.1.1.1.1"));
    otherStyle->setTextViewBackgroundColor(QColor(0xee, 0xee, 0xdd));
    otherStyle->setShowParagraphStructure(true);

    TViewSettingsDialog page(document.get(), nullptr);
    page.loadFrom(*other->documentSettings());
    QCOMPARE(page.headerLeftLE->text(), QStringLiteral("%title%"));
    QCOMPARE(page.ideaTitlesMaxLevelSpinBox->value(), 4);
    QVERIFY(!page.useEntireNumberCB->isChecked());
    QCOMPARE(page.presetStyleCB->currentText(), QStringLiteral("I.A.i.a.1.1.1.1.1. (american)"));
    QCOMPARE(pixelOf(page.backgroundColorTL), QColor(0xee, 0xee, 0xdd));
    QVERIFY(page.showParagraphStructureCB->isChecked());
    const QList<FontListItem*>& rows = page.fontListItems();
    // Element numbers count headings from 1 while the style counts from 0, so element 1 is the row
    // for textViewHeadingFont(0).
    const auto headingOne = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->element() == 1; });
    QVERIFY(headingOne != rows.end());
    QCOMPARE((*headingOne)->font(), heading);
    QCOMPARE((*headingOne)->color(), QColor(0x12, 0x34, 0x56));
    QCOMPARE((*headingOne)->text(3), QStringLiteral("Italic"));
    QCOMPARE(rows.first()->color(), QColor(0x65, 0x43, 0x21));
    // The properties group shows the current row again.
    QCOMPARE(page.itemSampleLineEdit->palette().color(QPalette::Inactive, QPalette::Text), QColor(0x65, 0x43, 0x21));

    // Storing into the page's own document takes all of it over.
    page.store();
    TextViewStyle* style = textViewStyle(document.get());
    QCOMPARE(style->textViewHeadingFont(0), heading);
    QCOMPARE(style->textViewHeadingStyle(), QStringLiteral("drop,I.A.i.a.1.1.1.1.1"));

    // storeTo other settings leaves the page's document alone.
    page.footerLeftLE->setText(QStringLiteral("elsewhere"));
    // Made after the store above, whose signals would otherwise be counted against storeTo().
    SignalCounter ownSignals(style);
    page.storeTo(*other->documentSettings());
    QCOMPARE(otherStyle->footerLeft(), QStringLiteral("elsewhere"));
    QCOMPARE(ownSignals.emitted(), QStringList());
}

void tst_TextViewSettings::storeWritesAllNineLevelNames()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TViewSettingsDialog page(document.get(), nullptr);
    page.lt2LE->setText(QStringLiteral("part"));
    // An emptied name must be stored as an empty string in its own place. Dropping it would move
    // the names of levels 6 to 9 up by one.
    page.lt5LE->clear();
    page.store();
    QStringList expected{ "document", "part", "section", "subsection 1", "", "subsection 3", "subsection 4",
                          "subsection 5", "subsection 6" };
    QCOMPARE(textViewStyle(document.get())->levelTypes(), expected);
}

void tst_TextViewSettings::pageBreakListOffersAllLevelsOnceNamesAreEdited()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    // Level 1 differs from the default 2 and from the entry picked below, so the last checks can
    // tell the loaded level from both.
    textViewStyle(document.get())->setInsertPageBreakLevel(1);
    TViewSettingsDialog page(document.get(), nullptr);
    QCOMPARE(page.pageBreakLevelCB->count(), 2);
    page.insertPageBreakCB->click();
    QVERIFY(page.pageBreakLevelCB->isEnabled());
    page.pageBreakLevelCB->setCurrentIndex(1);
    // Key events are sent because QLineEdit emits textEdited() only for editing by the user and
    // not for setText(). The letter goes to the end of "section", which gives the "sections"
    // checked below.
    QTest::keyClicks(page.lt3LE, QStringLiteral("s"));
    QCOMPARE(page.pageBreakLevelCB->count(), 9);
    QCOMPARE(page.pageBreakLevelCB->itemText(2), QStringLiteral("sections"));
    // Back at the loaded level, not at the one picked since.
    QCOMPARE(page.pageBreakLevelCB->currentData().toInt(), 1);
    page.store();
    QVERIFY(textViewStyle(document.get())->insertPageBreak());
    QCOMPARE(textViewStyle(document.get())->insertPageBreakLevel(), 1);
}

// The preset is an index into the preset combo, and the codes are the indexes expected in the nine
// level combos. The two numberings differ: upper Roman is preset 4 with code 4, but lower Roman is
// preset 5 with code 3. American traces as 4, 2, 3, 1 and zeros, stored as I.A.i.a.1.1.1.1.1.
void tst_TextViewSettings::presetsSetTheNineCombos_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("stored");

    QTest::newRow("american") << 1 << QList<int>{ 4, 2, 3, 1, 0, 0, 0, 0, 0 } << "drop,I.A.i.a.1.1.1.1.1";
    QTest::newRow("alpha") << 2 << QList<int>(9, 1) << "drop,a.a.a.a.a.a.a.a.a";
    QTest::newRow("ALPHA upper") << 3 << QList<int>(9, 2) << "drop,A.A.A.A.A.A.A.A.A";
    QTest::newRow("Roman upper") << 4 << QList<int>(9, 4) << "drop,I.I.I.I.I.I.I.I.I";
    QTest::newRow("Roman lower") << 5 << QList<int>(9, 3) << "drop,i.i.i.i.i.i.i.i.i";
}

void tst_TextViewSettings::presetsSetTheNineCombos()
{
    QFETCH(int, preset);
    QFETCH(QList<int>, codes);
    QFETCH(QString, stored);
    const std::unique_ptr<DocumentObj> document = newDocument();
    // A new document has complete numbering on. Starting from "drop" lets the test see whether a
    // preset ticks the box by mistake.
    textViewStyle(document.get())->setTextViewHeadingStyle(QStringLiteral("drop,1.1.1.1.1.1.1.1.1"));
    TViewSettingsDialog page(document.get(), nullptr);
    page.presetStyleCB->setCurrentIndex(preset);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by the
    // user, so the test sends it by hand. The index has to be set first, as it would be after a
    // real choice.
    emit page.presetStyleCB->activated(preset);
    QCOMPARE(comboIndexes(page), codes);
    // The complete-numbering box stays as it was.
    QVERIFY(!page.useEntireNumberCB->isChecked());
    page.store();
    QCOMPARE(textViewStyle(document.get())->textViewHeadingStyle(), stored);
}

// The preset combo and the level combos follow each other: a mix that matches no preset shows
// "custom", and going back to a known mix shows that preset again.
void tst_TextViewSettings::customAndDroppedNumbering()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    textViewStyle(document.get())->setTextViewHeadingStyle(QStringLiteral("drop,1.1.1.1.1.1.1.1.1"));
    TViewSettingsDialog page(document.get(), nullptr);
    QVERIFY(!page.useEntireNumberCB->isChecked());
    QCOMPARE(page.presetStyleCB->currentIndex(), 0);

    // Index 2 is A,B, so the levels read 1.A.1.1.1.1.1.1.1, which none of the presets has.
    page.h2CB->setCurrentIndex(2);
    emit page.h2CB->activated(2);
    QCOMPARE(page.presetStyleCB->currentText(), QStringLiteral("custom"));
    // "custom" applies nothing.
    emit page.presetStyleCB->activated(6);
    // Index 6 follows the presets 0 to 5. Had it been applied like one of them, level 2 would no
    // longer show A,B.
    QCOMPARE(page.h2CB->currentIndex(), 2);
    page.h2CB->setCurrentIndex(0);
    emit page.h2CB->activated(0);
    QCOMPARE(page.presetStyleCB->currentIndex(), 0);

    // Ticking the box changes only the word before the comma, from "drop" to "all"; the nine marks
    // stay.
    page.useEntireNumberCB->click();
    page.store();
    QCOMPARE(textViewStyle(document.get())->textViewHeadingStyle(), QStringLiteral("all,1.1.1.1.1.1.1.1.1"));
}

// Follows a font and a colour from the current row, through the columns and the sample, into the
// style. The rows are compared in full because other tests reach them by position, such as row 4
// for Heading 1.
void tst_TextViewSettings::fontRowsCarryFontsAndColours()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TextViewStyle* style = textViewStyle(document.get());
    TViewSettingsDialog page(document.get(), nullptr);
    QStringList names;
    for (const FontListItem* row : page.fontListItems())
        names << row->text(0);
    QCOMPARE(names, QStringList({ "Normal Text", "Pasted Text", "Header Text", "Footer Text", "Heading 1",
                                  "Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6", "Heading 7",
                                  "Heading 8", "Heading 9" }));
    QCOMPARE(page.currentFontListItem(), page.fontListItems().first());
    QCOMPARE(page.itemLineEdit->text(), QStringLiteral("Normal Text"));
    QVERIFY(page.itemLineEdit->isReadOnly());
    // The headings of a new style are bold, the body text plain.
    QCOMPARE(page.fontListItems().at(4)->text(3), QStringLiteral("Bold"));
    QCOMPARE(page.fontListItems().first()->text(3), QString());

    FontListItem* lastHeading = page.fontListItems().last();
    // setItemFont() and setItemColor() work on the current row. Without this line they would
    // change Normal Text, which is current after a load.
    page.fontListView->setCurrentItem(lastHeading);
    QCOMPARE(page.itemLineEdit->text(), QStringLiteral("Heading 9"));
    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 17);
    chosen.setUnderline(true);
    page.setItemFont(chosen);
    page.setItemColor(QColor(0, 0x80, 0));
    QCOMPARE(lastHeading->text(1), QStringLiteral("DejaVu Sans Mono"));
    // The size column is padded to four characters, so 17 has two spaces before it.
    QCOMPARE(lastHeading->text(2), QStringLiteral("  17"));
    QCOMPARE(lastHeading->text(3), QStringLiteral("Underlined"));
    QCOMPARE(pixelOf(page.itemColorTL), QColor(0, 0x80, 0));
    QCOMPARE(page.itemSampleLineEdit->palette().color(QPalette::Inactive, QPalette::Text), QColor(0, 0x80, 0));
    QCOMPARE(page.itemFontLE->text(), QStringLiteral("DejaVu Sans Mono,17pt,Underlined"));

    // Nothing reaches the style before the store; then index 8 does.
    QVERIFY(style->textViewHeadingFont(8) != chosen);
    page.store();
    QCOMPARE(style->textViewHeadingFont(8), chosen);
    QCOMPARE(style->textViewHeadingColor(8), QColor(0, 0x80, 0));
    // Index 7 is the heading just above the changed one. Its black shows that the colour went to
    // one level only.
    QCOMPARE(style->textViewHeadingColor(7), QColor(Qt::black));
}

// Three colours are set one after another, and the example must show them all at the end. Each
// update therefore has to keep the earlier ones: the selection colour is still in the style sheet
// after the background was set.
void tst_TextViewSettings::colourExampleShowsTheColours()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TViewSettingsDialog page(document.get(), nullptr);
    page.setFindBackgroundColor(QColor(0, 0xff, 0xff));
    page.setSelectionTextColor(QColor(0x11, 0x22, 0x33));
    page.setBackgroundColor(QColor(0xf0, 0xe0, 0xd0));
    const QList<QTextEdit::ExtraSelection> marks = page.textEditExampleTE->extraSelections();
    // One mark after several updates shows that the list of marks is replaced each time and does
    // not grow.
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().cursor.selectedText(), QStringLiteral("text found"));
    QCOMPARE(marks.first().format.background().color(), QColor(0, 0xff, 0xff));
    QVERIFY(marks.first().format.property(QTextFormat::FullWidthSelection).toBool());
    // The selected text is a real selection of the example's cursor, coloured by the style sheet,
    // while the found text is an extra selection with a format of its own.
    QCOMPARE(page.textEditExampleTE->textCursor().selectedText(), QStringLiteral("selected text"));
    QVERIFY(page.textEditExampleTE->styleSheet().contains(QStringLiteral("selection-color: #112233")));
    QVERIFY(page.textEditExampleTE->styleSheet().contains(QStringLiteral("background-color: #f0e0d0")));
    QVERIFY(page.styleSheet().contains(QStringLiteral("#f0e0d0")));
    QCOMPARE(pixelOf(page.backgroundColorTL), QColor(0xf0, 0xe0, 0xd0));
}

// Follows the marks on the example's first block through a colour change, the box switched off,
// and a style without colours. The marks are polled for with QTRY_VERIFY, which runs the event
// loop, so a highlighting pass that is queued also counts.
void tst_TextViewSettings::paragraphStructureExampleIsHighlighted()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TextViewStyle* style = textViewStyle(document.get());
    style->setShowParagraphStructure(true);
    TViewSettingsDialog page(document.get(), nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.exampleHighlighter());
    QVERIFY(page.paragraphStructureExampleTE->toPlainText().contains(QStringLiteral("This is the next topic sentence.")));
    // The block is kept for the whole test, so the test counts on the example's text staying in
    // place while only its marks are redone.
    const QTextBlock first = page.paragraphStructureExampleTE->document()->firstBlock();
    const QColor topic(0xf3, 0xc2, 0xc2);
    QTRY_VERIFY(blockHasBackground(first, topic));

    page.setTopicColor(QColor(0x20, 0x40, 0x60));
    QTRY_VERIFY(blockHasBackground(first, QColor(0x20, 0x40, 0x60)));

    // Unticking the box removes the marks and disables the choices.
    page.showParagraphStructureCB->click();
    QVERIFY(!page.paragraphStructureStyleCB->isEnabled());
    QVERIFY(!page.chooseTopicColorPB->isEnabled());
    QTRY_VERIFY(!blockHasBackground(first, QColor(0x20, 0x40, 0x60)));

    // The dash-dot underline has no colours.
    page.showParagraphStructureCB->click();
    // The box has been clicked twice by now and is on again, so the disabled buttons below come
    // from style 4 and not from the box.
    page.paragraphStructureStyleCB->setCurrentIndex(4);
    emit page.paragraphStructureStyleCB->activated(4);
    QVERIFY(!page.chooseTopicColorPB->isEnabled());
    QVERIFY(!page.topicColorTL->isEnabled());
    page.store();
    QCOMPARE(style->paragraphStructureStyle(), 4);
    // The topic colour is stored even though the chosen style does not use it, so it is still
    // there when a coloured style is picked later.
    QCOMPARE(style->paragraphStructureElementColor(0), QColor(0x20, 0x40, 0x60));
}

// Changes the same colour twice, once cancelled and once confirmed, and checks that the swatch
// follows at once while the style waits for OK.
void tst_TextViewSettings::brokenLinkColourWaitsForStore()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TextViewStyle* style = textViewStyle(document.get());
    {
        // The inner scope destroys the cancelled host and its page before the style is checked, so
        // a page that stored while being destroyed would be caught as well.
        TestHost host(document.get());
        auto* page = host.page<TViewSettingsDialog>();
        page->lineHeightSB->setValue(200);
        SignalCounter styleSignals(style);
        page->setBrokenLinkColor(QColor(0, 0, 0xaa));
        QCOMPARE(pixelOf(page->brokenLinkColorTL), QColor(0, 0, 0xaa));
        // Cancel: the dialog goes without a store.
        host.reject();
        QCOMPARE(styleSignals.emitted(), QStringList());
    }
    QCOMPARE(style->brokenLinkColor(), QColor(0xff, 0, 0));
    QCOMPARE(style->textViewLineHeight(), 100);

    TestHost host(document.get());
    auto* page = host.page<TViewSettingsDialog>();
    // An invalid colour is what a colour choice yields when nothing was picked. It must not keep
    // the valid colour set after it from being stored.
    page->setBrokenLinkColor(QColor());
    page->setBrokenLinkColor(QColor(0, 0, 0xaa));
    host.pressOk();
    QCOMPARE(style->brokenLinkColor(), QColor(0, 0, 0xaa));
}

// Both pages must stand a null document. Fonts and examples still have something to show, while
// the fields filled from a document's settings stay empty or unticked.
void tst_TextViewSettings::pageWithoutDocument()
{
    TViewSettingsDialog page(nullptr, nullptr);
    // Rows and examples from a new style; the working copy stays empty.
    QCOMPARE(page.fontListItems().size(), 13);
    QVERIFY(page.fontListItems().at(4)->font().bold());
    QVERIFY(!page.paragraphStructureExampleTE->toPlainText().isEmpty());
    QVERIFY(!page.includeIdeaTitlesCheckBox->isChecked());
    QVERIFY(page.lt1LE->text().isEmpty());
    QCOMPARE(page.pageBreakLevelCB->count(), 0);
    // The type name is shown in this form when there are no level names to take one from.
    QCOMPARE(page.ideaTitlesMaxLevelTypeLabel->text(), QStringLiteral("()"));
    page.load();
    // There is nothing to compare after this call: the test is that load() and store() return
    // without a document to work on.
    page.store();

    const std::unique_ptr<DocumentObj> other = newDocument();
    // loadFrom() works here because it reads the settings passed to it and not the page's own
    // document.
    page.loadFrom(*other->documentSettings());
    QVERIFY(page.includeIdeaTitlesCheckBox->isChecked());
    QCOMPARE(page.lt1LE->text(), QStringLiteral("document"));

    TOCSettingsDialog tocPage(nullptr, nullptr);
    QCOMPARE(tocPage.maxTOCLevelCB->count(), 0);
    QCOMPARE(tocPage.ideaTypeTOCTW->rowCount(), 6);
    tocPage.store();
}

// Each row names a help button by its object name, the title of the window it opens and the macros
// that window must mention. Macros listed in the help beyond these do not fail the test.
void tst_TextViewSettings::macroHelpListsTheMacros_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("macros");

    const QStringList inText{ "%leveltype%", "%fullid%", "%title%" };
    QTest::newRow("direct references") << "inTextDirectRefMacroHelpPB" << "In-Text Reference Macro" << inText;
    QTest::newRow("indirect references") << "inTextIndirectRefMacroHelpPB" << "In-Text Reference Macro" << inText;
    QTest::newRow("header and footer")
        << "helpHeaderFooterPB" << "Header/Footer Macros"
        << QStringList{ "%author%", "%title%", "%pageno%", "%nopages%", "%chapterid%", "%chaptertitle%" };
}

void tst_TextViewSettings::macroHelpListsTheMacros()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, macros);
    const std::unique_ptr<DocumentObj> document = newDocument();
    TViewSettingsDialog page(document.get(), nullptr);
    QString seenTitle;
    QString seenText;
    // The driver has to stand before the click. The help window is dealt with while click() is
    // still running, and closing it in the handler lets click() return.
    Test::ModalDriver driver({ [&](QWidget* dialog) {
        seenTitle = dialog->windowTitle();
        for (const QTextEdit* edit : dialog->findChildren<QTextEdit*>())
            seenText += edit->toPlainText();
        dialog->close();
    } });
    auto* help = page.findChild<QPushButton*>(button);
    QVERIFY(help);
    help->click();
    // Makes sure the handler ran; without it, a button that opens nothing would show up only as an
    // empty title. A second window would fail here too.
    QCOMPARE(driver.handledCount(), 1);
    QCOMPARE(seenTitle, title);
    for (const QString& macro : std::as_const(macros))
        QVERIFY2(seenText.contains(macro), qPrintable(macro));
}

// Runs the whole way from the settings page through the document's style to the text shown in an
// open window. The page and the window share one document, and nothing but the style connects
// them.
void tst_TextViewSettings::headingColourReachesTheTextView()
{
    DocumentObj* document = Test::TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Test::addSubIdea(plan, QStringLiteral("Read"));
    DocWindowMan::DocWindow* window = Test::TextWindowFixture::openWindow(document);
    TView::TextEditImpl* view = Test::TextWindowFixture::textViewOf(window);
    QVERIFY(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Wait for both blocks before anything is changed, because the checks below take them by
    // position: 0 is the central idea and 1 the idea below it.
    QTRY_COMPARE(view->orderedEditors().size(), 2);

    TestHost host(document);
    auto* page = host.page<TViewSettingsDialog>();
    host.showPage(page);
    page->tabWidget->setCurrentWidget(page->textStyleTabPage);
    const QList<FontListItem*>& rows = page->fontListItems();
    const auto headingTwo = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->element() == 2; });
    QVERIFY(headingTwo != rows.end());
    // The row has to be current before the colour is set, since setItemColor() acts on the current
    // row.
    page->fontListView->setCurrentItem(*headingTwo);
    page->setItemColor(QColor(0xc0, 0x30, 0x10));
    page->footerCentreLE->setText(QStringLiteral("Page %pageno% of %nopages%"));
    host.pressOk();

    // The sub-idea is a level 2 heading; the central idea keeps its colour.
    const auto titleColour = [](TView::IdeaEditor* editor) {
        // A block without a title editor gives an invalid colour, which equals neither expected
        // one, so the polling below goes on.
        if (!editor->titleEditor())
            return QColor();
        QTextCursor cursor(editor->titleEditor()->textEdit()->document());
        // charFormat() describes the character before the cursor, so the cursor is moved past the
        // first letter to read that letter's format.
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().foreground().color();
    };
    QTRY_COMPARE(titleColour(view->orderedEditors().at(1)), QColor(0xc0, 0x30, 0x10));
    // A single look is enough here because the line above has already waited for the new colour to
    // arrive in the view.
    QCOMPARE(titleColour(view->orderedEditors().at(0)), QColor(Qt::black));
    QCOMPARE(textViewStyle(document)->footerCentre(), QStringLiteral("Page %pageno% of %nopages%"));
}

// Titles and numbers show in their level's heading font, drawn at its
// size, also after the style's heading font changes.
void tst_TextViewSettings::headingFontReachesTheTextView()
{
    DocumentObj* document = Test::TextWindowFixture::newDocument();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    TView::TextEditImpl* view = Test::TextWindowFixture::showTextView(document);
    QVERIFY(view);
    QTRY_COMPARE(view->orderedEditors().size(), 2);
    TView::IdeaEditor* block = view->findEditor(read->id());
    // The order matters: ensureParts() comes before the title and the number are asked for, and
    // the chain stops at the first part that is null.
    QVERIFY(block && block->ensureParts() && block->titleEditor() && block->headingIdView());
    QTextEdit* title = block->titleEditor()->textEdit();
    QTextEdit* number = block->headingIdView()->textEdit();
    // Checks the font the edit really resolved to and then the height of the laid out first line.
    // A font set on the widget but not taken over by its document would pass the first two tests
    // and fail on the height.
    const auto showsFont = [&](QTextEdit* edit, const QFont& wanted) {
        const QFontInfo shown(edit->font());
        const qreal lineHeight = edit->document()->documentLayout()->blockBoundingRect(
            edit->document()->firstBlock()).height();
        return shown.pointSize() == wanted.pointSize() && shown.bold() == (wanted.weight() > QFont::Medium)
            && lineHeight >= QFontMetrics(wanted).height();
    };
    TextViewStyle* style = textViewStyle(document);
    const QFont heading = read->textViewHeadingFont(0);
    // If the heading font were no larger than the application's font, an edit that was never given
    // a heading font could pass the checks below.
    QVERIFY(heading.pointSize() > QApplication::font().pointSize());
    QTRY_VERIFY(showsFont(title, heading));
    QTRY_VERIFY(showsFont(number, heading));

    // Levels count from 1 and the style's heading fonts from 0. "Read" is at level 2, so its font
    // is at index 1.
    const int level = read->level(0) - 1;
    QFont larger = style->textViewHeadingFont(level);
    larger.setPointSize(larger.pointSize() * 2);
    // Size and weight both change, the size doubled and the weight turned round, so an edit still
    // showing the old font cannot pass.
    larger.setWeight(larger.weight() > QFont::Medium ? QFont::Normal : QFont::Bold);
    style->setTextViewHeadingFont(level, larger);
    // The idea must give the new font at once; only the view is given time to follow.
    QCOMPARE(read->textViewHeadingFont(0).pointSize(), larger.pointSize());
    QTRY_VERIFY(showsFont(title, larger));
    QTRY_VERIFY(showsFont(number, larger));
}

// Titles in idea colours follow the map's colours; a block gone since is
// not told.
void tst_TextViewSettings::mapColoursReachTheTextView()
{
    DocumentObj* document = Test::TextWindowFixture::newDocument();
    TextViewStyle* style = textViewStyle(document);
    // With these two flags set the title's background takes the idea's fill colour, which is the
    // colour this test watches.
    style->setIdeaTitlesUseColor(true);
    style->setIdeaTitlesUseFillColor(true);
    Document::IdeaMapStyle* mapStyle = document->documentSettings()->ideaMapStyle();
    Document::IdeaNode* plan = Test::addIdea(document, QStringLiteral("Plan"));
    Document::IdeaNode* read = Test::addSubIdea(plan, QStringLiteral("Read"));
    Document::IdeaNode* notes = Test::addSubIdea(read, QStringLiteral("Notes"));
    DocWindowMan::DocWindow* window = Test::TextWindowFixture::openWindow(document);
    TView::TextEditImpl* view = Test::TextWindowFixture::textViewOf(window);
    QVERIFY(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(view->orderedEditors().size(), 3);
    // Looks the block up anew on each call and holds no pointer to it, so it stays usable if the
    // view replaces the block. Without a block or a title it gives an invalid colour, and the
    // polling tries again.
    const auto background = [view, read] {
        TView::IdeaEditor* editor = view->findEditor(read->id());
        if (!editor || !editor->titleEditor())
            return QColor();
        return editor->titleEditor()->textEdit()->palette().color(QPalette::Active, QPalette::Base);
    };
    QTRY_COMPARE(background(), read->effectiveFillColor(0));
    const QColor before = background();

    // The new palette has the old length but the same colour in every place, so the fill changes
    // whichever entry the idea takes.
    mapStyle->setIdeaFillColorPalette(QList<QColor>(mapStyle->ideaFillColorPalette().size(), QColor(0x12, 0x9a, 0x56)));
    // Guards the next check: if the effective colour had not changed, the old background would
    // match it and prove nothing.
    QVERIFY(read->effectiveFillColor(0) != before);
    QTRY_COMPARE(background(), read->effectiveFillColor(0));

    {
        // The handle keeps one operation open over both deletions, and the closing brace ends it
        // before the view is checked.
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("delete"));
        // The link is reached through the idea, so it has to be deleted while the idea still
        // exists.
        Document::deleteLayeredNode(notes->upLink(0));
        Document::deleteLayeredNode(notes);
    }
    QTRY_COMPARE(view->orderedEditors().size(), 2);
    // Deferred deletions are carried out now, so that the removed block is really gone when the
    // palette changes again. Only then does the change test that the block is no longer told.
    Test::TextWindowFixture::flushDeletes();
    mapStyle->setIdeaFillColorPalette(QList<QColor>(mapStyle->ideaFillColorPalette().size(), QColor(0x30, 0x40, 0x50)));
    QTRY_COMPARE(background(), read->effectiveFillColor(0));
}

void tst_TextViewSettings::tocNewDocumentShowsDefaults()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    TOCSettingsDialog page(document.get(), nullptr);
    QCOMPARE(page.ideaTypeTOCTW->rowCount(), 6);
    QStringList kinds;
    // The rows show the new style's flags, whatever kinds it lists.
    const TOCStyle* style = tocStyle(document.get());
    for (int row = 0; row < page.ideaTypeTOCTW->rowCount(); ++row) {
        kinds << page.ideaTypeTOCTW->item(row, 0)->text();
        // The first column carries the kind of the row as user data. Column 1 is the box for the
        // label and column 2 the box for being listed in the contents.
        const auto kind = Document::IdeaNodeTypes::IdeaNodeType(page.ideaTypeTOCTW->item(row, 0)->data(Qt::UserRole).toInt());
        const auto state = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
        QCOMPARE(page.ideaTypeTOCTW->item(row, 1)->checkState(), state(style->ideaTypeUsesLabel(kind)));
        QCOMPARE(page.ideaTypeTOCTW->item(row, 2)->checkState(), state(style->includeIdeaTypeInTOC(kind)));
    }
    // The loop compares the boxes only with the style, so it would accept any defaults. These two
    // lines fix the expected ones: Text is listed, Hyperlink is not.
    QCOMPARE(page.ideaTypeTOCTW->item(0, 2)->checkState(), Qt::Checked);
    QCOMPARE(page.ideaTypeTOCTW->item(1, 2)->checkState(), Qt::Unchecked);
    QCOMPARE(kinds, QStringList({ "Text", "Hyperlink", "Table of Contents", "Reference List", "List of Tables",
                                  "List of Images" }));
    // The contents levels count from 0, unlike the page-break levels on the other page, so this
    // fourth name stands for the stored level 3.
    QCOMPARE(page.maxTOCLevelCB->currentText(), QStringLiteral("subsection 1"));
    QCOMPARE(page.showWordCountMaxLevelCB->currentText(), QStringLiteral("chapter"));
    QVERIFY(page.useFullLabelNumberInTOCCB->isChecked());
    QVERIFY(page.dropTrailingDotInTOCCB->isChecked());
    QVERIFY(!page.indentTOCLevelCB->isChecked());
    QCOMPARE(page.labelNumberWidthSB->value(), 10);
    QCOMPARE(page.titleWidthSB->value(), 80);
    QCOMPARE(page.pageNumberWidthSB->value(), 10);
    QVERIFY(page.columWidthGB->isEnabled());
    // Indenting by level replaces the fixed columns, so the group with the three widths is
    // expected to go disabled.
    page.indentTOCLevelCB->click();
    QVERIFY(!page.columWidthGB->isEnabled());
}

// Changes one flag in each box column, a word count level and a width, and checks them in the
// style together with numbers that were out of range before the page was made.
void tst_TextViewSettings::tocKindsAndWidthsAreStored()
{
    using Document::IdeaNodeTypes::IdeaNodeType;
    const std::unique_ptr<DocumentObj> document = newDocument();
    TOCStyle* style = tocStyle(document.get());
    // Captioned kinds have no row: their flags stay as read.
    style->setIncludeIdeaTypeInTOC(IdeaNodeType::Table, true);
    style->setMaxTOCLevel(500);
    style->setTitleColumnWidthInTOC(300);
    TOCSettingsDialog page(document.get(), nullptr);
    // The last of the nine levels is 8, so the 500 in the style ends there, and store() writes the
    // 8 back.
    QCOMPARE(page.maxTOCLevelCB->currentData().toInt(), 8);
    QCOMPARE(page.titleWidthSB->value(), 90);
    page.ideaTypeTOCTW->item(1, 2)->setCheckState(Qt::Checked);
    page.ideaTypeTOCTW->item(0, 1)->setCheckState(Qt::Unchecked);
    page.showWordCountMaxLevelCB->setCurrentIndex(3);
    // With the title column at 90, the 50 asked for here does not stay: the style is expected to
    // hold 10 after the store.
    page.pageNumberWidthSB->setValue(50);
    page.store();
    QVERIFY(style->includeIdeaTypeInTOC(IdeaNodeType::Hyperlink));
    QVERIFY(!style->ideaTypeUsesLabel(IdeaNodeType::Text));
    // Table has no row on the page, so a store that rebuilt the flags from the rows alone would
    // lose this one.
    QVERIFY(style->includeIdeaTypeInTOC(IdeaNodeType::Table));
    QCOMPARE(style->showWordCountMaxLevel(), 3);
    QCOMPARE(style->maxTOCLevel(), 8);
    QCOMPARE(style->titleColumnWidthInTOC(), 90);
    QCOMPARE(style->pageNumberColumnWidthInTOC(), 10);
}

void tst_TextViewSettings::tocLevelCombosFollowTheLevelNames()
{
    const std::unique_ptr<DocumentObj> document = newDocument();
    // Only three names for nine levels: the contents page has to make up the other six as "Level
    // 4" to "Level 9".
    textViewStyle(document.get())->setLevelTypes({ "book", "part", "chapter" });
    TestHost host(document.get());
    auto* tocPage = host.page<TOCSettingsDialog>();
    QCOMPARE(comboTexts(tocPage->maxTOCLevelCB),
             QStringList({ "book", "part", "chapter", "Level 4", "Level 5", "Level 6", "Level 7", "Level 8",
                           "Level 9" }));
    QCOMPARE(tocPage->maxTOCLevelCB->currentText(), QStringLiteral("Level 4"));

    // Names edited on the text view page relabel the combos on store.
    auto* page = host.page<TViewSettingsDialog>();
    page->lt2LE->setText(QStringLiteral("volume"));
    // The text view page is stored first, so the new name is in the style by the time the contents
    // page is checked. Both pages are still alive after OK because the host stands until the end
    // of the test.
    host.pressOk();
    QCOMPARE(tocPage->maxTOCLevelCB->itemText(1), QStringLiteral("volume"));
    // Relabelling must not move the choice: the combo still stands on level 3, the fourth entry.
    QCOMPARE(tocPage->maxTOCLevelCB->currentData().toInt(), 3);
}

ORBEL_TEST_MAIN(tst_TextViewSettings)
#include "tst_textviewsettings.moc"
