# One switch builds everything (JUCE, product, plug-ins, tests) with ASan and UBSan, so a plug-in
# loaded by a test host in the same build tree is instrumented like the host.
if(SOLVANOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
