#pragma once

#include <QString>
#include <QStringView>

#include <QtGlobal>

namespace Orbel::Document {

// The value read from the last text at one place of a reader. The nodes of
// a file mostly carry the same few texts there (flag lists, small numbers,
// colours, keys): a text equal to the last one takes the kept value instead
// of being read again, and shares its list where the value is one. read
// must give the same value for the same text and key every time.
template <typename Value>
class LastReading
{
public:
    template <typename Read>
    const Value& of(QStringView text, Read read, qsizetype key = 0)
    {
        if (!m_held || m_key != key || m_text != text) {
            // Nothing is kept if read() throws.
            m_held = false;
            m_text = text.toString();
            m_key = key;
            m_value = read(m_text);
            m_held = true;
        }
        return m_value;
    }

private:
    QString m_text;
    qsizetype m_key = 0;
    Value m_value{};
    bool m_held = false;
};

} // namespace Orbel::Document
