# Use ccache when it is installed. Paths below the source tree are hashed relative to it, so
# separate checkouts and build folders share cache entries.
find_program(SOLVANOR_CCACHE ccache)
if(SOLVANOR_CCACHE)
    set(_launcher "${CMAKE_COMMAND}" -E env CCACHE_NOHASHDIR=true
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "${SOLVANOR_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
