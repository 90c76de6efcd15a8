// Shared by the unit tests: one engine root without a render system for the whole process
// (OGRE allows one root per process), XML text parsing, and a check of an engine exception.
#pragma once

#include <OgreException.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace UnitTest {

/// A fresh scene manager on the shared root; the previous one is destroyed.
Ogre::SceneManager* FreshSceneManager();

/// Parses the text into the document and returns its first element; fails the test on a parse error.
pugi::xml_node ParseElement(pugi::xml_document& document, const char* text,
                            unsigned int options = pugi::parse_default);

/// Runs the call and expects exactly this engine exception, with this description and source.
template <typename ExpectedException, typename Call>
void ExpectOgreException(Call call, const std::string& description, const std::string& source)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception; expected \"" << description << "\"";
    }
    catch (const ExpectedException& exception)
    {
        EXPECT_EQ(exception.getDescription(), description);
        EXPECT_EQ(exception.getSource(), source);
    }
}

} // namespace UnitTest
