/*
 * Draws a loaded scene into an off-screen render texture, reads the pixels back and writes them as
 * a PNG. The scene's own render textures are updated by a normal frame before the picture is
 * drawn, so that it can show them. The folder check is a separate call, which lets a caller refuse
 * a bad path before doing the costly work.
 */
#include "ScenePicture.h"

#include "ToolEngine.h"

#include <OgreException.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <filesystem>
#include <fstream>

namespace TarnTools {

namespace {

const char* const PICTURE_TEXTURE = "tarnscene.Picture";

/// A render texture of the picture's size that renders only when asked: after the frame that
/// updated the scene's own render textures, which it may show.
Ogre::TexturePtr CreatePictureTexture(const RenderRequest& request)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        PICTURE_TEXTURE, ToolEngine::RESOURCE_GROUP, Ogre::TEX_TYPE_2D, request.width, request.height, 0,
        Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    texture->getBuffer()->getRenderTarget()->setAutoUpdated(false);
    return texture;
}

// The target format has an alpha channel and this one has none, so alpha left by the background or
// by blending cannot make parts of the PNG see-through.
Ogre::Image ReadOpaquePixels(Ogre::RenderTarget& target)
{
    Ogre::Image picture(Ogre::PF_BYTE_RGB, target.getWidth(), target.getHeight());
    target.copyContentsToMemory(picture.getPixelBox(), picture.getPixelBox());
    return picture;
}

void WritePng(Ogre::Image& picture, const std::string& outputFile)
{
    const Ogre::DataStreamPtr png = picture.encode("png");
    const std::string bytes = png->getAsString();
    std::ofstream file(outputFile, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so testing the stream afterwards covers a failed open, write
    // or flush in one place.
    file.close();
    if (!file)
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "Cannot write the picture to " + outputFile,
                    "tarnscene render");
}

} // namespace

void RequireOutputFolder(const std::string& outputFile)
{
    // Made absolute first, because a bare "out.png" has an empty parent path; this way its folder
    // is the current directory.
    const std::filesystem::path folder = std::filesystem::absolute(outputFile).parent_path();
    if (!std::filesystem::is_directory(folder))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                    "Cannot write the picture to " + outputFile + ": no such folder " + folder.string(),
                    "tarnscene render");
}

void WriteScenePicture(ToolEngine& engine, Ogre::Camera* camera, const Ogre::ColourValue& background,
                       const RenderRequest& request)
{
    const Ogre::TexturePtr texture = CreatePictureTexture(request);
    Ogre::RenderTarget& target = *texture->getBuffer()->getRenderTarget();
    Ogre::Viewport* viewport = target.addViewport(camera);
    viewport->setBackgroundColour(background);
    viewport->setOverlaysEnabled(false);
    engine.GetShaderSystem().attach(engine.GetSceneManager(), viewport);

    // Skips the picture's target, whose automatic update is off; the next line draws it.
    Ogre::Root::getSingleton().renderOneFrame();
    target.update();
    Ogre::Image picture = ReadOpaquePixels(target);
    WritePng(picture, request.outputFile);
}

} // namespace TarnTools
