tavrix_add_fuzzer(project_file SOURCES ${CMAKE_SOURCE_DIR}/fuzz/project_file.cpp LIBS project env tavrix)
