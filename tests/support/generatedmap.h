// A generated map for benchmarks: one idea tree on layer 0 of a fresh
// document, built without operations the way a read document holds it, with
// what people's maps hold besides titles (see Content).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace Orbel::Document {
class DocumentObj;
class DocumentUndoStack;
class IdeaNode;
} // namespace Orbel::Document

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::UIUtil {
class Vec2D;
}

namespace Orbel::Test {

class GeneratedContent;

class GeneratedMap
{
public:
    // Realistic: rich-text bodies on one idea in four and notes on one in
    // twelve (as the program stores them), pictures (one leaf in twenty-five
    // an image idea, drawn with the picture placeholder and titled
    // underneath, as the program makes and saves image ideas), and a second
    // layer showing the same tree. TitlesOnly: titles alone, the maps on
    // which arrangements were first measured. EveryBody: as Realistic, with
    // a body on every text idea, the map the text view is measured on.
    enum class Content { Realistic, TitlesOnly, EveryBody };

    // shape: "wide" (every idea under the root), "comb" (a spine with one
    // leaf per spine idea) or anything else for "bushy" (4 to 12 children per
    // parent, level by level). Positions spread over ±2000; each idea has a
    // title of one to four words. The tree, its titles and its places do not
    // depend on the content. The same arguments give the same map.
    GeneratedMap(const QString& shape, int count, Content content = Content::Realistic);
    ~GeneratedMap();

    GeneratedMap(const GeneratedMap&) = delete;
    GeneratedMap& operator=(const GeneratedMap&) = delete;

    bool is(const QString& shape, int count, Content content = Content::Realistic) const
    {
        return m_shape == shape && m_count == count && m_content == content;
    }
    bool isComplete() const { return m_root && int(m_ideas.size()) == m_count; }
    Orbel::Document::DocumentObj* document() const { return m_document.get(); }
    Orbel::Document::IdeaNode* root() const { return m_root; }
    const std::vector<Orbel::Document::IdeaNode*>& ideas() const { return m_ideas; }
    Orbel::Document::DocumentUndoStack* stack() const;
    // Up to `wanted` ideas from the end of the map: leaves, or ideas with
    // children (never the root).
    QList<Orbel::Document::IdeaNode*> ideasFromTheEnd(int wanted, bool withChildren) const;

    void setLayout(int layout);

private:
    // leaf: the idea takes no children, and may be a picture.
    Orbel::Document::IdeaNode* newIdea(const Orbel::UIUtil::Vec2D& position, const QString& title, bool leaf);
    void link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to);
    // The picture placeholder's shape node, made at the first picture.
    const Orbel::ShapeLib::Shape* placeholderShape();

    QString m_shape;
    int m_count = 0;
    Content m_content = Content::Realistic;
    // While the map is built; none for titles only.
    std::unique_ptr<GeneratedContent> m_contentRandom;
    std::unique_ptr<Orbel::Document::DocumentObj> m_document;
    Orbel::Document::IdeaNode* m_root = nullptr;
    std::vector<Orbel::Document::IdeaNode*> m_ideas;
    QUuid m_placeholderNode;
    // Children so far per parent: the next child's priority.
    QHash<const Orbel::Document::IdeaNode*, int> m_children;
};

} // namespace Orbel::Test
