/*
 * Turns the JSON answers of the AI service into plain lists and structs that hold subject
 * positions and shortened texts. Each reader takes a whole document, or a part of one for split
 * units, skips elements that lack the keys it needs and gives an empty or unset result when the
 * answer has the wrong shape. The readers share small helpers: textOf cuts strings, and positionOf
 * turns the 1-based numbers of an answer into 0-based positions checked against a count. A
 * separate function filters rich text.
 */
#include "mapview/ai/aianswers.h"

#include "media/markup/activehtml.h"

#include <QRegularExpression>
#include <QSet>

namespace Orbel::MMView {

QString joinSubjects(const QStringList& titles)
{
    QString phrase;
    const qsizetype count = titles.size();
    // Walks from the last title to the first. For A, B, C it adds "C", then " and B", then "
    // related to A"; two titles give "B related to A", one stands alone and none gives an empty
    // phrase.
    for (qsizetype i = count - 1; i >= 0; --i) {
        const qsizetype position = count - 1 - i;
        if (position > 0)
            phrase += i == 0 ? QStringLiteral(" related to ") : QStringLiteral(" and ");
        phrase += titles.at(i);
    }
    return phrase;
}

QJsonArray findAnswerArray(const QJsonDocument& answer)
{
    if (answer.isArray())
        return answer.array();
    if (!answer.isObject())
        return {};
    const QJsonObject object = answer.object();
    // The order of the keys decides, not the contents: a "topics" that is a string is passed over
    // for "items", but an empty "topics" array is returned even if "items" is full.
    for (const char* key : {"topics", "items", "articles", "results", "data"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isArray())
            return value.toArray();
    }
    return {};
}

} // namespace Orbel::MMView

namespace Orbel::MMView::AIAnswers {

namespace {

// An integral JSON number, else 0 (which no numbering uses).
int integerOf(const QJsonValue& value)
{
    // A fraction such as 2.5 or a string such as "3" is not converted and also gives 0.
    return value.toInt(0);
}

// The position of subject number n (1..count), or -1.
int positionOf(const QJsonValue& value, int count)
{
    const int number = integerOf(value);
    // With a count of 5, number 5 gives position 4, while 0 and 6 give -1. Callers can thus use a
    // result that is not negative as an index without another check.
    return number >= 1 && number <= count ? number - 1 : -1;
}

} // namespace

QString textOf(const QJsonValue& value, int maxLength)
{
    // A value of another type, or a missing one, reads as an empty string. The length counts
    // UTF-16 units.
    return value.toString().left(maxLength);
}

BrainstormPlan readBrainstormAnswer(const QJsonDocument& answer)
{
    BrainstormPlan plan;
    const QJsonArray items = findAnswerArray(answer);
    // Taken before the elements are checked, so an array of unusable elements gives hasItems true
    // with an empty list, which a caller can tell from an answer without items.
    plan.hasItems = !items.isEmpty();
    for (const QJsonValue& element : items) {
        // An element that is not an object becomes an empty one here and fails the key test below.
        const QJsonObject item = element.toObject();
        if (!item.contains(QLatin1String("title")) || !item.contains(QLatin1String("description")))
            continue;
        // Tested after the key check, so capped is set only when a usable item is really left out:
        // 200 good items followed by unusable ones do not set it.
        if (plan.items.size() == maxBrainstormItems) {
            plan.capped = true;
            break;
        }
        BrainstormItem entry;
        entry.title = textOf(item.value(QLatin1String("title")), maxTitleLength);
        entry.description = textOf(item.value(QLatin1String("description")), maxBodyLength);
        if (item.contains(QLatin1String("connection")))
            entry.connection = textOf(item.value(QLatin1String("connection")), maxTitleLength);
        plan.items.append(entry);
    }
    return plan;
}

namespace {

// Appends the units of the array below parent, depth first, walking with
// a stack of its own so that a deep answer cannot exhaust the call stack.
void readUnitsInto(SplitPlan& plan, const QJsonArray& top, int topParent)
{
    struct Level
    {
        QJsonArray units;
        qsizetype next;
        int parent;
    };
    // Each level is an array, the next index in it and the plan index of the unit it hangs from.
    // For A holding B, followed by C, with topParent -1, the plan gets A (parent -1), B (parent 0)
    // and C (parent -1), so a parent stands before its children.
    QList<Level> stack;
    stack.append({top, 0, topParent});
    while (!stack.isEmpty()) {
        Level& level = stack.last();
        if (level.next >= level.units.size()) {
            stack.removeLast();
            continue;
        }
        // The index moves on before the append at the end of the loop, which may move the levels
        // in memory. The reference must not be used after that append.
        const QJsonObject unit = level.units.at(level.next++).toObject();
        const int parent = level.parent;
        // A unit without a title goes with everything nested in it.
        if (!unit.contains(QLatin1String("title")))
            continue;
        if (plan.units.size() == maxSplitUnits) {
            // Ends the whole walk, unlike the depth limit below, which drops only what is nested
            // in one unit.
            plan.capped = true;
            return;
        }
        SplitUnit entry;
        entry.title = textOf(unit.value(QLatin1String("title")), maxTitleLength);
        if (unit.contains(QLatin1String("idea")))
            entry.body = textOf(unit.value(QLatin1String("idea")), maxBodyLength);
        entry.parent = parent;
        plan.units.append(entry);
        const QJsonArray nested = unit.value(QLatin1String("ideas")).toArray();
        if (nested.isEmpty())
            continue;
        // The stack holds one level per depth below the root.
        if (stack.size() >= maxSplitDepth) {
            // The top array is level 1, so units on level 16 are kept and their nested ones are
            // dropped, while the walk goes on with their siblings.
            plan.capped = true;
            continue;
        }
        stack.append({nested, 0, static_cast<int>(plan.units.size() - 1)});
    }
}

} // namespace

SplitPlan readSplitUnit(const QJsonObject& unit)
{
    SplitPlan plan;
    if (unit.contains(QLatin1String("idea")))
        plan.rootBody = textOf(unit.value(QLatin1String("idea")), maxBodyLength);
    plan.rootTitle = textOf(unit.value(QLatin1String("title")), maxTitleLength);
    // The nested units get parent -1, which stands for the idea that this unit itself is filled
    // into.
    readUnitsInto(plan, unit.value(QLatin1String("ideas")).toArray(), -1);
    return plan;
}

SplitPlan readSplitUnits(const QJsonArray& units)
{
    SplitPlan plan;
    readUnitsInto(plan, units, -1);
    return plan;
}

SplitAnswer readSplitAnswer(const QJsonDocument& answer)
{
    SplitAnswer result;
    if (answer.isObject()) {
        const QJsonObject object = answer.object();
        result.usable = true;
        // The title is read twice, here and into the plan's rootTitle. Only topTitle tells a
        // missing title (unset) from an empty one (set).
        if (object.contains(QLatin1String("title")))
            result.topTitle = textOf(object.value(QLatin1String("title")), maxTitleLength);
        result.plan = readSplitUnit(object);
    } else if (answer.isArray()) {
        result.usable = true;
        result.plan = readSplitUnits(answer.array());
    }
    return result;
}

GroupPlan readGroupAnswer(const QJsonDocument& answer, int subjectCount)
{
    GroupPlan plan;
    // For a document that is not an object this is an undefined value, which ends in the empty
    // plan below.
    const QJsonValue groups = answer.object().value(QLatin1String("groups"));
    if (!groups.isArray())
        return plan;
    for (const QJsonValue& element : groups.toArray()) {
        const QJsonObject group = element.toObject();
        if (!group.contains(QLatin1String("name")) || !group.contains(QLatin1String("subjects")))
            continue;
        if (plan.groups.size() == maxGroups) {
            plan.capped = true;
            break;
        }
        Group entry;
        entry.name = textOf(group.value(QLatin1String("name")), maxTitleLength);
        QSet<int> seen;
        for (const QJsonValue& subject : group.value(QLatin1String("subjects")).toArray()) {
            const int position = positionOf(subject.toObject().value(QLatin1String("index")), subjectCount);
            // With 5 subjects, the indexes 2, 2 and 9 leave the single member 1. A group left
            // without members is still added to the plan.
            if (position < 0 || seen.contains(position))
                continue;
            seen.insert(position);
            entry.members.append(position);
        }
        plan.groups.append(entry);
    }
    return plan;
}

QList<Priority> readReorderAnswer(const QJsonDocument& answer, int subjectCount)
{
    QList<Priority> priorities;
    const QJsonObject object = answer.object();
    if (!object.contains(QLatin1String("subjects")))
        return priorities;
    const QJsonArray numbers = object.value(QLatin1String("subjects")).toArray();
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const int position = positionOf(numbers.at(i), subjectCount);
        // The priority is the place in the answer's array, so a rejected number leaves a gap: 3,
        // 9, 1 for 3 subjects gives (2, 0) and (0, 2). A repeated number gives an entry for each
        // time it appears.
        if (position >= 0)
            priorities.append({position, static_cast<int>(i)});
    }
    return priorities;
}

QList<int> readMarkAnswer(const QJsonDocument& answer, int subjectCount)
{
    QList<int> positions;
    const QJsonObject object = answer.object();
    if (!object.contains(QLatin1String("subjects")))
        return positions;
    // Keeps the first mention of each subject, so 4, 2, 4 gives the positions 3 and 1.
    QSet<int> seen;
    for (const QJsonValue& number : object.value(QLatin1String("subjects")).toArray()) {
        const int position = positionOf(number, subjectCount);
        if (position < 0 || seen.contains(position))
            continue;
        seen.insert(position);
        positions.append(position);
    }
    return positions;
}

std::optional<QString> readLinkTitleAnswer(const QJsonDocument& answer)
{
    const QJsonObject object = answer.object();
    if (!answer.isObject() || !object.contains(QLatin1String("relationship")))
        return std::nullopt;
    // A "relationship" that is not a string gives a set but empty title; only a missing key gives
    // none.
    return textOf(object.value(QLatin1String("relationship")), maxTitleLength);
}

QList<Strength> readStrengthsAnswer(const QJsonDocument& answer, int pairCount)
{
    QList<Strength> strengths;
    const QJsonObject object = answer.object();
    if (!answer.isObject() || !object.contains(QLatin1String("strengths")))
        return strengths;
    for (const QJsonValue& element : object.value(QLatin1String("strengths")).toArray()) {
        const QJsonObject entry = element.toObject();
        if (!entry.contains(QLatin1String("pair")))
            continue;
        const int position = positionOf(entry.value(QLatin1String("pair")), pairCount);
        // A width is a line width of the map: only 1 to 9, as the prompt asks.
        const int width = integerOf(entry.value(QLatin1String("strength")));
        // A missing or fractional strength reads as 0 and is dropped here, not rounded or clamped.
        // Pair 2 with strength 7 gives (1, 7); strength 10 drops the entry.
        if (position < 0 || width < 1 || width > 9)
            continue;
        strengths.append({position, width});
    }
    return strengths;
}

std::optional<QString> readSummaryAnswer(const QJsonDocument& answer)
{
    const QJsonObject object = answer.object();
    if (!answer.isObject() || !object.contains(QLatin1String("summary")))
        return std::nullopt;
    return textOf(object.value(QLatin1String("summary")), maxBodyLength);
}

QString safeHtml(const QString& html)
{
    // The cut comes first, so that it bounds the work of every pass after it.
    QString text = UIUtil::removeActiveHtml(html.left(maxBodyLength));
    if (!text.contains(QLatin1String("<img"), Qt::CaseInsensitive))
        return text;
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression source(
        QStringLiteral("\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression remote(QStringLiteral("^\\s*(https?|data):"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString kept;
    qsizetype from = 0;
    QRegularExpressionMatchIterator images = image.globalMatch(text);
    while (images.hasNext()) {
        const QRegularExpressionMatch match = images.next();
        const QRegularExpressionMatch src = source.match(match.captured());
        QString url;
        // At most one group captures, for a value in double quotes, in single quotes or bare.
        // Without a source the url stays empty, fails the test below and the tag is left out.
        for (int group = 1; group <= 3 && url.isEmpty(); ++group)
            url = src.captured(group);
        // Copies the text between the last tag and this one. For "a<img src='x.png'>b" it copies
        // "a", the tag at 1 to 18 is left out, and the rest from 18 adds "b".
        kept += QStringView(text).mid(from, match.capturedStart() - from);
        if (remote.match(url).hasMatch())
            kept += match.captured();
        from = match.capturedEnd();
    }
    kept += QStringView(text).mid(from);
    return kept;
}

} // namespace Orbel::MMView::AIAnswers
