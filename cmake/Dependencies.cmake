# Every dependency through an imported target: CMake's own packages where
# Debian ships them, pkg-config elsewhere.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(SDL2 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(DEVIL REQUIRED IMPORTED_TARGET IL)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# SDL2's config file names its target SDL2::SDL2 in recent versions.
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SDL2_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${SDL2_LIBRARIES}")
endif()

# Dear ImGui's SDL2 and OpenGL 3 bindings ship as sources; build them here.
set(IMGUI_BACKENDS_DIR /usr/share/doc/libimgui-dev/examples/backends CACHE PATH
    "Folder holding imgui_impl_sdl.cpp and imgui_impl_opengl3.cpp")
add_library(imgui_backends STATIC
  ${IMGUI_BACKENDS_DIR}/imgui_impl_sdl.cpp
  ${IMGUI_BACKENDS_DIR}/imgui_impl_opengl3.cpp)
find_path(IMGUI_BACKEND_HEADERS imgui_impl_sdl.h PATH_SUFFIXES imgui/backends REQUIRED)
target_include_directories(imgui_backends SYSTEM PUBLIC ${IMGUI_BACKEND_HEADERS})
target_link_libraries(imgui_backends PUBLIC PkgConfig::IMGUI SDL2::SDL2 OpenGL::GL ${CMAKE_DL_LIBS})
