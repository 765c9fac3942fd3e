#pragma once

#include <QFont>
#include <QHash>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <vector>

namespace Orbel::ShapeLib {

class Shape;
class ShapeDrawData;
class TitleFitPool;

// While one is open on a thread, title fits on that thread remember what
// they work out: the answer of each fit, and the title area of each shape
// at each size tried. Ideas that share a shape and a start are then sized
// through the same areas once, and ideas that also share title, font and
// options are fitted once. Open one only over work during which no shape
// changes, such as making the items of a whole document; a memo opened
// inside another adds nothing, the outer one serves both.
class TitleFitMemo
{
public:
    TitleFitMemo();
    ~TitleFitMemo();
    TitleFitMemo(const TitleFitMemo&) = delete;
    TitleFitMemo& operator=(const TitleFitMemo&) = delete;

    // The memo open on this thread, or null.
    static TitleFitMemo* active();

    // Everything a fit reads: the shape, the drawing transform and its
    // inverse (bit for bit), the shape's proportions for the data, title,
    // font, title location and fit option.
    struct FitKey
    {
        const Shape* shape = nullptr;
        std::array<double, 19> numbers{};
        QString text;
        QFont font;
        int location = 0;
        int option = 0;

        bool operator==(const FitKey& other) const;
        friend size_t qHash(const FitKey& key, size_t seed);
    };
    struct Fit
    {
        bool fitted = false;
        QTransform transform;
    };

    // A title area: the shape, the drawing transform and its inverse, and
    // the rectangle it is laid out for, bit for bit.
    struct AreaKey
    {
        const Shape* shape = nullptr;
        std::array<double, 22> numbers{};

        bool operator==(const AreaKey& other) const;
        friend size_t qHash(const AreaKey& key, size_t seed);
    };
    // Where a line of the title goes in an area: whether the area spans the
    // line, the room between its margins, and whether the line's middle
    // lies inside the area.
    struct LineSlot
    {
        bool found = false;
        double left = 0.0;
        double right = 0.0;
        bool inside = false;
    };
    // What the layout takes from a title area: whether it is empty, its
    // bounds, and, once flattened, its polygon with the sums that place its
    // centroid, and the places of the lines asked about so far, by their
    // top and height bit for bit.
    struct Area
    {
        bool empty = true;
        QRectF bounds;
        bool flattened = false;
        QPolygonF polygon;
        // The width of the polygon's own bounds, once flattened.
        double polygonWidth = 0.0;
        double crossSum = 0.0;
        double ySum = 0.0;
        // The places asked about, in an open table of a power-of-two size
        // at most half full: a fit asks one at every line it tries.
        struct SlotEntry
        {
            quint64 y = 0;
            quint64 lh = 0;
            bool used = false;
            LineSlot slot;
        };
        std::vector<SlotEntry> lineSlots;
        qsizetype lineSlotCount = 0;
    };

    // One size a fit that grows tries: its scale, whether the shape has a
    // usable size there, that size, and the title area of that size.
    struct Step
    {
        double scale = 0.0;
        bool sized = false;
        QSizeF shapeSize;
        // The memo's own area of that size, kept as long as the memo.
        Area* area = nullptr;
    };
    // The sizes a fit that grows from one start tries, in order: every fit
    // from that start, whatever its title and font, tries the same ones.
    struct Ladder
    {
        std::vector<Step> steps;
    };

    static FitKey fitKey(const Shape* shape, const QTransform& transform, const QTransform& inverse,
                         double aspectRatio, const QString& text, const QFont& font, int location, int option);
    // The key of the fit shape->fitTitle(data) asks for, data as it is
    // when the fit starts.
    static FitKey fitKey(const Shape* shape, const ShapeDrawData& data);
    static AreaKey areaKey(const Shape* shape, const QTransform& transform, const QTransform& inverse,
                           const QRectF& rect);

    // The fit kept for key, or the answer of the pool answering for this
    // memo where one of its threads has given it; null when the caller
    // works it out itself. Valid until the next fit is kept.
    const Fit* findFit(const FitKey& key);
    // Whether a pool answers fits for this memo: only then may
    // findGatheredFit give an answer.
    bool hasPendingAnswers() const { return m_pending != nullptr; }
    // The answer a thread of the pool gave to the fit gathered for asker,
    // when key (the fit as asked now) is that fit; null otherwise, and the
    // caller fits as usual (findFit then finds what there is). Valid until
    // the next fit is asked.
    const Fit* findGatheredFit(const void* asker, const FitKey& key);
    // A fit worked out on this thread.
    void rememberFit(const FitKey& key, const Fit& fit);
    // A fit worked out elsewhere (on another thread, in a memo of its own).
    void adoptFit(const FitKey& key, const Fit& fit);
    // The pool whose threads answer fits for this memo while they are
    // asked, or none; the pool sets and clears it.
    void setPending(TitleFitPool* pool) { m_pending = pool; }
    // How many fits were worked out on this thread while the memo was open,
    // how many were asked of a pool, how many of those its threads
    // answered, and how many it had not gathered.
    qsizetype fitsWorkedOut() const { return m_fitsWorkedOut; }
    qsizetype fitsAskedOfPool() const { return m_fitsAskedOfPool; }
    qsizetype fitsAnsweredAhead() const { return m_fitsAnsweredAhead; }
    qsizetype fitsUnforeseen() const { return m_fitsUnforeseen; }
    // The area kept for key, made (not yet flattened) when there is room.
    // Null when the memo is full: the caller works it out itself. An area,
    // once made, stays where it is while the memo is open.
    Area* findArea(const AreaKey& key);
    Area* addArea(const AreaKey& key);
    // The ladder kept for fits from start (a fit key without title and
    // font), made when there is room; null when the memo is full.
    Ladder* ladder(const FitKey& start);
    // Whether one more step may be kept on a ladder.
    bool mayKeepStep();
    // The place kept in area for a line at top y of height lh, or null.
    static const LineSlot* findSlot(const Area& area, double y, double lh);
    // Keeps it while the memo has room.
    void rememberSlot(Area& area, double y, double lh, const LineSlot& slot);

private:
    TitleFitMemo* m_outer = nullptr;
    QHash<FitKey, Fit> m_fits;
    QHash<AreaKey, std::shared_ptr<Area>> m_areas;
    QHash<FitKey, std::shared_ptr<Ladder>> m_ladders;
    qsizetype m_ladderSteps = 0;
    qsizetype m_slots = 0;
    qsizetype m_fitsWorkedOut = 0;
    qsizetype m_fitsAskedOfPool = 0;
    qsizetype m_fitsAnsweredAhead = 0;
    qsizetype m_fitsUnforeseen = 0;
    TitleFitPool* m_pending = nullptr;
    // An answer from the pool when the memo keeps no more fits.
    Fit m_loose;
};

} // namespace Orbel::ShapeLib
