tavrix_add_bench(package_load_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/package_load.cpp LIBS tavrix)
