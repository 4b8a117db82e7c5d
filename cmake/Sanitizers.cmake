# One switch builds everything (JUCE, product, plug-ins, tests) with ASan and UBSan, so a plug-in
# loaded by a test host in the same build tree is instrumented like the host. Line tables are the
# debug information the sanitizers' reports use (file and line of each frame): -g1 keeps them and
# drops the types and variables that make the build slow to compile and link.
if(SOLVANOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
    add_link_options(-fsanitize=address,undefined)

    # Each test program links all of JUCE instrumented: lld does it in less than half GNU ld's
    # time. Without lld, the compiler's default linker.
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld SOLVANOR_HAVE_LLD)
    if(SOLVANOR_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
