#pragma once

#include "runtime/CString.h"

#include <cstdint>

// One asset entry of a project: its name in the section, its file relative to
// the project folder, and the section's asset type.
struct CProjectAsset {
    Tavrix::CString name;
    Tavrix::CString file;
    int32_t type = 0;
};
