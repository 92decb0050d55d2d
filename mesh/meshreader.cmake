# trophex_add_mesh_reader(<target>): compiles the STL and mesh-buffer reader
# into <target>, so that the program and the fuzzer build it the same way.
#
# The texture coordinates are defined step by step in single and double
# precision: no fused multiply-add may merge the steps. SLEEF's vectorised
# arctangent speeds them up where the processor has AVX2; without it the
# reader keeps the scalar arctangent.
find_path(SLEEF_INCLUDE_DIR sleef.h)
find_library(SLEEF_LIBRARY sleef)
if(SLEEF_INCLUDE_DIR AND SLEEF_LIBRARY AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(TROPHEX_SLEEF ON)
    message(STATUS "Mesh reader: vectorised arctangent from ${SLEEF_LIBRARY}")
else()
    set(TROPHEX_SLEEF OFF)
    message(STATUS "Mesh reader: SLEEF not found, scalar arctangent")
endif()

function(trophex_add_mesh_reader target)
    set(dir ${PROJECT_SOURCE_DIR}/mesh)
    target_sources(${target} PRIVATE ${dir}/meshreader.cpp ${dir}/meshreader.h)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    set_source_files_properties(${dir}/meshreader.cpp TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS -ffp-contract=off)
    if(TROPHEX_SLEEF)
        target_sources(${target} PRIVATE ${dir}/texcoordsavx2.cpp ${dir}/texcoordsavx2.h)
        set_source_files_properties(${dir}/texcoordsavx2.cpp TARGET_DIRECTORY ${target} PROPERTIES
            COMPILE_OPTIONS "-mavx2;-mfma;-ffp-contract=off")
        set_source_files_properties(${dir}/meshreader.cpp TARGET_DIRECTORY ${target} PROPERTIES
            COMPILE_DEFINITIONS TROPHEX_SLEEF)
        target_include_directories(${target} PRIVATE ${SLEEF_INCLUDE_DIR})
        target_link_libraries(${target} PRIVATE ${SLEEF_LIBRARY})
    endif()
endfunction()
