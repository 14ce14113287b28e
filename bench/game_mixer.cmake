tavrix_add_bench(game_mixer_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_mixer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/AllocationCounter.cpp LIBS tavrix)
target_include_directories(game_mixer_bench PRIVATE ${CMAKE_SOURCE_DIR}/tavrix)
