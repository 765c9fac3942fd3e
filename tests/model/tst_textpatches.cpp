// Text ideas: the body edited in the shared live document, the patch steps
// recorded from it and how they merge, whole-body changes and the phrase
// path, the links from bodies to ideas, and the text kind's content.
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/deferredstep.h"
#include "model/ops/documentundostack.h"
#include "model/ops/opregistry.h"
#include "model/ops/textnodetextop.h"
#include "model/ops/textnodetextpatchop.h"
#include "platform/diffpatch/diffmatchpatch.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTime>
#include <QUuid>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::SharedTextDocument;

namespace {

// The operations' clock: tests move it on instead of waiting.
QTime g_now(10, 0, 0);

QTime testClock()
{
    return g_now;
}

// The text patched, or a null text when a patch does not fit.
QString patched(const QString& patchText, const QString& text)
{
    const Orbel::DiffPatch::DiffMatchPatch kit;
    const Orbel::DiffPatch::PatchApplyResult result = kit.patch_apply(kit.patch_fromText(patchText), text);
    return result.applied.contains(false) ? QString() : result.text;
}

QString bodyLinkingTo(const QUuid& id, const QString& linkText)
{
    return QStringLiteral("<p>See <a href=\"#%1\">%2</a> here.</p>").arg(id.toString(QUuid::WithoutBraces), linkText);
}

} // namespace

class TestTextPatches : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    IdeaNode* m_idea = nullptr;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }
    IdeaNode* addIdea(int type = Node::TextIdeaType)
    {
        return ideaNodeCast(Orbel::Test::addTypedChild(m_fixture->document()->documentNode(), type));
    }
    SharedTextDocument* live() const { return m_idea->textDocument(); }
    // Whether typing is held back from the stack.
    bool held() const { return Orbel::OpMan::DeferredStep::isHeld(stack()); }
    void insertText(int position, const QString& text)
    {
        QTextCursor cursor(live());
        cursor.setPosition(position);
        cursor.insertText(text);
    }
    // The operation on top of the stack, as a patch step.
    const TextNodeTextPatchOp* topPatchStep() const
    {
        return dynamic_cast<const TextNodeTextPatchOp*>(stack()->command(stack()->index() - 1));
    }
    // What an editor and a user do, one token each: "b5" the editor reports
    // its cursor at 5 as a key press starts, "a6" its cursor moved to 6,
    // "i5:x" x typed at 5, "t6" six seconds pass.
    void play(const QString& events)
    {
        const QStringList tokens = events.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& token : tokens) {
            const QString argument = token.mid(1);
            switch (token.at(0).toLatin1()) {
            case 'b':
                live()->onCursorChanged(true, argument.toInt(), argument.toInt());
                break;
            case 'a':
                live()->onCursorChanged(false, argument.toInt(), argument.toInt());
                break;
            case 'i': {
                const QStringList parts = argument.split(QLatin1Char(':'));
                insertText(parts.at(0).toInt(), parts.at(1));
                break;
            }
            case 't':
                g_now = g_now.addSecs(argument.toInt());
                break;
            default:
                QFAIL(qPrintable(QStringLiteral("unknown event %1").arg(token)));
            }
        }
    }

private slots:
    void initTestCase() { TextNodeTextPatchOp::setClock(&testClock); }
    void cleanupTestCase() { TextNodeTextPatchOp::setClock(nullptr); }
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_idea = addIdea();
        QVERIFY(m_idea);
        m_idea->setText_p(QStringLiteral("<p>Hello world</p>"));
        g_now = QTime(10, 0, 0);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void familyIdentity_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("menuText");
        QTest::newRow("TextNodeTextOp") << 241 << "change text";
        QTest::newRow("TextNodePhrasePathOp") << 242 << "change phrase context";
        QTest::newRow("TextNodeTextPatchOp") << 243 << "change text";
    }
    void familyIdentity()
    {
        QFETCH(int, typeId);
        QFETCH(QString, menuText);
        Orbel::Test::verifyOperationIdentity(typeId, QString::fromLatin1(QTest::currentDataTag()), menuText,
                                             DocumentOp::PatchChange);
    }

    // Written and read back whole; a missing attribute fails the read but
    // the others are still taken over, and a step read back has no creation
    // time.
    void patchStepXml()
    {
        const TextNodeTextPatchOp written(m_idea, QStringLiteral("@@ -1,1 +1,2 @@\n a\n+b\n"),
                                          QStringLiteral("@@ -1,2 +1,1 @@\n a\n-b\n"), 3, 4, 5, 6, true);
        const QString xml = Orbel::Test::xmlOf(written);
        std::unique_ptr<DocumentOp> read = createOpByName(QStringLiteral("textnodetextpatchop"));
        QVERIFY(read && read->readXml(xml));
        const auto* step = dynamic_cast<const TextNodeTextPatchOp*>(read.get());
        QVERIFY(step);
        QCOMPARE(step->redoPatch(), written.redoPatch());
        QCOMPARE(step->undoPatch(), written.undoPatch());
        QCOMPARE(QList<int>({ step->positionBefore(), step->anchorBefore(), step->positionAfter(),
                              step->anchorAfter() }),
                 QList<int>({ 3, 4, 5, 6 }));
        QVERIFY(!step->creationTime().isValid());
        QCOMPARE(step->nodeId(), m_idea->id());

        QString partial = xml;
        partial.replace(QStringLiteral("anchorafter=\"6\""), QString());
        std::unique_ptr<DocumentOp> incomplete = createOpByName(QStringLiteral("textnodetextpatchop"));
        QVERIFY(!incomplete->readXml(partial));
        QCOMPARE(dynamic_cast<const TextNodeTextPatchOp*>(incomplete.get())->positionAfter(), 5);

        const TextNodeTextOp whole(m_idea, QStringLiteral("<p>a &amp; \"b\"</p>"));
        std::unique_ptr<DocumentOp> wholeRead = createOpByName(QStringLiteral("textnodetextop"));
        QVERIFY(wholeRead->readXml(Orbel::Test::xmlOf(whole)));
        QCOMPARE(dynamic_cast<const TextNodeTextOp*>(wholeRead.get())->value(), whole.value());
    }

    // A new body is one "change text" step, also while the live document
    // exists (whose echo of the new text is no edit of its own); its undo
    // gives back the body and the title shown from it.
    void setTextIsOneStep_data()
    {
        QTest::addColumn<bool>("withLiveDocument");
        QTest::newRow("stored body") << false;
        QTest::newRow("live document") << true;
    }
    void setTextIsOneStep()
    {
        QFETCH(bool, withLiveDocument);
        m_idea->setHasSeparateTitle_p(false);
        if (withLiveDocument)
            live();
        const QString oldBody = m_idea->text();
        QCOMPARE(m_idea->title(), QStringLiteral("Hello world"));
        const int before = stack()->count();

        m_idea->setText(oldBody);
        QCOMPARE(stack()->count(), before);

        QSignalSpy titles(m_idea, &Node::titleChanged);
        m_idea->setText(QStringLiteral("<p>Good night. Sleep well.</p>"));
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("change text"));
        QCOMPARE(m_idea->title(), QStringLiteral("Good night."));
        QCOMPARE(m_idea->plainText(), QStringLiteral("Good night. Sleep well."));

        stack()->undo();
        QCOMPARE(m_idea->text(), oldBody);
        QCOMPARE(m_idea->title(), QStringLiteral("Hello world"));
        QCOMPARE(titles.last().at(1).toString(), QStringLiteral("Hello world"));
        QCOMPARE(stack()->count(), before + 1);
    }

    // Reports of the editors' cursor and typed changes, and the undo steps
    // they make. Undoing every step gives back the text before the first
    // change and reports the cursor where the first step began; undo and
    // redo record nothing new.
    void patchMerging_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("firstStepCursor");
        QTest::addColumn<int>("lastStepEnd");

        QTest::newRow("typing on at the same place") << "b0 a1 i0:A b1 a2 i1:B" << 1 << 0 << 2;
        QTest::newRow("five seconds later still joins") << "b0 a1 i0:A t5 b1 a2 i1:B" << 1 << 0 << 2;
        QTest::newRow("six seconds later starts a step") << "b0 a1 i0:A t6 b1 a2 i1:B" << 2 << 0 << 2;
        QTest::newRow("window counts from the first change")
            << "b0 a1 i0:A t3 b1 a2 i1:B t3 b2 a3 i2:C" << 2 << 0 << 3;
        QTest::newRow("start elsewhere starts a step") << "b0 a1 i0:A b7 a8 i7:x" << 2 << 0 << 8;
        QTest::newRow("after report leaves the step as it is") << "b0 a1 i0:A a4" << 1 << 0 << 1;
        QTest::newRow("a step that starts mid-text") << "b3 a5 i3:Z" << 1 << 3 << 5;
    }
    void patchMerging()
    {
        QFETCH(QString, events);
        QFETCH(int, steps);
        QFETCH(int, firstStepCursor);
        QFETCH(int, lastStepEnd);

        const QString original = live()->toHtml();
        const int before = stack()->count();
        play(events);
        const QString edited = m_idea->text();
        QVERIFY(edited != original);
        QCOMPARE(stack()->count() - before, steps);

        QSignalSpy cursors(live(), &SharedTextDocument::cursorChanged);
        for (int i = 0; i < steps; ++i)
            stack()->undo();
        QCOMPARE(m_idea->text(), original);
        QCOMPARE(cursors.last(), QVariantList({ true, firstStepCursor, firstStepCursor }));

        for (int i = 0; i < steps; ++i)
            stack()->redo();
        QCOMPARE(m_idea->text(), edited);
        QCOMPARE(cursors.last(), QVariantList({ false, lastStepEnd, lastStepEnd }));
        QCOMPARE(stack()->count() - before, steps);
    }

    // Two changes in different places merged into one step: its redo patch
    // turns the text before both into the text after both, its undo patch
    // back.
    void mergedPatchesFitTheText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("empty body") << QString();
        QTest::newRow("one paragraph") << "<p>The quick brown fox jumps over the lazy dog.</p>";
        QTest::newRow("formatting")
            << "<p>Some <b>bold</b>, <i>italic</i> and <span style=\"color:#ff0000;\">red</span> words.</p>";
        QTest::newRow("list and table")
            << "<ul><li>one</li><li>two</li></ul><table><tr><td>a</td><td>b</td></tr></table><p>end</p>";
        QTest::newRow("scripts and symbols") << QStringLiteral("<p>Grüße, Ελληνικά, 中文 and 😀 &amp; &lt;tags&gt;</p>");
    }
    void mergedPatchesFitTheText()
    {
        QFETCH(QString, body);
        m_idea->setText_p(body);
        const QString original = live()->toHtml();
        const int before = stack()->count();

        const int length = live()->characterCount() - 1;
        insertText(qMin(1, length), QStringLiteral("new "));
        QTextCursor cursor(live());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, qMin(3, length));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        cursor.insertText(QStringLiteral("tail"));
        const QString edited = live()->toHtml();

        QCOMPARE(stack()->count() - before, 1);
        const TextNodeTextPatchOp* step = topPatchStep();
        QVERIFY(step);
        QCOMPARE(patched(step->redoPatch(), original), edited);
        QCOMPARE(patched(step->undoPatch(), edited), original);
    }

    // A patch that does not fit leaves the body as it was and reaches the
    // caller as a failure, when pushed and when undone.
    void patchThatDoesNotFitFails()
    {
        const QString original = live()->toHtml();
        const auto [redo, undo] = SharedTextDocument::makePatches(
            QStringLiteral("A completely different text, nothing like the body at all."),
            QStringLiteral("A completely different story, nothing like the body at all."));
        QVERIFY(!redo.isEmpty());
        const int before = stack()->count();

        QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
        try {
            m_idea->pushOp(new TextNodeTextPatchOp(m_idea, redo, undo, -1, -1, -1, -1, false), true);
            QFAIL("the push reported success");
        } catch (const Orbel::Util::Exception& error) {
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(m_idea->text(), original);
        QCOMPARE(stack()->count(), before);

        // A step already applied whose undo no longer fits.
        m_idea->pushOp(new TextNodeTextPatchOp(m_idea, redo, undo, -1, -1, -1, -1, true), true);
        QCOMPARE(stack()->count(), before + 1);
        QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception, stack()->undo());
        QCOMPARE(m_idea->text(), original);
        QVERIFY(!stack()->isUndoing());
    }

    // A step read from a stored history whose undo patch is malformed or no
    // longer fits is not merged into, and the merge does not throw.
    void storedStepRefusesMerge_data()
    {
        QTest::addColumn<QString>("undoPatch");
        QTest::addColumn<bool>("merges");
        QTest::newRow("malformed") << "@@ -1,x +1,y @@\n%ZZbroken\n" << false;
        QTest::newRow("does not fit") << "@@ -1,9 +1,9 @@\n-Qwertzuio\n+Asdfghjkl\n" << false;
        // The control: a stored step that fits is merged into.
        QTest::newRow("fits") << QString() << true;
    }
    void storedStepRefusesMerge()
    {
        QFETCH(QString, undoPatch);
        QFETCH(bool, merges);
        const QString original = live()->toHtml();
        if (undoPatch.isEmpty()) {
            QString earlier = original;
            earlier.replace(QStringLiteral("Hello"), QStringLiteral("Hallo"));
            undoPatch = SharedTextDocument::makePatches(earlier, original).second;
        }
        // Written and read back: a step from a stored history has no
        // creation time, so only its patches decide.
        const TextNodeTextPatchOp written(m_idea, undoPatch, undoPatch, 0, 0, 1, 1, true);
        std::unique_ptr<DocumentOp> stored = createOpByName(QStringLiteral("textnodetextpatchop"));
        QVERIFY(stored->readXml(Orbel::Test::xmlOf(written)));

        insertText(0, QStringLiteral("X"));
        const auto [redo, undo] = SharedTextDocument::makePatches(original, live()->toHtml());
        const TextNodeTextPatchOp newer(m_idea, redo, undo, 0, 0, 1, 1, true);
        if (QByteArrayView(QTest::currentDataTag()) == "malformed")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Invalid patch string")));
        bool merged = !merges;
        try {
            merged = stored->mergeWith(&newer);
        } catch (...) {
            QFAIL("the merge threw");
        }
        QCOMPARE(merged, merges);
    }

    // Retitling an idea rewrites the links to it in its siblings' bodies,
    // stored or live, with its title exactly as written.
    void retitlingRewritesLinks()
    {
        IdeaNode* target = addIdea();
        IdeaNode* stored = addIdea();
        IdeaNode* edited = addIdea();
        IdeaNode* unrelated = addIdea();
        QVERIFY(target && stored && edited && unrelated);
        target->setTitle_p(QStringLiteral("old"));
        stored->setText_p(bodyLinkingTo(target->id(), QStringLiteral("old")));
        edited->setText_p(bodyLinkingTo(target->id(), QStringLiteral("old")));
        edited->textDocument();
        unrelated->setText_p(bodyLinkingTo(QUuid::createUuid(), QStringLiteral("old")));
        const QString unrelatedBody = unrelated->text();

        const QString title = QStringLiteral("a < b & \"c\"");
        const int steps = stack()->count();
        target->setTitle(title);
        const QString expected = QStringLiteral("See %1 here.").arg(title);
        QCOMPARE(stored->plainText(), expected);
        QCOMPARE(edited->plainText(), expected);
        QCOMPARE(unrelated->text(), unrelatedBody);
        QCOMPARE(stored->textReferencedNodeIds(0), QList<QUuid>{ target->id() });

        // The title and the bodies it rewrote are one step.
        QCOMPARE(stack()->count(), steps + 1);
        stack()->undo();
        QCOMPARE(target->title(), QStringLiteral("old"));
        QCOMPARE(stored->plainText(), QStringLiteral("See old here."));
        QCOMPARE(edited->plainText(), QStringLiteral("See old here."));
    }

    // However a sibling's body came to link to an idea, and even when it is
    // the only body among the siblings, retitling the idea rewrites the
    // link, and undo and redo of the title follow.
    void retitlingFindsTheOnlyBody_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stored") << "stored";
        QTest::newRow("typed") << "typed";
        QTest::newRow("set, cleared, set again") << "set, cleared, set again";
        QTest::newRow("clearing undone") << "clearing undone";
        QTest::newRow("setting redone") << "setting redone";
        QTest::newRow("typed, cleared, typed again") << "typed, cleared, typed again";
        QTest::newRow("deletion undone") << "deletion undone";
    }
    void retitlingFindsTheOnlyBody()
    {
        QFETCH(QString, how);
        LayeredNode* parent = m_fixture->document()->documentNode();
        m_idea->setText_p(QString());
        for (int i = 0; i < 3; ++i)
            QVERIFY(addIdea());
        IdeaNode* target = addIdea();
        IdeaNode* holder = addIdea();
        QVERIFY(target && holder);
        target->setTitle_p(QStringLiteral("old"));
        const QString body = bodyLinkingTo(target->id(), QStringLiteral("old"));
        const auto type = [&holder, &body] {
            QTextCursor cursor(holder->textDocument());
            cursor.insertHtml(body);
        };
        const auto clear = [&holder] {
            QTextCursor cursor(holder->textDocument());
            cursor.select(QTextCursor::Document);
            cursor.removeSelectedText();
        };

        if (how == QLatin1String("stored")) {
            holder->setText_p(body);
        } else if (how == QLatin1String("typed")) {
            type();
        } else if (how == QLatin1String("set, cleared, set again")) {
            holder->setText(body);
            holder->setText(QString());
            QCOMPARE(holder->plainText(), QString());
            holder->setText(body);
        } else if (how == QLatin1String("clearing undone")) {
            holder->setText(body);
            holder->setText(QString());
            stack()->undo();
        } else if (how == QLatin1String("setting redone")) {
            holder->setText(body);
            stack()->undo();
            QCOMPARE(holder->plainText(), QString());
            stack()->redo();
        } else if (how == QLatin1String("typed, cleared, typed again")) {
            type();
            g_now = g_now.addSecs(10);
            clear();
            QVERIFY(holder->textDocument()->isEmpty());
            g_now = g_now.addSecs(10);
            type();
        } else if (how == QLatin1String("deletion undone")) {
            holder->setText(body);
            const QUuid holderId = holder->id();
            parent->deleteChild(holder);
            Orbel::Test::flushDeferredDeletes();
            stack()->undo();
            holder = ideaNodeCast(parent->childById(holderId));
            QVERIFY(holder);
        }
        QCOMPARE(holder->plainText(), QStringLiteral("See old here."));

        target->setTitle(QStringLiteral("new"));
        QCOMPARE(holder->plainText(), QStringLiteral("See new here."));
        stack()->undo();
        QCOMPARE(holder->plainText(), QStringLiteral("See old here."));
        stack()->redo();
        QCOMPARE(holder->plainText(), QStringLiteral("See new here."));
        // Retitled again after the redo, it still finds the link.
        target->setTitle(QStringLiteral("newer"));
        QCOMPARE(holder->plainText(), QStringLiteral("See newer here."));
    }

    // The parent's count of children with a body, and its list of those
    // whose body holds an anchor, stay what counting them afresh gives,
    // through random additions, deletions, bodies set (with and without a
    // link), typed and cleared, undo, redo and deleted ideas destroyed.
    void bodyCountStaysExact_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 6; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void bodyCountStaysExact()
    {
        QFETCH(quint32, seed);
        LayeredNode* parent = m_fixture->document()->documentNode();
        const auto freshCount = [parent] {
            int count = 0;
            for (Node* child : parent->childNodesOfType(Node::IdeaNodeType)) {
                const IdeaNode* idea = ideaNodeCast(child);
                if (idea && idea->hasBody())
                    ++count;
            }
            return count;
        };
        const auto freshWithAnchors = [parent] {
            QList<Node*> ideas;
            for (Node* child : parent->childNodesOfType(Node::IdeaNodeType)) {
                const IdeaNode* idea = ideaNodeCast(child);
                if (idea && idea->hasBody() && idea->bodyMayHoldAnchors())
                    ideas.append(child);
            }
            std::sort(ideas.begin(), ideas.end(), [](const Node* a, const Node* b) { return a->id() < b->id(); });
            return ideas;
        };
        QRandomGenerator random(seed);
        QStringList steps;
        for (int step = 0; step < 150; ++step) {
            const QList<Node*> children = parent->childNodesOfType(Node::IdeaNodeType);
            IdeaNode* idea = children.isEmpty()
                ? nullptr
                : ideaNodeCast(children.at(int(random.bounded(int(children.size())))));
            switch (random.bounded(idea ? 9 : 1)) {
            case 0: {
                const QUuid id = QUuid::createUuid();
                parent->createChild(Node::TextIdeaType, id);
                steps << QStringLiteral("add");
                break;
            }
            case 1:
                parent->deleteChild(idea);
                steps << QStringLiteral("delete");
                break;
            case 2:
                if (step % 2 == 0) {
                    idea->setText(QStringLiteral("<p>body %1</p>").arg(step));
                } else {
                    idea->setText(QStringLiteral("<p>see <a href=\"#%1\">it</a></p>").arg(children.first()->id().toString()));
                }
                steps << QStringLiteral("set");
                break;
            case 3:
                idea->setText(QString());
                steps << QStringLiteral("clear");
                break;
            case 4: {
                QTextCursor cursor(idea->textDocument());
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(QStringLiteral("typed"));
                g_now = g_now.addSecs(10);
                steps << QStringLiteral("type");
                break;
            }
            case 5: {
                QTextCursor cursor(idea->textDocument());
                cursor.select(QTextCursor::Document);
                cursor.removeSelectedText();
                g_now = g_now.addSecs(10);
                steps << QStringLiteral("erase");
                break;
            }
            case 6:
                stack()->undo();
                steps << QStringLiteral("undo");
                break;
            case 7:
                stack()->redo();
                steps << QStringLiteral("redo");
                break;
            default:
                Orbel::Test::flushDeferredDeletes();
                steps << QStringLiteral("destroy the deleted");
                break;
            }
            if (parent->childrenWithBody() != freshCount())
                qWarning("after %s", qPrintable(steps.join(QStringLiteral(", "))));
            QCOMPARE(parent->childrenWithBody(), freshCount());
            QCOMPARE(parent->childrenWithAnchors(), freshWithAnchors());
        }
        // Taken out of the lists, a child with a body is no longer counted.
        IdeaNode* kept = addIdea();
        kept->setText_p(QStringLiteral("<p>kept</p>"));
        const int before = parent->childrenWithBody();
        parent->removeChild_p(kept);
        QCOMPARE(parent->childrenWithBody(), before - 1);
        kept->setText_p(QStringLiteral("<p>still kept</p>"));
        QCOMPARE(parent->childrenWithBody(), before - 1);
        delete kept;
        QCOMPARE(parent->childrenWithBody(), freshCount());
        QCOMPARE(parent->childrenWithAnchors(), freshWithAnchors());
    }

    // The ideas a body links to, in text order: "#" and "://#" links name
    // ideas, a web address does not.
    void referencedIdeas()
    {
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        m_idea->setText_p(QStringLiteral("<p>One <a href=\"#%1\">a</a>, web <a href=\"https://example.org/#x\">w</a>, "
                                         "two <a href=\"://#%2\">b</a>, again <a href=\"#%1\">a</a>.</p>")
                              .arg(first.toString(), second.toString(QUuid::WithoutBraces)));
        QCOMPARE(m_idea->textReferencedNodeIds(0), QList<QUuid>({ first, second, first }));
    }

    // The text kind's content entries.
    void contentEntries()
    {
        live();
        m_idea->setText_p(QStringLiteral("<p>First sentence. Second one.</p>"));
        const QString html = m_idea->textContentHtml(0, 0);
        QVERIFY(html.contains(QStringLiteral("First sentence.")));
        QVERIFY(!html.contains(QStringLiteral("<html>")));
        QVERIFY(!html.contains(QStringLiteral("<head")));
        QVERIFY(!html.contains(QStringLiteral("qrichtext")));
        QCOMPARE(m_idea->textShortText(0, 0), QStringLiteral("First sentence. "));
        QVERIFY(!m_idea->isTextContentEmpty(0));

        m_idea->setText_p(QStringLiteral("<p>   </p><p><br/>\t</p>"));
        QVERIFY(m_idea->isTextContentEmpty(0));

        IdeaNode* image = addIdea(Node::ImageIdeaType);
        QVERIFY(image);
        QVERIFY(image->textContentHtml(0, 0).isEmpty());
        QVERIFY(!image->isTextContentEmpty(0));
    }

    // Replacing in the body changes the body in one step and leaves the
    // title; other kinds are left alone.
    void replaceInBody()
    {
        m_idea->setTitle_p(QStringLiteral("world title"));
        const int before = stack()->count();
        m_idea->replaceInTitle(QStringLiteral("world"), QStringLiteral("there"));
        QCOMPARE(m_idea->plainText(), QStringLiteral("Hello there"));
        QCOMPARE(m_idea->title(), QStringLiteral("world title"));
        QCOMPARE(stack()->count(), before + 1);
        m_idea->replaceInTitle(QString(), QStringLiteral("x"));
        QCOMPARE(stack()->count(), before + 1);

        IdeaNode* image = addIdea(Node::ImageIdeaType);
        image->setText_p(QStringLiteral("<p>world</p>"));
        image->replaceInTitle(QStringLiteral("world"), QStringLiteral("there"));
        QCOMPARE(image->text(), QStringLiteral("<p>world</p>"));
        QCOMPARE(stack()->count(), before + 1);
    }

    // Typing, and undoing what was typed, keep the words and the title shown
    // from the body up to date.
    void bodyChangesAreAnnounced()
    {
        m_idea->setHasSeparateTitle_p(false);
        m_idea->updateWordCount(false);
        QCOMPARE(m_idea->bodyWordCount(), 2);
        QSignalSpy titles(m_idea, &Node::titleChanged);
        QSignalSpy texts(m_idea, &IdeaNode::textChanged);

        insertText(0, QStringLiteral("Oh, "));
        QCOMPARE(m_idea->bodyWordCount(), 3);
        QCOMPARE(titles.last().at(1).toString(), QStringLiteral("Oh, Hello world"));
        QCOMPARE(texts.count(), 1);

        stack()->undo();
        QCOMPARE(m_idea->bodyWordCount(), 2);
        QCOMPARE(titles.last().at(1).toString(), QStringLiteral("Hello world"));
        QCOMPARE(texts.count(), 2);
    }

    // The title shown from a live body, read only up to its first paragraph
    // with words, is the first sentence of the whole plain text.
    void titleFromLiveBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("one paragraph") << "<p>Hello world. Again.</p>";
        QTest::newRow("paragraph without a stop") << "<p>Heading</p><p>Body text. More.</p>";
        QTest::newRow("blank paragraphs first") << "<p></p><p> </p><p>Second one. Then</p><p>Third</p>";
        QTest::newRow("line break inside") << "<p>First line<br/>second line. End</p><p>Next</p>";
        QTest::newRow("no-break spaces") << "<p>&nbsp;&nbsp;Spaced&nbsp;out&nbsp;words. Next</p><p>x</p>";
        QTest::newRow("table first") << "<table><tr><td>Cell text. More</td></tr></table><p>After</p>";
        QTest::newRow("only blank paragraphs") << "<p> </p><p></p>";
        QTest::newRow("empty body") << QString();
    }
    void titleFromLiveBody()
    {
        QFETCH(QString, body);
        m_idea->setHasSeparateTitle_p(false);
        live();
        m_idea->setText_p(body);
        QCOMPARE(m_idea->title(), IdeaNode::firstSentenceTitle(m_idea->plainText()));
        // Typing after the first paragraph leaves it; typing into it does not.
        insertText(live()->characterCount() - 1, QStringLiteral(" tail words. Done"));
        QCOMPARE(m_idea->title(), IdeaNode::firstSentenceTitle(m_idea->plainText()));
        insertText(0, QStringLiteral("Front "));
        QCOMPARE(m_idea->title(), IdeaNode::firstSentenceTitle(m_idea->plainText()));
    }

    // Typing on into the step on top is held back from the stack: its HTML
    // is not written out (no textChanged) until anything reads or changes
    // the stack, the document is made safe for writing, the cursor starts
    // elsewhere or the step's window closes, or the stack is left alone.
    // Then one step goes from the text before the typing to the text after
    // it, with the cursor where the typing left it.
    void heldBackTypingMakesItsStep_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("steps");
        QTest::newRow("undo") << "undo" << 1;
        QTest::newRow("another idea's change") << "push" << 2;
        QTest::newRow("a macro opened") << "macro" << 1;
        QTest::newRow("a command read") << "command" << 1;
        QTest::newRow("the document written") << "setSafe" << 1;
        QTest::newRow("the operation manager's undo") << "busy" << 1;
        QTest::newRow("left alone") << "idle" << 1;
        QTest::newRow("the cursor starting elsewhere") << "b7" << 2;
        QTest::newRow("the window closing") << "t6 b3" << 1;
    }
    void heldBackTypingMakesItsStep()
    {
        QFETCH(QString, reader);
        QFETCH(int, steps);
        IdeaNode* other = addIdea();
        other->setText_p(QStringLiteral("<p>Other</p>"));
        const QString original = live()->toHtml();
        const int before = stack()->count();
        QSignalSpy texts(m_idea, &IdeaNode::textChanged);

        play(QStringLiteral("b0 a1 i0:A b1 a2 i1:B b2 a3 i2:C"));
        const QString edited = live()->toHtml();
        QCOMPARE(m_idea->plainText(), QStringLiteral("ABCHello world"));
        QCOMPARE(stack()->count() - before, 1);
        // Only the change that started the step was written out.
        QCOMPARE(texts.count(), 1);
        QVERIFY(held());

        if (reader == QLatin1String("undo")) {
            stack()->undo();
            QCOMPARE(m_idea->text(), original);
            stack()->redo();
        } else if (reader == QLatin1String("push")) {
            other->setText(QStringLiteral("<p>Changed</p>"));
        } else if (reader == QLatin1String("macro")) {
            stack()->beginMacro(QStringLiteral("nothing"));
            stack()->endMacro();
        } else if (reader == QLatin1String("command")) {
            QVERIFY(stack()->command(before));
        } else if (reader == QLatin1String("setSafe")) {
            m_fixture->document()->setSafe();
        } else if (reader == QLatin1String("busy")) {
            // The manager marks the stack busy before it undoes.
            stack()->setBusy(true);
            stack()->undo();
            stack()->setBusy(false);
            QCOMPARE(m_idea->text(), original);
            stack()->redo();
        } else if (reader == QLatin1String("idle")) {
            QTRY_VERIFY(!held());
        } else {
            play(reader);
        }
        QVERIFY(!held());
        // Written out once more for the step (and for the undo and redo).
        const bool undone = reader == QLatin1String("undo") || reader == QLatin1String("busy");
        QCOMPARE(texts.count(), undone ? 4 : 2);
        // An empty macro is stepped back over: it counts, but is no step.
        QCOMPARE(stack()->index() - before, steps);
        const auto* typing = dynamic_cast<const TextNodeTextPatchOp*>(stack()->command(before));
        QVERIFY(typing);
        QCOMPARE(patched(typing->redoPatch(), original), edited);
        QCOMPARE(patched(typing->undoPatch(), edited), original);
        QCOMPARE(typing->positionBefore(), 0);
        QCOMPARE(typing->positionAfter(), 3);

        while (stack()->index() > before)
            stack()->undo();
        QCOMPARE(m_idea->text(), original);
        QCOMPARE(other->text(), QStringLiteral("<p>Other</p>"));
        while (stack()->canRedo())
            stack()->redo();
        QCOMPARE(m_idea->text(), edited);
    }

    // Recorded at once instead: the first change after the document was
    // saved (it is what makes the document modified; an editor's cursor
    // report before a keystroke marks it too), typing into a body that
    // links to an idea, and a link to an idea typed into held-back typing
    // (the ideas the body links to are current at once).
    void notHeldBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("after a save") << "saved";
        QTest::newRow("body links to an idea") << "linked";
        QTest::newRow("idea link typed") << "link typed";
    }
    void notHeldBack()
    {
        QFETCH(QString, kind);
        const QUuid target = QUuid::createUuid();
        if (kind == QLatin1String("linked"))
            m_idea->setText_p(bodyLinkingTo(target, QStringLiteral("it")));
        play(QStringLiteral("b0 a1 i0:A"));
        if (kind == QLatin1String("saved")) {
            m_fixture->document()->setClean();
            QVERIFY(!m_fixture->document()->isDirty());
            play(QStringLiteral("i1:B"));
        } else {
            play(QStringLiteral("b1 a2 i1:B"));
        }
        if (kind == QLatin1String("link typed")) {
            QVERIFY(held());
            QTextCursor cursor(live());
            cursor.movePosition(QTextCursor::End);
            cursor.insertHtml(QStringLiteral("<a href=\"#%1\">there</a>").arg(target.toString(QUuid::WithoutBraces)));
            QCOMPARE(m_idea->storedReferencedNodeIds(0), QList<QUuid>({ target }));
        }
        QVERIFY(!held());
        QVERIFY(m_fixture->document()->isDirty());
        const QString edited = live()->toHtml();
        stack()->undo();
        QVERIFY(!m_idea->plainText().contains(QLatin1String("AB")));
        stack()->redo();
        QCOMPARE(live()->toHtml(), edited);
    }

    // The ideas a live body links to follow every edit that adds, changes or
    // removes a link, and stay as they are while only the words around the
    // links change.
    void linksFollowTheBody()
    {
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        live();
        m_idea->setText_p(bodyLinkingTo(first, QStringLiteral("it")));
        QCOMPARE(m_idea->storedReferencedNodeIds(0), QList<QUuid>({ first }));
        const QString original = m_idea->text();
        QSignalSpy changes(m_idea, &IdeaNode::referencedNodeIdsChanged);

        insertText(0, QStringLiteral("Oh, "));
        const int inLink = int(live()->toPlainText().indexOf(QStringLiteral("it")));
        insertText(inLink + 2, QStringLiteral("em"));
        QVERIFY(live()->toPlainText().contains(QStringLiteral("item")));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(m_idea->storedReferencedNodeIds(0), QList<QUuid>({ first }));

        // The link taken off its words.
        QTextCursor cursor(live());
        cursor.setPosition(inLink);
        cursor.setPosition(inLink + 4, QTextCursor::KeepAnchor);
        QTextCharFormat plain;
        plain.setAnchor(false);
        plain.setAnchorHref(QString());
        cursor.mergeCharFormat(plain);
        QCOMPARE(m_idea->storedReferencedNodeIds(0), QList<QUuid>());
        QCOMPARE(changes.count(), 1);

        // A link to another idea typed in.
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(QStringLiteral("<a href=\"#%1\">other</a>").arg(second.toString(QUuid::WithoutBraces)));
        QCOMPARE(m_idea->storedReferencedNodeIds(0), QList<QUuid>({ second }));
        QCOMPARE(changes.count(), 2);

        while (stack()->canUndo() && m_idea->text() != original)
            stack()->undo();
        QCOMPARE(m_idea->text(), original);
        QCOMPARE(m_idea->storedReferencedNodeIds(0), QList<QUuid>({ first }));
    }

    // A whole-body format change is one undoable step like typed text.
    void formattingIsOneStep()
    {
        insertText(5, QStringLiteral(","));
        const QString original = live()->toHtml();
        g_now = g_now.addSecs(10);
        const int before = stack()->count();
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(17);
        m_idea->setTextFont(font);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(live()->begin().begin().fragment().charFormat().fontPointSize(), 17.0);
        stack()->undo();
        QCOMPARE(m_idea->text(), original);
    }

    // A text idea linked below a text idea takes its default body font, and
    // so do the ideas below it, in one step.
    void subtreeTakesParentFont()
    {
        LayeredNode* layers = m_fixture->document()->documentNode();
        IdeaNode* child = addIdea();
        IdeaNode* grandchild = addIdea();
        QVERIFY(child && grandchild);
        child->setText_p(QStringLiteral("<p>child</p>"));
        grandchild->setText_p(QStringLiteral("<p>grandchild</p>"));
        Orbel::Test::addTreeLink(layers, m_idea, child);
        Orbel::Test::addTreeLink(layers, child, grandchild);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(21);
        m_idea->setDefaultTextFont(font);
        const int before = stack()->count();

        m_idea->applySubtreeTextFont(0, child);
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("change subtree font"));
        for (IdeaNode* idea : { child, grandchild }) {
            const QTextCharFormat format = idea->textDocument()->begin().begin().fragment().charFormat();
            QCOMPARE(format.fontPointSize(), 21.0);
        }

        // Only below this idea: a grandchild is not its child.
        m_idea->applySubtreeTextFont(0, grandchild);
        QCOMPARE(stack()->count(), before + 1);
    }

    // A phrase path change is one step whose undo gives the old path back.
    void phrasePath()
    {
        QSignalSpy paths(m_idea, &IdeaNode::phrasePathChanged);
        const int before = stack()->count();
        m_idea->setPhrasePath(QStringLiteral("essay/intro"));
        m_idea->setPhrasePath(QStringLiteral("essay/intro"));
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(m_idea->phrasePath(), QStringLiteral("essay/intro"));
        stack()->undo();
        QCOMPARE(m_idea->phrasePath(), QString());
        QCOMPARE(paths.count(), 2);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTextPatches)

#include "tst_textpatches.moc"
