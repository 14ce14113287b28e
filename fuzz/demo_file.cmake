tavrix_add_fuzzer(demo_file
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/demo_file.cpp ${CMAKE_SOURCE_DIR}/host/Demo.cpp
          ${CMAKE_SOURCE_DIR}/tests/hostio/MemoryFileSystem.cpp
  LIBS env tavrix tavrix_headers SDL2::SDL2)
target_include_directories(replay_demo_file PRIVATE ${CMAKE_SOURCE_DIR}/tests/hostio)
if(TARGET fuzz_demo_file)
  target_include_directories(fuzz_demo_file PRIVATE ${CMAKE_SOURCE_DIR}/tests/hostio)
endif()
