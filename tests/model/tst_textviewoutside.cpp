// The text view's HTML checked by programs outside Qt: the pagination
// against a real PDF printout read back by pdftotext, and the exported page
// opened in a headless Chromium, whose DOM must show the document's colours,
// pictures and anchors, and no element a document's texts smuggled in.
#include "core/global/ideanodetypes.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/textviewstyle.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/model/helper_namedideas.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QSize>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

namespace {

// Layout and printout must break lines at the same places, which takes one fixed family for both.
const QString pinnedFamily = QStringLiteral("DejaVu Sans");

// Generous: a cold Chromium start on a loaded CI machine takes seconds.
constexpr int browserTimeoutMs = 60000;
// Applies separately to the start, to the run and to the wait after a kill, so one call of
// runTool() can last up to three times as long.
constexpr int toolTimeoutMs = 30000;

using TagCounts = QMap<QString, int>;

// Put first into the page: a script the page's text smuggled in must not
// block the headless browser on a dialog; the calls are counted instead.
const char guardScript[] = R"JS(<script id="orbel-guard">
window.orbelDialogs = [];
window.alert = window.confirm = window.prompt = function (message) { window.orbelDialogs.push(String(message)); };
</script>)JS";

// Run after the page has loaded (pictures decoded): collects what the
// browser made of the page and leaves it, base64 encoded so that the
// serialised DOM needs no unescaping, in an attribute of the root element.
const char probeScript[] = R"JS(<script id="orbel-probe">
window.addEventListener('load', function () {
  var colour = function (element) { return getComputedStyle(element).color; };
  var result = { body: colour(document.body), headings: {}, images: [], links: [], tags: {}, scripts: [],
                 title: document.title, meta: {}, dialogs: window.orbelDialogs,
                 text: document.body.innerText };
  for (var level = 1; level <= 6; ++level) {
    var headings = document.getElementsByTagName('h' + level);
    if (headings.length)
      result.headings['h' + level] = Array.prototype.map.call(headings, colour);
  }
  document.querySelectorAll('img').forEach(function (img) {
    var source = img.getAttribute('src') || '';
    result.images.push({ dataUri: source.indexOf('data:') === 0, width: img.naturalWidth });
  });
  document.querySelectorAll('a[href^="#"]').forEach(function (a) {
    var name = a.getAttribute('href').substring(1);
    result.links.push({ target: name,
                        found: !!document.getElementById(name) || document.getElementsByName(name).length > 0 });
  });
  document.querySelectorAll('*').forEach(function (element) {
    var tag = element.tagName.toLowerCase();
    result.tags[tag] = (result.tags[tag] || 0) + 1;
  });
  document.querySelectorAll('script').forEach(function (script) { result.scripts.push(script.id); });
  document.querySelectorAll('meta[name]').forEach(function (meta) {
    result.meta[meta.getAttribute('name')] = meta.getAttribute('content');
  });
  document.documentElement.setAttribute('data-orbel-probe',
                                        btoa(unescape(encodeURIComponent(JSON.stringify(result)))));
});
</script>
)JS";

// What getComputedStyle gives for an opaque colour.
QString cssRgb(const QColor& colour)
{
    // The text is compared character by character, including the blanks after the commas:
    // QColor(0x1a, 0x5c, 0x2e) gives "rgb(26, 92, 46)". The alpha value is not looked at.
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The lines of a browser log that report page script messages or errors.
QStringList consoleLines(const QString& log)
{
    QStringList lines;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        // The browser writes other messages to the same stream, and those are passed over. The
        // comparison is case-sensitive.
        if (line.contains(QLatin1String("CONSOLE")) || line.contains(QLatin1String("Uncaught")))
            lines.append(line);
    }
    return lines;
}

// The keys are lower case because the probe made them so. A result without tags gives an empty
// map, and a tag looked up in vain counts as 0.
TagCounts tagCountsOf(const QJsonObject& probe)
{
    TagCounts counts;
    const QJsonObject tags = probe.value(QLatin1String("tags")).toObject();
    for (auto it = tags.begin(); it != tags.end(); ++it)
        counts.insert(it.key(), it.value().toInt());
    return counts;
}

// For failure messages. The map keeps its keys sorted, so the text reads like "a=3 body=1 br=2" in
// a stable order.
QString describe(const TagCounts& counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Each test looks for its outside programs first and skips itself when one is not installed. It
// then builds its own tree of ideas, writes its files into the temporary folder and compares what
// the program reports with what the document says.
class TestTextViewOutside : public QObject
{
    Q_OBJECT

private:
    // Owns the document that the ideas, settings and styles below belong to.
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // Points into the document, so cleanup() empties it before the document goes.
    Orbel::Test::NamedIdeas m_ideas;
    // New for each test. It takes the HTML page, the PDF and the browser's profile, and deletes
    // them with itself.
    std::unique_ptr<QTemporaryDir> m_folder;

    DocumentObj* document() const { return m_fixture->document(); }
    DocumentSettings* settings() const { return document()->documentSettings(); }
    TextViewStyle* textStyle() const { return settings()->textViewStyle(); }
    IdeaNode* idea(const QString& name) const { return m_ideas[name]; }

    IdeaNode* addIdea(const QString& name, const QString& title, int kind, const QString& parent = QString())
    {
        return m_ideas.add(name, title, kind, parent);
    }

    // The target must have been added already, because its id goes into the link. The words are
    // escaped, so markup in them stays text.
    QString link(const QString& target, const QString& words) const
    {
        return QStringLiteral("<a href=\"#%1\">%2</a>")
            .arg(idea(target)->id().toString(QUuid::WithBraces), words.toHtmlEscaped());
    }

    // The family is a parameter because the test with hostile texts passes its payload through
    // here as a font name.
    void pinFonts(const QString& family)
    {
        textStyle()->setTextViewTextFont(QFont(family, 10));
        textStyle()->setTextViewHeadingFonts(QList<QFont>(9, QFont(family, 12)));
    }

    // The program's path; empty, and the name added to the missing ones,
    // when it is not installed.
    static QString findProgram(const QString& name, QStringList* missing)
    {
        const QString path = QStandardPaths::findExecutable(name);
        // The name is collected instead of skipping at once, so a test that needs several programs
        // can name them all in one message.
        if (path.isEmpty())
            missing->append(name);
        return path;
    }

    static QString skipMessage(const QStringList& missing)
    {
        return QStringLiteral("not installed: %1 (tools/install-deps.sh installs them)")
            .arg(missing.join(QStringLiteral(", ")));
    }

    // Runs the program to its end; false with a message when it does not
    // start, does not finish in time or fails.
    static bool runTool(const QString& program, const QStringList& arguments, QByteArray* output,
                        QString* message, QByteArray* errors = nullptr, int timeoutMs = toolTimeoutMs)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted(timeoutMs)) {
            *message = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
            return false;
        }
        // QProcess goes on reading both output streams while it waits, so a program with much
        // output does not block on a full pipe.
        if (!process.waitForFinished(timeoutMs)) {
            // The wait after the kill lets the process end before its QProcess object is
            // destroyed.
            process.kill();
            process.waitForFinished(timeoutMs);
            *message = QStringLiteral("%1 did not finish within %2 ms").arg(program).arg(timeoutMs);
            return false;
        }
        *output = process.readAllStandardOutput();
        // Passed on before the exit code is judged, so a caller who asked for the error text gets
        // it for a failed run too.
        const QByteArray stderrText = process.readAllStandardError();
        if (errors)
            *errors = stderrText;
        // The exit code means something only after a normal exit, so a crash is tested for first.
        // The message takes the last 2000 bytes of the error text, where the reason for a failure
        // mostly stands.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            *message = QStringLiteral("%1 failed (exit code %2): %3")
                           .arg(program)
                           .arg(process.exitCode())
                           .arg(QString::fromUtf8(stderrText.right(2000)));
            return false;
        }
        return true;
    }

    // Writes the page with the probe script into the folder, opens it in the
    // browser and returns what the probe found. Fails the running test when
    // the browser logged console messages or left no result.
    QJsonObject probePage(const QString& browser, const QString& html, const QString& name)
    {
        QString page = html;
        // The last one is searched for, since a text in the page may contain the same characters
        // earlier.
        const qsizetype bodyEnd = page.lastIndexOf(QLatin1String("</body>"));
        if (bodyEnd < 0) {
            // QFAIL returns without a value and does not fit a function that returns an object.
            // qFail() only records the failure, so callers must ask currentTestFailed() before
            // they use the result.
            QTest::qFail("the page has no end of body", __FILE__, __LINE__);
            return {};
        }
        // Inserted before the guard, because the guard goes in further up and would shift bodyEnd.
        page.insert(bodyEnd, QString::fromUtf8(probeScript));
        const qsizetype headStart = page.indexOf(QLatin1String("<head>"));
        // 6 is the length of the opening head tag, so the guard lands right behind it and runs
        // before later scripts. Without a head it goes to the very start of the page.
        page.insert(headStart < 0 ? 0 : headStart + 6, QString::fromUtf8(guardScript));
        const QString path = m_folder->filePath(name + QStringLiteral(".html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
            QTest::qFail(qPrintable(QStringLiteral("cannot write %1").arg(path)), __FILE__, __LINE__);
            return {};
        }
        // Writes out what is still buffered, so the browser reads the whole page.
        file.close();

        // The profile lies in the test's own folder, so no state is shared with another browser or
        // another test. --dump-dom writes the DOM to standard output, while logging to stderr
        // brings the console messages into the log read below.
        const QStringList arguments{ QStringLiteral("--headless"),
                                     QStringLiteral("--no-sandbox"),
                                     QStringLiteral("--disable-gpu"),
                                     QStringLiteral("--enable-logging=stderr"),
                                     QStringLiteral("--v=0"),
                                     QStringLiteral("--no-first-run"),
                                     QStringLiteral("--user-data-dir=") + m_folder->filePath(QStringLiteral("profile")),
                                     QStringLiteral("--dump-dom"),
                                     QUrl::fromLocalFile(path).toString() };
        QByteArray dom;
        QByteArray log;
        QString message;
        if (!runTool(browser, arguments, &dom, &message, &log, browserTimeoutMs)) {
            QTest::qFail(qPrintable(message), __FILE__, __LINE__);
            return {};
        }
        // The guard and the probe print nothing themselves, so a console message points to the
        // page under test.
        const QStringList console = consoleLines(QString::fromUtf8(log));
        if (!console.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("console messages:\n") + console.join(QLatin1Char('\n'))),
                         __FILE__, __LINE__);
            return {};
        }
        // Base64 needs no escaping inside an attribute, so a plain search finds the value. The
        // probe script mentions the attribute too, but without an equals sign behind it, and does
        // not match.
        static const QRegularExpression probePattern(QStringLiteral("data-orbel-probe=\"([A-Za-z0-9+/=]*)\""));
        const QRegularExpressionMatch match = probePattern.match(QString::fromUtf8(dom));
        if (!match.hasMatch()) {
            const QString shown = QStringLiteral("no probe result in the DOM:\n") + QString::fromUtf8(dom.left(4000));
            QTest::qFail(qPrintable(shown), __FILE__, __LINE__);
            return {};
        }
        // The serialised DOM itself: the guard and the probe are its only
        // script elements.
        const int scriptTags = int(dom.count("<script"));
        if (scriptTags != 2) {
            QTest::qFail(qPrintable(QStringLiteral("%1 script elements in the DOM").arg(scriptTags)), __FILE__,
                         __LINE__);
            return {};
        }
        // Undoes the probe's encoding step by step: base64 to UTF-8 bytes, then JSON to an object.
        // Text that is no valid JSON gives an empty object, on which the callers' checks fail.
        return QJsonDocument::fromJson(QByteArray::fromBase64(match.captured(1).toLatin1())).object();
    }

    // A document whose every text from outside holds the payload: the
    // document's title, author and notes, the font family, idea titles and
    // bodies, and a cited reference's author and title.
    void buildHostileDocument(const QString& payload)
    {
        document()->setTitle(payload);
        document()->setAuthor(payload);
        document()->setNotes(payload);
        // Replaces the pinned family from init(); this document is looked at for its texts, not
        // for its layout.
        pinFonts(payload);
        // Each title has its own plain word before the payload, so a check can tell in which place
        // the payload came through whole.
        addIdea(QStringLiteral("central"), QStringLiteral("Central ") + payload, IdeaNodeTypes::Text);
        addIdea(QStringLiteral("a"), QStringLiteral("Chapter ") + payload, IdeaNodeTypes::Text,
                QStringLiteral("central"));
        // One level below a, which gives the page a third level of headings.
        addIdea(QStringLiteral("a1"), QStringLiteral("Section ") + payload, IdeaNodeTypes::Text, QStringLiteral("a"));
        addIdea(QStringLiteral("bib"), QStringLiteral("References ") + payload, IdeaNodeTypes::Bib,
                QStringLiteral("central"));
        addIdea(QStringLiteral("r1"), QStringLiteral("Reference ") + payload, IdeaNodeTypes::BibRef,
                QStringLiteral("bib"));
        // The payload stands before the comma and so belongs to the family name, the part that a
        // citation shows.
        idea(QStringLiteral("r1"))->setBibRef(
            Orbel::Test::articleRecord(QStringLiteral("Okafor") + payload + QStringLiteral(", Ada"), QStringLiteral("Tides ") + payload,
                   QStringLiteral("2001")));
        // Bodies are HTML, so the payload is escaped here, while titles are passed as plain text.
        // The link to r1 makes it a cited reference, without which it would not appear in the
        // list.
        idea(QStringLiteral("a"))->setText_p(QStringLiteral("<p>%1 %2.</p>")
                                                 .arg((QStringLiteral("Body ") + payload).toHtmlEscaped(),
                                                      link(QStringLiteral("r1"), QStringLiteral("cited"))));
        idea(QStringLiteral("a1"))->setText_p(
            QStringLiteral("<p>%1</p>").arg((QStringLiteral("Words ") + payload).toHtmlEscaped()));
    }

private slots:
    // Leaves the document without ideas; each test adds its own tree, beginning with "central".
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_ideas.reset(m_layers);
        settings()->bibStyle()->setRefStyle(BibUtils::RefStyleHarvard);
        pinFonts(pinnedFamily);
        m_folder = std::make_unique<QTemporaryDir>();
        // A failed check in init() makes Qt Test leave out the test function, so no test runs
        // without its folder.
        QVERIFY(m_folder->isValid());
    }
    // The name table goes before the document it points into, and the singletons go last.
    void cleanup()
    {
        m_ideas.reset(nullptr);
        m_fixture.reset();
        m_folder.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The pagination's page of every heading is the page a real printout
    // shows it on: the laid-out document printed to PDF, one body per PDF
    // page, read back by pdftotext.
    void headingsLandOnTheirPrintedPages()
    {
        // Both programs are looked up before the decision, so the skip message names each one that
        // is absent.
        QStringList missing;
        const QString pdftotext = findProgram(QStringLiteral("pdftotext"), &missing);
        const QString pdfinfo = findProgram(QStringLiteral("pdfinfo"), &missing);
        if (!missing.isEmpty())
            QSKIP(qPrintable(skipMessage(missing)));

        // Twenty ideas in three levels with bodies from one line to several
        // paragraphs, so that headings fall everywhere on the pages.
        addIdea(QStringLiteral("central"), QStringLiteral("Harbour Survey"), IdeaNodeTypes::Text);
        idea(QStringLiteral("central"))->setText_p(QStringLiteral("<p>Opening words of the survey.</p>"));
        const QString sentence = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
        QStringList names;
        QString chapter;
        QString section;
        for (int i = 1; i <= 20; ++i) {
            // Two digits keep the titles apart in the search below: "Topic 1" would also be found
            // in "Topic 10", "Topic 01" is not.
            const QString name = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
            // Groups of five: a chapter, two sections, a subsection each.
            QString parent;
            // The first group shows the pattern: t01 is a chapter, t02 a section in it and t03 a
            // subsection of t02; t04 is the next section of t01, and t05, with remainder 0, goes
            // below t04. t06 starts the next chapter.
            switch (i % 5) {
            case 1:
                parent = QStringLiteral("central");
                chapter = name;
                break;
            case 2:
            case 4:
                parent = chapter;
                section = name;
                break;
            default:
                parent = section;
                break;
            }
            IdeaNode* made = addIdea(name, QStringLiteral("Topic %1").arg(name.mid(1)), IdeaNodeTypes::Text, parent);
            // 7 and 23 have no common factor, so the twenty ideas get twenty different values: 7
            // for t01, 14 for t02, 5 for t04.
            const int sentences = (i * 7) % 23;
            if (sentences > 0) {
                QString body;
                // For t13 the value is 22, which gives 1 + 22 / 8 = 3 paragraphs of 5, 6 and 7
                // sentences. For t01 the value 7 gives one paragraph of 8 sentences.
                for (int paragraph = 0; paragraph < 1 + sentences / 8; ++paragraph)
                    body += QStringLiteral("<p>%1</p>").arg(sentence.repeated(1 + (sentences + paragraph) % 9));
                made->setText_p(body);
            }
            names.append(name);
        }

        const QRect pageRect(0, 0, 640, 880);
        // Comes before the text document is filled, since it sets the page numbers and the leading
        // breaks that the printout is compared with.
        document()->paginateTextView(pageRect, 0);
        // The part of the page that holds text. Both the laid-out document and the PDF take this
        // size, not the full page.
        const QRect body = textStyle()->pageBodyRect(pageRect);
        QVERIFY(body.height() > 200);

        QTextDocument text;
        document()->fillTextDocument(&text, 0, body.size(),
                                     DocumentObj::LinkAnchors | DocumentObj::ParagraphHeadings
                                         | DocumentObj::StyleSheet);
        // Breaks the text into pages of the body size; the page count below refers to this layout.
        text.setPageSize(body.size());
        const int pageCount = text.pageCount();
        // With fewer pages hardly any heading would come near a page break, and the comparison
        // would show little.
        QVERIFY2(pageCount >= 3, qPrintable(QString::number(pageCount)));

        // One PDF page per laid-out page, at the resolution the layout uses
        // and without margins, so that nothing is scaled or re-broken.
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // Turns the pixels of the layout into printed dots one to one; the PDF writer takes a
        // whole number.
        const int dpi = qRound(screen->logicalDotsPerInchY());
        const QString pdfPath = m_folder->filePath(QStringLiteral("textview.pdf"));
        {
            // The writer lives in a block of its own, so that it is destroyed and the PDF file
            // complete before pdfinfo opens it.
            QPdfWriter writer(pdfPath);
            writer.setResolution(dpi);
            // A point is 1/72 inch: at 96 dots per inch a body 600 pixels wide becomes 450 points.
            // ExactMatch keeps Qt from choosing a standard paper size close to it.
            const QSizeF points(body.width() * 72.0 / dpi, body.height() * 72.0 / dpi);
            QVERIFY(writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(),
                                                               QPageSize::ExactMatch),
                                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))));
            // The document has a page size already, so it is printed page by page as laid out.
            // Without one Qt would lay it out anew with margins of its own.
            text.print(&writer);
        }

        QByteArray info;
        QString message;
        QVERIFY2(runTool(pdfinfo, { pdfPath }, &info, &message), qPrintable(message));
        // The multiline option lets the pattern match at the start of any line, as the page count
        // is one line among several.
        static const QRegularExpression pagesPattern(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                     QRegularExpression::MultilineOption);
        const QRegularExpressionMatch pages = pagesPattern.match(QString::fromUtf8(info));
        QVERIFY2(pages.hasMatch(), info.constData());
        // Only with equal page counts does page n of the PDF stand for page n of the layout.
        QCOMPARE(pages.captured(1).toInt(), pageCount);

        QByteArray printed;
        // The dash as file name sends the text to standard output, where runTool() picks it up.
        QVERIFY2(runTool(pdftotext, { QStringLiteral("-layout"), pdfPath, QStringLiteral("-") }, &printed, &message),
                 qPrintable(message));
        // pdftotext puts a form feed after each page, so the split usually yields one empty piece
        // more than there are pages. That is why the check asks for at least the page count.
        const QStringList pageTexts = QString::fromUtf8(printed).split(QLatin1Char('\f'));
        QVERIFY(pageTexts.size() >= pageCount);

        int movedHeadings = 0;
        QStringList misplaced;
        names.prepend(QStringLiteral("central"));
        for (const QString& name : std::as_const(names)) {
            const IdeaNode* shown = idea(name);
            const int page = shown->pageNumber();
            movedHeadings += shown->leadingBreakCount() > 0 ? 1 : 0;
            // Serves only the failure message, which lists each page the title was printed on; the
            // index starts at 0, page numbers at 1.
            QStringList foundOn;
            for (int i = 0; i < pageCount; ++i) {
                if (pageTexts.at(i).contains(shown->title()))
                    foundOn.append(QString::number(i + 1));
            }
            // The range is tested first, so the access with page - 1 stays inside the list. The
            // titles do not occur in the bodies, so a hit is the heading itself.
            if (page < 1 || page > pageCount || !pageTexts.at(page - 1).contains(shown->title()))
                misplaced.append(QStringLiteral("%1: page %2, printed on %3")
                                     .arg(shown->title(), QString::number(page), foundOn.join(QLatin1Char(','))));
        }
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
        QCOMPARE(idea(QStringLiteral("central"))->pageNumber(), 1);
        // The number of moved headings is reported, not checked; a run in which none moved passes
        // as well.
        qInfo("%d pages, %d headings moved off the foot of a page", pageCount, movedHeadings);
    }

    // The exported page in a browser: the style's colours apply, embedded
    // pictures decode, and the contents' links find their headings.
    void browserShowsStylePicturesAndAnchors()
    {
        QStringList missing;
        const QString browser = findProgram(QStringLiteral("chromium"), &missing);
        if (!missing.isEmpty())
            QSKIP(qPrintable(skipMessage(missing)));

        // This colour and the four heading colours all differ, so a colour applied to the wrong
        // element or level shows up.
        const QColor textColour(0x1a, 0x5c, 0x2e);
        const QList<QColor> headingColours{ QColor(0x8b, 0x1a, 0x1a), QColor(0x1a, 0x3c, 0x8b),
                                            QColor(0x6b, 0x2a, 0x7a), QColor(0x7a, 0x5a, 0x10) };
        textStyle()->setTextViewTextColor(textColour);
        for (int i = 0; i < headingColours.size(); ++i)
            textStyle()->setTextViewHeadingColor(i, headingColours.at(i));

        document()->setTitle(QStringLiteral("Coastal Atlas"));
        addIdea(QStringLiteral("central"), QStringLiteral("Coastal Atlas"), IdeaNodeTypes::Text);
        idea(QStringLiteral("central"))->setText_p(QStringLiteral("<p>An atlas of the coast.</p>"));
        // The links checked at the end come from this idea; the bodies below contain none.
        addIdea(QStringLiteral("toc"), QStringLiteral("Contents"), IdeaNodeTypes::TOC, QStringLiteral("central"));
        addIdea(QStringLiteral("a"), QStringLiteral("Cliffs"), IdeaNodeTypes::Text, QStringLiteral("central"));
        // With a, a1 and a11 nested in one another, the headings go down several levels below the
        // central idea.
        addIdea(QStringLiteral("a1"), QStringLiteral("Chalk"), IdeaNodeTypes::Text, QStringLiteral("a"));
        addIdea(QStringLiteral("a11"), QStringLiteral("Flint"), IdeaNodeTypes::Text, QStringLiteral("a1"));
        addIdea(QStringLiteral("b"), QStringLiteral("Dunes"), IdeaNodeTypes::Text, QStringLiteral("central"));
        IdeaNode* image = addIdea(QStringLiteral("img"), QStringLiteral("Aerial view"), IdeaNodeTypes::Image,
                                  QStringLiteral("b"));
        const QStringList chapters{ QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("a11"),
                                    QStringLiteral("b") };
        for (const QString& name : chapters)
            idea(name)->setText_p(QStringLiteral("<p>Notes on %1.</p>").arg(idea(name)->title()));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        image->setImage_p(picture);
        image->updateResourceImage();

        const QString html = document()->textViewHtml(0, DocumentObj::StyleSheet | DocumentObj::MetaTags
                                                             | DocumentObj::EmbedImages | DocumentObj::LinkAnchors);
        // Looks at the page text first, so a picture that was not embedded is told apart from one
        // the browser cannot decode.
        QVERIFY2(html.contains(QLatin1String("data:image/png;base64,")), qPrintable(html.left(4000)));
        const QJsonObject probe = probePage(browser, html, QStringLiteral("atlas"));
        // A failure inside probePage() does not leave this function. Without the return the checks
        // below would run on an empty object and add misleading failures.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(probe.value(QLatin1String("body")).toString(), cssRgb(textColour));
        const QJsonObject headings = probe.value(QLatin1String("headings")).toObject();
        // The central idea and the chapters, a section and a subsection.
        QVERIFY2(headings.contains(QLatin1String("h1")) && headings.contains(QLatin1String("h2"))
                     && headings.contains(QLatin1String("h3")),
                 qPrintable(QString::fromUtf8(QJsonDocument(headings).toJson(QJsonDocument::Compact))));
        // The tag's digit counts from 1 and the style's colours from 0: "h1" is compared with
        // colour 0, "rgb(139, 26, 26)". Each heading of a level is checked, not just the first.
        for (auto it = headings.begin(); it != headings.end(); ++it) {
            const int level = it.key().mid(1).toInt();
            const QString expected = cssRgb(textStyle()->textViewHeadingColor(level - 1));
            for (const QJsonValue colour : it.value().toArray())
                QCOMPARE(colour.toString(), expected);
        }

        const QJsonArray images = probe.value(QLatin1String("images")).toArray();
        // An empty list would let the loop below pass without checking a single picture.
        QVERIFY(!images.isEmpty());
        for (const QJsonValue entry : images) {
            const QJsonObject image = entry.toObject();
            QVERIFY(image.value(QLatin1String("dataUri")).toBool());
            // The browser reports a natural width of 0 for a picture it could not decode.
            QVERIFY2(image.value(QLatin1String("width")).toInt() > 0, "a data-URI picture does not decode");
        }

        // The table of contents links every heading below the central idea.
        const QJsonArray links = probe.value(QLatin1String("links")).toArray();
        QStringList targets;
        // Two checks work together: each link on the page must find its anchor, and afterwards
        // each chapter must be among the targets. The first alone would pass on a page without
        // links.
        for (const QJsonValue entry : links) {
            const QJsonObject link = entry.toObject();
            const QString target = link.value(QLatin1String("target")).toString();
            QVERIFY2(link.value(QLatin1String("found")).toBool(), qPrintable(QStringLiteral("no anchor ") + target));
            targets.append(target);
        }
        for (const QString& name : chapters)
            QVERIFY2(targets.contains(idea(name)->id().toString(QUuid::WithBraces)), qPrintable(name));
    }

    // Texts from a crafted document stay text in the browser: the page holds
    // only the elements a text view page is made of, the probe is its only
    // script, and each text shows up whole.
    void hostileTextsStayText()
    {
        // Ends the quoted CSS string, the rule, the style element, the title
        // and the attributes; opens a comment.
        const QString payload
            = QStringLiteral("\"'<>&}</style></title><script>alert(1)</script><img src=x onerror=\"alert(2)\"><!--");
        // Paragraph headings carry the heading font in a style attribute too.
        const unsigned flags = DocumentObj::StyleSheet | DocumentObj::MetaTags | DocumentObj::EmbedImages
            | DocumentObj::LinkAnchors | DocumentObj::ParagraphHeadings;
        QStringList missing;
        const QString browser = findProgram(QStringLiteral("chromium"), &missing);
        if (!missing.isEmpty())
            QSKIP(qPrintable(skipMessage(missing)));

        buildHostileDocument(payload);
        // Uses the same flags as an exported page and paragraph headings on top, so the payload
        // passes through the style sheet, the meta tags, the title and the style attributes in one
        // go.
        const QString html = document()->textViewHtml(0, flags);
        // Already fails when the DOM holds a script element besides the guard and the probe; the
        // checks below look at the other elements and at the texts.
        const QJsonObject probe = probePage(browser, html, QStringLiteral("hostile"));
        if (QTest::currentTestFailed())
            return;

        // What the page is made of; one title and style sheet each, the
        // three meta tags (content type, author, notes) and the test's two
        // scripts.
        static const QStringList pageElements{
            QStringLiteral("html"), QStringLiteral("head"), QStringLiteral("title"), QStringLiteral("meta"),
            QStringLiteral("style"), QStringLiteral("body"), QStringLiteral("script"), QStringLiteral("a"),
            QStringLiteral("p"), QStringLiteral("br"), QStringLiteral("span"), QStringLiteral("h1"),
            QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("table"), QStringLiteral("tbody"),
            QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("b"), QStringLiteral("i")
        };
        const TagCounts tags = tagCountsOf(probe);
        const QString elements = describe(tags) + QStringLiteral("\npage: ") + html;
        // Names what may occur instead of what may not, so an unexpected element of any kind
        // fails. The document has no picture, so img is not in the list and the one in the payload
        // would be noticed.
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            QVERIFY2(pageElements.contains(it.key()), qPrintable(QStringLiteral("<%1> in ").arg(it.key()) + elements));
        for (const char* single : { "html", "head", "title", "style", "body" })
            QVERIFY2(tags.value(QLatin1String(single)) == 1,
                     qPrintable(QLatin1String(single) + QStringLiteral(": ") + elements));
        QVERIFY2(tags.value(QStringLiteral("meta")) == 3, qPrintable(elements));
        // The browser lists scripts in document order: the guard from the head first, the probe
        // from the end of the body last. A script without an id would appear as an empty entry.
        QCOMPARE(probe.value(QLatin1String("scripts")).toVariant().toStringList(),
                 QStringList({ QStringLiteral("orbel-guard"), QStringLiteral("orbel-probe") }));
        // The guard records each call of alert, confirm or prompt, so a script or handler of the
        // payload that ran would have left its number here.
        QCOMPARE(probe.value(QLatin1String("dialogs")).toVariant().toStringList(), QStringList());

        // Each text shows up whole, as text.
        QCOMPARE(probe.value(QLatin1String("title")).toString(), payload);
        const QJsonObject meta = probe.value(QLatin1String("meta")).toObject();
        QCOMPARE(meta.value(QLatin1String("author")).toString(), payload);
        QCOMPARE(meta.value(QLatin1String("description")).toString(), payload);
        // This is the text as displayed, so a payload that was swallowed as a comment or as markup
        // would not be in it.
        const QString text = probe.value(QLatin1String("text")).toString();
        // "Reference ", the title of the idea r1, is not in the list, because reference ideas add
        // no heading to the text; "Tides " and "Okafor" come from its record. "Okafor" has no
        // blank, as the payload follows the name directly.
        const QStringList places{ QStringLiteral("Central "), QStringLiteral("Chapter "), QStringLiteral("Section "),
                                  QStringLiteral("References "), QStringLiteral("Body "), QStringLiteral("Words "),
                                  QStringLiteral("Tides "), QStringLiteral("Okafor") };
        for (const QString& shown : places)
            QVERIFY2(text.contains(shown + payload), qPrintable(shown + QStringLiteral(" in:\n") + text));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTextViewOutside)
#include "tst_textviewoutside.moc"
