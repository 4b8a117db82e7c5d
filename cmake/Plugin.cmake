# The plug-in: JUCE's format wrappers around the product libraries. The target itself adds only
# the entry point.
set(SOLVANOR_LV2_URI "https://tindral.example/plugins/solvanor")

set(_formats VST3 LV2 Standalone)
set(_au_args)
if(APPLE)
    list(APPEND _formats AU)
    set(_au_args AU_EXPORT_PREFIX Solvanor AU_MAIN_TYPE kAudioUnitType_Effect)
endif()

juce_add_plugin(Solvanor
    PRODUCT_NAME "Solvanor"
    PLUGIN_NAME "Solvanor"
    COMPANY_NAME "Tindral"
    DESCRIPTION "Front panel of the TD Solvane"
    PLUGIN_MANUFACTURER_CODE Tdrl
    PLUGIN_CODE Svnr
    FORMATS ${_formats}
    ${_au_args}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx EQ
    LV2URI "${SOLVANOR_LV2_URI}"
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources(Solvanor PRIVATE source/PluginEntry.cpp)
# Debian's JUCE ignores LV2URI and would use the plug-in name: pass the URI directly as well.
target_compile_definitions(Solvanor PUBLIC JucePlugin_LV2URI="${SOLVANOR_LV2_URI}")
target_link_libraries(Solvanor PRIVATE solvanor_editor)
solvanor_set_warnings(Solvanor)
# Only the entry points leave the binaries (see solvanor_add_subsystem).
set_target_properties(Solvanor PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# JUCE's LV2 hosting libraries (lilv, serd, sord, sratom, zix; in the JUCE library for the tests that
# host the plug-in) mark their functions for export whatever the preset: nothing of the JUCE library
# leaves a plug-in, or it would offer its own lilv to the host's process.
foreach(_format IN LISTS _formats)
    if(TARGET Solvanor_${_format})
        target_link_options(Solvanor_${_format} PRIVATE "LINKER:--exclude-libs,libsolvanor_juce.a")
    endif()
endforeach()

# The sanitizer build exists for the tests, which load the VST3 and LV2 builds only.
if(SOLVANOR_SANITIZE)
    set_target_properties(Solvanor_Standalone PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
