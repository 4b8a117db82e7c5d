#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Preset files: exactly the bytes of the saved state, in a file whose name ends in ".tdrp".

    Saving never damages the file it replaces: the bytes go into a hidden temporary file beside
    the target, and only a complete write of the right size is moved over it. Loading reads the
    whole file, and refuses at once what cannot be a preset: anything but a regular file (missing,
    a folder, a FIFO or a device, also behind a link), a file larger than maxSize, or one that does
    not hold exactly the size it reports.

    Any thread; the processor calls it on the message thread from its file-dialog callbacks. */
class PresetFile
{
public:
    /** Larger files are not presets: a saved state is a few hundred kilobytes at most. */
    static constexpr juce::int64 maxSize = 8 * 1024 * 1024;

    static constexpr const char* extension = ".tdrp";

    /** The file a save to `chosen` writes: its extension replaced by ".tdrp". */
    static juce::File targetFor (const juce::File& chosen);

    /** True when a save to `chosen` would replace an existing file that the save dialog did not
        ask about, because the extension changed the name. */
    static bool replacesUnseenFile (const juce::File& chosen);

    /** Writes data over target through a temporary sibling with a short name of its own, so every
        name the folder takes can be saved. A target that is a symbolic link writes the file the link
        names (the link stays), and a file replaced keeps its permissions. Returns false, leaving
        target as it was, when the write, its size check or the move fails. */
    static bool save (const juce::File& target, const juce::MemoryBlock& data);

    /** The file's whole contents, or nothing when it cannot be a preset. */
    static std::optional<juce::MemoryBlock> load (const juce::File& file);
};
