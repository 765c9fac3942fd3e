#pragma once

#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"

#include <QHash>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace Orbel::ShapeLib {

class Shape;

// The title fits a piece of work is about to ask for, answered on several
// threads while it goes on. Gather each fit as it will be asked (the shape
// and the drawing data at the moment of the fit), in the order it will be
// asked, then let the threads answer for the memo open on this thread: a
// fit asked there finds its answer when a thread has answered it, and is
// otherwise worked out where it is asked (no thread takes it then). Every
// answer is bit for bit what the fit works out alone. Each distinct fit is
// answered once; a fit gathered wrongly is never asked, and costs only its
// time. Shapes must not change until the pool is destroyed, which waits
// for its threads.
//
// Below a number of distinct fits, and on a machine of one core, answering
// is left to the fits themselves, one after the other as before.
class TitleFitPool
{
public:
    // How far answering spreads: at most threads threads (0: as many as
    // the machine has cores), and only from minimumFits distinct fits on.
    // Threads of 1 keeps every fit where it is asked.
    struct Limits
    {
        int threads = 0;
        qsizetype minimumFits = 0;
    };
    static Limits limits();
    // For tests and benchmarks; a minimumFits of 0 or below restores the
    // default.
    static void setLimits(const Limits& limits);
    // The threads answering spreads over for fits distinct fits; 1 or less
    // when they are not worth spreading.
    static int threadsFor(qsizetype fits);

    TitleFitPool();
    // Stops the threads taking further fits and waits for them.
    ~TitleFitPool();
    TitleFitPool(const TitleFitPool&) = delete;
    TitleFitPool& operator=(const TitleFitPool&) = delete;

    // One fit as shape->fitTitle(data) will ask it: a fit of the same title,
    // drawing transform, font, location and option as one gathered before
    // is gathered once.
    void add(const Shape* shape, const ShapeDrawData& data);
    // The same, for the fit that asker (one object, asking once) will ask:
    // the asker then finds its answer through takeAnswerOf without the fit
    // being hashed again. Askers are best gathered in the order they ask.
    void add(const Shape* shape, const ShapeDrawData& data, const void* asker);
    // Room for fits to be gathered, so that gathering a large piece of work
    // grows the pool's lists once.
    void reserve(qsizetype fits);
    qsizetype size() const { return qsizetype(m_questions.size()); }

    // Starts the threads threadsFor gives (none when it gives 1 or less) on
    // the fits gathered, for memo, which must stay open as long as the pool
    // lives. Answers how many threads were started.
    int answerFor(TitleFitMemo& memo);
    // Waits until every fit gathered is answered and hands the answers to
    // the memo; answerFor must have started threads.
    void finishInto(TitleFitMemo& memo);

    enum class Answer
    {
        Given,
        // Nobody gathered the fit: the asker works it out.
        Unforeseen,
        // No thread had answered it yet: the asker works it out, and no
        // thread takes it from then on.
        LeftToAsker,
    };
    // For the memo: the answer to key where a thread has given it. first
    // tells whether the fit is accounted for the first time: neither handed
    // out nor left to an asker before.
    Answer takeAnswer(const TitleFitMemo::FitKey& key, TitleFitMemo::Fit* fit, bool* first = nullptr);
    // The same for the fit gathered for asker, which must be key (the fit
    // as it is asked now): Unforeseen when asker gathered none or another.
    Answer takeAnswerOf(const void* asker, const TitleFitMemo::FitKey& key, TitleFitMemo::Fit* fit,
                        bool* first = nullptr);

private:
    struct Question
    {
        const Shape* shape = nullptr;
        ShapeDrawData data;
        TitleFitMemo::FitKey key;
    };
    struct Shared;

    void stop();
    // Adds the fit unless gathered already; where it is.
    qsizetype gather(const Shape* shape, const ShapeDrawData& data);
    // The fit gathered for asker, or -1.
    qsizetype questionOf(const void* asker);
    // The answer at a place once the threads started, and whether it is
    // handed out for the first time.
    Answer answerAt(qsizetype at, TitleFitMemo::Fit* fit, bool* first);

    std::vector<Question> m_questions;
    // Where each fit gathered is, by its key.
    QHash<TitleFitMemo::FitKey, qsizetype> m_index;
    // The askers in the order gathered, each with its fit; the next one
    // expected to ask; and, made only when one asks out of that order,
    // every asker's place in the list.
    struct Asker
    {
        const void* asker = nullptr;
        qsizetype question = -1;
    };
    std::vector<Asker> m_askers;
    size_t m_nextAsker = 0;
    QHash<const void*, qsizetype> m_askerIndex;
    // What the asking thread was told of each fit: nothing yet, an
    // answer, or to work it out itself.
    enum class Handed : unsigned char { No, Given, Left };
    std::vector<Handed> m_handed;
    std::shared_ptr<Shared> m_shared;
    TitleFitMemo* m_memo = nullptr;
};

} // namespace Orbel::ShapeLib
