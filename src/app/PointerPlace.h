// Where the X pointer is on the screen, to put it back there.
#pragma once

namespace Ogre {
class RenderWindow;
}

class PointerPlace
{
public:
    /// The pointer's place now on the screen of the window.
    static PointerPlace of(Ogre::RenderWindow& window);

    /// Moves the pointer back to that place; nothing when it was not known.
    void restore() const;

private:
    void* display = nullptr;
    unsigned long root = 0;
    int x = 0;
    int y = 0;
};
