/*
 * Paints the view at its design size into a recording context and checks what was drawn. It covers
 * the background, the tracked header words, the badge, the tagline and rules, the category
 * headings and footer, the output meter bar and the panel text. Expected glyphs are laid out with
 * the same fonts, areas and justifications as the view, and fills are matched by colour and
 * bounds. A test therefore fails when an element moves, changes size or colour, or is not drawn at
 * all.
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

struct LumetraViewPainting : ::testing::Test
{
    void SetUp() override { view.setBounds (0, 0, designWidth, designHeight); }

    // Picks out one text element by its exact font height. This only works where no other text
    // shares that height; headings and panel text share 10.5 and 13, so those are found by area
    // with glyphsIn instead.
    std::vector<RecordedGlyph> glyphsOfHeight (const Recording& recording, float height) const
    {
        std::vector<RecordedGlyph> result;

        for (const auto& glyph : recording.context.glyphs)
            if (glyph.font.getHeight() == height)
                result.push_back (glyph);

        return result;
    }

    // Passes when any recorded fill has the colour and every edge within 0.01 of the bounds.
    // Otherwise the failure lists every fill with its bounds and hex colour, to show what was
    // drawn instead.
    static void expectFill (const Recording& recording, juce::Rectangle<float> bounds, juce::Colour colour, const char* what)
    {
        // Curved outlines are flattened into lines, so their bounds may miss by a few thousandths.
        for (const auto& fill : recording.context.fills)
            if (fill.colour == colour && std::abs (fill.bounds.getX() - bounds.getX()) < 0.01f
                && std::abs (fill.bounds.getY() - bounds.getY()) < 0.01f
                && std::abs (fill.bounds.getWidth() - bounds.getWidth()) < 0.01f
                && std::abs (fill.bounds.getHeight() - bounds.getHeight()) < 0.01f)
                return;

        juce::String fills;

        for (const auto& fill : recording.context.fills)
            fills << fill.bounds.toString() << " " << juce::String::toHexString (fill.colour.getARGB()) << "; ";

        ADD_FAILURE() << what << ": no fill of " << bounds.toString() << " in " << juce::String::toHexString (colour.getARGB())
                      << " among " << fills;
    }

    LumetraProcessor processor;
    LumetraView view { processor };
};

TEST_F (LumetraViewPainting, HeaderWithTrackedTitleBadgeTaglineAndRule)
{
    const Recording recording (view);
    ASSERT_FALSE (recording.context.fills.empty());
    // The first fill is the whole view in the background colour, so everything else paints over
    // it.
    EXPECT_EQ (recording.context.fills.front().bounds, juce::Rectangle<float> (0.0f, 0.0f, 980.0f, 600.0f));
    EXPECT_EQ (argb (recording.context.fills.front().colour), argb (palette::background));

    // Tracked words: each glyph of a plain line, moved right by its index times the tracking (spaces count).
    const struct { const char* text; float x, baseline, height, tracking; juce::Colour colour; } tracked[] {
        { "LUMETRA", 22.0f, 44.0f, 26.0f, 5.5f, palette::text },
        { "MIX CHECK", 206.0f, 38.0f, 11.0f, 1.6f, palette::muted },
    };

    for (const auto& t : tracked)
    {
        juce::GlyphArrangement line;
        line.addLineOfText (makeFont (t.height, true), t.text, t.x, t.baseline);
        float offset = 0.0f;

        for (int i = 0; i < line.getNumGlyphs(); ++i, offset += t.tracking)
            line.getGlyph (i).moveBy (offset, 0.0f);

        const auto drawn = glyphsOfHeight (recording, t.height);
        expectSameGlyphs (drawn, visibleGlyphs (line), t.text);

        for (const auto& glyph : drawn)
        {
            EXPECT_TRUE (glyph.font.isBold());
            EXPECT_EQ (argb (glyph.colour), argb (t.colour)) << t.text;
        }
    }

    const auto badge = juce::Rectangle<float> (300.0f, 23.0f, 52.0f, 22.0f);
    expectFill (recording, badge, palette::accent.withAlpha ((juce::uint8) 41), "badge");
    // A 1.2-thick stroke is centred on the badge edge, so its outer bounds reach 0.6 beyond the
    // badge on each side.
    expectFill (recording, badge.expanded (0.6f), palette::accent, "badge outline, 1.2 thick");
    expectSameGlyphs (glyphsOfHeight (recording, 11.5f),
                      drawnTextGlyphs (makeFont (11.5f, true), "FREE", badge, juce::Justification::centred), "FREE");

    const auto tagline = glyphsOfHeight (recording, 12.0f);
    expectSameGlyphs (tagline,
                      drawnTextGlyphs (makeFont (12.0f, false),
                                       "Hear your mix the way it'll be heard. Arrow keys step through the places.",
                                       { 380.0f, 22.0f, 580.0f, 24.0f }, juce::Justification::centredRight),
                      "tagline");
    ASSERT_FALSE (tagline.empty());
    EXPECT_EQ (argb (tagline.front().colour), argb (palette::muted));

    expectFill (recording, { 20.0f, 66.0f, 940.0f, 1.0f }, palette::surface, "header rule");
}

TEST_F (LumetraViewPainting, CategoryHeadingsAndFooter)
{
    const Recording recording (view);

    for (int i = 0; i < numCategories; ++i)
    {
        // Heading i sits at y 70 + 94 × i. That is 22 pixels above its tile band's top, for
        // example 70 above 92, and the heading ends 2 pixels above the tiles.
        const auto area = juce::Rectangle<float> (22.0f, 70.0f + 94.0f * (float) i, 300.0f, 20.0f);
        const auto drawn = recording.glyphsIn (area);
        expectSameGlyphs (drawn, drawnTextGlyphs (makeFont (10.5f, true), categoryNames[i], area, juce::Justification::centredLeft),
                          categoryNames[i]);

        for (const auto& glyph : drawn)
            EXPECT_EQ (argb (glyph.colour), argb (categoryColour (categoryNames[i]))) << categoryNames[i];
    }

    expectFill (recording, { 20.0f, 552.0f, 940.0f, 1.0f }, palette::surface, "footer rule");

    const auto footerText = glyphsOfHeight (recording, 12.5f);
    expectSameGlyphs (footerText,
                      drawnTextGlyphs (makeFont (12.5f, false),
                                       "Lumetra is free. The same places are built into Zelk, our mastering plugin.",
                                       { 20.0f, 552.0f, 500.0f, 48.0f }, juce::Justification::centredLeft),
                      "footer text");
    ASSERT_FALSE (footerText.empty());
    EXPECT_EQ (argb (footerText.front().colour), argb (palette::muted));
    // Only the footer's first glyph is checked for colour and weight.
    EXPECT_FALSE (footerText.front().font.isBold());
}

TEST_F (LumetraViewPainting, MeterBarFollowsTheCachedLevel)
{
    // The expected widths fit 70 × (1 + 20·log10 (level) / 60), clamped to 0 and 70. For example,
    // 0.1 gives 70 × 40 / 60 = 46.67, and 0.001 or less gives 0. From 0.95 up the bar takes the
    // clip colour, while 0.944 still shows the accent.
    const struct { float level; float width; juce::Colour colour; } cases[] {
        { 0.0f, 0.0f, palette::accent },
        { 0.001f, 0.0f, palette::accent },
        { 0.0005f, 0.0f, palette::accent },
        { 0.1f, 46.67f, palette::accent },
        { 0.5f, 62.98f, palette::accent },
        { 0.944f, 69.42f, palette::accent },
        { 0.95f, 69.48f, LumetraView::meterClipColour },
        { 1.0f, 70.0f, LumetraView::meterClipColour },
        { 3.0f, 70.0f, LumetraView::meterClipColour },
    };

    EXPECT_EQ (LumetraView::meterClipColour.getARGB(), 0xFFFF5A5Au);

    for (const auto& c : cases)
    {
        Access::setLastLevel (view, c.level);
        const Recording recording (view);

        std::vector<RecordedFill> meter;

        for (const auto& fill : recording.context.fills)
            if (fill.bounds.getY() == 90.0f && fill.bounds.getHeight() == 6.0f && fill.bounds.getX() == 870.0f)
                meter.push_back (fill);

        ASSERT_FALSE (meter.empty()) << c.level;
        EXPECT_EQ (meter[0].bounds.getWidth(), 70.0f) << c.level << ": the track comes first";
        EXPECT_EQ (argb (meter[0].colour), argb (palette::surface)) << c.level;

        // At zero width the view may either draw no bar or draw one of width 0; both pass.
        if (c.width == 0.0f)
        {
            for (size_t i = 1; i < meter.size(); ++i)
                EXPECT_EQ (meter[i].bounds.getWidth(), 0.0f) << c.level << ": only the track shows";

            continue;
        }

        ASSERT_EQ (meter.size(), 2u) << c.level;
        EXPECT_NEAR (meter[1].bounds.getWidth(), c.width, 0.005f) << c.level;
        EXPECT_EQ (argb (meter[1].colour), argb (c.colour)) << c.level;
    }
}

TEST_F (LumetraViewPainting, PanelShowsThePlaceOrTheOriginal)
{
    const auto dot = juce::String::fromUTF8 ("\xc2\xb7");
    const juce::String hearOriginalText ("Untouched, at its own level. Press HEAR ORIGINAL again (or pick a place) to go back.");

    // A raw place outside 0 to 16 shows the nearest row, and Hear Original counts as on only above
    // 0.5.
    const struct { float rawPlace, rawOriginal; int shownRow; bool original; } cases[] {
        { 0.0f, 0.0f, 0, false },
        { 16.0f, 0.0f, 16, false },
        { 9.0f, 0.0f, 9, false },
        { -1.0f, 0.0f, 0, false },  // clamped to the first row
        { 17.0f, 0.0f, 16, false }, // clamped to the last row
        { 5.0f, 0.5f, 5, false },   // 0.5 counts as off
        { 5.0f, 1.0f, 5, true },
        { 16.0f, 0.51f, 16, true },
    };

    for (const auto& c : cases)
    {
        // Storing into the raw atomics skips the parameter listeners, so only the paint reads the
        // new values.
        processor.parameters.getRawParameterValue ("place")->store (c.rawPlace);
        processor.parameters.getRawParameterValue ("original")->store (c.rawOriginal);
        const Recording recording (view);
        const auto what = "place " + juce::String (c.rawPlace) + ", original " + juce::String (c.rawOriginal);
        const auto& info = places[c.shownRow];

        expectFill (recording, { 660.0f, 70.0f, 300.0f, 474.0f }, palette::panel, "panel");

        const auto label = c.original ? juce::String ("NOW PLAYING")
                                      : "NOW PLAYING  " + dot + "  " + juce::String (info.category);
        const auto labelArea = juce::Rectangle<int> (680, 86, 178, 14);
        const auto labelGlyphs = recording.glyphsIn (labelArea.toFloat());
        expectSameGlyphs (labelGlyphs,
                          fittedTextGlyphs (makeFont (10.5f, true), label, labelArea, juce::Justification::centredLeft, 1, 0.9f),
                          what + ": label");

        for (const auto& glyph : labelGlyphs)
            EXPECT_EQ (argb (glyph.colour), argb (c.original ? palette::muted : categoryColour (info.category))) << what;

        const auto title = c.original ? juce::String ("Your mix") : juce::String (placeName (info.id));
        const auto titleArea = juce::Rectangle<int> (680, 110, 260, 40);
        const auto titleGlyphs = recording.glyphsIn (titleArea.toFloat());
        expectSameGlyphs (titleGlyphs,
                          fittedTextGlyphs (makeFont (c.original ? 26.0f : 28.0f, true), title, titleArea,
                                            juce::Justification::centredLeft, 1, 0.0f),
                          what + ": title");

        for (const auto& glyph : titleGlyphs)
            EXPECT_EQ (argb (glyph.colour), argb (palette::text)) << what;

        const auto description = c.original ? hearOriginalText : juce::String (info.description);
        const auto descriptionArea = juce::Rectangle<int> (680, 150, 260, 64);
        const auto descriptionGlyphs = recording.glyphsIn (descriptionArea.toFloat());
        expectSameGlyphs (descriptionGlyphs,
                          fittedTextGlyphs (makeFont (13.0f, false), description, descriptionArea,
                                            juce::Justification::topLeft, 3, 0.0f),
                          what + ": description");

        for (const auto& glyph : descriptionGlyphs)
            EXPECT_EQ (argb (glyph.colour), argb (palette::muted)) << what;
    }
}

} // namespace
} // namespace lumetra
