/*
 * Fills in code and message; wrapping keeps the inner code and puts the new context on top, so
 * after repeated wrapping the outermost context comes first.
 */
#include "core/util/exception.h"

namespace Orbel::Util {

Exception::Exception(const QString& message, int code)
    : code(code)
    , m_message(message)
{
}

Exception::Exception(const char* message, int code)
    : code(code)
    , m_message(QString::fromUtf8(message))
{
}

Exception::Exception(int code)
    : code(code)
{
}

Exception::Exception(const Exception& inner, const QString& context)
    : code(inner.code)
    , m_message(context + QLatin1Char('\n') + inner.m_message)
{
}

} // namespace Orbel::Util
