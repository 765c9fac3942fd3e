#pragma once

// What the generated maps put into their ideas besides titles, so that they
// are like the documents people make: rich-text bodies and notes in the form
// the program stores them (the HTML a QTextDocument writes, which opens with
// a document type of its own), and pictures. The same seed gives the same
// content. Needs a QGuiApplication (fonts, pictures).
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextListFormat>

#include <random>

namespace Orbel::Test {

class GeneratedContent
{
public:
    // How often each kind of content comes, one idea in so many.
    static constexpr int ideasPerBody = 4;
    static constexpr int ideasPerNote = 12;
    // Among the ideas that may hold a picture (leaves).
    static constexpr int leavesPerPicture = 25;

    explicit GeneratedContent(unsigned seed)
        : m_random(seed ^ 0x9E3779B9U)
    {
    }

    bool nextHasBody() { return oneIn(ideasPerBody); }
    bool nextHasNote() { return oneIn(ideasPerNote); }
    bool nextIsPicture() { return oneIn(leavesPerPicture); }

    // A body of one to three paragraphs, some words bold or in italics,
    // some bodies with a list.
    QString body() { return filled(bodyForms().at(pick(int(bodyForms().size())))); }
    // A note: one short paragraph.
    QString note() { return filled(noteForms().at(pick(int(noteForms().size())))); }
    // A picture of a few kilobytes as a PNG, as pasted pictures come: one of
    // a dozen, each drawn once per process.
    QImage picture() { return pictures().at(pick(int(pictures().size()))); }
    // A number drawn from the same sequence, for what else the maps vary.
    double coordinate(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // The words of bodies and notes, with accented, CJK and astral letters
    // among them; none needs escaping in HTML.
    static const QStringList& words()
    {
        static const QStringList list = {
            QStringLiteral("the"),      QStringLiteral("river"),    QStringLiteral("argument"),
            QStringLiteral("evidence"), QStringLiteral("source"),   QStringLiteral("Gr\u00fcnde"),
            QStringLiteral("r\u00e9sum\u00e9"), QStringLiteral("and"), QStringLiteral("because"),
            QStringLiteral("\u00e9tude"), QStringLiteral("shows"),  QStringLiteral("Stra\u00dfe"),
            QStringLiteral("\u65e5\u672c"), QStringLiteral("question"), QStringLiteral("a"),
            QString::fromUcs4(U"\U0001D49Cxiom"), QStringLiteral("summary"), QStringLiteral("of"),
            QStringLiteral("chapter"),  QStringLiteral("draft"),    QStringLiteral("we"),
        };
        return list;
    }

private:
    // An HTML text cut where its words go: the words are put between the
    // pieces, so that one QTextDocument per form gives every body of that
    // form as the program would store it.
    struct Form
    {
        QStringList pieces;
    };

    bool oneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random) == 0; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QString filled(const Form& form)
    {
        QString text = form.pieces.first();
        for (qsizetype i = 1; i < form.pieces.size(); ++i)
            text += words().at(pick(int(words().size()))) + form.pieces.at(i);
        return text;
    }

    // Word places are marked by tokens no text holds, then cut out of the
    // document's HTML.
    static Form formOf(QTextDocument& document)
    {
        static const QRegularExpression mark(QStringLiteral("qqw\\d+qq"));
        return { document.toHtml().split(mark) };
    }

    static QString marks(int first, int count)
    {
        QStringList placed;
        for (int i = 0; i < count; ++i)
            placed << QStringLiteral("qqw%1qq").arg(first + i);
        return placed.join(QLatin1Char(' '));
    }

    static const QList<Form>& bodyForms()
    {
        static const QList<Form> forms = [] {
            QList<Form> made;
            for (int form = 0; form < 8; ++form) {
                QTextDocument document;
                QTextCursor cursor(&document);
                int next = 0;
                const int paragraphs = 1 + form % 3;
                for (int p = 0; p < paragraphs; ++p) {
                    if (p > 0)
                        cursor.insertBlock();
                    const int length = 8 + (form * 7 + p * 5) % 23;
                    cursor.insertText(marks(next, 3) + QLatin1Char(' '));
                    next += 3;
                    QTextCharFormat emphasis;
                    if (form % 2 == 0)
                        emphasis.setFontWeight(QFont::Bold);
                    else
                        emphasis.setFontItalic(true);
                    cursor.insertText(marks(next, 2), emphasis);
                    next += 2;
                    cursor.insertText(QLatin1Char(' ') + marks(next, length - 5) + QLatin1Char('.'),
                                      QTextCharFormat());
                    next += length - 5;
                }
                if (form % 4 == 3) {
                    QTextListFormat list;
                    list.setStyle(QTextListFormat::ListDisc);
                    cursor.insertList(list);
                    for (int item = 0; item < 3; ++item) {
                        if (item > 0)
                            cursor.insertBlock();
                        cursor.insertText(marks(next, 4));
                        next += 4;
                    }
                }
                made.append(formOf(document));
            }
            return made;
        }();
        return forms;
    }

    static const QList<Form>& noteForms()
    {
        static const QList<Form> forms = [] {
            QList<Form> made;
            for (int form = 0; form < 3; ++form) {
                QTextDocument document;
                QTextCursor(&document).insertText(marks(0, 4 + form * 3));
                made.append(formOf(document));
            }
            return made;
        }();
        return forms;
    }

    static const QList<QImage>& pictures()
    {
        static const QList<QImage> made = [] {
            QList<QImage> list;
            std::mt19937 random(7);
            std::uniform_int_distribution<int> channel(0, 255);
            for (int i = 0; i < 12; ++i) {
                QImage image(160, 120, QImage::Format_RGB32);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                QLinearGradient sky(0, 0, 0, 120);
                sky.setColorAt(0, QColor(channel(random), channel(random), channel(random)));
                sky.setColorAt(1, QColor(channel(random), channel(random), channel(random)));
                painter.fillRect(image.rect(), sky);
                for (int shape = 0; shape < 6; ++shape) {
                    painter.setBrush(QColor(channel(random), channel(random), channel(random), 180));
                    painter.setPen(Qt::NoPen);
                    painter.drawEllipse(QPointF(channel(random) * 160 / 255.0, channel(random) * 120 / 255.0),
                                        10 + channel(random) / 8.0, 10 + channel(random) / 10.0);
                }
                painter.end();
                list.append(image);
            }
            return list;
        }();
        return made;
    }

    std::mt19937 m_random;
};

} // namespace Orbel::Test
