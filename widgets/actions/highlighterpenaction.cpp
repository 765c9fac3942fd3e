/*
 * Recolours a pen picture for the current colour and reports that colour when the action is
 * triggered. Each setColor rebuilds the icon, and the text follows the colour's name as long as
 * the title is empty.
 */
#include "widgets/actions/highlighterpenaction.h"

#include "core/uiutil/colornames.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/images/imageutils.h"
#include "widgets/actions/actionicons.h"

#include <QImage>
#include <QPixmap>

namespace Orbel::OrbelWidgets {

HighlighterPenAction::HighlighterPenAction(QObject* parent, int size)
    : Action(parent)
    , m_color(Qt::transparent)
    , m_size(size)
{
    setIcon(createIcon());
    showColorName();
    connect(this, &QAction::triggered, this, &HighlighterPenAction::handleTriggered);
}

HighlighterPenAction::~HighlighterPenAction() = default;

void HighlighterPenAction::setColor(const QColor& color)
{
    // Stored first, because both the icon and the colour name are made from the member.
    m_color = actionColor(color);
    setIcon(createIcon());
    if (m_title.isEmpty())
        showColorName();
}

void HighlighterPenAction::setTitle(const QString& title)
{
    // This hides Action::setTitle, which is not virtual: a call through an Action pointer sets the
    // base title and leaves the text alone.
    m_title = title;
    setText(title);
}

void HighlighterPenAction::handleTriggered()
{
    emit triggered(m_color);
}

void HighlighterPenAction::showColorName()
{
    setText(UIUtil::colorToText(m_color));
    setToolTip(tr("Text Highlighter"));
}

QIcon HighlighterPenAction::createIcon() const
{
    const QImage pen = IconDB::PixmapDatabaseImpl::Instance()
                           ->pixmap(QStringLiteral("highlighterpenred"))
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
    // With no colour the pen's red becomes fully transparent.
    const QImage recolored = UIUtil::replaceImageColor(pen, QColor(Qt::red), m_color);
    // Scaling comes after the recolouring because smooth scaling mixes neighbouring pixels, which
    // would leave fewer of them pure red.
    return QIcon(QPixmap::fromImage(
        recolored.scaled(m_size, m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

} // namespace Orbel::OrbelWidgets
