/*  probe: renders the plug-in's editor, or one of its views alone, from the real plug-in instance (no unit needed),
    and lists where every component lies.

        solvanor_probe [--scale S] [--set ID=V]... [--set-na ID=V]...
                       [--component NAME --size WxH] [--png FILE] [--background AARRGGBB] [--dump] [--list]

    --scale S       the editor scale ("SCALE FACTOR", default 1.25). The editor is built at that scale; a view
                    rendered alone is drawn as the editor would draw it, at S / 1.25 pixels per design unit.
    --set ID=V      writes automatable parameter ID (number or name, e.g. "OUT LEVEL L") as a user would, in a
                    gesture, before the view is built.
    --set-na ID=V   writes non-automatable parameter ID (number or name, e.g. "MOUSE OVER EDITOR") with no source;
                    V is a number, or true/false.
    --component NAME --size WxH
                    renders one registered view (--list names them) of W x H design units instead of the editor.
    --frames N      builds the editor on a hand-moved frame clock and gives it N display frames of 1/60 s before
                    the picture (curve fades, slides, analyser frames); without it no frame comes, as headless.
    --png FILE      writes the picture as PNG.
    --background AARRGGBB
                    draws the picture over this colour (default: transparent), e.g. ff292a30 for the header.
    --compare FILE  finds the rendered picture inside the picture FILE (a screenshot of a window showing the editor,
                    at any offset) and prints "match F at X Y": F the share of drawn pixels (not the plain background
                    in both) whose channels all differ by at most 48 (font anti-aliasing), at the best offset. Exit
                    status 2 when F is below --min-match (default 0.999) or the picture cannot be read.
    --dump          prints one line per component, the rendered one first, then its children depth first:
                    name x y w h (pixels, in the rendered component's coordinates) visible|hidden.
                    At scale 1.25 the editor's own line reads "editor 0 0 1250 738 visible".

    Register a view in a file of its own under tools/probe (see ProbeRegistry.h) and add it to the list in
    tools/probe/CMakeLists.txt. Exit status: 0 when done, 1 on a bad argument or an unwritable file. */

#include "ProbeRegistry.h"

#include <editor/SolvaneAudioProcessorEditor.h>
#include <params/ParamData.h>
#include <lookandfeel/SharedTindralLookAndFeel.h>
#include <processor/SolvanePluginInstance.h>

#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>

#include <cxxabi.h>
#include <cstdlib>
#include <iostream>

namespace
{
constexpr float defaultScale = 1.25f;

struct Options
{
    float scale = defaultScale;
    bool scaleGiven = false;
    std::vector<std::pair<int, float>> automatable;
    std::vector<std::pair<int, juce::var>> nonAutomatable;
    juce::String component;
    int width = 0;
    int height = 0;
    juce::File png;
    juce::Colour background;
    bool dump = false;
    bool list = false;
    juce::File compare;
    float minMatch = 0.999f;
    int frames = -1;
};

int fail (const juce::String& message)
{
    std::cerr << "probe: " << message << "\n";
    return 1;
}

/** An id given as its number or its name; -1 when there is none. Only the first count names are ids. */
template <size_t n>
int findId (const juce::String& text, const std::array<const char*, n>& names, int count)
{
    if (text.containsOnly ("0123456789") && text.isNotEmpty())
        return juce::isPositiveAndBelow (text.getIntValue(), count) ? text.getIntValue() : -1;

    int id = 0;

    for (const auto* name : names)
    {
        if (id < count && text == name)
            return id;

        ++id;
    }

    return -1;
}

juce::var parseVar (const juce::String& text)
{
    if (text == "true") return true;
    if (text == "false") return false;
    if (text.containsAnyOf (".eE")) return text.getDoubleValue();
    return text.getIntValue();
}

bool parse (const juce::StringArray& args, Options& o, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        auto next = [&] () -> juce::String { return i + 1 < args.size() ? args[++i] : juce::String(); };

        if (a == "--scale")
        {
            o.scale = next().getFloatValue();
            o.scaleGiven = true;

            if (! (o.scale > 0.0f))
                return (error = "--scale needs a positive number"), false;
        }
        else if (a == "--set" || a == "--set-na")
        {
            const auto pair = next();
            const auto name = pair.upToLastOccurrenceOf ("=", false, false);
            const auto value = pair.fromLastOccurrenceOf ("=", false, false);

            if (! pair.contains ("=") || value.isEmpty())
                return (error = a + " needs ID=V"), false;

            if (a == "--set")
            {
                const auto id = findId (name, ParamData::paramName, ParamData::numAutomatableParams);

                if (id < 0)
                    return (error = "no automatable parameter " + name), false;

                o.automatable.push_back ({ id, value.getFloatValue() });
            }
            else
            {
                const auto id = findId (name, ParamData::naParamName, ParamData::numNonAutomatableParams);

                if (id < 0)
                    return (error = "no non-automatable parameter " + name), false;

                o.nonAutomatable.push_back ({ id, parseVar (value) });
            }
        }
        else if (a == "--component")
        {
            o.component = next();
        }
        else if (a == "--size")
        {
            const auto size = next();
            o.width = size.upToFirstOccurrenceOf ("x", false, true).getIntValue();
            o.height = size.fromFirstOccurrenceOf ("x", false, true).getIntValue();

            if (o.width <= 0 || o.height <= 0)
                return (error = "--size needs WxH"), false;
        }
        else if (a == "--png")
        {
            o.png = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        }
        else if (a == "--background")
        {
            o.background = juce::Colour::fromString (next());
        }
        else if (a == "--compare")
        {
            o.compare = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        }
        else if (a == "--frames")
        {
            o.frames = next().getIntValue();

            if (o.frames < 0)
                return (error = "--frames needs a count"), false;
        }
        else if (a == "--min-match")
        {
            o.minMatch = next().getFloatValue();
        }
        else if (a == "--dump")
        {
            o.dump = true;
        }
        else if (a == "--list")
        {
            o.list = true;
        }
        else
        {
            return (error = "unknown argument " + a), false;
        }
    }

    if (o.component.isNotEmpty() && o.width == 0)
        return (error = "--component needs --size WxH"), false;

    return true;
}

juce::String describe (const juce::Component& c, const juce::Component& root, float pixelsPerUnit, const juce::String& name)
{
    const auto area = (root.getLocalArea (&c, c.getLocalBounds()).toFloat() * pixelsPerUnit).toNearestInt();
    juce::String line;
    line << name << " " << area.getX() << " " << area.getY() << " " << area.getWidth() << " " << area.getHeight() << " "
         << (c.isVisible() ? "visible" : "hidden");
    return line;
}

juce::String className (const juce::Component& c)
{
    int status = 0;
    std::unique_ptr<char, void (*) (void*)> demangled (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status),
                                                       std::free);
    return status == 0 && demangled != nullptr ? juce::String (demangled.get()) : juce::String (typeid (c).name());
}

void dumpChildren (const juce::Component& c, const juce::Component& root, float pixelsPerUnit)
{
    for (auto* child : c.getChildren())
    {
        auto name = child->getComponentID();

        if (name.isEmpty())
            name = child->getName();

        if (name.isEmpty())
            name = className (*child);

        std::cout << describe (*child, root, pixelsPerUnit, name.replaceCharacter (' ', '_')) << "\n";
        dumpChildren (*child, root, pixelsPerUnit);
    }
}

constexpr int channelTolerance = 48;

bool pixelsMatch (juce::Colour a, juce::Colour b)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= channelTolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= channelTolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= channelTolerance;
}

/** The share of the drawn pixels (those that are not the editor's plain background in either picture) that match
    the screenshot's at this offset: the large plain areas would hide a wrong picture. */
float matchAt (const juce::Image::BitmapData& picture, const juce::Image::BitmapData& shot, int dx, int dy, int step)
{
    const juce::Colour background (0xff181419);
    int matching = 0, total = 0;

    for (int y = 0; y < picture.height; y += step)
        for (int x = 0; x < picture.width; x += step)
        {
            const auto a = picture.getPixelColour (x, y);
            const auto b = shot.getPixelColour (x + dx, y + dy);

            if (a == background && b == background)
                continue;

            ++total;
            matching += pixelsMatch (a, b) ? 1 : 0;
        }

    return total > 0 ? (float) matching / (float) total : 0.0f;
}

/** Finds the picture in the screenshot (a window around it: borders, a title bar, a banner above it). */
int compareWithScreenshot (const juce::Image& rendered, const Options& o)
{
    const auto shotImage = juce::ImageFileFormat::loadFrom (o.compare).convertedToFormat (juce::Image::RGB);

    if (! shotImage.isValid() || shotImage.getWidth() < rendered.getWidth() || shotImage.getHeight() < rendered.getHeight())
    {
        std::cout << "match 0 (no picture of at least " << rendered.getWidth() << "x" << rendered.getHeight() << " in "
                  << o.compare.getFullPathName() << ")\n";
        return 2;
    }

    // the editor drawn over its window's background, as the window shows it
    juce::Image picture (juce::Image::RGB, rendered.getWidth(), rendered.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::black);
        g.drawImageAt (rendered, 0, 0);
    }

    const juce::Image::BitmapData p (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData s (shotImage, juce::Image::BitmapData::readOnly);
    int bestX = 0, bestY = 0;
    float best = -1.0f;

    // coarse samples at every offset, then every pixel at the best one
    for (int dy = 0; dy + p.height <= s.height; ++dy)
        for (int dx = 0; dx + p.width <= s.width; ++dx)
            if (const auto m = matchAt (p, s, dx, dy, 23); m > best)
                best = m, bestX = dx, bestY = dy;

    const auto match = matchAt (p, s, bestX, bestY, 1);
    std::cout << "match " << match << " at " << bestX << " " << bestY << "\n";
    return match >= o.minMatch ? 0 : 2;
}

int run (const Options& o)
{
    if (o.list)
    {
        for (auto& [name, factory] : probe::registry())
            std::cout << name << "\n";

        return 0;
    }

    SolvanePluginInstance instance;
    auto& manager = *instance.solvaneParamsManager;

    if (o.scaleGiven)
        manager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, (double) o.scale);

    for (auto& [id, value] : o.nonAutomatable)
        manager.setNonAutomatableParamValue (nullptr, id, value);

    for (auto& [id, value] : o.automatable)
        manager.setParamValueInGesture (id, value);

    // a snapshot change recalls on a later turn of the message loop
    for (int i = 0; i < 4; ++i)
        solvanor::test::pumpPending();

    // the product's look for a view drawn alone, as the editor installs it; released after the view
    SharedTindralLookAndFeel lookAndFeel;
    solvanor::test::ManualFrameClock clock;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::Component> view;
    juce::Component* rendered = nullptr;
    juce::String renderedName;
    float pixelsPerUnit = 1.0f;

    if (o.component.isEmpty())
    {
        if (o.frames >= 0)
        {
            editor = std::make_unique<SolvaneAudioProcessorEditor> (instance, manager, clock);
            editor->setVisible (true);

            for (int i = 0; i < o.frames; ++i)
            {
                clock.advance (1000.0 / 60.0);
                solvanor::test::pumpPending();
            }
        }
        else
        {
            editor.reset (instance.createEditor());
        }
        rendered = editor.get();
        renderedName = "editor";
    }
    else
    {
        auto found = probe::registry().find (o.component.toStdString());

        if (found == probe::registry().end())
            return fail ("no view named " + o.component + " (--list names them)");

        probe::Context context { instance, manager };
        view = found->second (context);
        view->setSize (o.width, o.height);
        rendered = view.get();
        renderedName = o.component;
        pixelsPerUnit = o.scale / defaultScale;
    }

    // shown, as a host shows the editor and a parent its children
    rendered->setVisible (true);

    if (o.dump)
    {
        std::cout << describe (*rendered, *rendered, pixelsPerUnit, renderedName) << "\n";
        dumpChildren (*rendered, *rendered, pixelsPerUnit);
    }

    if (o.png != juce::File())
    {
        auto image = rendered->createComponentSnapshot (rendered->getLocalBounds(), true, pixelsPerUnit);

        if (! o.background.isTransparent())
        {
            juce::Image composed (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);

            {
                juce::Graphics g (composed);
                g.fillAll (o.background);
                g.drawImageAt (image, 0, 0);
            }

            image = composed;
        }

        o.png.getParentDirectory().createDirectory();
        o.png.deleteFile();
        juce::FileOutputStream out (o.png);
        juce::PNGImageFormat format;

        if (! out.openedOk() || ! format.writeImageToStream (image, out))
            return fail ("cannot write " + o.png.getFullPathName());
    }

    int status = 0;

    if (o.compare != juce::File())
        status = compareWithScreenshot (rendered->createComponentSnapshot (rendered->getLocalBounds(), true, pixelsPerUnit), o);

    view.reset();
    editor.reset();
    return status;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    Options options;
    juce::String error;

    if (! parse (args, options, error))
        return fail (error);

    juce::ScopedJuceInitialiser_GUI juce;
    return run (options);
}
