// The layer's own notes: refused loads, pages that did not load, script errors and a dead page
// process, written to a file and handed to a sink, only when asked for.
#pragma once

#include <fstream>
#include <functional>
#include <string>

namespace WebUi {

class WebUiLog {
public:
    enum Level { NONE = 0, ERRORS = 1, REFUSALS = 2 };

    WebUiLog(const std::string& path, int level);

    using Sink = std::function<void(Level, const std::string& line)>;

    void error(const std::string& message) { write(ERRORS, "error: " + message); }
    void refusal(const std::string& message) { write(REFUSALS, "refused: " + message); }
    // Receives every line the file gets, also without a file; an empty sink receives none.
    void setSink(Sink receiver) { sink = std::move(receiver); }

private:
    void write(Level needed, const std::string& line);

    std::string path;
    int level;
    std::ofstream file;
    Sink sink;
};

} // namespace WebUi
