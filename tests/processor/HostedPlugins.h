#pragma once

// Loading the built plug-ins through JUCE's VST3 and LV2 hosting, as hosts do: for the programs that link JUCE (with
// its hosting) and no product library. Message thread.

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <link.h>

namespace juce
{
// JUCE's own loop step (Linux): dispatches one pending message, or returns false when none is queued.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace solvanor::test
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int preparedBlockSize = 512;

namespace fs = std::filesystem;

// The path with every link resolved, or as given when it does not exist (the loads then fail).
inline fs::path realPath (const fs::path& path)
{
    std::error_code error;
    const auto real = fs::canonical (path, error);
    return error ? path : real;
}

inline const fs::path lv2Bundle = realPath (SOLVANOR_LV2_BUNDLE);
// The build gives the folder of the library inside the bundle: Solvanor.vst3/Contents/x86_64-linux.
inline const fs::path vst3Bundle = realPath (fs::path (SOLVANOR_VST3_BINARY_FOLDER).parent_path().parent_path());

// JUCE's LV2 host searches ~/.lv2 before any folder it is given and keeps the first bundle of a URI
// it finds, so an installed copy (./scripts/run.sh puts one there) would be tested in place of the
// build. The programs therefore run with a home of their own, made before any test starts a thread,
// whose ~/.lv2 holds nothing but a link to the build's bundle: searched first, it also wins over a
// copy in the system's folders. What the hosted plug-ins write under the home stays out of the
// user's.
class HomeWithTheBuildsBundle : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto pattern = (fs::temp_directory_path() / "solvanor-host-tests-XXXXXX").string();
        ASSERT_NE (mkdtemp (pattern.data()), nullptr);
        home = pattern;
        fs::create_directories (home / ".lv2");
        fs::create_directory_symlink (lv2Bundle, home / ".lv2" / lv2Bundle.filename());
        ASSERT_EQ (setenv ("HOME", home.c_str(), 1), 0);
    }

    void TearDown() override
    {
        // The link goes, never what it points to.
        if (! home.empty())
            fs::remove_all (home);
    }

private:
    fs::path home;
};

[[maybe_unused]] inline auto* const homeWithTheBuildsBundle = ::testing::AddGlobalTestEnvironment (new HomeWithTheBuildsBundle);

// The real paths of the plug-in libraries this process has mapped (every build names them alike:
// Solvanor.so in a VST3 bundle, libSolvanor.so in an LV2 bundle).
inline std::vector<fs::path> mappedPluginLibraries()
{
    std::vector<fs::path> found;

    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
    {
        const fs::path path (info->dlpi_name != nullptr ? info->dlpi_name : "");

        if (path.filename() == "Solvanor.so" || path.filename() == "libSolvanor.so")
            static_cast<std::vector<fs::path>*> (data)->push_back (realPath (path));

        return 0;
    }, &found);

    return found;
}

// True when the bundle's library is mapped and no plug-in library from outside the build's two
// bundles is; otherwise a failure names what was loaded.
inline bool loadedOnlyTheBuildsLibraries (const fs::path& bundle)
{
    const auto inside = [] (const fs::path& library, const fs::path& folder)
    {
        const auto relative = library.lexically_relative (folder);
        return ! relative.empty() && *relative.begin() != "..";
    };

    bool bundleMapped = false, othersMapped = false;
    std::string libraries;

    for (const auto& library : mappedPluginLibraries())
    {
        bundleMapped = bundleMapped || inside (library, bundle);
        othersMapped = othersMapped || ! (inside (library, lv2Bundle) || inside (library, vst3Bundle));
        libraries += " " + library.string();
    }

    if (bundleMapped && ! othersMapped)
        return true;

    ADD_FAILURE() << "expected the library of " << bundle << " and no other build's; mapped:" << libraries;
    return false;
}

// The first plug-in the format finds under the identifier (a bundle path or an LV2 URI).
inline std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, identifier);

    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, preparedBlockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// The build's own plug-ins, or null with a failure when anything else was loaded.
inline std::unique_ptr<juce::AudioPluginInstance> loadVst3()
{
    // JUCE's VST3 hosting opens the bundle at the path it is given, and searches nothing else.
    juce::VST3PluginFormat format;
    auto instance = instantiate (format, vst3Bundle.string());
    return instance != nullptr && loadedOnlyTheBuildsLibraries (vst3Bundle) ? std::move (instance) : nullptr;
}

inline std::unique_ptr<juce::AudioPluginInstance> loadLv2()
{
    // JUCE's LV2 hosting takes URIs and finds the bundle through the home's ~/.lv2 (see above).
    juce::LV2PluginFormat format;
    auto instance = instantiate (format, SOLVANOR_LV2_URI);
    return instance != nullptr && loadedOnlyTheBuildsLibraries (lv2Bundle) ? std::move (instance) : nullptr;
}

// Runs the message loop and processes a block at every turn (the LV2 host hands parameters and
// states over during processing) until the predicate holds or 10 s have passed.
inline bool processUntil (juce::AudioPluginInstance& plugin, const std::function<bool()>& predicate)
{
    juce::AudioBuffer<float> block (2, preparedBlockSize);
    juce::MidiBuffer midi;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;

    for (;;)
    {
        block.clear();
        midi.clear();
        plugin.processBlock (block, midi);

        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (predicate())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::Thread::sleep (1);
    }
}
} // namespace solvanor::test
