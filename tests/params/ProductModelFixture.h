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

    juce::uint32 now = 100000;
    ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
};
} // namespace solvanor::test
