/*
 * Answers each option read from the options containers, or from the values held by the scope
 * object open on the calling thread. The getters share one path: they find the open object, pass
 * its slot for the value to a common helper, and give that helper a lambda that does the real
 * read. A slot fills on its first use and is not refreshed, so a later option change stays unseen
 * until that object is destroyed.
 */
#include "mapview/items/madeitemoptions.h"

#include "core/options/mmviewoptionscontainer.h"
#include "core/options/optionssettingscontainer.h"
#include "model/programoptions.h"

namespace Orbel::MMView {

namespace {

thread_local MadeItemOptions* s_open = nullptr;

// Kept in slot when one is open, read each time otherwise.
template<typename T, typename Read>
T keptOr(std::optional<T>* slot, Read read)
{
    if (!slot)
        return read();
    // For the hover time T is itself an optional, so a missing container is kept as a filled slot
    // holding nullopt and is not looked up again.
    if (!*slot)
        *slot = read();
    return **slot;
}

} // namespace

MadeItemOptions::MadeItemOptions()
    : m_outer(s_open)
{
    if (!m_outer)
        s_open = this;
}

MadeItemOptions::~MadeItemOptions()
{
    // A nested object never registered itself, so its end leaves the outer one open.
    if (s_open == this)
        s_open = nullptr;
}

MadeItemOptions* MadeItemOptions::active()
{
    return s_open;
}

int MadeItemOptions::linkByHoverTime(int fallback)
{
    MadeItemOptions* open = active();
    const std::optional<int> time = keptOr(open ? &open->m_linkByHoverTime : nullptr, [] {
        const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
        return options ? std::optional<int>(options->linkByHoverTime()) : std::nullopt;
    });
    // Applied after the keeping, so callers with different fallbacks each get their own.
    return time.value_or(fallback);
}

double MadeItemOptions::dropShadowBlurRadius()
{
    MadeItemOptions* open = active();
    return keptOr(open ? &open->m_blurRadius : nullptr, [] {
        const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
        return options ? options->dropShadowBlurRadius() : 5.0;
    });
}

QPointF MadeItemOptions::dropShadowOffset()
{
    MadeItemOptions* open = active();
    return keptOr(open ? &open->m_shadowOffset : nullptr, [] {
        const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
        return options ? options->dropShadowOffset() : QPointF(1.0, 1.0);
    });
}

bool MadeItemOptions::useDropShadowEffect()
{
    MadeItemOptions* open = active();
    return keptOr(open ? &open->m_useDropShadow : nullptr, [] {
        const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
        return !options || options->useDropShadowEffect();
    });
}

double MadeItemOptions::dragPointSize()
{
    MadeItemOptions* open = active();
    return keptOr(open ? &open->m_dragPointSize : nullptr, [] {
        const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
        // Integer division before the conversion: 32 gives 16.0, and 25 would give 12.0.
        return double((options ? options->iconSizePixels() : 32) / 2);
    });
}

} // namespace Orbel::MMView
