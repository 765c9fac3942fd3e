#include "tests/support/generatedmap.h"

#include "tests/support/generatedcontent.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapeimagedummy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace Orbel::Test {

using namespace Orbel::Document;
using Orbel::UIUtil::Vec2D;

GeneratedMap::GeneratedMap(const QString& shape, int count, Content content)
    : m_shape(shape)
    , m_count(count)
    , m_content(content)
    , m_document(std::make_unique<DocumentObj>())
{
    // A sequence of its own: the tree, its titles and places stay the maps
    // the arrangements were measured on.
    if (content != Content::TitlesOnly)
        m_contentRandom = std::make_unique<GeneratedContent>(42);
    m_document->createDefaultNodes();
    m_document->setState(Node::Active);
    // Every idea made active would refit the canvas over all ideas so far:
    // the map would take the square of its size to build. It fits once.
    const QPointer<CanvasNode> canvas = m_document->canvasNode();
    if (canvas)
        canvas->holdFitToIdeas();
    const auto release = qScopeGuard([&canvas] {
        if (canvas)
            canvas->releaseFitToIdeas();
    });

    static const QStringList words = {
        QStringLiteral("plan"),    QStringLiteral("river"),  QStringLiteral("budget"), QStringLiteral("idea"),
        QStringLiteral("market"),  QStringLiteral("garden"), QStringLiteral("theory"), QStringLiteral("green"),
        QStringLiteral("question"), QStringLiteral("north"), QStringLiteral("summary"), QStringLiteral("test"),
        QStringLiteral("draft"),   QStringLiteral("chapter"), QStringLiteral("review"), QStringLiteral("light"),
    };
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
    std::uniform_int_distribution<int> wordCount(1, 4);
    std::uniform_int_distribution<int> word(0, int(words.size()) - 1);
    // The tree is planned first, so that the leaves are known when the
    // ideas are made: a picture takes no children.
    struct Planned
    {
        int parent;
        Vec2D position;
        QString title;
    };
    std::vector<Planned> plan;
    plan.reserve(size_t(std::max(count, 0)));
    const auto idea = [&](int parent) {
        QStringList title;
        for (int i = wordCount(random); i > 0; --i)
            title.append(words.at(word(random)));
        const Vec2D position(coordinate(random), coordinate(random));
        plan.push_back({ parent, position, title.join(QLatin1Char(' ')) });
        return int(plan.size()) - 1;
    };

    idea(-1);
    if (shape == QLatin1String("wide")) {
        while (int(plan.size()) < count)
            idea(0);
    } else if (shape == QLatin1String("comb")) {
        // Each spine idea's leaf comes before its spine child.
        int spine = 0;
        while (int(plan.size()) < count) {
            idea(spine);
            if (int(plan.size()) < count)
                spine = idea(spine);
        }
    } else {
        // Bushy: every parent with 4 to 12 children, level by level.
        std::uniform_int_distribution<int> fan(4, 12);
        std::vector<int> level{ 0 };
        while (int(plan.size()) < count) {
            std::vector<int> next;
            for (const int parent : level) {
                for (int i = fan(random); i > 0 && int(plan.size()) < count; --i)
                    next.push_back(idea(parent));
            }
            level.swap(next);
        }
    }
    std::vector<bool> leaf(plan.size(), true);
    for (const Planned& planned : plan) {
        if (planned.parent >= 0)
            leaf[size_t(planned.parent)] = false;
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        const Planned& planned = plan[i];
        IdeaNode* made = newIdea(planned.position, planned.title, i > 0 && leaf[i]);
        if (i == 0)
            m_root = made;
        if (planned.parent >= 0)
            link(m_ideas.at(size_t(planned.parent)), made);
    }
    m_contentRandom.reset();
    // People's maps have more than one layer: a second one showing the same
    // tree, as a layer made from the first shows it.
    if (content != Content::TitlesOnly) {
        LayeredNode* layers = m_document->documentNode();
        layers->insertLayer_p(-1, 0);
        layers->setLayerName_p(1, QStringLiteral("Outline"));
    }
    m_document->clearUndoStack();
}

GeneratedMap::~GeneratedMap()
{
    m_contentRandom.reset();
    m_document.reset();
    // Deleting a node defers the deletion of its children, so repeat.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DocumentUndoStack* GeneratedMap::stack() const
{
    return m_document->undoStack();
}

void GeneratedMap::setLayout(int layout)
{
    for (IdeaNode* idea : m_ideas)
        idea->setSubtreeLayout_p(0, layout);
}

// Placed while still central alone, so that the move renumbers nothing but
// the idea itself.
IdeaNode* GeneratedMap::newIdea(const Vec2D& position, const QString& title, bool leaf)
{
    // One leaf in so many a picture, decided before the idea is made: a
    // picture is an idea of its own kind.
    const bool picture = m_contentRandom && leaf && m_contentRandom->nextIsPicture();
    const QUuid id = QUuid::createUuid();
    m_document->documentNode()->createChild_p(
        IdeaNodeTypes::nodeTypeOfIdeaType(picture ? IdeaNodeTypes::Image : IdeaNodeTypes::Text), id);
    IdeaNode* idea = ideaNodeCast(m_document->documentNode()->childById(id));
    if (!idea)
        return nullptr;
    // Held before the idea is active, as a read idea holds them: an active
    // idea recounts its tree's words at every change, and a new title is
    // looked for in every body that links to it.
    idea->setTitle_p(title);
    if (picture) {
        idea->setImage_p(m_contentRandom->picture());
        // Drawn with the picture placeholder, as the program makes and saves
        // image ideas: one shape node among the resources for them all.
        const ShapeLib::Shape* placeholder = placeholderShape();
        if (placeholder) {
            idea->setTitleLocation_p(placeholder->titleLocation());
            idea->setShapeNodeId_p(m_placeholderNode, true);
        }
    } else if (m_contentRandom && (m_contentRandom->nextHasBody() || m_content == Content::EveryBody)) {
        idea->setText_p(m_contentRandom->body());
    }
    if (m_contentRandom && m_contentRandom->nextHasNote())
        idea->setTip_p(m_contentRandom->note());
    idea->setState(Node::Active);
    idea->moveTo_p(0, position, false, false, false);
    m_ideas.push_back(idea);
    return idea;
}

const ShapeLib::Shape* GeneratedMap::placeholderShape()
{
    if (ShapeNode* made = resourceShapeNodeById(m_document->documentNode(), m_placeholderNode))
        return made->shape();
    Node* resources = m_document->resourcesNode();
    ShapeNode* shapeNode = resources ? createShapeNode(resources, QString()) : nullptr;
    if (!shapeNode)
        return nullptr;
    const ShapeLib::ShapeImageDummy placeholder(QUuid::createUuid());
    shapeNode->setShape(&placeholder);
    m_placeholderNode = shapeNode->id();
    return shapeNode->shape();
}

void GeneratedMap::link(IdeaNode* from, IdeaNode* to)
{
    const QUuid id = QUuid::createUuid();
    m_document->documentNode()->createChild_p(Node::LinkNodeType, id);
    LinkNode* link = linkNodeCast(m_document->documentNode()->childById(id));
    if (!link || !from || !to)
        return;
    link->setState(Node::Active);
    link->setReference_p(false);
    const int priority = ++m_children[from];
    link->setVisible_p(0, true);
    link->addNeighbour_p(0, from);
    link->addNeighbour_p(0, to);
    to->setCentral_p(0, false, false);
    to->setLevel_p(0, from->level(0) + 1);
    to->setPriority_p(0, priority);
}

QList<Orbel::Document::IdeaNode*> GeneratedMap::ideasFromTheEnd(int wanted, bool withChildren) const
{
    QList<Orbel::Document::IdeaNode*> chosen;
    for (int index = int(m_ideas.size()) - 1; index > 0 && chosen.size() < wanted; --index) {
        Orbel::Document::IdeaNode* idea = m_ideas.at(size_t(index));
        if (idea != m_root && (idea->subtreeIdeaCount(0) > 1) == withChildren)
            chosen.append(idea);
    }
    return chosen;
}

} // namespace Orbel::Test
