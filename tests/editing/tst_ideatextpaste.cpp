// What pasting into an idea's text makes of the map: copied ideas become
// anchors or merged ideas, an exact address a link, text stays text (also
// when it looks like markup), quotations get a reference idea, a CSV file a
// table and files that are no regular files nothing. Questions are answered
// by clicking their buttons.
#include "core/ops/operationhandle.h"
#include "core/ops/rememberedtext.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "format/nodewriterregistration.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "tests/editing/helper_editwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include <sys/stat.h>

#include <memory>

using Orbel::DocUI::IdeaTextEditWidget;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::addIdea;
using Orbel::TextEditOptionsUI::textEditSettings;

namespace {

// The tests hand mime data directly to the editor's insertMimeData(), without the system
// clipboard, and judge the paste by the editor's text and links, the number of ideas and the
// stored paste setting. A question is a message box that is still open when insertMimeData()
// returns, so a test finds it with openQuestion(), clicks a button and waits for the effect. The
// setting and the remembered text would carry over from one data row to the next, which is why
// init() and cleanup() clear them.
int ideaCount(DocumentObj* document)
{
    int count = 0;
    for (Orbel::Document::Node* node : document->documentNode()->childNodes())
        count += Orbel::Document::ideaNodeCast(node) ? 1 : 0;
    return count;
}

// Gives the first visible message box found, so it is only clear which one is meant while a single
// question is open. Boxes that are hidden but not yet deleted are passed over.
QMessageBox* openQuestion()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The links of the text, in order.
QStringList hrefsOf(const QTextDocument* document)
{
    QStringList hrefs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            // Qt starts a new fragment wherever the character format changes, so one link can span
            // several fragments; equal neighbours count once. Plain text in between does not
            // separate them: links a, a, b, a give the list a, b, a.
            if (!href.isEmpty() && (hrefs.isEmpty() || hrefs.constLast() != href))
                hrefs.append(href);
        }
    }
    return hrefs;
}

} // namespace

class TestIdeaTextPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void decisions_data();
    void decisions();
    void csvFileBecomesTable();
    void specialFilesRefused_data();
    void specialFilesRefused();
    void lateAnswerToLockedIdea();

private:
    QMimeData* fixture(const QString& name);
    IdeaTextEditWidget* makeEditor();

    std::unique_ptr<EditWindowFixture> m_fixture;
    DocumentObj* m_document = nullptr;
    DocumentObj* m_otherDocument = nullptr;
    IdeaNode* m_idea = nullptr;
    IdeaNode* m_target = nullptr;
    // Holds one editor window at a time; cleanup() must destroy it before m_fixture, whose
    // document the editor uses.
    std::unique_ptr<QWidget> m_host;
    // One folder for the whole run, shared by the tests that write files.
    QTemporaryDir m_folder;
};

void TestIdeaTextPaste::initTestCase()
{
    // The options join the environment as the program registers them.
    Orbel::TextEditOptionsUI::registerTextEditSettingsModule();
}

void TestIdeaTextPaste::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    Orbel::Persistence::registerNodeWriter();
    m_document = EditWindowFixture::documentOf(EditWindowFixture::openWindow());
    // A second document, from which the "ideas of another map" are copied.
    m_otherDocument = EditWindowFixture::documentOf(EditWindowFixture::openWindow());
    QVERIFY(m_document && m_otherDocument);
    m_idea = addIdea(m_document, QStringLiteral("Essay"), 0.0);
    m_target = addIdea(m_document, QStringLiteral("Target"), 300.0);
    QVERIFY(textEditSettings());
    // The row "own copied text" remembers the same string that later rows paste. Left in place, it
    // would suppress the question that "no, do not ask again" waits for.
    Orbel::OrbelUtil::clearRememberedText();
}

void TestIdeaTextPaste::cleanup()
{
    // A test that failed before clicking leaves its question open, and the next openQuestion()
    // would find that one.
    if (QMessageBox* box = openQuestion())
        delete box;
    m_host.reset();
    m_fixture.reset();
    // The paste behaviour was written through the program's settings.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

IdeaTextEditWidget* TestIdeaTextPaste::makeEditor()
{
    // Replacing the host destroys the one before it, so an editor from an earlier call must not be
    // used any more.
    m_host = std::make_unique<QWidget>();
    auto* editor = new IdeaTextEditWidget(nullptr, m_document, m_idea, nullptr, 0, m_host.get(), m_document, false);
    editor->resize(400, 300);
    m_host->show();
    return editor;
}

// The caller owns the result. A name that matches no branch gives empty mime data.
QMimeData* TestIdeaTextPaste::fixture(const QString& name)
{
    auto* data = new QMimeData;
    if (name == QLatin1String("ideas of this map")) {
        Orbel::Document::writeNodesToMimeData(data, {m_target}, 0);
    } else if (name == QLatin1String("ideas of another map")) {
        // The visitor is added to the other document, so it does not disturb the count of ideas in
        // m_document.
        IdeaNode* elsewhere = addIdea(m_otherDocument, QStringLiteral("Visitor"), 0.0);
        Orbel::Document::writeNodesToMimeData(data, {elsewhere}, 0);
    } else if (name == QLatin1String("exact address")) {
        data->setText(QStringLiteral("  HTTPS://Example.ORG/Page   "));
    } else if (name == QLatin1String("address among words")) {
        data->setText(QStringLiteral("see https://example.org now"));
    } else if (name == QLatin1String("markup as text") || name == QLatin1String("own copied text")) {
        // Both names give the same text and differ only in whether it is remembered as copied by
        // the program, so any difference in the outcome comes from that.
        data->setText(QStringLiteral("<b>&amp; x"));
        if (name == QLatin1String("own copied text"))
            Orbel::OrbelUtil::setRememberedText(data->text());
    } else if (name == QLatin1String("quotation")) {
        data->setText(QStringLiteral("twenty-five characters!!"));
    }
    return data;
}

// As the rows show, behaviour 0 asks, 1 pastes as text and 2 makes a quotation. An empty answer
// means that no question may appear, and an empty text means that the text is not compared.
void TestIdeaTextPaste::decisions_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("doNotAskAgain");
    QTest::addColumn<int>("newIdeas");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("behaviourAfter");

    // The copied idea is already in this map, so only an anchor to it is made, and the behaviour
    // for text does not matter.
    QTest::newRow("ideas of this map: anchors") << "ideas of this map" << 1 << "" << false << 0
                                                << "\u00a0[Target]\u00a0" << 1 << 1;
    // The idea has to be brought into this map before it can be linked, hence one new idea.
    QTest::newRow("ideas of another map: merged") << "ideas of another map" << 1 << "" << false << 1
                                                  << "\u00a0[Visitor]\u00a0" << 1 << 1;
    // The blanks around the address go, scheme and host become lower case and the path keeps its
    // capital. Behaviour 0 would ask about other text, but an exact address becomes a link without
    // a question.
    QTest::newRow("exact address: link") << "exact address" << 0 << "" << false << 0
                                         << "https://example.org/Page\u00a0" << 1 << 0;
    QTest::newRow("address among words: text") << "address among words" << 1 << "" << false << 0
                                               << "see https://example.org now" << 0 << 1;
    QTest::newRow("own copied text: no question") << "own copied text" << 0 << "" << false << 0 << "<b>&amp; x"
                                                  << 0 << 0;
    QTest::newRow("markup pasted as text") << "markup as text" << 1 << "" << false << 0 << "<b>&amp; x" << 0 << 1;
    // With the box ticked the answer becomes the setting: No turns 0 into 1, and Yes, in the
    // quotation row, turns 0 into 2. Without the tick, as in the next row, it stays 0.
    QTest::newRow("no, do not ask again") << "markup as text" << 0 << "no" << true << 0 << "<b>&amp; x" << 0 << 1;
    QTest::newRow("no, ask again") << "markup as text" << 0 << "no" << false << 0 << "<b>&amp; x" << 0 << 0;
    // The reference idea and the bibliography idea made for it.
    QTest::newRow("yes, do not ask again") << "quotation" << 0 << "yes" << true << 2 << "" << 1 << 2;
    QTest::newRow("always quotation") << "quotation" << 2 << "" << false << 2 << "" << 1 << 2;
}

void TestIdeaTextPaste::decisions()
{
    QFETCH(QString, fixture);
    QFETCH(int, behaviour);
    QFETCH(QString, answer);
    QFETCH(bool, doNotAskAgain);
    QFETCH(int, newIdeas);
    textEditSettings()->setPasteTextBehaviour(behaviour);
    IdeaTextEditWidget* editor = makeEditor();
    // The local variable from QFETCH hides the method of the same name, so this-> is needed. The
    // data lives until the end of the test, also while a question is open.
    const std::unique_ptr<QMimeData> data(this->fixture(fixture));
    const int ideasBefore = ideaCount(m_document);
    QVERIFY(editor->canInsertMimeData(data.get()));
    editor->insertMimeData(data.get());

    if (!answer.isEmpty()) {
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = openQuestion()) != nullptr);
        QCOMPARE(box->windowTitle(), QStringLiteral("Paste Text as Quotation?"));
        QVERIFY(box->checkBox());
        // The tick has to be set before the click, which closes the box.
        box->checkBox()->setChecked(doNotAskAgain);
        QTest::mouseClick(box->button(answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No),
                          Qt::LeftButton);
    } else {
        // Checked at once, since a row without an answer must not leave a question open.
        QCOMPARE(openQuestion(), nullptr);
    }
    QTRY_COMPARE(ideaCount(m_document), ideasBefore + newIdeas);
    QFETCH(QString, text);
    // The raw text keeps the no-break spaces around an anchor, which toPlainText() would turn into
    // ordinary blanks.
    if (!text.isEmpty())
        QTRY_COMPARE(editor->document()->toRawText(), text);
    // QTEST takes the expected value from the row's column of that name.
    QTEST(int(hrefsOf(editor->document()).size()), "links");
    QTEST(textEditSettings()->pasteTextBehaviour(), "behaviourAfter");
    // What the editor holds reaches the idea.
    QTRY_COMPARE(m_idea->textDocument()->toPlainText(), editor->toPlainText());

    if (fixture == QLatin1String("ideas of this map"))
        QCOMPARE(hrefsOf(editor->document()).constFirst(), QStringLiteral("#") + m_target->id().toString());
    if (fixture == QLatin1String("quotation")) {
        QVERIFY(editor->toPlainText().contains(QLatin1String("twenty-five characters!!")));
        IdeaNode* reference = nullptr;
        for (Orbel::Document::Node* node : m_document->documentNode()->childNodes()) {
            IdeaNode* idea = Orbel::Document::ideaNodeCast(node);
            if (idea && idea->isReferenceIdea())
                reference = idea;
        }
        QVERIFY(reference);
        const QString title = reference->bibRef().fieldText(Orbel::BibRefLib::BibUtils::FieldTitle);
        // The title quotes the first 20 of the text's 24 characters, "twenty-five characte", and
        // then three dots.
        QCOMPARE(title, QStringLiteral("Reference to \"twenty-five characte...\""));
    }
}

void TestIdeaTextPaste::csvFileBecomesTable()
{
    // Written as Python's csv module writes: CRLF line ends, quoted commas
    // and line breaks, doubled quotes.
    const QString path = m_folder.filePath(QStringLiteral("table.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The quoted comma and line break must not split a cell. The third record's first field does
    // not begin with a quote, so the quotes inside it are kept as they are, while in its second
    // field each doubled quote becomes a single one.
    file.write("name,note\r\n\"Smith, J\",\"two\nlines\"\r\n<a href=\"#x\">link</a>,\"say \"\"hi\"\" & <b>\"\r\n");
    file.close();
    const QList<QStringList> expected = {
        {QStringLiteral("name"), QStringLiteral("note")},
        {QStringLiteral("Smith, J"), QStringLiteral("two\u2028lines")},
        {QStringLiteral("<a href=\"#x\">link</a>"), QStringLiteral("say \"hi\" & <b>")},
    };

    IdeaTextEditWidget* editor = makeEditor();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    editor->insertMimeData(&data);
    QTextTable* table = nullptr;
    // A text cursor outside a table gives null, so blocks are tried from the start until one lies
    // in a table.
    for (QTextBlock block = editor->document()->begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    QVERIFY(table);
    // The line end after the last record must not add an empty row.
    QCOMPARE(table->rows(), int(expected.size()));
    QCOMPARE(table->columns(), 2);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            QTextCursor cursor = cell.firstCursorPosition();
            // Selects exactly the cell's content. The line break inside "two\nlines" is expected
            // as U+2028, a break within one paragraph; a new paragraph would read as U+2029 and
            // fail.
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QCOMPARE(cursor.selectedText(), expected.at(row).at(column));
        }
    }
    // The cell that looks like an anchor has to stay plain text.
    QVERIFY(hrefsOf(editor->document()).isEmpty());
}

void TestIdeaTextPaste::specialFilesRefused_data()
{
    QTest::addColumn<QString>("path");
    // Reading this device never comes to an end, and opening a pipe without a writer blocks, so a
    // paste that tried either would hang instead of failing.
    QTest::newRow("device") << "/dev/zero";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "/tmp";
}

void TestIdeaTextPaste::specialFilesRefused()
{
    QFETCH(QString, path);
    if (path == QLatin1String("fifo")) {
        // The name ends in .csv like a table's, so the refusal has to come from the kind of file
        // and not from its name.
        path = m_folder.filePath(QStringLiteral("pipe.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    IdeaTextEditWidget* editor = makeEditor();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    editor->insertMimeData(&data);
    QCOMPARE(editor->toPlainText(), QString());
    QCOMPARE(openQuestion(), nullptr);
    // The folder is shared, and mkfifo() fails on a name that already exists, so the pipe is
    // removed again.
    if (path.endsWith(QLatin1String("pipe.csv")))
        QFile::remove(path);
}

void TestIdeaTextPaste::lateAnswerToLockedIdea()
{
    // The picture question is answered after the idea was locked: nothing
    // goes in.
    IdeaTextEditWidget* editor = makeEditor();
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QMimeData data;
    data.setImageData(image);
    const int ideasBefore = ideaCount(m_document);
    editor->insertMimeData(&data);
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = openQuestion()) != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("Paste as Image Idea?"));
    // The lock falls between question and answer, so testing it only when the paste begins would
    // not be enough: Yes must now add neither idea nor anchor.
    m_idea->setLocked(true);
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    // Waits until the box is gone, so that the counts below are not read before the click has been
    // handled.
    QTRY_COMPARE(openQuestion(), nullptr);
    QCOMPARE(ideaCount(m_document), ideasBefore);
    QCOMPARE(editor->toPlainText(), QString());

    // Unlocked, Yes makes an image idea linked from the editor's idea.
    m_idea->setLocked(false);
    // The same data is pasted again, which shows that the refused answer did not block later
    // pastes.
    editor->insertMimeData(&data);
    QTRY_VERIFY((box = openQuestion()) != nullptr);
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    QTRY_COMPARE(ideaCount(m_document), ideasBefore + 1);
    QCOMPARE(hrefsOf(editor->document()).size(), 1);
}

QTEST_MAIN(TestIdeaTextPaste)
#include "tst_ideatextpaste.moc"
