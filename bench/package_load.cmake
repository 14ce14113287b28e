# Reads through the runtime tests' stdio file system and temporary folder.
tavrix_add_bench(package_load_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/package_load.cpp
          ${CMAKE_SOURCE_DIR}/tests/runtime/TestFileSystem.cpp
          ${CMAKE_SOURCE_DIR}/tests/runtime/TestLogger.cpp
          ${CMAKE_SOURCE_DIR}/tests/runtime/TempFolder.cpp
  LIBS tavrix)
target_include_directories(package_load_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/runtime)
