// One picture of a loaded scene, drawn into a render texture of its own (nothing on the screen)
// and written as PNG.
#pragma once

#include "ToolCommandLine.h"

#include <OgrePrerequisites.h>

#include <string>

namespace TarnTools {

class ToolEngine;

/// Refuses an output path whose folder does not exist, naming both; Ogre::FileNotFoundException.
void RequireOutputFolder(const std::string& outputFile);

/// Draws a frame of the engine's scene through the camera at the request's size, with the
/// background colour given, and writes it to the request's output file. Engine errors pass
/// through; a file that cannot be written is an Ogre exception naming it.
void WriteScenePicture(ToolEngine& engine, Ogre::Camera* camera, const Ogre::ColourValue& background,
                       const RenderRequest& request);

} // namespace TarnTools
