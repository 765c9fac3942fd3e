// Text format commands of the Edit manager on the map: fonts and text
// colours of the selected ideas and links, the style's defaults with
// nothing selected, and the answers the manager's boxes follow.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/style/ideamapstyle.h"
#include "shapes/titlefitmemo.h"

#include <QFont>

#include <functional>
#include <optional>

namespace Orbel::MMView {

namespace {

// Beyond this a title's laid-out picture outgrows what the canvas draws;
// the Edit manager's size box stops there too.
constexpr int maxPointSize = 999;

bool isBold(const QFont& font)
{
    return font.weight() > QFont::Medium;
}

bool isItalic(const QFont& font)
{
    return font.style() != QFont::StyleNormal;
}

// Calls visit(item) for every idea and link of the selection list, in list
// order, until it returns false; whether there was one.
template <typename Visit>
bool forEachSelectedItem(const Document::Node* parent, Visit visit)
{
    bool any = false;
    forEachSelected(parent, [&](Document::Node* node) {
        Document::DrawableNode* item = Document::ideaNodeCast(node);
        if (!item)
            item = Document::linkNodeCast(node);
        if (!item)
            return true;
        any = true;
        return visit(item);
    });
    return any;
}

// The value the selected items share: ok false when they differ; none
// when the selection holds no idea or link.
template <typename T>
std::optional<EditMan::FormatValue<T>> commonValue(const Document::Node* parent,
                                                   const std::function<T(const Document::DrawableNode*)>& read)
{
    EditMan::FormatValue<T> answer;
    bool first = true;
    const bool any = forEachSelectedItem(parent, [&](const Document::DrawableNode* item) {
        const T value = read(item);
        if (first) {
            answer = { value, true };
            first = false;
            return true;
        }
        if (!(value == answer.value))
            answer.valid = false;
        return answer.valid;
    });
    if (!any)
        return std::nullopt;
    return answer;
}

// One number of the selected items' fonts: -1 when they differ, the style
// default's with nothing selected, 0 without a style.
int fontState(const MindmapViewImpl* view, const std::function<int(const QFont&)>& read)
{
    const Document::IdeaMapStyle* style = view->ideaMapStyle();
    if (!view->documentNode() || !style)
        return 0;
    const auto common = commonValue<int>(view->documentNode(),
                                         [&read](const Document::DrawableNode* item) { return read(item->font()); });
    if (!common)
        return read(style->defaultIdeaFont());
    return common->valid ? common->value : -1;
}

// The frame of the text format commands (items family): with a selection
// list, each unlocked idea first lets go of a font the shape sizes when
// release says the font changes, then takes set; the style default
// otherwise. Answers whether the items were walked.
template <typename Release, typename Set, typename Fallback>
bool formatSelectedText(MindmapViewImpl* view, const QString& name, Release release, Set set, Fallback fallback)
{
    using Frame = MindmapViewImpl::CommandFrame;
    Frame frame(view, name, Frame::CanvasUpdate | Frame::SelectionChange);
    if (view->documentNode()->selectionCount() < 1) {
        fallback();
        return false;
    }
    // Every changed title is fitted again, and no shape changes meanwhile:
    // ideas of one shape and size share their title areas, and ideas that
    // also share title and font are fitted once.
    const ShapeLib::TitleFitMemo fits;
    applyToSelected(
        frame, view->documentNode(),
        [&](Document::IdeaNode* idea) {
            if (idea->fitTitle() == Global::Enums::AdjustFont && release(idea->font()))
                idea->setFitTitle(Global::Enums::DontFit);
            set(idea);
        },
        [&](Document::LinkNode* link) { set(link); });
    frame.reportLocked(Frame::ItemFamily);
    return true;
}

// Titles that grew or shrank move their trees apart or together.
void arrangeAfterFontChange(MindmapViewImpl* view)
{
    if (view->canvas() && view->canvas()->autoArrange())
        view->autoArrangeSelectedTrees();
}

} // namespace

// --- Answers ---

bool MindmapViewImpl::canFormatText() const
{
    return true;
}

EditMan::FormatValue<QFont> MindmapViewImpl::currentFont() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return { QFont(), false };
    const auto common = commonValue<QFont>(m_documentNode.data(),
                                           [](const Document::DrawableNode* item) { return item->font(); });
    if (!common)
        return { m_ideaMapStyle->defaultIdeaFont(), true };
    return *common;
}

// The first family that is not empty is the one the others are compared
// with.
QString MindmapViewImpl::currentFontFamily() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QString();
    QString family;
    bool differ = false;
    const bool any = forEachSelectedItem(m_documentNode.data(), [&](const Document::DrawableNode* item) {
        const QString own = UIUtil::primaryFontFamily(item->font());
        if (own.isEmpty())
            return true;
        if (family.isEmpty())
            family = own;
        else if (own != family)
            differ = true;
        return !differ;
    });
    if (!any)
        return UIUtil::primaryFontFamily(m_ideaMapStyle->defaultIdeaFont());
    return differ ? QString() : family;
}

int MindmapViewImpl::currentFontPointSize() const
{
    return fontState(this, [](const QFont& font) { return font.pointSize(); });
}

int MindmapViewImpl::boldState() const
{
    return fontState(this, [](const QFont& font) { return isBold(font) ? 1 : 0; });
}

int MindmapViewImpl::italicState() const
{
    return fontState(this, [](const QFont& font) { return isItalic(font) ? 1 : 0; });
}

int MindmapViewImpl::underlineState() const
{
    return fontState(this, [](const QFont& font) { return font.underline() ? 1 : 0; });
}

EditMan::FormatValue<QColor> MindmapViewImpl::currentTextColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return { QColor(Qt::black), false };
    if (m_documentNode->selectionCount() < 1)
        return { m_ideaMapStyle->ideaTextColorForLevel(0), true };
    const int layer = currentLayer();
    const auto common = commonValue<QColor>(m_documentNode.data(), [layer](const Document::DrawableNode* item) {
        return item->effectiveTextColor(layer);
    });
    if (!common)
        return { QColor(), true };
    return *common;
}

// --- Commands ---

void MindmapViewImpl::setTextFont(const QFont& font)
{
    if (!commandAllowed(true) || !operationStack())
        return;
    if (formatSelectedText(
            this, tr("set font"), [&font](const QFont& own) { return own != font; },
            [&font](Document::DrawableNode* item) { item->setFont(font); },
            [&] { m_ideaMapStyle->setDefaultIdeaFont(font); }))
        arrangeAfterFontChange(this);
}

void MindmapViewImpl::setTextFontFamily(const QString& family)
{
    if (!commandAllowed(true) || family == currentFontFamily())
        return;
    formatSelectedText(
        this, tr("set font style"), [&family](const QFont& own) { return UIUtil::primaryFontFamily(own) != family; },
        [&family](Document::DrawableNode* item) { item->setFontFamily(family); },
        [&] { m_ideaMapStyle->setDefaultIdeaFontFamily(family); });
}

void MindmapViewImpl::setTextBold(bool bold)
{
    if (!commandAllowed(true))
        return;
    formatSelectedText(
        this, tr("toggle bold font"), [bold](const QFont& own) { return isBold(own) != bold; },
        [bold](Document::DrawableNode* item) { item->setFontBold(bold); },
        [&] { m_ideaMapStyle->setDefaultIdeaFontBold(bold); });
}

void MindmapViewImpl::setTextItalic(bool italic)
{
    if (!commandAllowed(true))
        return;
    formatSelectedText(
        this, tr("toggle italic font"), [italic](const QFont& own) { return isItalic(own) != italic; },
        [italic](Document::DrawableNode* item) { item->setFontItalic(italic); },
        [&] { m_ideaMapStyle->setDefaultIdeaFontItalic(italic); });
}

void MindmapViewImpl::setTextUnderline(bool underline)
{
    if (!commandAllowed(true))
        return;
    formatSelectedText(
        this, tr("toggle underline font"), [underline](const QFont& own) { return own.underline() != underline; },
        [underline](Document::DrawableNode* item) { item->setFontUnderline(underline); },
        [&] { m_ideaMapStyle->setDefaultIdeaFontUnderline(underline); });
}

// With nothing selected the default changes without an operation.
void MindmapViewImpl::setTextPointSize(int size)
{
    if (!commandAllowed(true) || size <= 0 || size > maxPointSize)
        return;
    if (m_documentNode->selectionCount() < 1 || !operationStack()) {
        m_ideaMapStyle->setDefaultIdeaFontSize(size);
        return;
    }
    formatSelectedText(
        this, tr("set font size"), [size](const QFont& own) { return own.pointSize() != size; },
        [size](Document::DrawableNode* item) {
            QFont font = item->font();
            font.setPointSize(size);
            item->setFont(font);
        },
        [] {});
    arrangeAfterFontChange(this);
}

void MindmapViewImpl::increaseFontSize()
{
    if (!commandAllowed(true))
        return;
    const bool walked = formatSelectedText(
        this, tr("increase font size"), [](const QFont&) { return true; },
        [](Document::DrawableNode* item) {
            if (item->font().pointSize() >= maxPointSize)
                return;
            item->increaseFontSize();
            if (item->font().pointSize() > maxPointSize) {
                QFont font = item->font();
                font.setPointSize(maxPointSize);
                item->setFont(font);
            }
        },
        [&] {
            const int size = m_ideaMapStyle->defaultIdeaFont().pointSize();
            if (size * 1.1 > maxPointSize)
                m_ideaMapStyle->setDefaultIdeaFontSize(maxPointSize);
            else
                m_ideaMapStyle->adjustDefaultIdeaFontSize(1.1);
        });
    if (walked)
        arrangeAfterFontChange(this);
}

void MindmapViewImpl::decreaseFontSize()
{
    if (!commandAllowed(true))
        return;
    const bool walked = formatSelectedText(
        this, tr("decrease font size"), [](const QFont&) { return true; },
        [](Document::DrawableNode* item) { item->decreaseFontSize(); },
        [&] { m_ideaMapStyle->adjustDefaultIdeaFontSize(0.9); });
    if (walked)
        arrangeAfterFontChange(this);
}

// An explicit colour switches the item's automatic text colour off.
void MindmapViewImpl::setTextColor(const QColor& colour)
{
    if (!commandAllowed(true) || !colour.isValid())
        return;
    CommandFrame frame(this, tr("set text color"), CommandFrame::CanvasUpdate | CommandFrame::SelectionChange);
    if (m_documentNode->selectionCount() < 1) {
        m_ideaMapStyle->setIdeaTextColor(0, colour);
        return;
    }
    applyToSelected(
        frame, m_documentNode.data(),
        [&colour](Document::IdeaNode* idea) {
            idea->setTextColor(colour);
            idea->setUseAutomaticTextColor(false);
        },
        [&colour](Document::LinkNode* link) {
            link->setTextColor(colour);
            link->setTitleTextColorAlgorithm(Global::Enums::LinkTitleTextNone);
        });
    frame.reportLocked(CommandFrame::ItemFamily);
}

} // namespace Orbel::MMView
