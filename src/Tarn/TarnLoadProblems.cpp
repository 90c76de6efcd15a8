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

WarningCollector::WarningCollector(Sink sink_) : sink(std::move(sink_)), outer(activeCollector)
{
    activeCollector = this;
}

WarningCollector::~WarningCollector()
{
    activeCollector = outer;
}

void WarningCollector::Warn(pugi::xml_node element, const Ogre::String& description)
{
    if (activeCollector && activeCollector->issued > MAX_WARNINGS)
        return;
    TarnSceneProblem problem;
    problem.description = description;
    if (activeCollector && ++activeCollector->issued > MAX_WARNINGS)
        problem.description = "more than " + Ogre::StringConverter::toString(MAX_WARNINGS) +
                              " warnings; the rest are left out";
    else if (const XmlSource* source = XmlSource::Owning(element))
        problem.location = source->Locate(element);
    if (activeCollector)
        activeCollector->sink(problem);
    else if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logWarning(FormatProblem(problem));
}

} // namespace Tarn
