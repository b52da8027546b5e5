#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LumetraProcessor;

namespace lumetra
{

/** The clickable card of one place. It keeps no copy of the selection: every paint reads the
    parameters, and the view's timer repaints the tiles when the place or Hear Original changes. */
class PlaceTile : public juce::Component
{
public:
    PlaceTile (LumetraProcessor& owner, int row);
    ~PlaceTile() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    LumetraProcessor& processor;
    const int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceTile)
};

} // namespace lumetra
