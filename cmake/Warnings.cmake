# Warnings for our own targets only (JUCE's sources are compiled with their own settings).
function(solvanor_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
