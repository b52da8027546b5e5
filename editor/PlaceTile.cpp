#include "PlaceTile.h"

#include "EditorFocus.h"
#include "LumetraProcessor.h"
#include "Palette.h"
#include "PlaceCatalogue.h"

namespace lumetra
{

namespace
{
    constexpr float cornerSize = 9.0f;
    constexpr float dotSize = 7.0f;
    constexpr float dotX = 11.0f;
    constexpr int nameInset = 24;   // clear of the dot on the left
    constexpr int nameWidening = 12; // the name may run to 12 pixels before the right edge
} // namespace

PlaceTile::PlaceTile (LumetraProcessor& owner, int row)
    : processor (owner),
      index (row)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (placeName (places[index].id));

    // JUCE would hand a click's focus to the view's first focusable child (the HEAR ORIGINAL button);
    // mouseDown gives it to the editor instead.
    setMouseClickGrabsKeyboardFocus (false);
}

PlaceTile::~PlaceTile() = default;

void PlaceTile::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void PlaceTile::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void PlaceTile::mouseDown (const juce::MouseEvent&)
{
    // After a tile click the arrow keys step through the places, whatever had the focus before (a knob's
    // value box would use them itself), and Return or Space press nothing.
    giveKeyboardToEditor (*this);
}

void PlaceTile::mouseUp (const juce::MouseEvent& event)
{
    // A press released on the tile selects however long it was held; one that moved past JUCE's drag
    // threshold or ends outside the tile selects nothing. (mouseWasClicked is false after 300 ms too.)
    // Any button selects.
    if (event.source.hasMovedSignificantlySincePressed() || ! getLocalBounds().toFloat().contains (event.position))
        return;

    processor.selectPlace (index);

    // Picking a place always brings the place sound back, also for the place already selected.
    if (auto* original = processor.parameters.getParameter ("original"))
        original->setValueNotifyingHost (0.0f);
}

void PlaceTile::paint (juce::Graphics& g)
{
    const auto& info = places[index];
    const auto category = categoryColour (info.category);
    const bool selected = juce::roundToInt (processor.parameters.getRawParameterValue ("place")->load()) == index;
    const bool hearOriginal = processor.parameters.getRawParameterValue ("original")->load() > 0.5f;

    const int w = getWidth();
    const int h = getHeight();
    const auto fillArea = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    const auto outlineArea = juce::Rectangle<float> (1.5f, 1.5f,
                                                     juce::jmax (0.0f, fillArea.getWidth() - 1.0f),
                                                     juce::jmax (0.0f, fillArea.getHeight() - 1.0f));

    juce::Colour fillColour, outlineColour;
    float outlineThickness = 1.0f;

    if (selected)
    {
        fillColour = category.withAlpha (hearOriginal ? 0.12f : 0.22f);
        outlineColour = category.withAlpha (hearOriginal ? 0.5f : 1.0f);
        outlineThickness = 1.6f;
    }
    else if (isMouseOver (false))
    {
        fillColour = palette::surface;
        outlineColour = juce::Colours::white.withAlpha (0.16f);
    }
    else
    {
        fillColour = palette::surface.withAlpha (0.7f);
        outlineColour = juce::Colours::white.withAlpha (0.06f);
    }

    g.setColour (fillColour);
    g.fillRoundedRectangle (fillArea, cornerSize);

    g.setColour (outlineColour);
    g.drawRoundedRectangle (outlineArea, cornerSize, outlineThickness);

    if (selected)
    {
        // Centred on the fill's vertical centre, in the outline's colour.
        g.fillEllipse (dotX, 1.0f + fillArea.getHeight() / 2.0f - dotSize / 2.0f, dotSize, dotSize);
    }

    g.setColour (selected ? palette::text : palette::text.withAlpha (0.82f));
    g.setFont (makeFont (13.5f, selected));
    const auto nameArea = juce::Rectangle<int> (nameInset, 2,
                                                juce::jmax (0, w - 2 * nameInset) + nameWidening,
                                                juce::jmax (0, h - 4));
    g.drawFittedText (placeName (info.id), nameArea, juce::Justification::centredLeft, 2);
}

} // namespace lumetra
