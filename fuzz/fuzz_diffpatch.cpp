// Patch texts, as the shared text documents replay them on undo and redo:
// reading, writing back and applying to a text.
#include "fuzz/fuzzsupport.h"
#include "platform/diffpatch/diffmatchpatch.h"

using namespace Orbel;

namespace {

const QString baseText = QStringLiteral(
    "<html><body><p>The quick brown fox jumps over the lazy dog.</p>\n"
    "<p>Pack my box with five dozen liquor jugs.</p>\n"
    "<p>The quick brown fox jumps over the lazy dog again.</p></body></html>\n");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DiffPatch::DiffMatchPatch dmp;
    try {
        const auto patches = dmp.patch_fromText(QString::fromUtf8(Fuzz::bytesOf(data, size)));
        (void)dmp.patch_toText(patches);
        (void)dmp.patch_apply(patches, baseText);
    } catch (const DiffPatch::Error&) {
        // A malformed patch text is refused; that is the expected answer.
    }
    return 0;
}
