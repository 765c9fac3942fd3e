#include "tests/support/generatedmap.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>

#include <random>

namespace Orbel::Test {

using namespace Orbel::Document;
using Orbel::UIUtil::Vec2D;

GeneratedMap::GeneratedMap(const QString& shape, int count)
    : m_shape(shape)
    , m_count(count)
    , m_document(std::make_unique<DocumentObj>())
{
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
    const auto idea = [&](IdeaNode* parent) {
        QStringList title;
        for (int i = wordCount(random); i > 0; --i)
            title.append(words.at(word(random)));
        IdeaNode* made = newIdea(Vec2D(coordinate(random), coordinate(random)), title.join(QLatin1Char(' ')));
        if (parent)
            link(parent, made);
        return made;
    };

    m_root = idea(nullptr);
    if (shape == QLatin1String("wide")) {
        while (int(m_ideas.size()) < count)
            idea(m_root);
    } else if (shape == QLatin1String("comb")) {
        // Each spine idea's leaf comes before its spine child.
        IdeaNode* spine = m_root;
        while (int(m_ideas.size()) < count) {
            idea(spine);
            if (int(m_ideas.size()) < count)
                spine = idea(spine);
        }
    } else {
        // Bushy: every parent with 4 to 12 children, level by level.
        std::uniform_int_distribution<int> fan(4, 12);
        std::vector<IdeaNode*> level{ m_root };
        while (int(m_ideas.size()) < count) {
            std::vector<IdeaNode*> next;
            for (IdeaNode* parent : level) {
                for (int i = fan(random); i > 0 && int(m_ideas.size()) < count; --i)
                    next.push_back(idea(parent));
            }
            level.swap(next);
        }
    }
    m_document->clearUndoStack();
}

GeneratedMap::~GeneratedMap()
{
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
IdeaNode* GeneratedMap::newIdea(const Vec2D& position, const QString& title)
{
    const QUuid id = QUuid::createUuid();
    m_document->documentNode()->createChild_p(IdeaNodeTypes::nodeTypeOfIdeaType(1), id);
    IdeaNode* idea = ideaNodeCast(m_document->documentNode()->childById(id));
    if (!idea)
        return nullptr;
    idea->setState(Node::Active);
    idea->moveTo_p(0, position, false, false, false);
    idea->setTitle_p(title);
    m_ideas.push_back(idea);
    return idea;
}

void GeneratedMap::link(IdeaNode* from, IdeaNode* to)
{
    const QUuid id = QUuid::createUuid();
    m_document->documentNode()->createChild_p(Node::LinkNodeType, id);
    LinkNode* link = linkNodeCast(m_document->documentNode()->childById(id));
    if (!link || !from || !to)
        return;
    link->setState(Node::Active);
    link->setVisible_p(0, true);
    link->setReference_p(false);
    link->addNeighbour_p(0, from);
    link->addNeighbour_p(0, to);
    to->setCentral_p(0, false, false);
    to->setLevel_p(0, from->level(0) + 1);
    to->setPriority_p(0, ++m_children[from]);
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
