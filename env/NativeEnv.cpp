/*
 * Builds both services at construction; the destructor's resets make their release order explicit.
 */
#include "env/NativeEnv.h"

NativeEnv::NativeEnv() : m_fileSystem(std::make_shared<FileSystem>()), m_logger(std::make_shared<Logger>()) {}

NativeEnv::~NativeEnv() {
    m_logger.reset();
    m_fileSystem.reset();
}
