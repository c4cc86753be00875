# Turning folders into built-in resources, and into data beside the program.

# Compiles every file below `folder` into an object file whose path is appended to `result`.
# A file's resource path is ":/" and its path below the folder. The folder is listed at build
# time, after the remaining arguments (files or targets) are up to date, so it may be generated.
function(tarnwick_compile_resources result name folder)
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc")
    set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteQrc.cmake")
    add_custom_command(OUTPUT "${qrc}"
        COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DQRC=${qrc}" -P "${script}"
        DEPENDS "${script}" ${ARGN}
        VERBATIM)
    qt5_add_big_resources(compiled "${qrc}")
    set(${result} ${${result}} ${compiled} PARENT_SCOPE)
endfunction()

# Adds a target that keeps a copy of a top-level source folder beside the program.
function(tarnwick_copy_data target folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
        "${PROJECT_SOURCE_DIR}/${folder}/*")
    set(copies)
    foreach(file IN LISTS files)
        add_custom_command(OUTPUT "${TARNWICK_BIN_DIR}/${file}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/${file}"
                    "${TARNWICK_BIN_DIR}/${file}"
            DEPENDS "${PROJECT_SOURCE_DIR}/${file}"
            COMMENT "Copying ${file}"
            VERBATIM)
        list(APPEND copies "${TARNWICK_BIN_DIR}/${file}")
    endforeach()
    file(MAKE_DIRECTORY "${TARNWICK_BIN_DIR}/${folder}")
    add_custom_target(${target} DEPENDS ${copies})
endfunction()

# Puts this folder's programs into a bin/ of its own, where they find the data folders beside
# themselves, as the editor does.
function(tarnwick_place_programs_with_data)
    set(bin "${CMAKE_CURRENT_BINARY_DIR}/bin")
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${bin}" PARENT_SCOPE)
    file(MAKE_DIRECTORY "${bin}")
    foreach(folder app scenes)
        file(CREATE_LINK "${TARNWICK_BIN_DIR}/${folder}" "${bin}/${folder}" SYMBOLIC)
    endforeach()
endfunction()
