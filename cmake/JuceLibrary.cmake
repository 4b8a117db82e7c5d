# JUCE 7.0.5 from Debian's juce-modules-source, compiled once into a static library that every
# product library, the plug-in and the tests share. Linking a juce::juce_* module target as well
# would compile JUCE a second time into the same binary: don't.
#
# It includes VST3 and LV2 hosting, which only the test program that loads the built plug-ins uses:
# hosting adds about one CPU minute to the library (Release), a second copy of JUCE without it would
# cost about six. JUCE's VST3 client wrapper then takes the VST3 SDK's definitions from the hosting
# code instead of compiling its own. The plug-ins carry the hosting code unused and export none of
# it (cmake/Plugin.cmake).
find_package(JUCE 7.0.5 CONFIG REQUIRED)

set(SOLVANOR_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_JACK=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    # juce::dsp::FFT runs on FFTW (single precision): several times faster than JUCE's own engine
    # at the analyser's sizes, and it never allocates per transform (benchmarks/analyser).
    JUCE_DSP_USE_STATIC_FFTW=1)

# FFTW single precision for juce::dsp::FFT (Debian's libfftw3-dev).
find_library(SOLVANOR_FFTW3F fftw3f REQUIRED)

function(solvanor_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            juce::juce_core
            juce::juce_events
            juce::juce_data_structures
            juce::juce_graphics
            juce::juce_gui_basics
            juce::juce_gui_extra
            juce::juce_audio_basics
            juce::juce_audio_devices
            juce::juce_audio_formats
            juce::juce_audio_processors
            juce::juce_audio_utils
            juce::juce_dsp
        PUBLIC
            juce::pkgconfig_JUCE_IMG_LINUX_DEPS
            ${SOLVANOR_FFTW3F})
    target_compile_definitions(${name} PUBLIC ${SOLVANOR_JUCE_DEFINITIONS})
    if(SOLVANOR_SANITIZE)
        # JUCE's own code gets AddressSanitizer, which also catches our misuse of it (a component deleted while
        # JUCE still uses it), but not UBSan, which checks our code: its checks double JUCE's compile time
        # (juce_gui_basics 102 s with both and full debug information, 47 s with AddressSanitizer and line
        # tables) and slow JUCE's drawing in every display test. Line tables, as for the rest of the build.
        target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    else()
        target_link_libraries(${name} PRIVATE juce::juce_recommended_config_flags)
    endif()
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    # Re-export what users need to include the module headers: include paths and the module
    # definitions (JUCE_MODULE_AVAILABLE_*, JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED, ...).
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_compile_features(${name} PUBLIC cxx_std_17)
endfunction()

solvanor_add_juce_library(solvanor_juce)
