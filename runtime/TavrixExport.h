#pragma once

// Symbols of the runtime library that the host links against.
#if defined(_WIN32)
#if defined(TAVRIX_BUILDING)
#define TAVRIX_API __declspec(dllexport)
#else
#define TAVRIX_API __declspec(dllimport)
#endif
#else
#define TAVRIX_API __attribute__((visibility("default")))
#endif
