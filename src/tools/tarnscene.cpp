/*
 * Passes the arguments after the program name to RunTarnScene and returns its result.
 */
#include "ToolMain.h"

int main(int argc, char** argv)
{
    return TarnTools::RunTarnScene(std::vector<std::string>(argv + 1, argv + argc));
}
