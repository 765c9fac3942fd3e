/*
 * Keeps an image's values in the attribute map inherited from XMLTag, so a missing attribute reads
 * as an empty string. Writing goes through composeTag(), either with that map or with a changed
 * copy of it.
 */
#include "media/markup/imgtag.h"

#include <QDir>
#include <QFileInfo>

namespace Orbel::UIUtil {

namespace {

// A word's position plus one is its code, so reordering the list changes what align() returns and
// what setAlign() stores.
const char* const alignWords[] = { "left", "right", "top", "bottom", "middle" };
constexpr int alignWordCount = int(sizeof(alignWords) / sizeof(alignWords[0]));

} // namespace

ImgTag::ImgTag()
{
    name = QStringLiteral("img");
}

ImgTag::ImgTag(const QString& tagText)
    : ImgTag()
{
    // The name set by the default constructor is replaced by the one parse() reads.
    parse(tagText);
}

ImgTag::ImgTag(const XMLTag& tag)
    : XMLTag(tag)
{
}

ImgTag::~ImgTag() = default;

QString ImgTag::toString() const
{
    return toString(QString());
}

QString ImgTag::toString(const QString& folder) const
{
    if (folder.isEmpty())
        return composeTag(attributes);

    QMap<QString, QString> copy = attributes;
    QString source = src();
    const QString dir = QFileInfo(source).absolutePath();
    if (!dir.isEmpty()) {
        // For "/data/pics/a.png" the directory is "/data/pics"; removing it leaves "/a.png", and
        // the next step drops the slash. A relative "pics/a.png" does not contain its absolute
        // directory and stays whole.
        source.remove(dir);
        if (source.startsWith(QLatin1Char('/')) || source.startsWith(QDir::separator()))
            source.remove(0, 1);
    }
    copy.insert(QStringLiteral("src"), source);
    return composeTag(copy);
}

QString ImgTag::src() const
{
    return attributes.value(QStringLiteral("src"));
}

QString ImgTag::alt() const
{
    return attributes.value(QStringLiteral("alt"));
}

QString ImgTag::title() const
{
    return attributes.value(QStringLiteral("title"));
}

void ImgTag::setSrc(const QString& value)
{
    attributes.insert(QStringLiteral("src"), value);
}

int ImgTag::align() const
{
    const QString word = attributes.value(QStringLiteral("align"));
    for (int i = 0; i < alignWordCount; ++i) {
        if (word == QLatin1String(alignWords[i]))
            return i + 1;
    }
    return 0;
}

void ImgTag::setAlign(int code)
{
    const QString word = code >= 1 && code <= alignWordCount ? QLatin1String(alignWords[code - 1])
                                                              : QString();
    attributes.insert(QStringLiteral("align"), word);
}

} // namespace Orbel::UIUtil
