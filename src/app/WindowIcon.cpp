#include "WindowIcon.h"

#include <OgreImage.h>
#include <OgreRoot.h>

namespace OgreBites {

namespace {

// The sizes a task bar, a title bar and a window switcher pick from; the larger pictures of
// media/icons are for the desktop's icon theme.
constexpr unsigned windowIconSizes[] = {16, 32, 48, 64, 128};

void appendPicture(const Ogre::Image& picture, std::vector<unsigned long>& data)
{
    data.push_back(picture.getWidth());
    data.push_back(picture.getHeight());
    for (size_t y = 0; y < picture.getHeight(); ++y)
        for (size_t x = 0; x < picture.getWidth(); ++x)
            data.push_back(picture.getColourAt(x, y, 0).getAsARGB());
}

} // namespace

std::vector<unsigned long> readWindowIcon(const std::string& iconFolder)
{
    std::vector<unsigned long> data;
    for (unsigned size : windowIconSizes)
    {
        Ogre::Image picture;
        picture.load(Ogre::Root::openFileStream(iconFolder + "/tarnvale-" + std::to_string(size) + ".png"), "png");
        appendPicture(picture, data);
    }
    return data;
}

} // namespace OgreBites
