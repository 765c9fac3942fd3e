#pragma once

#include <QMetaType>
#include <QString>

#include <compare>

class QDomNode;

namespace Orbel::Util {

// A three-part version number (major.minor.patch) of the program, of a
// document or of a style. Read from texts such as "4.2.0002" or "1.19",
// ordered numerically part by part. How many numbers the text held decides
// the written form; equality and ordering ignore it.
class VersionId
{
public:
    VersionId();
    explicit VersionId(const QString& text);
    explicit VersionId(const char* text);
    // The version of the first element named tagName at or below node whose
    // "version" attribute is not 0.0.0 (see the source for the exact search).
    VersionId(const QDomNode& node, const QString& tagName);
    VersionId(const VersionId& other) = default;
    VersionId& operator=(const VersionId& other) = default;
    virtual ~VersionId();

    void parse(const QString& text);
    // Returns the number of parts read: 0 to 3, or -1 for a blank text.
    int parse(const char* text);

    QString toString() const;

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patch() const { return m_patch; }
    // How many numbers the text held; 2 for a version not read from text.
    int givenParts() const { return m_givenParts; }

    void setMajor(int value) { m_major = value; }
    void setMinor(int value) { m_minor = value; }
    void setPatch(int value) { m_patch = value; }

    friend bool operator==(const VersionId& a, const VersionId& b)
    {
        return a.m_major == b.m_major && a.m_minor == b.m_minor && a.m_patch == b.m_patch;
    }
    friend std::strong_ordering operator<=>(const VersionId& a, const VersionId& b)
    {
        if (auto order = a.m_major <=> b.m_major; order != 0)
            return order;
        if (auto order = a.m_minor <=> b.m_minor; order != 0)
            return order;
        return a.m_patch <=> b.m_patch;
    }

private:
    int m_major = 0;
    int m_minor = 0;
    int m_patch = 0;
    int m_givenParts = 2;
};

} // namespace Orbel::Util

Q_DECLARE_METATYPE(Orbel::Util::VersionId)
