#include "media/textdocument/sharedtextdocument.h"
#include "media/textdocument/textdocumentrc.h"

#include "core/uiutil/resourcecontainer.h"
#include "core/util/exception.h"
#include "platform/diffpatch/diffmatchpatch.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

using namespace Orbel::UIUtil;
using Orbel::DiffPatch::DiffMatchPatch;

namespace {

// Types at the end of the document, as an editor's cursor does.
void typeAtEnd(QTextDocument& document, const QString& text)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Every signal of a document by name, in the order emitted, while it lives.
class Recorder : public QObject
{
public:
    explicit Recorder(SharedTextDocument& document)
    {
        connect(&document, &SharedTextDocument::prepareHtmlChanged, this, [this] { events << "prepare"; });
        connect(&document, &SharedTextDocument::htmlChanged, this, [this] { events << "html"; });
        connect(&document, &SharedTextDocument::htmlPatched, this, [this] { events << "patched"; });
        connect(&document, &SharedTextDocument::cursorChanged, this, [this] { events << "cursor"; });
        connect(&document, &SharedTextDocument::defaultFontChanged, this, [this] { events << "font"; });
        connect(&document, &SharedTextDocument::htmlPatchFailed, this, [this] { events << "failed"; });
    }

    QStringList events;
};

// Shows how many receivers a document's signals have.
class CountingDocument : public SharedTextDocument
{
public:
    using SharedTextDocument::SharedTextDocument;
    int receiversOf(const char* signal) const { return receivers(signal); }
};

// A container that is also a QObject, as the model's document is.
class ContainerObject : public QObject, public ResourceContainer
{
};

QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

// Many distinct paragraphs, so that patches near the start and near the end
// are made as separate hunks.
QString longText(const QString& first, const QString& last)
{
    QStringList paragraphs { first };
    for (int i = 0; i < 60; ++i)
        paragraphs << QStringLiteral("Filler paragraph number %1 keeps the two ends apart.").arg(i);
    paragraphs << last;
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace

class TestSharedTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void newDocumentStartsFromItsOwnEmptyHtml()
    {
        SharedTextDocument document;
        QCOMPARE(document.lastHtml(), document.toHtml());
        QCOMPARE(document.wordCount(), 0);
        QCOMPARE(document.cursorBefore(), false);
        QCOMPARE(document.cursorPosition(), -1);
        QCOMPARE(document.cursorAnchor(), -1);
    }

    void makePatchesGivesARedoAndAnUndoPatch()
    {
        const QString before = QStringLiteral("<p>The quick brown fox</p>");
        const QString after = QStringLiteral("<p>The quick red fox jumps</p>");
        const auto [redo, undo] = SharedTextDocument::makePatches(before, after);
        QVERIFY(redo.startsWith(QLatin1String("@@ -")));

        const DiffMatchPatch kit;
        const auto forward = kit.patch_apply(kit.patch_fromText(redo), before);
        QCOMPARE(forward.text, after);
        const auto back = kit.patch_apply(kit.patch_fromText(undo), after);
        QCOMPARE(back.text, before);

        const auto same = SharedTextDocument::makePatches(before, before);
        QVERIFY(same.first.isEmpty());
        QVERIFY(same.second.isEmpty());
    }

    void makePatchesRefusesNullTexts()
    {
        try {
            SharedTextDocument::makePatches(QString(), QStringLiteral("<p>x</p>"));
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("diff_match_patch::patch_make(): Null inputs."));
        }
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception,
                                 SharedTextDocument::makePatches(QStringLiteral("<p>x</p>"), QString()));
    }

    void recordsAChangeAsHtmlAndPatches()
    {
        SharedTextDocument document;
        const QString before = document.toHtml();
        Recorder recorder(document);
        QSignalSpy html(&document, &SharedTextDocument::htmlChanged);
        QSignalSpy patched(&document, &SharedTextDocument::htmlPatched);

        document.setPlainText(QStringLiteral("one, two,  three"));

        const QString after = document.toHtml();
        QCOMPARE(recorder.events, QStringList({ "html", "patched" }));
        QCOMPARE(html.at(0).at(0).toString(), after);
        QCOMPARE(document.lastHtml(), after);
        QCOMPARE(document.wordCount(), 3);

        const DiffMatchPatch kit;
        const QString redo = patched.at(0).at(0).toString();
        const QString undo = patched.at(0).at(1).toString();
        QCOMPARE(kit.patch_apply(kit.patch_fromText(redo), before).text, after);
        QCOMPARE(kit.patch_apply(kit.patch_fromText(undo), after).text, before);

        document.clear();
        QCOMPARE(document.wordCount(), 0);
    }

    void unchangedHtmlEmitsNothing()
    {
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("naïve Привет"));
        QCOMPARE(document.wordCount(), 2);
        Recorder recorder(document);

        // An editor with the focus calls the slot directly; setting the same
        // HTML again changes the document but not its HTML.
        document.onContentsChanged();
        document.setHtml(document.toHtml());
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(cursor.charFormat());

        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(document.wordCount(), 2);
    }

    void linkingCopiesTextAndCursorQuietly_data()
    {
        QTest::addColumn<bool>("fromB");
        QTest::newRow("a to b") << false;
        QTest::newRow("b to a") << true;
    }

    void linkingCopiesTextAndCursorQuietly()
    {
        QFETCH(bool, fromB);
        SharedTextDocument a;
        SharedTextDocument b;
        SharedTextDocument& source = fromB ? b : a;
        SharedTextDocument& target = fromB ? a : b;
        source.setHtml(QStringLiteral("<p>Body <b>text</b></p>"));
        source.onCursorChanged(false, 3, 1);
        const QString targetLastHtml = target.lastHtml();
        Recorder sourceEvents(source);
        Recorder targetEvents(target);

        SharedTextDocument::linkDocuments(&a, &b, fromB);

        QCOMPARE(target.toHtml(), source.toHtml());
        QCOMPARE(target.cursorBefore(), true);
        QCOMPARE(target.cursorPosition(), 3);
        QCOMPARE(target.cursorAnchor(), 1);
        QCOMPARE(target.lastHtml(), targetLastHtml);
        QCOMPARE(sourceEvents.events, QStringList());
        QCOMPARE(targetEvents.events, QStringList());
        QVERIFY(!a.signalsBlocked());
        QVERIFY(!b.signalsBlocked());
    }

    void linkingKeepsEarlierSignalBlocking()
    {
        SharedTextDocument a;
        SharedTextDocument b;
        b.blockSignals(true);
        SharedTextDocument::linkDocuments(&a, &b, false);
        QVERIFY(!a.signalsBlocked());
        QVERIFY(b.signalsBlocked());
    }

    void linkingTwiceAddsNoSecondConnection()
    {
        CountingDocument a;
        CountingDocument b;
        SharedTextDocument::linkDocuments(&a, &b, false);
        SharedTextDocument::linkDocuments(&a, &b, false);
        SharedTextDocument::linkDocuments(&b, &a, true);
        for (const CountingDocument* document : { &a, &b }) {
            QCOMPARE(document->receiversOf(SIGNAL(htmlChanged(QString))), 1);
            QCOMPARE(document->receiversOf(SIGNAL(cursorChanged(bool, int, int))), 1);
            QCOMPARE(document->receiversOf(SIGNAL(defaultFontChanged(QFont))), 1);
        }
    }

    void linkingWithoutASecondDocumentDoesNothing()
    {
        CountingDocument a;
        a.setPlainText(QStringLiteral("kept"));
        SharedTextDocument::linkDocuments(&a, nullptr, false);
        SharedTextDocument::linkDocuments(&a, nullptr, true);
        SharedTextDocument::linkDocuments(nullptr, &a, true);
        SharedTextDocument::linkDocuments(&a, &a, true);
        QCOMPARE(a.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(a.receiversOf(SIGNAL(htmlChanged(QString))), 0);
    }

    void editorsOfOneTextStayInStep()
    {
        // The idea's document with two editors' documents linked to it.
        SharedTextDocument idea;
        SharedTextDocument first;
        SharedTextDocument second;
        idea.setPlainText(QStringLiteral("Shared body"));
        SharedTextDocument::linkDocuments(&idea, &first, false);
        SharedTextDocument::linkDocuments(&idea, &second, false);

        QSignalSpy ideaHtml(&idea, &SharedTextDocument::htmlChanged);
        QSignalSpy firstHtml(&first, &SharedTextDocument::htmlChanged);
        QSignalSpy secondHtml(&second, &SharedTextDocument::htmlChanged);
        QSignalSpy ideaPatched(&idea, &SharedTextDocument::htmlPatched);
        QSignalSpy firstPatched(&first, &SharedTextDocument::htmlPatched);
        const QString before = idea.lastHtml();

        typeAtEnd(first, QStringLiteral("!"));

        // One change each; the echo back to the typing editor stops there.
        QCOMPARE(firstHtml.count(), 1);
        QCOMPARE(ideaHtml.count(), 1);
        QCOMPARE(secondHtml.count(), 1);
        QCOMPARE(firstPatched.count(), 1);
        QCOMPARE(ideaPatched.count(), 1);
        // The idea's own patch turns its recorded text into the new one.
        const DiffMatchPatch kit;
        QCOMPARE(kit.patch_apply(kit.patch_fromText(ideaPatched.at(0).at(0).toString()), before).text,
                 idea.toHtml());
        for (const SharedTextDocument* document : { &idea, &first, &second }) {
            QCOMPARE(document->toPlainText(), QStringLiteral("Shared body!"));
            QCOMPARE(document->lastHtml(), first.toHtml());
            QCOMPARE(document->wordCount(), 2);
        }

        typeAtEnd(idea, QStringLiteral(" grows"));
        QCOMPARE(first.toPlainText(), QStringLiteral("Shared body! grows"));
        QCOMPARE(second.toPlainText(), QStringLiteral("Shared body! grows"));
        QCOMPARE(ideaHtml.count(), 2);
        QCOMPARE(firstHtml.count(), 2);
    }

    void undoAndRedoPatchesRestoreEveryStep()
    {
        SharedTextDocument idea;
        SharedTextDocument editor;
        SharedTextDocument::linkDocuments(&idea, &editor, false);
        QSignalSpy patched(&idea, &SharedTextDocument::htmlPatched);

        // Edits as the idea records them: its HTML after each, and the patches.
        QStringList htmls { idea.toHtml() };
        typeAtEnd(editor, QStringLiteral("First line"));
        htmls << idea.toHtml();
        QTextCursor cursor(&editor);
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(QStringLiteral("<br><b>bold</b> and <i>ελληνικά</i>"));
        htmls << idea.toHtml();
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        htmls << idea.toHtml();
        QCOMPARE(patched.count(), 3);
        QList<QPair<QString, QString>> patches;
        for (const QList<QVariant>& arguments : std::as_const(patched))
            patches.append({ arguments.at(0).toString(), arguments.at(1).toString() });

        for (int step = patches.size() - 1; step >= 0; --step) {
            Recorder recorder(idea);
            QVERIFY(idea.patchHtml(patches.at(step).second));
            QCOMPARE(recorder.events.join(' '), QStringLiteral("prepare html patched"));
            QCOMPARE(idea.toHtml(), htmls.at(step));
            QCOMPARE(idea.lastHtml(), htmls.at(step));
            QCOMPARE(editor.toHtml(), htmls.at(step));
        }
        QCOMPARE(editor.toPlainText(), QString());
        QCOMPARE(idea.wordCount(), 0);

        for (int step = 0; step < patches.size(); ++step) {
            QVERIFY(idea.patchHtml(patches.at(step).first));
            QCOMPARE(idea.toHtml(), htmls.at(step + 1));
            QCOMPARE(editor.toHtml(), htmls.at(step + 1));
        }
        QCOMPARE(idea.wordCount(), 4);
    }

    void emptyPatchDoesNothing()
    {
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("text"));
        Recorder recorder(document);
        QVERIFY(document.patchHtml(QString()));
        QCOMPARE(recorder.events, QStringList());
    }

    void malformedPatchLeavesTheTextAndReportsIt_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("kitMessage");
        QTest::newRow("no hunk header") << QStringLiteral("not a patch\n")
                                        << QStringLiteral("Invalid patch string: not a patch");
        QTest::newRow("bad line mode") << QStringLiteral("@@ -1,3 +1,3 @@\n*abc\n")
                                       << QStringLiteral("Invalid patch mode '*' in: abc");
    }

    void malformedPatchLeavesTheTextAndReportsIt()
    {
        QFETCH(QString, patch);
        QFETCH(QString, kitMessage);
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("kept as it is"));
        const QString html = document.toHtml();
        Recorder recorder(document);
        QSignalSpy failed(&document, &SharedTextDocument::htmlPatchFailed);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(kitMessage)));
        QVERIFY(!document.patchHtml(patch));

        QCOMPARE(recorder.events, QStringList({ "failed" }));
        QVERIFY(failed.at(0).at(0).toString().contains(kitMessage));
        QCOMPARE(document.toHtml(), html);
        QCOMPARE(document.lastHtml(), html);

        // Reached through Qt's signal dispatch, as undo and redo reach it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(kitMessage)));
        bool applied = true;
        QVERIFY(QMetaObject::invokeMethod(&document, "patchHtml", Q_RETURN_ARG(bool, applied),
                                          Q_ARG(QString, patch)));
        QVERIFY(!applied);
        QCOMPARE(document.toHtml(), html);
    }

    void patchThatAppliesOnlyInPartChangesNothing()
    {
        const QString original = longText(QStringLiteral("Opening words"), QStringLiteral("Closing words"));
        SharedTextDocument document;
        document.setPlainText(original);
        const QString before = document.toHtml();

        // A patch for both ends of the text...
        SharedTextDocument other;
        other.setPlainText(original);
        QSignalSpy otherPatched(&other, &SharedTextDocument::htmlPatched);
        other.setPlainText(longText(QStringLiteral("Opening sentence"), QStringLiteral("Closing sentence")));
        const QString redo = otherPatched.at(0).at(0).toString();

        // ...while the closing paragraph of this document is gone.
        document.setPlainText(longText(QStringLiteral("Opening words"), QString()));
        const QString current = document.toHtml();
        const DiffMatchPatch kit;
        const QList<bool> applied = kit.patch_apply(kit.patch_fromText(redo), current).applied;
        QVERIFY(applied.contains(true));
        QVERIFY(applied.contains(false));

        Recorder recorder(document);
        QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
        QVERIFY(!document.patchHtml(redo));
        QCOMPARE(recorder.events, QStringList({ "failed" }));
        QCOMPARE(document.toHtml(), current);
        QCOMPARE(document.lastHtml(), current);
        QVERIFY(before != current);
    }

    void failedPatchResynchronisesFromTheFullHtml()
    {
        SharedTextDocument document;
        SharedTextDocument editor;
        SharedTextDocument::linkDocuments(&document, &editor, false);
        document.setPlainText(QStringLiteral("Recorded text"));

        // A change that was never recorded (signals blocked) leaves the
        // ground of the patches behind the text.
        document.blockSignals(true);
        document.setPlainText(QStringLiteral("Something else entirely"));
        document.blockSignals(false);
        const QString shown = document.toHtml();
        QVERIFY(document.lastHtml() != shown);

        const QString unfitting = SharedTextDocument::makePatches(
            QStringLiteral("<p>zzzz qqqq xxxx</p>"), QStringLiteral("<p>zzzz yyyy xxxx</p>")).first;
        Recorder recorder(document);
        QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
        QVERIFY(!document.patchHtml(unfitting));

        QCOMPARE(recorder.events, QStringList({ "html", "failed" }));
        QCOMPARE(document.toHtml(), shown);
        QCOMPARE(document.lastHtml(), shown);
        QCOMPARE(editor.toHtml(), shown);

        // Patches made against what is shown apply again.
        SharedTextDocument copy;
        copy.setHtml(shown);
        QSignalSpy copyPatched(&copy, &SharedTextDocument::htmlPatched);
        typeAtEnd(copy, QStringLiteral(" now"));
        QVERIFY(document.patchHtml(copyPatched.at(0).at(0).toString()));
        QCOMPARE(document.toPlainText(), QStringLiteral("Something else entirely now"));
    }

    void cursorStateIsSharedOnlyWhenItChanges()
    {
        SharedTextDocument a;
        SharedTextDocument b;
        SharedTextDocument::linkDocuments(&a, &b, false);
        QSignalSpy aCursor(&a, &SharedTextDocument::cursorChanged);
        QSignalSpy bCursor(&b, &SharedTextDocument::cursorChanged);

        // Linking gave b the "before" flag with a's state; a keeps its own.
        QCOMPARE(b.cursorBefore(), true);
        a.onCursorChanged(false, -1, -1);
        b.onCursorChanged(true, -1, -1);
        QCOMPARE(aCursor.count() + bCursor.count(), 0);

        a.onCursorChanged(false, 4, 2);
        QCOMPARE(aCursor.count(), 1);
        QCOMPARE(aCursor.at(0), QList<QVariant>({ false, 4, 2 }));
        QCOMPARE(bCursor.count(), 1);
        QCOMPARE(b.cursorPosition(), 4);
        QCOMPARE(b.cursorAnchor(), 2);
        QCOMPARE(b.cursorBefore(), false);

        b.onCursorChanged(false, 4, 2);
        QCOMPARE(aCursor.count() + bCursor.count(), 2);
    }

    void takingOverHtmlMovesTheCursorOneStepBack()
    {
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("0123456789"));
        document.onCursorChanged(false, 5, 7);
        // An editor on this document starts again at the top when the text is set.
        connect(&document, &QTextDocument::contentsChanged, &document,
                [&document] { document.onCursorChanged(false, 0, 0); });
        QSignalSpy cursor(&document, &SharedTextDocument::cursorChanged);

        SharedTextDocument other;
        other.setPlainText(QStringLiteral("0123456789 more"));
        document.onOtherHtmlChanged(other.toHtml());

        QCOMPARE(document.toPlainText(), QStringLiteral("0123456789 more"));
        QCOMPARE(cursor.count(), 2);
        QCOMPARE(cursor.at(1), QList<QVariant>({ false, 4, 6 }));
        QCOMPARE(document.cursorPosition(), 4);
        QCOMPARE(document.cursorAnchor(), 6);

        // HTML it already has is not taken over.
        cursor.clear();
        document.onOtherHtmlChanged(document.lastHtml());
        QCOMPARE(cursor.count(), 0);
    }

    void defaultFontChangeKeepsCharacterFormats()
    {
        SharedTextDocument a;
        SharedTextDocument b;
        a.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        a.setHtml(QStringLiteral("<p>plain <b>bold</b> <span style=\"font-family:'DejaVu Serif'\">serif</span>"
                                 "</p><p>second</p>"));
        SharedTextDocument::linkDocuments(&a, &b, false);
        b.setDefaultFont(a.defaultFont());

        QSignalSpy aFont(&a, &SharedTextDocument::defaultFontChanged);
        QSignalSpy bFont(&b, &SharedTextDocument::defaultFontChanged);
        a.onDefaultFontChanged(a.defaultFont());
        QCOMPARE(aFont.count(), 0);

        const QFont larger(QStringLiteral("DejaVu Sans Mono"), 20);
        // By the time the change is announced, the characters have their formats back.
        QStringList seen;
        connect(&a, &SharedTextDocument::defaultFontChanged, &a, [&] {
            for (QTextBlock block = a.begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    seen << it.fragment().text();
        });
        a.onDefaultFontChanged(larger);

        QCOMPARE(aFont.count(), 1);
        QCOMPARE(bFont.count(), 1);
        QCOMPARE(aFont.at(0).at(0).value<QFont>(), larger);
        QVERIFY(!seen.isEmpty());
        for (const SharedTextDocument* document : { &a, &b }) {
            QCOMPARE(document->defaultFont(), larger);
            QCOMPARE(document->toPlainText(), QStringLiteral("plain bold serif\nsecond"));
            QTextCursor cursor(const_cast<SharedTextDocument*>(document));
            cursor.setPosition(3);
            QCOMPARE(cursor.charFormat().font().family(), larger.family());
            cursor.setPosition(8);
            QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
            cursor.setPosition(14);
            QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0),
                     QStringLiteral("DejaVu Serif"));
        }
    }

    void resourcesComeFromTheContainer()
    {
        ResourceContainer container;
        container.addImage(QStringLiteral("pic one.png"), filled(3, 2));
        TextDocumentRC document(&container);
        document.setHtml(QStringLiteral("<p><img src=\"pic%20one.png\"></p>"));

        const QVariant image = document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic%20one.png")));
        QCOMPARE(image.value<QImage>().size(), QSize(3, 2));
        QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("missing.png"))).isValid());
    }

    void resourcesNeverComeFromFiles()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("local.png"));
        QVERIFY(filled(2, 2).save(path));
        const QUrl url = QUrl::fromLocalFile(path);

        ResourceContainer container;
        TextDocumentRC withContainer(&container);
        TextDocumentRC withoutContainer(nullptr);
        QTextDocument plain;
        QVERIFY(plain.resource(QTextDocument::ImageResource, url).isValid()); // Qt alone would read it
        QVERIFY(!withContainer.resource(QTextDocument::ImageResource, url).isValid());
        QVERIFY(!withoutContainer.resource(QTextDocument::ImageResource, url).isValid());
    }

    void destroyedContainerIsNoLongerAsked()
    {
        auto* container = new ContainerObject;
        container->addImage(QStringLiteral("pic.png"), filled(4, 4));
        container->addData(QStringLiteral("raw.bin"), QByteArray("bytes"));
        TextDocumentRC document(container);
        const QUrl pic(QStringLiteral("pic.png"));
        const QUrl raw(QStringLiteral("raw.bin"));
        QCOMPARE(document.resource(QTextDocument::ImageResource, pic).value<QImage>().size(), QSize(4, 4));
        QCOMPARE(document.loadResource(ResourceContainer::DataResourceType, raw).toByteArray(),
                 QByteArray("bytes"));

        delete container;
        QVERIFY(!document.loadResource(QTextDocument::ImageResource, pic).isValid());
        QVERIFY(!document.loadResource(ResourceContainer::DataResourceType, raw).isValid());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestSharedTextDocument)

#include "tst_sharedtextdocument.moc"
