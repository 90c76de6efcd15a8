// One walk over the render windows a scene serves, for the readers that touch every window
// (background colour) or need a figure from them (shadow texture size, colour depth).
#pragma once

#include "Tarn/TarnRenderWindowIterator.h"

namespace Tarn {

/// Calls visit with every window the iterator yields, in order; nothing without an iterator.
template <typename Visit>
void VisitRenderWindows(TarnRenderWindowIterator* renderWindows, Visit visit)
{
    if (!renderWindows || !renderWindows->Start())
        return;
    do
    {
        if (Ogre::RenderWindow* window = renderWindows->GetCurrent())
            visit(window);
    } while (renderWindows->MoveNext());
}

} // namespace Tarn
