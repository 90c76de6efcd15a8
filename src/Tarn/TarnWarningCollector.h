// Where the readers' warnings go: the collector of the load (or of a piece read ahead) that runs
// on this thread.
#pragma once

#include "Tarn/TarnLoadProblems.h"
#include "Tarn/TarnXmlForward.h"

#include <functional>
#include <vector>

namespace Tarn {

/// Receives the warnings issued on this thread for as long as it lives, so that the value readers
/// shared by scenes and models can warn without knowing who loads. Without a collector a warning
/// goes to the engine's log.
class WarningCollector
{
public:
    /// Takes the warning over: a load keeps a thousand of them, each with its place.
    typedef std::function<void(TarnSceneProblem&&)> Sink;

    /// A file can hold a warning in every element; past this many, one more warning says that the
    /// rest are left out, and they cost nothing.
    static const size_t MAX_WARNINGS = 1000;

    enum Limit
    {
        /// The collector of a load: at most MAX_WARNINGS reach the sink.
        LIMITED,
        /// A collector that keeps warnings to issue them again later, through a limited one.
        KEEPS_ALL,
        /// The same for warnings that a limited collector will meet before any others of its own
        /// (a piece of a file read ahead): past the first MAX_WARNINGS + 1 uncounted ones, that
        /// collector would leave them out, so they are not even placed.
        KEEPS_WHAT_A_LOAD_ISSUES
    };

    explicit WarningCollector(Sink sink, Limit limit = LIMITED);
    ~WarningCollector();
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    /// Issues one warning placed at the element.
    static void Warn(pugi::xml_node element, const Ogre::String& description);
    /// False once the active collector takes no more uncounted warnings: a caller with many to
    /// give need not even write them.
    static bool TakesMore();
    /// Issues one warning of a kind that is counted (see TarnSceneProblem::countedAs): a load's
    /// collector keeps the first of the kind and counts the rest until IssueCounted.
    static void WarnCounted(pugi::xml_node element, const Ogre::String& description, const Ogre::String& countedAs);
    /// Issues a warning kept earlier, place and all.
    static void Issue(const TarnSceneProblem& warning);
    static void Issue(TarnSceneProblem&& warning);
    /// Passes on the first warning of each counted kind the active load's collector kept, with
    /// the number of the others, and starts counting afresh.
    static void IssueCounted();

private:
    struct Counted
    {
        TarnSceneProblem first;
        size_t count;
    };

    bool Full() const { return limit != KEEPS_ALL && issued > MAX_WARNINGS; }
    void Take(TarnSceneProblem warning);
    void Count(const TarnSceneProblem& warning);

    Sink sink;
    Limit limit;
    WarningCollector* outer;
    size_t issued = 0;
    std::vector<Counted> counted;
};

} // namespace Tarn
