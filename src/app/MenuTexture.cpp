#include "MenuTexture.h"

#include <WebUi.h>

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <cstring>

namespace MenuTexture {

namespace {

// Unlocks on every way out, so that a failing copy cannot leave the texture locked.
class DiscardingLock
{
public:
    explicit DiscardingLock(Ogre::HardwarePixelBuffer& buffer_) : buffer(buffer_)
    {
        buffer.lock(Ogre::HardwareBuffer::HBL_DISCARD);
    }
    ~DiscardingLock() { buffer.unlock(); }
    DiscardingLock(const DiscardingLock&) = delete;
    DiscardingLock& operator=(const DiscardingLock&) = delete;

    const Ogre::PixelBox& box() const { return buffer.getCurrentLock(); }

private:
    Ogre::HardwarePixelBuffer& buffer;
};

// Allocates the storage now rather than at the first upload; no pixel is written.
void allocateStorage(Ogre::Texture& texture)
{
    const Ogre::HardwarePixelBufferSharedPtr buffer = texture.getBuffer(0, 0);
    const DiscardingLock lock(*buffer);
}

} // namespace

Ogre::TexturePtr create(const Ogre::String& name, Ogre::uint width, Ogre::uint height)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, width, height, 0, Ogre::PF_A8R8G8B8,
        Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE, nullptr, false, 0);
    allocateStorage(*texture);
    return texture;
}

void resize(Ogre::Texture& texture, Ogre::uint width, Ogre::uint height)
{
    if (texture.getWidth() == width && texture.getHeight() == height)
        return;
    texture.freeInternalResources();
    texture.setWidth(width);
    texture.setHeight(height);
    texture.createInternalResources();
    // Transparent until the page's first frame of the new size arrives.
    const Ogre::HardwarePixelBufferSharedPtr buffer = texture.getBuffer(0, 0);
    const DiscardingLock lock(*buffer);
    const Ogre::PixelBox& box = lock.box();
    std::memset(box.data, 0, box.getConsecutiveSize());
}

Ogre::MaterialPtr createMaterial(const Ogre::String& name, const Ogre::TexturePtr& texture)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // The view's colours are already multiplied by alpha; the usual alpha blend would darken
    // every half-transparent edge a second time.
    pass->setSceneBlending(Ogre::SBF_ONE, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    unit->setTexture(texture);
    unit->setTextureCoordSet(0);
    // Point sampling: each texel lands on exactly one screen pixel.
    unit->setTextureFiltering(Ogre::TFO_NONE);
    return material;
}

bool upload(WebUi::WebView& view, Ogre::Texture& texture)
{
    if (!view.isDirty())
        return false;
    const Ogre::HardwarePixelBufferSharedPtr buffer = texture.getBuffer(0, 0);
    DiscardingLock lock(*buffer);
    const Ogre::PixelBox& box = lock.box();
    // The granted format may differ from the requested one; the bytes go over unchanged.
    const int bytesPerPixel = static_cast<int>(Ogre::PixelUtil::getNumElemBytes(box.format));
    const int rowSpan = static_cast<int>(box.rowPitch) * bytesPerPixel;
    view.render(box.data, rowSpan, bytesPerPixel);
    return true;
}

} // namespace MenuTexture
