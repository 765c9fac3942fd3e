// The rich-text editor window on its own: its bars, pasting, anchors,
// super/subscript, find marks, the files it opens (LibreOffice's own RTF,
// HTML and Word files among them) and saves, and that showing the format at
// the cursor never edits the text.
#include "core/uiutil/resourcecontainer.h"
#include "editing/findlib/findertoolbar.h"
#include "editing/textedit/texteditmainwidget.h"
#include "editing/textedit/texteditrc.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>

#include <memory>

using Orbel::TextEditUI::TextEditMainWidget;

namespace {

// The text as LibreOffice exports it, and as the editor shows it: lines
// without the byte-order mark, trailing blanks or empty lines.
QStringList textLines(QString text)
{
    // The mark can stand at the start of an exported file; left in, it would make the first line
    // differ from the editor's.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Brings Unicode paragraph and line separators to plain line feeds, so that one split works
    // for the file and for the editor.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // simplified() also folds runs of blanks within a line into one. "Leaf  cell \n\n roots"
        // gives the two lines "Leaf cell" and "roots".
        const QString simplified = line.simplified();
        if (!simplified.isEmpty())
            lines.append(simplified);
    }
    return lines;
}

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/richtext/") + name;
}

// Closes the message box now shown and answers its text; empty when none.
QString takeMessageBox()
{
    // This works after the editor's call has returned, so the box has to stay open without
    // blocking that call.
    QMessageBox* box = Orbel::Test::shownMessageBox();
    if (!box)
        return QString();
    // Copied before close(), after which the box may no longer exist.
    const QString text = box->text();
    box->close();
    return text;
}

} // namespace

// Each test builds the editor with makeWidget(), or directly when it needs to keep the document,
// and calls its methods without going through file dialogs. Messages are read with
// takeMessageBox(), which also closes them, so one call takes one box.
class TestTextEditMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void uneditableWidgetHasNoBars();
    void readOnlyHidesCommandBarsNotFind();
    void pasteOfImageWithTextInsertsImage();
    void anchors_data();
    void anchors();
    void superAndSubscriptExcludeEachOther();
    void superscriptWhileBlockedChangesNothing();
    void findMarksEveryOccurrence();
    void followingTheCursorEditsNothing();
    void fontBoxShowsTheFamilyInUse_data();
    void fontBoxShowsTheFamilyInUse();
    void libreOfficeFilesLoadToItsText_data();
    void libreOfficeFilesLoadToItsText();
    void wordFileIsRefusedAndTextStays();
    void oversizedFileIsRefusedAndTextStays();
    void unreadableFileKeepsText();
    void openingPictureInsertsIt();
    void saveTargets_data();
    void saveTargets();
    void savedHtmlReadsBack();
    void savedTextIsUtf8();
    void failedSaveIsReported();

private:
    std::unique_ptr<TextEditMainWidget> makeWidget(bool editable = true);

    // Handed to each editor as a plain pointer. The editors are locals of the tests, so they are
    // gone before cleanup() resets this.
    std::unique_ptr<Orbel::UIUtil::ResourceContainer> m_resources;
    // Holds the files a test writes. QTemporaryDir deletes the folder and its contents when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestTextEditMainWidget::init()
{
    m_resources = std::make_unique<Orbel::UIUtil::ResourceContainer>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestTextEditMainWidget::cleanup()
{
    // Closes boxes until none is shown, so a message left by a failed test is not taken for one of
    // the next.
    while (!takeMessageBox().isEmpty()) {
    }
    m_folder.reset();
    m_resources.reset();
}

// The third argument is the document to edit; it is null here, while other tests pass one of their
// own to watch it. Just editable varies between callers.
std::unique_ptr<TextEditMainWidget> TestTextEditMainWidget::makeWidget(bool editable)
{
    auto widget = std::make_unique<TextEditMainWidget>(nullptr, m_resources.get(), nullptr, 16, editable, true,
                                                       false, true, true, m_folder->path(), false, nullptr);
    widget->resize(600, 400);
    return widget;
}

// Without editing, the find bar and the bold action do not exist at all and their accessors return
// null, so a caller has to check them.
void TestTextEditMainWidget::uneditableWidgetHasNoBars()
{
    const auto widget = makeWidget(false);
    QVERIFY(widget->commandToolBars().isEmpty());
    QVERIFY(!widget->findToolBar());
    QVERIFY(!widget->boldAction());
    QVERIFY(widget->textEdit()->isReadOnly());
    QVERIFY(widget->isReadOnly());
}

// Unlike an editor built uneditable, one set to read-only keeps its bars and merely hides them, so
// the switch can be undone.
void TestTextEditMainWidget::readOnlyHidesCommandBarsNotFind()
{
    const auto widget = makeWidget();
    // The find bar's isVisible() needs a shown window. isHidden(), used for the command bars,
    // tells whether a bar itself was hidden.
    widget->show();
    QVERIFY(!widget->commandToolBars().isEmpty());
    widget->setReadOnly(true);
    for (QToolBar* bar : widget->commandToolBars())
        QVERIFY2(bar->isHidden(), qPrintable(bar->windowTitle()));
    QVERIFY(widget->findToolBar()->isVisible());
    QVERIFY(widget->textEdit()->isReadOnly());
    widget->setReadOnly(false);
    for (QToolBar* bar : widget->commandToolBars())
        QVERIFY2(!bar->isHidden(), qPrintable(bar->windowTitle()));
    QVERIFY(!widget->textEdit()->isReadOnly());
}

void TestTextEditMainWidget::pasteOfImageWithTextInsertsImage()
{
    const auto widget = makeWidget();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto* data = new QMimeData;
    data->setImageData(picture);
    // The clipboard offers picture and text together, as many programs do. The picture must win
    // and the text must not be pasted beside it.
    data->setText(QStringLiteral("caption"));
    // The clipboard takes ownership of the data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    widget->editPaste();
    const QString html = widget->textEdit()->toHtml();
    QVERIFY2(html.contains(QLatin1String("<img")), qPrintable(html));
    QVERIFY(!widget->textEdit()->toPlainText().contains(QLatin1String("caption")));
}

void TestTextEditMainWidget::anchors_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("emits");
    // toString() puts the id in braces, so the link reads "#{...}", and QUuid can parse what
    // follows the number sign.
    const QUuid id = QUuid::createUuid();
    QTest::newRow("idea link") << QStringLiteral("#") + id.toString() << true;
    QTest::newRow("number sign and no id") << QStringLiteral("#chapter") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTextEditMainWidget::anchors()
{
    QFETCH(QString, href);
    QFETCH(bool, emits);
    const auto widget = makeWidget();
    QSignalSpy clicked(widget.get(), &TextEditMainWidget::anchorClicked);
    QSignalSpy doubleClicked(widget.get(), &TextEditMainWidget::anchorDoubleClicked);
    widget->onAnchorClicked(href);
    QCOMPARE(clicked.size(), emits ? 1 : 0);
    // The empty link is tried with a single click alone; the other two rows go through both
    // handlers.
    if (href.startsWith(QLatin1Char('#'))) {
        widget->onAnchorDoubleClicked(href);
        QCOMPARE(doubleClicked.size(), emits ? 1 : 0);
        // The signal carries the id itself, parsed from the link without its leading "#".
        if (emits)
            QCOMPARE(doubleClicked.first().first().toUuid(), QUuid(href.mid(1)));
    }
}

// There is no selection, so the actions change the format for the text typed next. Subscript
// replaces superscript and unchecks its action, and triggering subscript a second time returns to
// normal.
void TestTextEditMainWidget::superAndSubscriptExcludeEachOther()
{
    const auto widget = makeWidget();
    widget->superscriptAction()->trigger();
    QCOMPARE(widget->textEdit()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    widget->subscriptAction()->trigger();
    QCOMPARE(widget->textEdit()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    QVERIFY(!widget->superscriptAction()->isChecked());
    widget->subscriptAction()->trigger();
    QCOMPARE(widget->textEdit()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
}

void TestTextEditMainWidget::superscriptWhileBlockedChangesNothing()
{
    const auto widget = makeWidget();
    // setChecked() does not emit triggered(), so the slot is called by hand below. The action asks
    // for superscript, and blocked signals alone must keep the slot from applying it.
    widget->superscriptAction()->setChecked(true);
    widget->blockSignals(true);
    widget->textSuperScript();
    widget->blockSignals(false);
    QCOMPARE(widget->textEdit()->currentCharFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
}

void TestTextEditMainWidget::findMarksEveryOccurrence()
{
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("leaf and Leaf and leaflet"));
    // The three marks are "leaf", "Leaf" and the start of "leaflet", so neither case nor word ends
    // count with these options.
    widget->handleFindClicked(QStringLiteral("leaf"), 8 | 4);
    QCOMPARE(widget->textEdit()->extraSelections().size(), 3);
    widget->handleFindClearClicked();
    QVERIFY(widget->textEdit()->extraSelections().isEmpty());
    // The two further options narrow the same text to one match, the lower-case "leaf" that is a
    // word of its own.
    widget->handleFindClicked(QStringLiteral("leaf"), 8 | 4 | 2 | 1);
    QCOMPARE(widget->textEdit()->extraSelections().size(), 1);
    // Without marking, the next match is selected.
    widget->handleFindClearClicked();
    widget->textEdit()->moveCursor(QTextCursor::Start);
    widget->handleFindClicked(QStringLiteral("Leaf"), 4 | 2);
    // "leaf and " takes positions 0 to 8, so "Leaf" starts at 9. A search that ignored case would
    // have stopped at 0.
    QCOMPARE(widget->textEdit()->textCursor().selectionStart(), 9);
}

void TestTextEditMainWidget::followingTheCursorEditsNothing()
{
    // Mixed fonts, a selection across them, cursor moves and a second
    // window over the same text: the text stays as it was.
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(QStringLiteral("<p><span style=\"font-family:'DejaVu Serif'; font-size:20pt\">big</span> "
                                     "<span style=\"font-family:'DejaVu Sans'; font-size:9pt\">small</span></p>"));
    // Taken from the document and not from the literal above, since Qt writes HTML in its own
    // form.
    const QString before = document->toHtml();
    // The document is declared first and so destroyed last, after both windows that were built on
    // it.
    auto widget = std::make_unique<TextEditMainWidget>(nullptr, m_resources.get(), document.get(), 16, true, true,
                                                       false, true, true, m_folder->path(), false, nullptr);
    QTextEdit* editor = widget->textEdit();
    QTextCursor cursor = editor->textCursor();
    // The text is "big small", so 1 to 7 covers "ig sma" and crosses both fonts and sizes.
    cursor.setPosition(1);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // Extends the selection from 7 to the end at 9 in two steps. The remaining four find no
    // further character and must change nothing either.
    for (int step = 0; step < 6; ++step)
        editor->moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    editor->moveCursor(QTextCursor::End);
    editor->moveCursor(QTextCursor::Start);
    // Building a window sets up its own bars from the text, while the first window is still open
    // on the same document. Neither may write back.
    const auto second = std::make_unique<TextEditMainWidget>(nullptr, m_resources.get(), document.get(), 16, true,
                                                             true, false, true, true, m_folder->path(), false,
                                                             nullptr);
    QCOMPARE(document->toHtml(), before);
}

// The family box names a family that gives the font the text at the cursor
// is shown in, also where the text names none or one the box does not list;
// showing it edits nothing.
void TestTextEditMainWidget::fontBoxShowsTheFamilyInUse_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("a listed family") << "<p><span style=\"font-family:'DejaVu Serif'\">word</span></p>";
    QTest::newRow("an alias") << "<p><span style=\"font-family:'Sans Serif'\">word</span></p>";
    QTest::newRow("a family not installed") << "<p><span style=\"font-family:'No Such Face'\">word</span></p>";
    QTest::newRow("no family of its own") << "<p>word</p>";
}

void TestTextEditMainWidget::fontBoxShowsTheFamilyInUse()
{
    QFETCH(QString, html);
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    const QString before = document->toHtml();
    auto widget = std::make_unique<TextEditMainWidget>(nullptr, m_resources.get(), document.get(), 16, true, true,
                                                       false, true, true, m_folder->path(), false, nullptr);
    QTextEdit* editor = widget->textEdit();
    editor->moveCursor(QTextCursor::End);
    // Steps back from the end into the word, so the cursor stands within text that carries the
    // format of the row.
    editor->moveCursor(QTextCursor::PreviousCharacter);
    const QString shown = widget->fontFamilyCombo()->currentText();
    QVERIFY(!shown.isEmpty());
    // Compares the fonts that the names lead to and not the names themselves. "No Such Face" is
    // replaced by an installed font, and the box may show whichever name gives that same one.
    QCOMPARE(QFontInfo(QFont(shown)).family(), QFontInfo(editor->currentFont()).family());
    QCOMPARE(document->toHtml(), before);
}

void TestTextEditMainWidget::libreOfficeFilesLoadToItsText_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("rtf") << QStringLiteral("photosynthesis.rtf");
    QTest::newRow("html") << QStringLiteral("photosynthesis.html");
}

void TestTextEditMainWidget::libreOfficeFilesLoadToItsText()
{
    QFETCH(QString, file);
    // The expected text lies beside each file with ".txt" added to the whole name, as in
    // photosynthesis.rtf.txt.
    QFile exported(fixture(file + QStringLiteral(".txt")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QStringList expected = textLines(QString::fromUtf8(exported.readAll()));
    const auto widget = makeWidget();
    widget->openFile(fixture(file));
    // An empty result means that the file opened without a message.
    QCOMPARE(takeMessageBox(), QString());
    QCOMPARE(textLines(widget->textEdit()->toPlainText()), expected);
}

void TestTextEditMainWidget::wordFileIsRefusedAndTextStays()
{
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("my notes"));
    widget->loadFile(fixture(QStringLiteral("photosynthesis.doc")));
    // Kept in a variable because reading closes the box, and two things are checked: the message
    // names the file and says that it is a Word file.
    const QString message = takeMessageBox();
    QVERIFY2(message.contains(QLatin1String("photosynthesis.doc")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("Word")), qPrintable(message));
    QCOMPARE(widget->textEdit()->toPlainText(), QStringLiteral("my notes"));
}

// Both ways of opening are tried, and each has to refuse before it touches the text in the editor.
void TestTextEditMainWidget::oversizedFileIsRefusedAndTextStays()
{
    const QString name = m_folder->filePath(QStringLiteral("huge.txt"));
    QFile huge(name);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte above the limit, the smallest size to be refused. resize() sets the length without
    // the test having to write the content.
    QVERIFY(huge.resize(TextEditMainWidget::maxLoadBytes + 1));
    huge.close();
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("my notes"));
    widget->loadFile(name);
    QVERIFY(takeMessageBox().contains(QLatin1String("huge.txt")));
    QCOMPARE(widget->textEdit()->toPlainText(), QStringLiteral("my notes"));
    widget->openFile(name);
    QVERIFY(takeMessageBox().contains(QLatin1String("huge.txt")));
    QCOMPARE(widget->textEdit()->toPlainText(), QStringLiteral("my notes"));
}

void TestTextEditMainWidget::unreadableFileKeepsText()
{
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("my notes"));
    // Nothing creates this file, so reading fails. The text may be replaced after a successful
    // read, not before.
    widget->loadFile(m_folder->filePath(QStringLiteral("missing.html")));
    QVERIFY(takeMessageBox().contains(QLatin1String("missing.html")));
    QCOMPARE(widget->textEdit()->toPlainText(), QStringLiteral("my notes"));
}

void TestTextEditMainWidget::openingPictureInsertsIt()
{
    const QString name = m_folder->filePath(QStringLiteral("dot.png"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(name));
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("before"));
    // The picture goes in at the cursor, so it has to stand behind the text already there.
    widget->textEdit()->moveCursor(QTextCursor::End);
    widget->openFile(name);
    QCOMPARE(takeMessageBox(), QString());
    // The picture takes a character of its own in the plain text, so the start is compared and not
    // the whole.
    QVERIFY(widget->textEdit()->toPlainText().startsWith(QLatin1String("before")));
    QVERIFY(widget->textEdit()->toHtml().contains(QLatin1String("<img")));
}

// A known suffix decides the format whatever the filter says, in upper case too. Without one, the
// filter's suffix is added to the full name, so "report.rtf" becomes "report.rtf.html". An empty
// written means that the save must be refused, since neither suffix nor filter gives a type.
void TestTextEditMainWidget::saveTargets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter"); // 0 HTML, 1 text, 2 all files
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("html");
    QTest::newRow("no suffix, text filter") << "notes" << 1 << "notes.txt" << false;
    QTest::newRow("upper-case suffix wins over the filter") << "page.HTM" << 1 << "page.HTM" << true;
    QTest::newRow("unknown suffix, HTML filter") << "report.rtf" << 0 << "report.rtf.html" << true;
    QTest::newRow("txt suffix") << "plain.txt" << 0 << "plain.txt" << false;
    QTest::newRow("all files, no suffix") << "x" << 2 << "" << false;
}

void TestTextEditMainWidget::saveTargets()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(bool, html);
    const auto widget = makeWidget();
    widget->textEdit()->setHtml(QStringLiteral("<p><b>Leaf</b></p>"));
    // The order must match the numbers in the filter column.
    const QString filters[] = { widget->htmlFilter(), widget->textFilter(), widget->allFilesFilter() };
    widget->handleSave(m_folder->filePath(name), QString(), filters[filter]);
    // The refusal has to come with a message and leave the folder empty, without a file of length
    // zero.
    if (written.isEmpty()) {
        QVERIFY(takeMessageBox().contains(QLatin1String("document type")));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
        return;
    }
    QFile file(m_folder->filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    const QByteArray bytes = file.readAll();
    // The opening html tag tells the two formats apart, and the word "Leaf" shows that the content
    // went along.
    QCOMPARE(bytes.contains("<html"), html);
    QVERIFY(bytes.contains("Leaf"));
}

void TestTextEditMainWidget::savedHtmlReadsBack()
{
    const auto widget = makeWidget();
    widget->textEdit()->setHtml(QStringLiteral("<p>Roots <b>drink</b> water</p><p>Leaves <i>breathe</i></p>"));
    const QString plain = widget->textEdit()->toPlainText();
    const QString name = m_folder->filePath(QStringLiteral("back.html"));
    widget->saveAsHtmlFile(name);
    // Reads with a second editor, so the result can come from the file alone and not from the text
    // still held by the first.
    const auto reader = makeWidget();
    reader->loadFile(name);
    QCOMPARE(reader->textEdit()->toPlainText(), plain);
    // Qt writes bold as a font-weight style, so this shows that the format survived along with the
    // words.
    QVERIFY(reader->textEdit()->toHtml().contains(QLatin1String("font-weight")));
}

void TestTextEditMainWidget::savedTextIsUtf8()
{
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("Köln – ünïcödé"));
    const QString name = m_folder->filePath(QStringLiteral("utf8.txt"));
    widget->saveAsTextFile(name);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares all bytes, so a byte-order mark or an added line end would fail as well as a wrong
    // encoding.
    QCOMPARE(file.readAll(), QStringLiteral("Köln – ünïcödé").toUtf8());
}

// Tries two ways a save can fail, a folder in place of the file and a path whose folders do not
// exist. Each must bring a message with the file's name.
void TestTextEditMainWidget::failedSaveIsReported()
{
    const auto widget = makeWidget();
    widget->textEdit()->setPlainText(QStringLiteral("kept"));
    // A folder stands where the file should go.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("taken.txt")));
    widget->saveAsTextFile(m_folder->filePath(QStringLiteral("taken.txt")));
    QVERIFY(takeMessageBox().contains(QLatin1String("taken.txt")));
    widget->saveAsHtmlFile(m_folder->filePath(QStringLiteral("no/such/folder/x.html")));
    QVERIFY(takeMessageBox().contains(QLatin1String("x.html")));
}

QTEST_MAIN(TestTextEditMainWidget)
#include "tst_texteditmainwidget.moc"
