#pragma once

#include "runtime/CString.h"

// What the command line asks for.
struct CommandLine {
    bool valid = false;              // a first argument was given
    Tavrix::CString name;            // the first argument
    Tavrix::CString packageArgument; // the first argument when it names a package
    bool record = false;
    bool play = false;

    static CommandLine parse(int argc, char** argv);
};
