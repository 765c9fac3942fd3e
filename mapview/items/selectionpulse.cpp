#include "mapview/items/selectionpulse.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QPointer>

#include <algorithm>

namespace Orbel::MMView {

namespace {

QPointer<SelectionPulse>& sharedPulse()
{
    static QPointer<SelectionPulse> pulse;
    return pulse;
}

// The animation's time is an int of milliseconds: it starts again long
// before that runs out, the pulses keeping their phases.
constexpr int clockLimitMs = 1 << 30;

} // namespace

SelectionPulse::SelectionPulse(QObject* parent)
    : QAbstractAnimation(parent)
{
}

double SelectionPulse::valueAt(qint64 elapsedMs)
{
    // Full strength to half and back: forward through the sweep, then
    // backward through it, as a pulse that turns at each end.
    static const QEasingCurve curve(QEasingCurve::InOutQuart);
    const qint64 sweep = elapsedMs / sweepMs;
    const int within = int(elapsedMs - sweep * sweepMs);
    const int time = sweep % 2 == 0 ? within : sweepMs - within;
    const double eased = curve.valueForProgress(time / qreal(sweepMs));
    return 1.0 + (0.0 - 1.0) * eased;
}

SelectionPulse* SelectionPulse::shared()
{
    QPointer<SelectionPulse>& pulse = sharedPulse();
    if (!pulse && QCoreApplication::instance())
        pulse = new SelectionPulse(QCoreApplication::instance());
    return pulse.data();
}

bool SelectionPulse::join(Member* item)
{
    SelectionPulse* pulse = shared();
    if (!pulse || !item)
        return false;
    if (item->m_slot < 0) {
        item->m_slot = int(pulse->m_items.size());
        pulse->m_items.push_back(item);
    }
    if (pulse->state() == QAbstractAnimation::Stopped) {
        pulse->m_base = 0;
        pulse->start();
        if (pulse->m_held)
            pulse->pause();
    }
    item->m_start = pulse->now();
    item->m_sweep = 0;
    item->m_value = 1.0;
    return true;
}

void SelectionPulse::leave(Member* item)
{
    if (!item || item->m_slot < 0)
        return;
    const int slot = item->m_slot;
    item->m_slot = -1;
    SelectionPulse* pulse = sharedPulse().data();
    if (!pulse || slot >= int(pulse->m_items.size()) || pulse->m_items[size_t(slot)] != item)
        return;
    Member* last = pulse->m_items.back();
    pulse->m_items.pop_back();
    if (last != item) {
        pulse->m_items[size_t(slot)] = last;
        last->m_slot = slot;
    }
    if (pulse->m_items.empty() && !pulse->m_stepping)
        pulse->stop();
}

SelectionPulse::Member::~Member()
{
    SelectionPulse::leave(this);
}

void SelectionPulse::Member::step(qint64 now)
{
    const qint64 elapsed = std::max<qint64>(0, now - m_start);
    const qint64 sweep = elapsed / sweepMs;
    // At each end of a sweep the pulse turns back while the item stays
    // selected; otherwise it ends there, its last step at that end (half
    // strength after a forward sweep, full after a backward one).
    const bool ends = sweep > m_sweep && !pulseGoesOn();
    double value = 0.0;
    if (ends) {
        value = m_sweep % 2 == 0 ? 0.0 : 1.0;
    } else {
        m_sweep = sweep;
        value = valueAt(elapsed);
    }
    const bool changed = value != m_value;
    m_value = value;
    if (changed)
        pulseStepped();
    if (ends)
        SelectionPulse::leave(this);
}

void SelectionPulse::hold(bool held)
{
    m_held = held;
    if (held && state() == QAbstractAnimation::Running)
        pause();
    else if (!held && state() == QAbstractAnimation::Paused)
        resume();
}

void SelectionPulse::showAt(Member* item, int elapsedMs)
{
    SelectionPulse* pulse = shared();
    if (!pulse || !item || item->m_slot < 0)
        return;
    item->m_start = pulse->now() - elapsedMs;
    item->m_sweep = elapsedMs / sweepMs;
    item->step(pulse->now());
}

void SelectionPulse::updateCurrentTime(int currentTime)
{
    if (m_held)
        return;
    const qint64 time = m_base + currentTime;
    m_stepping = true;
    // From the end: an item whose pulse ends leaves, and the last takes its
    // place, which has been stepped already.
    for (size_t i = m_items.size(); i-- > 0;) {
        if (i < m_items.size())
            m_items[i]->step(time);
    }
    m_stepping = false;
    if (m_items.empty())
        QMetaObject::invokeMethod(this, &SelectionPulse::restartClock, Qt::QueuedConnection);
    else if (currentTime > clockLimitMs)
        QMetaObject::invokeMethod(this, &SelectionPulse::restartClock, Qt::QueuedConnection);
}

void SelectionPulse::restartClock()
{
    if (state() == QAbstractAnimation::Stopped)
        return;
    if (m_items.empty()) {
        stop();
        return;
    }
    m_base += currentTime();
    const bool paused = state() == QAbstractAnimation::Paused;
    stop();
    start();
    if (paused)
        pause();
}

} // namespace Orbel::MMView
