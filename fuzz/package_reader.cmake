tavrix_add_fuzzer(package_reader
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/package_reader.cpp
  LIBS tavrix)
