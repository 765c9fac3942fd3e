// Links read one after another: each takes, for each of its keys, the value
// its own text gives, whatever the links read before it carried there (the
// reader keeps the last text and value of each key), and each is active once
// read.
#include "core/global/enums.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/idea/linknode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomElement>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;
namespace Enums = Orbel::Global::Enums;

namespace {

// Builds a link element with a single attribute, parses it and reads it into a new link that the
// caller owns. For "linkdir" and "-1" the markup is <link linkdir="-1"/>. An empty text still
// writes the attribute, so the reader meets an empty value and not a missing key.
std::unique_ptr<LinkNode> readLink(const QString& key, const QString& text)
{
    auto link = std::make_unique<LinkNode>();
    // The text is escaped so that a quote or an ampersand in it cannot end the attribute or spoil
    // the markup. The key goes in as it stands and must be a valid attribute name. Both are filled
    // in by one arg call, so a percent sign in the text is not taken for a place marker.
    const QDomElement element = Orbel::Test::parsedElement(
        QStringLiteral("<link %1=\"%2\"/>").arg(key, text.toHtmlEscaped()));
    link->readDom(element, nullptr, false, true, false, false, nullptr);
    return link;
}

// A stored key's code, or the fresh link's value for a key the store
// ignores.
QString codeOr(int code, int fallback)
{
    // With a fallback of 2, code 0 gives "0" and code -1 gives "2".
    return QString::number(code == -1 ? fallback : code);
}

// Writes the points as pairs with a space between them, such as "0,0 0.5,0.25 0,1", so that two
// lists compare as strings and a failure shows both. An empty list gives an empty string.
QString pointsText(const Vec2DList& points)
{
    QStringList parts;
    for (int i = 0; i < points.count(); ++i)
        parts << QStringLiteral("%1,%2").arg(points.at(i).x).arg(points.at(i).y);
    return parts.join(QLatin1Char(' '));
}

// What the link holds for the key, and what the text alone gives there,
// both as text.
struct Key
{
    // Reads the value back from a link through its getter.
    std::function<QString(const LinkNode*)> held;
    // Works the value out from the text with the parsing functions alone, without reading a link,
    // so nothing an earlier link left behind can reach it.
    std::function<QString(const QString&)> expected;
};

// Pairs the getter of one key with the parse its text should go through. The values become
// strings, so a single comparison in the test serves flags, numbers, codes and points alike.
Key keyNamed(const QString& key)
{
    using namespace Orbel::UIUtil;
    // Supplies the defaults for the keys that fall back. The lambdas copy each default into d,
    // because this link is gone by the time they are called.
    const LinkNode fresh;
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // The four flag keys have no fallback: an empty or odd text is expected to give whatever
    // stringToBool makes of it.
    if (key == u"isref")
        return { [=](const LinkNode* l) { return flag(l->isReference()); },
                 [=](const QString& t) { return flag(stringToBool(t)); } };
    if (key == u"islastitem")
        return { [=](const LinkNode* l) { return flag(l->isLastDownLink()); },
                 [=](const QString& t) { return flag(stringToBool(t)); } };
    if (key == u"isfirstitem")
        return { [=](const LinkNode* l) { return flag(l->isFirstDownLink()); },
                 [=](const QString& t) { return flag(stringToBool(t)); } };
    if (key == u"usedefaultshape")
        return { [=](const LinkNode* l) { return flag(l->useDefaultShape()); },
                 [=](const QString& t) { return flag(stringToBool(t)); } };
    // No fallback here either: "x" and the empty text are expected to give what stringToInt
    // returns for them.
    if (key == u"linkdir")
        return { [](const LinkNode* l) { return QString::number(l->linkDir()); },
                 [](const QString& t) { return QString::number(stringToInt(t)); } };
    if (key == u"linewidthstyle")
        // Stored whatever its code, an unknown key's -1 too.
        return { [](const LinkNode* l) { return QString::number(l->lineWidthStyle()); },
                 [](const QString& t) { return QString::number(Enums::stringToLineWidthStyle(t)); } };
    // From here to the title text colours, an empty text and an unknown name both leave the fresh
    // link's value. The empty text is answered before the parse, so the expectation does not
    // depend on what code the parse gives for it.
    if (key == u"titlelocation")
        return { [](const LinkNode* l) { return QString::number(l->titleLocation()); },
                 [d = fresh.titleLocation()](const QString& t) {
                     return t.isEmpty() ? QString::number(d) : codeOr(Enums::stringToLinkTitleLocation(t), d);
                 } };
    if (key == u"direction")
        return { [](const LinkNode* l) { return QString::number(l->direction()); },
                 [d = fresh.direction()](const QString& t) {
                     return t.isEmpty() ? QString::number(d) : codeOr(Enums::stringToDirection(t), d);
                 } };
    if (key == u"arrowstyle")
        return { [](const LinkNode* l) { return QString::number(l->arrowStyle()); },
                 [d = fresh.arrowStyle()](const QString& t) {
                     return t.isEmpty() ? QString::number(d) : codeOr(Enums::stringToArrowStyle(t), d);
                 } };
    if (key == u"linestyle")
        return { [](const LinkNode* l) { return QString::number(l->lineStyle()); },
                 [d = fresh.lineStyle()](const QString& t) {
                     return t.isEmpty() ? QString::number(d) : codeOr(Enums::stringToLineStyle(t), d);
                 } };
    if (key == u"linecoloralgorithm")
        return { [](const LinkNode* l) { return QString::number(l->lineColorAlgorithm()); },
                 [d = fresh.lineColorAlgorithm()](const QString& t) {
                     return t.isEmpty() ? QString::number(d) : codeOr(Enums::stringToLinkLineColorAlgorithm(t), d);
                 } };
    if (key == u"titlefillcoloralgorithm")
        return { [](const LinkNode* l) { return QString::number(l->titleFillColorAlgorithm()); },
                 [d = fresh.titleFillColorAlgorithm()](const QString& t) {
                     return t.isEmpty() ? QString::number(d)
                                        : codeOr(Enums::stringToLinkTitleFillColorAlgorithm(t), d);
                 } };
    if (key == u"titletextcoloralgorithm")
        return { [](const LinkNode* l) { return QString::number(l->titleTextColorAlgorithm()); },
                 [d = fresh.titleTextColorAlgorithm()](const QString& t) {
                     return t.isEmpty() ? QString::number(d)
                                        : codeOr(Enums::stringToLinkTitleTextColorAlgorithm(t), d);
                 } };
    if (key == u"points")
        return { [](const LinkNode* l) { return pointsText(l->storedPoints()); },
                 [](const QString& t) {
                     Vec2DList points(t);
                     // A two-point list is the straight link.
                     if (points.count() == 2) {
                         // The ends given in the text are dropped, so "3,4,5,6" is expected to
                         // read back as "0,0 0,1", just as "0,0,0,1" is.
                         points.clear();
                         points.append(Vec2D(0.0, 0.0));
                         points.append(Vec2D(0.0, 1.0));
                     }
                     return pointsText(points);
                 } };
    // An unknown key gives two empty functions, which the test checks for before it calls either.
    return {};
}

} // namespace

class TestLinkActivationReads : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this and cleanup around each data row, so every key gets a registry of its own.
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    void cleanup()
    {
        // Objects waiting for a deferred delete go first, while the singletons still exist.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void eachLinkTakesItsOwnText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("texts");
        // Repeats, then a change back and forth, spellings the parse takes
        // alike but the kept text does not, and texts the parse refuses.
        const QStringList flags{ "true", "true", "false", "true", "TRUE", "1", "01", "0", "yes", "", "true" };
        for (const char* key : { "isref", "islastitem", "isfirstitem", "usedefaultshape" })
            QTest::newRow(key) << QString::fromLatin1(key) << flags;
        QTest::newRow("linkdir") << QStringLiteral("linkdir")
                                 << QStringList{ "1", "1", "-1", "1", "0", "+1", " 1", "x", "", "-1" };
        // Every key of the first codes, each twice, then the first key, then
        // the key in capitals.
        const auto keysOf = [](const std::function<QString(int)>& toString, int) {
            QStringList keys;
            // Codes without a name give an empty string and are skipped, so the range may run past
            // the last real code.
            for (int code = -1; code < 16; ++code) {
                if (!toString(code).isEmpty())
                    keys << toString(code);
            }
            QStringList texts;
            // For two names a and b this gives a, a, a, A, b, b, a, B. Going back to the first
            // name after each one makes the text change and return.
            for (const QString& key : std::as_const(keys))
                texts << key << key << keys.first() << key.toUpper();
            // The unknown name and the empty text follow known names, so a value left over from
            // the link before would show up in place of the expected one. Taking the last name
            // needs at least one name to have been found.
            texts << QStringLiteral("no such key") << QString() << keys.last() << keys.last();
            return texts;
        };
        QTest::newRow("linewidthstyle") << QStringLiteral("linewidthstyle")
                                        << keysOf(Enums::lineWidthStyleToString, 3);
        QTest::newRow("titlelocation") << QStringLiteral("titlelocation")
                                       << keysOf(Enums::linkTitleLocationToString, 4);
        QTest::newRow("direction") << QStringLiteral("direction") << keysOf(Enums::directionToString, 4);
        QTest::newRow("arrowstyle") << QStringLiteral("arrowstyle") << keysOf(Enums::arrowStyleToString, 4);
        QTest::newRow("linestyle") << QStringLiteral("linestyle") << keysOf(Enums::lineStyleToString, 3);
        QTest::newRow("linecoloralgorithm") << QStringLiteral("linecoloralgorithm")
                                            << keysOf(Enums::linkLineColorAlgorithmToString, 3);
        QTest::newRow("titlefillcoloralgorithm") << QStringLiteral("titlefillcoloralgorithm")
                                                 << keysOf(Enums::linkTitleFillColorAlgorithmToString, 3);
        QTest::newRow("titletextcoloralgorithm") << QStringLiteral("titletextcoloralgorithm")
                                                 << keysOf(Enums::linkTitleTextColorAlgorithmToString, 3);
        QTest::newRow("points") << QStringLiteral("points")
                                << QStringList{ "",          "0,0,0,1",     "0,0,0,1", "0,0,0.5,0.25,0,1",
                                                "0,0,0.5,0.25,0,1", "3,4,5,6", "",        "0,0,0.5,0.25,0,1" };
    }
    void eachLinkTakesItsOwnText()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, texts);
        const Key wanted = keyNamed(key);
        // Calling an empty std::function throws, so a row whose key keyNamed lacks stops here with
        // a plain failure.
        QVERIFY(wanted.held && wanted.expected);
        // Each link is destroyed at the end of its turn, so only what the reader itself keeps can
        // pass from one text to the next.
        for (const QString& text : std::as_const(texts)) {
            const std::unique_ptr<LinkNode> link = readLink(key, text);
            QCOMPARE(link->state(), int(Node::Active));
            QCOMPARE(wanted.held(link.get()), wanted.expected(text));
        }
        // The same texts again, each after every other key read it, and
        // after another text at the key.
        const QStringList keys{ "isref",     "islastitem",         "isfirstitem",
                                "usedefaultshape", "linkdir",     "linewidthstyle",
                                "titlelocation",   "direction",   "arrowstyle",
                                "linestyle",       "linecoloralgorithm", "titlefillcoloralgorithm",
                                "titletextcoloralgorithm", "points" };
        for (const QString& text : std::as_const(texts)) {
            // The same text goes through the thirteen other keys first, such as "true" at linkdir
            // before isref, so a value kept under the wrong key would come back at the comparison.
            for (const QString& other : keys) {
                if (other != key)
                    readLink(other, text);
            }
            // The temporary link lives until the whole expression ends, and held returns a string
            // of its own, so nothing dangles.
            QCOMPARE(wanted.held(readLink(key, text).get()), wanted.expected(text));
            // Puts a different text at the key, such as "10" after "1" or "0" after an empty one,
            // so the read below meets a changed text and has to return to the first value.
            readLink(key, text + QLatin1Char('0'));
            QCOMPARE(wanted.held(readLink(key, text).get()), wanted.expected(text));
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLinkActivationReads)

#include "tst_linkactivationreads.moc"
