# solvanor_add_subsystem(<name> SOURCES ... [DEPENDS ...] [LIBRARIES ...] [PRECOMPILED_HEADERS])
# One static library per subsystem folder, target solvanor_<name>. DEPENDS names the subsystems it
# builds on (solvanor_ prefix added); LIBRARIES adds other link dependencies. A subsystem with no
# sources yet is an interface library, so the tree builds at every stage. PRECOMPILED_HEADERS: its
# files use the precompiled JUCE headers (see PrecompiledHeaders.cmake).
function(solvanor_add_subsystem name)
    cmake_parse_arguments(ARG "PRECOMPILED_HEADERS" "" "SOURCES;DEPENDS;LIBRARIES" ${ARGN})
    set(target solvanor_${name})
    set(deps)
    foreach(dep IN LISTS ARG_DEPENDS)
        list(APPEND deps solvanor_${dep})
    endforeach()
    if(ARG_SOURCES)
        add_library(${target} STATIC ${ARG_SOURCES})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/source")
        target_link_libraries(${target} PUBLIC ${deps} solvanor_juce ${ARG_LIBRARIES})
        solvanor_set_warnings(${target})
        solvanor_use_unity_build(${target})
        if(ARG_PRECOMPILED_HEADERS)
            solvanor_use_pch(${target})
        endif()
        # The plug-in binaries export their entry points only. Exported, the statics of inline
        # functions and templates become process-wide (GNU unique symbols), so two builds of the
        # plug-in in one host process (its VST3 and its LV2) would share them: identifiers interned
        # by one JUCE copy make the other's saved-state reader miss every property.
        set_target_properties(${target} PROPERTIES
            CXX_VISIBILITY_PRESET hidden
            VISIBILITY_INLINES_HIDDEN ON)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/source")
        target_link_libraries(${target} INTERFACE ${deps} solvanor_juce ${ARG_LIBRARIES})
    endif()
endfunction()
