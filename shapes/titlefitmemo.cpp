#include "shapes/titlefitmemo.h"

#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitpool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Orbel::ShapeLib {

namespace {

// Fits and areas of one memo at most: enough for every size of every
// shape and start of a large document, bounded against a pathological one.
constexpr qsizetype kMaxFits = 1 << 16;
constexpr qsizetype kMaxAreas = 1 << 12;
// Steps kept over all ladders: as many as areas.
constexpr qsizetype kMaxLadderSteps = 1 << 12;
// Line places over all areas: a fit asks a few dozen per size.
constexpr qsizetype kMaxSlots = 1 << 18;

thread_local TitleFitMemo* current = nullptr;

template <size_t N>
void putTransform(std::array<double, N>& numbers, size_t at, const QTransform& t)
{
    const double values[9] = {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()};
    for (double value : values)
        numbers[at++] = value;
}

// Bit for bit: 0 and -0 are told apart, a not-a-number equals itself.
template <size_t N>
bool sameBits(const std::array<double, N>& a, const std::array<double, N>& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(double) * N) == 0;
}

// Where the place of a line at top y of height lh is looked for first in a
// table of mask + 1 entries.
size_t slotIndex(quint64 y, quint64 lh, size_t mask)
{
    quint64 h = (y ^ (lh * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    return size_t(h) & mask;
}

// The entry of an area's table for the key, or the free entry where it
// goes.
template <class Table>
auto& slotEntry(Table& table, quint64 y, quint64 lh)
{
    const size_t mask = table.size() - 1;
    for (size_t i = slotIndex(y, lh, mask);; i = (i + 1) & mask) {
        auto& entry = table[i];
        if (!entry.used || (entry.y == y && entry.lh == lh))
            return entry;
    }
}

// The numbers of a key folded into a hash, bit for bit as they compare: a
// multiply and a shift per number (a generic byte hash costs several times
// as much, and every fit of an attach hashes a key).
template <size_t N>
size_t hashNumbers(const std::array<double, N>& numbers, size_t seed)
{
    quint64 h = quint64(seed) ^ (N * 0xD6E8FEB86659FD93ull);
    for (double number : numbers) {
        h ^= std::bit_cast<quint64>(number) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    }
    return size_t(h ^ (h >> 32));
}

} // namespace

TitleFitMemo::TitleFitMemo()
    : m_outer(current)
{
    if (!current)
        current = this;
}

TitleFitMemo::~TitleFitMemo()
{
    if (current == this)
        current = m_outer;
}

TitleFitMemo* TitleFitMemo::active()
{
    return current;
}

bool TitleFitMemo::FitKey::operator==(const FitKey& other) const
{
    return shape == other.shape && location == other.location && option == other.option
        && sameBits(numbers, other.numbers) && text == other.text && font == other.font;
}

size_t qHash(const TitleFitMemo::FitKey& key, size_t seed)
{
    // The font is left out: equal fonts must hash alike, which their
    // equality does not promise of every attribute's hash.
    seed = hashNumbers(key.numbers, seed);
    return qHashMulti(seed, key.shape, key.text, key.location, key.option);
}

bool TitleFitMemo::AreaKey::operator==(const AreaKey& other) const
{
    return shape == other.shape && sameBits(numbers, other.numbers);
}

size_t qHash(const TitleFitMemo::AreaKey& key, size_t seed)
{
    seed = hashNumbers(key.numbers, seed);
    return qHashMulti(seed, key.shape);
}

TitleFitMemo::FitKey TitleFitMemo::fitKey(const Shape* shape, const QTransform& transform, const QTransform& inverse,
                                          double aspectRatio, const QString& text, const QFont& font, int location,
                                          int option)
{
    // Title and font copied in as the key is made, not assigned over empty
    // ones: a default font asks the application for its font.
    FitKey key{shape, {}, text, font, location, option};
    putTransform(key.numbers, 0, transform);
    putTransform(key.numbers, 9, inverse);
    key.numbers[18] = aspectRatio;
    return key;
}

TitleFitMemo::FitKey TitleFitMemo::fitKey(const Shape* shape, const ShapeDrawData& data)
{
    return fitKey(shape, data.transform(), data.inverseTransform(), shape->aspectRatio(&data), data.text(),
                  data.baseFont(), data.titleLocation(), data.fitTitleOption());
}

TitleFitMemo::AreaKey TitleFitMemo::areaKey(const Shape* shape, const QTransform& transform,
                                            const QTransform& inverse, const QRectF& rect)
{
    AreaKey key;
    key.shape = shape;
    putTransform(key.numbers, 0, transform);
    putTransform(key.numbers, 9, inverse);
    key.numbers[18] = rect.x();
    key.numbers[19] = rect.y();
    key.numbers[20] = rect.width();
    key.numbers[21] = rect.height();
    return key;
}

const TitleFitMemo::Fit* TitleFitMemo::findFit(const FitKey& key)
{
    const auto found = m_fits.constFind(key);
    if (found != m_fits.constEnd())
        return &found.value();
    if (!m_pending)
        return nullptr;
    ++m_fitsAskedOfPool;
    Fit fit;
    bool first = true;
    switch (m_pending->takeAnswer(key, &fit, &first)) {
    case TitleFitPool::Answer::Given:
        break;
    case TitleFitPool::Answer::Unforeseen:
        ++m_fitsUnforeseen;
        return nullptr;
    case TitleFitPool::Answer::LeftToAsker:
        return nullptr;
    }
    // Each answer counts once, however often it is handed out.
    if (first)
        ++m_fitsAnsweredAhead;
    if (m_fits.size() < kMaxFits)
        return &m_fits.insert(key, fit).value();
    m_loose = fit;
    return &m_loose;
}

const TitleFitMemo::Fit* TitleFitMemo::findGatheredFit(const void* asker, const FitKey& key)
{
    if (!m_pending)
        return nullptr;
    bool first = true;
    if (m_pending->takeAnswerOf(asker, key, &m_loose, &first) != TitleFitPool::Answer::Given)
        return nullptr;
    if (first) {
        ++m_fitsAskedOfPool;
        ++m_fitsAnsweredAhead;
    }
    return &m_loose;
}

void TitleFitMemo::rememberFit(const FitKey& key, const Fit& fit)
{
    ++m_fitsWorkedOut;
    if (m_fits.size() < kMaxFits)
        m_fits.insert(key, fit);
}

void TitleFitMemo::adoptFit(const FitKey& key, const Fit& fit)
{
    if (m_fits.size() < kMaxFits)
        m_fits.insert(key, fit);
}

TitleFitMemo::Area* TitleFitMemo::findArea(const AreaKey& key)
{
    const auto found = m_areas.constFind(key);
    return found == m_areas.constEnd() ? nullptr : found.value().get();
}

TitleFitMemo::Area* TitleFitMemo::addArea(const AreaKey& key)
{
    if (m_areas.size() >= kMaxAreas)
        return nullptr;
    return m_areas.insert(key, std::make_shared<Area>()).value().get();
}

TitleFitMemo::Ladder* TitleFitMemo::ladder(const FitKey& start)
{
    const auto found = m_ladders.constFind(start);
    if (found != m_ladders.constEnd())
        return found.value().get();
    if (m_ladderSteps >= kMaxLadderSteps)
        return nullptr;
    return m_ladders.insert(start, std::make_shared<Ladder>()).value().get();
}

bool TitleFitMemo::mayKeepStep()
{
    if (m_ladderSteps >= kMaxLadderSteps)
        return false;
    ++m_ladderSteps;
    return true;
}

const TitleFitMemo::LineSlot* TitleFitMemo::findSlot(const Area& area, double y, double lh)
{
    if (area.lineSlots.empty())
        return nullptr;
    // Bit for bit, as the places were worked out.
    const quint64 yBits = std::bit_cast<quint64>(y);
    const quint64 lhBits = std::bit_cast<quint64>(lh);
    const Area::SlotEntry& entry = slotEntry(area.lineSlots, yBits, lhBits);
    return entry.used ? &entry.slot : nullptr;
}

void TitleFitMemo::rememberSlot(Area& area, double y, double lh, const LineSlot& slot)
{
    if (m_slots >= kMaxSlots)
        return;
    std::vector<Area::SlotEntry>& table = area.lineSlots;
    if (size_t(area.lineSlotCount + 1) * 2 > table.size()) {
        std::vector<Area::SlotEntry> grown(std::max<size_t>(16, table.size() * 2));
        for (const Area::SlotEntry& entry : table) {
            if (entry.used)
                slotEntry(grown, entry.y, entry.lh) = entry;
        }
        table.swap(grown);
    }
    const quint64 yBits = std::bit_cast<quint64>(y);
    const quint64 lhBits = std::bit_cast<quint64>(lh);
    Area::SlotEntry& entry = slotEntry(table, yBits, lhBits);
    if (!entry.used) {
        entry.used = true;
        entry.y = yBits;
        entry.lh = lhBits;
        ++area.lineSlotCount;
        ++m_slots;
    }
    entry.slot = slot;
}

} // namespace Orbel::ShapeLib
