// The texture that shows the web view's pixels, and the copy into it.
#pragma once

#include <OgreMaterial.h>
#include <OgreTexture.h>

namespace WebUi {
class WebView;
}

namespace MenuTexture {

/// A dynamic, write-only, discardable B, G, R, A texture of the given size in the default group.
/// Its content stays undefined until the first upload.
Ogre::TexturePtr create(const Ogre::String& name, Ogre::uint width, Ogre::uint height);

/// Gives the texture a new size in place, so that the material showing it needs no change. It is
/// fully transparent until the next upload.
void resize(Ogre::Texture& texture, Ogre::uint width, Ogre::uint height);

/// A material that shows the texture texel for texel and blends it as premultiplied alpha, the
/// form the web view delivers.
Ogre::MaterialPtr createMaterial(const Ogre::String& name, const Ogre::TexturePtr& texture);

/// Copies the view's waiting frame into the texture as it is (no channel swap, no alpha change).
/// Returns false, touching nothing, when the view has no new frame.
bool upload(WebUi::WebView& view, Ogre::Texture& texture);

} // namespace MenuTexture
