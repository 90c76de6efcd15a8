// The material scheme the scene's viewports draw with.
#pragma once

#include <OgrePrerequisites.h>

namespace Tarn {

/// On a render system without fixed function, plain materials have no technique of the engine's
/// default scheme that it can draw: the scene is drawn with the shader generator's scheme when
/// the generator runs. Elsewhere the engine's default scheme.
const Ogre::String& SceneDrawnScheme();

} // namespace Tarn
