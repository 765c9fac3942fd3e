/*
 * Builds a font's display text from its family, its point size and the style words, which are
 * looked up under one shared translation context. It also opens a font dialog that answers through
 * signals, so the caller gets no result back and has to supply slots.
 */
#include "widgets/fit/fonttexts.h"

#include "core/uiutil/colorhelpers.h"
#include "widgets/widgetslog.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDialog>
#include <QString>
#include <QStringList>

namespace Orbel::UIUtil {

namespace {

// The context here must match the one in the QT_TRANSLATE_NOOP marks below. With a different one
// the lookup finds nothing and returns the English word.
QString styleWord(const char* word)
{
    return QCoreApplication::translate("Orbel::UIUtil::fontToPrettyString", word);
}

} // namespace

QString fontStyleToPrettyString(const QFont& font)
{
    QStringList words;
    // On Qt 6's weight scale Medium (500) gets no word, while DemiBold (600) already counts as
    // "Bold".
    if (font.weight() > 500)
        words.append(styleWord(QT_TRANSLATE_NOOP("Orbel::UIUtil::fontToPrettyString", "Bold")));
    if (font.underline())
        words.append(styleWord(QT_TRANSLATE_NOOP("Orbel::UIUtil::fontToPrettyString", "Underlined")));
    if (font.style() != QFont::StyleNormal)
        words.append(styleWord(QT_TRANSLATE_NOOP("Orbel::UIUtil::fontToPrettyString", "Italic")));
    if (font.strikeOut())
        words.append(styleWord(QT_TRANSLATE_NOOP("Orbel::UIUtil::fontToPrettyString", "Strikeout")));
    if (font.overline())
        words.append(styleWord(QT_TRANSLATE_NOOP("Orbel::UIUtil::fontToPrettyString", "Overlined")));
    return words.join(QLatin1Char(','));
}

QString fontToPrettyString(const QFont& font)
{
    // The shortest general form in the C locale: 12 gives "12", 10.5 "10.5".
    QString text = primaryFontFamily(font) + QStringLiteral(",%1pt").arg(font.pointSizeF(), 0, 'g', 6);
    const QString style = fontStyleToPrettyString(font);
    if (!style.isEmpty())
        text += QLatin1Char(',') + style;
    return text;
}

void openFontDialog(QWidget* parent, const QString& title, const QFont& font, const QObject* receiver,
                    const char* selectedMember, const char* rejectedMember)
{
    auto* dialog = new QFontDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setCurrentFont(font);
    // open() returns while the dialog is still showing, so no caller is left to delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Connections by signature string are checked only at run time. A failed one is logged and the
    // dialog still opens, but that answer reaches nobody.
    if (receiver && selectedMember
        && !QObject::connect(dialog, SIGNAL(fontSelected(QFont)), receiver, selectedMember)) {
        qCWarning(lcWidgets) << "The font dialog cannot reach" << selectedMember;
    }
    if (receiver && rejectedMember && !QObject::connect(dialog, SIGNAL(rejected()), receiver, rejectedMember))
        qCWarning(lcWidgets) << "The font dialog cannot reach" << rejectedMember;
    dialog->open();
}

} // namespace Orbel::UIUtil
