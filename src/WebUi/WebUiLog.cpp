#include "WebUiLog.h"

namespace WebUi {

WebUiLog::WebUiLog(const std::string& path, int level) : path(path), level(level) {}

void WebUiLog::write(Level needed, const std::string& line) {
    if (level < needed)
        return;
    if (sink)
        sink(needed, line);
    if (path.empty())
        return;
    // Opened on first use, so a core that never refuses anything leaves no file behind.
    if (!file.is_open())
        file.open(path, std::ios::app);
    file << "WebUi " << line << '\n';
    file.flush();
}

} // namespace WebUi
