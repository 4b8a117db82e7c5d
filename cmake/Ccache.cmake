# Use ccache when it is installed. Paths below the source tree are hashed relative to it, so
# separate checkouts and build folders share cache entries. The sloppiness lets it cache files
# compiled with a precompiled header (which is always newer than the files it holds).
#
# The depend mode takes the headers from the compiler's dependency file instead of running the
# preprocessor first: a miss costs no more than the compile (the preprocessor pass took 1.0-1.2 s
# of each of our files, about 1 CPU minute per 50 files of a cold build). The compiler's dependency
# file does not name a precompiled header, so the files that use one keep the preprocessor mode,
# which hashes the header's content (SOLVANOR_CCACHE_PCH_LAUNCHER, see PrecompiledHeaders.cmake).
find_program(SOLVANOR_CCACHE ccache)
if(SOLVANOR_CCACHE)
    set(_env CCACHE_NOHASHDIR=true
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime")
    set(SOLVANOR_CCACHE_PCH_LAUNCHER "${CMAKE_COMMAND}" -E env ${_env} "${SOLVANOR_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env ${_env} CCACHE_DEPEND=true "${SOLVANOR_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
