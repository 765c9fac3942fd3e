#pragma once

#include "model/bibref/bibrefstruct.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QString>
#include <QStringList>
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
    Q_DECLARE_TR_FUNCTIONS(Orbel::MMView::ClipboardContent)

public:
    ClipboardContent() = default;
    // Null data leaves the record empty.
    explicit ClipboardContent(const QMimeData* data);

    void readMimeData(const QMimeData* data);
    // Any finding the map can turn into ideas or shapes.
    bool isEmpty() const;
    // Reads the single local file the data names and records what it holds
    // (a picture, a drawing, an animation). Only regular, readable files of
    // at most maxLoadedFileBytes are read; web addresses are never fetched.
    // False when nothing was read; refusal then says why a named file was
    // not read (empty when there was nothing to read).
    bool loadFileOrUrl(QString* refusal = nullptr);

    // The name a picture's text gives it: after the last "/", cut before
    // the first "." ("pictures/star.svg" names "star").
    static QString pictureNameFrom(const QString& text);

    static constexpr qint64 maxLoadedFileBytes = qint64(16) * 1024 * 1024;

    bool hasImage = false;
    bool hasPicture = false;
    bool hasHtml = false;
    bool hasText = false;
    bool hasSingleUrl = false;
    bool urlIsImage = false;
    bool hasUrls = false;
    bool hasTitle = false;
    bool hasLocalFile = false;
    bool hasBibRefs = false;
    bool hasCsv = false;
    bool isAnimation = false;
    bool hasBuiltinShape = false;
    // Picture data was offered but did not read (an oversized or damaged
    // image, SVG that does not parse).
    bool hasBadPicture = false;
    QImage image;
    QByteArray animationBytes;
    QByteArray svgBytes;
    QPicture picture;
    QString html;
    QString text;
    QUrl url;
    QList<QUrl> urls;
    QString title;
    QString localFilePath;
    QList<BibRefLib::BibRefStruct> bibRefs;
    QList<QStringList> csvRows;
    QUuid builtinShapeId;
};

} // namespace Orbel::MMView
