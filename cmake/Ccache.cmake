# Use ccache when it is installed. Paths below the source tree are hashed relative to it, so
# separate checkouts and build folders share cache entries. The sloppiness lets it cache files
# compiled with a precompiled header (which is always newer than the files it holds).
find_program(SOLVANOR_CCACHE ccache)
if(SOLVANOR_CCACHE)
    set(_launcher "${CMAKE_COMMAND}" -E env CCACHE_NOHASHDIR=true
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "${SOLVANOR_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
