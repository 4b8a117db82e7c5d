# One switch builds everything (JUCE, product, plug-ins, tests) with ASan and UBSan, so a plug-in
# loaded by a test host in the same build tree is instrumented like the host. Line tables are the
# debug information the sanitizers' reports use (file and line of each frame): -g1 keeps them and
# drops the types and variables that make the build slow to compile and link.
if(SOLVANOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer, for the programs whose code runs on more than one thread (the link's, the parameters', the
# saved state's and the processor's). It cannot share a process with AddressSanitizer, so it is a build of its
# own, made by hand: configure with -DSOLVANOR_SANITIZE_THREAD=ON (Debug), build the programs wanted, and run
# them with TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1". JUCE is instrumented too: a lock or an
# atomic TSan does not see would be reported as a race in the code that relies on it. -O1 keeps the programs
# fast enough with frames still readable.
if(SOLVANOR_SANITIZE_THREAD)
    if(SOLVANOR_SANITIZE)
        message(FATAL_ERROR "SOLVANOR_SANITIZE and SOLVANOR_SANITIZE_THREAD are separate builds")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
    add_link_options(-fsanitize=thread)
endif()

# Each instrumented test program links all of JUCE instrumented: lld does it in less than half GNU ld's
# time. Without lld, the compiler's default linker.
if(SOLVANOR_SANITIZE OR SOLVANOR_SANITIZE_THREAD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld SOLVANOR_HAVE_LLD)
    if(SOLVANOR_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
