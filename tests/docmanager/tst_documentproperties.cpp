// The document properties dialog over real windows' documents: what the
// pages show, one undo step per changed field in its order, fields left
// alone never rewritten, the autosave question, and the password gate.
#include "app/appenv.h"
#include "core/options/generalvariables.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/properties/documentpropertiesdialog.h"
#include "docmanager/properties/documentpropertieswidget.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "docmanager/properties/ideawordcountmodel.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/node/destroyednodes.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

using Orbel::DocMan::DocumentPropertiesDialog;
using Orbel::DocMan::DocumentPropertiesWidget;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::Document::createIdeaUndoable;
using Orbel::UIUtil::Vec2D;
namespace IdeaNodeTypes = Orbel::Document::IdeaNodeTypes;
using Orbel::Test::DocManagerServices;
using Orbel::Test::ModalDriver;

namespace {

// The texts of the undo steps after the first "skip".
QStringList stepsSince(const DocumentObj* doc, int skip)
{
    // The argument skip is the count of commands taken before the dialog acted, so the list holds
    // just what the dialog recorded, oldest first. With nothing recorded it is empty.
    QStringList texts;
    const auto* stack = doc->undoStack();
    for (int i = skip; i < stack->count(); ++i)
        texts.append(stack->command(i)->text());
    return texts;
}

QStringList tabTexts(const QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

void clickButton(DocumentPropertiesDialog& dialog, QDialogButtonBox::StandardButton which)
{
    // click() goes through the button's own signals as a user's click does, and does nothing on a
    // disabled button.
    dialog.buttonBox()->button(which)->click();
}

} // namespace

class TestDocumentProperties : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loading();
    void untitledHasNoFilePage();
    void applyRecordsOneStepPerChangedField();
    void untouchedFieldsAreNotRewritten_data();
    void untouchedFieldsAreNotRewritten();
    void autosaveQuestion_data();
    void autosaveQuestion();
    void passwordGate_data();
    void passwordGate();
    void wordCounts();
    void sectionNumbers_data();
    void sectionNumbers();
    void editingTheRequiredWordCount();
    void rowsOfDestroyedIdeasKeepTheirHeadingAlone();
    void sharesOfTreesWithTheSameCounts();
    void wordCountColumnsFitTheirRows_data();
    void wordCountColumnsFitTheirRows();
    void childrenLinkedHeldShowAsLinkedOneByOne();
    void wordCountRowsOfAGeneratedMap();
    void wordCountTreeLooksAsAPlainModelShowsIt_data();
    void wordCountTreeLooksAsAPlainModelShowsIt();
    void languageBoxIsSizedToItsNames();

private:
    DocWindow* savedWindow(const QString& name = QStringLiteral("plan.vlod"));

    std::unique_ptr<DocManagerServices> m_services;
};

void TestDocumentProperties::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    // Off, every Apply with a document that autosaves asks about it.
    Orbel::OrbelBase::AppEnv::Instance()->setAutoSaveFiles(true);
}

void TestDocumentProperties::cleanup()
{
    // Dialogs still open, also after a failed check, go before the services, so that none outlives
    // the document it shows. topLevelWidgets() returns a copy of the list, so deleting inside the
    // loop does not disturb it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(widget))
            delete widget;
    }
    m_services.reset();
}

// Writes a native file into the documents folder and opens it, so that the document has a name and
// its dialog a File page. Null when the file could not be written, which callers have to check
// before they use the window.
DocWindow* TestDocumentProperties::savedWindow(const QString& name)
{
    const QString path = QDir(m_services->documentsFolder()).filePath(name);
    if (!Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(4)))
        return nullptr;
    return Orbel::Test::fileWindow(m_services->manager(), path);
}

void TestDocumentProperties::loading()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // The fields are set before the dialog is made, since its pages are expected to be filled once
    // it is constructed.
    doc->setAuthor(QStringLiteral("Ada"));
    doc->setNotes(QStringLiteral("<html><body><p>Plain <b>bold</b></p><script>alert(1)</script></body></html>"));
    doc->setTags({ QStringLiteral("one"), QStringLiteral("two") });
    doc->setLanguage(QStringLiteral("de-CH"));
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = dialog.propertiesWidget();
    QCOMPARE(dialog.windowTitle(),
             QStringLiteral("%1 Document Properties").arg(Orbel::OrbelBase::AppEnv::Instance()->productName()));
    QCOMPARE(tabTexts(w->tabWidget),
             (QStringList{ "Summary", "File", "Style Description", "Statistics", "W&ord Count", "Autosave",
                           "Embedded Files" }));
    QCOMPARE(w->tabWidget->currentWidget(), w->SummaryTab);
    QCOMPARE(w->authorLineEdit->text(), QStringLiteral("Ada"));
    // The list of tags is joined with semicolons into one line, which
    // applyRecordsOneStepPerChangedField() has taken apart again.
    QCOMPARE(w->tagsLineEdit->text(), QStringLiteral("one;two"));
    QCOMPARE(w->languageComboBox->currentData().toString(), QStringLiteral("de-CH"));
    // Rich notes shown formatted, without what would run.
    QVERIFY(w->notesTextEdit->toHtml().contains(QStringLiteral("font-weight")));
    QVERIFY(!w->notesTextEdit->toPlainText().contains(QStringLiteral("alert")));
    QCOMPARE(w->baseNameLineEdit->text(), QStringLiteral("plan"));
    QCOMPARE(w->noIdeasTextLabel->text(), QString::number(doc->ideaCount()));
    // Never autosaved: the time is empty.
    QVERIFY2(w->autoSaveInfoLabel->text().startsWith(QStringLiteral("Last Autosave  Autosave version")),
             qPrintable(w->autoSaveInfoLabel->text()));
    QVERIFY(w->languageComboBox->count() > 100);
}

void TestDocumentProperties::untitledHasNoFilePage()
{
    DocWindow* window = Orbel::Test::blankWindow(m_services->manager());
    QVERIFY(window);
    DocumentPropertiesDialog dialog(Orbel::Test::documentOf(window), window);
    // The page is absent and not merely disabled, so its index is -1.
    QCOMPARE(dialog.propertiesWidget()->tabWidget->indexOf(dialog.propertiesWidget()->FileTab), -1);
}

void TestDocumentProperties::applyRecordsOneStepPerChangedField()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const int before = doc->undoStack()->count();
    const QString languageBefore = doc->language();
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* w = dialog.propertiesWidget();
    const int swiss = w->languageComboBox->findData(QStringLiteral("de-CH"));
    QVERIFY(swiss >= 0);
    // The fields are filled in another order than the steps expected below, language first and
    // author later, so the order of the undo steps is shown to be the dialog's own and not that of
    // the edits.
    w->languageComboBox->setCurrentIndex(swiss);
    // Split at the semicolons, this gives a, b and c with its leading space: the empty item is
    // dropped and spaces are kept.
    w->tagsLineEdit->setText(QStringLiteral("a;;b; c"));
    w->authorLineEdit->setText(QStringLiteral("Grace"));
    // Typed, as the user does.
    w->notesTextEdit->selectAll();
    w->notesTextEdit->textCursor().insertText(QStringLiteral("New notes"));
    // Past the end of the spin box's range: setValue() cuts it to the maximum, and the document
    // gets 99.
    w->prioritySpinBox->setValue(150);
    clickButton(dialog, QDialogButtonBox::Apply);
    QCOMPARE(stepsSince(doc, before),
             (QStringList{ "change document author", "change document notes", "change document tags",
                           "change document priority", "change document language" }));
    QCOMPARE(doc->tags(), (QStringList{ "a", "b", " c" }));
    QCOMPARE(doc->priority(), 99);
    // A second Apply without changes writes nothing more.
    clickButton(dialog, QDialogButtonBox::Apply);
    // The count stays at the five steps of the first Apply. The undo then takes back the last of
    // them, the language.
    QCOMPARE(doc->undoStack()->count(), before + 5);
    doc->undoStack()->undo();
    QCOMPARE(doc->language(), languageBefore);
}

void TestDocumentProperties::untouchedFieldsAreNotRewritten_data()
{
    // Each row holds a value that would not survive being shown and read back. QTextEdit rewrites
    // HTML in its own form, an unknown language has no name to be listed under, the tags a and an
    // empty one lose the empty one when joined and split, and the tag a;b would come back as the
    // two tags a and b.
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("rich notes") << "<html><body><p>Rich <i>notes</i></p></body></html>" << "" << QStringList();
    QTest::newRow("unknown language") << "" << "xx-unknown" << QStringList();
    QTest::newRow("tags with an empty item") << "" << "" << QStringList{ "a", "" };
    QTest::newRow("tag with a separator") << "" << "" << QStringList{ "a;b" };
}

void TestDocumentProperties::untouchedFieldsAreNotRewritten()
{
    QFETCH(QString, notes);
    QFETCH(QString, language);
    QFETCH(QStringList, tags);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    doc->setNotes(notes);
    doc->setLanguage(language);
    doc->setTags(tags);
    // Counted after the setters, so that steps they may record are not taken for the dialog's.
    const int before = doc->undoStack()->count();
    DocumentPropertiesDialog dialog(doc, window);
    // Nothing was edited, so a dialog that wrote back whatever its fields show, instead of only
    // what was changed in them, would record steps here.
    clickButton(dialog, QDialogButtonBox::Ok);
    QCOMPARE(stepsSince(doc, before), QStringList());
    QCOMPARE(doc->notes(), notes);
    QCOMPARE(doc->language(), language);
    QCOMPARE(doc->tags(), tags);
}

void TestDocumentProperties::autosaveQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes") << QMessageBox::Yes;
    QTest::newRow("No") << QMessageBox::No;
}

void TestDocumentProperties::autosaveQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    // Autosave is off both for the program and for this document; checking the box for the
    // document alone raises the question.
    env->setAutoSaveFiles(false);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    doc->setAutoSaveEnabled(false);
    DocumentPropertiesDialog dialog(doc, window);
    dialog.propertiesWidget()->autoSaveEnabledCheckBox->setChecked(true);
    // In place before the click, because the question is answered inside it.
    ModalDriver driver({ ModalDriver::click(answer) });
    clickButton(dialog, QDialogButtonBox::Apply);
    QCOMPARE(driver.handledCount(), 1);
    QVERIFY(driver.texts().join(' ').contains(QStringLiteral("Enable Autosave?")));
    // The document's own setting is applied whatever the answer; only the program-wide one depends
    // on Yes.
    QVERIFY(doc->autoSaveEnabled());
    QCOMPARE(env->autoSaveFiles(), answer == QMessageBox::Yes);
}

void TestDocumentProperties::passwordGate_data()
{
    QTest::addColumn<QString>("entry"); // empty: the prompt is cancelled
    QTest::addColumn<bool>("opens");
    QTest::newRow("right password") << "secret" << true;
    QTest::newRow("cancelled") << "" << false;
}

void TestDocumentProperties::passwordGate()
{
    QFETCH(QString, entry);
    QFETCH(bool, opens);
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    env->setPassword(QStringLiteral("secret"));
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(
        Orbel::OptionsUI::GeneralVariables::protectFileProperties, 0, true);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    {
        // Gone before the properties dialog would meet it.
        ModalDriver driver({ entry.isEmpty() ? ModalDriver::reject() : ModalDriver::enterText(entry) });
        Orbel::Test::documentManagerOf(window)->editDocumentProperties();
        QCOMPARE(driver.handledCount(), 1);
    }
    // The dialog is looked up as a child of the window after the command has returned, so it opens
    // without blocking. After a cancelled prompt there must be none.
    DocumentPropertiesDialog* shown = window->findChild<DocumentPropertiesDialog*>();
    QCOMPARE(shown != nullptr, opens);
    if (shown)
        shown->close();
}

namespace {

// A central idea with two sections, the first with a sub-section, and a
// picture idea (with a text idea below it) that the tree leaves out.
struct WordTree
{
    // All null until the whole tree stands. makeWordTree() returns this empty state when any link
    // fails, so testing central is enough for the callers.
    IdeaNode* central = nullptr;
    IdeaNode* first = nullptr;
    IdeaNode* second = nullptr;
    IdeaNode* deeper = nullptr;
};

bool link(IdeaNode* parent, IdeaNode* child)
{
    // The link node is made in the node that holds the parent idea, beside it, and then joined
    // from parent to child. Either step may fail and gives false, which the callers check.
    LinkNode* made = LinkNode::createLink(parent->parentNode());
    return made && LinkNode::connectLink(made, 0, parent, child, parent);
}

WordTree makeWordTree(DocumentObj* doc)
{
    WordTree tree;
    // The indexes below follow this list. The result hangs together as Essay with the sections One
    // two three, holding Five six, and Four, and last the picture with Hidden words here below it.
    // Essay thus has three children but shows two rows.
    const QList<IdeaNode*> ideas = Orbel::Test::addIdeas(
        doc, { QStringLiteral("Essay"), QStringLiteral("One two three"), QStringLiteral("Four"),
               QStringLiteral("Five six"), QStringLiteral("Hidden words here") });
    tree.central = ideas.at(0);
    tree.first = ideas.at(1);
    tree.second = ideas.at(2);
    tree.deeper = ideas.at(3);
    IdeaNode* picture = createIdeaUndoable(IdeaNodeTypes::Image, doc->documentNode(), 0, Vec2D(400, 400));
    if (!link(tree.central, tree.first) || !link(tree.central, tree.second) || !link(tree.first, tree.deeper)
        || !picture || !link(tree.central, picture) || !link(picture, ideas.at(4)))
        return {};
    return tree;
}

// The children linked below the parent as link() links them, with the
// renumbering held until the last: linked one by one, each link renumbers
// every sibling before it again, and a thousand children took most of a
// minute under the sanitizers. Below an idea whose children sort by place
// the tree ends as linking them one by one leaves it.
bool linkAll(IdeaNode* parent, const QList<IdeaNode*>& children)
{
    // Named, so that the hold lasts until the function returns; an unnamed temporary would end on
    // this line and hold nothing. all_of() stops at the first link that fails, and the function
    // then gives false.
    const Orbel::Document::HoldNeighbourSequence held(parent->document());
    return std::all_of(children.cbegin(), children.cend(), [parent](IdeaNode* child) { return link(parent, child); });
}

// What a tree's ideas hold that the word counts show: each idea's title,
// numbers and counts, in the order of the ideas given.
QStringList ideaStates(const QList<IdeaNode*>& ideas)
{
    // One line per idea, so a failed comparison names the idea and shows which number differs.
    QStringList states;
    for (const IdeaNode* idea : ideas) {
        states << QStringLiteral("%1 central %2 level %3 priority %4 heading %5 words %6 of %7")
                      .arg(idea->title())
                      .arg(int(idea->isCentral(0)))
                      .arg(idea->level(0))
                      .arg(idea->priority(0))
                      .arg(idea->headingId(0).toString())
                      .arg(idea->wordCount())
                      .arg(idea->subtreeWordCount(0));
    }
    return states;
}

QModelIndex topRow(const QTreeView* tree, const QString& title)
{
    const QAbstractItemModel* model = tree->model();
    // Only top rows are searched and the first match wins. Without one the index is invalid, which
    // has to be tested before rowsBelow() is called on it.
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->index(i, 0).data().toString() == title)
            return model->index(i, 0);
    }
    return QModelIndex();
}

QString text(const QModelIndex& row, int column)
{
    // Any column's index will do, as the row's sibling in the wanted column is read.
    return row.siblingAtColumn(column).data().toString();
}

// The rows from the index down, depth first, the index's own first.
QModelIndexList rowsBelow(const QModelIndex& top)
{
    // The index has to be valid: an invalid one has no model to ask. Each child is followed by its
    // own rows before the next child, the order in which an expanded tree shows them.
    QModelIndexList rows{ top };
    for (int i = 0; i < top.model()->rowCount(top); ++i)
        rows << rowsBelow(top.model()->index(i, 0, top));
    return rows;
}

QStringList rowTitles(const QTreeView* tree)
{
    QStringList titles;
    for (int i = 0; i < tree->model()->rowCount(); ++i) {
        for (const QModelIndex& row : rowsBelow(tree->model()->index(i, 0)))
            titles.append(text(row, 0));
    }
    return titles;
}

// Every cell's shown text, row by row, depth first.
QStringList shownCells(const QTreeView* view)
{
    QStringList cells;
    const QAbstractItemModel* model = view->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        for (const QModelIndex& row : rowsBelow(model->index(i, 0))) {
            QStringList columns;
            // Cells are joined with a bar into one string per row, so two pages can be compared as
            // lists and a single row can be taken out, as
            // rowsOfDestroyedIdeasKeepTheirHeadingAlone() does.
            for (int column = 0; column < model->columnCount(); ++column)
                columns << text(row, column);
            cells << columns.join(QLatin1Char('|'));
        }
    }
    return cells;
}

} // namespace

void TestDocumentProperties::wordCounts()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const WordTree tree = makeWordTree(doc);
    QVERIFY(tree.central);
    DocumentPropertiesDialog dialog(doc, window);
    QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    const QModelIndex centralRow = topRow(view, QStringLiteral("Essay"));
    QVERIFY(centralRow.isValid());
    QCOMPARE(view->model()->rowCount(centralRow), 2); // the picture and what hangs below it are left out
    // The first section was linked first and so is row 0. Its text begins with a section number,
    // hence endsWith().
    const QModelIndex firstRow = view->model()->index(0, 0, centralRow);
    QVERIFY(text(firstRow, 0).endsWith(QStringLiteral(" One two three")));
    QCOMPARE(view->model()->rowCount(firstRow), 1);
    QVERIFY(view->isExpanded(firstRow));

    // Taken from the ideas and not written as numbers, so the test holds whatever rule counts the
    // words. With 5 of 8 words the cell would read 5, a tab and (62.50%). The cast to double keeps
    // the division from being cut to 0.
    const int total = tree.central->subtreeWordCount(0);
    const int firstWords = tree.first->subtreeWordCount(0);
    QVERIFY(total > 0 && firstWords > 0);
    QCOMPARE(text(firstRow, 1), QStringLiteral("%1\t(%2%)")
                                    .arg(firstWords)
                                    .arg(QString::number(double(firstWords) / total * 100, 'f', 2)));
    // No required count: the share column stays empty everywhere.
    QCOMPARE(text(centralRow, 3), QString());
    QCOMPARE(text(firstRow, 3), QString());
    QStringList below;
    // The whole tree is searched, since an idea left below the hidden picture could turn up under
    // another section.
    for (const QModelIndex& row : rowsBelow(centralRow))
        below.append(text(row, 0));
    QVERIFY(!below.join(' ').contains(QStringLiteral("Hidden words")));

    // Another layer shows that layer's trees: none here.
    if (doc->documentNode()->layerCount() > 1) {
        dialog.propertiesWidget()->layerCB->setCurrentIndex(1);
        QVERIFY(!rowTitles(view).contains(QStringLiteral("Essay")));
    }
}

// Each section shows the number its idea's own heading number gives, on a
// tree with a picture among the sections (no number of its own), deeper
// levels and one idea whose number is stored rather than worked out.
void TestDocumentProperties::sectionNumbers_data()
{
    QTest::addColumn<QString>("headingStyle");
    // The default row leaves the document's heading style untouched; the other two set it before
    // the tree is built.
    QTest::newRow("default") << QString();
    QTest::newRow("every level, mixed kinds") << QStringLiteral("all,I.a.i.A.1.1.1.1.1");
    QTest::newRow("last level only") << QStringLiteral("drop,A.a.i.1.1.1.1.1.1");
}

void TestDocumentProperties::sectionNumbers()
{
    QFETCH(QString, headingStyle);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    if (!headingStyle.isEmpty())
        doc->documentSettings()->textViewStyle()->setTextViewHeadingStyle(headingStyle);
    const WordTree tree = makeWordTree(doc);
    QVERIFY(tree.central);
    const QList<IdeaNode*> more = Orbel::Test::addIdeas(
        doc, { QStringLiteral("After the picture"), QStringLiteral("Deep one"), QStringLiteral("Deep two"),
               QStringLiteral("Deepest") });
    // One section follows the picture, whose place must not upset the numbering, and three lie
    // deeper, so levels one to four below Essay are covered.
    QVERIFY(link(tree.central, more.at(0)) && link(tree.deeper, more.at(1)) && link(tree.deeper, more.at(2))
            && link(more.at(2), more.at(3)));
    tree.second->updateHeadingId(0);

    DocumentPropertiesDialog dialog(doc, window);
    QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    const QModelIndex centralRow = topRow(view, QStringLiteral("Essay"));
    QVERIFY(centralRow.isValid());
    const auto* model = qobject_cast<const Orbel::DocMan::IdeaWordCountModel*>(view->model());
    QVERIFY(model);
    QStringList shown;
    QStringList expected;
    for (const QModelIndex& row : rowsBelow(centralRow)) {
        // The expected text is built from the idea behind each row: the title alone for the
        // central one, and else its heading number, a space and the title.
        IdeaNode* idea = model->idea(row);
        QVERIFY(idea);
        shown.append(text(row, 0));
        expected.append(idea->isCentral(0) ? idea->title()
                                           : idea->headingIdString(0) + QLatin1Char(' ') + idea->title());
    }
    QCOMPARE(shown, expected);
    // Eight rows: Essay, its sections One two three, Four and After the picture, and deeper down
    // Five six, Deep one, Deep two and Deepest. The picture and the idea below it are not among
    // them. The count also shows that the comparison above was not made on empty lists.
    QCOMPARE(shown.size(), 8);
}

// Each column is as wide as its widest row measured on its own (every row
// counts, also beyond the first thousand), where many rows show the same
// counts and shares, where shaping makes a text narrower or wider than its
// letters, and in other scripts; again after a row is expanded.
void TestDocumentProperties::wordCountColumnsFitTheirRows_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("repeated counts") << QStringList{
        QStringLiteral("Same words"), QStringLiteral("Same words"), QStringLiteral("Same words"),
        QStringLiteral("A row of many more words than any other row of this tree shows")
    };
    QTest::newRow("kerning and ligatures") << QStringList{
        QStringLiteral("AVAVAVAVAVAVAVAVAVAV"), QStringLiteral("WAWAWAWAWAWAWAWAWA"),
        QStringLiteral("office affluent fiffle"), QStringLiteral("mmmmmmmmmmmmmmmm"), QStringLiteral("Ty To Va")
    };
    QTest::newRow("other scripts") << QStringList{ QStringLiteral("Short"),
                                                   QString::fromUtf8("مرحبا بالعالم واحد اثنان ثلاثة أربعة"),
                                                   QString::fromUtf8("नमस्ते दुनिया की किताब"),
                                                   QString::fromUtf8("日本語の長いタイトルです") };
    // The emoji lies outside the 16-bit range and takes two QChars, and a tab has no fixed width,
    // so adding up widths character by character goes wrong here.
    QTest::newRow("tabs and characters past the first pages") << QStringList{
        QStringLiteral("Tab\tin the middle"), QStringLiteral("\tTab first and last\t"),
        QString::fromUtf8("Smile \U0001F600 wide wide wide wide"), QString::fromUtf8("Ａ full width title"),
        QStringLiteral("Plain title of letters only")
    };
    // By default a header looks at no more than about a thousand rows when it fits a column to its
    // contents. The widest title here is number 1051, so a width taken from such a sample would be
    // too small.
    QStringList many;
    for (int i = 0; i < 1050; ++i)
        many.append(QStringLiteral("Row %1").arg(i));
    many.append(QStringLiteral("The widest row of all lies far below the first thousand rows"));
    QTest::newRow("more rows than a view samples") << many;
}

void TestDocumentProperties::wordCountColumnsFitTheirRows()
{
    QFETCH(QStringList, titles);
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const WordTree tree = makeWordTree(doc);
    QVERIFY(tree.central);
    // All titles hang below the first section, two levels in, and are linked with the renumbering
    // held because the last data row has 1051 of them.
    QVERIFY(linkAll(tree.first, Orbel::Test::addIdeas(doc, titles)));
    DocumentPropertiesDialog dialog(doc, window);
    QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    // Asked afresh, every row measured (public in the item view).
    const QAbstractItemView* rows = view;
    // The width must equal the wider of the widest cell and the header, so a column that is too
    // wide fails as well.
    auto fits = [&](int column) {
        return view->columnWidth(column)
               == std::max(rows->sizeHintForColumn(column), view->header()->sectionSizeHint(column));
    };
    QCOMPARE(view->model()->columnCount(), 4);
    for (int column = 0; column < view->model()->columnCount(); ++column)
        QVERIFY2(fits(column), qPrintable(QStringLiteral("column %1").arg(column)));
    // The longest title, a section two levels in, is shown whole.
    const QString longest = *std::max_element(titles.cbegin(), titles.cend(), [](const QString& a, const QString& b) {
        // Any title gives a valid lower bound for the width, so the number of characters is good
        // enough to choose by.
        return a.size() < b.size();
    });
    // Two steps of indentation plus the bare title; the row also has its section number, so the
    // column must be strictly wider.
    QVERIFY(view->columnWidth(0) > 2 * view->indentation() + view->fontMetrics().horizontalAdvance(longest));

    const QModelIndex firstRow = view->model()->index(0, 0, topRow(view, QStringLiteral("Essay")));
    view->setExpanded(firstRow, false);
    // Squeezed while the section is closed, so only a new measurement on expanding can bring the
    // right width back.
    view->setColumnWidth(0, 10);
    view->setExpanded(firstRow, true);
    QVERIFY(fits(0));
}

// The children that wordCountColumnsFitTheirRows links below one idea with
// the renumbering held end as children linked one by one: every idea's
// numbers and counts, and every row of the word count page.
void TestDocumentProperties::childrenLinkedHeldShowAsLinkedOneByOne()
{
    QStringList titles;
    for (int i = 0; i < 40; ++i)
        titles.append(QStringLiteral("Row %1 of words").arg(i));
    QStringList states[2];
    QStringList rows[2];
    // The value serves as the index of the results: 0 for linking one by one, 1 for linkAll().
    // Each round has a file of its own, so the second does not get the window and tree of the
    // first.
    for (const int held : { 0, 1 }) {
        DocWindow* window = savedWindow(held != 0 ? QStringLiteral("held.vlod") : QStringLiteral("plan.vlod"));
        QVERIFY(window);
        DocumentObj* doc = Orbel::Test::documentOf(window);
        const WordTree tree = makeWordTree(doc);
        QVERIFY(tree.central);
        const QList<IdeaNode*> more = Orbel::Test::addIdeas(doc, titles);
        QCOMPARE(more.size(), titles.size());
        if (held != 0) {
            QVERIFY(linkAll(tree.first, more));
        } else {
            for (IdeaNode* idea : more)
                QVERIFY(link(tree.first, idea));
        }
        states[held] = ideaStates(QList<IdeaNode*>{ tree.central, tree.first, tree.second, tree.deeper } + more);
        DocumentPropertiesDialog dialog(doc, window);
        rows[held] = shownCells(dialog.propertiesWidget()->ideaWordCountTW);
    }
    // Keeps the comparison from passing on two empty pages: all 40 titles and the rows above them
    // must be there.
    QVERIFY(rows[0].size() > titles.size());
    QCOMPARE(states[1], states[0]);
    QCOMPARE(rows[1], rows[0]);
}

void TestDocumentProperties::editingTheRequiredWordCount()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const WordTree tree = makeWordTree(doc);
    QVERIFY(tree.central);
    DocumentPropertiesDialog dialog(doc, window);
    // Shown and switched to the page first, as the edits below go through a real editor widget,
    // which needs the view on screen.
    dialog.show();
    QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    dialog.propertiesWidget()->tabWidget->setCurrentWidget(dialog.propertiesWidget()->IdeaWordCountTab);
    const QModelIndex centralRow = topRow(view, QStringLiteral("Essay"));
    const QAbstractItemModel* model = view->model();
    QVERIFY(centralRow.isValid() && model->rowCount(centralRow) > 0
            && model->rowCount(model->index(0, 0, centralRow)) > 0);
    const QModelIndex firstRow = model->index(0, 0, centralRow);
    const QModelIndex deeperRow = model->index(0, 0, firstRow);
    const int before = doc->undoStack()->count();

    // Through the real editor: a spin box, committed as the user does.
    auto edit = [&](int value) {
        // Column 2 holds the required count. The editor is found as a child of the view, and
        // Return makes the view commit the value and close the editor, which may be removed only
        // by a later turn of events, hence the wait.
        view->setCurrentIndex(centralRow.siblingAtColumn(2));
        view->edit(centralRow.siblingAtColumn(2));
        auto* spinBox = view->findChild<QSpinBox*>();
        QVERIFY(spinBox);
        spinBox->setValue(value);
        QTest::keyClick(spinBox, Qt::Key_Return);
        QTRY_VERIFY(!view->findChild<QSpinBox*>() || !view->findChild<QSpinBox*>()->isVisible());
    };
    edit(200);
    QCOMPARE(stepsSince(doc, before), QStringList{ "set required word count to 200" });
    QCOMPARE(tree.central->requiredWordCount(0), 200);
    const int firstWords = tree.first->subtreeWordCount(0);
    // Measured against the required count, not the total: 5 words of 200 would read 2.50%.
    QCOMPARE(text(firstRow, 3), QString::number(double(firstWords) / 200 * 100, 'f', 2) + QLatin1Char('%'));
    // Deeper sections show no share of the required count.
    QCOMPARE(text(deeperRow, 3), QString());
    // The same value again must record nothing, so the single undo below returns to no required
    // count.
    edit(200);
    QCOMPARE(doc->undoStack()->count(), before + 1);
    doc->undoStack()->undo();
    QCOMPARE(tree.central->requiredWordCount(0), 0);
}

// Nodes destroyed elsewhere leave every row as it was; a section whose idea
// is destroyed keeps its heading and shows no counts, and has no idea.
void TestDocumentProperties::rowsOfDestroyedIdeasKeepTheirHeadingAlone()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const WordTree tree = makeWordTree(doc);
    QVERIFY(tree.central);
    DocumentPropertiesDialog dialog(doc, window);
    const QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    const auto* model = qobject_cast<const Orbel::DocMan::IdeaWordCountModel*>(view->model());
    QVERIFY(model);
    // Every cell is kept as text before anything is destroyed, so both later states can be held
    // against it.
    const QStringList before = shownCells(view);
    const QModelIndex centralRow = topRow(view, QStringLiteral("Essay"));
    QVERIFY(centralRow.isValid() && model->rowCount(centralRow) == 2);
    const QModelIndex secondRow = model->index(1, 0, centralRow);
    QCOMPARE(model->idea(secondRow), tree.second);
    const QString heading = text(secondRow, 0);
    QVERIFY(heading.endsWith(QStringLiteral("Four")));

    // A link that joins nothing is no row of the page.
    LinkNode* loose = LinkNode::createLink(doc->documentNode());
    QVERIFY(loose);
    // The counter shows that the link was really destroyed and that the unchanged rows are no
    // result of a deletion still pending.
    const quint64 destroyed = Orbel::Document::destroyedNodeCount();
    doc->documentNode()->deleteChild(loose);
    Orbel::Test::flushDeferredDeletes();
    QVERIFY(Orbel::Document::destroyedNodeCount() > destroyed);
    QCOMPARE(shownCells(view), before);
    QCOMPARE(model->idea(secondRow), tree.second);

    doc->documentNode()->deleteChild(tree.second);
    Orbel::Test::flushDeferredDeletes();
    // The row stays in its place, but the model must give null for it and not the address of the
    // deleted idea.
    QCOMPARE(model->idea(secondRow), nullptr);
    QCOMPARE(text(secondRow, 0), heading);
    for (int column = 1; column < model->columnCount(); ++column)
        QCOMPARE(text(secondRow, column), QString());
    QCOMPARE(model->idea(centralRow), tree.central);
    QStringList others = before;
    QStringList after = shownCells(view);
    // The row of the destroyed idea is found by its heading and taken out of both lists, so what
    // is left must match cell for cell, the counts of the rows above it included.
    const qsizetype changed = before.indexOf(before.filter(heading).value(0));
    QVERIFY(changed >= 0);
    others.removeAt(changed);
    after.removeAt(changed);
    QCOMPARE(after, others);
}

// Sections with the same word count in two trees of different totals and
// required counts each show the shares of their own tree.
void TestDocumentProperties::sharesOfTreesWithTheSameCounts()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const QList<IdeaNode*> ideas = Orbel::Test::addIdeas(
        doc, { QStringLiteral("Small"), QStringLiteral("Same two"), QStringLiteral("Large"), QStringLiteral("Same two"),
               QStringLiteral("Many more words than the other") });
    QVERIFY(link(ideas.at(0), ideas.at(1)) && link(ideas.at(2), ideas.at(3)) && link(ideas.at(2), ideas.at(4)));
    ideas.at(0)->setRequiredWordCount(0, 10);
    ideas.at(2)->setRequiredWordCount(0, 40);
    // The setup only proves something if the counts are equal and the totals differ, so both are
    // checked first. A share remembered by word count alone would then show wrong in one tree: 2
    // words are 20.00% of 10 but 5.00% of 40.
    QCOMPARE(ideas.at(1)->subtreeWordCount(0), ideas.at(3)->subtreeWordCount(0));
    QVERIFY(ideas.at(0)->subtreeWordCount(0) != ideas.at(2)->subtreeWordCount(0));

    DocumentPropertiesDialog dialog(doc, window);
    const QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    // The number is the index of a tree's central idea in the list above, 0 or 2; the idea after
    // it is its first child and so row 0.
    for (int tree : { 0, 2 }) {
        const QModelIndex centralRow = topRow(view, ideas.at(tree)->title());
        QVERIFY(centralRow.isValid());
        const QModelIndex sameRow = view->model()->index(0, 0, centralRow);
        const int words = ideas.at(tree + 1)->subtreeWordCount(0);
        const int total = ideas.at(tree)->subtreeWordCount(0);
        const int required = ideas.at(tree)->requiredWordCount(0);
        QCOMPARE(text(sameRow, 1),
                 QStringLiteral("%1\t(%2%)").arg(words).arg(QString::number(double(words) / total * 100, 'f', 2)));
        QCOMPARE(text(sameRow, 3), QString::number(double(words) / required * 100, 'f', 2) + QLatin1Char('%'));
    }
}

namespace {

// Every row as the view shows it: depth, expansion, and per cell the shown
// and edited values with their types, the alignment and the flags.
void describeRows(const QTreeView* view, const QModelIndex& parent, int depth, QStringList& lines)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex first = model->index(row, 0, parent);
        // A row's line starts with its depth, + or - for expanded or not, and c or l for with or
        // without children.
        QStringList cells{ QString::number(depth), view->isExpanded(first) ? QStringLiteral("+") : QStringLiteral("-"),
                           model->hasChildren(first) ? QStringLiteral("c") : QStringLiteral("l") };
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            for (int role : { int(Qt::DisplayRole), int(Qt::EditRole) }) {
                // The type name goes in with the value, so that the number 5 and the text 5 do not
                // look alike.
                const QVariant value = index.data(role);
                cells << QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString();
            }
            cells << QString::number(index.data(Qt::TextAlignmentRole).toInt())
                  << QString::number(int(index.flags()));
        }
        lines << cells.join(QLatin1Char('|'));
        // The children follow their parent's line at once, so the lines keep the order of the
        // shown tree.
        describeRows(view, first, depth + 1, lines);
    }
}

} // namespace

// The word-count page of a generated two-layer map (bodies, pictures, cross
// links) with a required word count on the first layer shows exactly the
// rows recorded in tests/data/docmanager/wordcountrows.txt, on both layers,
// with the header's texts. ORBEL_WORDCOUNTROWS_WRITE set to a folder writes
// what is shown there.
void TestDocumentProperties::wordCountRowsOfAGeneratedMap()
{
    const QString path = QDir(m_services->documentsFolder()).filePath(QStringLiteral("generated.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Bench::generatedFile(300, 75)));
    DocWindow* window = Orbel::Test::fileWindow(m_services->manager(), path);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QCOMPARE(doc->documentNode()->layerCount(), 2);
    // Set before the dialog is made, so that its share column has something to show. Child nodes
    // that are no ideas come out of the cast as null and are passed over.
    for (Orbel::Document::Node* node : doc->documentNode()->childNodes()) {
        IdeaNode* idea = Orbel::Document::ideaNodeCast(node);
        if (idea && idea->isCentral(0))
            idea->setRequiredWordCount(0, 3000);
    }
    DocumentPropertiesDialog dialog(doc, window);
    QTreeView* view = dialog.propertiesWidget()->ideaWordCountTW;
    QStringList lines;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        lines << view->model()->headerData(column, Qt::Horizontal).toString();
    for (int layer = 0; layer < 2; ++layer) {
        // Both layers go into the same list, each under a line of its own, so one recorded file
        // covers them.
        dialog.propertiesWidget()->layerCB->setCurrentIndex(layer);
        lines << QStringLiteral("layer %1").arg(layer);
        describeRows(view, QModelIndex(), 0, lines);
        // The section column fits the layer's rows (measured afresh, every
        // row counted).
        const QAbstractItemView* rows = view;
        QCOMPARE(view->columnWidth(0), std::max(rows->sizeHintForColumn(0), view->header()->sectionSizeHint(0)));
    }
    QVERIFY(lines.size() > 500);
    const QByteArray shown = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    // Written before the comparison, so a new recording can be made while the old one no longer
    // matches.
    const QString writeTo = qEnvironmentVariable("ORBEL_WORDCOUNTROWS_WRITE");
    if (!writeTo.isEmpty())
        QVERIFY(Orbel::Test::writeFile(QDir(writeTo).filePath(QStringLiteral("wordcountrows.txt")), shown));
    QFile recorded(Orbel::Test::testDataFolder() + QStringLiteral("/docmanager/wordcountrows.txt"));
    QVERIFY2(recorded.open(QIODevice::ReadOnly), qPrintable(recorded.fileName()));
    // The shown text ends in a line break and so splits into an empty last item, which the
    // recorded file needs too. Its bytes are read raw, so it has to keep plain line feeds: a
    // carriage return would count as a difference.
    const QList<QByteArray> expected = recorded.readAll().split('\n');
    const QList<QByteArray> got = shown.split('\n');
    // Line by line and only as far as both go, so the first differing row is reported before the
    // plain difference in length.
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i)
        QCOMPARE(got.at(i), expected.at(i));
    QCOMPARE(got.size(), expected.size());
}

namespace {

// The cells below the parent copied into a plain model: what a delegate
// paints of them (text, alignment, flags but the promise of no children).
void copyCellsInto(const QAbstractItemModel* model, const QModelIndex& parent, QStandardItem* into)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        QList<QStandardItem*> cells;
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            auto* cell = new QStandardItem;
            for (int role : { int(Qt::DisplayRole), int(Qt::TextAlignmentRole) }) {
                const QVariant value = index.data(role);
                if (value.isValid())
                    cell->setData(value, role);
            }
            cell->setFlags(index.flags() & ~Qt::ItemNeverHasChildren);
            cells << cell;
        }
        // appendRow() hands the cells over to the item above. Children hang below the first
        // column, so the walk goes on with the first cell.
        into->appendRow(cells);
        copyCellsInto(model, model->index(row, 0, parent), cells.first());
    }
}

// Every row that has rows below it, depth first, as expanded or not.
void expandedRowLines(const QTreeView* view, const QModelIndex& parent, QStringList& lines)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Rows without children are left out, as being expanded shows nothing on them.
        if (model->rowCount(index) > 0)
            lines << index.data().toString() + (view->isExpanded(index) ? QStringLiteral(" +") : QStringLiteral(" -"));
        expandedRowLines(view, index, lines);
    }
}

// The view's rows page by page, from the top.
QList<QImage> pagesOfRows(QTreeView* view)
{
    QList<QImage> shots;
    QScrollBar* bar = view->verticalScrollBar();
    // The bar cuts a value past its end to the maximum, so the last picture shows the end of the
    // list. With a page of 10 and a maximum of 25 the pictures are taken at 0, 10, 20 and 25; a
    // list that fits gives one.
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(value);
        shots << view->viewport()->grab().toImage();
        if (value >= bar->maximum())
            break;
    }
    return shots;
}

} // namespace

// The word-count tree, opened on a generated map, shows every row that has
// rows below it expanded, and looks pixel for pixel as the same view does
// with the same cells in a plain model, expanded whole and with the same
// column widths.
void TestDocumentProperties::wordCountTreeLooksAsAPlainModelShowsIt_data()
{
    QTest::addColumn<int>("layer");
    QTest::newRow("first layer") << 0;
    QTest::newRow("second layer") << 1;
}

void TestDocumentProperties::wordCountTreeLooksAsAPlainModelShowsIt()
{
    QFETCH(int, layer);
    const QString path = QDir(m_services->documentsFolder()).filePath(QStringLiteral("generated.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Bench::generatedFile(300, 75)));
    DocWindow* window = Orbel::Test::fileWindow(m_services->manager(), path);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentPropertiesDialog dialog(doc, window);
    DocumentPropertiesWidget* page = dialog.propertiesWidget();
    page->layerCB->setCurrentIndex(layer);
    dialog.show();
    page->tabWidget->setCurrentWidget(page->IdeaWordCountTab);
    QTreeView* view = page->ideaWordCountTW;
    // The pictures compare what is painted, so the window has to be up and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QAbstractItemModel* shownModel = view->model();
    QVERIFY(shownModel->rowCount() > 0);

    QStringList opened;
    expandedRowLines(view, QModelIndex(), opened);
    QVERIFY(opened.size() > 10);
    for (const QString& line : std::as_const(opened))
        QVERIFY2(line.endsWith(QStringLiteral(" +")), qPrintable(line));
    // Noted now, as the view cannot be counted on to keep its column widths through setModel()
    // below.
    QList<int> widths;
    for (int column = 0; column < shownModel->columnCount(); ++column)
        widths << view->columnWidth(column);
    const QList<QImage> shown = pagesOfRows(view);

    QStandardItemModel plain;
    plain.setColumnCount(shownModel->columnCount());
    copyCellsInto(shownModel, QModelIndex(), plain.invisibleRootItem());
    {
        // The blocker keeps the view silent while a model the dialog does not know is put in, so
        // nothing that listens to the view's signals acts on foreign rows. It ends with the block,
        // before the pictures are taken.
        const QSignalBlocker quiet(view);
        view->setModel(&plain);
        view->expandAll();
    }
    // The widths are copied and not measured anew, so a difference in the pictures comes from the
    // cells and not from the columns.
    for (int column = 0; column < widths.size(); ++column)
        view->setColumnWidth(column, widths.at(column));
    QStringList plainOpened;
    expandedRowLines(view, QModelIndex(), plainOpened);
    QCOMPARE(opened, plainOpened);
    const QList<QImage> plainShown = pagesOfRows(view);
    // The number of pages is compared first, as the loop would otherwise read past the end of a
    // shorter second list.
    QCOMPARE(shown.size(), plainShown.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(shown.at(i) == plainShown.at(i), qPrintable(QStringLiteral("page %1").arg(i)));
    // The dialog's model goes with the dialog; the view keeps none of the
    // plain one.
    view->setModel(shownModel);
}

// The language list measures its names once per run: its size is that of
// a plain box of the same names, in the dialog's font and in another, and
// again for a second dialog; shown, it is as wide.
void TestDocumentProperties::languageBoxIsSizedToItsNames()
{
    DocWindow* window = savedWindow();
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // The second round makes a new dialog, which has to come to the right sizes with names already
    // measured. The larger font differs too, by 5 and then by 10 points, so a size kept for one
    // font cannot pass for the other.
    for (int round = 0; round < 2; ++round) {
        DocumentPropertiesDialog dialog(doc, window);
        QComboBox* languages = dialog.propertiesWidget()->languageComboBox;
        QVERIFY(languages->count() > 100);
        // A box that Qt sizes by itself, with the same names and data, serves as the measure.
        QComboBox plain;
        for (int i = 0; i < languages->count(); ++i)
            plain.addItem(languages->itemText(i), languages->itemData(i));
        plain.setFont(languages->font());
        QCOMPARE(languages->sizeHint(), plain.sizeHint());
        dialog.show();
        QCOMPARE(languages->width(), plain.sizeHint().width());
        QFont larger = languages->font();
        larger.setPointSize(larger.pointSize() + 5 * (round + 1));
        languages->setFont(larger);
        plain.setFont(larger);
        QCOMPARE(languages->sizeHint(), plain.sizeHint());
    }
}

QTEST_MAIN(TestDocumentProperties)
#include "tst_documentproperties.moc"
