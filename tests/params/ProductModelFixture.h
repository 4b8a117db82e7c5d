#pragma once

#include "ParamsTestSupport.h"

#include <params/TdCommand.h>

#include <support/MessageFixture.h>

namespace solvanor::test
{
/** The product's model inside a bare processor, with a hand-driven clock for the undo history. */
class ProductModel : public MessageFixture
{
protected:
    ProductModel()
    {
        manager.getUndoManager().setClock ([this] { return now; });
    }

    /** Moves the clock past the undo history's merge window. */
    void waitPastMergeWindow() { now += DorvelUndoManager::mergeWindowMs + 1; }

    /** One user edit: a gesture around a write, as the editor makes it. */
    void edit (int id, float value)
    {
        manager.beginParamGesture (nullptr, id);
        manager.setParamValue (nullptr, id, value);
        manager.endParamGesture (nullptr, id);
    }

    void send (const juce::Identifier& command)
    {
        TdCommand c (command);
        EXPECT_TRUE (manager.commandListenerCallback (&c)) << command.toString();
    }

    float row (int snapshot, int id) const
    {
        return manager.getPreset().snapshots[(std::size_t) snapshot][(std::size_t) id];
    }

    /** Runs every message already posted, and those they post (linker messages, recalls). */
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            pumpPending();
    }

    // Everything a state load could change, for before/after comparisons.
    struct Model
    {
        DorvelPreset::ValueSet live {};
        std::array<DorvelPreset::ValueSet, 32> table {};
        juce::Array<juce::var> settings;
        int snapshot = -1;

        bool operator== (const Model& o) const
        {
            return live == o.live && table == o.table && settings == o.settings && snapshot == o.snapshot;
        }
    };

    Model capture()
    {
        Model m;

        for (int id = 0; id < 86; ++id)
            m.live[(size_t) id] = manager.getParamValue (id);

        m.table = manager.getPreset().snapshots;

        for (int id = 0; id < 51; ++id)
            m.settings.add (manager.getNonAutomatableParamValue (id));

        m.snapshot = manager.getCurrentSnapshotNumber();
        return m;
    }

    juce::uint32 now = 100000;
    ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
};
} // namespace solvanor::test
