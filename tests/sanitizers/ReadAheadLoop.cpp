// Loads large generated scenes again and again while they are read ahead on worker threads, for
// ThreadSanitizer: every file in several piece sizes, with and without KEEP_GOING, whole and
// failing half-way (its second half names a mesh nobody has), each outcome compared with the
// same file read on the loading thread alone. Prints one line per load and exits 1 on any
// difference, or when a file was not read ahead at all.
//
//   tarn_read_ahead_loop WORK_DIR PIECES[,PIECES...] SCENE...
#include "SceneInputRunner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const MESHES[] = {"BenchCube.mesh", "BenchPyramid.mesh", "BenchCylinder.mesh", "BenchPlate.mesh"};
/// Made by the test engine, so that the first half of a file loads.
const char* const KNOWN_MESH = "TestCube.mesh";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

/// The generator's mesh names before `end` replaced by one the engine has.
std::string WithKnownMeshesUpTo(std::string text, size_t end)
{
    for (const char* mesh : MESHES)
    {
        const std::string name = mesh;
        for (size_t at = text.find(name); at != std::string::npos && at < end; at = text.find(name, at))
        {
            text.replace(at, name.size(), KNOWN_MESH);
            end -= name.size() - std::string(KNOWN_MESH).size();
        }
    }
    return text;
}

std::vector<size_t> ParsePieces(const std::string& list)
{
    std::vector<size_t> pieces;
    std::istringstream in(list);
    for (std::string word; std::getline(in, word, ',');)
        pieces.push_back(std::stoul(word));
    return pieces;
}

bool Same(const TarnFuzz::LoadOutcome& a, const TarnFuzz::LoadOutcome& b)
{
    return a.loaded == b.loaded && a.typeName == b.typeName && a.description == b.description &&
           a.source == b.source && a.location == b.location && a.warnings == b.warnings && a.errors == b.errors;
}

std::string Describe(const TarnFuzz::LoadOutcome& outcome)
{
    std::ostringstream text;
    text << (outcome.loaded ? "loaded" : "refused: " + outcome.description + " at " + outcome.location) << ", "
         << outcome.errors.size() << " errors kept, " << outcome.warnings.size() << " warnings";
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: tarn_read_ahead_loop WORK_DIR PIECES[,PIECES...] SCENE...\n";
        return 2;
    }
    try
    {
        const std::string workDir = argv[1];
        const std::vector<size_t> pieceCounts = ParsePieces(argv[2]);
        TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();
        int differences = 0;
        for (int i = 3; i < argc; ++i)
        {
            const std::string original = ReadFile(argv[i]);
            const std::string base = workDir + "/" + std::to_string(i - 2);
            struct Variant
            {
                std::string path;
                std::string text;
                /// A whole file that fails on one thread too compares nothing but two failures.
                bool loads;
            };
            const std::vector<Variant> variants = {
                {base + "_whole.scene", WithKnownMeshesUpTo(original, original.size()), true},
                {base + "_failing.scene", WithKnownMeshesUpTo(original, original.size() / 2), false}};
            for (const auto& [path, text, loads] : variants)
            {
                WriteFile(path, text);
                for (const Ogre::uint32 options : {Ogre::uint32(0), Ogre::uint32(Tarn::TarnScene::KEEP_GOING)})
                {
                    const char* const optionName = options ? "KEEP_GOING" : "stop at the first error";
                    Tarn::TarnScene::ReadAheadSettings oneThread;
                    oneThread.threads = 0;
                    TarnFuzz::LoadRequest request;
                    request.extraOptions = options;
                    request.readAhead = &oneThread;
                    const TarnFuzz::LoadOutcome expected = runner.LoadFile(path, request);
                    std::cout << path << " (" << text.size() << " bytes, " << optionName
                              << ") on one thread: " << Describe(expected) << std::endl;
                    if (loads && !expected.loaded)
                    {
                        std::cout << "  DIFFERENT: the whole file does not load on one thread" << std::endl;
                        ++differences;
                    }
                    for (const size_t pieces : pieceCounts)
                    {
                        Tarn::TarnScene::ReadAheadSettings settings;
                        settings.threads = 4;
                        settings.minimumFileBytes = 0;
                        settings.pieceBytes = text.size() / pieces;
                        request.readAhead = &settings;
                        const TarnFuzz::LoadOutcome outcome = runner.LoadFile(path, request);
                        const bool same = Same(outcome, expected) && outcome.readAheadPieces > 1;
                        std::cout << "  " << pieces << " pieces asked, " << outcome.readAheadPieces
                                  << " read: " << (same ? "same" : "DIFFERENT: " + Describe(outcome)) << std::endl;
                        differences += same ? 0 : 1;
                    }
                }
                std::remove(path.c_str());
            }
        }
        std::cout << (differences ? std::to_string(differences) + " load(s) differed" : "every load the same")
                  << std::endl;
        return differences ? 1 : 0;
    }
    catch (const std::exception& exception)
    {
        std::cerr << "tarn_read_ahead_loop: " << exception.what() << "\n";
        return 1;
    }
}
