// The layer's own notes: refused loads and a dead page process, written only when asked for.
#pragma once

#include <fstream>
#include <string>

namespace WebUi {

class WebUiLog {
public:
    enum Level { NONE = 0, ERRORS = 1, REFUSALS = 2 };

    WebUiLog(const std::string& path, int level);

    void error(const std::string& message) { write(ERRORS, "error: " + message); }
    void refusal(const std::string& message) { write(REFUSALS, "refused: " + message); }

private:
    void write(Level needed, const std::string& line);

    std::string path;
    int level;
    std::ofstream file;
};

} // namespace WebUi
