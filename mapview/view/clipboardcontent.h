#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QString>
#include <QUrl>
#include <QUuid>

class QMimeData;

namespace Orbel::MMView {

// What one QMimeData offers to the map, read at once: pasted and dropped
// data is looked at only through these findings. Pictures are decoded by
// the program's checked reader, so a picture whose header claims an
// oversized image is not found at all.
class ClipboardContent
{
public:
    ClipboardContent() = default;
    // Null data leaves the record empty.
    explicit ClipboardContent(const QMimeData* data);

    void readMimeData(const QMimeData* data);
    // Any finding the map can turn into ideas or shapes.
    bool isEmpty() const;

    bool hasImage = false;
    bool hasPicture = false;
    bool hasHtml = false;
    bool hasText = false;
    bool hasSingleUrl = false;
    bool urlIsImage = false;
    bool hasUrls = false;
    bool hasTitle = false;
    bool hasLocalFile = false;
    bool hasBuiltinShape = false;
    // Picture data was offered but did not read (an oversized or damaged
    // image, SVG that does not parse).
    bool hasBadPicture = false;
    QImage image;
    QByteArray svgBytes;
    QPicture picture;
    QString html;
    QString text;
    QUrl url;
    QList<QUrl> urls;
    QString title;
    QString localFilePath;
    QUuid builtinShapeId;
};

} // namespace Orbel::MMView
