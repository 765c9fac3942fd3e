/*
 * Checks the two registries that make spelling and speech adapters for text and line editors
 * through maker functions set at run time. The makers are static state shared by the tests, so
 * cleanup() empties the registries after each one. With no maker set, or with a maker that
 * declines, the caller gets null.
 */
#include "tests/support/testenvironment.h"
#include "model/spellcheckerinterface.h"
#include "widgets/textadapters/speechadapterregistry.h"
#include "widgets/textadapters/spelladapterregistry.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

using Orbel::OrbelWidgets::SpeechAdapterRegistry;
using Orbel::OrbelWidgets::SpellAdapterRegistry;

namespace {

// Its answers do not matter to the tests, which only need a checker whose address can be
// recognised.
class AcceptingChecker : public Orbel::Document::SpellCheckerInterface
{
public:
    bool isCorrect(const QString&) const override { return true; }
    bool isSyntaxHighlighterEnabled() const override { return true; }
};

} // namespace

class TestTextAdapters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, also after a failed one. Makers left in place
    // could hold references to locals of a finished test, and noMakerNoAdapter() would get
    // adapters if it ran later.
    void cleanup()
    {
        SpellAdapterRegistry::setTextEditMaker({});
        SpellAdapterRegistry::setLineEditMaker({});
        SpeechAdapterRegistry::setTextEditMaker({});
        SpeechAdapterRegistry::setLineEditMaker({});
    }

    // Until the spelling and speech libraries register, editors get no adapter.
    void noMakerNoAdapter()
    {
        QTextEdit edit;
        QLineEdit line;
        AcceptingChecker checker;
        QVERIFY(!SpellAdapterRegistry::hasTextEditMaker());
        QCOMPARE(SpellAdapterRegistry::makeForTextEdit(&edit, &checker, true), nullptr);
        QCOMPARE(SpellAdapterRegistry::makeForLineEdit(&line, &checker, &line), nullptr);
        QCOMPARE(SpeechAdapterRegistry::makeForTextEdit(&edit, &edit), nullptr);
        QCOMPARE(SpeechAdapterRegistry::makeForLineEdit(&line, &line), nullptr);
    }

    void registeredMakersAreAsked()
    {
        QTextEdit edit;
        QLineEdit line;
        AcceptingChecker checker;
        bool liveSeen = false;
        // The lambda returns an object only for the very checker passed in and parents it to the
        // editor, so the result shows that editor, checker and live flag all arrive unchanged.
        SpellAdapterRegistry::setTextEditMaker(
            [&](QTextEdit* e, Orbel::Document::SpellCheckerInterface* c, bool live) -> QObject* {
                liveSeen = live;
                return c == &checker ? new QObject(e) : nullptr;
            });
        SpellAdapterRegistry::setLineEditMaker(
            [](QLineEdit*, Orbel::Document::SpellCheckerInterface*, QObject* parent) -> QObject* {
                return new QObject(parent);
            });
        SpeechAdapterRegistry::setTextEditMaker(
            [](QTextEdit*, QObject* parent) -> QObject* { return new QObject(parent); });

        // The adapter belongs to the editor through its parent, so the test frees nothing.
        QPointer<QObject> spell = SpellAdapterRegistry::makeForTextEdit(&edit, &checker, true);
        QVERIFY(spell);
        QCOMPARE(spell->parent(), &edit);
        QVERIFY(liveSeen);
        QVERIFY(SpellAdapterRegistry::makeForLineEdit(&line, &checker, &line));
        QVERIFY(SpeechAdapterRegistry::makeForTextEdit(&edit, &edit));
        // Without a checker there is nothing to spell-check with.
        QCOMPARE(SpellAdapterRegistry::makeForTextEdit(&edit, nullptr, true), nullptr);
        // A speech line-edit maker was never registered.
        QCOMPARE(SpeechAdapterRegistry::makeForLineEdit(&line, &line), nullptr);

        // Setting an empty function unregisters the maker.
        SpellAdapterRegistry::setTextEditMaker({});
        QVERIFY(!SpellAdapterRegistry::hasTextEditMaker());
    }
};

ORBEL_TEST_MAIN(TestTextAdapters)
#include "tst_textadapters.moc"
