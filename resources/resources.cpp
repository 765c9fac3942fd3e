// The artwork itself is compiled in by qt_add_resources; this unit only gives
// the library a body.
namespace Orbel::Resources {
int artworkLibraryAnchor = 0;
}
