/*
 * Drives the view's refresh timer by hand and records which areas get repainted. Recorders
 * attached as cached images to the view and to every tile count whole repaints and collect area
 * repaints. A tile's repaint also reaches the view's recorder at the tile's bounds, which
 * ownRepaints filters out. The tests show that the first tick and any change of place or Hear
 * Original repaint each tile once and the panel, that a level change beyond the epsilon repaints
 * only the meter strip, and that a tick with nothing new repaints nothing.
 */
#include "EditorTestSupport.h"
#include "PlaceCatalogue.h"

#include <array>
#include <functional>

namespace lumetra
{
namespace
{

using namespace test;
using Access = LumetraViewTestAccess;

/** Attached to a component as its cached image, JUCE tells it about every repaint of the component and,
    for the view, of its children (converted to the view's coordinates). It draws nothing itself. */
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // A whole repaint is only counted. Returning true, here and in invalidate, reports the request
    // as handled.
    bool invalidateAll() override { ++wholeRepaints; return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
    void releaseResources() override {}

    void clear() { wholeRepaints = 0; areas.clear(); }

    int wholeRepaints = 0;
    std::vector<juce::Rectangle<int>> areas;
};

struct LumetraViewRefresh : ::testing::Test
{
    void SetUp() override
    {
        view.setBounds (0, 0, designWidth, designHeight);
        view.setVisible (true);

        // The components take ownership of their recorders.
        view.setCachedComponentImage (viewRecorder = new RepaintRecorder());

        for (int row = 0; row < numPlaces; ++row)
            Access::tile (view, row).setCachedComponentImage (tileRecorders[(size_t) row] = new RepaintRecorder());

        // The timer is stopped after the recorders are attached, so only the test's calls to
        // timerCallback make ticks.
        view.stopTimer(); // the test drives the ticks
        // This drops the repaints caused by setBounds and setVisible during setup.
        clearRecords();
    }

    void clearRecords()
    {
        viewRecorder->clear();

        for (auto* recorder : tileRecorders)
            recorder->clear();
    }

    /** Every tile was repainted whole exactly once, or none was repainted at all. */
    void expectTilesRepainted (bool repainted)
    {
        for (int row = 0; row < numPlaces; ++row)
        {
            EXPECT_EQ (tileRecorders[(size_t) row]->wholeRepaints, repainted ? 1 : 0) << "tile " << row;
            EXPECT_TRUE (tileRecorders[(size_t) row]->areas.empty()) << "tile " << row;
        }
    }

    /** The view's repaints other than those that its tiles passed up to it. */
    std::vector<juce::Rectangle<int>> ownRepaints() const
    {
        std::vector<juce::Rectangle<int>> result;

        for (const auto& area : viewRecorder->areas)
        {
            bool isTile = false;

            // An area equal to some tile's bounds is taken as that tile's repaint passed up.
            // const_cast is needed because Access::tile takes a non-const view.
            for (int row = 0; row < numPlaces; ++row)
                isTile = isTile || area == Access::tile (const_cast<LumetraView&> (view), row).getBounds();

            if (! isTile)
                result.push_back (area);
        }

        return result;
    }

    LumetraProcessor processor;
    LumetraView view { processor };
    RepaintRecorder* viewRecorder = nullptr;
    // The raw pointers only observe the recorders, which the components own, and they start out
    // null.
    std::array<RepaintRecorder*, numPlaces> tileRecorders {};
};

const juce::Rectangle<int> panel (660, 70, 300, 474);
// The meter strip is the top 30 rows of the panel, covering the meter bar at y 90.
const juce::Rectangle<int> meterStrip (660, 70, 300, 30);

TEST_F (LumetraViewRefresh, TimerRunsEvery33Milliseconds)
{
    // A freshly built view starts its own timer, unlike the fixture's view, whose timer was
    // stopped.
    LumetraView other (processor);
    EXPECT_TRUE (other.isTimerRunning());
    EXPECT_EQ (other.getTimerInterval(), LumetraView::refreshIntervalMs);
    EXPECT_EQ (LumetraView::refreshIntervalMs, 33);
    EXPECT_FLOAT_EQ (LumetraView::levelEpsilon, 0.002f);
}

TEST_F (LumetraViewRefresh, FirstTickRepaintsTilesAndPanel)
{
    // Nothing has been shown yet, so the first tick repaints the tiles and the panel. A level of 0
    // adds no meter repaint, because the cached level starts at 0.
    view.timerCallback();
    expectTilesRepainted (true);
    EXPECT_EQ (ownRepaints(), std::vector<juce::Rectangle<int>> { panel });
    // Besides the panel, the view's recorder gets one area for each tile.
    EXPECT_EQ (viewRecorder->areas.size(), (size_t) numPlaces + 1) << "each tile's repaint reaches the view";

    clearRecords();
    view.timerCallback();
    expectTilesRepainted (false);
    EXPECT_TRUE (viewRecorder->areas.empty()) << "nothing changed, nothing is repainted";
    EXPECT_EQ (viewRecorder->wholeRepaints, 0);
}

TEST_F (LumetraViewRefresh, FirstTickAlsoTakesOverALevel)
{
    processor.outputLevel.store (0.25f);
    view.timerCallback();
    expectTilesRepainted (true);
    // The first tick with a non-zero level adds the meter strip after the panel.
    EXPECT_EQ (ownRepaints(), (std::vector<juce::Rectangle<int>> { panel, meterStrip }));
    EXPECT_EQ (Access::lastLevel (view), 0.25f);
}

TEST_F (LumetraViewRefresh, PlaceOrHearOriginalChangeRepaintsTilesAndPanel)
{
    view.timerCallback();

    const struct { const char* what; std::function<void()> change; } changes[] {
        { "Hear Original on", [this] { setRawValue (processor, "original", 1.0f); } },
        { "Hear Original off", [this] { setRawValue (processor, "original", 0.0f); } },
        { "another place", [this] { processor.selectPlace (11); } },
        { "place and Hear Original", [this] { processor.selectPlace (3); setRawValue (processor, "original", 1.0f); } },
    };

    for (const auto& c : changes)
    {
        c.change();
        clearRecords(); // the button repaints itself when "original" changes; only the tick counts here
        view.timerCallback();
        expectTilesRepainted (true);
        EXPECT_EQ (ownRepaints(), std::vector<juce::Rectangle<int>> { panel }) << c.what;

        clearRecords();
        view.timerCallback();
        expectTilesRepainted (false);
        EXPECT_TRUE (viewRecorder->areas.empty()) << c.what << ": only once";
    }
}

TEST_F (LumetraViewRefresh, LevelChangeRepaintsOnlyTheMeterStrip)
{
    view.timerCallback();

    // Each level is compared with the cached level, not with the previous reading. The cache
    // changes only when the difference exceeds 0.002: from 0.0025, a reading of 0.001 differs by
    // 0.0015, so 0.0025 stays shown.
    const struct { float level; bool repaints; float cached; } steps[] {
        { 0.5f, true, 0.5f },
        { 0.501f, false, 0.5f },    // within 0.002: nothing
        { 0.4985f, false, 0.5f },
        { 0.5025f, true, 0.5025f }, // beyond
        { 0.1f, true, 0.1f },
        { 0.0f, true, 0.0f },
        { 0.0015f, false, 0.0f },   // a small level from silence stays unseen...
        { 0.0025f, true, 0.0025f },
        { 0.001f, false, 0.0025f }, // ...and falling silent from a small level keeps it shown
        { 0.0f, true, 0.0f },
    };

    for (const auto& s : steps)
    {
        clearRecords();
        processor.outputLevel.store (s.level);
        view.timerCallback();

        expectTilesRepainted (false);
        EXPECT_EQ (viewRecorder->areas, s.repaints ? std::vector<juce::Rectangle<int>> { meterStrip }
                                                   : std::vector<juce::Rectangle<int>> {}) << s.level;
        // The cached level changes only on ticks that repaint the meter.
        EXPECT_EQ (Access::lastLevel (view), s.cached) << s.level;
    }
}

} // namespace
} // namespace lumetra
