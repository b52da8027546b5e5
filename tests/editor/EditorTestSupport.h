#pragma once

// Shared by the editor tests: access to the editor's private parts, a graphics context that records what
// is drawn, expected glyph layouts of texts, and synthetic mouse events.

#include "EditorTestAccess.h"
#include "LumetraEditor.h"
#include "LumetraProcessor.h"
#include "LumetraView.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumetra
{
struct LumetraViewTestAccess
{
    static juce::Rectangle<int> tilesArea (const LumetraView& v) { return v.tilesArea; }
    static juce::Rectangle<int> panelArea (const LumetraView& v) { return v.panelArea; }
    static juce::Rectangle<int> footerArea (const LumetraView& v) { return v.footerArea; }
    static float lastLevel (const LumetraView& v) { return v.lastLevel; }
    static void setLastLevel (LumetraView& v, float level) { v.lastLevel = level; }
    static PlaceTile& tile (LumetraView& v, int row) { return *v.tiles[row]; }
    static int numTiles (const LumetraView& v) { return v.tiles.size(); }
    static Knob& amountKnob (LumetraView& v) { return v.amountKnob; }
    static Knob& mixKnob (LumetraView& v) { return v.mixKnob; }
    static Knob& outputKnob (LumetraView& v) { return v.outputKnob; }
    static juce::TextButton& hearOriginalButton (LumetraView& v) { return v.hearOriginalButton; }
    static juce::HyperlinkButton& moreLink (LumetraView& v) { return v.moreLink; }
};
} // namespace lumetra

namespace lumetra::test
{

/** What one fill drew: the bounds of the filled shape in the image's pixels, and its colour. */
struct RecordedFill
{
    juce::Rectangle<float> bounds;
    juce::Colour colour;
};

/** One glyph as drawn: its number, the font, its colour and its origin (left end of the baseline). */
struct RecordedGlyph
{
    int glyph;
    juce::Font font;
    juce::Colour colour;
    juce::Point<float> origin;
};

// JUCE 7 draws text glyph by glyph through a virtual drawGlyph; JUCE 8 draws runs of glyphs through drawGlyphs
// (its drawGlyph is no longer virtual), and its typefaces lay out a line for the font's metrics kind. This
// is the one place where the editor tests meet the difference.
#if JUCE_MAJOR_VERSION >= 8
/** A software renderer that reports every glyph before drawing it. */
class GlyphReportingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void drawGlyphs (juce::Span<const uint16_t> numbers, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform& t) override
    {
        for (size_t i = 0; i < numbers.size() && i < positions.size(); ++i)
            glyphDrawn (numbers[i], juce::AffineTransform::translation (positions[i]).followedBy (t));

        juce::LowLevelGraphicsSoftwareRenderer::drawGlyphs (numbers, positions, t);
    }

protected:
    /** One glyph about to be drawn; its transform is relative to the context's current one. */
    virtual void glyphDrawn (int glyphNumber, const juce::AffineTransform& t) = 0;
};

/** The glyph numbers and offsets of a line of text in a font's typeface. */
inline void glyphPositions (const juce::Font& font, juce::Typeface& typeface, const juce::String& text,
                            juce::Array<int>& numbers, juce::Array<float>& offsets)
{
    typeface.getGlyphPositions (font.getMetricsKind(), text, numbers, offsets);
}
#else
/** A software renderer that reports every glyph before drawing it. */
class GlyphReportingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphDrawn (glyphNumber, t);
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

protected:
    /** One glyph about to be drawn; its transform is relative to the context's current one. */
    virtual void glyphDrawn (int glyphNumber, const juce::AffineTransform& t) = 0;
};

/** The glyph numbers and offsets of a line of text in a font's typeface. */
inline void glyphPositions (const juce::Font&, juce::Typeface& typeface, const juce::String& text,
                            juce::Array<int>& numbers, juce::Array<float>& offsets)
{
    typeface.getGlyphPositions (text, numbers, offsets);
}
#endif

/** A software renderer that also logs every fill (rectangles and paths, strokes included, since JUCE
    draws a stroke by filling its outline) and every glyph, in the image's coordinates. */
class RecordingContext : public GlyphReportingRenderer
{
public:
    explicit RecordingContext (const juce::Image& image) : GlyphReportingRenderer (image) {}

    void fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents) override
    {
        record (r.toFloat().transformedBy (stack->transform.getTransform()));
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replaceExistingContents);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        record (r.transformedBy (stack->transform.getTransform()));
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        record (path.getBoundsTransformed (stack->transform.getTransformWith (t)));
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }

    std::vector<RecordedFill> fills;
    std::vector<RecordedGlyph> glyphs;

private:
    void glyphDrawn (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto full = stack->transform.getTransformWith (t);
        glyphs.push_back ({ glyphNumber, stack->font, currentColour(), { full.getTranslationX(), full.getTranslationY() } });
    }

    juce::Colour currentColour() const { return stack->fillType.colour; } // the opacity lives in its alpha

    void record (juce::Rectangle<float> bounds) { fills.push_back ({ bounds, currentColour() }); }
};

/** Paints one component's own paint routine (children not included) into a recording context. */
struct Recording
{
    explicit Recording (juce::Component& component, int width = 0, int height = 0)
        : image (juce::Image::ARGB, juce::jmax (1, width > 0 ? width : component.getWidth()),
                 juce::jmax (1, height > 0 ? height : component.getHeight()), true),
          context (image)
    {
        juce::Graphics g (context);
        component.paint (g);
    }

    /** The glyphs whose origin lies inside an area. */
    std::vector<RecordedGlyph> glyphsIn (juce::Rectangle<float> area) const
    {
        std::vector<RecordedGlyph> result;

        for (const auto& glyph : context.glyphs)
            if (area.contains (glyph.origin))
                result.push_back (glyph);

        return result;
    }

    juce::Image image;
    RecordingContext context;
};

/** The glyphs that an arrangement draws (JUCE draws no whitespace), as a context records them. */
inline std::vector<RecordedGlyph> visibleGlyphs (const juce::GlyphArrangement& arrangement)
{
    RecordingContext context (juce::Image (juce::Image::ARGB, 1, 1, true));
    juce::Graphics g (context);
    arrangement.draw (g);
    return context.glyphs;
}

/** The layout that juce::Graphics::drawFittedText gives a text. */
inline std::vector<RecordedGlyph> fittedTextGlyphs (const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                                                   juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    juce::GlyphArrangement arrangement;
    arrangement.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                               (float) area.getHeight(), justification, maximumLines, minimumHorizontalScale);
    return visibleGlyphs (arrangement);
}

/** The layout that juce::Graphics::drawText (float area, ellipses on) gives a text. */
inline std::vector<RecordedGlyph> drawnTextGlyphs (const juce::Font& font, const juce::String& text, juce::Rectangle<float> area,
                                                  juce::Justification justification)
{
    juce::GlyphArrangement arrangement;
    arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), true);
    arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                               justification);
    return visibleGlyphs (arrangement);
}

/** Turns drawn glyphs back into characters of the given font, for readable failure messages. */
inline juce::String decode (const std::vector<RecordedGlyph>& glyphs)
{
    juce::String result;

    for (const auto& recorded : glyphs)
    {
        juce::String character ("?");

        if (auto typeface = recorded.font.getTypefacePtr())
        {
            const juce::String candidates = juce::String::fromUTF8 (" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                    "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\xc2\xb7\xe2\x80\xa6");
            juce::Array<int> numbers;
            juce::Array<float> offsets;
            glyphPositions (recorded.font, *typeface, candidates, numbers, offsets);

            for (int i = 0; i < numbers.size() && i < candidates.length(); ++i)
                if (numbers[i] == recorded.glyph)
                    character = juce::String::charToString (candidates[i]);
        }

        result << character;
    }

    return result;
}

/** Checks that the drawn glyphs are exactly the expected layout: same glyphs at the same places. */
inline void expectSameGlyphs (const std::vector<RecordedGlyph>& drawn, const std::vector<RecordedGlyph>& expected,
                              const juce::String& what)
{
    // An empty layout would make the comparison pass for any drawing: every text here has visible glyphs.
    ASSERT_FALSE (expected.empty()) << what << ": the expected text has no glyphs (no font installed?)";
    ASSERT_EQ (drawn.size(), expected.size()) << what << ": drew \"" << decode (drawn) << "\"";

    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_EQ (drawn[i].glyph, expected[i].glyph) << what << ", glyph " << i << " of \"" << decode (drawn) << "\"";
        EXPECT_NEAR (drawn[i].origin.x, expected[i].origin.x, 0.01f) << what << ", glyph " << i;
        EXPECT_NEAR (drawn[i].origin.y, expected[i].origin.y, 0.01f) << what << ", glyph " << i;
        EXPECT_NEAR (drawn[i].font.getHorizontalScale(), expected[i].font.getHorizontalScale(), 1.0e-4f) << what << ", glyph " << i;
    }
}

/** A mouse event at the centre of a component, as JUCE would deliver it. */
inline juce::MouseEvent mouseEventFor (juce::Component& component, juce::ModifierKeys modifiers, bool wasDragged,
                                       int numberOfClicks = 1)
{
    const auto position = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                             numberOfClicks, wasDragged);
}

/** Raw parameter values as the editor reads them. */
inline float rawValue (LumetraProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

/** Sets a parameter from its raw value, as the host or a control would. */
inline void setRawValue (LumetraProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Colours compared as ARGB numbers, so that failures print them. */
inline juce::uint32 argb (juce::Colour c) { return c.getARGB(); }

} // namespace lumetra::test
