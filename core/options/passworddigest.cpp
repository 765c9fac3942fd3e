/*
 * Creates and checks the text records that stand in for a password. Making a record derives a
 * digest from the password and a new salt; checking one parses it, derives again with the record's
 * own salt and iteration count, and compares the results. Parsing comes first, so a malformed
 * record never reaches the derivation.
 */
#include "core/options/passworddigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace Orbel::OptionsUI {

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
// Used for new records only. Each record carries its own count, so changing this keeps older
// records valid, but it must not exceed maximumIterations.
constexpr int defaultIterations = 100000;
// A record from a settings file must not make a check run for minutes.
constexpr int maximumIterations = 1000000;
// In bytes, and a multiple of 4 because the salt is filled as 32-bit words: 16 / 4 = 4 words.
constexpr int saltLength = 16;
constexpr int digestLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              digestLength);
}

struct Record
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Fills the record only after every part has passed, so a false return leaves it untouched.
bool parseRecord(const QString& text, Record* record)
{
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != scheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok, 10);
    if (!ok || iterations < 1 || iterations > maximumIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest =
        QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != digestLength)
        return false;
    record->iterations = iterations;
    record->salt = *salt;
    record->digest = *digest;
    return true;
}

// Collects the differing bits of all byte pairs instead of stopping at the first mismatch, so the
// time does not show where the digests differ.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString passwordDigestRecord(const QString& password)
{
    QByteArray salt(saltLength, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), saltLength / 4);
    const QByteArray digest = derive(password, salt, defaultIterations);
    return QStringList{ scheme, QString::number(defaultIterations), QString::fromLatin1(salt.toBase64()),
                        QString::fromLatin1(digest.toBase64()) }
        .join(QLatin1Char('$'));
}

bool isPasswordDigestRecord(const QString& record)
{
    Record parsed;
    return parseRecord(record, &parsed);
}

bool passwordMatchesDigestRecord(const QString& password, const QString& record)
{
    Record parsed;
    if (!parseRecord(record, &parsed))
        return false;
    return equalInConstantTime(derive(password, parsed.salt, parsed.iterations), parsed.digest);
}

} // namespace Orbel::OptionsUI
