// Tests that need real native windows (run under an X server; CTest starts Xvfb for them): the tiles'
// hover look, which follows JUCE's real mouse state, the editor living in a desktop window, and the editor
// used as a person uses it, with pointer and key events made by the X server (XTest).

#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "Palette.h"
#include "PlaceTile.h"
#include "XTestPerson.h"

#include <variant>

namespace
{

using namespace lumetra::test;

const WindowManagerAtoms windowManagerAtoms;
using ViewAccess = lumetra::LumetraViewTestAccess;
using Access = LumetraEditorTestAccess;

/** Moves the X pointer to a point of a window and reports the move to JUCE, as the windowing system would.
    (JUCE asks the X server where the pointer is when a component checks whether the mouse is over it.) */
void moveMouse (juce::Component& window, juce::Point<float> position)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    juce::Desktop::setMousePosition (window.localPointToGlobal (position).roundToInt());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}

/** Counts whole repaints of a component (JUCE reports them to its cached image). */
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    int count = 0;
};

/** The fill and outline colours of a tile's card. */
std::pair<juce::Colour, juce::Colour> cardColours (lumetra::PlaceTile& tile)
{
    const Recording recording (tile);
    const auto& fills = recording.context.fills;
    return fills.size() >= 2 ? std::make_pair (fills[0].colour, fills[1].colour) : std::make_pair (juce::Colour(), juce::Colour());
}

TEST (EditorWindow, TileLightsUpUnderTheMouseUnlessSelected)
{
    ASSERT_NE (windowManagerAtoms.display, nullptr) << "no X display";
    LumetraProcessor processor;
    processor.selectPlace (0);

    juce::Component window;
    lumetra::PlaceTile selectedTile (processor, 0);
    lumetra::PlaceTile otherTile (processor, 3);
    window.addAndMakeVisible (selectedTile);
    window.addAndMakeVisible (otherTile);
    selectedTile.setBounds (0, 0, 149, 64);
    otherTile.setBounds (200, 0, 149, 64);
    window.setBounds (50, 50, 400, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    auto* counter = new RepaintCounter();
    otherTile.setCachedComponentImage (counter);

    const auto surface = lumetra::palette::surface;
    const auto white = juce::Colours::white;
    const auto accent = lumetra::palette::accent;

    moveMouse (window, { 390.0f, 90.0f }); // over no tile
    EXPECT_FALSE (otherTile.isMouseOver());
    EXPECT_EQ (argb (cardColours (otherTile).first), argb (surface.withAlpha ((juce::uint8) 178)));
    EXPECT_EQ (argb (cardColours (otherTile).second), argb (white.withAlpha ((juce::uint8) 15)));

    counter->count = 0;
    moveMouse (window, { 270.0f, 30.0f });
    EXPECT_TRUE (otherTile.isMouseOver());
    EXPECT_EQ (counter->count, 1) << "entering repaints the tile";
    EXPECT_EQ (argb (cardColours (otherTile).first), argb (surface));
    EXPECT_EQ (argb (cardColours (otherTile).second), argb (white.withAlpha ((juce::uint8) 41)));

    const auto selectedLook = cardColours (selectedTile);
    moveMouse (window, { 70.0f, 30.0f });
    EXPECT_TRUE (selectedTile.isMouseOver());
    EXPECT_FALSE (otherTile.isMouseOver());
    EXPECT_EQ (counter->count, 2) << "leaving repaints the tile";
    EXPECT_EQ (argb (cardColours (otherTile).first), argb (surface.withAlpha ((juce::uint8) 178)));
    EXPECT_EQ (argb (cardColours (selectedTile).first), argb (selectedLook.first)) << "a selected tile ignores the mouse";
    EXPECT_EQ (argb (cardColours (selectedTile).first), argb (accent.withAlpha ((juce::uint8) 56)));
    EXPECT_EQ (argb (cardColours (selectedTile).second), argb (accent));

    window.removeFromDesktop();
}

TEST (EditorWindow, OpensResizesClosesAndReopens)
{
    LumetraProcessor processor;
    processor.outputLevel.store (0.5f);

    for (int opening = 0; opening < 2; ++opening)
    {
        auto editor = std::make_unique<LumetraEditor> (processor);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
        editor->setVisible (true);
        auto& view = Access::view (*editor);
        view.timerCallback();

        ASSERT_NE (editor->getPeer(), nullptr);
        EXPECT_EQ (editor->getWidth(), 980) << "each opening starts at the design size";
        EXPECT_EQ (editor->getHeight(), 600);

        // What the corner resizer does: sizes pass through the constrainer.
        const struct { juce::Rectangle<int> wanted; int width, height; } sizes[] {
            { { 20, 20, 1300, 796 }, 1300, 796 },
            { { 20, 20, 3000, 2000 }, 1568, 960 },
            { { 20, 20, 100, 100 }, 588, 360 },
        };

        for (const auto& s : sizes)
        {
            editor->setBoundsConstrained (s.wanted);
            EXPECT_EQ (editor->getWidth(), s.width);
            EXPECT_EQ (editor->getHeight(), s.height);
            EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), s.width) << "the window follows";
            EXPECT_FLOAT_EQ (view.getTransform().mat00, (float) s.width / 980.0f);
            EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 980, 600));
            editor->getPeer()->performAnyPendingRepaintsNow(); // paints the whole interface in the window
        }

        editor->removeFromDesktop();
    }
}

TEST (EditorWindow, ClickOnTheEditorsOwnAreaTakesTheKeyboard)
{
    LumetraProcessor processor;
    LumetraEditor editor (processor);
    editor.setTopLeftPosition (20, 20);
    editor.addToDesktop (0);
    editor.setVisible (true);

    juce::TextButton outside ("outside");
    outside.setBounds (1100, 20, 100, 40);
    outside.addToDesktop (0);
    outside.setVisible (true);

    auto& button = ViewAccess::hearOriginalButton (Access::view (editor));
    button.grabKeyboardFocus();

    ASSERT_TRUE (button.hasKeyboardFocus (false));

    editor.mouseDown (mouseEventFor (editor, juce::ModifierKeys::leftButtonModifier, false));
    EXPECT_TRUE (editor.hasKeyboardFocus (false)) << "the editor takes the keyboard from a control inside it";

    outside.grabKeyboardFocus();
    ASSERT_TRUE (outside.hasKeyboardFocus (false));
    editor.mouseDown (mouseEventFor (editor, juce::ModifierKeys::leftButtonModifier, false));
    EXPECT_TRUE (editor.hasKeyboardFocus (false)) << "the editor takes the keyboard from outside";

    outside.removeFromDesktop();
    editor.removeFromDesktop();
}

//==============================================================================
// The editor driven through the X server: the pointer and the keyboard of a person, each event travelling
// the whole way (X server, JUCE's X event loop, its mouse sources and focus rules, the components).

/** What a person points at. */
enum class Spot
{
    carStereo,     // row 0
    laptop,        // row 2
    megaphone,     // row 11
    amountDial,    // the Amount knob's dial
    amountBox,     // the Amount knob's value box
    amountCaption, // the Amount knob's caption above its dial
    outputBox,     // the Output knob's value box
    hearOriginal,  // the HEAR ORIGINAL button
    header,        // the header band, where no control lies
    panel,         // the now-playing block of the panel, where no control lies
    footer         // the footer left of the link, where no control lies
};

/** A spot's position on the screen, through the view's scale. */
juce::Point<int> screenPositionOf (LumetraEditor& editor, Spot spot)
{
    auto& view = Access::view (editor);
    auto& knob = ViewAccess::amountKnob (view);
    auto& dial = knob.slider;
    auto& outputDial = ViewAccess::outputKnob (view).slider;
    const auto centreOf = [] (juce::Component& c) { return c.localPointToGlobal (c.getLocalBounds().getCentre()); };

    switch (spot)
    {
        case Spot::carStereo:    return centreOf (ViewAccess::tile (view, 0));
        case Spot::laptop:       return centreOf (ViewAccess::tile (view, 2));
        case Spot::megaphone:    return centreOf (ViewAccess::tile (view, 11));
        case Spot::amountDial:   return dial.localPointToGlobal (juce::Point<int> (dial.getWidth() / 2, 40));
        case Spot::amountBox:    return centreOf (*dial.getChildComponent (0));
        case Spot::amountCaption: return knob.localPointToGlobal (juce::Point<int> (knob.getWidth() / 2, 8));
        case Spot::outputBox:    return centreOf (*outputDial.getChildComponent (0));
        case Spot::hearOriginal: return centreOf (ViewAccess::hearOriginalButton (view));
        case Spot::header:       return view.localPointToGlobal (juce::Point<int> (300, 35));
        case Spot::panel:        return view.localPointToGlobal (juce::Point<int> (700, 150));
        case Spot::footer:       return view.localPointToGlobal (juce::Point<int> (300, 575));
    }

    return {};
}

/** The window a host gives the editor, with the editor as its only child: in a host the editor always has a
    parent (JUCE's wrapper holds it), and Tab moves the keyboard from the editor to its controls only then. */
class HostFrame : public juce::Component
{
public:
    explicit HostFrame (LumetraEditor& editor)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
    }
};

/** Opens a window (the editor, or the frame that holds it) on the desktop and gives it the keyboard, as a
    window manager gives it to a new window, with the pointer over the header, where no control lies. */
void openInFront (Person& person, juce::Component& window, LumetraEditor& editor)
{
    window.setTopLeftPosition (20, 20);
    window.addToDesktop (0);
    window.setVisible (true);
    person.wait (200); // the window is mapped and painted
    person.activate (window);
    person.moveTo (screenPositionOf (editor, Spot::header));
}

/** One thing a person does. */
struct Click { Spot spot; };                  // press and release at once, without moving
struct DoubleClick { Spot spot; };            // two quick clicks
struct HeldClick { Spot spot; int holdMs; };  // press, keep still, release
struct Drag { Spot spot; juce::Point<int> by; }; // press, move by an offset, release there
struct Press { KeySym key; };                 // a key pressed and released
struct Type { const char* text; };            // keys pressed and released, one per character

using Action = std::variant<Click, DoubleClick, HeldClick, Drag, Press, Type>;

/** An action and the parameters after it. */
struct Step
{
    Action action;
    int place;
    bool original;
    float amount;
    float output;
};

struct Scenario
{
    const char* what;
    std::vector<Step> steps;
};

/** Receives a tile's release as JUCE delivers it, to show whether JUCE counted the press as a click. */
struct ReleaseProbe : juce::MouseListener
{
    void mouseUp (const juce::MouseEvent& event) override { lastWasClick = event.mouseWasClicked(); }
    bool lastWasClick = true;
};

void perform (Person& person, LumetraEditor& editor, const Action& action)
{
    if (const auto* click = std::get_if<Click> (&action))
    {
        person.moveTo (screenPositionOf (editor, click->spot));
        person.press();
        person.release();
    }
    else if (const auto* twice = std::get_if<DoubleClick> (&action))
    {
        person.moveTo (screenPositionOf (editor, twice->spot));
        person.press();
        person.release();
        person.press();
        person.release();
    }
    else if (const auto* held = std::get_if<HeldClick> (&action))
    {
        person.moveTo (screenPositionOf (editor, held->spot));
        person.press();
        person.wait (held->holdMs);
        person.release();
    }
    else if (const auto* drag = std::get_if<Drag> (&action))
    {
        const auto start = screenPositionOf (editor, drag->spot);
        person.moveTo (start);
        person.press();
        person.moveTo (start + drag->by);
        person.release();
    }
    else if (const auto* key = std::get_if<Press> (&action))
    {
        person.type (key->key);
    }
    else if (const auto* typed = std::get_if<Type> (&action))
    {
        person.typeText (typed->text);
    }

    // Keeps the next click from joining this one as a double click (which resets a knob).
    person.wait (juce::MouseEvent::getDoubleClickTimeout() + 50);
}

TEST (EditorWindow, PointerAndKeysAsAPersonUsesThem)
{
    ASSERT_NE (windowManagerAtoms.display, nullptr) << "no X display";
    ASSERT_TRUE (windowManagerAtoms.hasXTest()) << "the X server has no XTest extension";

    constexpr bool off = false, on = true;

    // Each scenario starts in a new window with Car Stereo selected, Amount at 70 %, Output at 0.0 dB and
    // Hear Original off. Each row: an action, then place, Hear Original, Amount and Output after it.
    const Scenario scenarios[] {
        { "arrows right after opening step the places",
          { { Press { XK_Right }, 1, off, 70.0f, 0.0f },
            { Press { XK_Down }, 2, off, 70.0f, 0.0f },
            { Press { XK_Left }, 1, off, 70.0f, 0.0f },
            { Press { XK_Up }, 0, off, 70.0f, 0.0f } } },
        { "after a tile click, arrows step the places and Return or Space change nothing",
          { { Click { Spot::megaphone }, 11, off, 70.0f, 0.0f },
            { Press { XK_Return }, 11, off, 70.0f, 0.0f },
            { Press { XK_space }, 11, off, 70.0f, 0.0f },
            { Press { XK_Right }, 12, off, 70.0f, 0.0f } } },
        { "a tile click takes the keys from the HEAR ORIGINAL button, which still toggles when clicked",
          { { Click { Spot::hearOriginal }, 0, on, 70.0f, 0.0f },
            { Click { Spot::laptop }, 2, off, 70.0f, 0.0f },
            { Press { XK_Return }, 2, off, 70.0f, 0.0f },
            { Press { XK_Left }, 1, off, 70.0f, 0.0f },
            { Click { Spot::hearOriginal }, 1, on, 70.0f, 0.0f },
            { Click { Spot::hearOriginal }, 1, off, 70.0f, 0.0f } } },
        { "a tile click takes the keys from a touched knob",
          { { Click { Spot::amountDial }, 0, off, 70.0f, 0.0f },
            { Click { Spot::carStereo }, 0, off, 70.0f, 0.0f },
            { Press { XK_Right }, 1, off, 70.0f, 0.0f },
            { Press { XK_Right }, 2, off, 70.0f, 0.0f } } },
        { "after a knob drag the arrows step the places and leave the knob alone",
          { { Drag { Spot::amountDial, { 0, -25 } }, 0, off, 80.0f, 0.0f },
            { Press { XK_Right }, 1, off, 80.0f, 0.0f },
            { Press { XK_Right }, 2, off, 80.0f, 0.0f } } },
        { "after a knob double-click, which resets the knob, the arrows step the places",
          { { Drag { Spot::amountDial, { 0, -25 } }, 0, off, 80.0f, 0.0f },
            { Click { Spot::laptop }, 2, off, 80.0f, 0.0f },
            { DoubleClick { Spot::amountDial }, 2, off, 70.0f, 0.0f },
            { Press { XK_Right }, 3, off, 70.0f, 0.0f },
            { Press { XK_Up }, 2, off, 70.0f, 0.0f } } },
        { "a value typed into a knob's box still counts; a tile click ends the typing",
          { { Click { Spot::amountBox }, 0, off, 70.0f, 0.0f },
            { Press { XK_5 }, 0, off, 70.0f, 0.0f },
            { Press { XK_5 }, 0, off, 70.0f, 0.0f },
            { Press { XK_Return }, 0, off, 55.0f, 0.0f },
            { Click { Spot::amountBox }, 0, off, 55.0f, 0.0f },
            { Click { Spot::megaphone }, 11, off, 55.0f, 0.0f },
            { Press { XK_Right }, 12, off, 55.0f, 0.0f } } },
        { "a word typed into the Output box leaves it as it was, and the arrows step the places after Return",
          { { Click { Spot::outputBox }, 0, off, 70.0f, 0.0f },
            { Type { "-24" }, 0, off, 70.0f, 0.0f },
            { Press { XK_Return }, 0, off, 70.0f, -24.0f },
            { Press { XK_Right }, 1, off, 70.0f, -24.0f },
            { Click { Spot::outputBox }, 1, off, 70.0f, -24.0f },
            { Type { "loud" }, 1, off, 70.0f, -24.0f },
            { Press { XK_Return }, 1, off, 70.0f, -24.0f },
            { Press { XK_Right }, 2, off, 70.0f, -24.0f },
            { Press { XK_Left }, 1, off, 70.0f, -24.0f } } },
        { "a comma is a decimal point, and the arrows step the places after Return",
          { { Click { Spot::outputBox }, 0, off, 70.0f, 0.0f },
            { Type { "-3,5" }, 0, off, 70.0f, 0.0f },
            { Press { XK_Return }, 0, off, 70.0f, -3.5f },
            { Press { XK_Right }, 1, off, 70.0f, -3.5f },
            { Press { XK_Down }, 2, off, 70.0f, -3.5f } } },
        { "Escape ends typing with no change, and the arrows step the places after it",
          { { Click { Spot::amountBox }, 0, off, 70.0f, 0.0f },
            { Type { "33" }, 0, off, 70.0f, 0.0f },
            { Press { XK_Escape }, 0, off, 70.0f, 0.0f },
            { Press { XK_Right }, 1, off, 70.0f, 0.0f },
            { Press { XK_Up }, 0, off, 70.0f, 0.0f } } },
        { "a click on the background ends typing; the value counts and the keys are the editor's",
          { { Click { Spot::amountBox }, 0, off, 70.0f, 0.0f },
            { Type { "42" }, 0, off, 70.0f, 0.0f },
            { Click { Spot::header }, 0, off, 42.0f, 0.0f },
            { Press { XK_Return }, 0, off, 42.0f, 0.0f },
            { Press { XK_Right }, 1, off, 42.0f, 0.0f } } },
        { "a click on the background gives the keys to the editor, never to HEAR ORIGINAL",
          { { Click { Spot::header }, 0, off, 70.0f, 0.0f },
            { Press { XK_Return }, 0, off, 70.0f, 0.0f },
            { Press { XK_Right }, 1, off, 70.0f, 0.0f },
            { Click { Spot::panel }, 1, off, 70.0f, 0.0f },
            { Press { XK_space }, 1, off, 70.0f, 0.0f },
            { Press { XK_Right }, 2, off, 70.0f, 0.0f },
            { Click { Spot::footer }, 2, off, 70.0f, 0.0f },
            { Press { XK_Return }, 2, off, 70.0f, 0.0f },
            { Press { XK_Left }, 1, off, 70.0f, 0.0f },
            { Click { Spot::amountCaption }, 1, off, 70.0f, 0.0f },
            { Press { XK_Return }, 1, off, 70.0f, 0.0f },
            { Press { XK_Right }, 2, off, 70.0f, 0.0f } } },
        { "Tab still reaches HEAR ORIGINAL and the knobs' boxes",
          { { Press { XK_Tab }, 0, off, 70.0f, 0.0f },
            { Press { XK_Return }, 0, on, 70.0f, 0.0f },
            { Press { XK_Tab }, 0, on, 70.0f, 0.0f },
            { Type { "42" }, 0, on, 70.0f, 0.0f },
            { Press { XK_Return }, 0, on, 42.0f, 0.0f },
            { Press { XK_Right }, 1, on, 42.0f, 0.0f },
            { Press { XK_Tab }, 1, on, 42.0f, 0.0f },
            { Press { XK_Tab }, 1, on, 42.0f, 0.0f },
            { Press { XK_Tab }, 1, on, 42.0f, 0.0f },
            { Press { XK_Tab }, 1, on, 42.0f, 0.0f },
            { Type { "-6" }, 1, on, 42.0f, 0.0f },
            { Press { XK_Return }, 1, on, 42.0f, -6.0f },
            { Press { XK_Left }, 0, on, 42.0f, -6.0f } } },
        { "a press held still for 0.7 s selects, like a quick click",
          { { Click { Spot::hearOriginal }, 0, on, 70.0f, 0.0f },
            { HeldClick { Spot::laptop, 700 }, 2, off, 70.0f, 0.0f },
            { Press { XK_Right }, 3, off, 70.0f, 0.0f } } },
        { "a press that trembles less than the drag threshold selects",
          { { Drag { Spot::laptop, { 2, 1 } }, 2, off, 70.0f, 0.0f } } },
        { "a drag selects nothing: off the tile, or past the threshold on it",
          { { Drag { Spot::laptop, { 0, 120 } }, 0, off, 70.0f, 0.0f },
            { Drag { Spot::laptop, { 30, 10 } }, 0, off, 70.0f, 0.0f },
            { Drag { Spot::megaphone, { -160, 0 } }, 0, off, 70.0f, 0.0f } } },
    };

    Person person (windowManagerAtoms.display, pumpMessages);

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.what);
        LumetraProcessor processor;
        LumetraEditor editor (processor);
        HostFrame frame (editor);
        openInFront (person, frame, editor);

        ASSERT_EQ (rawValue (processor, "place"), 0.0f);
        ASSERT_EQ (rawValue (processor, "amount"), 70.0f);
        ASSERT_EQ (rawValue (processor, "output"), 0.0f);

        auto& view = Access::view (editor);
        auto* amountBox = dynamic_cast<juce::Label*> (ViewAccess::amountKnob (view).slider.getChildComponent (0));
        auto* outputBox = dynamic_cast<juce::Label*> (ViewAccess::outputKnob (view).slider.getChildComponent (0));
        ASSERT_NE (amountBox, nullptr);
        ASSERT_NE (outputBox, nullptr);

        ReleaseProbe probe;
        ViewAccess::tile (view, 2).addMouseListener (&probe, false);

        for (size_t i = 0; i < scenario.steps.size(); ++i)
        {
            const auto& step = scenario.steps[i];
            perform (person, editor, step.action);

            EXPECT_EQ (rawValue (processor, "place"), (float) step.place) << "after step " << i + 1;
            EXPECT_EQ (rawValue (processor, "original") > 0.5f, step.original) << "after step " << i + 1;
            EXPECT_EQ (rawValue (processor, "amount"), step.amount) << "after step " << i + 1;
            EXPECT_NEAR (rawValue (processor, "output"), step.output, 1.0e-4f) << "after step " << i + 1;

            // A box being edited leaves the rest of the plug-in free: a modal one would take a press in
            // another editor window of the plug-in for itself.
            EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << "after step " << i + 1;

            // The boxes show the values, also after text that was no number.
            EXPECT_EQ (amountBox->getText(), lumetra::percentText (rawValue (processor, "amount"), 0)) << "after step " << i + 1;
            EXPECT_EQ (outputBox->getText(), lumetra::decibelText (rawValue (processor, "output"), 0)) << "after step " << i + 1;

            if (std::holds_alternative<HeldClick> (step.action))
            {
                EXPECT_FALSE (probe.lastWasClick) << "JUCE counts the held press as a drag: the hold must exceed 300 ms";
            }
        }

        ViewAccess::tile (view, 2).removeMouseListener (&probe);
        frame.removeFromDesktop();
    }
}

TEST (EditorWindow, KnobTooltipShowsOverTheValueBox)
{
    ASSERT_NE (windowManagerAtoms.display, nullptr) << "no X display";
    LumetraProcessor processor;
    LumetraEditor editor (processor);

    // JUCE shows tips only while the process is in the foreground: one of its windows has the keyboard.
    Person person (windowManagerAtoms.display, pumpMessages);
    openInFront (person, editor, editor);
    person.wait (200);

    auto& tips = Access::tooltipWindow (editor);
    auto& dial = ViewAccess::amountKnob (Access::view (editor)).slider;

    for (const auto spot : { Spot::amountDial, Spot::amountBox })
    {
        person.moveTo (screenPositionOf (editor, spot));
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        ASSERT_NE (under, nullptr);
        EXPECT_EQ (under == &dial, spot == Spot::amountDial) << "the pointer is over the dial, then its value box";
        EXPECT_EQ (tips.getTipFor (*under), "How strongly the place colours the sound");
    }

    editor.removeFromDesktop();
}

} // namespace
