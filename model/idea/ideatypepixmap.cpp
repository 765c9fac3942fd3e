#include "model/idea/ideatypepixmap.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/sizehelpers.h"
#include "media/icons/icondatabase.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <bit>

namespace Orbel::Document::IdeaNodeTypes {

namespace {

constexpr char context[] = "Orbel::Document::NodeTypes";

// The first picture of each kind, by the kind's bit, kept as an image so
// that it may outlive the application object at exit.
std::array<QImage, 9>& iconCache()
{
    static std::array<QImage, 9> cache;
    return cache;
}

// The cache entry of a kind; none for a value that is no kind.
QImage* cacheEntry(int kind)
{
    if (!findIdeaKindRow(kind))
        return nullptr;
    return &iconCache()[std::countr_zero(unsigned(kind))];
}

QPixmap fallbackIcon(const IdeaKindRow* row, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setBrush(Qt::white);
        painter.drawEllipse(0, 0, size, size);
        if (row)
            painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter,
                             QCoreApplication::translate(context, row->abbreviation));
    }
    pixmap.setMask(pixmap.createHeuristicMask(true));
    return pixmap;
}

} // namespace

QPixmap ideaTypePixmap(int kind, int size)
{
    IconDB::IconDatabase* icons = IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance() : nullptr;
    if (size == 0)
        size = icons ? icons->iconSize() : UIUtil::iconSizePixels(UIUtil::IconSizeEnum::Normal);

    const IdeaKindRow* row = findIdeaKindRow(kind);
    QImage* cached = cacheEntry(kind);
    QImage image;
    if (cached && !cached->isNull()) {
        image = *cached;
    } else {
        if (row && icons) {
            const QString iconName =
                kind == Text ? QStringLiteral("text") : QString::fromLatin1(row->defaultShapeName);
            image = icons->pixmap(iconName).toImage();
        }
        if (image.isNull())
            image = fallbackIcon(row, size).toImage();
        if (cached)
            *cached = image;
    }
    return QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace Orbel::Document::IdeaNodeTypes
