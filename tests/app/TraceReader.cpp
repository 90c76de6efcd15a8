/*
 * Turns a text trace that may still be growing into frames, page scripts and note counts. Each
 * reader opens the file afresh and goes through it from the start, so nothing is remembered
 * between calls and a file that cannot be opened gives an empty result. A final line without its
 * newline is left out until a later call finds it finished.
 */
#include "TraceReader.h"

#include <cstdio>
#include <fstream>

namespace TraceReader {

namespace {

std::optional<Frame> parse(const std::string& line)
{
    Frame frame;
    int enabled = 0;
    int forward = 0;
    int shown = 0;
    // Room for the 31 characters that %31s may store and the ending NUL.
    char status[32] = {};
    const int fields = std::sscanf(
        line.c_str(),
        "frame=%lu seconds=%lf anim=%lf enabled=%d forward=%d status=%31s menu=%lu menuShown=%d "
        "distance=%lf camera=%lf,%lf,%lf mouseArea=%dx%d centre=%lf,%lf,%lf",
        &frame.frame, &frame.seconds, &frame.anim, &enabled, &forward, status, &frame.menuUploads,
        &shown, &frame.distance, &frame.cameraX, &frame.cameraY, &frame.cameraZ, &frame.mouseWidth,
        &frame.mouseHeight, &frame.centreX, &frame.centreY, &frame.centreZ);
    // Matching stops at the first mismatch, so a "page ..." line yields 0 fields and a status with
    // a space in it yields 6; both are rejected.
    if (fields != 17)
        return std::nullopt;
    frame.enabled = enabled != 0;
    frame.forward = forward != 0;
    frame.status = status;
    frame.menuShown = shown != 0;
    return frame;
}

} // namespace

std::vector<Frame> readAll(const std::string& file)
{
    std::ifstream input(file);
    std::vector<Frame> frames;
    for (std::string line; std::getline(input, line);)
    {
        // The last piece without its newline is a line still being written.
        if (input.eof())
            break;
        if (const auto frame = parse(line))
            frames.push_back(*frame);
    }
    return frames;
}

std::vector<std::string> pageCalls(const std::string& file)
{
    static const std::string prefix = "page ";
    std::ifstream input(file);
    std::vector<std::string> calls;
    for (std::string line; std::getline(input, line);)
        if (!input.eof() && line.compare(0, prefix.size(), prefix) == 0)
            calls.push_back(line.substr(prefix.size()));
    return calls;
}

size_t notes(const std::string& file, const std::string& note)
{
    std::ifstream input(file);
    size_t count = 0;
    for (std::string line; std::getline(input, line);)
        if (!input.eof() && line == note)
            ++count;
    return count;
}

// Lines of other kinds after the newest frame do not hide it, because readAll has already dropped
// them.
std::optional<Frame> last(const std::string& file)
{
    const std::vector<Frame> frames = readAll(file);
    if (frames.empty())
        return std::nullopt;
    return frames.back();
}

} // namespace TraceReader
