#include "shapes/titlefitpool.h"

#include "shapes/shape.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <latch>
#include <memory>

namespace Orbel::ShapeLib {

namespace {

// Below this many distinct fits, starting the threads (each shapes with
// font engines of its own) costs about what they save.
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

void TitleFitPool::add(const Shape* shape, const ShapeDrawData& data)
{
    if (!shape)
        return;
    Question question{shape, data, TitleFitMemo::fitKey(shape, data)};
    const qsizetype before = m_seen.size();
    m_seen.insert(question.key);
    if (m_seen.size() > before)
        m_questions.push_back(std::move(question));
}

int TitleFitPool::answerInto(TitleFitMemo& memo)
{
    const qsizetype count = size();
    const int threads = threadsFor(count);
    if (threads <= 1)
        return 0;

    // Each answer is written by the one thread that took its fit, and read
    // here only once every thread is done. The count of what is taken and
    // the latch outlive this call, as a thread may still be leaving the
    // latch when the wait ends. Standard atomics and latch rather than Qt's:
    // a thread sanitizer sees the order they give.
    struct Shared
    {
        explicit Shared(int threads)
            : done(threads)
        {
        }
        std::atomic<qsizetype> next{0};
        std::latch done;
    };
    const auto shared = std::make_shared<Shared>(threads);
    std::vector<TitleFitMemo::Fit> answers(static_cast<size_t>(count));
    TitleFitMemo::Fit* const out = answers.data();
    const Question* const questions = m_questions.data();
    const auto work = [shared, questions, out, count] {
        {
            // A memo of this thread's own: memos are per thread, and the
            // fits a thread answers share sizes and areas like any others.
            const TitleFitMemo own;
            for (;;) {
                // Acquires the questions answerInto published below.
                const qsizetype from = shared->next.fetch_add(kBatch, std::memory_order_acquire);
                if (from >= count)
                    break;
                const qsizetype to = std::min(count, from + kBatch);
                for (qsizetype i = from; i < to; ++i) {
                    const Question& question = questions[i];
                    // A copy of the drawing data of its own: the fit
                    // changes the transform it is given.
                    ShapeDrawData data(question.data);
                    const bool fitted = question.shape->fitTitle(&data);
                    out[i] = {fitted, fitted ? data.transform() : question.data.transform()};
                }
            }
        }
        shared->done.count_down();
    };
    shared->next.store(0, std::memory_order_release);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < threads; ++i)
        pool->start(QRunnable::create(work));
    shared->done.wait();

    for (qsizetype i = 0; i < count; ++i)
        memo.adoptFit(m_questions[size_t(i)].key, answers[size_t(i)]);
    return threads;
}

} // namespace Orbel::ShapeLib
