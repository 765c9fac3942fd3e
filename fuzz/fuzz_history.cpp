// Stored undo histories, as a document keeps them: every operation element
// read into a document's undo stack, then undone and redone. The document the
// entry builds has fixed ids (tests/model/helper_historyfuzz.h), which the
// seeds and the dictionary name, so that the operations find their nodes.
#include "fuzz/fuzzsupport.h"
#include "tests/model/helper_historyfuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The document and its nodes need the GUI application; the entry makes
    // the document registry itself.
    Orbel::Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Orbel::Test::readHistoryFromBytes(data, size);
}
