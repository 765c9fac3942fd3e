/*
 * Gives the presentation interface's virtual destructor its single out-of-line definition.
 */
#include "windows/presentation/presentationview.h"

namespace Orbel::PresentationMan {

PresentationView::~PresentationView() = default;

} // namespace Orbel::PresentationMan
