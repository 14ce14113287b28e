tavrix_add_bench(draw
  SOURCES ${CMAKE_SOURCE_DIR}/bench/draw.cpp ${CMAKE_SOURCE_DIR}/bench/AllocationCounter.cpp
  LIBS render SDL2::SDL2 PkgConfig::GLEW)
