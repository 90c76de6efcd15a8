// Instanced geometry needs the shader generator, as the viewer provides it: a suite derived from
// this one starts a generator when no one else has, and ends the one it started.
#pragma once

#include <OgreResourceGroupManager.h>
#include <OgreShaderGenerator.h>

#include <gtest/gtest.h>

#include <string>

class ShaderGeneratorSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (Ogre::RTShader::ShaderGenerator::getSingletonPtr())
            return;
        static bool libraryAdded = false;
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        if (!libraryAdded)
        {
            for (const char* folder : {"/RTShaderLib/GLSL", "/ShadowVolume"})
                groups.addResourceLocation(std::string(TARN_OGRE_MEDIA_DIR) + folder, "FileSystem", Ogre::RGN_INTERNAL);
            libraryAdded = true;
        }
        ASSERT_TRUE(Ogre::RTShader::ShaderGenerator::initialize());
        ownsGenerator() = true;
    }

    static void TearDownTestSuite()
    {
        if (ownsGenerator())
            Ogre::RTShader::ShaderGenerator::destroy();
        ownsGenerator() = false;
    }

private:
    static bool& ownsGenerator()
    {
        static bool owns = false;
        return owns;
    }
};
