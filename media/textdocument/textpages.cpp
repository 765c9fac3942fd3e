/*
 * Cuts a laid-out document into page-high slices and records each as a picture. textDocumentPages
 * sets the page size and calls drawTextPage once per page; a caller that uses drawTextPage
 * directly must have laid out the document itself.
 */
#include "media/textdocument/textpages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QTextDocument>

namespace Orbel::UIUtil {

void drawTextPage(QPainter* painter, QTextDocument* document, const QRect& body, int index)
{
    if (!painter || !document || body.height() <= 0)
        return;
    const int height = body.height();
    painter->save();
    // Shifts the document so that the slice's top meets the body's top: at height 800, page 2
    // starts at document y 1600, which is moved up by 1600. The clip set afterwards is therefore
    // in document coordinates.
    painter->translate(body.left(), body.top() - height * index);
    const QRect slice(0, height * index, body.width(), height);
    painter->setClipRect(slice);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

QList<QPicture> textDocumentPages(QTextDocument* document, const QRect& pageRect, int maxPages)
{
    QList<QPicture> pages;
    if (!document || pageRect.width() <= 0 || pageRect.height() <= 0)
        return pages;
    document->setPageSize(pageRect.size());
    const int count = qMin(document->pageCount(), maxPages);
    const QRect body(0, 0, pageRect.width(), pageRect.height());
    for (int index = 0; index < count; ++index) {
        QPicture picture;
        picture.setBoundingRect(body);
        QPainter painter(&picture);
        drawTextPage(&painter, document, body, index);
        // Ends the recording before the picture is copied into the list.
        painter.end();
        pages.append(picture);
    }
    return pages;
}

} // namespace Orbel::UIUtil
