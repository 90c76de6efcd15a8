// Progress of a load, as a tree of calculators whose leaves are advanced by the readers.
#pragma once

#include <OgreCommon.h>

#include <memory>
#include <vector>

namespace Tarn {

class ProgressCalculator
{
public:
    explicit ProgressCalculator(const Ogre::String& name_ = Ogre::BLANKSTRING) : name(name_) {}
    virtual ~ProgressCalculator() = default;

    ProgressCalculator* AddCalculator(const Ogre::String& childName);
    /// Sets the range and restarts the progress at 0.
    void SetRange(Ogre::Real range_);
    /// Moves by amount / range, clamped to [0, 1]; nothing while the range is not positive.
    void Advance(Ogre::Real amount);
    /// A leaf's own progress, or the children's average.
    Ogre::Real GetProgress();

    const Ogre::String& GetName() const { return name; }

private:
    Ogre::String name;
    Ogre::Real progress = 0;
    Ogre::Real range = 0;
    std::vector<std::unique_ptr<ProgressCalculator>> children;
};

} // namespace Tarn
