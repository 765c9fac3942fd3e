/*
 * Keeps one text for the whole process and tests other texts against it, with the program's own
 * clipboard as second source.
 */
#include "core/ops/rememberedtext.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Orbel::OrbelUtil {

namespace {

QString& rememberedText()
{
    static QString text;
    return text;
}

} // namespace

void setRememberedText(const QString& text)
{
    rememberedText() = text;
}

void clearRememberedText()
{
    rememberedText().clear();
}

bool isRememberedText(const QString& text)
{
    const QString& remembered = rememberedText();
    // An empty text cannot match a cleared memory here; it goes on to the clipboard test.
    if (!remembered.isEmpty() && remembered == text)
        return true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->ownsClipboard())
        return clipboard->text(QClipboard::Clipboard) == text;
    return false;
}

} // namespace Orbel::OrbelUtil
