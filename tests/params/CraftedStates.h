#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

/** Saved states crafted against the reader, shared by its tests and its fuzz. */
namespace CraftedStates
{
inline constexpr size_t presetCapBytes = 8 * 1024 * 1024;

struct XmlShape
{
    juce::String name, text;
};

/** Documents nesting `depth` elements while hiding as many "</" from a check that does not see
    the markup the way the parser does: in a comment, CDATA, a processing instruction, quoted
    attribute values, and an unknown entity, whose name the parser reads as markup. */
inline std::vector<XmlShape> deepXmlShapes (int depth)
{
    const auto nest = juce::String::repeatedString ("<a>", depth);
    const auto closers = juce::String::repeatedString ("</", depth);
    const juce::String root ("TindralEqV_0_9_0");

    return {
        { "comment", "<!--" + closers + "-->" + "<" + root + ">" + nest },
        { "comment inside the root", "<" + root + "><!--" + closers + "-->" + nest },
        { "CDATA", "<" + root + "><![CDATA[" + closers + "]]>" + nest },
        { "processing instruction", "<?p " + closers + "?><" + root + ">" + nest },
        { "double-quoted attribute", "<" + root + " x=\"" + closers + "\">" + nest },
        { "single-quoted attribute", "<" + root + " x='" + closers + "'>" + nest },
        { "attribute of a nested element", "<" + root + "><a x=\"" + closers + "\">" + nest },
        { "unknown entity", "<" + root + ">&" + nest + ";" },
        { "comment between attributes", "<" + root + " <!--" + closers + "--> x=\"1\">" + nest },
    };
}

/** Writes juce::ValueTree's stream form by hand: building these with juce::ValueTree would itself
    take the quadratic time they are made to provoke. */
class TreeWriter
{
public:
    void type (const juce::String& t) { out.writeString (t); }
    void count (int n) { out.writeCompressedInt (n); }
    void name (const juce::String& n) { out.writeString (n); }

    void intValue (int v)
    {
        out.writeCompressedInt (5);
        out.writeByte (1);
        out.writeInt (v);
    }

    void doubleValue (double v)
    {
        out.writeCompressedInt (9);
        out.writeByte (4);
        out.writeDouble (v);
    }

    size_t size() const { return out.getDataSize(); }
    juce::MemoryBlock bytes() const { return out.getMemoryBlock(); }

    juce::MemoryOutputStream out;
};

struct TreeShape
{
    juce::String name;
    juce::MemoryBlock bytes;
};

/** A root of the current form with `properties` written by the callback, then no children. */
inline juce::MemoryBlock rootWithProperties (int numProperties, const std::function<void (TreeWriter&, int)>& property)
{
    TreeWriter w;
    w.type ("SOLVANE_1_3_0");
    w.count (numProperties);

    for (int i = 0; i < numProperties; ++i)
        property (w, i);

    w.count (0);
    return w.bytes();
}

inline std::vector<TreeShape> slowTreeShapes()
{
    std::vector<TreeShape> shapes;
    const auto distinctName = [] (TreeWriter& w, int i) { w.name ("n" + juce::String (i)); w.intValue (i); };

    shapes.push_back ({ "160,000 distinct names on the root", rootWithProperties (160000, distinctName) });

    {
        // As many distinct names as fit the preset cap.
        const int n = (int) (presetCapBytes / 18);
        shapes.push_back ({ "distinct names up to the cap", rootWithProperties (n, [] (TreeWriter& w, int i) {
            w.name ("name" + juce::String (i).paddedLeft ('0', 7));
            w.intValue (i);
        }) });
    }

    {
        TreeWriter w;
        w.type ("SOLVANE_1_3_0");
        w.count (0);
        w.count (1);
        w.type ("SNAPSHOT");
        w.count (160000);

        for (int i = 0; i < 160000; ++i)
            distinctName (w, i);

        w.count (0);
        shapes.push_back ({ "160,000 distinct names on a snapshot", w.bytes() });
    }

    {
        TreeWriter w;
        w.type ("SOLVANE_2_0_0");
        w.count (0);
        w.count (1);
        w.type ("SETTINGS");
        w.count (0);
        w.count (160000);

        for (int i = 0; i < 160000; ++i)
        {
            w.type ("t" + juce::String (i));
            w.count (0);
            w.count (0);
        }

        shapes.push_back ({ "160,000 distinct child types", w.bytes() });
    }

    shapes.push_back ({ "long names", rootWithProperties (8, [] (TreeWriter& w, int i) {
        w.name (juce::String::repeatedString ("x", 1 << 20) + juce::String (i));
        w.intValue (i);
    }) });

    {
        TreeWriter w;
        w.type ("SOLVANE_1_3_0");
        w.count (0);
        const int n = (int) (presetCapBytes / 11);
        w.count (n);

        for (int i = 0; i < n; ++i)
        {
            w.type ("SNAPSHOT");
            w.count (0);
            w.count (0);
        }

        shapes.push_back ({ "snapshots up to the cap", w.bytes() });
    }

    {
        TreeWriter w;
        w.type ("SOLVANE_1_3_0");
        w.count (0);
        w.count (1);
        w.type ("SNAPSHOT");
        w.count (1);
        w.name ("SNAP_NO");
        w.intValue (0);
        const int n = (int) (presetCapBytes / 44);
        w.count (n);

        for (int i = 0; i < n; ++i)
        {
            w.type ("PARAM");
            w.count (2);
            w.name ("PARAM_ID");
            w.intValue (i % 85);
            w.name ("VALUE");
            w.doubleValue (0.0);
            w.count (0);
        }

        shapes.push_back ({ "parameters of one snapshot up to the cap", w.bytes() });
    }

    {
        // One setting whose value is an array of empty values filling the cap.
        TreeWriter w;
        w.type ("SOLVANE_1_3_0");
        w.count (0);
        w.count (1);
        w.type ("SETTINGS");
        w.count (0);
        w.count (1);
        w.type ("NA_PARAM");
        w.count (2);
        w.name ("PARAM_ID");
        w.intValue (4);
        w.name ("VALUE");
        const int n = (int) presetCapBytes - 64;
        w.out.writeCompressedInt (n + 5);
        w.out.writeByte (7);
        w.count (n);

        for (int i = 0; i < n; ++i)
            w.out.writeByte (0);

        w.count (0);
        shapes.push_back ({ "an array value up to the cap", w.bytes() });
    }

    return shapes;
}
} // namespace CraftedStates
