/*
 * Routes each warning to the calling thread's innermost collector, or to the engine's log when
 * there is none. Collectors form a stack through their outer pointers, so they must be destroyed
 * in reverse order of construction, on the thread that made them.
 */
#include "Tarn/TarnLoadProblems.h"

#include "Tarn/TarnXmlSource.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <pugixml.hpp>

namespace Tarn {

namespace {

thread_local WarningCollector* activeCollector = nullptr;

} // namespace

Ogre::String FormatProblem(const TarnSceneProblem& problem)
{
    if (!problem.location.IsKnown())
        return problem.description;
    return problem.description + " at " + FormatLocation(problem.location);
}

WarningCollector::WarningCollector(Sink sink_, Limit limit_)
    : sink(std::move(sink_)), limit(limit_), outer(activeCollector)
{
    activeCollector = this;
}

WarningCollector::~WarningCollector()
{
    activeCollector = outer;
}

void WarningCollector::Warn(pugi::xml_node element, const Ogre::String& description)
{
    // Past the limit a warning is not even placed.
    if (activeCollector && activeCollector->Full())
        return;
    TarnSceneProblem problem;
    problem.description = description;
    // An element without an owning source leaves the location unknown, and FormatProblem then
    // gives the description alone.
    if (const XmlSource* source = XmlSource::Owning(element))
        problem.location = source->Locate(element);
    Issue(problem);
}

void WarningCollector::Issue(const TarnSceneProblem& warning)
{
    if (activeCollector)
        activeCollector->Take(warning);
    else if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logWarning(FormatProblem(warning));
}

void WarningCollector::Take(TarnSceneProblem warning)
{
    // Issue does not test the limit itself, so kept warnings passed on through it are stopped
    // here.
    if (Full())
        return;
    // Warning 1001 is replaced by the closing notice, so the sink is called at most 1001 times;
    // after that Full() holds. A KEEPS_ALL collector never counts.
    if (limit == LIMITED && ++issued > MAX_WARNINGS)
        warning = TarnSceneProblem{"more than " + Ogre::StringConverter::toString(MAX_WARNINGS) +
                                       " warnings; the rest are left out",
                                   TarnSceneLocation()};
    sink(warning);
}

} // namespace Tarn
