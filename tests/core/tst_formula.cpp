/*
 * Checks a formula compiler together with the stack machine that runs its programs.
 * setExpression() normalises the text and compiles it into a list of instructions, operands before
 * their operator, and evaluate() runs that list to a number. Names outside the language are
 * settled through virtual methods for cells and ranges, which CellFormula answers from a hash, and
 * through two parallel lists of variable names and values. A failed compilation leaves an error
 * code and message, and evaluate() then gives NaN. The first half of the tests looks at programs,
 * errors and limits, the second at values; most are table driven.
 */
#include "core/util/formula.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <cmath>
#include <limits>

using Orbel::Util::Formula;

namespace {

// Cells as a table would offer them: single names like B3 and lists of names
// and ranges like A1:B2,C3. Values of absent cells count as nothing.
class CellFormula : public Formula
{
public:
    // Keys must be upper case, because names reach cellValue() normalised: "a1" in a formula asks
    // for "A1".
    QHash<QString, double> cells;
    // Holds each cell name or range once, in order of first use, since noteReference() drops
    // repeats.
    QStringList references;

    // The anchored pattern has to cover the whole text: letters, then digits. "A1" passes, while
    // "XYZ" has no digits and "1E5" starts with one, so it is left to be read as a number.
    bool isCellName(const QString& text) const override
    {
        static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]+[0-9]+")));
        return pattern.match(text).hasMatch();
    }
    // A missing cell reads as 0.0, the default of QHash::value(). In a range it is left out
    // instead, which matters for averages.
    double cellValue(const QString& cellName) const override { return cells.value(cellName); }
    // Accepts one or more cell names, each followed by at most one comma or colon. A single "B1"
    // passes as well as "A1:B2,C3"; "XYZ" fails for want of digits and "A1:B2)3" because of the
    // parenthesis.
    bool isCellRange(const QString& text) const override
    {
        static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QStringLiteral("([A-Za-z]+[0-9]+[,:]?)+")));
        return pattern.match(text).hasMatch();
    }
    // Expects text that isCellRange() accepts, as the first character of each corner is read
    // without a check. "A1:B2" visits A1, A2, B1 and B2 in that order. Corners must run from top
    // left to bottom right: "B2:A1" gives no values.
    QList<double> rangeValues(const QString& rangeText) const override
    {
        QStringList names;
        for (const QString& part : rangeText.split(u',', Qt::SkipEmptyParts)) {
            const QStringList corners = part.split(u':', Qt::SkipEmptyParts);
            const QString first = corners.value(0);
            // A part without a colon has one corner, which then serves as both ends, so "C3" is a
            // range of one cell.
            const QString last = corners.value(corners.size() - 1);
            // Single-letter columns are enough here.
            for (QChar column = first.at(0); column <= last.at(0); column = QChar(column.unicode() + 1)) {
                for (int row = first.mid(1).toInt(); row <= last.mid(1).toInt(); ++row) {
                    const QString name = column + QString::number(row);
                    // Cells that overlap between parts count once: "A1:B2,B2" takes B2 a single
                    // time. Absent cells are skipped, so an average divides by the number of cells
                    // that exist.
                    if (cells.contains(name) && !names.contains(name))
                        names << name;
                }
            }
        }
        QList<double> values;
        for (const QString& name : names)
            values << cells.value(name);
        return values;
    }
    void noteReference(const QString& text) override
    {
        if (!references.contains(text))
            references << text;
    }
    // Runs with each new compilation, so that references of the previous formula do not linger.
    void clearReferences() override { references.clear(); }
};

// Cells and variables the value tables refer to.
void fillSheet(CellFormula& formula)
{
    // These values have exact binary forms, so sums and products of them can be compared without
    // rounding. Cells outside this row stay absent.
    formula.cells = { { QStringLiteral("A1"), 2.0 }, { QStringLiteral("B1"), -3.5 }, { QStringLiteral("C1"), 0.25 } };
    // Names and values belong together by index. The names must be set before setExpression(),
    // because the compiler looks them up.
    formula.variableNames = { QStringLiteral("X"), QStringLiteral("RATE") };
    formula.variableValues = { 3.0, 0.5 };
}

// The compiled program as "code:text" words.
QString listing(const Formula& formula)
{
    // Words stand in the order of execution: "A1+B1" gives "83:A1 83:B1 1:+", two operands and
    // then the operator that joins them.
    QStringList words;
    for (int i = 0; i < formula.instructionCount(); ++i)
        words << QString::number(formula.instructionCode(i)) + u':' + formula.instructionText(i);
    return words.join(u' ');
}

bool sameValue(double actual, double expected)
{
    // NaN is unequal to everything, itself included, so it needs a test of its own.
    if (std::isnan(expected))
        return std::isnan(actual);
    // The tolerance is relative above 1 and absolute below: an expected 1024 allows about 1e-10,
    // an expected 0.5 allows 1e-13. A NaN result fails both comparisons and is rejected.
    return actual == expected || std::fabs(actual - expected) <= 1e-13 * std::max(1.0, std::fabs(expected));
}

QString repeated(const QString& text, int count)
{
    return text.repeated(count);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestFormula : public QObject
{
    Q_OBJECT

private slots:
    // --- compiling ---

    void normalisation()
    {
        CellFormula formula;
        formula.setExpression(QStringLiteral("  a1 +\t b1\n* 2 "));
        // Blanks, tabs and line breaks are dropped and letters raised, and expression() returns
        // this form rather than the text that was passed in.
        QCOMPARE(formula.expression(), QStringLiteral("A1+B1*2"));
        QCOMPARE(formula.errorCode(), 0);
        QVERIFY(formula.errorText().isEmpty());

        // Literals, too, arrive upper-cased and without blanks.
        formula.setExpression(QStringLiteral("\"ab c\" == \"ABC\""));
        // Both literals become ABC, and since both sides are texts the comparison is the text
        // instruction 76 instead of the numeric 62.
        QCOMPARE(listing(formula), QStringLiteral("80000:ABC 80000:ABC 76:=="));
    }

    void program_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("program");

        // The product comes before the sum in the program, although it is written after the plus
        // sign.
        QTest::newRow("precedence") << "A1+B1*C1" << "83:A1 83:B1 83:C1 3:* 1:+";
        QTest::newRow("parentheses") << "(A1+B1)*(C1-A1)" << "83:A1 83:B1 1:+ 83:C1 83:A1 2:- 3:*";
        QTest::newRow("redundant parentheses") << "((A1))" << "83:A1";
        // Read as (A1-B1)-C1: the first subtraction is complete before C1 is loaded.
        QTest::newRow("minus groups left") << "A1-B1-C1" << "83:A1 83:B1 2:- 83:C1 2:-";
        // Powers group like minus, as (A1^B1)^C1, unlike the usual mathematical reading. The row
        // 2^3^2 further down gives 64 for the same reason.
        QTest::newRow("power groups left") << "A1^B1^C1" << "83:A1 83:B1 20:^ 83:C1 20:^";
        // Here the right pair is worked out first, as A1%(B1%C1): both remainders follow the last
        // operand.
        QTest::newRow("remainder groups right") << "A1%B1%C1" << "83:A1 83:B1 83:C1 5:% 5:%";
        QTest::newRow("or looser than and") << "A1||B1&&C1" << "83:A1 83:B1 83:C1 60:&& 61:||";
        QTest::newRow("bitwise or looser than and") << "A1|B1&C1" << "83:A1 83:B1 83:C1 78:& 79:|";
        QTest::newRow("comparisons") << "A1<B1<=C1" << "83:A1 83:B1 64:< 83:C1 66:<=";
        // Both spellings compile to code 66 and are listed as "<=". Likewise "=>" and ">=" share
        // code 67 and are listed as "=>".
        QTest::newRow("=< is <=") << "A1=<B1" << "83:A1 83:B1 66:<=";
        QTest::newRow("=> is >=") << "A1=>B1" << "83:A1 83:B1 67:=>";
        QTest::newRow(">=") << "A1>=B1" << "83:A1 83:B1 67:=>";
        QTest::newRow("==") << "A1==B1" << "83:A1 83:B1 62:==";
        QTest::newRow("!=") << "A1!=B1" << "83:A1 83:B1 63:!=";
        // Negation is a multiplication: the operand, then the number -1 under code 0, then code 3,
        // listed with "-" as its text.
        QTest::newRow("unary minus") << "-A1" << "83:A1 0:-1 3:-";
        // The minus sign belongs to the 3, which is negated before the outer product is formed.
        // The numbers after 50000 count the distinct constants, so 2 is entry 0 and 3 is entry 1.
        QTest::newRow("minus after *") << "2*-3" << "50000:2 50001:3 0:-1 3:- 3:*";
        QTest::newRow("minus after /") << "2/-4" << "50000:2 50001:4 0:-1 3:- 4:/";
        QTest::newRow("minus after ^") << "2^-1" << "50000:2 50001:1 0:-1 3:- 20:^";
        // The square is taken first and then negated, so the result is -4 and not 4.
        QTest::newRow("minus of a power") << "-2^2" << "50000:2 21:sq 0:-1 3:-";
        // An exponent written as a plain 2 becomes the square instruction 21 and takes no room in
        // the constant table. In parentheses the same 2 is compiled as an ordinary exponent.
        QTest::newRow("^2 is a square") << "A1^2" << "83:A1 21:sq";
        QTest::newRow("square of a square") << "A1^2^2" << "83:A1 21:sq 21:sq";
        QTest::newRow("^(2) is a power") << "A1^(2)" << "83:A1 50000:2 20:^";
        QTest::newRow("** is ^") << "2**3" << "50000:2 50001:3 20:^";
        QTest::newRow("-- is +") << "A1--B1" << "83:A1 83:B1 1:+";
        QTest::newRow("+- is -") << "A1+-B1" << "83:A1 83:B1 2:-";
        // A run of signs is folded into one before compiling. Two minus signs cancel and a plus
        // changes nothing, so "-+-" becomes "+".
        QTest::newRow("sign run") << "A1-+-B1" << "83:A1 83:B1 1:+";
        // The minus after E belongs to the number. Splitting there would leave "1E", which is not
        // a number by itself.
        QTest::newRow("exponent sign") << "1E-3+1" << "50000:1E-3 50001:1 1:+";
        QTest::newRow("exponent plus") << "2.5E+2" << "50000:2.5E+2";
        QTest::newRow("exponent after point") << "2.E+3-1" << "50000:2.E+3 50001:1 2:-";
        QTest::newRow("one constant") << "1E5" << "50000:1E5";
        // Both ones refer to entry 0, since equal constants are stored once.
        QTest::newRow("repeated constant") << "1+1" << "50000:1 50000:1 1:+";
        QTest::newRow("hexadecimal") << "0x1f" << "50000:0X1F";
        QTest::newRow("pi") << "PI" << "40:P";
        // Text after RNDM is accepted and dropped, while "PIE" in the failure table is an unknown
        // name and not PI with a remainder.
        QTest::newRow("rndm ignores the rest") << "RNDMX" << "50:rndm";
        QTest::newRow("not") << "!A1" << "83:A1 68:!";
        QTest::newRow("function") << "COS(A1)" << "83:A1 10:cos";
        QTest::newRow("function of parentheses") << "LOG10((A1))" << "83:A1 32:log10";
        // POW shares code 20 with "^" but has no text, hence the bare colon. Its arguments are
        // loaded from left to right.
        QTest::newRow("pow") << "POW(2,3)" << "50000:2 50001:3 20:";
        QTest::newRow("atan2") << "ATAN2(A1,B1)" << "83:A1 83:B1 16:";
        QTest::newRow("fmod") << "FMOD(A1,B1)" << "83:A1 83:B1 17:";
        QTest::newRow("strstr") << "STRSTR(\"AB\",\"B\")" << "80000:AB 80000:B 23:";
        QTest::newRow("text equal") << "\"A\"==\"B\"" << "80000:A 80000:B 76:==";
        QTest::newRow("text not equal") << "\"A\"!=\"B\"" << "80000:A 80000:B 77:!=";
        // A range is not expanded into cells: one instruction carries its whole text, and
        // CellFormula::rangeValues() turns that into numbers.
        QTest::newRow("sum") << "SUM(A1:B2)" << "81:A1:B2";
        QTest::newRow("average of a list") << "AVERAGE(A1,B2)" << "82:A1,B2";
    }

    void program()
    {
        QFETCH(QString, text);
        QFETCH(QString, program);
        // The cells need no values here, because nothing is evaluated; CellFormula is used so that
        // names like A1 are recognised.
        CellFormula formula;
        formula.setExpression(text);
        // Checked first, so that a row that does not compile fails with the compiler's message
        // instead of a puzzling listing.
        QCOMPARE(formula.errorText(), QString());
        QCOMPARE(listing(formula), program);
    }

    void equalConstantsShareOneEntry()
    {
        CellFormula formula;
        // Equality goes by value and not by spelling, so 2 and 2.0 share an entry. The distinct
        // constants are 1, 2 and 0.1, in order of first use.
        formula.setExpression(QStringLiteral("1+2+1+2.0+0.1"));
        QCOMPARE(formula.constantCount(), 3);
        QCOMPARE(formula.constant(1), 2.0);
        // Constants are held in single precision.
        QCOMPARE(formula.constant(2), double(0.1f));
    }

    void referencesAreReportedOncePerCompilation()
    {
        CellFormula formula;
        // "a1" is raised to "A1" before it is noted, so it counts as a repeat. The second formula
        // shows that the list is emptied in between.
        formula.setExpression(QStringLiteral("A1+SUM(B1:B3)+a1*AVERAGE(B1:B3)"));
        QCOMPARE(formula.references, (QStringList{ "A1", "B1:B3" }));
        formula.setExpression(QStringLiteral("C1*2"));
        QCOMPARE(formula.references, QStringList{ "C1" });
    }

    void variables()
    {
        Formula formula;
        formula.variableNames = { QStringLiteral("X"), QStringLiteral("RATE") };
        formula.variableValues = { 4.0, 0.25 };
        // The number is 10000 plus the index in variableNames. Programs list the same variable
        // with another 100000 added, so RATE is 10001 here and 110001 in the listing.
        QCOMPARE(formula.variableNumber(QStringLiteral("RATE")), 10001);
        // The lookup itself respects case. Lower-case names work inside formulas because the text
        // is raised beforehand.
        QCOMPARE(formula.variableNumber(QStringLiteral("rate")), -1);

        formula.setExpression(QStringLiteral("x*rate"));
        QCOMPARE(listing(formula), QStringLiteral("110000:X 110001:RATE 3:*"));
        QCOMPARE(formula.evaluate(), 1.0);

        // A value the owner did not supply reads as 0.
        formula.variableValues = { 4.0 };
        // Values are read while evaluating, so the shortened list takes effect without compiling
        // again: 4 times 0 is 0.
        QCOMPARE(formula.evaluate(), 0.0);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Names are collected for code 26 alone; the other errors leave this list empty.
        QTest::addColumn<QStringList>("unrecognised");

        const QString empty = QStringLiteral("Empty String");
        QTest::newRow("empty") << "" << 4 << empty << QStringList();
        QTest::newRow("blank") << "  " << 4 << empty << QStringList();
        // The same error arises at every depth: for the whole text, for an operand and for a
        // function argument.
        QTest::newRow("empty parentheses") << "()" << 4 << empty << QStringList();
        QTest::newRow("no argument") << "COS()" << 4 << empty << QStringList();
        QTest::newRow("empty operand") << "A1+()" << 4 << empty << QStringList();
        QTest::newRow("empty first argument") << "POW(,2)" << 4 << empty << QStringList();
        QTest::newRow("open parenthesis") << "(A1" << 41 << "')' is expected" << QStringList();
        QTest::newRow("stray parenthesis") << "A1)" << 40 << "'(' is expected" << QStringList();
        QTest::newRow("open bracket") << "[A1" << 43 << "']' is expected" << QStringList();
        QTest::newRow("stray bracket") << "A1]" << 42 << "'[' is expected" << QStringList();
        // Two errors apply here, the parenthesis left open and the bracket never opened. The code
        // set last is the one that stays.
        QTest::newRow("last code wins") << "(A1]" << 41 << "')' is expected" << QStringList();
        QTest::newRow("trailing +") << "A1+" << 5 << "Invalid Syntax \"+\"" << QStringList();
        QTest::newRow("trailing *") << "A1*" << 5 << "Invalid Syntax \"*\"" << QStringList();
        // The message quotes the operator as "**", although the formula was written with "^".
        QTest::newRow("trailing ^") << "A1^" << 5 << "Invalid Syntax \"**\"" << QStringList();
        QTest::newRow("trailing -") << "A1-" << 5 << "Invalid Syntax \"-\"" << QStringList();
        QTest::newRow("leading *") << "*A1" << 5 << "Invalid Syntax \"*\"" << QStringList();
        QTest::newRow("leading &&") << "&&A1" << 5 << "Invalid Syntax \"&&\"" << QStringList();
        QTest::newRow("trailing =<") << "A1=<" << 5 << "Invalid Syntax \"<=\"" << QStringList();
        QTest::newRow("trailing >=") << "A1>=" << 5 << "Invalid Syntax \"=>\"" << QStringList();
        QTest::newRow("atan2") << "ATAN2(1)" << 21 << "ATAN2 requires two arguments" << QStringList();
        QTest::newRow("pow three") << "POW(2,3,4)" << 22 << "POW requires two arguments" << QStringList();
        QTest::newRow("pow nested") << "POW(POW(2,3),2)" << 22 << "POW requires two arguments" << QStringList();
        QTest::newRow("fmod") << "FMOD(1)" << 23 << "FMOD requires two arguments" << QStringList();
        QTest::newRow("strstr") << "STRSTR(\"A\")" << 28 << "strstr requires tow arguments" << QStringList();
        // One good range does not excuse another: each is checked, and "XYZ" has no digits.
        QTest::newRow("not a range") << "SUM(A1:B2)+SUM(XYZ)" << 24 << "Invalid range : \"XYZ\"" << QStringList();
        // The quoted range takes in the closing parenthesis and the 3 after it, as the text does
        // not end where the range should.
        QTest::newRow("text after a range") << "SUM(A1:B2)3" << 24 << "Invalid range : \"A1:B2)3\"" << QStringList();
        QTest::newRow("pie") << "PIE" << 26 << "Unknown name : \"PIE\"" << QStringList{ "PIE" };
        QTest::newRow("unknown operand") << "A1*foo" << 26 << "Unknown name : \"FOO\"" << QStringList{ "FOO" };
        QTest::newRow("text after a number") << "1.5X" << 26 << "Unknown name : \"1.5X\"" << QStringList{ "1.5X" };
        QTest::newRow("two points") << "1.2.3" << 26 << "Unknown name : \"1.2.3\"" << QStringList{ "1.2.3" };
        QTest::newRow("exponent mark alone") << "E" << 26 << "Unknown name : \"E\"" << QStringList{ "E" };
        QTest::newRow("point alone") << "." << 26 << "Unknown name : \".\"" << QStringList{ "." };
        // An exponent mark needs a digit before it and one after it, so "E" and "1E" both fail and
        // are treated as names.
        QTest::newRow("no exponent digits") << "1E" << 26 << "Unknown name : \"1E\"" << QStringList{ "1E" };
        QTest::newRow("two exponents") << "1E5E3" << 26 << "Unknown name : \"1E5E3\"" << QStringList{ "1E5E3" };
        QTest::newRow("no hexadecimal digits") << "0x" << 26 << "Unknown name : \"0X\"" << QStringList{ "0X" };
        QTest::newRow("bad hexadecimal digit") << "0xG1" << 26 << "Unknown name : \"0XG1\"" << QStringList{ "0XG1" };
        // This is 2 to the power 32, one more than the largest value of 32 bits.
        QTest::newRow("hexadecimal beyond 32 bits")
            << "0x100000000" << 26 << "Unknown name : \"0X100000000\"" << QStringList{ "0X100000000" };
        // The brackets are balanced and pass that check, but unlike parentheses they are not
        // stripped, so they become part of the name.
        QTest::newRow("brackets are not removed") << "[A1]" << 26 << "Unknown name : \"[A1]\"" << QStringList{ "[A1]" };
        QTest::newRow("lone quote") << "\"" << 26 << "Unknown name : \"\"\"" << QStringList{ "\"" };
    }

    void failures()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QStringList, unrecognised);

        CellFormula formula;
        formula.setExpression(text);
        QCOMPARE(formula.errorCode(), code);
        QCOMPARE(formula.errorText(), message);
        QCOMPARE(formula.unrecognisedNames(), unrecognised);
        // Compiling the unchanged text again must fail in the same way, with the same code.
        QVERIFY(!formula.compile());
        QCOMPARE(formula.errorCode(), code);
        QVERIFY(std::isnan(formula.evaluate()));

        // The next compilation starts afresh.
        formula.setExpression(QStringLiteral("1"));
        // Code, message and list of names are all reset by a successful compilation, and the
        // object can be used as if new.
        QCOMPARE(formula.errorCode(), 0);
        QVERIFY(formula.errorText().isEmpty());
        QVERIFY(formula.unrecognisedNames().isEmpty());
        QCOMPARE(formula.evaluate(), 1.0);
    }

    void hexadecimalWithLeadingZeros()
    {
        Formula formula;
        // Sixteen digits are fine here, because leading zeros do not count towards the 32 bits.
        formula.setExpression(QStringLiteral("0x00000000FFFFFFFF"));
        QCOMPARE(formula.errorCode(), 0);
        // 4294967295 needs 32 significant bits and single precision has 24, so the stored constant
        // is 4294967296.
        QCOMPARE(formula.evaluate(), double(float(4294967295.0)));
    }

    void instructionLimit()
    {
        // n ones make 2n - 1 instructions.
        Formula formula;
        // 500 ones and 499 plus signs make 999 instructions, while 501 ones would need 1001.
        // Repeating the same number keeps the constant table at one entry, so its own limit stays
        // out of the way.
        formula.setExpression(QStringList(500, QStringLiteral("1")).join(u'+'));
        QCOMPARE(formula.errorCode(), 0);
        QCOMPARE(formula.instructionCount(), 999);
        QCOMPARE(formula.evaluate(), 500.0);

        formula.setExpression(QStringList(501, QStringLiteral("1")).join(u'+'));
        QCOMPARE(formula.errorCode(), 6);
        QCOMPARE(formula.errorText(), QStringLiteral("Too many operators !"));

        // The deepest text that fits the instruction store still compiles.
        formula.setExpression(repeated(QStringLiteral("!"), 998) + u'1');
        QCOMPARE(formula.errorCode(), 0);
        QCOMPARE(formula.instructionCount(), 999);
        // The 998 negations are an even number, and each pair turns 1 into 0 and back into 1.
        QCOMPARE(formula.evaluate(), 1.0);
    }

    void constantLimit()
    {
        QStringList numbers;
        for (int i = 1; i <= 100; ++i)
            numbers << QString::number(i);
        Formula formula;
        // The numbers must differ, as equal ones share an entry. 100 constants and 99 plus signs
        // are 199 instructions, far from the instruction limit, and the sum is 100*101/2 = 5050.
        formula.setExpression(numbers.join(u'+'));
        QCOMPARE(formula.errorCode(), 0);
        QCOMPARE(formula.constantCount(), 100);
        QCOMPARE(formula.evaluate(), 5050.0);

        numbers << QStringLiteral("101");
        formula.setExpression(numbers.join(u'+'));
        // 101 is the first number without a free entry.
        QCOMPARE(formula.errorCode(), 27);
        QCOMPARE(formula.errorText(), QStringLiteral("Too many constants in expression"));
    }

    void tooDeepOrTooLong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        const QString tooLong = QStringLiteral("Expression too long");
        const QString tooDeep = QStringLiteral("Expression nested too deeply");
        // At 300001 characters this text breaks both limits. Code 7 shows that length is checked
        // before the nesting is followed, which keeps the recursion from ever starting on such
        // input.
        QTest::newRow("minus nested far beyond the length limit")
            << repeated(QStringLiteral("-("), 100000) + u'1' + repeated(QStringLiteral(")"), 100000) << 7 << tooLong;
        QTest::newRow("long text literal") << u'"' + repeated(QStringLiteral("A"), 20000) + u'"' << 7 << tooLong;
        // With 4501 characters this is short enough, so it is the depth that stops it.
        QTest::newRow("nested minus") << repeated(QStringLiteral("-("), 1500) + u'1' + repeated(QStringLiteral(")"), 1500)
                                      << 8 << tooDeep;
        // Depth is not a matter of parentheses: each "!" adds a level. The 998 of them in
        // instructionLimit() still compile.
        QTest::newRow("chain of nots") << repeated(QStringLiteral("!"), 2000) + u'1' << 8 << tooDeep;
        QTest::newRow("nested functions") << repeated(QStringLiteral("ABS("), 1200) + u'1' + repeated(QStringLiteral(")"), 1200)
                                          << 8 << tooDeep;
        // Nothing is nested on paper, yet the chain counts as deep, since splitting at one
        // operator leaves the rest of the chain to be split again.
        QTest::newRow("long chain of operators") << u'1' + repeated(QStringLiteral("-1"), 1500) << 8 << tooDeep;
    }

    void tooDeepOrTooLong()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, message);
        Formula formula;
        formula.setExpression(text);
        QCOMPARE(formula.errorCode(), code);
        QCOMPARE(formula.errorText(), message);
        QVERIFY(std::isnan(formula.evaluate()));
    }

    void longestTextCompiles()
    {
        Formula formula;
        // The two quotes count towards the length, so this literal is exactly as long as allowed.
        // Two of them joined by "==" are too long, and one alone shows that the limit itself is
        // still accepted.
        const QString literal = u'"' + repeated(QStringLiteral("A"), Formula::MaxExpressionLength - 2) + u'"';
        formula.setExpression(literal + QStringLiteral("==") + literal);
        QCOMPARE(formula.errorCode(), 7);
        formula.setExpression(literal);
        QCOMPARE(formula.errorCode(), 0);
    }

    void releasedProgramMustBeCompiledAgain()
    {
        CellFormula formula;
        fillSheet(formula);
        formula.setExpression(QStringLiteral("A1*10"));
        QCOMPARE(formula.evaluate(), 20.0);
        // The instructions go but the text stays, so compile() can rebuild the program without a
        // new setExpression(). Until then evaluate() gives NaN.
        formula.clearProgram();
        QVERIFY(std::isnan(formula.evaluate()));
        QVERIFY(formula.compile());
        QCOMPARE(formula.evaluate(), 20.0);
    }

    // --- evaluating ---

    void values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        // Expected values come from Python's math module, with every written
        // number rounded to single precision first as the compiler holds it.
        QTest::newRow("1+2*3") << QStringLiteral("1+2*3") << 7.0;
        QTest::newRow("(1+2)*3") << QStringLiteral("(1+2)*3") << 9.0;
        QTest::newRow("10-4-3") << QStringLiteral("10-4-3") << 3.0;
        QTest::newRow("1+2-3+4") << QStringLiteral("1+2-3+4") << 4.0;
        QTest::newRow("8/4/2") << QStringLiteral("8/4/2") << 1.0;
        // Traced: 3^2 is 9, times 2 is 18, divided by 4 is 4.5, and 1-4.5 is -3.5.
        QTest::newRow("1-2*3^2/4") << QStringLiteral("1-2*3^2/4") << -3.5;
        // Grouped from the left this is 8^2 = 64; grouped from the right it would be 512.
        QTest::newRow("2^3^2") << QStringLiteral("2^3^2") << 64.0;
        QTest::newRow("2^10") << QStringLiteral("2^10") << 1024.0;
        QTest::newRow("POW(2,10)") << QStringLiteral("POW(2,10)") << 1024.0;
        QTest::newRow("2^-1") << QStringLiteral("2^-1") << 0.5;
        QTest::newRow("-A1^2") << QStringLiteral("-A1^2") << -4.0;
        // 0.1 is held as 0.10000000149011612 in single precision. The product itself is formed in
        // double precision and so shows the difference.
        QTest::newRow("0.1*3") << QStringLiteral("0.1*3") << 0.30000000447034836;
        QTest::newRow("1.1+2.2") << QStringLiteral("1.1+2.2") << 3.3000000715255737;
        QTest::newRow("1/3") << QStringLiteral("1/3") << 0.3333333333333333;
        QTest::newRow("1E-3*1000") << QStringLiteral("1E-3*1000") << 1.0000000474974513;
        QTest::newRow("2.5E+2") << QStringLiteral("2.5E+2") << 250.0;
        QTest::newRow("2E3+1") << QStringLiteral("2E3+1") << 2001.0;
        QTest::newRow("0X1F") << QStringLiteral("0X1F") << 31.0;
        // 0x1000001 is 16777217, or 2^24+1, the first whole number that single precision cannot
        // hold; it becomes 16777216.
        QTest::newRow("0X1000001") << QStringLiteral("0X1000001") << 16777216.0;
        QTest::newRow("SQRT(2)") << QStringLiteral("SQRT(2)") << 1.4142135623730951;
        QTest::newRow("COS(1)+SIN(1)") << QStringLiteral("COS(1)+SIN(1)") << 1.3817732906760363;
        QTest::newRow("TAN(0.5)") << QStringLiteral("TAN(0.5)") << 0.5463024898437905;
        QTest::newRow("ATAN(1)*4") << QStringLiteral("ATAN(1)*4") << 3.141592653589793;
        QTest::newRow("ATAN2(1,0)") << QStringLiteral("ATAN2(1,0)") << 1.5707963267948966;
        QTest::newRow("ATAN2(-1,-1)") << QStringLiteral("ATAN2(-1,-1)") << -2.356194490192345;
        QTest::newRow("ACOS(0.3)") << QStringLiteral("ACOS(0.3)") << 1.26610366028297;
        QTest::newRow("ASIN(-0.3)") << QStringLiteral("ASIN(-0.3)") << -0.3046926665119266;
        QTest::newRow("LOG(10)") << QStringLiteral("LOG(10)") << 2.302585092994046;
        QTest::newRow("LOG10(1000)") << QStringLiteral("LOG10(1000)") << 3.0;
        QTest::newRow("EXP(1.5)") << QStringLiteral("EXP(1.5)") << 4.4816890703380645;
        QTest::newRow("EXP(-70)") << QStringLiteral("EXP(-70)") << 3.975449735908647e-31;
        QTest::newRow("EXP(LOG(5))") << QStringLiteral("EXP(LOG(5))") << 4.999999999999999;
        QTest::newRow("COSH(1)-SINH(1)") << QStringLiteral("COSH(1)-SINH(1)") << 0.36787944117144233;
        QTest::newRow("TANH(0.5)") << QStringLiteral("TANH(0.5)") << 0.46211715726000974;
        QTest::newRow("ASINH(1)") << QStringLiteral("ASINH(1)") << 0.881373587019543;
        QTest::newRow("ACOSH(2)") << QStringLiteral("ACOSH(2)") << 1.3169578969248166;
        QTest::newRow("ATANH(0.5)") << QStringLiteral("ATANH(0.5)") << 0.5493061443340548;
        QTest::newRow("PI*2") << QStringLiteral("PI*2") << 6.283185307179586;
        QTest::newRow("ABS(-2.5)") << QStringLiteral("ABS(-2.5)") << 2.5;
        QTest::newRow("SIGN(-0.5)") << QStringLiteral("SIGN(-0.5)") << -1.0;
        // INT cuts towards zero, so -2.7 becomes -2 and not -3.
        QTest::newRow("INT(-2.7)") << QStringLiteral("INT(-2.7)") << -2.0;
        QTest::newRow("INT(2.7)") << QStringLiteral("INT(2.7)") << 2.0;
        QTest::newRow("7%3") << QStringLiteral("7%3") << 1.0;
        // The remainder takes the sign of the left operand.
        QTest::newRow("(-7)%3") << QStringLiteral("(-7)%3") << -1.0;
        // Both operands are cut to whole numbers first, so this is 7%3 = 1. FMOD keeps the
        // fractions.
        QTest::newRow("7.9%3.9") << QStringLiteral("7.9%3.9") << 1.0;
        QTest::newRow("-7%3") << QStringLiteral("-7%3") << -1.0;
        // "%" binds looser than "*": 7%(4*2) is 7%8 = 7, while (7%4)*2 would give 6.
        QTest::newRow("7%4*2") << QStringLiteral("7%4*2") << 7.0;
        QTest::newRow("FMOD(7.5,2)") << QStringLiteral("FMOD(7.5,2)") << 1.5;
        QTest::newRow("FMOD(-7.5,2)") << QStringLiteral("FMOD(-7.5,2)") << -1.5;
        // The stored 0.3 is slightly too large, so taking it away three times leaves a little less
        // than 0.1.
        QTest::newRow("FMOD(1,0.3)") << QStringLiteral("FMOD(1,0.3)") << 0.09999996423721313;
        QTest::newRow("SQ(1.5)") << QStringLiteral("SQ(1.5)") << 2.25;
        QTest::newRow("B1^3") << QStringLiteral("B1^3") << -42.875;
        // Bitwise, not logical: 011 and 101 share the lowest bit, which gives 1, and the next row
        // joins them to 111, which is 7.
        QTest::newRow("3&5") << QStringLiteral("3&5") << 1.0;
        QTest::newRow("3|5") << QStringLiteral("3|5") << 7.0;
        // As a signed integer -1 has all its bits set, so the mask passes 255 through unchanged.
        QTest::newRow("-1&255") << QStringLiteral("-1&255") << 255.0;
        QTest::newRow("!0") << QStringLiteral("!0") << 1.0;
        QTest::newRow("!2") << QStringLiteral("!2") << 0.0;
        QTest::newRow("2&&0") << QStringLiteral("2&&0") << 0.0;
        QTest::newRow("2||0") << QStringLiteral("2||0") << 1.0;
        QTest::newRow("1<2") << QStringLiteral("1<2") << 1.0;
        QTest::newRow("2<=2") << QStringLiteral("2<=2") << 1.0;
        QTest::newRow("3=>4") << QStringLiteral("3=>4") << 0.0;
        QTest::newRow("3==3") << QStringLiteral("3==3") << 1.0;
        QTest::newRow("3!=3") << QStringLiteral("3!=3") << 0.0;
        // Comparisons group from the left: 1<2 gives 1, and 1<=0 is false.
        QTest::newRow("1<2<=0") << QStringLiteral("1<2<=0") << 0.0;
        QTest::newRow("1+1==2") << QStringLiteral("1+1==2") << 1.0;
        QTest::newRow("A1*B1+C1") << QStringLiteral("A1*B1+C1") << -6.75;
        QTest::newRow("SUM(A1:C1)") << QStringLiteral("SUM(A1:C1)") << -1.25;
        QTest::newRow("AVERAGE(A1:C1)") << QStringLiteral("AVERAGE(A1:C1)") << -0.4166666666666667;
        // The sum is -1.25, doubled -2.5. The average of 2 and 0.25 is 1.125, and -2.5-1.125 is
        // -3.625.
        QTest::newRow("SUM(A1:C1)*2-AVERAGE(A1,C1)") << QStringLiteral("SUM(A1:C1)*2-AVERAGE(A1,C1)") << -3.625;
        QTest::newRow("X*RATE+1") << QStringLiteral("X*RATE+1") << 2.5;
        QTest::newRow("x^2") << QStringLiteral("x^2") << 9.0;
    }

    // Also the body of domainRules() and textInstructions(), so their tables need the same two
    // columns, "text" and "expected".
    void values()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        CellFormula formula;
        // Must come before setExpression(), or X and RATE would be unknown names to the compiler.
        fillSheet(formula);
        formula.setExpression(text);
        QCOMPARE(formula.errorText(), QString());
        const double actual = formula.evaluate();
        // The message prints 17 significant digits, enough to tell any two different doubles
        // apart.
        QVERIFY2(sameValue(actual, expected),
                 qPrintable(QStringLiteral("%1 gives %2, expected %3").arg(text).arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }

    void domainRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        QTest::newRow("division by zero") << "1/0" << 0.0;
        // B1 is -3.5, so the divisor is exactly 0 at run time; the rule is applied while
        // evaluating and does not depend on a written 0.
        QTest::newRow("division by a zero cell sum") << "A1/(B1+3.5)" << 0.0;
        QTest::newRow("log of 0") << "LOG(0)" << 0.0;
        QTest::newRow("log of a negative") << "LOG(-1)" << 0.0;
        QTest::newRow("log10 of 0") << "LOG10(0)" << 0.0;
        QTest::newRow("log10 of a negative") << "LOG10(-5)" << 0.0;
        QTest::newRow("acos beyond 1") << "ACOS(2)" << 0.0;
        QTest::newRow("asin beyond -1") << "ASIN(-1.5)" << 0.0;
        QTest::newRow("acosh below 1") << "ACOSH(0.5)" << 0.0;
        QTest::newRow("atanh at 1") << "ATANH(1)" << 0.0;
        QTest::newRow("atanh beyond -1") << "ATANH(-2)" << 0.0;
        // The root is taken of the absolute value, so a negative argument gives a number instead
        // of NaN.
        QTest::newRow("sqrt of a negative") << "SQRT(-9)" << 3.0;
        // Zero counts as positive here, and for STEP in the next row.
        QTest::newRow("sign of 0") << "SIGN(0)" << 1.0;
        QTest::newRow("step of 0") << "STEP(0)" << 1.0;
        QTest::newRow("step of a negative") << "STEP(-0.5)" << 0.0;
        // The argument is held at 70, so the result is exp(70). Below -70 the result is plain 0
        // instead, while EXP(-70) is still computed.
        QTest::newRow("exp above 70") << "EXP(71)" << 2.515438670919167e+30;
        QTest::newRow("exp below -70") << "EXP(-71)" << 0.0;
        QTest::newRow("remainder by 0") << "7%0" << 0.0;
        // 0.5 is cut to 0 before the division, which makes this the same case as 7%0.
        QTest::newRow("remainder by a fraction") << "7%0.5" << 0.0;
        // In C++ this remainder overflows int and is undefined, so it cannot simply be handed to
        // the built-in operator.
        QTest::newRow("smallest int remainder -1") << "(-2147483648)%(-1)" << 0.0;
        // Values outside the range of a 32-bit int are held at its ends, here 2147483647.
        QTest::newRow("int saturates") << "INT(1E20)" << 2147483647.0;
        QTest::newRow("int saturates below") << "INT(-1E20)" << -2147483648.0;
        QTest::newRow("pow of a negative to a fraction") << "POW(-8,1/3)" << NaN;
        // FMOD by 0 gives NaN, where "%" by 0 gives 0. The rows below use it as a handy source of
        // NaN.
        QTest::newRow("fmod by 0") << "FMOD(1,0)" << NaN;
        // NaN differs from 0, and whatever differs from 0 counts as true.
        QTest::newRow("nan is true for and") << "FMOD(1,0)&&1" << 1.0;
        QTest::newRow("nan is true for or") << "FMOD(1,0)||0" << 1.0;
        QTest::newRow("nan is not 0") << "!FMOD(1,0)" << 0.0;
        QTest::newRow("nan equals nothing") << "FMOD(1,0)==FMOD(1,0)" << 0.0;
        QTest::newRow("nan differs from itself") << "FMOD(1,0)!=FMOD(1,0)" << 1.0;
        QTest::newRow("int of nan") << "INT(FMOD(1,0))" << 0.0;
    }

    void domainRules()
    {
        // A direct call works because QFETCH reads the current row of the running test, which here
        // comes from domainRules_data().
        values();
    }

    void textInstructions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        // The second text is sought in the first. Both are raised to upper case beforehand, so
        // "bc" and "BC" would behave alike.
        QTest::newRow("strstr finds") << "STRSTR(\"abcd\",\"BC\")" << 1.0;
        QTest::newRow("strstr misses") << "STRSTR(\"ABCD\",\"CB\")" << 0.0;
        QTest::newRow("literals ignore case") << "\"X\"==\"x\"" << 1.0;
        QTest::newRow("not equal") << "\"X\"!=\"Y\"" << 1.0;
        QTest::newRow("equal is not not equal") << "\"X\"!=\"x\"" << 0.0;
        QTest::newRow("accented letters") << "\"äb\"==\"ÄB\"" << 1.0;
        // Neither letter exists in Latin-1. A conversion to it could turn both into the same
        // substitute and make them look equal.
        QTest::newRow("different letters outside Latin-1") << "\"Ж\"==\"Ы\"" << 0.0;
        QTest::newRow("strstr outside Latin-1") << "STRSTR(\"ЖЫ\",\"Ы\")" << 1.0;
    }

    void textInstructions()
    {
        values();
    }

    void rangesWithoutCells()
    {
        CellFormula formula;
        fillSheet(formula);
        // Column D has no cells, so the range supplies an empty list. The average must then be 0
        // and not the result of dividing by a count of 0.
        formula.setExpression(QStringLiteral("SUM(D1:D9)"));
        QCOMPARE(formula.evaluate(), 0.0);
        formula.setExpression(QStringLiteral("AVERAGE(D1:D9)"));
        QCOMPARE(formula.evaluate(), 0.0);
    }

    void randomNumbers()
    {
        Formula formula;
        formula.setExpression(QStringLiteral("RNDM"));
        // The program is compiled once and run again each time. The range is half open: 0 may
        // occur, 1 may not.
        for (int i = 0; i < 100; ++i) {
            const double value = formula.evaluate();
            QVERIFY(value >= 0.0 && value < 1.0);
        }
    }

    // These formulas compile without error, as the mix of texts and numbers shows up when the
    // program runs.
    void programsWithoutAValue_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("text as a number") << "\"A\"+1";
        // With a text on one side alone this is not a text comparison, and the numeric one finds
        // no number for its right side.
        QTest::newRow("number compared with a text") << "1==\"A\"";
        QTest::newRow("text compared with a number") << "\"A\"==1";
        QTest::newRow("strstr of a cell") << "STRSTR(A1,\"X\")";
        // A text left on the stack at the end is not a number, so there is no value to return.
        QTest::newRow("a text alone") << "\"A\"";
    }

    void programsWithoutAValue()
    {
        QFETCH(QString, text);
        CellFormula formula;
        fillSheet(formula);
        formula.setExpression(text);
        // Code 0 together with NaN tells this case from a failed compilation, which sets a code as
        // well.
        QCOMPARE(formula.errorCode(), 0);
        QVERIFY(std::isnan(formula.evaluate()));
    }

    void deepRightNestingEvaluates()
    {
        // 1+(1+(1+...)) keeps every 1 on the stack until the end.
        Formula formula;
        // 400 ones and 399 plus signs are 799 instructions, within the limit of 999, so it is the
        // stack that is put to the test.
        formula.setExpression(repeated(QStringLiteral("1+("), 399) + u'1' + repeated(QStringLiteral(")"), 399));
        QCOMPARE(formula.errorCode(), 0);
        QCOMPARE(formula.evaluate(), 400.0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
