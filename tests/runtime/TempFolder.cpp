/*
 * Creates an empty, uniquely named folder under the system temp directory and deletes it with its
 * contents on destruction.
 */
#include "TempFolder.h"

#include <atomic>
#include <string>
#include <system_error>
#include <unistd.h>

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("tavrix-runtime-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing from a destructor.
    std::filesystem::remove_all(m_path, ignored);
}
