#include "core/util/versionid.h"

#include <QDomElement>
#include <QDomNode>

#include <algorithm>
#include <climits>

namespace Orbel::Util {

namespace {

// Registered by name so that the type travels in queued signals and variants.
const int versionIdTypeId = qRegisterMetaType<VersionId>("Orbel::Util::VersionId");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%d" of a C formatted scan: blanks skipped, an optional sign, at least
// one digit. Values beyond int saturate instead of overflowing.
bool scanInt(const char*& p, int& value)
{
    const char* s = p;
    while (isBlank(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    if (*s < '0' || *s > '9')
        return false;
    long long result = 0;
    while (*s >= '0' && *s <= '9') {
        if (result <= static_cast<long long>(INT_MAX) + 1)
            result = result * 10 + (*s - '0');
        ++s;
    }
    if (negative)
        result = -result;
    value = static_cast<int>(std::clamp<long long>(result, INT_MIN, INT_MAX));
    p = s;
    return true;
}

bool isNotZero(const VersionId& version)
{
    return version.major() != 0 || version.minor() != 0 || version.patch() != 0;
}

} // namespace

VersionId::VersionId() = default;

VersionId::VersionId(const QString& text)
{
    parse(text);
}

VersionId::VersionId(const char* text)
{
    parse(text);
}

VersionId::VersionId(const QDomNode& node, const QString& tagName)
{
    const QDomElement rootElement = node.toElement();
    if (!rootElement.isNull() && rootElement.tagName() == tagName) {
        parse(rootElement.attribute(QStringLiteral("version")));
        return;
    }
    // Depth first, in document order, without recursion: a deeply nested
    // document must not exhaust the stack. A matching element ends the
    // search when its version is not 0.0.0; otherwise its subtree is passed
    // over and the search goes on.
    QDomNode current = node.firstChild();
    while (!current.isNull()) {
        const QDomElement element = current.toElement();
        if (!element.isNull() && element.tagName() == tagName) {
            const VersionId found(element.attribute(QStringLiteral("version")));
            if (isNotZero(found)) {
                *this = found;
                return;
            }
        } else if (current.hasChildNodes()) {
            current = current.firstChild();
            continue;
        }
        while (current != node && current.nextSibling().isNull())
            current = current.parentNode();
        if (current == node)
            break;
        current = current.nextSibling();
    }
}

VersionId::~VersionId() = default;

void VersionId::parse(const QString& text)
{
    parse(text.toLatin1().constData());
}

int VersionId::parse(const char* text)
{
    m_major = 0;
    m_minor = 0;
    m_patch = 0;
    const char* p = text ? text : "";
    const char* rest = p;
    while (isBlank(*rest))
        ++rest;
    if (*rest == '\0') {
        m_givenParts = -1;
        return m_givenParts;
    }
    int* const parts[] = { &m_major, &m_minor, &m_patch };
    int count = 0;
    for (int* part : parts) {
        if (count > 0) {
            if (*p != '.')
                break;
            ++p;
        }
        if (!scanInt(p, *part))
            break;
        ++count;
    }
    m_givenParts = count;
    return m_givenParts;
}

QString VersionId::toString() const
{
    switch (m_givenParts) {
    case 0:
        return QString::number(m_major);
    case 1:
        return QStringLiteral("%1.%2").arg(m_major).arg(m_minor);
    default:
        return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
    }
}

} // namespace Orbel::Util
