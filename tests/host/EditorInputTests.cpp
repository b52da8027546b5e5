// Editors of the built Lumetra.vst3 used as a person uses them in a host, through JUCE's VST3 hosting: two
// editors open at once, a press in one while a value box of the other is being edited, and an editor that
// the host closes while a control is held. Pointer and key events come from the X server (XTest) on a
// private Xvfb server; Linux only.
//
// The plug-in's components are out of the host's reach, so the spots to press are points of the editor's
// 980 x 600 design canvas, scaled as the editor scales it; what a press did is read from the parameters
// the host sees.
#include "HostEditorWindow.h"
#include "PluginHost.h"
#include "ScenarioRenderer.h"
#include "XTestPerson.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using lumetra::host::OpenEditor;
using lumetra::host::pumpMessages;
using lumetra::scenario::findParameter;
using lumetra::test::Person;

const lumetra::test::WindowManagerAtoms windowManagerAtoms;

constexpr int editorWidth = 784; // 0.8 times the design size: two windows side by side on the screen
constexpr int editorHeight = 480;

/** Points of the design canvas, each the middle of what it names. */
namespace spot
{
    const juce::Point<int> boombox { 94, 218 };    // ON LOCATION's first tile (row 4)
    const juce::Point<int> amountBox { 723, 413 }; // the Amount knob's value box
    const juce::Point<int> mixDial { 809, 352 };   // the Mix knob's dial
    const juce::Point<int> mixBox { 809, 413 };    // the Mix knob's value box
    const juce::Point<int> hearOriginal { 810, 246 };
} // namespace spot

/** A plug-in instance with its editor open in a window of the host's, at 0.8 times the design size. */
struct HostedEditor
{
    explicit HostedEditor (juce::Point<int> topLeft)
    {
        juce::String error;
        plugin = lumetra::host::createInstance (error);
        EXPECT_NE (plugin, nullptr) << error;

        if (plugin == nullptr)
            return;

        plugin->prepareToPlay (48000.0, 512);
        open = std::make_unique<OpenEditor> (*plugin, topLeft);

        if (isOpen())
            open->resize (editorWidth, editorHeight);
    }

    ~HostedEditor()
    {
        close();

        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool isOpen() const { return open != nullptr && open->editor != nullptr && open->window != nullptr; }

    /** As a host closes it: window, then editor. */
    void close() { open.reset(); }

    /** Where a point of the design canvas is on the screen. */
    juce::Point<int> screenPositionOf (juce::Point<int> designPoint) const
    {
        const auto& editor = *open->editor;
        const auto scale = static_cast<float> (editor.getWidth()) / 980.0f;
        return editor.getScreenPosition() + (designPoint.toFloat() * scale).roundToInt();
    }

    float value (const char* name) const { return findParameter (*plugin, name)->getValue(); }
    int place() const { return juce::roundToInt (value ("Place") * 16.0f); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<OpenEditor> open;
};

/** Runs the message loop until the condition holds or the time is up; true when it held. */
template <typename Condition>
bool waitFor (Condition condition, int milliseconds)
{
    for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds; juce::Time::getMillisecondCounter() < end;)
    {
        if (condition())
            return true;

        pumpMessages (10);
    }

    return condition();
}

const juce::Point<int> leftWindow { 20, 20 };
const juce::Point<int> rightWindow { 1000, 20 };

/** Keeps the next click from joining the last one as a double click. */
void pauseBetweenClicks (Person& person)
{
    person.wait (juce::MouseEvent::getDoubleClickTimeout() + 50);
}

class EditorInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (windowManagerAtoms.display, nullptr) << "no X display";
        ASSERT_TRUE (windowManagerAtoms.hasXTest()) << "the X server has no XTest extension";
    }

    Person person { windowManagerAtoms.display, pumpMessages };
};

/** Counts the gestures that the host sees begin and end on each parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float) override {}

    void parameterGestureChanged (int index, bool starting) override
    {
        auto& counts = gestures[processor.getParameters()[index]->getName (100)];
        ++(starting ? counts.first : counts.second);
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, std::pair<int, int>> gestures; // begun, ended
};

} // namespace

TEST_F (EditorInput, ClosingOneOfTwoEditorsLeavesTheOtherAnswering)
{
    // The two editors share the host's run loop, which the plug-in's window events come through.
    HostedEditor a (leftWindow);
    HostedEditor b (rightWindow);
    ASSERT_TRUE (a.isOpen() && b.isOpen());

    a.close();

    person.click (b.screenPositionOf (spot::boombox));
    EXPECT_TRUE (waitFor ([&] { return b.place() == 4; }, 1000)) << "the open editor ignores the click: place " << b.place();
}

TEST_F (EditorInput, PressInOneEditorActsThereWhileAnothersBoxIsEdited)
{
    struct Case
    {
        const char* what;
        juce::Point<int> pressInB;
        juce::Point<int> dragBy;
        const char* changedInB;
    };

    const Case cases[] {
        { "a tile click", spot::boombox, {}, "Place" },
        { "a drag on the Mix dial", spot::mixDial, { 0, 40 }, "Mix" },
        { "a click on HEAR ORIGINAL", spot::hearOriginal, {}, "Hear Original" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostedEditor a (leftWindow);
        HostedEditor b (rightWindow);
        ASSERT_TRUE (a.isOpen() && b.isOpen());

        // A value typed into A's Amount box, and left open.
        person.click (a.screenPositionOf (spot::amountBox));
        person.typeText ("55");
        const auto aBefore = std::make_tuple (a.place(), a.value ("Mix"), a.value ("Hear Original"));
        const auto bBefore = b.value (c.changedInB);

        const auto start = b.screenPositionOf (c.pressInB);
        person.moveTo (start);
        person.press();
        person.moveTo (start + c.dragBy);
        person.release();
        pauseBetweenClicks (person);

        EXPECT_NE (b.value (c.changedInB), bBefore) << "B does nothing";
        EXPECT_EQ (std::make_tuple (a.place(), a.value ("Mix"), a.value ("Hear Original")), aBefore) << "A is acted on";
        EXPECT_FLOAT_EQ (a.value ("Amount"), 0.55f) << "the typed value counts, as with a click elsewhere";

        // The keys belong to the window pressed in.
        const auto aPlace = a.place();
        const auto bPlace = b.place();
        person.type (XK_Right);
        EXPECT_EQ (a.place(), aPlace) << "the arrow steps A";
        EXPECT_EQ (b.place(), (bPlace + 1) % 17) << "the arrow does not step B";
    }
}

TEST_F (EditorInput, GesturesPairWhenTheHostClosesTheEditorMidway)
{
    struct Case
    {
        const char* what;
        juce::Point<int> spot;
        juce::Point<int> dragBy; // with the button held
        const char* typed;       // after a click, into the box clicked
        const char* parameter;
        int gesturesBegun;
    };

    const Case cases[] {
        { "the Mix dial dragged 30 px and held", spot::mixDial, { 0, 30 }, nullptr, "Mix", 1 },
        { "HEAR ORIGINAL held", spot::hearOriginal, {}, nullptr, "Hear Original", 0 },
        { "a value typed into the Mix box, not yet entered", spot::mixBox, {}, "40", "Mix", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostedEditor hosted (leftWindow);
        ASSERT_TRUE (hosted.isOpen());
        GestureCounter counter (*hosted.plugin);

        const auto start = hosted.screenPositionOf (c.spot);
        person.moveTo (start);
        person.press();

        if (c.typed != nullptr)
        {
            person.release();
            person.typeText (c.typed);
        }
        else
        {
            person.moveTo (start + c.dragBy);
        }

        hosted.close();
        person.release();
        pumpMessages (lumetra::host::editorSettleMs);

        EXPECT_EQ (counter.gestures[c.parameter].first, c.gesturesBegun);

        for (const auto& [name, count] : counter.gestures)
            EXPECT_EQ (count.first, count.second) << name << ": " << count.first << " begun, " << count.second << " ended";
    }
}
