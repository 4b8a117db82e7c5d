# Our own libraries and test programs compile their files in batches (CMake's unity build): each
# batch parses the JUCE and GoogleTest headers once instead of once per file, which is most of a
# cold build's time. JUCE's own library is built as JUCE builds it. Names a file keeps to itself (an
# anonymous namespace, a static function) are then shared with the other files of its batch: keep
# them apart. A file with its own compile options or definitions is compiled alone.
option(SOLVANOR_UNITY_BUILD "Compile our libraries and tests in batches of files" ON)
set(SOLVANOR_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch in the unity build")

function(solvanor_use_unity_build target)
    if(SOLVANOR_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${SOLVANOR_UNITY_BATCH_SIZE})
        # A test fixture in an anonymous namespace is the base of the tests GoogleTest declares:
        # GCC warns about that only in a file it did not start from, as every file of a batch is.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()
