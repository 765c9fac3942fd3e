/*
 * Builds idea trees for layout tests straight on the model, leaving the undo stack to the code
 * under test. The fixture owns a document fixture and passes on its layered node and stack. Ideas
 * are placed first and linked afterwards through the model fixture's tree helpers.
 */
#include "tests/model/helper_layoutfixture.h"

#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"

#include <cmath>

namespace Orbel::Test {

LayoutFixture::LayoutFixture()
{
    // The registry comes first because the document fixture needs it to exist.
    Orbel::DocLib::DocRegistrySingleton::create();
    m_document = std::make_unique<DocumentFixture>();
}

LayoutFixture::~LayoutFixture()
{
    // The document goes while the singletons it was made with still exist.
    m_document.reset();
    Orbel::Util::Singleton::destroyAll();
}

Orbel::Document::LayeredNode* LayoutFixture::layers() const
{
    return m_document->document()->documentNode();
}

Orbel::Document::DocumentUndoStack* LayoutFixture::stack() const
{
    return m_document->stack();
}

Orbel::Document::IdeaNode* LayoutFixture::ideaAt(const Orbel::UIUtil::Vec2D& position, int layout, int kind)
{
    Orbel::Document::IdeaNode* idea = addTreeIdea(layers(), kind);
    if (idea) {
        idea->moveTo_p(0, position, false, false, false);
        idea->setSubtreeLayout_p(0, layout);
    }
    return idea;
}

Orbel::Document::IdeaNode* LayoutFixture::childOf(Orbel::Document::IdeaNode* parent,
                                                  const Orbel::UIUtil::Vec2D& position, int layout)
{
    Orbel::Document::IdeaNode* child = ideaAt(position, layout);
    // The link goes on layer 0, the layer ideaAt placed the child on.
    if (child)
        addTreeLink(layers(), parent, child);
    return child;
}

bool nearPoint(const Orbel::UIUtil::Vec2D& a, const Orbel::UIUtil::Vec2D& b, double tolerance)
{
    // Each axis is checked alone and the limit is included: with 0.001, an offset of (0.001,
    // 0.001) passes.
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

QString pointText(const Orbel::UIUtil::Vec2D& point)
{
    return QStringLiteral("(%1, %2)").arg(point.x, 0, 'g', 10).arg(point.y, 0, 'g', 10);
}

} // namespace Orbel::Test
