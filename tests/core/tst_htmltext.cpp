/*
 * Checks the HTML reading functions, from single entities up to whole texts turned into plain
 * text. The low-level readers take a character array, its length and a position they advance, so
 * the tests compare the position afterwards as well as the result: a caller reads on from there.
 * readHtmlChar returns 0 to signal a tag start or the end of the text, which is why no entity may
 * decode to 0. Character numbers go through four of the functions with the same rows, so that they
 * cannot drift apart.
 */
#include "core/util/htmltext.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::Util;

namespace {

// One row of the entity table. The code points in it all lie below U+10000, so the test can turn
// each into a single QChar; a larger one would be cut by the cast to char16_t.
struct NamedEntity
{
    const char* name;
    int codePoint;
};

// The 252 character entities of HTML 4.01, from an independent public list.
const NamedEntity html401Entities[] = {
    { "AElig", 198 }, { "Aacute", 193 }, { "Acirc", 194 }, { "Agrave", 192 }, { "Alpha", 913 },
    { "Aring", 197 }, { "Atilde", 195 }, { "Auml", 196 }, { "Beta", 914 }, { "Ccedil", 199 },
    { "Chi", 935 }, { "Dagger", 8225 }, { "Delta", 916 }, { "ETH", 208 }, { "Eacute", 201 },
    { "Ecirc", 202 }, { "Egrave", 200 }, { "Epsilon", 917 }, { "Eta", 919 }, { "Euml", 203 },
    { "Gamma", 915 }, { "Iacute", 205 }, { "Icirc", 206 }, { "Igrave", 204 }, { "Iota", 921 },
    { "Iuml", 207 }, { "Kappa", 922 }, { "Lambda", 923 }, { "Mu", 924 }, { "Ntilde", 209 },
    { "Nu", 925 }, { "OElig", 338 }, { "Oacute", 211 }, { "Ocirc", 212 }, { "Ograve", 210 },
    { "Omega", 937 }, { "Omicron", 927 }, { "Oslash", 216 }, { "Otilde", 213 }, { "Ouml", 214 },
    { "Phi", 934 }, { "Pi", 928 }, { "Prime", 8243 }, { "Psi", 936 }, { "Rho", 929 },
    { "Scaron", 352 }, { "Sigma", 931 }, { "THORN", 222 }, { "Tau", 932 }, { "Theta", 920 },
    { "Uacute", 218 }, { "Ucirc", 219 }, { "Ugrave", 217 }, { "Upsilon", 933 }, { "Uuml", 220 },
    { "Xi", 926 }, { "Yacute", 221 }, { "Yuml", 376 }, { "Zeta", 918 }, { "aacute", 225 },
    { "acirc", 226 }, { "acute", 180 }, { "aelig", 230 }, { "agrave", 224 }, { "alefsym", 8501 },
    { "alpha", 945 }, { "amp", 38 }, { "and", 8743 }, { "ang", 8736 }, { "aring", 229 },
    { "asymp", 8776 }, { "atilde", 227 }, { "auml", 228 }, { "bdquo", 8222 }, { "beta", 946 },
    { "brvbar", 166 }, { "bull", 8226 }, { "cap", 8745 }, { "ccedil", 231 }, { "cedil", 184 },
    { "cent", 162 }, { "chi", 967 }, { "circ", 710 }, { "clubs", 9827 }, { "cong", 8773 },
    { "copy", 169 }, { "crarr", 8629 }, { "cup", 8746 }, { "curren", 164 }, { "dArr", 8659 },
    { "dagger", 8224 }, { "darr", 8595 }, { "deg", 176 }, { "delta", 948 }, { "diams", 9830 },
    { "divide", 247 }, { "eacute", 233 }, { "ecirc", 234 }, { "egrave", 232 }, { "empty", 8709 },
    { "emsp", 8195 }, { "ensp", 8194 }, { "epsilon", 949 }, { "equiv", 8801 }, { "eta", 951 },
    { "eth", 240 }, { "euml", 235 }, { "euro", 8364 }, { "exist", 8707 }, { "fnof", 402 },
    { "forall", 8704 }, { "frac12", 189 }, { "frac14", 188 }, { "frac34", 190 }, { "frasl", 8260 },
    { "gamma", 947 }, { "ge", 8805 }, { "gt", 62 }, { "hArr", 8660 }, { "harr", 8596 },
    { "hearts", 9829 }, { "hellip", 8230 }, { "iacute", 237 }, { "icirc", 238 }, { "iexcl", 161 },
    { "igrave", 236 }, { "image", 8465 }, { "infin", 8734 }, { "int", 8747 }, { "iota", 953 },
    { "iquest", 191 }, { "isin", 8712 }, { "iuml", 239 }, { "kappa", 954 }, { "lArr", 8656 },
    { "lambda", 955 }, { "lang", 9001 }, { "laquo", 171 }, { "larr", 8592 }, { "lceil", 8968 },
    { "ldquo", 8220 }, { "le", 8804 }, { "lfloor", 8970 }, { "lowast", 8727 }, { "loz", 9674 },
    { "lrm", 8206 }, { "lsaquo", 8249 }, { "lsquo", 8216 }, { "lt", 60 }, { "macr", 175 },
    { "mdash", 8212 }, { "micro", 181 }, { "middot", 183 }, { "minus", 8722 }, { "mu", 956 },
    { "nabla", 8711 }, { "nbsp", 160 }, { "ndash", 8211 }, { "ne", 8800 }, { "ni", 8715 },
    { "not", 172 }, { "notin", 8713 }, { "nsub", 8836 }, { "ntilde", 241 }, { "nu", 957 },
    { "oacute", 243 }, { "ocirc", 244 }, { "oelig", 339 }, { "ograve", 242 }, { "oline", 8254 },
    { "omega", 969 }, { "omicron", 959 }, { "oplus", 8853 }, { "or", 8744 }, { "ordf", 170 },
    { "ordm", 186 }, { "oslash", 248 }, { "otilde", 245 }, { "otimes", 8855 }, { "ouml", 246 },
    { "para", 182 }, { "part", 8706 }, { "permil", 8240 }, { "perp", 8869 }, { "phi", 966 },
    { "pi", 960 }, { "piv", 982 }, { "plusmn", 177 }, { "pound", 163 }, { "prime", 8242 },
    { "prod", 8719 }, { "prop", 8733 }, { "psi", 968 }, { "quot", 34 }, { "rArr", 8658 },
    { "radic", 8730 }, { "rang", 9002 }, { "raquo", 187 }, { "rarr", 8594 }, { "rceil", 8969 },
    { "rdquo", 8221 }, { "real", 8476 }, { "reg", 174 }, { "rfloor", 8971 }, { "rho", 961 },
    { "rlm", 8207 }, { "rsaquo", 8250 }, { "rsquo", 8217 }, { "sbquo", 8218 }, { "scaron", 353 },
    { "sdot", 8901 }, { "sect", 167 }, { "shy", 173 }, { "sigma", 963 }, { "sigmaf", 962 },
    { "sim", 8764 }, { "spades", 9824 }, { "sub", 8834 }, { "sube", 8838 }, { "sum", 8721 },
    { "sup", 8835 }, { "sup1", 185 }, { "sup2", 178 }, { "sup3", 179 }, { "supe", 8839 },
    { "szlig", 223 }, { "tau", 964 }, { "there4", 8756 }, { "theta", 952 }, { "thetasym", 977 },
    { "thinsp", 8201 }, { "thorn", 254 }, { "tilde", 732 }, { "times", 215 }, { "trade", 8482 },
    { "uArr", 8657 }, { "uacute", 250 }, { "uarr", 8593 }, { "ucirc", 251 }, { "ugrave", 249 },
    { "uml", 168 }, { "upsih", 978 }, { "upsilon", 965 }, { "uuml", 252 }, { "weierp", 8472 },
    { "xi", 958 }, { "yacute", 253 }, { "yen", 165 }, { "yuml", 255 }, { "zeta", 950 },
    { "zwj", 8205 }, { "zwnj", 8204 },
};

// Blanks that readHtmlChar collapses come out as this character, the same one that "&nbsp;" gives.
const QChar nbsp(0x00A0);
// A line feed that is kept comes out as U+2028, not as "\n".
const QChar lineSeparator(0x2028);

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A character above U+FFFF becomes two QChars here, so the length of the result may be 2.
QString textOf(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace

class TestHtmlText : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedEntityDecodes()
    {
        // Guards the table itself: an entry lost or added in an edit would otherwise go unnoticed
        // by the loop.
        QCOMPARE(int(std::size(html401Entities)), 252);
        for (const NamedEntity& entity : html401Entities) {
            const QString name = QString::fromLatin1(entity.name);
            const QString text = QLatin1Char('&') + name + QLatin1Char(';');
            QCOMPARE(htmlToPlainText(text), QString(QChar(char16_t(entity.codePoint))));
            // Followed by text, the entity ends at its ";" and the rest reads on.
            QCOMPARE(htmlToPlainText(text + QStringLiteral("x")),
                     QString(QChar(char16_t(entity.codePoint))) + QLatin1Char('x'));
        }
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");

        QTest::newRow("amp") << "a&amp;b" << "a&b";
        // These four names are also accepted in capitals. That is no general rule: "&Amp;" in the
        // row for case stays as typed.
        QTest::newRow("upper-case extras") << "&AMP;&GT;&LT;&QUOT;" << "&><\"";
        QTest::newRow("apos and percnt") << "&apos;&percnt;" << "'%";
        QTest::newRow("case matters") << "&Amp;" << "&Amp;";
        QTest::newRow("unknown name") << "&foo; &nbspx;" << "&foo; &nbspx;";
        // A blank can end a name in place of ";" and is swallowed with it, so no space is left
        // before "b".
        QTest::newRow("blank ends and is consumed") << "&lt b" << "<b";
        QTest::newRow("eight letters") << "&thetasym;" << QString(QChar(0x03D1));
        // A name that cannot be an entity is not an error; its text passes through unchanged.
        QTest::newRow("name too long") << "&abcdefghijkl;" << "&abcdefghijkl;";
        QTest::newRow("decimal") << "&#65;&#8364;" << u("A\u20AC");
        // 151 would be the control character U+0097; it is read as a plain ASCII hyphen instead.
        QTest::newRow("151 is a dash") << "&#151;" << "-";
        // 65601 is 0x10041, beyond what one UTF-16 unit holds, so the result must be a surrogate
        // pair.
        QTest::newRow("above U+FFFF") << "&#65601;" << u("\U00010041");
        QTest::newRow("bare ampersand") << "AT&T rules" << "AT&T rules";
        QTest::newRow("ampersand at end") << "a&" << "a&";
        // The text ends before any terminator, so the name is not decoded.
        QTest::newRow("name at end") << "a&amp" << "a&amp";
        QTest::newRow("lone hash") << "&#;" << "&#;";
        // The comment holds a ">" that must not end it; only "-->" does. The line feed after the
        // end tag survives as U+2028.
        QTest::newRow("tags, comment, line feed")
            << "<p>a&nbsp;b</p>\n<!-- x > y -->c" << QString(QStringLiteral("a") + nbsp
                                                            + QStringLiteral("b") + lineSeparator
                                                            + QStringLiteral("c"));
        // Tags are dropped without a substitute, so a line break in the HTML joins the words on
        // both sides.
        QTest::newRow("br leaves nothing") << "a<br>b" << "ab";
        // Whitespace after a declaration is skipped with it, unlike the line feed after an end tag
        // in the row for tags.
        QTest::newRow("declaration") << "<!DOCTYPE html>\n x" << "x";
        QTest::newRow("whitespace kept") << "a \t\r b" << "a \t\r b";
        QTest::newRow("script text stays") << "<script>x</script>" << "x";
        // A tag that is never closed takes the rest of the text with it.
        QTest::newRow("unterminated tag") << "a<b" << "a";
    }

    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(htmlToPlainText(html), expected);
    }

    // A character number for the null character must not read as a tag start.
    void nullCharacterNumberIsReplaced_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("zero") << "&#0;";
        // The digits break off at "a", so this is no valid number, yet everything up to ";" is
        // consumed.
        QTest::newRow("not a number") << "&#1a;";
    }

    void nullCharacterNumberIsReplaced()
    {
        QFETCH(QString, html);
        QCOMPARE(htmlToPlainText(html + QStringLiteral("b")),
                 QString(QChar(QChar::ReplacementCharacter)) + QLatin1Char('b'));

        // The tag behind the reference tells the two meanings of 0 apart: the reader must return
        // U+FFFD and stop right before "<".
        const QString text = html + QStringLiteral("<i>");
        int pos = 0;
        const char32_t c = readHtmlChar(text.constData(), int(text.size()), pos, false);
        QCOMPARE(c, char32_t(QChar::ReplacementCharacter));
        QCOMPARE(pos, int(html.size()));
    }

    // Browsers and other programs write character numbers in both forms, for
    // any Unicode character; a number that names none reads as U+FFFD.
    void numericReferences_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");

        const QString replacement(QChar::ReplacementCharacter);
        QTest::newRow("decimal") << "&#66;" << "B";
        QTest::newRow("hexadecimal x") << "&#x42;" << "B";
        QTest::newRow("hexadecimal X, mixed-case digits") << "&#X20aC;" << u("\u20AC");
        QTest::newRow("U+1F600 decimal") << "&#128512;" << u("\U0001F600");
        QTest::newRow("U+1F600 hexadecimal") << "&#x1F600;" << u("\U0001F600");
        QTest::newRow("first above U+FFFF") << "&#65536;" << u("\U00010000");
        // U+10FFFF is the last code point of Unicode; the rows for 0x110000, which is 1114112 in
        // decimal, go one past it.
        QTest::newRow("last character") << "&#x10FFFF;" << u("\U0010FFFF");
        QTest::newRow("leading zeros") << "&#x0000041;" << "A";
        QTest::newRow("zero") << "&#0;" << replacement;
        QTest::newRow("hexadecimal zero") << "&#x0;" << replacement;
        // U+D83D is only the first half of a surrogate pair and names no character by itself.
        QTest::newRow("lone surrogate") << "&#xD83D;" << replacement;
        QTest::newRow("0x110000") << "&#x110000;" << replacement;
        QTest::newRow("0x110000 decimal") << "&#1114112;" << replacement;
        // A number this long overflows 32 and 64 bits. It must not wrap round to some valid
        // character.
        QTest::newRow("40-digit run") << "&#1234567890123456789012345678901234567890;" << replacement;
        QTest::newRow("40-digit hexadecimal run")
            << "&#xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF;" << replacement;
        // Once the "x" is there, missing digits give U+FFFD, whereas "&#;" in the plain text rows
        // stays as typed.
        QTest::newRow("no digits") << "&#x;" << replacement;
        QTest::newRow("151") << "&#151;" << "-";
        QTest::newRow("151 hexadecimal") << "&#x97;" << "-";
    }

    void numericReferences()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);

        QCOMPARE(htmlToPlainText(html + QStringLiteral("b")), expected + QLatin1Char('b'));

        // The tag right behind the reference shows that both readers stop just after ";" and touch
        // nothing more.
        const QString text = html + QStringLiteral("<i>");
        int pos = 0;
        QCOMPARE(textOf(readHtmlEntity(text.constData(), int(text.size()), pos)), expected);
        QCOMPARE(pos, int(html.size()));
        pos = 0;
        QCOMPARE(textOf(readHtmlChar(text.constData(), int(text.size()), pos, false)), expected);
        QCOMPARE(pos, int(html.size()));

        const QString quoted = QLatin1Char('"') + html + QStringLiteral("\" x");
        pos = 0;
        QCOMPARE(readHtmlWord(quoted.constData(), int(quoted.size()), pos, false), expected);
        // The position must lie past both quotes: for "&#66;", 5 characters plus 2 make 7.
        QCOMPARE(pos, int(html.size()) + 2);
    }

    void entityPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("endPos");

        QTest::newRow("decoded") << "&amp;x" << "&" << 5;
        QTest::newRow("blank terminator") << "&lt x" << "<" << 4;
        // When nothing is decoded, the reader returns "&" and moves on by one only, so the caller
        // reads the name as ordinary text.
        QTest::newRow("not decoded") << "&Amp;x" << "&" << 1;
        // The name runs on to "ampersand", which is unknown; a known name at its start is not
        // enough.
        QTest::newRow("ran on") << "&ampersand" << "&" << 1;
        QTest::newRow("end of text") << "&" << "&" << 1;
    }

    void entityPosition()
    {
        QFETCH(QString, text);
        QFETCH(QString, character);
        QFETCH(int, endPos);
        int pos = 0;
        QCOMPARE(textOf(readHtmlEntity(text.constData(), int(text.size()), pos)), character);
        QCOMPARE(pos, endPos);
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lowerCase");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("endPos");

        // The quotes count in the position: 7 characters inside plus 2 make 9. Lower-casing is
        // asked for, but a quoted word keeps its case.
        QTest::newRow("double quotes decode") << "\"A&amp;B\" x" << true << "A&B" << 9;
        // Between apostrophes an entity is left undecoded, unlike between double quotes.
        QTest::newRow("apostrophes keep") << "'A&amp;B' x" << true << "A&amp;B" << 9;
        // Without a closing quote the word runs to the end of the text.
        QTest::newRow("unclosed quote") << "\"ab" << false << "ab" << 3;
        QTest::newRow("lower-cased") << "HREF=x" << true << "href" << 4;
        QTest::newRow("case kept") << "HREF=x" << false << "HREF" << 4;
        // A slash ends an unquoted word only when ">" follows, so the one inside "a/b" belongs to
        // the word.
        QTest::newRow("stops at />") << "a/b/>" << false << "a/b" << 3;
        QTest::newRow("stops at <") << "ab<c" << false << "ab" << 2;
        QTest::newRow("stops at blank") << "ab c" << false << "ab" << 2;
        // The decoded "<" is part of the word and does not end it as a typed one would. The
        // position stays on ">", index 6.
        QTest::newRow("entity inside") << "a&lt;b>" << false << "a<b" << 6;
    }

    void words()
    {
        QFETCH(QString, text);
        QFETCH(bool, lowerCase);
        QFETCH(QString, word);
        QFETCH(int, endPos);
        int pos = 0;
        QCOMPARE(readHtmlWord(text.constData(), int(text.size()), pos, lowerCase), word);
        QCOMPARE(pos, endPos);
    }

    void tagWithAttributes()
    {
        const QString text = QStringLiteral("<IMG SRC='a.png' Width=10 border />rest");
        int pos = 0;
        QMap<QString, QString> attributes;
        bool emptyTag = false;
        QCOMPARE(readHtmlTag(text.constData(), int(text.size()), pos, attributes, emptyTag),
                 QStringLiteral("img"));
        // Names are lower-cased and values are not. An attribute without a value is stored as
        // "true", and the slash before ">" must not become an attribute of its own.
        QCOMPARE(attributes, (QMap<QString, QString>{ { "src", "a.png" }, { "width", "10" },
                                                      { "border", "true" } }));
        QVERIFY(emptyTag);
        QCOMPARE(text.mid(pos), QStringLiteral("rest"));
    }

    void tagKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("emptyTag");
        QTest::addColumn<QString>("rest");
        // The attributes are written as key=value pairs joined by ";". QMap iterates in key order,
        // so href comes before title whatever their order in the tag.
        QTest::addColumn<QString>("attributes");

        QTest::newRow("plain") << "<P>x" << "p" << false << "x" << "";
        // A ">" inside a quoted value does not end the tag.
        QTest::newRow("quoted value with >") << "<a title=\"1>0\" href=u>x" << "a" << false << "x"
                                             << "href=u;title=1>0";
        // Keys are lower-cased before they are stored, so "k" and "K" are one key and the later
        // value replaces the earlier.
        QTest::newRow("repeated key keeps last") << "<a k=1 K=2>x" << "a" << false << "x" << "k=2";
        // A comment has an empty name and counts as an empty tag; a declaration has an empty name
        // too but does not. The blanks after either one are skipped.
        QTest::newRow("comment") << "<!-- a > b -->  x" << "" << true << "x" << "";
        QTest::newRow("unterminated comment") << "<!-- abc" << "" << true << "" << "";
        QTest::newRow("declaration") << "<!DOCTYPE html> x" << "" << false << "x" << "";
        // After a syntax error the reader skips to behind ">" and records nothing more, so "c" is
        // missing from the attributes.
        QTest::newRow("syntax error") << "<a =b c>x" << "a" << false << "x" << "";
        // At the end of the text the attributes read so far are kept.
        QTest::newRow("unterminated tag") << "<a b" << "a" << false << "" << "b=true";
    }

    void tagKinds()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, emptyTag);
        QFETCH(QString, rest);
        QFETCH(QString, attributes);

        int pos = 0;
        QMap<QString, QString> map;
        // Starts at the opposite of the expected value, so the check fails if readHtmlTag leaves
        // the flag unset.
        bool empty = !emptyTag;
        QCOMPARE(readHtmlTag(text.constData(), int(text.size()), pos, map, empty), name);
        QCOMPARE(empty, emptyTag);
        QCOMPARE(text.mid(pos), rest);
        QStringList pairs;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            pairs << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(pairs.join(QLatin1Char(';')), attributes);
    }

    void endTag()
    {
        // A blank before ">" is allowed in an end tag, and the name is lower-cased as in a start
        // tag.
        const QString text = QStringLiteral("</TD >x");
        int pos = 0;
        QCOMPARE(readHtmlEndTag(text.constData(), int(text.size()), pos), QStringLiteral("td"));
        QCOMPARE(text.mid(pos), QStringLiteral("x"));
    }

    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("preformatted");
        QTest::addColumn<QString>("expected");

        // A run of blanks, tabs and line feeds becomes one no-break space.
        QTest::newRow("whitespace run collapses")
            << "a \t\n b" << false << QString(QStringLiteral("a") + nbsp + QStringLiteral("b"));
        // A no-break space already in the text is not part of a run. It splits the blanks around
        // it into two runs, so three characters come out.
        QTest::newRow("no-break space kept apart")
            << QString(QStringLiteral("a ") + nbsp + QStringLiteral(" b")) << false
            << QString(QStringLiteral("a") + nbsp + nbsp + nbsp + QStringLiteral("b"));
        QTest::newRow("preformatted")
            << "a \t\nb" << true << QString(QStringLiteral("a \t") + lineSeparator + QStringLiteral("b"));
        QTest::newRow("entity") << "&lt;&amp" << false << "<&amp";
        // A surrogate pair in the text and a character number must both come back as one whole
        // code point.
        QTest::newRow("above U+FFFF") << u("\U0001F600&#x1F600;") << false << u("\U0001F600\U0001F600");
    }

    // Reads characters until a tag or the end and collects them.
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(bool, preformatted);
        QFETCH(QString, expected);

        QString read;
        int pos = 0;
        // Since 0 also marks a tag start, the position check after the loop is what proves that
        // the whole text was read.
        for (char32_t c; (c = readHtmlChar(text.constData(), int(text.size()), pos, preformatted)) != 0;) {
            QVERIFY2(!QChar::isSurrogate(c), "a character, not half of one");
            read.append(textOf(c));
        }
        QCOMPARE(read, expected);
        QCOMPARE(pos, int(text.size()));
    }

    void characterAtTagStart()
    {
        const QString text = QStringLiteral("a<b>");
        int pos = 1;
        QCOMPARE(readHtmlChar(text.constData(), int(text.size()), pos, false), char32_t(0));
        // At a "<" the reader returns 0 and steps past it, from 1 to 2. At the end of the text the
        // position stays at the length.
        QCOMPARE(pos, 2);
    }

    void charIs()
    {
        const QString text = QStringLiteral("aB");
        // Case is ignored on both sides: "B" in the text matches "b", and "a" matches an asked-for
        // "A".
        QVERIFY(htmlCharIs(text.constData(), 2, 1, QLatin1Char('b')));
        QVERIFY(htmlCharIs(text.constData(), 2, 0, QLatin1Char('A')));
        QVERIFY(!htmlCharIs(text.constData(), 2, 0, QLatin1Char('b')));
        // Index 2 equals the length; the answer is false and not a read past the end, so callers
        // can look ahead without checking first.
        QVERIFY(!htmlCharIs(text.constData(), 2, 2, QLatin1Char('b')));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestHtmlText)
#include "tst_htmltext.moc"
