/*
 * Holds byte arrays in a list and gives out a text for each one, made of a random prefix and the
 * list index. While a Scope has made the holder current on a thread, a lookup there turns such a
 * text back into its bytes.
 */
#include "core/uiutil/handedbytes.h"

#include <QRandomGenerator>

#include <array>
#include <utility>

namespace Orbel::UIUtil {

namespace {

thread_local const HandedBytes* current = nullptr;

} // namespace

HandedBytes::HandedBytes()
{
    std::array<quint32, 4> key {};
    QRandomGenerator::system()->fillRange(key.data(), key.size());
    m_prefix = QStringLiteral("handed-");
    for (const quint32 part : key)
        m_prefix += QStringLiteral("%1").arg(part, 8, 16, QLatin1Char('0'));
    m_prefix += QLatin1Char(':');
}

QString HandedBytes::add(QByteArray bytes)
{
    m_bytes.append(std::move(bytes));
    return m_prefix + QString::number(m_bytes.size() - 1);
}

HandedBytes::Scope::Scope(const HandedBytes* handed) : m_previous(current)
{
    current = handed;
}

HandedBytes::Scope::~Scope()
{
    // Putting the previous holder back lets scopes nest; they must end in reverse order.
    current = m_previous;
}

std::optional<QByteArray> HandedBytes::lookUp(QStringView text)
{
    if (!current || !text.startsWith(current->m_prefix))
        return std::nullopt;
    bool ok = false;
    const qsizetype index = text.sliced(current->m_prefix.size()).toLongLong(&ok);
    // A minus sign after the prefix still parses, so both bounds are checked.
    if (!ok || index < 0 || index >= current->m_bytes.size())
        return std::nullopt;
    return current->m_bytes.at(index);
}

} // namespace Orbel::UIUtil
