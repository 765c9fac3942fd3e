// Canvas: text and tables from outside the document as ideas: one idea, one
// idea per line, a tree of comma paths, a table idea or a tree of cells.
#include "mapview/canvas/canvas.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/colornames.h"
#include "core/uiutil/mousecursorhandle.h"
#include "core/util/textcsv.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "tables/model/table.h"
#include "widgets/dialogs/messagebox.h"

#include <QGraphicsView>
#include <QMimeData>
#include <QPair>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

namespace Orbel::MMView {

namespace {

// The text, the snapped scene point and the text's lines.
using TextCookie = QPair<QPair<QString, QPointF>, QStringList>;

// Cells of a pasted table stand this far apart on the spiral.
constexpr double SpiralStep = 150.0;

// "Q1: What is it": a word, then "-", ":" or ";". \w is ASCII only here.
const QRegularExpression& labelPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\w+)\\s*[\\-\\:\\;]\\s*(.*)"));
    return pattern;
}

// The square spiral about the origin: (1, 0), (1, 1), (0, 1), (-1, 1), ...
class SpiralWalk
{
public:
    QPoint next()
    {
        if (m_leg == 0) {
            // Ring r starts at (r, 1 - r) and runs down, left, up and right.
            ++m_ring;
            m_at = QPoint(m_ring, 1 - m_ring);
            m_leg = 1;
            m_stepsLeft = 2 * m_ring - 1;
            return m_at;
        }
        static constexpr QPoint directions[] = { QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1), QPoint(1, 0) };
        m_at += directions[m_leg - 1];
        if (--m_stepsLeft == 0) {
            ++m_leg;
            m_stepsLeft = 2 * m_ring;
            if (m_leg > 4)
                m_leg = 0;
        }
        return m_at;
    }

private:
    int m_ring = 0;
    int m_leg = 0;
    int m_stepsLeft = 0;
    QPoint m_at;
};

// The link from one idea to the other on the layer, or none.
Document::LinkNode* downLinkTo(const Document::IdeaNode* from, const Document::IdeaNode* to, int layer)
{
    for (Document::LinkNode* link = from->firstDownLink(layer); link; link = from->nextDownLink(layer, link, true)) {
        if (link->toIdea() == to)
            return link;
    }
    return nullptr;
}

} // namespace

QVariant Canvas::textCookie(const QString& text, const QPointF& scenePoint)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return QVariant::fromValue(TextCookie(qMakePair(text, scenePoint), lines));
}

void Canvas::insertText(const QString& text, const QPointF& scenePoint)
{
    if (text.size() > MaxInsertedTextSize) {
        refuseDrop(tr("The text is too long to be inserted as ideas."));
        return;
    }
    const UIUtil::Vec2D flat = insertionPoint(scenePoint);
    const QPointF at = mapTo3D(QPointF(flat.x, flat.y));
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && !url.host().isEmpty()) {
        insertUrls({ url }, at, {});
        return;
    }
    const QVariant cookie = textCookie(text, at);
    if (cookie.value<TextCookie>().second.size() < 2) {
        insertOneIdea(cookie);
        return;
    }
    using UIUtil::ButtonAction;
    UIUtil::MessageBox::question(
        firstView(), tr("Multiple ideas or single paragraph?"),
        tr("Do you want to paste this text as multiple ideas with one idea per line? Selecting No will paste this "
           "text as a single paragraph."),
        { ButtonAction{ QMessageBox::Yes, {}, this, SLOT(insertMultipleIdeas(QVariant)), cookie },
          ButtonAction{ QMessageBox::No, {}, this, SLOT(insertOneIdea(QVariant)), cookie } },
        QMessageBox::Yes);
}

void Canvas::insertOneIdea(const QVariant& cookie)
{
    const TextCookie values = cookie.value<TextCookie>();
    if (!m_documentNode)
        return;
    const UIUtil::MouseCursorHandle waitCursor(Qt::WaitCursor);
    // The idea with its title and body is one undo step.
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add idea"));
    Document::IdeaNode* idea = createTextIdeaAtViewPos(values.first.second);
    if (!idea)
        return;
    // Titles are plain text; the body is HTML.
    const QString plain = values.first.first.trimmed();
    idea->setTitle(plain);
    QString body = plain.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QLatin1String("<br />"));
    idea->setText(QStringLiteral("<html>%1</html>").arg(body));
}

void Canvas::insertMultipleIdeas(const QVariant& cookie)
{
    const QStringList lines = cookie.value<TextCookie>().second;
    Document::LayeredNode* documentNode = m_documentNode.data();
    if (lines.isEmpty() || !documentNode || !canInsert())
        return;
    if (lines.size() > MaxInsertedIdeaCount) {
        refuseDrop(tr("The text has %1 lines; at most %2 can become ideas.").arg(lines.size()).arg(MaxInsertedIdeaCount));
        return;
    }
    documentNode->beginChangeBatch();
    beginUpdate();
    // The canvas node fits its rectangle to every idea once, at the end,
    // not once per new idea; the searches share one look at the scene.
    std::optional<Document::CanvasFitHold> fitHold(std::in_place, m_canvasNode.data());
    // Each new idea is levelled with the topmost one without a walk over
    // every idea of the map.
    const Document::IdeaCreationRun creations;
    beginFreeSpotRun();
    const UIUtil::MouseCursorHandle waitCursor(Qt::WaitCursor);
    const int layer = currentLayer();
    // What addIdeaNear made this time, never an older idea. In the run no
    // title editor opens, which an editor closed empty over the title set
    // next would hide.
    const auto addNear = [this](CanvasIdeaNode* item) -> Document::IdeaNode* {
        m_lastAddedIdea = nullptr;
        return addIdeaNear(item) ? m_lastAddedIdea.data() : nullptr;
    };
    QList<QStringList> fields;
    fields.reserve(lines.size());
    bool listMode = false;
    for (const QString& line : lines) {
        fields.append(Util::splitCsvLine(line, QStringLiteral(",")));
        if (!fields.first().isEmpty() && fields.last().size() != fields.first().size())
            listMode = true;
    }
    // Lines of which some part could not become an idea; the user is told.
    int lost = 0;
    QPointer<Document::IdeaNode> root = addNear(nullptr);
    if (!root)
        lost = int(lines.size());
    if (root && !listMode) {
        for (const QStringList& path : std::as_const(fields)) {
            QPointer<Document::IdeaNode> current = root;
            bool whole = true;
            for (const QString& field : path) {
                if (!current)
                    break;
                if (Document::IdeaNode* child = current->childIdeaByTitle(layer, field)) {
                    current = child;
                    continue;
                }
                Document::IdeaNode* made = addNear(canvasItemForId(current));
                if (!made || !current) {
                    whole = false;
                    continue;
                }
                made->setTitle(field);
                CanvasIdeaNode* from = canvasItemForId(current);
                linkAsChild(from, canvasItemForId(made), from);
                current = made;
            }
            lost += whole ? 0 : 1;
        }
    } else if (root) {
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QString& line = lines.at(index);
            if (line.simplified().isEmpty())
                continue;
            Document::IdeaNode* made = root ? addNear(canvasItemForId(root)) : nullptr;
            if (!made || !root) {
                lost = int(std::count_if(lines.cbegin() + index, lines.cend(),
                                         [](const QString& rest) { return !rest.simplified().isEmpty(); }));
                break;
            }
            QString title = line;
            QString label;
            const QRegularExpressionMatch match = labelPattern().match(line);
            if (match.hasMatch()) {
                label = match.captured(1).trimmed();
                title = match.captured(2).trimmed();
            }
            made->setTitle(title);
            CanvasIdeaNode* from = canvasItemForId(root);
            linkAsChild(from, canvasItemForId(made), from);
            if (!label.isEmpty()) {
                if (Document::LinkNode* link = downLinkTo(root, made, layer))
                    link->setTitle(label);
            }
        }
    }
    if (root)
        root->updateNeighbourSequence(layer, true, false);
    endFreeSpotRun();
    fitHold.reset();
    endUpdate();
    if (m_documentNode)
        m_documentNode->endChangeBatch();
    if (lost > 0)
        refuseDrop(tr("%1 of the %2 lines could not become ideas.").arg(lost).arg(lines.size()));
}

void Canvas::insertCsvTable(const QList<QStringList>& rows, const QPointF& scenePoint)
{
    if (!canInsert() || rows.isEmpty())
        return;
    const UIUtil::Vec2D at = insertionPoint(scenePoint);
    closeAllTitleEdits();
    const QMessageBox::StandardButton answer = UIUtil::MessageBox::execQuestion(
        firstView(), tr("Paste as multiple ideas"),
        tr("Do you want to paste this text as multiple ideas with one idea per line?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        pasteTableAsIdeas(rows, QPointF(0, 0));
        return;
    }
    if (!m_documentNode)
        return;
    {
        const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("add table"));
        Document::IdeaNode* idea = Document::addTableIdea(m_documentNode.data(), currentLayer(), at);
        if (!idea)
            return;
        idea->setTitle(tr("[Table]"));
        if (auto* table = qobject_cast<TableLib::Table*>(idea->ensureTable()))
            table->setTextGrid(rows, true);
        setItemSelected(canvasItemForId(idea), true);
        selectedItemsTitleEditAction();
    }
    refreshScene();
}

void Canvas::pasteTableAsIdeas(const QList<QStringList>& rows, const QPointF& scenePoint)
{
    Document::LayeredNode* documentNode = m_documentNode.data();
    if (rows.isEmpty() || !m_canvasNode || !documentNode || !documentNode->document())
        return;
    qsizetype cells = 0;
    for (const QStringList& row : rows) {
        for (const QString& cell : row)
            cells += cell.isEmpty() ? 0 : 1;
    }
    if (cells > MaxInsertedIdeaCount) {
        refuseDrop(tr("The table has %1 cells; at most %2 can become ideas.").arg(cells).arg(MaxInsertedIdeaCount));
        return;
    }
    // Built in a document of its own, then pasted as nodes.
    Document::DocumentObj scratch;
    scratch.ensureDefaultNodes();
    Document::LayeredNode* scratchNode = scratch.documentNode();
    if (!scratchNode)
        return;
    // Only the ideas and links are written: the scratch canvas need not fit
    // its rectangle to every idea as it comes, which walks every idea each
    // time.
    const Document::CanvasFitHold scratchFitHold(scratch.canvasNode());
    const auto placeIdea = [](Document::IdeaNode* idea, const QPoint& cell) {
        idea->moveTo(0, UIUtil::Vec2D(cell.x() * SpiralStep, cell.y() * SpiralStep), false, false, false);
        idea->setCentral(0, true);
        idea->setState(Document::Node::Active);
    };
    Document::IdeaNode* root = Document::createIdeaOnLayer(scratchNode, 0, Document::IdeaNodeTypes::Text);
    if (!root)
        return;
    placeIdea(root, QPoint(0, 0));
    // The scratch tree is renumbered whole once it stands (below), so its
    // links wait for that instead of each renumbering it, where that gives
    // the same numbers: below ideas whose children sort by their places.
    std::optional<Document::HoldNeighbourSequence> renumberOnce;
    if (const int layout = root->subtreeLayout(0);
        !Global::Enums::isListOrChainLayout(layout) && !Global::Enums::isCircularLayout(layout))
        renumberOnce.emplace(&scratch);
    QList<Document::Node*> nodes{ root };
    SpiralWalk walk;
    for (const QStringList& row : rows) {
        Document::IdeaNode* current = root;
        for (const QString& cell : row) {
            if (cell.isEmpty())
                continue;
            // "Title;colour": the first part titles the idea, the second may
            // name its fill colour.
            const QStringList parts = cell.split(QLatin1Char(';'));
            const QString title = parts.first();
            if (Document::IdeaNode* child = current->childIdeaByTitle(0, title)) {
                current = child;
                continue;
            }
            Document::IdeaNode* idea = Document::createIdeaOnLayer(scratchNode, 0, Document::IdeaNodeTypes::Text);
            if (!idea)
                continue;
            idea->setTitle(title);
            if (parts.size() > 1) {
                const QColor colour = UIUtil::colorFromName(parts.at(1).trimmed());
                if (colour.isValid())
                    idea->setFillColor(colour);
            }
            placeIdea(idea, walk.next());
            Document::LinkNode* link =
                Document::addLinkBetween(scratchNode, 0, current->id(), idea->id(), UIUtil::Vec2DList(), current->id());
            nodes.append(idea);
            if (link) {
                link->setState(Document::Node::Active);
                nodes.append(link);
            }
            current = idea;
        }
    }
    renumberOnce.reset();
    root->updateNeighbourSequence(0, true, false);
    // Its own data object: the system clipboard is not touched.
    QMimeData data;
    if (!Document::writeNodesToMimeData(&data, nodes, 0))
        return;
    documentNode->beginChangeBatch();
    pasteNodesAt(&data, scenePoint, false);
    if (m_documentNode)
        m_documentNode->endChangeBatch();
}

} // namespace Orbel::MMView
