#pragma once

#include "params/DorvelPreset.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

class SolvaneParamsManager;

/** Writes the plug-in's whole state: the value tree "SOLVANE_1_3_0" with the 32 snapshots of the
    86 automatable values and the 19 non-automatable settings that persist, in JUCE's binary
    stream form, without header, length or checksum. The same bytes make a preset file.

    Reads the model as it stands, without a lock, and changes nothing in it: call it on the
    message thread (or from a host thread that holds the message manager lock). */
class SolvaneStateWriter
{
public:
    /** The state as a tree, in the order its nodes and properties are written. */
    static juce::ValueTree createTree (const SolvaneParamsManager& manager);

    /** Replaces whatever destData held with the state's bytes; destData ends as long as they are. */
    static void write (const SolvaneParamsManager& manager, juce::MemoryBlock& destData);

    /** The bytes written last with what they were written from (the rows and the settings written): a save of a
        model that holds the same gives the same bytes without writing them again. A host that saves from inside
        every notice of a Reset saves hundreds of times, mostly over a model that has not changed. Message thread
        (or a host thread that holds the message manager lock). */
    class Cache
    {
    public:
        /** As SolvaneStateWriter::write. */
        void write (const SolvaneParamsManager& manager, juce::MemoryBlock& destData);

    private:
        bool holds (const SolvaneParamsManager& manager) const;

        DorvelPreset::SnapshotTable rows {};
        std::vector<juce::var> settings;
        juce::MemoryBlock bytes;
        bool filled = false;
    };
};
