#pragma once

class QString;

namespace Orbel::Util {

// The number of words in a plain text, in any script: the text is split at
// Unicode word boundaries and every piece that holds a letter or a digit is
// one word. So "naïve" and "don't" are one word each, Cyrillic, Greek or
// Arabic words count as they are spaced, and each Chinese character counts
// as a word of its own. Idea titles, captions and body texts are all counted
// with this one function.
int countWords(const QString& text);

} // namespace Orbel::Util
