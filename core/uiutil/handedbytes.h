// Bytes the maker of a native XML text hands to the reader of that text on
// the same thread, in place of z64 payloads: the merge of a zipped
// document's parts takes pictures and held files from entries of their own,
// and would otherwise compress them and write them as Base64 only for the
// reader to undo both.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace Orbel::UIUtil {

class HandedBytes
{
public:
    HandedBytes();
    HandedBytes(const HandedBytes&) = delete;
    HandedBytes& operator=(const HandedBytes&) = delete;

    // The text that stands for the bytes in the XML. It holds a random key
    // of this hand-over, so no text from a file can name bytes it holds.
    QString add(QByteArray bytes);
    qsizetype count() const { return m_bytes.size(); }

    // While a scope lives, compressedBase64ToByteArray on this thread answers
    // the bytes for the texts its hand-over gave.
    class Scope
    {
    public:
        explicit Scope(const HandedBytes* handed);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const HandedBytes* m_previous;
    };

    // The bytes a text of the current scope's hand-over stands for; nothing
    // for any other text or without a scope.
    static std::optional<QByteArray> lookUp(QStringView text);

private:
    QString m_prefix;
    QList<QByteArray> m_bytes;
};

} // namespace Orbel::UIUtil
