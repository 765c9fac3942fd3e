#pragma once

#include <QtEndian>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

// Byte scans over XML text in UTF-8 shared by the tokeniser and the quick
// readings of the split and the merge: where a name ends and where the first
// of a few bytes stands, sixteen bytes at a time where the processor compares
// them at once.
namespace Orbel::Persistence::XMLByteScan {

// Names are ASCII here: a letter or "_" to begin with, then letters, digits,
// "_", "-" and ".". A name that goes on in another character is left to the
// readers that take it.
struct NameBytes
{
    bool start[256] = {};
    bool name[256] = {};
    constexpr NameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            start[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            name[c] = start[c] || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }
    }
};
inline constexpr NameBytes nameBytes;

inline bool isNameStart(char c)
{
    return nameBytes.start[static_cast<unsigned char>(c)];
}

inline bool isNameByte(char c)
{
    return nameBytes.name[static_cast<unsigned char>(c)];
}

// Where the name bytes from "from" on end: the size when they reach it.
inline std::size_t nameEnd(std::string_view text, std::size_t from)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    // A byte b lies in [low, low + span] when b - low, without sign, is at
    // most span; a byte of 0x80 or above lies in none of the ranges.
    const auto within = [](__m128i bytes, char low, char span) {
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
    };
    while (from + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        // Letters of either case, digits, "_", "-" and ".".
        const __m128i letters = within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z' - 'a');
        const __m128i digits = within(bytes, '0', '9' - '0');
        const __m128i marks = _mm_or_si128(
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
        const auto others = ~unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, digits), marks))) & 0xFFFFu;
        if (others != 0)
            return from + std::size_t(std::countr_zero(others));
        from += 16;
    }
#endif
    while (from < size && isNameByte(data[from]))
        ++from;
    return from;
}

// A table with the bytes Stops set.
template <char... Stops>
inline constexpr std::array<bool, 256> stopBytes = [] {
    std::array<bool, 256> table {};
    ((table[static_cast<unsigned char>(Stops)] = true), ...);
    return table;
}();

// The first of the bytes Stops from "from" on; the size when none stands
// there. Sixteen bytes at a time where the processor compares them at once,
// then eight, then one.
template <char... Stops>
inline std::size_t firstOf(std::string_view text, std::size_t from)
{
    static_assert(sizeof...(Stops) > 0);
    const char* const data = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    const __m128i wanted[] = { _mm_set1_epi8(Stops)... };
    while (from + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        __m128i found = _mm_cmpeq_epi8(bytes, wanted[0]);
        for (std::size_t k = 1; k < sizeof...(Stops); ++k)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, wanted[k]));
        const auto marks = unsigned(_mm_movemask_epi8(found));
        if (marks != 0)
            return from + std::size_t(std::countr_zero(marks));
        from += 16;
    }
#endif
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    // The high bit of each byte equal to c, exact up to the first such byte
    // (above it a borrow may mark more).
    const auto hasByte = [](quint64 word, char c) {
        const quint64 v = word ^ (ones * static_cast<unsigned char>(c));
        return (v - ones) & ~v & highs;
    };
    while (from + 8 <= size) {
        // Read lowest byte first, the lowest flag marks the first such byte.
        const quint64 word = qFromLittleEndian<quint64>(data + from);
        const quint64 marks = (hasByte(word, Stops) | ...);
        if (marks != 0)
            return from + std::size_t(std::countr_zero(marks) / 8);
        from += 8;
    }
    while (from < size && !stopBytes<Stops...>[static_cast<unsigned char>(data[from])])
        ++from;
    return from;
}

} // namespace Orbel::Persistence::XMLByteScan
