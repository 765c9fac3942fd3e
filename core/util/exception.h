#pragma once

#include <QString>

namespace Orbel::Util {

// The one exception type of the program: a message for the user or the log and
// an integer code. Thrown by readers, writers and commands; caught at the
// command or user-interface edge, which shows the message.
class Exception
{
public:
    // Most throwers have no code to give.
    static constexpr int NoCode = static_cast<int>(0x80000000u);

    explicit Exception(const QString& message, int code = NoCode);
    explicit Exception(const char* message, int code = NoCode);
    explicit Exception(int code);
    // Wraps a caught failure: the context on the first line, the inner message below.
    Exception(const Exception& inner, const QString& context);

    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    QString message() const { return m_message; }

    int code = NoCode;

private:
    QString m_message;
};

} // namespace Orbel::Util
