#include "shapes/titlefitmemo.h"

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

QPair<quint64, quint64> slotKey(double y, double lh)
{
    return {std::bit_cast<quint64>(y), std::bit_cast<quint64>(lh)};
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
    seed = qHashBits(key.numbers.data(), sizeof(double) * key.numbers.size(), seed);
    return qHashMulti(seed, key.shape, key.text, key.location, key.option);
}

bool TitleFitMemo::AreaKey::operator==(const AreaKey& other) const
{
    return shape == other.shape && sameBits(numbers, other.numbers);
}

size_t qHash(const TitleFitMemo::AreaKey& key, size_t seed)
{
    seed = qHashBits(key.numbers.data(), sizeof(double) * key.numbers.size(), seed);
    return qHashMulti(seed, key.shape);
}

TitleFitMemo::FitKey TitleFitMemo::fitKey(const Shape* shape, const QTransform& transform, const QTransform& inverse,
                                          double aspectRatio, const QString& text, const QFont& font, int location,
                                          int option)
{
    FitKey key;
    key.shape = shape;
    putTransform(key.numbers, 0, transform);
    putTransform(key.numbers, 9, inverse);
    key.numbers[18] = aspectRatio;
    key.text = text;
    key.font = font;
    key.location = location;
    key.option = option;
    return key;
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

const TitleFitMemo::Fit* TitleFitMemo::findFit(const FitKey& key) const
{
    const auto found = m_fits.constFind(key);
    return found == m_fits.constEnd() ? nullptr : &found.value();
}

void TitleFitMemo::rememberFit(const FitKey& key, const Fit& fit)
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
    const auto found = area.lineSlots.constFind(slotKey(y, lh));
    return found == area.lineSlots.constEnd() ? nullptr : &found.value();
}

void TitleFitMemo::rememberSlot(Area& area, double y, double lh, const LineSlot& slot)
{
    if (m_slots >= kMaxSlots)
        return;
    area.lineSlots.insert(slotKey(y, lh), slot);
    ++m_slots;
}

} // namespace Orbel::ShapeLib
