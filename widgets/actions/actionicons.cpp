/*
 * Gives the colour icons one font and one reading of "no colour", and keeps drawn pictures in a
 * process-wide table so that equal keys share one pixmap.
 */
#include "widgets/actions/actionicons.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace Orbel::OrbelWidgets {

QFont actionIconFont(int pointSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("serif") });
    font.setStyleHint(QFont::Serif);
    font.setWeight(QFont::Bold);
    // Very small icons would ask for no size at all.
    font.setPointSize(std::max(1, pointSize));
    return font;
}

QColor actionColor(const QColor& color)
{
    return color.isValid() ? color : QColor(Qt::transparent);
}

bool isNoActionColor(const QColor& color)
{
    return !color.isValid() || color == QColor(Qt::transparent);
}

namespace {

QHash<QString, QPixmap>* drawnPictures()
{
    static QHash<QString, QPixmap>* pictures = nullptr;
    if (!pictures) {
        pictures = new QHash<QString, QPixmap>;
        // Pixmaps go before the application does.
        qAddPostRoutine([] {
            delete pictures;
            pictures = nullptr;
        });
    }
    return pictures;
}

constexpr qsizetype drawnPictureLimit = 128;

} // namespace

QPixmap drawnOnce(const QString& key, const std::function<QPixmap()>& draw)
{
    QHash<QString, QPixmap>* pictures = drawnPictures();
    if (const auto found = pictures->constFind(key); found != pictures->cend())
        return found.value();
    // A new key that meets 128 entries empties the whole table first. Pixmaps already handed out
    // stay valid, because QPixmap shares its data by reference count.
    if (pictures->size() >= drawnPictureLimit)
        pictures->clear();
    // Runs only on a miss, so the key has to name everything the drawing depends on.
    const QPixmap drawn = draw();
    pictures->insert(key, drawn);
    return drawn;
}

} // namespace Orbel::OrbelWidgets
