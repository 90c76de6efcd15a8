// libFuzzer target: each input is the XML text of a scene, loaded as the viewer loads its scene
// into a real engine (half of them with KEEP_GOING, so that what follows a failing object is
// reached too). A refused input (an engine exception) is a fine outcome; anything else that
// leaves the load, a crash, an abort, a leak or a hang is a finding.
#include "SceneInputRunner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TarnFuzz::SceneInputRunner::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TarnFuzz::SceneInputRunner::Instance().LoadFuzzInput(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
