#include "LumetraEditor.h"

#include "LumetraProcessor.h"

namespace
{
    // 0.6 and 1.6 times the design size.
    constexpr int minimumWidth = 588;
    constexpr int minimumHeight = 360;
    constexpr int maximumWidth = 1568;
    constexpr int maximumHeight = 960;
    constexpr double aspectRatio = 980.0 / 600.0;
} // namespace

LumetraEditor::LumetraEditor (LumetraProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      view (owner),
      tooltipWindow (this, tooltipDelayMs)
{
    addAndMakeVisible (view);

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (aspectRatio);

    setWantsKeyboardFocus (true);
    setSize (lumetra::designWidth, lumetra::designHeight);
}

LumetraEditor::~LumetraEditor() = default;

void LumetraEditor::resized()
{
    // The view stays at its design size; only its transform follows the window, by the width alone.
    const float scale = (float) getWidth() / (float) lumetra::designWidth;
    view.setBounds (0, 0, lumetra::designWidth, lumetra::designHeight);
    view.setTransform (juce::AffineTransform::scale (scale));
}

bool LumetraEditor::keyPressed (const juce::KeyPress& key)
{
    // A bare key code matches only with no Shift, Ctrl or Alt held.
    if (key == juce::KeyPress::downKey || key == juce::KeyPress::rightKey)
    {
        processor.stepPlace (+1);
        return true;
    }

    if (key == juce::KeyPress::upKey || key == juce::KeyPress::leftKey)
    {
        processor.stepPlace (-1);
        return true;
    }

    return false;
}

void LumetraEditor::mouseDown (const juce::MouseEvent&)
{
    // Whatever had the keyboard, a control included, a click on the window's own area gives it to the editor.
    grabKeyboardFocus();
}
