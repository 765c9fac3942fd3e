#pragma once

#include <QAbstractAnimation>

#include <vector>

namespace Orbel::MMView {

// The one animation that drives the selection pulse of every pulsing item
// (ideas, links and link titles).
// Each item keeps where its own pulse started and the pulse of each is what
// it always was (from full to half strength and back, a second each way,
// eased); the items share the ticks. Selecting thousands of ideas (find
// all, select all) then starts nothing per idea: joining is a place in a
// list, and one tick steps them all.
class SelectionPulse : public QAbstractAnimation
{
    Q_OBJECT

public:
    // One sweep, and the value of a pulse the given milliseconds after it
    // started.
    static constexpr int sweepMs = 1000;
    static double valueAt(qint64 elapsedMs);

    // What pulses: where its pulse started on the pulse's clock, the sweep
    // it is in and the value its last step showed.
    class Member
    {
    public:
        Member() = default;
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;
        virtual ~Member();

        // Whether it steps with the pulse's ticks.
        bool pulses() const { return m_slot >= 0; }
        // Where the pulse stands; 1.0 while it does not pulse.
        double pulseValue() const { return m_slot >= 0 ? m_value : 1.0; }

    protected:
        // Whether the pulse turns back at the end of a sweep (while the
        // item stays selected); otherwise it ends there.
        virtual bool pulseGoesOn() const = 0;
        // The value changed: the item repaints what it draws.
        virtual void pulseStepped() = 0;

    private:
        friend class SelectionPulse;
        void step(qint64 now);

        int m_slot = -1;
        qint64 m_start = 0;
        qint64 m_sweep = 0;
        double m_value = 1.0;
    };

    // The pulse of the GUI thread's items.
    static SelectionPulse* shared();

    // The item's pulse starts now, at its start value; false when it cannot
    // (no application).
    static bool join(Member* item);
    static void leave(Member* item);

    // The time of the pulses.
    qint64 now() const { return m_base + currentTime(); }
    int pulsing() const { return int(m_items.size()); }

    // For tests: every pulse stands still, and one is set to the given
    // milliseconds since its start and repainted as a step would.
    void hold(bool held);
    static void showAt(Member* item, int elapsedMs);

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    explicit SelectionPulse(QObject* parent);
    void restartClock();

    std::vector<Member*> m_items;
    // Added to the animation's time, which restarts when no item pulses or
    // before it would overflow.
    qint64 m_base = 0;
    bool m_held = false;
    bool m_stepping = false;
};

} // namespace Orbel::MMView
