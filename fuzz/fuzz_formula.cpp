// Table formulas as documents store them: normalising, compiling and running
// the program.
#include "core/util/formula.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orbel::Util::Formula formula;
    // The lists are parallel, so A is 1.5 and WIDTH is -2.0, a fraction and a negative operand.
    formula.variableNames = {QStringLiteral("A"), QStringLiteral("WIDTH")};
    formula.variableValues = {1.5, -2.0};
    formula.setExpression(QString::fromUtf8(Orbel::Fuzz::bytesOf(data, size)));
    // Input that leaves an error code is neither evaluated nor listed; it ends the run normally
    // with 0.
    if (formula.errorCode() == Orbel::Util::Formula::NoError) {
        (void)formula.evaluate();
        for (int i = 0; i < formula.instructionCount(); ++i)
            (void)formula.instructionText(i);
    }
    return 0;
}
