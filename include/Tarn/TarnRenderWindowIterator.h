// Walks the render windows a scene serves (background colour, shadow texture size, colour depth).
#pragma once

#include <OgrePrerequisites.h>

namespace Tarn {

class TarnRenderWindowIterator
{
public:
    virtual ~TarnRenderWindowIterator() = default;
    /// True when there is a first window; it becomes current.
    virtual bool Start() = 0;
    /// The current window, or null.
    virtual Ogre::RenderWindow* GetCurrent() = 0;
    /// Makes the next window current; false when there is none.
    virtual bool MoveNext() = 0;
};

/// The iterator over exactly one window (or none, when the window is null).
class TarnOneRenderWindow : public TarnRenderWindowIterator
{
public:
    explicit TarnOneRenderWindow(Ogre::RenderWindow* renderWindow_) : renderWindow(renderWindow_) {}

    bool Start() override
    {
        pending = renderWindow != nullptr;
        return pending;
    }
    Ogre::RenderWindow* GetCurrent() override
    {
        if (!pending)
            return nullptr;
        pending = false;
        return renderWindow;
    }
    bool MoveNext() override
    {
        pending = false;
        return false;
    }

private:
    Ogre::RenderWindow* renderWindow;
    bool pending = false;
};

} // namespace Tarn
