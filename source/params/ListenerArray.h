#pragma once

#include <juce_core/juce_core.h>

/** An ordered list of non-owned listener pointers without duplicates that stays safe while it is being walked: a
    listener added during a pass is called in that pass, and one removed during a pass is not called afterwards and
    makes no other listener skip its turn. Passes may nest (a listener may change the same parameter again).
    Message thread only. */
template <typename Listener>
class ListenerArray
{
public:
    ListenerArray() = default;

    bool contains (Listener* l) const noexcept { return listeners.contains (l); }
    int size() const noexcept { return listeners.size(); }

    /** Appends l unless it is already present. */
    void add (Listener* l)
    {
        if (l != nullptr)
            listeners.addIfNotAlreadyThere (l);
    }

    /** Removes every occurrence of l. */
    void remove (Listener* l)
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            if (listeners.getUnchecked (i) != l)
                continue;

            listeners.remove (i);

            for (auto* pass = activePasses; pass != nullptr; pass = pass->outer)
                if (i < pass->next)
                    --pass->next;
        }
    }

    void minimiseStorage() { listeners.minimiseStorageOverheads(); }

    /** Calls fn with every listener, in order of registration. */
    template <typename Fn>
    void call (Fn&& fn)
    {
        Pass pass { activePasses };
        activePasses = &pass;

        while (pass.next < listeners.size())
            fn (listeners.getUnchecked (pass.next++));

        activePasses = pass.outer;
    }

private:
    struct Pass
    {
        Pass* outer = nullptr;
        int next = 0;
    };

    juce::Array<Listener*> listeners;
    Pass* activePasses = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ListenerArray)
};
