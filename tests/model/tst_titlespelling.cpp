// The spelling of drawable node titles against a real dictionary: Hunspell
// with Debian's en_US, loaded at run time so that the model needs no link to
// it. The expected words are what `hunspell -d en_US -l` lists for each
// title, and the expected pieces are ICU's word breaks for it.
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/spellcheckerinterface.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QRegularExpression>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::TestDrawable;

namespace {

// Sets a title on a node in a fresh document, reads back its HTML tip and compares the red
// underlined spans in it with expected lists. One test plugs in a checker backed by Hunspell, so
// the spans are the misspelt words. The other plugs in a checker that rejects everything, so the
// spans show where the title was cut into pieces. The active checker is shared state: a test sets
// it before it asks for the tip, and cleanup clears it again.
const QString affixFile = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString dictionaryFile = QStringLiteral("/usr/share/hunspell/en_US.dic");

// The spelling interface over Hunspell's C functions.
class HunspellChecker : public SpellCheckerInterface
{
public:
    // Resolving the first symbol loads the library. If the library or one of the three functions
    // can't be found, m_handle stays null and isLoaded() reports it.
    HunspellChecker()
        : m_library(QStringLiteral("hunspell-1.7"), 0)
    {
        m_create = reinterpret_cast<Create>(m_library.resolve("Hunspell_create"));
        m_destroy = reinterpret_cast<Destroy>(m_library.resolve("Hunspell_destroy"));
        m_spell = reinterpret_cast<Spell>(m_library.resolve("Hunspell_spell"));
        if (m_create && m_destroy && m_spell)
            m_handle = m_create(QFile::encodeName(affixFile).constData(), QFile::encodeName(dictionaryFile).constData());
    }
    ~HunspellChecker() override
    {
        if (m_handle)
            m_destroy(m_handle);
    }

    bool isLoaded() const { return m_handle != nullptr; }
    QString errorString() const { return m_library.errorString(); }

    // The dictionary is UTF-8.
    bool isCorrect(const QString& word) const override
    {
        // Without a handle every word passes, so a test has to check isLoaded() first or it would
        // see no misspelt words at all. Hunspell returns nonzero for a word it accepts.
        return !m_handle || m_spell(m_handle, word.toUtf8().constData()) != 0;
    }
    bool isSyntaxHighlighterEnabled() const override { return true; }

private:
    using Create = void* (*)(const char*, const char*);
    using Destroy = void (*)(void*);
    using Spell = int (*)(void*, const char*);

    QLibrary m_library;
    Create m_create = nullptr;
    Destroy m_destroy = nullptr;
    Spell m_spell = nullptr;
    // Non-null only when all three functions were resolved, which is why the destructor and
    // isCorrect() test just this pointer before calling through the others.
    void* m_handle = nullptr;
};

// Marks every piece of two or more characters.
class RejectingChecker : public SpellCheckerInterface
{
public:
    bool isCorrect(const QString&) const override { return false; }
    bool isSyntaxHighlighterEnabled() const override { return true; }
};

const QString spanStart = QStringLiteral("<span style=\"text-decoration: underline; color:#ff0000;\">");
const QString spanEnd = QStringLiteral("</span>");

// The pieces of a title tip made with RejectingChecker: each marked span is
// one piece, and every unmarked character is a piece of its own.
QStringList piecesOf(QString tip)
{
    QStringList pieces;
    // A tip of another shape comes back as a single telling entry, which matches none of the
    // expected lists.
    if (!tip.startsWith(u"<b>") || !tip.endsWith(u"</b><br>\n"))
        return { QStringLiteral("unexpected tip: ") + tip };
    // Strips the 3 characters of "<b>" in front and the 9 of "</b><br>\n" behind.
    tip = tip.mid(3, tip.size() - 3 - 9);
    while (!tip.isEmpty()) {
        // For "x-ray" the "x" and "-" are unmarked and become pieces one by one, then the span
        // gives "ray" whole. A longer piece left unmarked would fall apart into single characters,
        // so "2.5" would show up as "2", ".", "5" and fail the comparison.
        if (tip.startsWith(spanStart)) {
            const qsizetype end = tip.indexOf(spanEnd);
            pieces << tip.mid(spanStart.size(), end - spanStart.size());
            tip.remove(0, end + spanEnd.size());
        } else {
            pieces << tip.left(1);
            tip.remove(0, 1);
        }
    }
    return pieces;
}

QStringList markedWords(const QString& tip)
{
    QStringList words;
    // The lazy group stops at the nearest closing tag. A greedy one would join "Teh" and "brwon"
    // into one match, with the text between them.
    static const QRegularExpression span(QRegularExpression::escape(spanStart) + QStringLiteral("(.*?)")
                                         + QRegularExpression::escape(spanEnd));
    for (QRegularExpressionMatchIterator it = span.globalMatch(tip); it.hasNext();)
        words << it.next().captured(1);
    return words;
}

} // namespace

class TestTitleSpelling : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;

    // Adds a drawable node below the document's root node, so it needs the fixture that init()
    // makes.
    DrawableNode* titled(const QString& title)
    {
        LayeredNode* layers = m_fixture->document()->documentNode();
        DrawableNode* node =
            drawableNodeCast(Orbel::Test::addTypedChild(layers, Node::DrawableNodeType, Node::Created));
        node->setTitle_p(title);
        node->setState(Node::Active);
        return node;
    }

private slots:
    // Runs before each data row. The registry has to be made anew every time because cleanup()
    // destroys the singletons.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        TestDrawable::registerClass();
        m_fixture = std::make_unique<DocumentFixture>();
    }
    void cleanup()
    {
        // The checker is a local of the test function and already gone here, so its pointer is
        // dropped before the document is torn down.
        setSpellChecker(nullptr);
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void misspeltWordsMatchHunspell_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("misspelt");
        QTest::newRow("two of four") << "Teh quick brwon fox" << QStringList{ "Teh", "brwon" };
        QTest::newRow("apostrophe") << "Don't stpo believing" << QStringList{ "stpo" };
        QTest::newRow("ordinal number") << "Recieve the 3rd package" << QStringList{ "Recieve" };
        QTest::newRow("names and hyphens") << "O'Neill's 10-point plann" << QStringList{ "plann" };
        // The lone "x" must stay unmarked while "wrod" is reported.
        QTest::newRow("one letter") << "an x wrod" << QStringList{ "wrod" };
        QTest::newRow("hyphenated phrase") << "state-of-the-art desing" << QStringList{ "desing" };
        QTest::newRow("all correct") << "Everything is spelled well" << QStringList{};
    }
    void misspeltWordsMatchHunspell()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, misspelt);
        // A missing dictionary skips the test, but a dictionary without a loadable library fails
        // it below.
        if (!QFile::exists(affixFile))
            QSKIP("Debian's hunspell-en-us is not installed");
        HunspellChecker checker;
        QVERIFY2(checker.isLoaded(), qPrintable(checker.errorString()));
        setSpellChecker(&checker);
        const DrawableNode* node = titled(title);
        // The words are compared in title order, and the node's status must agree: Checked for an
        // empty list, Misspelt otherwise.
        QCOMPARE(markedWords(node->titleTip()), misspelt);
        QCOMPARE(node->spellingStatus(),
                 misspelt.isEmpty() ? Orbel::Global::Enums::Checked : Orbel::Global::Enums::Misspelt);
    }

    void piecesMatchIcuWordBreaks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("apostrophe") << "Don't stop believing"
                                    << QStringList{ "Don't", " ", "stop", " ", "believing" };
        QTest::newRow("hyphens") << "state-of-the-art design"
                                 << QStringList{ "state", "-", "of", "-", "the", "-", "art", " ", "design" };
        // The point inside "2.5" doesn't split the number, whereas the hyphens in the row above
        // are pieces of their own.
        QTest::newRow("digits") << "Version 2.5 released in 2024"
                                << QStringList{ "Version", " ", "2.5", " ", "released", " ", "in", " ", "2024" };
        QTest::newRow("inner apostrophes, ordinal") << "rock'n'roll 3rd place"
                                                    << QStringList{ "rock'n'roll", " ", "3rd", " ", "place" };
        QTest::newRow("short hyphenated") << "e-mail x-ray 42nd street"
                                          << QStringList{ "e", "-", "mail", " ", "x", "-", "ray", " ", "42nd", " ",
                                                          "street" };
        QTest::newRow("possessive name, number") << "O'Neill's 10-point plan"
                                                 << QStringList{ "O'Neill's", " ", "10", "-", "point", " ", "plan" };
    }
    // Needs no dictionary, so it also runs where Hunspell isn't installed.
    void piecesMatchIcuWordBreaks()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, pieces);
        RejectingChecker checker;
        setSpellChecker(&checker);
        QCOMPARE(piecesOf(titled(title)->titleTip()), pieces);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTitleSpelling)

#include "tst_titlespelling.moc"
