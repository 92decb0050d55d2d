# Writes one GLSL program: SOURCE with the shared LIGHTING and FILTERS texts
# put in at @LIGHTING@ and @FILTERS@, the award's HDR_TYPE and VORTEX_CLOCK
# put in, CR LF line ends.
# Run as: cmake -DSOURCE=... -DOUTPUT=... [-DLIGHTING=... -DFILTERS=... -DHDR_TYPE=... -DVORTEX_CLOCK=...]
#         -P assemble.cmake
cmake_minimum_required(VERSION 3.16)
file(READ "${SOURCE}" text)
if(DEFINED FILTERS)
    file(READ "${LIGHTING}" lighting)
    file(READ "${FILTERS}" filters)
    string(REPLACE "@LIGHTING@" "${lighting}" text "${text}")
    string(REPLACE "@FILTERS@" "${filters}" text "${text}")
    string(REPLACE "@HDR_TYPE@" "${HDR_TYPE}" text "${text}")
    string(REPLACE "@VORTEX_CLOCK@" "${VORTEX_CLOCK}" text "${text}")
endif()
if(text MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "${SOURCE}: placeholder ${CMAKE_MATCH_0} left in ${OUTPUT}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
