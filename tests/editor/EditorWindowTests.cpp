// Tests that need real native windows (run under an X server; CTest starts Xvfb for them): the tiles'
// hover look, which follows JUCE's real mouse state, and the editor living in a desktop window.

#include "EditorTestSupport.h"
#include "Palette.h"
#include "PlaceTile.h"

#include <X11/Xlib.h>

namespace
{

// On a desktop the window manager has created these atoms. A bare X server (Xvfb) has not, and JUCE,
// when it is not a stand-alone app, looks them up without creating them and lets Xlib's default error
// handler end the process on the first property request that names atom 0. They are created before JUCE
// opens its own connection, and this connection stays open: an X server that loses its last client resets
// and forgets its atoms.
struct WindowManagerAtoms
{
    WindowManagerAtoms() : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (display, name, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* const display;
};

const WindowManagerAtoms windowManagerAtoms;

using namespace lumetra::test;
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

TEST (EditorWindow, ClickOnTheEditorTakesFocusOnlyFromOutside)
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
    EXPECT_TRUE (button.hasKeyboardFocus (false)) << "focus inside the editor stays where it is";

    outside.grabKeyboardFocus();
    ASSERT_TRUE (outside.hasKeyboardFocus (false));
    editor.mouseDown (mouseEventFor (editor, juce::ModifierKeys::leftButtonModifier, false));
    EXPECT_TRUE (editor.hasKeyboardFocus (false)) << "the editor takes the focus from outside";

    outside.removeFromDesktop();
    editor.removeFromDesktop();
}

} // namespace
