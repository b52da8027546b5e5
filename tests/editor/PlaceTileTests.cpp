/*
 * Tests PlaceTile, the component that shows one catalogue row as a clickable card. Each test
 * builds a LumetraProcessor and sets its place and original parameters. It then either records
 * what the tile paints through the Recording helper, or feeds the tile a synthetic mouse release
 * and reads the parameters back. Painting is checked as an ordered list of filled shapes (card,
 * outline, optional dot) plus the glyphs of the place name. Clicking is checked through raw
 * parameter values and a listener that counts notifications and gestures.
 */
#include "EditorTestSupport.h"
#include "Palette.h"
#include "PlaceCatalogue.h"
#include "PlaceTile.h"

namespace lumetra
{
namespace
{

using namespace test;

/** Counts value changes and gestures of one parameter. */
struct ParameterChangeCounter : juce::AudioProcessorParameter::Listener
{
    // The listener registers in the constructor and deregisters in the destructor, so a counter
    // must not outlive the parameter it refers to.
    explicit ParameterChangeCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterChangeCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    juce::AudioProcessorParameter& parameter;
    int changes = 0;
    int gestures = 0;
};

TEST (PlaceTile, IsTitledByItsPlaceAndShowsAPointingHand)
{
    LumetraProcessor processor;

    // Every row is checked, so a title taken from the wrong row would show up here.
    for (int row = 0; row < numPlaces; ++row)
    {
        PlaceTile tile (processor, row);
        EXPECT_EQ (tile.getTitle(), juce::String (placeName (places[row].id))) << row;
        EXPECT_TRUE (tile.getMouseCursor() == juce::MouseCursor::PointingHandCursor) << row;
        EXPECT_FALSE (tile.getWantsKeyboardFocus());
        EXPECT_EQ (tile.getNumChildComponents(), 0);
    }

    EXPECT_EQ (PlaceTile (processor, 0).getTitle(), "Car Stereo");
    EXPECT_EQ (PlaceTile (processor, 4).getTitle(), "Boombox");
}

TEST (PlaceTile, PaintsItsStateInFillOutlineDotAndName)
{
    // In these cases a raw place of 16.4 selects row 16, while -1.0 and 17.0 select no tile. Hear
    // Original dims only a selected tile, and 0.5 still counts as off.
    const struct
    {
        int row;
        float rawPlace;
        float rawOriginal;
        bool selected;
        juce::uint8 fillAlpha, outlineAlpha;
        float outlineThickness;
    } cases[] {
        { 0, 0.0f, 0.0f, true, 56, 255, 1.6f },    // selected
        { 0, 0.0f, 1.0f, true, 31, 128, 1.6f },    // selected, Hear Original on: dimmed
        { 4, 4.0f, 0.0f, true, 56, 255, 1.6f },    // another category's colour
        { 16, 16.4f, 0.0f, true, 56, 255, 1.6f },  // the raw value is rounded
        { 0, 0.0f, 0.5f, true, 56, 255, 1.6f },    // 0.5 counts as off
        { 3, 0.0f, 0.0f, false, 178, 15, 1.0f },   // not selected, not hovered
        { 3, 0.0f, 1.0f, false, 178, 15, 1.0f },   // unselected tiles ignore Hear Original
        { 0, -1.0f, 0.0f, false, 178, 15, 1.0f },  // below the rows: no clamping, nothing selected
        { 16, 17.0f, 0.0f, false, 178, 15, 1.0f }, // above the rows
    };

    for (const auto& c : cases)
    {
        // A fresh processor per case keeps one case's values from leaking into the next. Values
        // are stored straight into the raw atomics, so no listener is notified.
        LumetraProcessor processor;
        processor.parameters.getRawParameterValue ("place")->store (c.rawPlace);
        processor.parameters.getRawParameterValue ("original")->store (c.rawOriginal);

        PlaceTile tile (processor, c.row);
        // 149 by 64 is the size the expected rectangles assume: the card is inset one pixel on
        // every side, giving 147 by 62 at (1, 1).
        tile.setSize (149, 64);
        const Recording recording (tile);
        const auto& fills = recording.context.fills;
        const auto what = "row " + juce::String (c.row) + ", place " + juce::String (c.rawPlace) + ", original "
                          + juce::String (c.rawOriginal);

        const auto category = categoryColour (places[c.row].category);
        const auto base = c.selected ? category : palette::surface;
        const auto outlineBase = c.selected ? category : juce::Colours::white;

        // Fill order is card, outline, then dot, and an unselected tile skips the dot.
        ASSERT_EQ (fills.size(), c.selected ? 3u : 2u) << what;

        EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (1.0f, 1.0f, 147.0f, 62.0f)) << what;
        EXPECT_EQ (argb (fills[0].colour), argb (base.withAlpha (c.fillAlpha))) << what;

        // A stroke is filled as its outline: the rectangle (1.5, 1.5, 146, 61) grown by half the thickness.
        const auto outline = juce::Rectangle<float> (1.5f, 1.5f, 146.0f, 61.0f).expanded (c.outlineThickness / 2.0f);
        // For the selected thickness 1.6, half is 0.8, so the outline spans (0.7, 0.7, 147.6,
        // 62.6). EXPECT_NEAR allows for float rounding in the stroke path.
        EXPECT_NEAR (fills[1].bounds.getX(), outline.getX(), 0.01f) << what;
        EXPECT_NEAR (fills[1].bounds.getY(), outline.getY(), 0.01f) << what;
        EXPECT_NEAR (fills[1].bounds.getWidth(), outline.getWidth(), 0.01f) << what;
        EXPECT_NEAR (fills[1].bounds.getHeight(), outline.getHeight(), 0.01f) << what;
        EXPECT_EQ (argb (fills[1].colour), argb (outlineBase.withAlpha (c.outlineAlpha))) << what;

        if (c.selected)
        {
            // The 7-pixel dot is centred vertically: 28.5 + 3.5 = 32, half of 64.
            EXPECT_EQ (fills[2].bounds, juce::Rectangle<float> (11.0f, 28.5f, 7.0f, 7.0f)) << what << ": the dot";
            EXPECT_EQ (argb (fills[2].colour), argb (fills[1].colour)) << what << ": the dot takes the outline's colour";
        }

        const auto name = juce::String (placeName (places[c.row].id));
        // The name area (24, 2, 113, 60) leaves 24 pixels on the left and 12 on the right of a
        // 149-wide tile. The name takes up to two lines and is bold only when selected.
        const auto expected = fittedTextGlyphs (makeFont (13.5f, c.selected), name, { 24, 2, 113, 60 },
                                                juce::Justification::centredLeft, 2, 0.0f);
        expectSameGlyphs (recording.context.glyphs, expected, what + ": name");

        for (const auto& glyph : recording.context.glyphs)
        {
            // Unselected names use the text colour at alpha 209 of 255.
            EXPECT_EQ (argb (glyph.colour), argb (c.selected ? palette::text : palette::text.withAlpha ((juce::uint8) 209))) << what;
            EXPECT_EQ (glyph.font.isBold(), c.selected) << what;
            EXPECT_FLOAT_EQ (glyph.font.getHeight(), 13.5f) << what;
        }
    }
}

TEST (PlaceTile, SmallTilesKeepAMinimalNameAreaAndEmptyCards)
{
    LumetraProcessor processor;
    PlaceTile tile (processor, 2); // "Laptop", not selected

    // At 40 pixels wide the 24 and 12 pixel margins would leave 4 pixels, yet the expected name
    // area is 12 wide, so the name area keeps a minimum width.
    tile.setSize (40, 64);
    {
        const Recording recording (tile, 200, 64);
        const auto expected = fittedTextGlyphs (makeFont (13.5f, false), "Laptop", { 24, 2, 12, 60 },
                                                juce::Justification::centredLeft, 2, 0.0f);
        expectSameGlyphs (recording.context.glyphs, expected, "40 pixels wide");
    }

    // At height 2 the one-pixel inset leaves the card empty, so each fill is at most a stroke wide
    // and the name draws no glyphs.
    tile.setSize (149, 2);
    {
        const Recording recording (tile, 149, 64);

        for (const auto& fill : recording.context.fills)
            EXPECT_LE (fill.bounds.getHeight(), 1.0f) << "a 2-pixel tile has an empty card (only a stroke's width)";

        EXPECT_TRUE (recording.context.glyphs.empty()) << "no room for the name";
    }
}

TEST (PlaceTile, ClickSelectsItsPlaceAndTurnsHearOriginalOff)
{
    // A release on the tile selects whatever JUCE's long-press-or-drag flag says: JUCE also sets it for a
    // press held longer than 300 ms. Presses that really move are driven through the window system in
    // EditorWindowTests, since only the mouse source knows how far the pointer went.
    const struct
    {
        const char* what;
        int startPlace;
        bool startOriginal;
        juce::ModifierKeys modifiers;
        bool longPressOrDrag;
        bool releasedOutside;
        int expectedPlace;
        bool expectedOriginal;
    } cases[] {
        { "left click", 0, false, juce::ModifierKeys::leftButtonModifier, false, false, 7, false },
        { "left click, Hear Original on", 2, true, juce::ModifierKeys::leftButtonModifier, false, false, 7, false },
        { "click on the selected place, Hear Original on", 7, true, juce::ModifierKeys::leftButtonModifier, false, false, 7, false },
        { "right click", 0, true, juce::ModifierKeys::rightButtonModifier, false, false, 7, false },
        { "middle click with shift", 0, true,
          juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier | juce::ModifierKeys::shiftModifier), false, false, 7, false },
        { "press held past 300 ms without moving", 0, true, juce::ModifierKeys::leftButtonModifier, true, false, 7, false },
        { "released outside the tile", 0, true, juce::ModifierKeys::leftButtonModifier, false, true, 0, true },
    };

    for (const auto& c : cases)
    {
        LumetraProcessor processor;
        setRawValue (processor, "place", (float) c.startPlace);
        setRawValue (processor, "original", c.startOriginal ? 1.0f : 0.0f);

        ParameterChangeCounter placeChanges (*processor.parameters.getParameter ("place"));
        ParameterChangeCounter originalChanges (*processor.parameters.getParameter ("original"));

        // Every case clicks row 7. The release lands inside the 149 by 64 tile, except at (160,
        // 30), past its right edge, which must leave both parameters untouched.
        PlaceTile tile (processor, 7);
        tile.setSize (149, 64);
        const auto release = mouseEventFor (tile, c.modifiers, c.longPressOrDrag);
        // mouseUp is called without a preceding mouseDown, so the tile must act on the release
        // alone.
        tile.mouseUp (c.releasedOutside ? release.withNewPosition (juce::Point<float> (160.0f, 30.0f)) : release);

        // Any button or modifier selects, and selecting sets place to 7 and original off even when
        // they already hold those values.
        const bool selects = c.expectedPlace == 7;
        EXPECT_EQ (rawValue (processor, "place"), (float) c.expectedPlace) << c.what;
        EXPECT_EQ (rawValue (processor, "original") > 0.5f, c.expectedOriginal) << c.what;

        // Both values are set with host notification, even when they do not change, and with no gesture.
        EXPECT_EQ (placeChanges.changes, selects ? 1 : 0) << c.what;
        EXPECT_EQ (originalChanges.changes, selects ? 1 : 0) << c.what;
        // No begin/end gesture is sent around either change.
        EXPECT_EQ (placeChanges.gestures + originalChanges.gestures, 0) << c.what;
    }
}

} // namespace
} // namespace lumetra
