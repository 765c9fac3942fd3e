#include "model/ops/deferredstep.h"

#include "core/util/exception.h"
#include "model/modellog.h"
#include "model/ops/undostack.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace Orbel::OpMan::DeferredStep {

namespace {

// The step held back on one stack; a child of the stack, so it goes with it.
class Held : public QObject
{
public:
    explicit Held(UndoStack* stack);
    ~Held() override;

    const UndoStack* m_stack;
    QPointer<QObject> m_maker;
    std::function<void()> m_make;
    QTimer m_idle;
};

// The held steps by stack (GUI thread only).
QHash<const UndoStack*, Held*> g_held;
bool g_asItStands = false;

Held::Held(UndoStack* stack)
    : QObject(stack)
    , m_stack(stack)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    QObject::connect(&m_idle, &QTimer::timeout, this, [stack] {
        // No failure crosses the event loop.
        try {
            make(stack);
        } catch (const Util::Exception& error) {
            qCWarning(lcModel, "the held-back step could not be made: %s", qUtf8Printable(error.message()));
        }
    });
}

Held::~Held()
{
    g_held.remove(m_stack);
}

} // namespace

void defer(UndoStack* stack, QObject* maker, std::function<void()> make)
{
    if (!stack)
        return;
    Held* held = g_held.value(stack);
    if (!held) {
        held = new Held(stack);
        g_held.insert(stack, held);
    } else if (held->m_make && held->m_maker != maker) {
        DeferredStep::make(stack);
    }
    held->m_maker = maker;
    held->m_make = std::move(make);
    held->m_idle.start();
}

void make(UndoStack* stack)
{
    Held* held = g_held.value(stack);
    if (!held || !held->m_make)
        return;
    // Inside an undo or redo nothing is recorded; the step waits.
    if (stack->isUndoing() || stack->isRedoing())
        return;
    held->m_idle.stop();
    // Taken first: making it pushes, and a push makes the held step.
    const std::function<void()> makeStep = std::exchange(held->m_make, nullptr);
    const QPointer<QObject> maker = std::exchange(held->m_maker, nullptr);
    if (!maker)
        return;
    // The operation manager marks the stack busy for the undo or redo it is
    // about to run: the typing before it is recorded first, as usual.
    const bool busy = stack->isBusy();
    if (busy)
        stack->setBusy(false);
    makeStep();
    if (busy)
        stack->setBusy(true);
}

bool isHeld(const UndoStack* stack)
{
    const Held* held = g_held.value(stack);
    return held && held->m_make && held->m_maker;
}

bool isHeldBy(const UndoStack* stack, const QObject* maker)
{
    const Held* held = g_held.value(stack);
    return held && held->m_make && maker && held->m_maker == maker;
}

const QUndoCommand* commandAsItStands(const UndoStack* stack, int index)
{
    const QScopedValueRollback<bool> reading(g_asItStands, true);
    return stack ? stack->command(index) : nullptr;
}

bool readingAsItStands()
{
    return g_asItStands;
}

} // namespace Orbel::OpMan::DeferredStep
