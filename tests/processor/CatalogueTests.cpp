/*
 * Checks the place catalogue against a fixed table of what the user should see: the 17 rows in
 * display order with their id, name, category and description, the set of ids, the "Off" name for
 * ids with no row, and that every text is plain ASCII. Names are looked up through placeName by id
 * rather than read from the row, so the row table and the name table must agree.
 */
#include "PlaceCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace
{

// One expected row; id is what placeName is asked about, while position in expectedRows is display
// order, so ids 3 to 6 come first and Boombox, id 1, is fifth.
struct Row
{
    int id;
    const char* name;
    const char* category;
    const char* description;
};

// The catalogue as the user sees it, in display order.
const Row expectedRows[] = {
    { 3, "Car Stereo", "EVERYDAY SPEAKERS", "Big boomy low end, a dull top, road noise in your head. Does the kick still lead?" },
    { 4, "Phone Speaker", "EVERYDAY SPEAKERS", "Mono, no bass below about 750 Hz. Can you still hear the bass line and the vocal?" },
    { 5, "Laptop", "EVERYDAY SPEAKERS", "Tiny speakers, a thin low end and a boxy middle. The most common way people hear demos." },
    { 6, "Cheap Earbuds", "EVERYDAY SPEAKERS", "Hyped bass and a harsh top. Listen for sibilance and cymbals that bite." },
    { 1, "Boombox", "ON LOCATION", "A cranked boombox in the room: squashed, mid-forward, a bit of air." },
    { 2, "Outside the Club", "ON LOCATION", "Standing outside the door. Only the low end gets out: is the groove still there?" },
    { 7, "Neighbour's Party", "THROUGH A WALL", "Next door's party. Tells you fast if the kick and bass work together." },
    { 8, "Upstairs Apartment", "THROUGH A WALL", "Through the ceiling: thumps and a muffled vocal." },
    { 9, "Underwater", "THROUGH A WALL", "Just for fun. A slow, wobbling low-pass." },
    { 10, "AM Radio", "OLD BROADCAST", "Narrow band, compressed and a little dirty. Great vocal-level check." },
    { 11, "Transistor Radio", "OLD BROADCAST", "A small portable radio: mono, honky, gritty." },
    { 12, "Megaphone", "OLD BROADCAST", "Loud, narrow, distorted. Is the hook still a hook?" },
    { 13, "Old TV", "OLD BROADCAST", "A tube TV across the room, with the high whine." },
    { 14, "Worn Vinyl", "OLD FORMATS", "A well-loved record: crackle, rumble and a soft top." },
    { 15, "Pocket Cassette", "OLD FORMATS", "A pocket tape player: wow, flutter and hiss." },
    { 16, "VHS Tape", "OLD FORMATS", "A rental VHS soundtrack. Wobbly, dull and warm." },
    { 17, "78 RPM", "OLD FORMATS", "A 78 on a wind-up player. Pure character." },
};

TEST (PlaceCatalogue, RowsHoldTheirIdNameCategoryAndDescriptionInDisplayOrder)
{
    // Asserted first so the loop never reads past the 17 entries of expectedRows.
    ASSERT_EQ (lumetra::numPlaces, 17);

    for (int row = 0; row < lumetra::numPlaces; ++row)
    {
        SCOPED_TRACE ("row " + std::to_string (row));
        const auto& info = lumetra::places[row];
        EXPECT_EQ (info.id, expectedRows[row].id);
        EXPECT_STREQ (lumetra::placeName (info.id), expectedRows[row].name);
        EXPECT_STREQ (info.category, expectedRows[row].category);
        EXPECT_STREQ (info.description, expectedRows[row].description);
    }
}

TEST (PlaceCatalogue, RowsOfOneCategoryShareOneText)
{
    for (int row = 1; row < lumetra::numPlaces; ++row)
    {
        // Equal letters are the condition, but the check compares pointers, so each category must
        // be one shared string and not two copies. Comparing neighbours covers every category
        // because the table keeps each category's rows together.
        if (std::string (lumetra::places[row].category) == lumetra::places[row - 1].category)
        {
            EXPECT_EQ (lumetra::places[row].category, lumetra::places[row - 1].category) << "row " << row;
        }
    }
}

TEST (PlaceCatalogue, EveryIdFromOneToSeventeenAppearsOnce)
{
    std::set<int> ids;

    for (const auto& info : lumetra::places)
        ids.insert (info.id);

    // With 17 rows, seventeen distinct ids whose smallest is 1 and largest is 17 can only be 1 to
    // 17, each once.
    EXPECT_EQ (ids.size(), 17u);
    EXPECT_EQ (*ids.begin(), 1);
    EXPECT_EQ (*ids.rbegin(), 17);
}

TEST (PlaceCatalogue, OffNamesIdZeroAndEveryIdOutsideTheRangeButNoRow)
{
    // Zero, ids just past 17, negatives and both int limits must all name Off, while 1 and 17, the
    // range's edges, name real places.
    for (const int id : { 0, 18, 19, 1000, INT_MAX, -1, -17, INT_MIN })
        EXPECT_STREQ (lumetra::placeName (id), "Off") << "id " << id;

    EXPECT_STREQ (lumetra::placeName (1), "Boombox");
    EXPECT_STREQ (lumetra::placeName (17), "78 RPM");

    for (const auto& info : lumetra::places)
        EXPECT_STRNE (lumetra::placeName (info.id), "Off");
}

TEST (PlaceCatalogue, TextsArePlainAscii)
{
    const auto isAscii = [] (const char* text)
    { return std::all_of (text, text + std::char_traits<char>::length (text), [] (char c) { return c > 0 && c < 127; }); };

    for (const auto* name : lumetra::placeNames)
        EXPECT_TRUE (isAscii (name)) << name;

    for (const auto& info : lumetra::places)
    {
        EXPECT_TRUE (isAscii (info.category)) << info.category;
        EXPECT_TRUE (isAscii (info.description)) << info.description;
    }
}

} // namespace
