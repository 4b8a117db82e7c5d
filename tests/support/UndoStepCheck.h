#pragma once

#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace solvanor::test
{
/** The ids with a gesture open now, each after a space (" 25 27"); empty when none. Message thread. */
inline std::string openGestures (const TdParamsManager& manager)
{
    std::string open;
    for (int id = 0; id < manager.getNumParams(); ++id)
        if (manager.getGestureCount (id) != 0)
            open += " " + std::to_string (id);
    return open;
}

/** One user edit as the undo history takes it. Made just before the edit with the ids the edit should change (it
    keeps their values and the history's length); asked after the edit: each id changed, the edit made exactly one
    step, Undo gives every value back with nothing more to undo, and Redo brings the edit back. `quiet` lets the
    history's merge window pass, before the undo and before the redo. Message thread. */
class OneUndoStep
{
public:
    OneUndoStep (SolvaneParamsManager& m, std::vector<int> changedIds)
        : manager (m), ids (std::move (changedIds)), entries (m.getUndoManager().getNumEntries())
    {
        for (auto id : ids)
            before.push_back (manager.getParamValue (id));
    }

    void expectAfterEdit (const std::function<void()>& quiet) const
    {
        auto& history = manager.getUndoManager();
        std::vector<float> after;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            after.push_back (manager.getParamValue (ids[i]));
            EXPECT_NE (after.back(), before[i]) << "id " << ids[i] << " changed";
        }

        EXPECT_EQ (history.getNumEntries(), entries + 1);
        EXPECT_TRUE ((bool) manager.getNonAutomatableParamValue (ParamData::canUndo));

        quiet();
        manager.undo();
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ (manager.getParamValue (ids[i]), before[i]) << "undone, id " << ids[i];
        EXPECT_FALSE (history.canUndo()) << "one step";

        quiet();
        manager.redo();
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ (manager.getParamValue (ids[i]), after[i]) << "redone, id " << ids[i];
    }

private:
    SolvaneParamsManager& manager;
    const std::vector<int> ids;
    const int entries;
    std::vector<float> before;
};
} // namespace solvanor::test
