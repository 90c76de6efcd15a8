// A three-part version as written in scene files ("1.7.2").
#pragma once

#include <OgrePrerequisites.h>

namespace Tarn {

class Version
{
public:
    Version() = default;
    Version(int major, int minor, int patch) : components{major, minor, patch} {}
    /// Pieces are split at '.', read as integers (0 when not a number); at most three count.
    explicit Version(const Ogre::String& text);

    int Major() const { return components[0]; }
    int Minor() const { return components[1]; }
    int Patch() const { return components[2]; }

    /// The components up to the last non-zero one, joined with '.'; "0" when all are 0.
    Ogre::String ToString() const;
    /// major * 10000 + minor * 100 + patch, in 64 bits: a file may write any int as a component.
    long long ToInt() const;
    /// The difference of the two ordering values.
    long long Compare(const Version& other) const { return ToInt() - other.ToInt(); }

    /// The engine version this build runs on.
    static Version Engine();

private:
    int components[3] = {0, 0, 0};
};

} // namespace Tarn
