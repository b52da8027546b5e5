/*
 * Holds the place catalogue in display order and a name table indexed by place id, and turns an id
 * into its name. Each row of places carries an engine id, and placeName reads placeNames with that
 * id, falling back to entry 0 for any id outside the table. Everything is constant data, so
 * lookups need no setup and no order of calls.
 */
#include "PlaceCatalogue.h"

namespace lumetra
{

namespace
{
// Every row of a category points to the same text.
constexpr const char* everydaySpeakers = "EVERYDAY SPEAKERS";
constexpr const char* onLocation = "ON LOCATION";
constexpr const char* throughAWall = "THROUGH A WALL";
constexpr const char* oldBroadcast = "OLD BROADCAST";
constexpr const char* oldFormats = "OLD FORMATS";
} // namespace

// Display order is not id order: row 0 holds id 3, named Car Stereo, and row 4 holds id 1, named
// Boombox.
const PlaceInfo places[numPlaces] = {
    { 3, everydaySpeakers, "Big boomy low end, a dull top, road noise in your head. Does the kick still lead?" },
    { 4, everydaySpeakers, "Mono, no bass below about 750 Hz. Can you still hear the bass line and the vocal?" },
    { 5, everydaySpeakers, "Tiny speakers, a thin low end and a boxy middle. The most common way people hear demos." },
    { 6, everydaySpeakers, "Hyped bass and a harsh top. Listen for sibilance and cymbals that bite." },
    { 1, onLocation, "A cranked boombox in the room: squashed, mid-forward, a bit of air." },
    { 2, onLocation, "Standing outside the door. Only the low end gets out: is the groove still there?" },
    { 7, throughAWall, "Next door's party. Tells you fast if the kick and bass work together." },
    { 8, throughAWall, "Through the ceiling: thumps and a muffled vocal." },
    { 9, throughAWall, "Just for fun. A slow, wobbling low-pass." },
    { 10, oldBroadcast, "Narrow band, compressed and a little dirty. Great vocal-level check." },
    { 11, oldBroadcast, "A small portable radio: mono, honky, gritty." },
    { 12, oldBroadcast, "Loud, narrow, distorted. Is the hook still a hook?" },
    { 13, oldBroadcast, "A tube TV across the room, with the high whine." },
    { 14, oldFormats, "A well-loved record: crackle, rumble and a soft top." },
    { 15, oldFormats, "A pocket tape player: wow, flutter and hiss." },
    { 16, oldFormats, "A rental VHS soundtrack. Wobbly, dull and warm." },
    { 17, oldFormats, "A 78 on a wind-up player. Pure character." },
};

// Indexed by id; no row of places has id 0, so Off is reached only through id 0 or an id outside
// 0..17.
const char* const placeNames[18] = {
    "Off",
    "Boombox",
    "Outside the Club",
    "Car Stereo",
    "Phone Speaker",
    "Laptop",
    "Cheap Earbuds",
    "Neighbour's Party",
    "Upstairs Apartment",
    "Underwater",
    "AM Radio",
    "Transistor Radio",
    "Megaphone",
    "Old TV",
    "Worn Vinyl",
    "Pocket Cassette",
    "VHS Tape",
    "78 RPM",
};

// For example, id 3 gives Car Stereo and id 18 gives Off.
const char* placeName (int placeId) noexcept
{
    // One unsigned comparison: negative ids wrap to large values and fall outside as well.
    return static_cast<unsigned int> (placeId) <= 17u ? placeNames[placeId] : placeNames[0];
}

} // namespace lumetra
