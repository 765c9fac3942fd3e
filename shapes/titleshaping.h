#pragma once


#include <array>
#include <memory>

class QFont;
class QString;
class QTextLayout;

namespace Orbel::ShapeLib {

// While one is open on a thread, title layouts on that thread that are
// asked only whether a title fits shape each title once: its text stays
// shaped in a layout that every later question about the same title and
// font lays out again. A fit asks about one title at many sizes, and
// shaping costs more than all the rest of each answer. Each fit opens one
// of its own; one opened inside another adds nothing, the outer one
// serves both.
class TitleShaping
{
public:
    TitleShaping();
    ~TitleShaping();
    TitleShaping(const TitleShaping&) = delete;
    TitleShaping& operator=(const TitleShaping&) = delete;

    // The shaping open on this thread, or null.
    static TitleShaping* active();

    // The layout of text in font with the title's options (word wrap,
    // centred), begun and never ended: a caller clears its lines and
    // creates them again. Beginning a layout throws its shaping away;
    // clearing its lines keeps it. Valid while the shaping is open and
    // the title is among the last few asked for.
    QTextLayout& layout(const QString& text, const QFont& font);
    // Counts a question about whether the title fits; how many came before.
    int ask(const QString& text, const QFont& font);
    // The font's line height, worked out once per title kept.
    double lineHeight(const QString& text, const QFont& font);

private:
    struct Shaped;
    Shaped& shaped(const QString& text, const QFont& font);
    // A fit asks about one title; a few more cover callers that alternate.
    static constexpr size_t kKept = 4;

    TitleShaping* m_outer = nullptr;
    // Made when first used: most shapings end after one title.
    std::array<std::unique_ptr<Shaped>, kKept> m_recent;
    size_t m_next = 0;
};

} // namespace Orbel::ShapeLib
