#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Orbel::Util {

// The small expression language of table formulas. A formula text is
// normalised (blanks removed, upper case) and compiled into a postfix program
// of coded instructions with a table of numeric constants; evaluate() runs that
// program on a fixed stack and returns one double.
//
// The class knows nothing of tables: cell names, ranges and their values reach
// it only through the virtual hooks below, which a table's subclass overrides.
// During compilation the subclass also hears of every cell name and range the
// formula refers to (noteReference), which is how a table learns what a
// formula depends on.
//
// One thread at a time; evaluation never changes the object.
class Formula
{
public:
    // Failure codes of a compilation; errorText() holds the matching message.
    enum ErrorCode {
        NoError = 0,
        EmptyText = 4,
        InvalidSyntax = 5,
        TooManyOperators = 6,
        ExpressionTooLong = 7,
        NestedTooDeeply = 8,
        Atan2NeedsTwoArguments = 21,
        PowNeedsTwoArguments = 22,
        FmodNeedsTwoArguments = 23,
        InvalidRange = 24,
        UnknownName = 26,
        TooManyConstants = 27,
        StrstrNeedsTwoArguments = 28,
        OpenParenthesisExpected = 40,
        CloseParenthesisExpected = 41,
        OpenBracketExpected = 42,
        CloseBracketExpected = 43,
    };

    // A program holds at most MaxInstructions - 1 instructions and
    // MaxConstants constants. Longer or deeper texts are refused early, which
    // bounds the compiler's work; no text nested deeper than the instruction
    // limit could compile anyway.
    static constexpr int MaxInstructions = 1000;
    static constexpr int MaxConstants = 100;
    static constexpr int MaxExpressionLength = 16384;
    static constexpr int MaxNestingDepth = MaxInstructions - 1;
    // Number of the first named variable.
    static constexpr int FirstVariableNumber = 10000;

    // Instruction codes of the compiled program.
    enum Code {
        InlineLiteral = 0,
        Add = 1,
        Subtract = 2,
        Multiply = 3,
        Divide = 4,
        Remainder = 5,
        Cos = 10,
        Sin = 11,
        Tan = 12,
        Acos = 13,
        Asin = 14,
        Atan = 15,
        Atan2 = 16,
        Fmod = 17,
        Power = 20,
        Square = 21,
        SquareRoot = 22,
        Strstr = 23,
        Log = 30,
        Exp = 31,
        Log10 = 32,
        Pi = 40,
        Abs = 41,
        Sign = 42,
        Int = 43,
        Random = 50,
        Step = 51,
        And = 60,
        Or = 61,
        Equal = 62,
        NotEqual = 63,
        Less = 64,
        Greater = 65,
        LessOrEqual = 66,
        GreaterOrEqual = 67,
        Not = 68,
        Cosh = 70,
        Sinh = 71,
        Tanh = 72,
        Acosh = 73,
        Asinh = 74,
        Atanh = 75,
        TextEqual = 76,
        TextNotEqual = 77,
        BitAnd = 78,
        BitOr = 79,
        RangeSum = 81,
        RangeAverage = 82,
        CellValue = 83,
        ConstantBase = 50000,
        TextLiteral = 80000,
        VariableBase = 100000,
    };

    Formula();
    Formula(const Formula&) = default;
    Formula& operator=(const Formula&) = default;
    Formula(Formula&&) = default;
    Formula& operator=(Formula&&) = default;
    virtual ~Formula();

    // Normalises the text into expression() and compiles it; read errorCode()
    // and errorText() afterwards.
    void setExpression(const QString& text);
    // Compiles expression() again; true when it compiled.
    bool compile();
    // Drops the compiled program; compile again before evaluating.
    void clearProgram();

    // Runs the program. Division or remainder by zero, LOG and LOG10 of
    // values not above 0, and ACOS, ASIN, ACOSH and ATANH outside their
    // domains give 0; EXP is bounded to e^+-70; integer parts saturate at the
    // 32-bit range (NaN as 0); RNDM is uniform in [0, 1); other functions
    // follow the C library. A formula without a usable program (not
    // compiled, failed, or using a text as a number) gives NaN.
    double evaluate() const;

    QString expression() const { return m_expression; }
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    // The leaf that failed as an unknown name in the last compilation.
    QStringList unrecognisedNames() const { return m_unrecognisedNames; }

    // The compiled program, for inspection.
    int instructionCount() const { return int(m_program.size()); }
    int instructionCode(int index) const;
    QString instructionText(int index) const;
    int constantCount() const { return int(m_constants.size()); }
    double constant(int index) const;

    // The formula's own named variables, filled by the owner (upper-case
    // names, since the compiled text is upper case). Name i is variable
    // number 10000 + i; values are parallel to the names.
    QStringList variableNames;
    QList<double> variableValues;

    // Hooks. Nothing in this class calls textVariable or variableValue.
    virtual const char* textVariable(int number) const;
    virtual double variableValue(int number) const;
    // 10000 + the name's position in variableNames, or -1.
    virtual int variableNumber(const QString& name) const;
    virtual bool isCellName(const QString& text) const;
    virtual double cellValue(const QString& cellName) const;
    virtual bool isCellRange(const QString& text) const;
    virtual QList<double> rangeValues(const QString& rangeText) const;
    // Called by the compiler for every cell name and range it accepts.
    virtual void noteReference(const QString& text);
    // Called at the start of every compilation.
    virtual void clearReferences();

private:
    struct Instruction
    {
        int code = 0;
        QString text;
        double number = 0.0; // value of an inline literal
    };

    // A text still to compile, or an instruction to append once the texts
    // before it are compiled. The compiler works through a list of these
    // rather than recursing, so no text can exhaust the call stack.
    struct WorkItem;
    void parseExpression(QStringView text, int depth, QList<WorkItem>& pending);
    bool parseFunction(QStringView text, int depth, QList<WorkItem>& pending);
    void parseNumber(QStringView text);
    void append(int code, const QString& text, double number = 0.0);
    void fail(int code, const QString& name = QString());

    QString m_expression;
    int m_errorCode = 0;
    QString m_errorText;
    QList<Instruction> m_program;
    QList<double> m_constants;
    QStringList m_unrecognisedNames;
    // Name given with the failure being compiled (operator or leaf text).
    QString m_failureName;
};

} // namespace Orbel::Util
