/*
 * Paints recorded pictures into a PDF, then runs poppler's tools on the finished file and keeps
 * what they report. print() drives it all: it writes the file, then calls run() three times, for
 * the page count, the laid-out text and the word boxes. The accessors just return what the last
 * print() stored, so they mean something only after it has returned true.
 */
#include "tests/textview/helper_printedpages.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace Orbel::Test {

namespace {

// In milliseconds, and applied to each wait on its own, so a hung tool can hold a test for longer
// than one limit.
constexpr int toolTimeoutMs = 60000;
// At 96 dots per inch one picture unit is 0.75 point, which relates picture coordinates to the
// word boxes read back.
constexpr int resolution = 96;

} // namespace

// Uses the same lookup as run(), so a name listed here is one that run() could not start.
QStringList PrintedPages::missingTools()
{
    QStringList missing;
    for (const QString& tool : {QStringLiteral("pdftotext"), QStringLiteral("pdfinfo")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    return missing;
}

// Blocks until the tool ends. Output is written only on success; on failure it stays untouched and
// m_error says why.
bool PrintedPages::run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForStarted(toolTimeoutMs) || !process.waitForFinished(toolTimeoutMs)) {
        m_error = QStringLiteral("%1 did not run: %2").arg(program, process.errorString());
        // The message is taken before the kill, because killing the process sets an error of its
        // own.
        process.kill();
        process.waitForFinished(toolTimeoutMs);
        return false;
    }
    // The exit code is valid only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(process.readAllStandardError()));
        return false;
    }
    *output = process.readAllStandardOutput();
    return true;
}

bool PrintedPages::print(const QList<QPicture>& pages, const QRect& pageRect, const QString& pdfPath)
{
    m_pageTexts.clear();
    m_words.clear();
    m_pageCount = 0;
    {
        // The inner scope ends the painter, then the writer, so the PDF is complete before pdfinfo
        // opens it.
        QPdfWriter writer(pdfPath);
        writer.setResolution(resolution);
        // A rectangle 960 wide becomes 960 * 72 / 96 = 720 points.
        const QSizeF points(pageRect.width() * 72.0 / resolution, pageRect.height() * 72.0 / resolution);
        // ExactMatch keeps the size from snapping to a similar standard one, and zero margins put
        // the picture's origin at the page corner.
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        for (qsizetype index = 0; index < pages.size(); ++index) {
            // The painter starts on a first page already; a break before picture 0 would add a
            // blank one.
            if (index > 0)
                writer.newPage();
            painter.drawPicture(0, 0, pages.at(index));
        }
    }
    QByteArray info;
    if (!run(QStringLiteral("pdfinfo"), {pdfPath}, &info))
        return false;
    // Multiline lets ^ match at the start of any line of the output, not just the first. Without a
    // match the count becomes 0.
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                              QRegularExpression::MultilineOption);
    m_pageCount = pagesLine.match(QString::fromUtf8(info)).captured(1).toInt();

    QByteArray layout;
    // The final "-" sends the text to standard output. A form feed ends each page, so the split
    // leaves an empty entry after the last one.
    if (!run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}, &layout))
        return false;
    // Ligatures (the "fi" of "file") read as their letters.
    m_pageTexts = QString::fromUtf8(layout).normalized(QString::NormalizationForm_KC).split(QLatin1Char('\f'));

    QByteArray boxes;
    if (!run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}, &boxes))
        return false;
    QXmlStreamReader reader(boxes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // Each page element opens a new list, so the index in m_words is the page number from 0.
        if (reader.name() == QLatin1String("page")) {
            m_pageWidth = reader.attributes().value(QLatin1String("width")).toDouble();
            m_words.append(QList<PrintedWord>());
        } else if (reader.name() == QLatin1String("word") && !m_words.isEmpty()) {
            // Read before readElementText(), which moves the reader on to the end tag, where there
            // are no attributes.
            const QXmlStreamAttributes a = reader.attributes();
            const QRectF box(QPointF(a.value(QLatin1String("xMin")).toDouble(),
                                     a.value(QLatin1String("yMin")).toDouble()),
                             QPointF(a.value(QLatin1String("xMax")).toDouble(),
                                     a.value(QLatin1String("yMax")).toDouble()));
            m_words.last().append({reader.readElementText().normalized(QString::NormalizationForm_KC), box});
        }
    }
    // Malformed XML also makes atEnd() true, so only this check tells an error from a normal end.
    if (reader.hasError()) {
        m_error = QStringLiteral("pdftotext -bbox: %1").arg(reader.errorString());
        return false;
    }
    return true;
}

} // namespace Orbel::Test
