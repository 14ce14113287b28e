#include "host/CommandLine.h"

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine line;
    if (argc < 2)
        return line;
    line.valid = true;
    line.name = Tavrix::CString(argv[1]);
    if (line.name.endsWith(".mpkg"))
        line.packageArgument = line.name;
    if (argc > 2) {
        // Only exact matches count; anything else, and any third argument, is ignored.
        const Tavrix::CString flag(argv[2]);
        line.record = flag == Tavrix::CString("-record");
        line.play = flag == Tavrix::CString("-play");
    }
    return line;
}
