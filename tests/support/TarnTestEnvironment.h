// The engine shared by the loader tests of one process: OGRE allows one root per process, so
// every test gets a fresh scene manager on the same root and window.
#pragma once

#include "Tarn/TarnScene.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TarnTest {

/// Name of the resource group that holds tests/data and the engine-made test meshes.
extern const char* const TEST_GROUP;
/// A mesh of one unit cube with one submesh ("TestCube.mesh").
extern const char* const CUBE_MESH;
/// A cube with a skeleton of two bones, "Root" and "Arm" ("TestBoned.mesh").
extern const char* const BONED_MESH;

class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    static Ogre::Root* Root();
    static Ogre::RenderWindow* Window();
};

/// Destroys the scene manager of the previous call and makes a new generic one, shown in the
/// window's single viewport through a camera named "TestCamera".
Ogre::SceneManager* FreshSceneManager();

/// A scene object together with the scene manager it loaded into.
struct LoadedScene
{
    std::unique_ptr<Tarn::TarnScene> scene;
    Ogre::SceneManager* sceneManager = nullptr;
};

/// Loads XML text (XML_TEXT_INPUT is added to the options) into a fresh scene manager, in the
/// test group, with the test window as the only render window.
LoadedScene LoadSceneText(const std::string& xml, Ogre::uint32 options = 0,
                          Tarn::TarnSceneLoadCallback* callback = nullptr);

/// The same into a scene object the caller made (for prefixes or a second load).
void LoadSceneTextInto(Tarn::TarnScene& scene, Ogre::SceneManager* sceneManager, const std::string& xml,
                       Ogre::uint32 options = 0, Tarn::TarnSceneLoadCallback* callback = nullptr);

/// Wraps a fragment in a scene element: "<scene formatVersion=\"1.0\">" + body + "</scene>".
std::string SceneXml(const std::string& body);

/// Read-ahead settings that cut a scene as finely as it can be cut: every child of "nodes" a
/// piece, read ahead however small the file.
const Tarn::TarnScene::ReadAheadSettings& SmallestReadAheadPieces();

/// Path of a file in tests/data.
std::string TestDataPath(const std::string& name);

} // namespace TarnTest
