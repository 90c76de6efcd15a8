/*
 * Warnings go to the innermost collector alive on the calling thread, or to Ogre's log when there
 * is none. The static calls place a problem at its element and hand it to that collector's Take,
 * which applies the limit and calls the sink. Counted kinds wait in a limited collector until
 * IssueCounted sends them through Take again; the destructor does not pass them on.
 */
#include "Tarn/TarnWarningCollector.h"

#include "Tarn/TarnXmlSource.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <pugixml.hpp>

namespace Tarn {

namespace {

thread_local WarningCollector* activeCollector = nullptr;

} // namespace

WarningCollector::WarningCollector(Sink sink_, Limit limit_)
    : sink(std::move(sink_)), limit(limit_), outer(activeCollector)
{
    // Collectors nest, so they must be destroyed in reverse order, on the thread that made them.
    activeCollector = this;
}

WarningCollector::~WarningCollector()
{
    activeCollector = outer;
}

namespace {

// The location stays empty when no source live on this thread holds the element.
TarnSceneProblem PlacedProblem(pugi::xml_node element, const Ogre::String& description)
{
    TarnSceneProblem problem;
    problem.description = description;
    if (const XmlSource* source = XmlSource::Owning(element))
        problem.location = source->Locate(element);
    return problem;
}

} // namespace

bool WarningCollector::TakesMore()
{
    return !activeCollector || !activeCollector->Full();
}

void WarningCollector::Warn(pugi::xml_node element, const Ogre::String& description)
{
    // Past the limit a warning is not even placed.
    if (!TakesMore())
        return;
    Issue(PlacedProblem(element, description));
}

void WarningCollector::WarnCounted(pugi::xml_node element, const Ogre::String& description,
                                   const Ogre::String& countedAs)
{
    // Made even past the limit, since the count of its kind must still grow.
    TarnSceneProblem problem = PlacedProblem(element, description);
    problem.countedAs = countedAs;
    Issue(std::move(problem));
}

void WarningCollector::IssueCounted()
{
    if (!activeCollector)
        return;
    std::vector<Counted> kinds;
    // Emptied before any sink runs, so a counted warning issued from a sink starts a new list
    // instead of changing the one being walked.
    kinds.swap(activeCollector->counted);
    for (Counted& kind : kinds)
    {
        TarnSceneProblem warning = std::move(kind.first);
        if (kind.count > 1)
            warning.description += " (and " + Ogre::StringConverter::toString(kind.count - 1) + " more " +
                                   warning.countedAs + ")";
        // With the kind still set, a limited collector's Take would count the warning again
        // instead of passing it to the sink.
        warning.countedAs.clear();
        activeCollector->Take(std::move(warning));
    }
}

void WarningCollector::Issue(const TarnSceneProblem& warning)
{
    Issue(TarnSceneProblem(warning));
}

void WarningCollector::Issue(TarnSceneProblem&& warning)
{
    if (activeCollector)
        activeCollector->Take(std::move(warning));
    else if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logWarning(FormatProblem(warning));
}

void WarningCollector::Count(const TarnSceneProblem& warning)
{
    for (Counted& kind : counted)
    {
        if (kind.first.countedAs == warning.countedAs)
        {
            ++kind.count;
            return;
        }
    }
    counted.push_back(Counted{warning, 1});
}

void WarningCollector::Take(TarnSceneProblem warning)
{
    // A collector that keeps its warnings for later keeps counted ones as they are.
    if (limit == LIMITED && !warning.countedAs.empty())
        return Count(warning);
    if (limit == KEEPS_WHAT_A_LOAD_ISSUES)
    {
        // Past the first MAX_WARNINGS + 1 uncounted ones the load's collector keeps none; that
        // last one it replaces by the word that the rest are left out.
        if (warning.countedAs.empty())
        {
            if (Full())
                return;
            ++issued;
        }
        return sink(std::move(warning));
    }
    if (Full())
        return;
    // Warnings 1 to 1000 pass unchanged; the 1001st raises issued to 1001 and becomes the closing
    // notice, after which Full() stops the rest. KEEPS_ALL leaves issued at 0.
    if (limit == LIMITED && ++issued > MAX_WARNINGS)
    {
        warning = TarnSceneProblem();
        warning.description =
            "more than " + Ogre::StringConverter::toString(MAX_WARNINGS) + " warnings; the rest are left out";
    }
    sink(std::move(warning));
}

} // namespace Tarn
