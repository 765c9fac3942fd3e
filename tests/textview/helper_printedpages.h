// Printed pages read back as a reader sees them: the page pictures written
// to a PDF and read with poppler's pdftotext and pdfinfo.
#pragma once

#include <QList>
#include <QPicture>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

// One word pdftotext found, in points from the page's top left.
struct PrintedWord
{
    QString text;
    QRectF box;
};

class PrintedPages
{
public:
    // The names of the tools that are not installed; empty when all are.
    static QStringList missingTools();

    // Writes one PDF page per picture, each the rectangle's size; false
    // with a message when writing or reading back fails.
    bool print(const QList<QPicture>& pages, const QRect& pageRect, const QString& pdfPath);

    // What pdfinfo counts.
    int pageCount() const { return m_pageCount; }
    // pdftotext -layout, one text per page.
    const QStringList& pageTexts() const { return m_pageTexts; }
    // The words of one page (from 0) with their boxes.
    QList<PrintedWord> words(int page) const { return m_words.value(page); }
    // The page's words joined, top to bottom, line by line.
    QString text(int page) const { return m_pageTexts.value(page); }
    QString errorString() const { return m_error; }
    // The page width in points.
    double pageWidth() const { return m_pageWidth; }

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output);

    int m_pageCount = 0;
    double m_pageWidth = 0;
    QStringList m_pageTexts;
    QList<QList<PrintedWord>> m_words;
    QString m_error;
};

} // namespace Orbel::Test
