// Readers of the AI service's answers. Every answer is untrusted: each
// command's answer is read here into a plain plan (no document access),
// with its counts, depth and text lengths capped, before anything of it
// touches the map.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orbel::MMView {

// The subject phrase: the titles reversed, " related to " before the last
// and " and " between the others. "C and B related to A" for A, B, C.
QString joinSubjects(const QStringList& titles);

// The item array of an answer: the document itself when it is an array,
// else the first of "topics", "items", "articles", "results", "data" that
// holds an array; empty otherwise.
QJsonArray findAnswerArray(const QJsonDocument& answer);

} // namespace Orbel::MMView

namespace Orbel::MMView::AIAnswers {

// The caps; each hit is told to the user once per answer.
constexpr int maxBrainstormItems = 200;
constexpr int maxSplitUnits = 500;
constexpr int maxSplitDepth = 16;
constexpr int maxGroups = 100;
constexpr int maxRequests = 100;
constexpr int maxTitleLength = 1000;
constexpr int maxBodyLength = 100000;
constexpr int maxDialogTextLength = 1000;

// The text of a value that is a string, else empty; cut to the length.
QString textOf(const QJsonValue& value, int maxLength);

// --- Brainstorming ---
struct BrainstormItem
{
    QString title;
    QString description;
    std::optional<QString> connection;
};
struct BrainstormPlan
{
    // Whether the answer had an item array with at least one element.
    bool hasItems = false;
    QList<BrainstormItem> items;
    bool capped = false;
};
BrainstormPlan readBrainstormAnswer(const QJsonDocument& answer);

// --- Split text ---
struct SplitUnit
{
    QString title;
    std::optional<QString> body;
    // The index of the unit it goes below; -1 for the root idea.
    int parent = -1;
};
struct SplitPlan
{
    // What the root idea itself gets (a unit object filled into it).
    std::optional<QString> rootBody;
    // Set only when not empty.
    QString rootTitle;
    // Depth first, each unit after the one it goes below.
    QList<SplitUnit> units;
    bool capped = false;
};
// A unit object filled into an existing idea: its body, its title when
// not empty and its nested units.
SplitPlan readSplitUnit(const QJsonObject& unit);
// The units of the array, each a new idea below the root.
SplitPlan readSplitUnits(const QJsonArray& units);

// The whole answer of a split: an object fills the top idea, an array
// gives its children; anything else is not usable.
struct SplitAnswer
{
    bool usable = false;
    // The top-level object's "title", also when empty.
    std::optional<QString> topTitle;
    SplitPlan plan;
};
SplitAnswer readSplitAnswer(const QJsonDocument& answer);

// --- Grouping ---
struct Group
{
    QString name;
    // Subject positions (number - 1), each once, in answer order.
    QList<int> members;
};
struct GroupPlan
{
    QList<Group> groups;
    bool capped = false;
};
// subjectCount: n, the subjects numbered 1..n.
GroupPlan readGroupAnswer(const QJsonDocument& answer, int subjectCount);

// --- Reordering: (subject position, new priority) pairs in answer order ---
struct Priority
{
    int position = 0;
    int priority = 0;
};
QList<Priority> readReorderAnswer(const QJsonDocument& answer, int subjectCount);

// --- Marking: the subject positions to mark, in answer order ---
QList<int> readMarkAnswer(const QJsonDocument& answer, int subjectCount);

// --- Link titles and strengths ---
// The title for the link, when the answer holds "relationship".
std::optional<QString> readLinkTitleAnswer(const QJsonDocument& answer);
struct Strength
{
    int position = 0;
    int width = 1;
};
// Only integral strengths from 1 to 9 of pairs within 1..pairCount.
QList<Strength> readStrengthsAnswer(const QJsonDocument& answer, int pairCount);

// --- Summaries ---
std::optional<QString> readSummaryAnswer(const QJsonDocument& answer);

// Rich text from the service made safe to show: cut to the body length,
// active content removed, and pictures that would come from the user's
// own files (any source but http, https and data) dropped.
QString safeHtml(const QString& html);

} // namespace Orbel::MMView::AIAnswers
