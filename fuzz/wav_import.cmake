tavrix_add_fuzzer(wav_import SOURCES ${CMAKE_SOURCE_DIR}/fuzz/wav_import.cpp LIBS project env tavrix)
