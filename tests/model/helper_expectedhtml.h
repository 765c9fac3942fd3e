// Committed expected HTML texts of the model tests, one file a case under
// tests/data/model/<folder>/, and the actual texts kept beside the build when
// they differ. tools/check-heading-html.py parses the committed texts with an
// HTML5 parser.
#pragma once

#include <QString>

namespace Orbel::Test {

// The text of tests/data/model/<folder>/<name>.html; a marker naming the file
// when it cannot be read, so that the comparison fails and says why.
QString expectedHtml(const QString& folder, const QString& name);

// Writes the text to <folder>-actual/<name>.html under the current folder (the
// build's test folder) for a look; returns the file's absolute path.
QString keepActualHtml(const QString& folder, const QString& name, const QString& text);

} // namespace Orbel::Test
