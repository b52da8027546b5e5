/*
 * Checks the plugin editor as a whole: that the processor creates and tracks it, that it opens at
 * 980 by 600 with the view and a hidden tooltip window as children, and that its constrainer keeps
 * the 980:600 ratio between 588 by 360 and 1568 by 960. It also checks that the view keeps its
 * design bounds and is scaled by the window width alone, and that plain arrow keys step the
 * "place" parameter with wrap-around. Each test builds its own processor and editor, so no state
 * is shared between tests.
 */
#include "EditorTestSupport.h"

namespace
{

using namespace lumetra::test;
using ViewAccess = lumetra::LumetraViewTestAccess;
using Access = LumetraEditorTestAccess;

TEST (LumetraEditor, TheProcessorCreatesIt)
{
    LumetraProcessor processor;
    EXPECT_TRUE (processor.hasEditor());

    // The caller owns the returned editor, and the processor records it as its active editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (dynamic_cast<LumetraEditor*> (editor.get()), nullptr);
    EXPECT_EQ (&editor->processor, &processor);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());

    // JUCE's editor destructor asserts that it is no longer the processor's active editor, so the
    // test clears that link itself before the unique_ptr deletes the editor.
    processor.editorBeingDeleted (editor.get());
}

TEST (LumetraEditor, OpensAtTheDesignSizeWithTheViewAndTooltips)
{
    LumetraProcessor processor;
    LumetraEditor editor (processor);
    auto& view = Access::view (editor);

    EXPECT_EQ (editor.getWidth(), 980);
    EXPECT_EQ (editor.getHeight(), 600);
    // At 980 wide the scale is 1, so the view's bounds equal the editor's and its transform is the
    // identity.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 980, 600));
    EXPECT_TRUE (view.getTransform().isIdentity());
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (view.getParentComponent(), &editor);
    // Keyboard focus is what lets the arrow keys reach keyPressed in the last test.
    EXPECT_TRUE (editor.getWantsKeyboardFocus());

    // The tooltip window is the view's hidden, always-on-top sibling, so the view's scale never reaches it.
    auto& tips = Access::tooltipWindow (editor);
    EXPECT_EQ (tips.getParentComponent(), &editor);
    EXPECT_FALSE (tips.isVisible());
    EXPECT_TRUE (tips.isAlwaysOnTop());
    // Later children are painted above earlier ones, so the tooltip window, listed after the view,
    // draws over it.
    EXPECT_LT (editor.getIndexOfChildComponent (&view), editor.getIndexOfChildComponent (&tips));
    EXPECT_EQ (LumetraEditor::tooltipDelayMs, 600);

    // The bottom-right corner resizer.
    ASSERT_NE (editor.resizableCorner, nullptr);
    EXPECT_EQ (editor.resizableCorner->getParentComponent(), &editor);
    // The resizer's right and bottom edges sit on the editor's 980 by 600 corner.
    EXPECT_EQ (editor.resizableCorner->getRight(), 980);
    EXPECT_EQ (editor.resizableCorner->getBottom(), 600);
}

TEST (LumetraEditor, ResizeLimitsAndFixedAspectRatio)
{
    LumetraProcessor processor;
    LumetraEditor editor (processor);

    EXPECT_TRUE (editor.isResizable());
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are 0.6 and 1.6 times the design size: 588 = 0.6 × 980, 360 = 0.6 × 600, 1568 =
    // 1.6 × 980, 960 = 1.6 × 600.
    EXPECT_EQ (constrainer->getMinimumWidth(), 588);
    EXPECT_EQ (constrainer->getMinimumHeight(), 360);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1568);
    EXPECT_EQ (constrainer->getMaximumHeight(), 960);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 980.0 / 600.0);

    // What the corner resizer and host resizing ask of the constrainer.
    const struct { juce::Rectangle<int> wanted; bool stretchingRight, stretchingBottom; juce::Rectangle<int> expected; } cases[] {
        { { 0, 0, 300, 200 }, true, true, { 0, 0, 588, 360 } },
        { { 0, 0, 4000, 3000 }, true, true, { 0, 0, 1568, 960 } },
        { { 0, 0, 1225, 600 }, true, false, { 0, 0, 1225, 750 } },
        { { 0, 0, 980, 900 }, false, true, { 0, 0, 1470, 900 } },
    };
    const auto previous = editor.getBounds();

    for (const auto& c : cases)
    {
        auto bounds = c.wanted;
        // The 5000 by 5000 limits never bind, so only the constrainer's own limits and ratio shape
        // the result; top and left are never stretched.
        constrainer->checkBounds (bounds, previous, { 0, 0, 5000, 5000 }, false, false, c.stretchingBottom, c.stretchingRight);
        EXPECT_EQ (bounds.getWidth(), c.expected.getWidth()) << c.wanted.toString();
        EXPECT_EQ (bounds.getHeight(), c.expected.getHeight()) << c.wanted.toString();
        // Integer sizes cannot hit 980/600 exactly, so the ratio is only checked to within 0.004.
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 980.0 / 600.0, 0.004) << c.wanted.toString();
    }

    // setBoundsConstrained passes the request through the same constrainer, so 200 by 100 clamps
    // to the minimum.
    editor.setBoundsConstrained ({ 0, 0, 200, 100 });
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 588, 360));
}

TEST (LumetraEditor, ViewIsScaledByTheWindowWidthAlone)
{
    LumetraProcessor processor;
    LumetraEditor editor (processor);
    auto& view = Access::view (editor);

    // The scale is width / 980, whatever the height: 588 gives 0.6 and 1176 gives 1.2. At 980 by
    // 700 the view covers only 600 of the 700 rows. At 1176 by 600 the scaled view is 720 tall, so
    // its last 120 rows fall outside the editor.
    const struct { int width, height; float scale; } cases[] {
        { 588, 360, 0.6f },
        { 1568, 960, 1.6f },
        { 1225, 750, 1.25f },
        { 980, 600, 1.0f },
        { 980, 700, 1.0f },   // a height that the host forces: a band stays uncovered
        { 1176, 600, 1.2f },  // or the view's bottom is cut off
    };

    for (const auto& c : cases)
    {
        editor.setSize (c.width, c.height);
        // Only the transform changes; the view's own bounds stay at the design size.
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 980, 600)) << c.width;

        const auto transform = view.getTransform();
        EXPECT_FLOAT_EQ (transform.mat00, c.scale) << c.width;
        EXPECT_FLOAT_EQ (transform.mat11, c.scale) << c.width;
        EXPECT_EQ (transform.mat01, 0.0f);
        EXPECT_EQ (transform.mat10, 0.0f);
        EXPECT_EQ (transform.mat02, 0.0f);
        EXPECT_EQ (transform.mat12, 0.0f);
        // The view's bounds in the editor are its design bounds after scaling, with the height
        // rounded: for 1225 wide, round (600 × 1.25) = 750.
        EXPECT_EQ (view.getBoundsInParent(), juce::Rectangle<int> (0, 0, c.width, juce::roundToInt (600.0f * c.scale))) << c.width;
        // The scale is applied to the view alone, never to the editor.
        EXPECT_TRUE (editor.getTransform().isIdentity());
    }

    // The view's layout is untouched by the scale: a tile keeps its canvas bounds.
    EXPECT_EQ (ViewAccess::tile (view, 0).getBounds(), juce::Rectangle<int> (20, 92, 149, 64));
}

// Down and right add one to the place, and up and left subtract one. The places wrap, from 16 to 0
// and from 0 to 16.
TEST (LumetraEditor, ArrowKeysStepThroughThePlaces)
{
    const auto none = juce::ModifierKeys();
    const struct { int start; int key; juce::ModifierKeys modifiers; bool used; int expected; } cases[] {
        { 5, juce::KeyPress::downKey, none, true, 6 },
        { 5, juce::KeyPress::rightKey, none, true, 6 },
        { 5, juce::KeyPress::upKey, none, true, 4 },
        { 5, juce::KeyPress::leftKey, none, true, 4 },
        { 16, juce::KeyPress::downKey, none, true, 0 },
        { 16, juce::KeyPress::rightKey, none, true, 0 },
        { 0, juce::KeyPress::upKey, none, true, 16 },
        { 0, juce::KeyPress::leftKey, none, true, 16 },
        // Mouse buttons held do not matter.
        { 5, juce::KeyPress::rightKey, juce::ModifierKeys::leftButtonModifier, true, 6 },
        // With Shift, Ctrl or Alt the key is not used and nothing changes.
        { 5, juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, false, 5 },
        { 5, juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, false, 5 },
        { 5, juce::KeyPress::upKey, juce::ModifierKeys::altModifier, false, 5 },
        { 5, juce::KeyPress::leftKey, juce::ModifierKeys::commandModifier, false, 5 },
        // Other keys.
        { 5, juce::KeyPress::spaceKey, none, false, 5 },
        { 5, juce::KeyPress::pageDownKey, none, false, 5 },
        { 5, 'a', none, false, 5 },
    };

    for (const auto& c : cases)
    {
        // Each case runs with Hear Original both off and on, on a fresh processor and editor, to
        // show that an arrow never changes "original".
        for (const bool hearOriginal : { false, true })
        {
            LumetraProcessor processor;
            LumetraEditor editor (processor);
            processor.selectPlace (c.start);
            setRawValue (processor, "original", hearOriginal ? 1.0f : 0.0f);

            // The return value says whether the key was used; an unused key is left for JUCE to
            // pass on.
            EXPECT_EQ (editor.keyPressed (juce::KeyPress (c.key, c.modifiers, 0)), c.used)
                << "key " << c.key << " with modifiers " << c.modifiers.getRawFlags();
            // The "place" parameter holds the place index as a float.
            EXPECT_EQ (rawValue (processor, "place"), (float) c.expected) << "key " << c.key << " from " << c.start;
            EXPECT_EQ (rawValue (processor, "original") > 0.5f, hearOriginal) << "an arrow leaves Hear Original alone";
        }
    }
}

} // namespace
