tavrix_add_bench(bench_compile SOURCES ${CMAKE_SOURCE_DIR}/bench/compile.cpp
  LIBS project env tavrix PkgConfig::DEVIL SDL2::SDL2)
