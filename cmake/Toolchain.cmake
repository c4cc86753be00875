# Language level, warnings, sanitizers, and the tools that make rebuilds quick.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # With a base folder, checkouts in different places share their cached objects.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        "${CCACHE_PROGRAM}")
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold HAVE_MOLD)
if(HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra $<$<BOOL:${TARNWICK_WERROR}>:-Werror>)
add_compile_definitions(QT_DEPRECATED_WARNINGS_SINCE=0x050F00)

# Linked by the program's own libraries. The artwork generators go without, to stay quick.
add_library(tarnwick_sanitizers INTERFACE)
if(TARNWICK_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    target_compile_options(tarnwick_sanitizers INTERFACE ${sanitizers} -fno-omit-frame-pointer)
    target_link_options(tarnwick_sanitizers INTERFACE ${sanitizers})
    set(is_program "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
    target_sources(tarnwick_sanitizers INTERFACE
        "$<${is_program}:${CMAKE_CURRENT_LIST_DIR}/keeplibraries.cpp>")
    target_link_options(tarnwick_sanitizers INTERFACE LINKER:--export-dynamic-symbol=dlclose)
endif()

# Every source, header and form in or below the given folders.
function(tarnwick_find_sources result)
    set(patterns)
    foreach(folder IN LISTS ARGN)
        list(APPEND patterns "${folder}/*.cpp" "${folder}/*.h" "${folder}/*.ui")
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
