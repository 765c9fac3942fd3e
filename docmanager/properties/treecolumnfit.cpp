#include "docmanager/properties/treecolumnfit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QSet>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Orbel::DocMan {

namespace {

// The advance of a text laid out on one line, summed from its characters'
// own advances. Shaping (kerning, ligatures) moves it by a little; a text
// whose characters may shape into something else, or whose tab lands near
// a tab stop, has no estimate.
class WidthEstimate
{
public:
    explicit WidthEstimate(const QFont& font)
        : m_metrics(font)
    {
        const qreal zero = m_metrics.horizontalAdvance(QLatin1Char('0'));
        m_evenDigits = true;
        for (char digit = '1'; digit <= '9'; ++digit)
            m_evenDigits = m_evenDigits && m_metrics.horizontalAdvance(QLatin1Char(digit)) == zero;
    }

    // Digits set in one width make texts that differ only in their digits
    // equally wide: counts and shares then fall into a few patterns.
    bool evenDigits() const { return m_evenDigits; }

    std::optional<qreal> of(const QString& text)
    {
        const QChar* chars = text.constData();
        const qsizetype size = text.size();
        // Eight characters at a time while all were met before and are of
        // the first pages: one look-up each, without a test. Any other makes
        // the sum negative, and its eight are read again one by one, the same
        // sums in the same order.
        qreal width = 0;
        qsizetype i = 0;
        const qreal* known = m_firstPages.data();
        for (; i + 8 <= size; i += 8) {
            qreal sum = width;
            for (qsizetype k = i; k < i + 8; ++k)
                sum += known[std::min<char16_t>(chars[k].unicode(), firstPagesSize)];
            if (sum < 0)
                break;
            width = sum;
        }
        for (; i < size; ++i) {
            const QChar ch = chars[i];
            // Most characters were met before: one look-up.
            if (const char16_t unit = ch.unicode(); unit < firstPagesSize && known[unit] >= 0) {
                width += known[unit];
                continue;
            }
            if (ch == QLatin1Char('\t')) {
                // The layout's default tab stops.
                const qreal next = (std::floor(width / tabStop) + 1) * tabStop;
                if (next - width < slack(width) || width - (next - tabStop) < slack(width))
                    return std::nullopt;
                width = next;
                continue;
            }
            char32_t code = ch.unicode();
            if (ch.isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(ch, chars[++i]);
            const qreal advance = advanceOf(code);
            if (advance < 0)
                return std::nullopt;
            width += advance;
        }
        return width;
    }

    // How far shaping may plausibly widen a text of this estimate.
    static qreal slack(qreal width) { return 2 + width / 50; }

private:
    qreal advanceOf(char32_t code)
    {
        // Most texts are of the first pages of Unicode: looked up directly.
        if (code < firstPagesSize && m_firstPages[code] != unknown)
            return m_firstPages[code];
        const auto known = m_advances.constFind(code);
        if (known != m_advances.constEnd())
            return *known;
        // Scripts whose letters keep their own shapes side by side; marks,
        // joiners and controls join or vanish.
        const QChar::Script script = QChar::script(code);
        const QChar::Category category = QChar::category(code);
        const bool simple = QChar::isPrint(code) && category != QChar::Mark_NonSpacing
                            && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing
                            && (script == QChar::Script_Latin || script == QChar::Script_Common
                                || script == QChar::Script_Greek || script == QChar::Script_Cyrillic
                                || script == QChar::Script_Han || script == QChar::Script_Hiragana
                                || script == QChar::Script_Katakana || script == QChar::Script_Hangul);
        qreal advance = none;
        if (simple) {
            advance = QChar::requiresSurrogates(code)
                          ? m_metrics.horizontalAdvance(QString::fromUcs4(&code, 1))
                          : m_metrics.horizontalAdvance(QChar(char16_t(code)));
        }
        if (code < firstPagesSize)
            m_firstPages[code] = advance;
        else
            m_advances.insert(code, advance);
        return advance;
    }

    static constexpr qreal tabStop = 80;
    // Far enough below zero that no sum of advances brings them back.
    static constexpr qreal unknown = -std::numeric_limits<qreal>::infinity();
    static constexpr qreal none = std::numeric_limits<qreal>::lowest();
    static constexpr char16_t firstPagesSize = 0x3000;
    QFontMetricsF m_metrics;
    // One place more, never known, for every character past the first pages.
    std::vector<qreal> m_firstPages = std::vector<qreal>(firstPagesSize + 1, unknown);
    QHash<char32_t, qreal> m_advances;
    bool m_evenDigits = false;
};

struct Shown
{
    QModelIndex index; // column 0
    int level = 0;
    bool spanned = false; // the first column spans the row
};

// The rows the view shows, in its order, as its own layout lists them
// (asking each row whether it is hidden or expanded costs more than the
// fit).
void collectShown(const QTreeView* tree, std::vector<Shown>& rows)
{
    const QAbstractItemModel* model = tree->model();
    const QModelIndex root = tree->rootIndex();
    QModelIndex index;
    for (int row = 0; row < model->rowCount(root) && !index.isValid(); ++row) {
        if (!tree->isRowHidden(row, root))
            index = model->index(row, 0, root);
    }
    // The rows above the current one, from the top.
    std::vector<QModelIndex> above;
    for (; index.isValid(); index = tree->indexBelow(index)) {
        const QModelIndex parent = index.parent();
        while (!above.empty() && above.back() != parent)
            above.pop_back();
        rows.push_back({ index, int(above.size()), tree->isFirstColumnSpanned(index.row(), parent) });
        above.push_back(index);
    }
}

struct Candidate
{
    QModelIndex index;
    int indent = 0;
    qreal key = 0; // the indent and the text's estimate
    QString text;
};

// What a column's rows need measured, and the widest row known so far.
struct ColumnFit
{
    int column = 0;
    std::vector<Candidate> candidates;
    int widest = -1;
    // An empty cell is as wide as any other empty cell.
    std::optional<int> empty;
    // Outside the tree column, where every cell starts at the left edge:
    // the texts already among the candidates, by where their characters
    // lie. Rows share the same few count and share texts, and a text met
    // again is as wide as the first time.
    QSet<std::pair<const QChar*, qsizetype>> texts;
};

// The columns from first to last (included), their rows read in one pass:
// a row is reached once for all its cells.
void fitColumns(QTreeView* tree, int first, int last, const std::vector<Shown>& shown, WidthEstimate& estimate)
{
    QHeaderView* header = tree->header();
    const int treeColumn = tree->treePosition() < 0 ? header->logicalIndex(0) : tree->treePosition();
    const int indentation = tree->indentation();
    const int rootLevel = tree->rootIsDecorated() ? 1 : 0;

    const QLocale locale = tree->locale();
    std::vector<ColumnFit> fits(size_t(last - first + 1));
    for (size_t i = 0; i < fits.size(); ++i) {
        fits[i].column = first + int(i);
        if (fits[i].column == treeColumn)
            fits[i].candidates.reserve(shown.size());
        fits[i].widest = shown.empty() ? -1 : 0;
    }
    for (const Shown& row : shown) {
        if (row.spanned)
            continue; // the view has no width for it either
        for (ColumnFit& fit : fits) {
            const QModelIndex index = row.index.siblingAtColumn(fit.column);
            const int indent = fit.column == treeColumn ? (row.level + rootLevel) * indentation : 0;
            const QVariant value = index.data(Qt::DisplayRole);
            if (!value.isValid()) {
                if (!fit.empty)
                    fit.empty = tree->sizeHintForIndex(index).width();
                fit.widest = std::max(fit.widest, indent + *fit.empty);
                continue;
            }
            // A number is shown as the view's locale writes it.
            const bool plain = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Int;
            QString text = !plain ? QString()
                           : value.typeId() == QMetaType::Int ? locale.toString(value.toInt())
                                                               : value.toString();
            // Only the candidates' texts are known by address: they live
            // until the fit ends, so no other text takes their place.
            const bool shared = plain && fit.column != treeColumn && !text.isNull();
            const std::pair<const QChar*, qsizetype> at(text.constData(), text.size());
            if (shared && fit.texts.contains(at))
                continue;
            const std::optional<qreal> textWidth = plain ? estimate.of(text) : std::nullopt;
            if (!textWidth) {
                fit.widest = std::max(fit.widest, indent + tree->sizeHintForIndex(index).width());
                continue;
            }
            if (shared)
                fit.texts.insert(at);
            fit.candidates.push_back({ index, indent, indent + *textWidth, std::move(text) });
        }
    }
    for (ColumnFit& fit : fits) {
        std::vector<Candidate>& candidates = fit.candidates;
        int widest = fit.widest;
        // Widest first, taken off a heap: the walk below stops after a few
        // rows, so sorting all of them cost more than the rest of the fit.
        const auto narrower = [](const Candidate& a, const Candidate& b) { return a.key < b.key; };
        std::make_heap(candidates.begin(), candidates.end(), narrower);
        // The delegate's margins are learnt from the rows measured (the
        // largest seen, as kerning narrows some texts); a row is left out
        // only when even a generous widening by shaping could not make it
        // the widest.
        std::optional<qreal> margins;
        QHash<QString, int> exact;
        for (auto end = candidates.end(); end != candidates.begin(); --end) {
            std::pop_heap(candidates.begin(), end, narrower);
            const Candidate& candidate = *(end - 1);
            if (margins && candidate.key + *margins + WidthEstimate::slack(candidate.key) + 1 < widest)
                break;
            QString pattern = candidate.text;
            if (estimate.evenDigits()) {
                for (QChar& ch : pattern) {
                    if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9'))
                        ch = QLatin1Char('0');
                }
            }
            auto known = exact.constFind(pattern);
            if (known == exact.constEnd())
                known = exact.insert(std::move(pattern), tree->sizeHintForIndex(candidate.index).width());
            const int width = candidate.indent + *known;
            margins = std::max(margins.value_or(width - candidate.key), width - candidate.key);
            widest = std::max(widest, width);
        }
        const int headerWidth = header->isHidden() ? 0 : header->sectionSizeHint(fit.column);
        header->resizeSection(fit.column, std::max(widest, headerWidth));
    }
}

std::vector<Shown> prepare(QTreeView* tree)
{
    tree->header()->setResizeContentsPrecision(-1);
    std::vector<Shown> shown;
    if (!tree->model())
        return shown;
    // What the view does before it measures: its font may come with the
    // style's polish.
    tree->ensurePolished();
    collectShown(tree, shown);
    return shown;
}

} // namespace

void fitColumnToContents(QTreeView* tree, int column)
{
    const std::vector<Shown> shown = prepare(tree);
    WidthEstimate estimate(tree->font());
    if (tree->model() && column >= 0 && column < tree->header()->count())
        fitColumns(tree, column, column, shown, estimate);
}

void fitColumnsToContents(QTreeView* tree)
{
    const std::vector<Shown> shown = prepare(tree);
    WidthEstimate estimate(tree->font());
    if (tree->model() && tree->header()->count() > 0)
        fitColumns(tree, 0, tree->header()->count() - 1, shown, estimate);
}

} // namespace Orbel::DocMan
