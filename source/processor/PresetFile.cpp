#include "PresetFile.h"

juce::File PresetFile::targetFor (const juce::File& chosen)
{
    return chosen.withFileExtension (extension);
}

bool PresetFile::replacesUnseenFile (const juce::File& chosen)
{
    const auto target = targetFor (chosen);
    return target != chosen && target.exists();
}

bool PresetFile::save (const juce::File& target, const juce::MemoryBlock& data)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    const juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());

        if (! out.openedOk() || ! out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temp.getFile().getSize() != (juce::int64) data.getSize())
        return false;

    return temp.overwriteTargetFileWithTemporary();
}

std::optional<juce::MemoryBlock> PresetFile::load (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxSize)
        return std::nullopt;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || (juce::int64) data.getSize() > maxSize)
        return std::nullopt;

    return data;
}
