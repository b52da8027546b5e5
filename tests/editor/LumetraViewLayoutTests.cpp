/*
 * Checks the view's layout at its 980 by 600 design size. It covers the tile, panel and footer
 * areas, the exact bounds of every place tile in five category bands, the order of the children
 * and that none overlap, and how the button, knobs and link are set up and drawn. The fixture
 * gives every test a fresh processor and view and sizes the view before the test runs; the size
 * change is what makes the view lay out its children.
 */
#include "EditorTestSupport.h"
#include "Palette.h"
#include "PlaceCatalogue.h"

namespace lumetra
{
namespace
{

using namespace test;
using Access = LumetraViewTestAccess;

struct LumetraViewLayout : ::testing::Test
{
    // Setting the size makes JUCE call the view's resized, which places the children that the
    // tests inspect.
    void SetUp() override { view.setBounds (0, 0, designWidth, designHeight); }

    LumetraProcessor processor;
    LumetraView view { processor };
};

TEST_F (LumetraViewLayout, AreasAndPanelControlsAtTheDesignSize)
{
    EXPECT_EQ (designWidth, 980);
    EXPECT_EQ (designHeight, 600);

    // The tiles span x 20 to 642 and the panel x 660 to 960, which leaves an 18-pixel gap. The
    // footer runs from y 552 to the bottom edge at 600.
    EXPECT_EQ (Access::tilesArea (view), juce::Rectangle<int> (20, 70, 622, 474));
    EXPECT_EQ (Access::panelArea (view), juce::Rectangle<int> (660, 70, 300, 474));
    EXPECT_EQ (Access::footerArea (view), juce::Rectangle<int> (20, 552, 700, 48));
    EXPECT_EQ (Access::moreLink (view).getBounds(), juce::Rectangle<int> (720, 562, 240, 28));
    // The button is the panel's width less 20 on each side, 680 to 940.
    EXPECT_EQ (Access::hearOriginalButton (view).getBounds(), juce::Rectangle<int> (680, 220, 260, 52));
    // The three knobs are 86 wide and sit edge to edge from x 680: 680, 766, 852. Together they
    // fill 258 of the 260 inner width.
    EXPECT_EQ (Access::amountKnob (view).getBounds(), juce::Rectangle<int> (680, 294, 86, 128));
    EXPECT_EQ (Access::mixKnob (view).getBounds(), juce::Rectangle<int> (766, 294, 86, 128));
    EXPECT_EQ (Access::outputKnob (view).getBounds(), juce::Rectangle<int> (852, 294, 86, 128));
}

TEST_F (LumetraViewLayout, TilesSitInCategoryRowsOfFourWidths)
{
    // Band tops step by 94 (92, 186, 280, 374, 468), and the rows are numbered in order across the
    // bands: 4 + 2 + 3 + 4 + 4 tiles.
    const struct { int top; std::vector<int> rows; } bands[] {
        { 92, { 0, 1, 2, 3 } },
        { 186, { 4, 5 } },
        { 280, { 6, 7, 8 } },
        { 374, { 9, 10, 11, 12 } },
        { 468, { 13, 14, 15, 16 } },
    };
    // The tiles are 149 wide on a 157-pixel pitch, so each gap is 8 pixels, and the fourth tile
    // ends at 640 inside the tiles area.
    const int xs[] { 20, 177, 334, 491 };

    ASSERT_EQ (Access::numTiles (view), numPlaces);
    int checked = 0;

    for (const auto& band : bands)
    {
        for (size_t i = 0; i < band.rows.size(); ++i)
        {
            const int row = band.rows[i];
            EXPECT_EQ (Access::tile (view, row).getBounds(), juce::Rectangle<int> (xs[i], band.top, 149, 64)) << "tile " << row;
            EXPECT_TRUE (Access::tile (view, row).isVisible());
            ++checked;
        }
    }

    // The count shows that the bands together name every place exactly once.
    EXPECT_EQ (checked, numPlaces);
}

// Tiles come first in z-order, then the knobs, the button and the link.
TEST_F (LumetraViewLayout, ChildrenAreStackedInTheirOrderWithoutOverlap)
{
    std::vector<juce::Component*> expected;

    for (int row = 0; row < numPlaces; ++row)
        expected.push_back (&Access::tile (view, row));

    expected.push_back (&Access::amountKnob (view));
    expected.push_back (&Access::mixKnob (view));
    expected.push_back (&Access::outputKnob (view));
    expected.push_back (&Access::hearOriginalButton (view));
    expected.push_back (&Access::moreLink (view));

    ASSERT_EQ (view.getNumChildComponents(), (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (view.getChildComponent ((int) i), expected[i]) << "z-order position " << i;
        EXPECT_TRUE (expected[i]->isVisible());

        // Each pair is checked once, with j always after i.
        for (size_t j = i + 1; j < expected.size(); ++j)
            EXPECT_FALSE (expected[i]->getBounds().intersects (expected[j]->getBounds())) << i << " and " << j << " overlap";
    }
}

TEST_F (LumetraViewLayout, ControlsAreSetUp)
{
    auto& button = Access::hearOriginalButton (view);
    EXPECT_EQ (button.getName(), "HEAR ORIGINAL");
    EXPECT_EQ (button.getButtonText(), "HEAR ORIGINAL");
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_EQ (button.getTooltip(), "Flip between the place and your untouched mix");
    // Off, the button is drawn in the surface colour with the text colour; on, in the accent
    // colour with the background colour as its text.
    EXPECT_EQ (argb (button.findColour (juce::TextButton::buttonColourId)), argb (palette::surface));
    EXPECT_EQ (argb (button.findColour (juce::TextButton::buttonOnColourId)), argb (palette::accent));
    EXPECT_EQ (argb (button.findColour (juce::TextButton::textColourOffId)), argb (palette::text));
    EXPECT_EQ (argb (button.findColour (juce::TextButton::textColourOnId)), argb (palette::background));

    // The button and "original" follow each other.
    EXPECT_FALSE (button.getToggleState());
    // The toggle follows the parameter at once, without a timer tick.
    setRawValue (processor, "original", 1.0f);
    EXPECT_TRUE (button.getToggleState());
    // A synchronous notification makes the button write "original" back before the next line reads
    // it.
    button.setToggleState (false, juce::sendNotificationSync); // what a click on the toggle does
    EXPECT_LT (rawValue (processor, "original"), 0.5f);

    // The tip shows over the dial and over its value box alike.
    const std::pair<Knob*, const char*> tips[] {
        { &Access::amountKnob (view), "How strongly the place colours the sound" },
        { &Access::mixKnob (view), "Blend the place with your mix" },
        { &Access::outputKnob (view), "Level of the place sound. Hear Original is never changed." },
    };

    for (const auto& [knob, tip] : tips)
    {
        EXPECT_EQ (knob->slider.getTooltip(), tip);
        // The slider's only child is its value box. The tip is set on the box too, so hovering the
        // number shows it.
        ASSERT_EQ (knob->slider.getNumChildComponents(), 1) << knob->label << ": the value box";
        auto* valueBox = dynamic_cast<juce::Label*> (knob->slider.getChildComponent (0));
        ASSERT_NE (valueBox, nullptr) << knob->label;
        EXPECT_EQ (valueBox->getTooltip(), tip) << knob->label;
    }

    EXPECT_EQ (Access::amountKnob (view).label, "Amount");
    EXPECT_EQ (Access::mixKnob (view).label, "Mix");
    EXPECT_EQ (Access::outputKnob (view).label, "Output");
    // A value of 70 can only come from the Amount parameter, so it shows the slider is attached to
    // it.
    EXPECT_NEAR (Access::amountKnob (view).slider.getValue(), 70.0, 1.0e-6) << "the knobs are bound to their parameters";

    auto& link = Access::moreLink (view);
    EXPECT_EQ (link.getButtonText(), "More from Velmorcast Audio");
    // toString (false) leaves out any URL parameters, so the plain address is compared.
    EXPECT_EQ (link.getURL().toString (false), LUMETRA_WEBSITE_URL);
    EXPECT_EQ (link.getTooltip(), LUMETRA_WEBSITE_URL);
    EXPECT_EQ (argb (link.findColour (juce::HyperlinkButton::textColourId)), argb (palette::accent));
}

TEST_F (LumetraViewLayout, LinkTextIsBoldThirteenRightAligned)
{
    auto& link = Access::moreLink (view);
    // The recording paints the link once and keeps each glyph with its font and colour.
    const Recording recording (link);

    // JUCE's hyperlink draws its text one pixel in from each side, vertically centred.
    const auto expected = drawnTextGlyphs (makeFont (13.0f, true), "More from Velmorcast Audio", { 1.0f, 0.0f, 238.0f, 28.0f },
                                           juce::Justification::centredRight);
    // The text area, 238 wide, is the link's 240 less the pixel on each side.
    expectSameGlyphs (recording.context.glyphs, expected, "link");

    for (const auto& glyph : recording.context.glyphs)
    {
        EXPECT_FLOAT_EQ (glyph.font.getHeight(), 13.0f);
        EXPECT_TRUE (glyph.font.isBold());
        // The text is not underlined, although it belongs to a hyperlink button.
        EXPECT_FALSE (glyph.font.isUnderlined());
        EXPECT_EQ (argb (glyph.colour), argb (palette::accent));
    }
}

} // namespace
} // namespace lumetra
