// Rich text laid out on printed pages: each page is a slice of one laid-out
// document, drawn alone.
#pragma once

#include <QList>
#include <QPicture>

class QPainter;
class QRect;
class QTextDocument;

namespace Orbel::UIUtil {

// The most pages one print run makes.
constexpr int maxPrintedPages = 10000;

// Draws page index (from 0) of the document, laid out on pages of the
// body's size, into the body rectangle: only that page's slice, with black
// as the text colour the text does not set itself.
void drawTextPage(QPainter* painter, QTextDocument* document, const QRect& body, int index);

// The document laid out on pages of the rectangle's size, one picture per
// page in the rectangle's coordinates, at most maxPages. None for an empty
// rectangle.
QList<QPicture> textDocumentPages(QTextDocument* document, const QRect& pageRect, int maxPages);

} // namespace Orbel::UIUtil
