// What every bad-input test checks after its case (the engine took no harm and loads a good
// scene as before), and the reading of the inputs' files.
#pragma once

#include "SceneInputRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace TarnBadInput {

/// A scene with a node, an entity, a light and an animation: loads on a sound engine.
const char* const GOOD_SCENE =
    "<scene formatVersion=\"1.0\"><nodes><node name=\"Good\"><position x=\"1\" y=\"2\" z=\"3\"/>"
    "<entity name=\"GoodCube\" meshFile=\"TestCube.mesh\" materialFile=\"Test/Red\"/>"
    "<light name=\"GoodLight\" type=\"point\"/>"
    "<animations><animation name=\"GoodSpin\" length=\"1\"><keyframe time=\"0\"/><keyframe time=\"1\">"
    "<rotation angle=\"1\" axisX=\"0\" axisY=\"1\" axisZ=\"0\"/></keyframe></animation></animations>"
    "</node></nodes></scene>";

inline void ExpectGoodSceneStillLoads()
{
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(GOOD_SCENE);
    EXPECT_TRUE(outcome.loaded) << "a good scene no longer loads: " << outcome.description;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace TarnBadInput
