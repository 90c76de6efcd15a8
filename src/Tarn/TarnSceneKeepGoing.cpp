// KEEP_GOING: an element that fails (a node, an object, a sky, shadows, a render texture, a
// geometry) is left out, its error kept with its place, and the load goes on, so that a file with
// problems shows all it can and lists every problem.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnCallableView.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreException.h>

#include <pugixml.hpp>

namespace Tarn {

void TarnScene::Impl::ReadOrKeepError(pugi::xml_node element, CallableView read)
{
    if (!(loadOptions & KEEP_GOING))
    {
        read();
        return;
    }
    // The place of a failure is the innermost element an exception left; each kept error starts
    // the search for the next one afresh.
    ElementScope::Reset();
    TarnSceneProblem error;
    try
    {
        read();
        return;
    }
    catch (const Ogre::Exception& exception)
    {
        error.description = exception.getDescription();
    }
    catch (const std::exception& exception)
    {
        error.description = exception.what();
    }
    // Kept only when no element inside was.
    ElementScope::KeepFailure(element);
    error.location = ElementScope::KeptFailure();
    loadErrors.push_back(error);
    ElementScope::Reset();
}

} // namespace Tarn
