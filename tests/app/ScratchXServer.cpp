#include "ScratchXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int startTimeoutMs = 20000;

[[noreturn]] void execServer(int displayFd, const std::string& screen)
{
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0)
    {
        dup2(quiet, 1);
        dup2(quiet, 2);
    }
    const std::string fd = std::to_string(displayFd);
    // -noreset: the test's clients come and go, and one connecting while the server resets after
    // the last one left would be turned away.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
}

// Xvfb writes its display number and a line end to the descriptor once it takes clients.
std::string readDisplayNumber(int fd)
{
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, startTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return c == '\n' ? number : "";
}

} // namespace

ScratchXServer::ScratchXServer(unsigned width, unsigned height) : screenWidth(width), screenHeight(height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    server = fork();
    if (server < 0)
        throw std::runtime_error("fork failed");
    if (server == 0)
    {
        close(pipeFds[0]);
        execServer(pipeFds[1], std::to_string(width) + "x" + std::to_string(height) + "x24");
    }
    close(pipeFds[1]);
    const std::string number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty())
    {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    if (const char* display = std::getenv("DISPLAY"))
        previousDisplay = display;
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

ScratchXServer::~ScratchXServer()
{
    if (previousDisplay.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}
