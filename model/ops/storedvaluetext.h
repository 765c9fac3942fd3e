#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Orbel::Util {
class VariableDef;
}

namespace Orbel::Document {

// Values inside operation XML (document variables, reference fields) come
// from files: they are read only as the type their declaration promises.

// Longest value text accepted; a value's text takes about three characters
// per byte of its stream form.
inline constexpr qsizetype MaxStoredValueTextLength = qsizetype(4) * 1024 * 1024;

// The value type a declaration promises; an invalid type for a declaration
// without a name or a value type.
QMetaType declaredValueType(const Util::VariableDef& definition);

// Reads a value written by UIUtil::variantToString into value. The text of
// an invalid variant (a value that was not there) reads as one. False, with
// value left as it was, for a text that is too long, damaged or of another
// type than expected.
bool storedValueFromText(const QString& text, QMetaType expected, QVariant* value);

} // namespace Orbel::Document
