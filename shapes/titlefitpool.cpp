#include "shapes/titlefitpool.h"

#include "shapes/shape.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Orbel::ShapeLib {

namespace {

// Below this many distinct fits, starting the threads (each shapes with
// font engines of its own) costs about what they save: measured on the
// attach of generated maps (bench_canvas attachSpread), spreading was even
// at 200 to 300 ideas (150 to 220 distinct fits) and paid from 500 on.
constexpr qsizetype kDefaultMinimumFits = 256;
// A thread is worth its start from this many fits on.
constexpr qsizetype kFitsPerThread = 64;
// Fits a thread takes at a time: fits next to each other in a document
// often share a shape and a start, which a thread's memo then sizes once.
constexpr qsizetype kBatch = 16;

std::atomic<int> s_threads{0};
std::atomic<qsizetype> s_minimumFits{kDefaultMinimumFits};

} // namespace

TitleFitPool::Limits TitleFitPool::limits()
{
    return {s_threads.load(std::memory_order_relaxed), s_minimumFits.load(std::memory_order_relaxed)};
}

void TitleFitPool::setLimits(const Limits& limits)
{
    s_threads.store(std::max(0, limits.threads), std::memory_order_relaxed);
    s_minimumFits.store(limits.minimumFits > 0 ? limits.minimumFits : kDefaultMinimumFits,
                        std::memory_order_relaxed);
}

int TitleFitPool::threadsFor(qsizetype fits)
{
    const Limits limit = limits();
    if (limit.threads == 1 || fits < limit.minimumFits)
        return 1;
    if (limit.threads > 1)
        return int(std::min<qsizetype>(limit.threads, fits));
    const int threads = std::min(QThread::idealThreadCount(), QThreadPool::globalInstance()->maxThreadCount());
    const qsizetype worth = std::max<qsizetype>(1, fits / kFitsPerThread);
    return int(std::min<qsizetype>(threads, worth));
}

struct TitleFitPool::Shared
{
    Shared(qsizetype count, int threads)
        : states(new std::atomic<int>[size_t(count)]())
        , answers(static_cast<size_t>(count))
        , threads(threads)
    {
    }
    // The next fit a thread takes, in the order the fits were gathered.
    std::atomic<qsizetype> next{0};
    // Each fit's state (below); its answer is written by the one thread
    // that took it, and read once the state says answered.
    std::unique_ptr<std::atomic<int>[]> states;
    std::vector<TitleFitMemo::Fit> answers;
    // Threads working and threads done. Once closed, a thread that starts
    // late (the global pool busy elsewhere) leaves at once: the pool's
    // end waits only for the threads at work, never for a thread to start.
    std::mutex mutex;
    std::condition_variable changed;
    const int threads;
    int working = 0;
    int done = 0;
    bool closed = false;
};

namespace {

enum FitState : int {
    Free = 0,
    Working = 1,
    Answered = 2,
    // Asked before any thread took it: the asker works it out.
    LeftToAsker = 3,
};

} // namespace

TitleFitPool::TitleFitPool() = default;

TitleFitPool::~TitleFitPool()
{
    stop();
}

qsizetype TitleFitPool::gather(const Shape* shape, const ShapeDrawData& data)
{
    if (!shape || m_shared)
        return -1;
    TitleFitMemo::FitKey key = TitleFitMemo::fitKey(shape, data);
    const qsizetype before = m_index.size();
    qsizetype& at = m_index[key];
    if (m_index.size() == before)
        return at;
    at = size();
    m_questions.push_back({shape, data, std::move(key)});
    return at;
}

void TitleFitPool::add(const Shape* shape, const ShapeDrawData& data)
{
    gather(shape, data);
}

void TitleFitPool::add(const Shape* shape, const ShapeDrawData& data, const void* asker)
{
    const qsizetype at = gather(shape, data);
    if (at >= 0 && asker)
        m_askers.push_back({asker, at});
}

void TitleFitPool::reserve(qsizetype fits)
{
    if (fits <= 0 || m_shared)
        return;
    m_questions.reserve(size_t(fits));
    m_askers.reserve(size_t(fits));
    m_index.reserve(fits);
}

int TitleFitPool::answerFor(TitleFitMemo& memo)
{
    const qsizetype count = size();
    const int threads = m_shared ? 0 : threadsFor(count);
    if (threads <= 1)
        return 0;

    // The shared state outlives the pool's own wait: a thread may still be
    // leaving when the wait ends. Standard atomics, mutex and condition
    // rather than Qt's: a thread sanitizer sees the order they give.
    m_shared = std::make_shared<Shared>(count, threads);
    m_handed.assign(size_t(count), Handed::No);
    m_memo = &memo;
    memo.setPending(this);
    const auto work = [shared = m_shared, questions = m_questions.data(), count] {
        bool closed = false;
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            closed = shared->closed;
            if (!closed)
                ++shared->working;
        }
        if (!closed) {
            // A memo of this thread's own: memos are per thread, and the
            // fits a thread answers share sizes and areas like any others.
            const TitleFitMemo own;
            for (;;) {
                // Acquires the questions answerFor published below.
                const qsizetype from = shared->next.fetch_add(kBatch, std::memory_order_acquire);
                if (from >= count)
                    break;
                const qsizetype to = std::min(count, from + kBatch);
                for (qsizetype i = from; i < to; ++i) {
                    std::atomic<int>& state = shared->states[size_t(i)];
                    int expected = Free;
                    if (!state.compare_exchange_strong(expected, Working, std::memory_order_acq_rel))
                        continue;
                    const Question& question = questions[i];
                    // A copy of the drawing data of its own: the fit
                    // changes the transform it is given.
                    ShapeDrawData data(question.data);
                    const bool fitted = question.shape->fitTitle(&data);
                    shared->answers[size_t(i)] = {fitted, fitted ? data.transform() : question.data.transform()};
                    state.store(Answered, std::memory_order_release);
                }
            }
        }
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (!closed)
                --shared->working;
            ++shared->done;
        }
        shared->changed.notify_all();
    };
    m_shared->next.store(0, std::memory_order_release);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < threads; ++i)
        pool->start(QRunnable::create(work));
    return threads;
}

void TitleFitPool::finishInto(TitleFitMemo& memo)
{
    if (!m_shared)
        return;
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        m_shared->changed.wait(lock, [this] { return m_shared->done == m_shared->threads; });
    }
    for (size_t i = 0; i < m_questions.size(); ++i) {
        if (m_shared->states[i].load(std::memory_order_acquire) == Answered)
            memo.adoptFit(m_questions[i].key, m_shared->answers[i]);
    }
    if (m_memo)
        m_memo->setPending(nullptr);
    m_memo = nullptr;
}

TitleFitPool::Answer TitleFitPool::takeAnswer(const TitleFitMemo::FitKey& key, TitleFitMemo::Fit* fit, bool* first)
{
    if (!m_shared)
        return Answer::Unforeseen;
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return Answer::Unforeseen;
    return answerAt(found.value(), fit, first);
}

TitleFitPool::Answer TitleFitPool::takeAnswerOf(const void* asker, const TitleFitMemo::FitKey& key,
                                                TitleFitMemo::Fit* fit, bool* first)
{
    if (!m_shared || !asker)
        return Answer::Unforeseen;
    const qsizetype at = questionOf(asker);
    // The fit as asked must be the one gathered for the asker, bit for bit.
    if (at < 0 || !(m_questions[size_t(at)].key == key))
        return Answer::Unforeseen;
    return answerAt(at, fit, first);
}

qsizetype TitleFitPool::questionOf(const void* asker)
{
    if (m_nextAsker < m_askers.size() && m_askers[m_nextAsker].asker == asker)
        return m_askers[m_nextAsker++].question;
    if (m_askerIndex.isEmpty() && !m_askers.empty()) {
        m_askerIndex.reserve(qsizetype(m_askers.size()));
        for (const Asker& each : m_askers)
            m_askerIndex.insert(each.asker, each.question);
    }
    return m_askerIndex.value(asker, -1);
}

TitleFitPool::Answer TitleFitPool::answerAt(qsizetype index, TitleFitMemo::Fit* fit, bool* first)
{
    const size_t at = size_t(index);
    std::atomic<int>& state = m_shared->states[at];
    // A fit a thread still works on is worked out again rather than waited
    // for: a thread the system holds back would hold the asker back too.
    // A fit once left to its asker stays with it, even when a thread
    // answers it before the asker asks again: the asker's memo keeps and
    // counts what it works out, and the thread's answer counts for nobody.
    if (m_handed[at] == Handed::Left)
        return Answer::LeftToAsker;
    int now = state.load(std::memory_order_acquire);
    if (now == Free && state.compare_exchange_strong(now, LeftToAsker, std::memory_order_acq_rel))
        now = LeftToAsker;
    if (now != Answered) {
        m_handed[at] = Handed::Left;
        return Answer::LeftToAsker;
    }
    *fit = m_shared->answers[at];
    if (first)
        *first = m_handed[at] == Handed::No;
    m_handed[at] = Handed::Given;
    return Answer::Given;
}

void TitleFitPool::stop()
{
    if (m_shared) {
        // The threads take no further fits; those they work on end, and
        // those yet to start leave at once.
        m_shared->next.store(size(), std::memory_order_relaxed);
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        m_shared->closed = true;
        m_shared->changed.wait(lock, [this] { return m_shared->working == 0; });
    }
    if (m_memo)
        m_memo->setPending(nullptr);
    m_memo = nullptr;
}

} // namespace Orbel::ShapeLib
