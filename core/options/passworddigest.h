#pragma once

#include <QString>

// Salted PBKDF2 digests of access passwords, so that a settings file never
// holds the password itself. A digest record reads
// "pbkdf2-sha256$<iterations>$<salt>$<digest>", salt and digest in Base64.
namespace Orbel::OptionsUI {

// A new record with a fresh random salt.
QString passwordDigestRecord(const QString& password);
// True when the text has the record form with sane numbers.
bool isPasswordDigestRecord(const QString& record);
// False for a text that is no record. The digests are compared in constant
// time.
bool passwordMatchesDigestRecord(const QString& password, const QString& record);

} // namespace Orbel::OptionsUI
