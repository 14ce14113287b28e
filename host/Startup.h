#pragma once

// The tool's main function: command line, start-up, the main loop and
// shutdown. Returns the process exit code.
int runTool(int argc, char** argv);
