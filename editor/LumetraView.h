#pragma once

#include "Knob.h"
#include "PlaceTile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LumetraProcessor;

namespace lumetra
{

/** The design canvas: the only size at which the view is laid out and drawn; the window scales it. */
inline constexpr int designWidth = 980;
inline constexpr int designHeight = 600;

/** Draws text as one bold line, its first glyph at x and its baseline at y + height, each glyph moved
    right by its index times tracking, in the context's current colour. */
void drawTrackedText (juce::Graphics& g, const juce::String& text, float x, float y, float height, float tracking);

struct LumetraViewTestAccess;

/** The editor's whole interface on the 980 x 600 canvas: the place tiles by category, the now-playing
    panel with its meter, the HEAR ORIGINAL toggle, the knobs and the footer link. A 33 ms timer polls
    the place, Hear Original and the output level and repaints only what changed. */
class LumetraView : public juce::Component,
                    public juce::Timer
{
public:
    explicit LumetraView (LumetraProcessor& owner);
    ~LumetraView() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    static constexpr int margin = 20;
    static constexpr int headerHeight = 70;
    static constexpr int footerHeight = 48;
    static constexpr int panelWidth = 300;
    static constexpr int tilesPerRow = 4;
    static constexpr int tileGap = 8;
    static constexpr int linkWidth = 240;
    static constexpr int refreshIntervalMs = 33;
    static constexpr float levelEpsilon = 0.002f;

    static constexpr int meterWidth = 70;
    static constexpr float meterFloorDb = -60.0f;
    static constexpr float clipThresholdDb = -0.5f;
    inline static const juce::Colour meterClipColour { 0xFFFF5A5Au };

private:
    friend struct LumetraViewTestAccess;

    LumetraProcessor& processor;
    juce::OwnedArray<PlaceTile> tiles;
    Knob amountKnob;
    Knob mixKnob;
    Knob outputKnob;
    juce::TextButton hearOriginalButton;
    std::unique_ptr<juce::ButtonParameterAttachment> hearOriginalAttachment; // after the button: goes first
    juce::HyperlinkButton moreLink;
    juce::Rectangle<int> tilesArea;
    juce::Rectangle<int> panelArea;
    juce::Rectangle<int> footerArea;
    int lastPlace = -1;
    bool lastOriginal = false;
    float lastLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetraView)
};

} // namespace lumetra
