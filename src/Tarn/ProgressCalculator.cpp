/*
 * Leaves add up their own fractions, and a parent recomputes its value from its children whenever
 * it is asked.
 */
#include "Tarn/ProgressCalculator.h"

#include <OgreMath.h>

namespace Tarn {

ProgressCalculator* ProgressCalculator::AddCalculator(const Ogre::String& childName)
{
    children.push_back(std::make_unique<ProgressCalculator>(childName));
    // Stays valid as the vector grows; this calculator keeps ownership.
    return children.back().get();
}

void ProgressCalculator::SetRange(Ogre::Real range_)
{
    range = range_;
    progress = 0;
}

void ProgressCalculator::Advance(Ogre::Real amount)
{
    if (range <= 0)
        return;
    // With range 200, an amount of 50 adds 0.25.
    progress = Ogre::Math::Clamp<Ogre::Real>(progress + amount / range, 0, 1);
}

Ogre::Real ProgressCalculator::GetProgress()
{
    if (children.empty())
        return progress;
    // Ranges carry no weight here: children at 1 and 0.5 give 0.75.
    const Ogre::Real share = Ogre::Real(1) / Ogre::Real(children.size());
    progress = 0;
    for (const std::unique_ptr<ProgressCalculator>& child : children)
        progress += child->GetProgress() * share;
    return progress;
}

} // namespace Tarn
