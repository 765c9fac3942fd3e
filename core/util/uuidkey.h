// An id as a key of a hash table.
#pragma once

#include <QHash>
#include <QHashFunctions>
#include <QSet>
#include <QUuid>

namespace Orbel::Util {

// Qt's own hash of a QUuid folds its fields into one word with exclusive-or.
// Ids numbered in sequence then crowd into runs of buckets, and ids picked so
// that their fields cancel (a file may hold any ids) all share one bucket,
// which makes every table keyed by them quadratic to fill. This key hashes
// all sixteen bytes with the table's seed. It converts to and from QUuid, so
// a UuidHash or UuidSet takes and gives plain ids.
class UuidKey
{
public:
    UuidKey() noexcept = default;
    UuidKey(const QUuid& id) noexcept // NOLINT(google-explicit-constructor): used as a plain id
        : m_id(id)
    {
    }

    operator const QUuid&() const noexcept { return m_id; } // NOLINT(google-explicit-constructor)
    const QUuid& id() const noexcept { return m_id; }

    friend bool operator==(const UuidKey& a, const UuidKey& b) noexcept { return a.m_id == b.m_id; }
    friend bool operator!=(const UuidKey& a, const UuidKey& b) noexcept { return a.m_id != b.m_id; }
    friend size_t qHash(const UuidKey& key, size_t seed = 0) noexcept
    {
        static_assert(sizeof(QUuid) == 16, "a QUuid is hashed as its sixteen bytes");
        return qHashBits(&key.m_id, sizeof(QUuid), seed);
    }

private:
    QUuid m_id;
};

template <typename T>
using UuidHash = QHash<UuidKey, T>;
using UuidSet = QSet<UuidKey>;

} // namespace Orbel::Util
