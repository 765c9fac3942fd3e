#pragma once

#include "core/util/versionid.h"

#include <QCoreApplication>

class QByteArray;
class QDomDocument;
class QIODevice;

namespace Orbel::Persistence {

// Finds the format version of a native document before it is loaded: one
// SAX pass over the whole input keeps the "version" of the element "Orbel"
// (the last one when several carry it) and, since the pass runs to the end,
// also proves the file well-formed. External entities are never fetched.
class XMLDocVersionReader
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::Persistence::XMLDocVersionReader)

public:
    XMLDocVersionReader();
    virtual ~XMLDocVersionReader();

    // Reads the device from its current position to its end, which is where
    // it is left. The version stays 0.0.0 for well-formed XML without one.
    // Throws Util::Exception "Failed to parse file." with the line, column
    // and text of the first fatal error below it; also for no device.
    void read(QIODevice* device);

    // The version read() finds, from a document already parsed: for a
    // well-formed file without malformed UTF-8 (which the parser would
    // pass with replacement characters) the two agree.
    static Util::VersionId versionOf(const QDomDocument& document);
    // Whether the bytes are meant as UTF-8 and hold a sequence that is not
    // well-formed UTF-8, which read() refuses.
    static bool hasMalformedUtf8(const QByteArray& bytes);
    // Whether the bytes are meant as UTF-8: no byte-order mark or zero bytes
    // of a wider encoding, and no other encoding declared.
    static bool declaresUtf8(const QByteArray& bytes);

    Util::VersionId version;
};

} // namespace Orbel::Persistence
