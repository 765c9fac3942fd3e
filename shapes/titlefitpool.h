#pragma once

#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"

#include <QSet>
#include <QtGlobal>

#include <vector>

namespace Orbel::ShapeLib {

class Shape;

// The title fits a piece of work is about to ask for, answered at once on
// several threads before it asks them. Gather each fit as it will be asked
// (the shape and the drawing data at the moment of the fit), then answer
// them into the memo open on this thread: the fits asked afterwards find
// their answers there, bit for bit what they would have worked out. Each
// distinct fit is answered once; a fit gathered wrongly is never asked, and
// costs only its time. Shapes must not change until the memo closes.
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

    TitleFitPool() = default;
    TitleFitPool(const TitleFitPool&) = delete;
    TitleFitPool& operator=(const TitleFitPool&) = delete;

    // One fit as shape->fitTitle(data) will ask it: a fit of the same title,
    // drawing transform, font, location and option as one gathered before
    // is gathered once.
    void add(const Shape* shape, const ShapeDrawData& data);
    qsizetype size() const { return qsizetype(m_questions.size()); }

    // Answers every fit gathered, on the threads threadsFor gives (none when
    // it gives 1 or less), and hands the answers to memo. Answers how many
    // threads worked. Blocks until all are done.
    int answerInto(TitleFitMemo& memo);

private:
    struct Question
    {
        const Shape* shape = nullptr;
        ShapeDrawData data;
        TitleFitMemo::FitKey key;
    };

    std::vector<Question> m_questions;
    QSet<TitleFitMemo::FitKey> m_seen;
};

} // namespace Orbel::ShapeLib
