/*
 * Keeps recently asked titles shaped in begun layouts, so that layout, ask and lineHeight reach
 * the same entry through shaped. The outermost object on a thread is the one active returns, and
 * its entries end with it. Objects have to close in the reverse order of opening, as scopes do.
 */
#include "shapes/titleshaping.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace Orbel::ShapeLib {

namespace {

thread_local TitleShaping* current = nullptr;

} // namespace

struct TitleShaping::Shaped
{
    Shaped(const QString& text, const QFont& font)
        : text(text)
        , font(font)
        , layout(text, font)
        , lineHeight(QFontMetricsF(font).height())
    {
    }

    QString text;
    QFont font;
    QTextLayout layout;
    double lineHeight = 0.0;
    int asked = 0;
};

TitleShaping::TitleShaping()
    : m_outer(current)
{
    if (!current)
        current = this;
}

TitleShaping::~TitleShaping()
{
    if (current == this)
        current = m_outer;
}

TitleShaping* TitleShaping::active()
{
    return current;
}

TitleShaping::Shaped& TitleShaping::shaped(const QString& text, const QFont& font)
{
    for (const std::unique_ptr<Shaped>& each : m_recent) {
        if (each && each->text == text && each->font == font)
            return *each;
    }
    // Slots are refilled in turn, not by last use: with four kept, the fifth new title destroys
    // the first entry, and references to its layout die with it.
    std::unique_ptr<Shaped>& slot = m_recent[m_next];
    m_next = (m_next + 1) % kKept;
    slot = std::make_unique<Shaped>(text, font);
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WordWrap);
    slot->layout.setTextOption(option);
    // Lines created after endLayout would need a new beginLayout, which
    // shapes the text again: the layout stays begun while it is kept.
    slot->layout.beginLayout();
    return *slot;
}

QTextLayout& TitleShaping::layout(const QString& text, const QFont& font)
{
    return shaped(text, font).layout;
}

int TitleShaping::ask(const QString& text, const QFont& font)
{
    // The first question gets 0, the next 1; a title that lost its slot starts again at 0.
    return shaped(text, font).asked++;
}

double TitleShaping::lineHeight(const QString& text, const QFont& font)
{
    return shaped(text, font).lineHeight;
}

} // namespace Orbel::ShapeLib
