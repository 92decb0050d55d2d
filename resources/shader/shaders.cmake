# Assembles the GLSL programs into ${TROPHEX_BUNDLE_DIR}/shader/ and lists
# them in TROPHEX_SHADER_OUTPUTS. Every fragment program gets the one shared
# lighting and filter source; the awards differ only in the two values set here.
set(_shader_dir ${CMAKE_CURRENT_LIST_DIR})
set(_shader_out ${TROPHEX_BUNDLE_DIR}/shader)
set(_shader_script ${_shader_dir}/assemble.cmake)

# Champion's HDR mapping keeps alpha at 1; Grammy's vortex street runs at half speed.
set(_hdr_type_champion vec3)
set(_vortex_clock_grammy 5.0e-4)

set(TROPHEX_SHADER_OUTPUTS ${_shader_out}/vertex.glsl)
add_custom_command(
    OUTPUT ${_shader_out}/vertex.glsl
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${_shader_dir}/vertex.glsl -DOUTPUT=${_shader_out}/vertex.glsl
            -P ${_shader_script}
    DEPENDS ${_shader_dir}/vertex.glsl ${_shader_script}
    COMMENT "Assembling shader vertex.glsl"
    VERBATIM)

foreach(_award ${TROPHEX_AWARDS})
    set(_hdr_type vec4)
    if(DEFINED _hdr_type_${_award})
        set(_hdr_type ${_hdr_type_${_award}})
    endif()
    set(_vortex_clock 1.0e-3)
    if(DEFINED _vortex_clock_${_award})
        set(_vortex_clock ${_vortex_clock_${_award}})
    endif()
    set(_output ${_shader_out}/fragment${_award}.glsl)
    add_custom_command(
        OUTPUT ${_output}
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${_shader_dir}/fragment${_award}.glsl
                -DLIGHTING=${_shader_dir}/lighting.glsl -DFILTERS=${_shader_dir}/filters.glsl
                -DHDR_TYPE=${_hdr_type}
                -DVORTEX_CLOCK=${_vortex_clock} -DOUTPUT=${_output} -P ${_shader_script}
        DEPENDS ${_shader_dir}/fragment${_award}.glsl ${_shader_dir}/lighting.glsl ${_shader_dir}/filters.glsl
                ${_shader_script}
        COMMENT "Assembling shader fragment${_award}.glsl"
        VERBATIM)
    list(APPEND TROPHEX_SHADER_OUTPUTS ${_output})
endforeach()
