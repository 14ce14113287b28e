tavrix_add_bench(game_render_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_render.cpp ${CMAKE_CURRENT_SOURCE_DIR}/AllocationCounter.cpp LIBS tavrix)
target_include_directories(game_render_bench PRIVATE ${CMAKE_SOURCE_DIR}/tavrix ${CMAKE_SOURCE_DIR}/tests/game)
