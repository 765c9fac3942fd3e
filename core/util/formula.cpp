/*
 * Compiles formula text into a postfix program and runs that program on small fixed stacks.
 * Setting an expression normalises and compiles it at once: operator runs are rewritten, then a
 * work list splits the text at its loosest operator until leaves remain, each becoming an
 * instruction. Evaluation walks the program, pushing numbers and texts and replacing operands by
 * results. The two halves share the program, the constant table and the error code; after a failed
 * compilation the answer is NaN. Variable names are looked up while compiling, their values only
 * while evaluating, so values may change without compiling again.
 */
#include "core/util/formula.h"
#include "core/uiutil/binarytext.h"

#include <QRandomGenerator>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>

namespace Orbel::Util {

namespace {

// Takes ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Rewrites "**" to "^", "++" to "+", "+-" and "-+" to "-", "--" to "+" and
// drops blanks until none applies. Sign runs reduce to one sign by the parity
// of their minuses and star runs pair up from the left, so one pass reaches
// the same text as rewriting from the start after every change.
QString rewriteOperators(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u' ') {
            ++i;
        } else if (c == u'+' || c == u'-') {
            bool negative = false;
            // Blanks inside a run are swallowed with it, so "2- -3" holds one run with two minuses
            // and becomes "2+3".
            for (; i < n && (text.at(i) == u'+' || text.at(i) == u'-' || text.at(i) == u' '); ++i) {
                if (text.at(i) == u'-')
                    negative = !negative;
            }
            out += negative ? u'-' : u'+';
        } else if (c == u'*') {
            int stars = 0;
            for (; i < n && (text.at(i) == u'*' || text.at(i) == u' '); ++i) {
                if (text.at(i) == u'*')
                    ++stars;
            }
            // Two stars give "^" and three give "^*". The latter fails later, when the split at
            // "*" leaves a "^" with no right operand.
            out += QString(stars / 2, u'^');
            if (stars % 2)
                out += u'*';
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The "+" or "-" at i is the sign of an exponent, as in 2E-3 or 2.E+3.
bool isExponentSign(QStringView text, qsizetype i)
{
    // Without this test "2E-3" would be split into "2E" minus "3".
    if (i >= 2 && text.at(i - 1) == u'E' && isDigit(text.at(i - 2)))
        return true;
    return i >= 3 && text.at(i - 1) == u'E' && text.at(i - 2) == u'.' && isDigit(text.at(i - 3));
}

// A decimal number: an optional "+", digits with at most one ".", then
// optionally "E", a sign and digits. Read as single precision in the C locale.
bool readDecimal(QStringView text, double* value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // parseExpression() never splits at a leading "+", so the sign is still here. A leading "-"
    // has already been turned into a multiplication by -1.
    if (i < n && text.at(i) == u'+')
        ++i;
    // Counts digits on both sides of the point, so ".5" and "5." pass while "." alone fails.
    int mantissaDigits = 0;
    for (; i < n && isDigit(text.at(i)); ++i)
        ++mantissaDigits;
    if (i < n && text.at(i) == u'.') {
        for (++i; i < n && isDigit(text.at(i)); ++i)
            ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && text.at(i) == u'E') {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        int exponentDigits = 0;
        for (; i < n && isDigit(text.at(i)); ++i)
            ++exponentDigits;
        // An "E" must be followed by at least one digit: "2E" and "2E+" are refused.
        if (exponentDigits == 0)
            return false;
    }
    // Leftover characters make the whole text invalid; "1.2.3" stops at its second point.
    if (i != n)
        return false;

    // Created once and kept for the life of the process. With it the point stays the decimal
    // separator whatever locale the process has set. Reading as float means "0.1" yields about
    // 0.1000000015.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    // The checks above leave only ASCII characters, so nothing is lost in the conversion.
    const QByteArray bytes = text.toLatin1();
    *value = cLocale ? double(strtof_l(bytes.constData(), nullptr, cLocale))
                     : double(float(bytes.toDouble()));
    return true;
}

// "0X" and up to 32 bits of hexadecimal digits (leading zeros aside).
bool readHexadecimal(QStringView digits, double* value)
{
    // Gets the text behind the "0X"; the prefix alone is no number.
    if (digits.isEmpty())
        return false;
    // Checked by hand because toUInt() with base 16 would also accept a sign or another "0x"
    // prefix.
    for (QChar c : digits) {
        if (Orbel::UIUtil::hexDigitValue(c) < 0)
            return false;
    }
    // Skips leading zeros but keeps the last digit, so "000" still leaves a "0" to convert.
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits.at(first) == u'0')
        ++first;
    // Eight hexadecimal digits fill 32 bits, so the conversion below cannot overflow.
    if (digits.size() - first > 8)
        return false;
    bool ok = false;
    // The value then passes through float, which keeps 24 significant bits: 0XFFFFFFFF becomes
    // 4294967296.
    const uint number = digits.mid(first).toUInt(&ok, 16);
    *value = double(float(number));
    return ok;
}

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN becomes 0 and values beyond the int
// range stop at its ends, because converting them directly is undefined behaviour.
int toInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

// The name is used only by the syntax, range and unknown-name messages. Codes without a case yield
// a null string.
QString failureMessage(int code, const QString& name)
{
    switch (code) {
    case Formula::EmptyText:
        return QStringLiteral("Empty String");
    case Formula::InvalidSyntax:
        return QStringLiteral("Invalid Syntax \"") + name + u'"';
    case Formula::TooManyOperators:
        return QStringLiteral("Too many operators !");
    case Formula::ExpressionTooLong:
        return QStringLiteral("Expression too long");
    case Formula::NestedTooDeeply:
        return QStringLiteral("Expression nested too deeply");
    case Formula::Atan2NeedsTwoArguments:
        return QStringLiteral("ATAN2 requires two arguments");
    case Formula::PowNeedsTwoArguments:
        return QStringLiteral("POW requires two arguments");
    case Formula::FmodNeedsTwoArguments:
        return QStringLiteral("FMOD requires two arguments");
    case Formula::InvalidRange:
        return QStringLiteral("Invalid range : \"") + name + u'"';
    case Formula::UnknownName:
        return QStringLiteral("Unknown name : \"") + name + u'"';
    case Formula::TooManyConstants:
        return QStringLiteral("Too many constants in expression");
    case Formula::StrstrNeedsTwoArguments:
        return QStringLiteral("strstr requires tow arguments");
    case Formula::OpenParenthesisExpected:
        return QStringLiteral("'(' is expected");
    case Formula::CloseParenthesisExpected:
        return QStringLiteral("')' is expected");
    case Formula::OpenBracketExpected:
        return QStringLiteral("'[' is expected");
    case Formula::CloseBracketExpected:
        return QStringLiteral("']' is expected");
    default:
        return QString();
    }
}

// How parseFunction() reads what follows the prefix: one expression, nothing, a cell range, or two
// expressions around a comma.
enum class Form { One, None, Range, Two };

// One row of the function table. Most prefixes include the "(", which keeps "COS(" from matching
// "COSH(" and "LOG(" from matching "LOG10(".
struct Function
{
    const char* prefix;
    int code;
    // Becomes the instruction's text for the forms One and None. A range instruction carries the
    // range itself instead, and a two-argument one carries no text.
    const char* text;
    Form form;
    int failure; // for Two: the code when there is not exactly one comma
};

// Tested in this order against the start of a leaf.
constexpr Function functions[] = {
    { "COS(", Formula::Cos, "cos", Form::One, 0 },
    { "SIN(", Formula::Sin, "sin", Form::One, 0 },
    { "TAN(", Formula::Tan, "tan", Form::One, 0 },
    { "ACOS(", Formula::Acos, "acos", Form::One, 0 },
    { "ASIN(", Formula::Asin, "asin", Form::One, 0 },
    { "ATAN(", Formula::Atan, "atan", Form::One, 0 },
    { "COSH(", Formula::Cosh, "cosh", Form::One, 0 },
    { "SINH(", Formula::Sinh, "sinh", Form::One, 0 },
    { "TANH(", Formula::Tanh, "tanh", Form::One, 0 },
    { "ACOSH(", Formula::Acosh, "acosh", Form::One, 0 },
    { "ASINH(", Formula::Asinh, "asinh", Form::One, 0 },
    { "ATANH(", Formula::Atanh, "atanh", Form::One, 0 },
    { "SQ(", Formula::Square, "sq", Form::One, 0 },
    { "LOG(", Formula::Log, "log", Form::One, 0 },
    { "LOG10(", Formula::Log10, "log10", Form::One, 0 },
    { "EXP(", Formula::Exp, "exp", Form::One, 0 },
    { "ABS(", Formula::Abs, "abs", Form::One, 0 },
    { "SIGN(", Formula::Sign, "sign", Form::One, 0 },
    { "INT(", Formula::Int, "int", Form::One, 0 },
    { "RNDM", Formula::Random, "rndm", Form::None, 0 },
    { "STEP(", Formula::Step, "step", Form::One, 0 },
    { "SQRT(", Formula::SquareRoot, "sqrt", Form::One, 0 },
    { "SUM(", Formula::RangeSum, "", Form::Range, Formula::InvalidRange },
    { "AVERAGE(", Formula::RangeAverage, "", Form::Range, Formula::InvalidRange },
    { "POW(", Formula::Power, "", Form::Two, Formula::PowNeedsTwoArguments },
    { "STRSTR(", Formula::Strstr, "", Form::Two, Formula::StrstrNeedsTwoArguments },
    { "ATAN2(", Formula::Atan2, "", Form::Two, Formula::Atan2NeedsTwoArguments },
    { "FMOD(", Formula::Fmod, "", Form::Two, Formula::FmodNeedsTwoArguments },
};

// Binary operators in the order they are split at: loosest binding first.
enum Operator { OpOr, OpAnd, OpBitOr, OpBitAnd, OpLess, OpGreater, OpLessOrEqual, OpGreaterOrEqual,
                OpEqual, OpNotEqual, OpPlus, OpMinus, OpRemainder, OpMultiply, OpDivide, OpPower,
                OperatorCount };

// What parseExpression() needs to split at an operator and to report a missing operand.
struct OperatorInfo
{
    int code;
    const char* text; // the instruction's text
    // Differs from text only for Power: rewriteOperators() has turned "**" into "^", and the
    // message shows the longer spelling.
    const char* name; // the name in a syntax failure
    // Characters the operator takes up in the rewritten text; the right operand starts this far
    // behind the split position.
    int width;
};

// Indexed by Operator, so the rows must keep the order of the enumerators.
constexpr OperatorInfo operators[OperatorCount] = {
    { Formula::Or, "||", "||", 2 },
    { Formula::And, "&&", "&&", 2 },
    { Formula::BitOr, "|", "|", 1 },
    { Formula::BitAnd, "&", "&", 1 },
    { Formula::Less, "<", "<", 1 },
    { Formula::Greater, ">", ">", 1 },
    { Formula::LessOrEqual, "<=", "<=", 2 },
    { Formula::GreaterOrEqual, "=>", "=>", 2 },
    { Formula::Equal, "==", "==", 2 },
    { Formula::NotEqual, "!=", "!=", 2 },
    { Formula::Add, "+", "+", 1 },
    { Formula::Subtract, "-", "-", 1 },
    { Formula::Remainder, "%", "%", 1 },
    { Formula::Multiply, "*", "*", 1 },
    { Formula::Divide, "/", "/", 1 },
    { Formula::Power, "^", "**", 1 },
};

} // namespace

// One pending step of compile(): either text still to be split or an instruction ready to be
// appended. Keeping the steps in a list instead of recursing means deep formulas use no call
// stack.
struct Formula::WorkItem
{
    // A view into the rewritten text that compile() holds, valid only as long as that string
    // lives.
    QStringView text; // compiled when code is negative
    // Grows by one with each split and is checked against MaxNestingDepth.
    int depth = 0;
    int code = -1; // else appended with these
    QString instructionText;
    double number = 0.0;

    // Leaves code at -1, which is how compile() tells this kind of step from the other.
    static WorkItem parse(QStringView text, int depth)
    {
        WorkItem item;
        item.text = text;
        item.depth = depth;
        return item;
    }

    // The number matters only for InlineLiteral, the one instruction whose value evaluate() reads
    // from there.
    static WorkItem append(int code, const QString& text, double number = 0.0)
    {
        WorkItem item;
        item.code = code;
        item.instructionText = text;
        item.number = number;
        return item;
    }
};

Formula::Formula() = default;

Formula::~Formula() = default;

// Upper-casing lets formulas be typed in either case, and the function prefixes, "E" and "0X" are
// matched in upper case. Quoted text is changed too, so comparing two literals ignores letter case
// and blanks. The outcome of compile() is left in the error members.
void Formula::setExpression(const QString& text)
{
    QString normal = text.simplified().toUpper();
    normal.removeIf([](QChar c) { return c.isSpace(); });
    m_expression = normal;
    compile();
}

// Starts from a cleared state, so it can be repeated, for instance after the variable names
// change. On failure the program may hold the instructions made so far; evaluate() refuses them
// because of the error code.
bool Formula::compile()
{
    m_unrecognisedNames.clear();
    m_errorCode = NoError;
    m_errorText.clear();
    m_failureName.clear();
    clearReferences();
    m_program.clear();
    m_constants.clear();

    // Tested before rewriting, which can only shorten the text.
    if (m_expression.size() > MaxExpressionLength) {
        fail(ExpressionTooLong);
    } else {
        // Must outlive the pending list, whose items are views into it.
        const QString work = rewriteOperators(m_expression);
        // Depth first, so the operands' instructions precede their operator.
        QList<WorkItem> pending{ WorkItem::parse(work, 1) };
        // "1+2*3" is split at "+", leaving Add, "2*3" and "1" in the list. Taken from the end,
        // they yield the program 1, 2, 3, Multiply, Add.
        while (!pending.isEmpty() && m_errorCode == NoError) {
            // A copy, because parseExpression() adds to the list and may move its contents.
            const WorkItem item = pending.takeLast();
            if (item.code >= 0)
                append(item.code, item.instructionText, item.number);
            else
                parseExpression(item.text, item.depth, pending);
        }
    }

    // A comparison right after a text literal compares two texts.
    for (qsizetype i = 1; i < m_program.size(); ++i) {
        // "A"=="B" compiles to two literals and Equal, which becomes TextEqual. With 5=="A" the
        // comparison also turns into TextEqual, but evaluate() then finds one text instead of two
        // and answers NaN.
        if (m_program.at(i - 1).code != TextLiteral)
            continue;
        if (m_program.at(i).code == Equal)
            m_program[i].code = TextEqual;
        else if (m_program.at(i).code == NotEqual)
            m_program[i].code = TextNotEqual;
    }

    if (m_errorCode != NoError) {
        m_errorText = failureMessage(m_errorCode, m_failureName);
        return false;
    }
    return true;
}

// Gives the memory back, too. The expression and the error state stay, evaluate() answers NaN for
// the empty program, and compile() can build it again.
void Formula::clearProgram()
{
    m_program.clear();
    m_program.squeeze();
    m_constants.clear();
    m_constants.squeeze();
}

// Answers -1 for an index outside the program, so callers may step through it until then.
int Formula::instructionCode(int index) const
{
    return index >= 0 && index < m_program.size() ? m_program.at(index).code : -1;
}

// A null string stands for an index outside the program; an instruction may also have an empty
// text of its own.
QString Formula::instructionText(int index) const
{
    return index >= 0 && index < m_program.size() ? m_program.at(index).text : QString();
}

// The 0.0 for an index outside the table cannot be told from a stored zero.
double Formula::constant(int index) const
{
    return index >= 0 && index < m_constants.size() ? m_constants.at(index) : 0.0;
}

// Only records the failure; the caller has to return by itself, and compile() stops before its
// next step. A later call replaces what an earlier one recorded. The message is built at the end
// of compile().
void Formula::fail(int code, const QString& name)
{
    m_errorCode = code;
    m_failureName = name;
}

void Formula::append(int code, const QString& text, double number)
{
    // The first failure ends the compilation: nothing more joins the program.
    if (m_errorCode != NoError)
        return;
    m_program.append(Instruction{ code, text, number });
    // Failing on reaching the limit, not on passing it, keeps every successful program below
    // MaxInstructions, which the arrays in evaluate() rely on.
    if (m_program.size() >= MaxInstructions)
        fail(TooManyOperators);
}

// Does one step: strips enclosing parentheses, then either splits at the loosest top-level
// operator and leaves the parts in pending, or compiles the text as a leaf.
void Formula::parseExpression(QStringView text, int depth, QList<WorkItem>& pending)
{
    // Chains count as nesting as well: "1+2+3" splits into "1+2" and "3", then "1+2" into "1" and
    // "2", reaching depth 3. Stripped parentheses add nothing.
    if (depth > MaxNestingDepth) {
        fail(NestedTooDeeply);
        return;
    }
    // Reached by an empty formula and by a missing operand or argument, as in "!" or "POW(,2)".
    if (text.isEmpty()) {
        fail(EmptyText);
        return;
    }

    // Bracket test; strips enclosing parentheses while there are any.
    for (;;) {
        const qsizetype n = text.size();
        int parens = 0;
        int brackets = 0;
        int code = NoError;
        // Stays true while a parenthesis is open at each character before the last. In "(1+2)*(3)"
        // the count falls to 0 after the first ")", so the outer characters are not a pair and
        // must stay.
        bool enclosed = true;
        for (qsizetype i = 0; i < n; ++i) {
            switch (text.at(i).unicode()) {
            case u'(':
                ++parens;
                break;
            case u')':
                if (--parens < 0)
                    code = OpenParenthesisExpected;
                break;
            case u'[':
                ++brackets;
                break;
            case u']':
                if (--brackets < 0)
                    code = OpenBracketExpected;
                break;
            default:
                break;
            }
            if (i < n - 1 && parens <= 0)
                enclosed = false;
        }
        if (parens > 0)
            code = CloseParenthesisExpected;
        if (brackets > 0)
            code = CloseBracketExpected;
        if (code != NoError) {
            fail(code);
            return;
        }
        // With a single character the loop never clears enclosed, so the length has to be tested
        // as well.
        if (n <= 1 || !enclosed)
            break;
        text = text.mid(1, n - 2);
        if (text.isEmpty()) {
            fail(EmptyText);
            return;
        }
    }

    // Operator scan over the top level.
    const qsizetype n = text.size();
    // The position to split at for each operator, or -1. Plus, minus, divide and power keep their
    // last occurrence, which groups from the left: "8-3-2" becomes (8-3)-2 = 3. The others keep
    // the first, apart from the resets in noteLessOrEqual.
    qsizetype noted[OperatorCount];
    std::fill(std::begin(noted), std::end(noted), qsizetype(-1));
    auto noteFirst = [&noted](Operator op, qsizetype i) {
        if (noted[op] < 0)
            noted[op] = i;
    };
    // Forgetting an earlier one-character operator makes "A<B<=C" split at "<=", giving (A<B)<=C.
    // Otherwise "<", which comes first in the table, would win.
    auto noteLessOrEqual = [&noted](Operator twoChar, Operator oneChar, qsizetype i) {
        if (noted[twoChar] < 0) {
            noted[twoChar] = i;
            noted[oneChar] = -1;
        }
    };
    int parens = 0;
    int brackets = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'(' || c == u')' || c == u'[' || c == u']') {
            parens += c == u'(' ? 1 : c == u')' ? -1 : 0;
            brackets += c == u'[' ? 1 : c == u']' ? -1 : 0;
            continue;
        }
        // Operators inside parentheses or brackets wait until the part holding them is compiled on
        // its own.
        if (parens != 0 || brackets != 0)
            continue;
        const char16_t next = i + 1 < n ? text.at(i + 1).unicode() : 0;
        const char16_t previous = i > 0 ? text.at(i - 1).unicode() : 0;
        switch (c) {
        case u'|':
            // Here and below, i++ hands over the position of the first character and steps over
            // the second, which would otherwise be scanned as an operator of its own.
            if (next == u'|')
                noteFirst(OpOr, i++);
            else
                noteFirst(OpBitOr, i);
            break;
        case u'&':
            if (next == u'&')
                noteFirst(OpAnd, i++);
            else
                noteFirst(OpBitAnd, i);
            break;
        case u'<':
            if (next == u'=')
                noteLessOrEqual(OpLessOrEqual, OpLess, i++);
            else
                noteFirst(OpLess, i);
            break;
        case u'>':
            if (next == u'=')
                noteLessOrEqual(OpGreaterOrEqual, OpGreater, i++);
            else
                noteFirst(OpGreater, i);
            break;
        case u'=':
            // Both spellings, "=<" and "<=", lead to the same instruction, as do "=>" and ">=". A
            // single "=" is no operator and remains in the text.
            if (next == u'=')
                noteFirst(OpEqual, i++);
            else if (next == u'<')
                noteLessOrEqual(OpLessOrEqual, OpLess, i++);
            else if (next == u'>')
                noteLessOrEqual(OpGreaterOrEqual, OpGreater, i++);
            break;
        case u'!':
            // A "!" without "=" is left for the leaf below, so it binds tighter than the binary
            // operators: "!A==B" means (!A)==B.
            if (next == u'=')
                noteFirst(OpNotEqual, i++);
            break;
        case u'%':
            noteFirst(OpRemainder, i);
            break;
        case u'*':
            noteFirst(OpMultiply, i);
            break;
        case u'+':
            if (i > 0 && !isExponentSign(text, i))
                noted[OpPlus] = i;
            break;
        case u'-':
            // After "*", "/" or "^" the minus belongs to the right operand: "2*-3" is split at
            // "*", and "-3" is handled in a later step.
            if (!isExponentSign(text, i) && previous != u'*' && previous != u'/' && previous != u'^')
                noted[OpMinus] = i;
            break;
        case u'/':
            noted[OpDivide] = i;
            break;
        case u'^':
            noted[OpPower] = i;
            break;
        default:
            break;
        }
    }

    // The first operator in table order that was seen decides, and the text is split there once.
    // "2+3*4" therefore splits at "+" and leaves "3*4" whole.
    for (int op = 0; op < OperatorCount; ++op) {
        const qsizetype at = noted[op];
        if (at < 0)
            continue;
        const OperatorInfo& info = operators[op];
        // Steps are taken from the end of the list: last pushed, first done.
        if (op == OpMinus && at == 0) {
            // -X is X times -1.
            pending << WorkItem::append(Multiply, QStringLiteral("-"))
                    << WorkItem::append(InlineLiteral, QStringLiteral("-1"), -1.0)
                    << WorkItem::parse(text.mid(1), depth + 1);
            return;
        }
        // An operator at either end lacks an operand, as in "*2" or "1+".
        if (at == 0 || at + info.width == n) {
            fail(InvalidSyntax, QString::fromLatin1(info.name));
            return;
        }
        // Squaring needs neither a constant nor pow(): "3^2" becomes 3, Square.
        if (op == OpPower && text.endsWith(u"^2")) {
            pending << WorkItem::append(Square, QStringLiteral("sq")) << WorkItem::parse(text.left(n - 2), depth + 1);
            return;
        }
        // The left operand is pushed last so that its instructions come first. evaluate() depends
        // on this: "5-3" must leave 5 below 3 on the stack.
        pending << WorkItem::append(info.code, QString::fromLatin1(info.text))
                << WorkItem::parse(text.mid(at + info.width), depth + 1) << WorkItem::parse(text.left(at), depth + 1);
        return;
    }

    // A leaf.
    const QString leaf = text.toString();
    // The order of the leaf tests sets precedence: a cell name hides a variable of the same name,
    // and a variable named PI hides the constant.
    if (isCellName(leaf)) {
        noteReference(leaf);
        append(CellValue, leaf);
        return;
    }
    const int variable = variableNumber(leaf);
    // The upper bound keeps the sum below from overflowing int.
    if (variable >= 0 && variable <= INT_MAX - VariableBase) {
        append(VariableBase + variable, leaf);
        return;
    }
    if (text.startsWith(u'!')) {
        pending << WorkItem::append(Not, QStringLiteral("!")) << WorkItem::parse(text.mid(1), depth + 1);
        return;
    }
    if (parseFunction(text, depth, pending))
        return;
    if (text == u"PI") {
        append(Pi, QStringLiteral("P"));
        return;
    }
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (n >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) {
        append(TextLiteral, leaf.mid(1, n - 2));
        return;
    }
    parseNumber(text);
}

// Answers true once a prefix matches, even if the arguments are then refused, so that the caller
// does not go on to try the text as a number.
bool Formula::parseFunction(QStringView text, int depth, QList<WorkItem>& pending)
{
    for (const Function& function : functions) {
        const QLatin1String prefix(function.prefix);
        if (!text.startsWith(prefix))
            continue;
        const QString instructionText = QString::fromLatin1(function.text);
        switch (function.form) {
        case Form::None:
            append(function.code, instructionText);
            break;
        case Form::One:
            // From the "(" on: the bracket test strips the enclosing pair.
            pending << WorkItem::append(function.code, instructionText) << WorkItem::parse(text.mid(prefix.size() - 1), depth + 1);
            break;
        case Form::Range: {
            const QStringView rest = text.mid(prefix.size());
            const qsizetype close = rest.indexOf(u')');
            const QStringView range = close < 0 ? rest : rest.left(close);
            // Nothing may follow the range's ")": it would be lost silently.
            if (close >= 0 && close != rest.size() - 1) {
                fail(function.failure, rest.toString());
                break;
            }
            const QString rangeText = range.toString();
            if (!isCellRange(rangeText)) {
                fail(function.failure, rangeText);
                break;
            }
            noteReference(rangeText);
            append(function.code, rangeText);
            break;
        }
        case Form::Two: {
            const QStringView rest = text.mid(prefix.size());
            // Commas of nested calls count too, since the text is not parsed at this point.
            if (rest.count(u',') != 1) {
                fail(function.failure);
                break;
            }
            const qsizetype comma = rest.indexOf(u',');
            // Leaves out the comma and the closing parenthesis: for "POW(2,3)" rest is "2,3)", and
            // 4 - 1 - 2 gives the one character "3". A negative length would make mid() run to the
            // end, hence the 0.
            const qsizetype secondLength = std::max<qsizetype>(0, rest.size() - comma - 2);
            pending << WorkItem::append(function.code, QString()) << WorkItem::parse(rest.mid(comma + 1, secondLength), depth + 1)
                    << WorkItem::parse(rest.left(comma), depth + 1);
            break;
        }
        }
        return true;
    }
    return false;
}

// The last resort for a leaf, so whatever is not a number is reported as an unknown name.
void Formula::parseNumber(QStringView text)
{
    const QString leaf = text.toString();
    double value = 0.0;
    const bool ok = text.startsWith(u"0X", Qt::CaseInsensitive) ? readHexadecimal(text.mid(2), &value)
                                                                 : readDecimal(text, &value);
    if (!ok) {
        fail(UnknownName, leaf);
        if (!m_unrecognisedNames.contains(leaf))
            m_unrecognisedNames.append(leaf);
    }
    if (m_constants.size() >= MaxConstants)
        fail(TooManyConstants);
    if (m_errorCode != NoError)
        return;
    // Equal values share one entry: "2+2" stores a single constant that both instructions refer
    // to, while each keeps its own spelling as text.
    qsizetype index = m_constants.indexOf(value);
    if (index < 0) {
        index = m_constants.size();
        m_constants.append(value);
    }
    append(ConstantBase + int(index), leaf);
}

// Changes no member, so it can be run again and again on one program. NaN marks a failed or empty
// program and one whose operands do not add up.
double Formula::evaluate() const
{
    const double invalid = std::numeric_limits<double>::quiet_NaN();
    if (m_errorCode != NoError || m_program.isEmpty())
        return invalid;

    // A program holds fewer than MaxInstructions instructions, so neither
    // stack can overflow.
    double numbers[MaxInstructions];
    // Points at texts inside m_program, which must not change while the loop runs.
    const QString* texts[MaxInstructions];
    qsizetype count = 0;
    qsizetype textCount = 0;

    for (const Instruction& instruction : m_program) {
        // Ranges of codes are told apart by their lower bound alone, so the order of the tests
        // below matters.
        const int code = instruction.code;
        if (code >= VariableBase) {
            // Undoes the numbering of variableNumber(). A name without a value counts as 0 instead
            // of making the result invalid.
            const qsizetype index = qsizetype(code) - VariableBase - FirstVariableNumber;
            numbers[count++] = index >= 0 && index < variableValues.size() ? variableValues.at(index) : 0.0;
            continue;
        }
        if (code == TextLiteral) {
            texts[textCount++] = &instruction.text;
            continue;
        }
        if (code >= ConstantBase) {
            const qsizetype index = code - ConstantBase;
            if (index >= m_constants.size())
                return invalid;
            numbers[count++] = m_constants.at(index);
            continue;
        }
        // These take their operands from the text stack and put 1 or 0 on the number stack.
        // STRSTR("ABC","B") gives 1 because the first text contains the second.
        if (code == Strstr || code == TextEqual || code == TextNotEqual) {
            if (textCount < 2)
                return invalid;
            const QString& first = *texts[textCount - 2];
            const QString& second = *texts[textCount - 1];
            textCount -= 2;
            bool result = false;
            if (code == Strstr)
                result = first.contains(second, Qt::CaseSensitive);
            else
                result = (first == second) == (code == TextEqual);
            numbers[count++] = result ? 1.0 : 0.0;
            continue;
        }

        // A new instruction needs its operand count here and its calculation in the second switch;
        // a code absent from either one makes the result NaN.
        int operands = 0;
        switch (code) {
        case InlineLiteral:
        case Pi:
        case Random:
        case RangeSum:
        case RangeAverage:
        case CellValue:
            operands = 0;
            break;
        case Add: case Subtract: case Multiply: case Divide: case Remainder:
        case Atan2: case Fmod: case Power:
        case And: case Or: case Equal: case NotEqual:
        case Less: case Greater: case LessOrEqual: case GreaterOrEqual:
        case BitAnd: case BitOr:
            operands = 2;
            break;
        case Cos: case Sin: case Tan: case Acos: case Asin: case Atan:
        case Square: case SquareRoot: case Log: case Exp: case Log10:
        case Abs: case Sign: case Int: case Step: case Not:
        case Cosh: case Sinh: case Tanh: case Acosh: case Asinh: case Atanh:
            operands = 1;
            break;
        default:
            return invalid;
        }
        if (count < operands)
            return invalid;
        // The left operand lies below the right one: for "5-3", a is 5 and b is 3.
        const double a = operands == 2 ? numbers[count - 2] : 0.0;
        const double b = operands == 2 ? numbers[count - 1] : 0.0;
        const double x = operands == 1 ? numbers[count - 1] : 0.0;
        double r = 0.0;
        switch (code) {
        case InlineLiteral: r = instruction.number; break;
        case Pi: r = std::acos(-1.0); break;
        // Drawn anew at each evaluation, from 0 up to but not including 1.
        case Random: r = QRandomGenerator::global()->generateDouble(); break;
        case CellValue: r = cellValue(instruction.text); break;
        case RangeSum:
        case RangeAverage: {
            const QList<double> values = rangeValues(instruction.text);
            double sum = 0.0;
            for (double value : values)
                sum += value;
            // An empty range counts as 0, which also keeps the average from dividing by zero.
            r = values.isEmpty() ? 0.0 : code == RangeSum ? sum : sum / double(values.size());
            break;
        }
        case Add: r = a + b; break;
        case Subtract: r = a - b; break;
        case Multiply: r = a * b; break;
        // Division by zero gives 0, not infinity or NaN.
        case Divide: r = b == 0.0 ? 0.0 : a / b; break;
        case Remainder: {
            // Both sides are cut to whole numbers first, and the sign follows the left one: 7.9 %
            // 3 is 1 and -7 % 3 is -1.
            const int ia = toInt32(a);
            const int ib = toInt32(b);
            // x % 0 is undefined and INT_MIN % -1 traps; both are 0 here.
            r = ib == 0 || ib == -1 ? 0.0 : double(ia % ib);
            break;
        }
        case Cos: r = std::cos(x); break;
        case Sin: r = std::sin(x); break;
        case Tan: r = std::cos(x) == 0.0 ? 0.0 : std::tan(x); break;
        case Acos: r = std::fabs(x) > 1.0 ? 0.0 : std::acos(x); break;
        case Asin: r = std::fabs(x) > 1.0 ? 0.0 : std::asin(x); break;
        case Atan: r = std::atan(x); break;
        case Atan2: r = std::atan2(a, b); break;
        // Unlike the "%" operator this keeps fractions, and a zero divisor gives NaN.
        case Fmod: r = std::fmod(a, b); break;
        case Power: r = std::pow(a, b); break;
        case Square: r = x * x; break;
        // The sign is dropped, so SQRT(-9) is 3.
        case SquareRoot: r = std::sqrt(std::fabs(x)); break;
        case Log: r = x > 0.0 ? std::log(x) : 0.0; break;
        // The argument is held to 70, which caps the result near 2.5E30; below -70 the result is
        // exactly 0.
        case Exp: r = x < -70.0 ? 0.0 : x > 70.0 ? std::exp(70.0) : std::exp(x); break;
        case Log10: r = x > 0.0 ? std::log10(x) : 0.0; break;
        case Abs: r = std::fabs(x); break;
        // Zero counts as positive, here and in Step.
        case Sign: r = x < 0.0 ? -1.0 : 1.0; break;
        case Int: r = double(toInt32(x)); break;
        case Step: r = x < 0.0 ? 0.0 : 1.0; break;
        // Both sides have been computed by now; there is no short cut as in C++.
        case And: r = a != 0.0 && b != 0.0 ? 1.0 : 0.0; break;
        case Or: r = a != 0.0 || b != 0.0 ? 1.0 : 0.0; break;
        case Equal: r = a == b ? 1.0 : 0.0; break;
        case NotEqual: r = a == b ? 0.0 : 1.0; break;
        case Less: r = a < b ? 1.0 : 0.0; break;
        case Greater: r = a > b ? 1.0 : 0.0; break;
        case LessOrEqual: r = a <= b ? 1.0 : 0.0; break;
        case GreaterOrEqual: r = a >= b ? 1.0 : 0.0; break;
        case Not: r = x == 0.0 ? 1.0 : 0.0; break;
        case Cosh: r = std::cosh(x); break;
        case Sinh: r = std::sinh(x); break;
        case Tanh: r = std::tanh(x); break;
        // Outside their domains, like ACOS and ASIN, the inverse functions give 0.
        case Acosh: r = x < 1.0 ? 0.0 : std::acosh(x); break;
        case Asinh: r = std::asinh(x); break;
        case Atanh: r = std::fabs(x) >= 1.0 ? 0.0 : std::atanh(x); break;
        // Operands go through toInt32(), so 6.7 & 3 is 2, and 0XFFFFFFFF takes part as 2147483647.
        case BitAnd: r = double(toInt32(a) & toInt32(b)); break;
        case BitOr: r = double(toInt32(a) | toInt32(b)); break;
        default: return invalid;
        }
        // Operands are dropped before the result is pushed, so only instructions without operands
        // make the stack grow.
        count -= operands;
        numbers[count++] = r;
    }

    // A complete formula leaves one number and no text; a lone literal such as "ABC" therefore
    // gives NaN.
    return count == 1 && textCount == 0 ? numbers[0] : invalid;
}

// evaluate() does not call this; its texts come from literals alone.
const char* Formula::textVariable(int) const
{
    return nullptr;
}

// Takes the numbers that variableNumber() hands out and, like evaluate(), answers 0 where no value
// is stored.
double Formula::variableValue(int number) const
{
    const qsizetype index = qsizetype(number) - FirstVariableNumber;
    return index >= 0 && index < variableValues.size() ? variableValues.at(index) : 0.0;
}

// The position in variableNames plus FirstVariableNumber, or -1 for an unknown name. The
// comparison is exact and setExpression() upper-cases the formula, so names have to be stored in
// upper case to be found; of duplicates the first counts.
int Formula::variableNumber(const QString& name) const
{
    const qsizetype index = variableNames.indexOf(name);
    return index < 0 ? -1 : FirstVariableNumber + int(index);
}

// With this answer no leaf becomes a CellValue instruction.
bool Formula::isCellName(const QString&) const
{
    return false;
}

double Formula::cellValue(const QString&) const
{
    return 0.0;
}

// With this answer SUM and AVERAGE fail with InvalidRange while compiling.
bool Formula::isCellRange(const QString&) const
{
    return false;
}

// evaluate() turns an empty list into 0 for both the sum and the average.
QList<double> Formula::rangeValues(const QString&) const
{
    return {};
}

// Called with each accepted cell or range just before its instruction is appended; the same name
// comes again if the formula repeats it.
void Formula::noteReference(const QString&)
{
}

// Called at the start of each compile(), ahead of the first noteReference(), so that references of
// the previous expression do not linger.
void Formula::clearReferences()
{
}

} // namespace Orbel::Util
