/*
 * Checks the place catalogue from makePlaceProfile against a second, hand-written table of all
 * seventeen places, and checks that ids outside 1 to 17 give the default profile. Settings are
 * handled through pointers to double members of PlaceProfile. allSettings pairs each pointer with
 * a name for failure messages, and each Recipe lists only the settings it changes. Those settings
 * are applied to a default-constructed profile before every setting is compared. Other tests
 * select places by predicate through idsWhere and compare whole id sets, so a feature turning up
 * in an extra place fails as surely as one going missing.
 */
#include "PlaceProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace
{
using lumetra::FilterSpec;
using lumetra::FilterType;
using lumetra::makePlaceProfile;
using lumetra::PlaceProfile;

using Setting = double PlaceProfile::*;

// Pairs a member pointer with the text printed when a comparison of that member fails.
struct NamedSetting
{
    const char* name;
    Setting member;
};

// Every setting of a profile, in declaration order.
const std::vector<NamedSetting> allSettings {
    { "mono", &PlaceProfile::mono },
    { "driveDb", &PlaceProfile::driveDb },
    { "compression", &PlaceProfile::compression },
    { "hardClip", &PlaceProfile::hardClip },
    { "reverbSize", &PlaceProfile::reverbSize },
    { "reverbMix", &PlaceProfile::reverbMix },
    { "reverbDamping", &PlaceProfile::reverbDamping },
    { "wowDepthMs", &PlaceProfile::wowDepthMs },
    { "wowRateHz", &PlaceProfile::wowRateHz },
    { "flutterDepthMs", &PlaceProfile::flutterDepthMs },
    { "flutterRateHz", &PlaceProfile::flutterRateHz },
    { "hiss", &PlaceProfile::hiss },
    { "hissHighPassHz", &PlaceProfile::hissHighPassHz },
    { "crackle", &PlaceProfile::crackle },
    { "pops", &PlaceProfile::pops },
    { "rumble", &PlaceProfile::rumble },
    { "hum", &PlaceProfile::hum },
    { "lineWhine", &PlaceProfile::lineWhine },
    { "dropouts", &PlaceProfile::dropouts },
    { "filterWobble", &PlaceProfile::filterWobble },
    { "outputTrimDb", &PlaceProfile::outputTrimDb },
};

// Each builds a FilterSpec in field order: type, frequency, q, gain. The pass filters get gain 0,
// which the last test requires of every filter that is not peaking or shelving.
FilterSpec hp (double hz, double q) { return { FilterType::highPass, hz, q, 0.0 }; }
FilterSpec lp (double hz, double q) { return { FilterType::lowPass, hz, q, 0.0 }; }
FilterSpec pk (double hz, double q, double db) { return { FilterType::peaking, hz, q, db }; }
FilterSpec ls (double hz, double q, double db) { return { FilterType::lowShelf, hz, q, db }; }
FilterSpec hs (double hz, double q, double db) { return { FilterType::highShelf, hz, q, db }; }

// One place as the sheet gives it: id, name, the filters in the order makePlaceProfile must return
// them, and only the settings that differ from the defaults.
struct Recipe
{
    int id;
    const char* place;
    std::vector<FilterSpec> filters;
    std::vector<std::pair<Setting, double>> settings; // every setting not listed keeps its default
};

// Written out again from the recipe sheet, independently of the engine's own table.
const std::vector<Recipe> recipes {
    { 1, "Boombox",
      { hp (110, 0.8), pk (220, 1.2, 4.5), pk (2600, 1.4, 5), lp (7000, 0.9), lp (9000, 0.7) },
      { { &PlaceProfile::mono, 0.3 }, { &PlaceProfile::driveDb, 12 }, { &PlaceProfile::compression, 0.6 },
        { &PlaceProfile::reverbSize, 0.2 }, { &PlaceProfile::reverbMix, 0.22 }, { &PlaceProfile::reverbDamping, 0.5 },
        { &PlaceProfile::hiss, 0.002 }, { &PlaceProfile::hissHighPassHz, 2500 } } },
    { 2, "Outside the Club",
      { hp (35, 0.7), pk (60, 1, 6), lp (220, 1), lp (380, 0.7) },
      { { &PlaceProfile::mono, 0.8 }, { &PlaceProfile::compression, 0.5 }, { &PlaceProfile::reverbSize, 0.85 },
        { &PlaceProfile::reverbMix, 0.4 }, { &PlaceProfile::reverbDamping, 0.9 }, { &PlaceProfile::outputTrimDb, -4 } } },
    { 3, "Car Stereo",
      { pk (45, 0.8, 7), ls (120, 0.7, 2), pk (250, 1, -2), pk (3000, 1, 1.5), hs (8000, 0.7, -4) },
      { { &PlaceProfile::mono, 0.1 }, { &PlaceProfile::driveDb, 3 }, { &PlaceProfile::reverbSize, 0.05 },
        { &PlaceProfile::reverbMix, 0.12 }, { &PlaceProfile::reverbDamping, 0.6 } } },
    { 4, "Phone Speaker",
      { hp (750, 0.54), hp (750, 1.31), pk (1800, 1.4, 5), pk (4000, 1.2, 3), lp (9000, 0.7) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::driveDb, 9 }, { &PlaceProfile::compression, 0.7 } } },
    { 5, "Laptop",
      { hp (280, 0.54), hp (280, 1.31), pk (900, 1.2, 3), pk (3500, 1.2, 4), lp (15000, 0.7) },
      { { &PlaceProfile::mono, 0.6 }, { &PlaceProfile::driveDb, 4 }, { &PlaceProfile::compression, 0.4 } } },
    { 6, "Cheap Earbuds",
      { hp (70, 0.7), pk (200, 1, -3), pk (5500, 2, 6), hs (10000, 0.7, -6), lp (14000, 0.7) },
      { { &PlaceProfile::driveDb, 2 } } },
    { 7, "Neighbour's Party",
      { hp (30, 0.7), pk (70, 1.2, 5), lp (160, 0.9), lp (160, 0.7) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::compression, 0.4 }, { &PlaceProfile::reverbSize, 0.3 },
        { &PlaceProfile::reverbMix, 0.45 }, { &PlaceProfile::reverbDamping, 0.9 }, { &PlaceProfile::outputTrimDb, -8 } } },
    { 8, "Upstairs Apartment",
      { hp (28, 0.7), pk (55, 1.5, 6), lp (120, 0.7), lp (120, 0.7) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::reverbSize, 0.2 }, { &PlaceProfile::reverbMix, 0.35 },
        { &PlaceProfile::reverbDamping, 0.95 }, { &PlaceProfile::outputTrimDb, -8 } } },
    { 9, "Underwater",
      { hp (40, 0.7), pk (250, 1, 3), lp (450, 0.8), lp (450, 0.7) },
      { { &PlaceProfile::mono, 0.5 }, { &PlaceProfile::reverbSize, 0.6 }, { &PlaceProfile::reverbMix, 0.45 },
        { &PlaceProfile::reverbDamping, 0.97 }, { &PlaceProfile::wowDepthMs, 3 }, { &PlaceProfile::wowRateHz, 0.5 },
        { &PlaceProfile::filterWobble, 0.35 } } },
    { 10, "AM Radio",
      { hp (250, 0.54), hp (250, 1.31), pk (1500, 1, 3), lp (4200, 0.8), lp (4200, 0.6) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::driveDb, 8 }, { &PlaceProfile::compression, 0.9 },
        { &PlaceProfile::hiss, 0.012 }, { &PlaceProfile::hissHighPassHz, 600 }, { &PlaceProfile::crackle, 0.25 },
        { &PlaceProfile::hum, 0.004 } } },
    { 11, "Transistor Radio",
      { hp (450, 0.54), hp (450, 1.31), pk (1200, 1.8, 5), lp (3000, 0.8), lp (3000, 0.6) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::driveDb, 14 }, { &PlaceProfile::compression, 0.8 },
        { &PlaceProfile::hiss, 0.008 }, { &PlaceProfile::hissHighPassHz, 800 } } },
    { 12, "Megaphone",
      { hp (550, 0.54), hp (550, 1.31), pk (1600, 2, 7), lp (3800, 0.8), lp (3800, 0.6) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::driveDb, 20 }, { &PlaceProfile::compression, 0.8 },
        { &PlaceProfile::hardClip, 1 }, { &PlaceProfile::reverbSize, 0.7 }, { &PlaceProfile::reverbMix, 0.25 },
        { &PlaceProfile::reverbDamping, 0.8 } } },
    { 13, "Old TV",
      { hp (160, 0.7), pk (1100, 1, 3), pk (3000, 2, 3), lp (6500, 0.8), lp (6500, 0.6) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::driveDb, 5 }, { &PlaceProfile::reverbSize, 0.1 },
        { &PlaceProfile::reverbMix, 0.12 }, { &PlaceProfile::hiss, 0.004 }, { &PlaceProfile::hissHighPassHz, 1500 },
        { &PlaceProfile::lineWhine, 0.004 } } },
    { 14, "Worn Vinyl",
      { hp (25, 0.7), pk (100, 1, 1.5), hs (9000, 0.7, -5), lp (15000, 0.7) },
      { { &PlaceProfile::mono, 0.15 }, { &PlaceProfile::driveDb, 2 }, { &PlaceProfile::wowDepthMs, 0.6 },
        { &PlaceProfile::wowRateHz, 0.555 }, { &PlaceProfile::hiss, 0.002 }, { &PlaceProfile::hissHighPassHz, 4000 },
        { &PlaceProfile::crackle, 0.6 }, { &PlaceProfile::pops, 0.5 }, { &PlaceProfile::rumble, 0.02 } } },
    { 15, "Pocket Cassette",
      { hp (40, 0.7), pk (90, 1, 2.5), hs (6000, 0.7, -6), lp (11000, 0.7) },
      { { &PlaceProfile::driveDb, 5 }, { &PlaceProfile::wowDepthMs, 0.8 }, { &PlaceProfile::wowRateHz, 0.8 },
        { &PlaceProfile::flutterDepthMs, 0.12 }, { &PlaceProfile::flutterRateHz, 9 }, { &PlaceProfile::hiss, 0.01 },
        { &PlaceProfile::hissHighPassHz, 3500 }, { &PlaceProfile::dropouts, 0.3 } } },
    { 16, "VHS Tape",
      { hp (60, 0.7), pk (3000, 1, -2), lp (8500, 0.6), lp (8500, 0.6) },
      { { &PlaceProfile::mono, 0.6 }, { &PlaceProfile::driveDb, 4 }, { &PlaceProfile::wowDepthMs, 1 },
        { &PlaceProfile::wowRateHz, 0.4 }, { &PlaceProfile::flutterDepthMs, 0.2 }, { &PlaceProfile::flutterRateHz, 7 },
        { &PlaceProfile::hiss, 0.012 }, { &PlaceProfile::hissHighPassHz, 2500 }, { &PlaceProfile::dropouts, 0.8 } } },
    { 17, "78 RPM",
      { hp (280, 0.54), hp (280, 1.31), pk (800, 1.3, 4), pk (2200, 2, 3), lp (4500, 0.8), lp (4500, 0.6) },
      { { &PlaceProfile::mono, 1 }, { &PlaceProfile::driveDb, 6 }, { &PlaceProfile::reverbSize, 0.1 },
        { &PlaceProfile::reverbMix, 0.12 }, { &PlaceProfile::wowDepthMs, 0.4 }, { &PlaceProfile::wowRateHz, 1.3 },
        { &PlaceProfile::hiss, 0.02 }, { &PlaceProfile::hissHighPassHz, 1500 }, { &PlaceProfile::crackle, 1 },
        { &PlaceProfile::pops, 0.8 } } },
};

// Builds a fresh profile for each catalogued id, 1 to 17, and keeps the ids the predicate accepts.
// A std::set makes the comparison with expected ids independent of order. Captureless lambdas
// convert to the function-pointer parameter.
std::set<int> idsWhere (bool (*predicate) (const PlaceProfile&))
{
    std::set<int> ids;
    for (int id = 1; id <= 17; ++id)
        if (predicate (makePlaceProfile (id)))
            ids.insert (id);
    return ids;
}

bool hasFilterType (const PlaceProfile& p, FilterType type)
{
    // Returns false for an empty filter list, since std::any_of is false on an empty range.
    return std::any_of (p.filters.begin(), p.filters.end(), [type] (const FilterSpec& f) { return f.type == type; });
}

TEST (PlaceProfiles, EveryRecipeMatchesItsSheetFieldByField)
{
    // Stops at once if the table is short or long, so every one of the 17 ids is covered exactly
    // once.
    ASSERT_EQ (recipes.size(), 17u);

    for (const auto& recipe : recipes)
    {
        SCOPED_TRACE (recipe.place);
        const auto actual = makePlaceProfile (recipe.id);

        // Uses ASSERT rather than EXPECT, so the loop below never indexes past the shorter list.
        ASSERT_EQ (actual.filters.size(), recipe.filters.size());
        for (std::size_t i = 0; i < recipe.filters.size(); ++i)
        {
            SCOPED_TRACE ("filter " + std::to_string (i));
            EXPECT_EQ (actual.filters[i].type, recipe.filters[i].type);
            // Exact == on doubles holds only while both tables spell the same decimal values; for
            // example, 0.555 becomes the same double on both sides.
            EXPECT_EQ (actual.filters[i].frequencyHz, recipe.filters[i].frequencyHz);
            EXPECT_EQ (actual.filters[i].q, recipe.filters[i].q);
            EXPECT_EQ (actual.filters[i].gainDb, recipe.filters[i].gainDb);
        }

        // Starts from the defaults and overwrites only the listed settings, so a setting the
        // engine changes but the sheet omits shows up as a mismatch.
        PlaceProfile expected;
        for (const auto& [member, value] : recipe.settings)
            expected.*member = value;

        // Checks every setting, not only the listed ones, and streams the setting's name into the
        // failure message.
        for (const auto& setting : allSettings)
            EXPECT_EQ (actual.*setting.member, expected.*setting.member) << setting.name;
    }
}

TEST (PlaceProfiles, FilterCountsStayWithinTheEnginesEightSections)
{
    // Index id - 1 holds the count for place id, and the values equal the recipe list lengths; for
    // example, index 16 holds 6 for place 17.
    const int expectedCounts[] { 5, 4, 5, 5, 5, 5, 4, 4, 4, 5, 5, 5, 5, 4, 4, 4, 6 };

    for (int id = 1; id <= 17; ++id)
    {
        const auto count = makePlaceProfile (id).filters.size();
        EXPECT_EQ (count, static_cast<std::size_t> (expectedCounts[id - 1])) << "place " << id;
        EXPECT_LE (count, 8u) << "place " << id;
    }
}

TEST (PlaceProfiles, IdsOutsideTheCatalogueGiveTheDefaultProfile)
{
    // Covers zero, a negative, the first id past the catalogue, and both int extremes. The minimum
    // is written as -2147483647 - 1 because 2147483648 does not fit in int, so the literal
    // -2147483648 would negate a wider type.
    for (const int id : { 0, -1, 18, -2147483647 - 1, 2147483647 })
    {
        SCOPED_TRACE (id);
        const auto p = makePlaceProfile (id);
        EXPECT_TRUE (p.filters.empty());

        for (const auto& setting : allSettings)
        {
            // The default profile has every setting at 0.0 except reverbDamping at 0.5 and
            // hissHighPassHz at 3000.
            const double expected = setting.member == &PlaceProfile::reverbDamping    ? 0.5
                                    : setting.member == &PlaceProfile::hissHighPassHz ? 3000.0
                                                                                      : 0.0;
            EXPECT_EQ (p.*setting.member, expected) << setting.name;
        }
    }
}

TEST (PlaceProfiles, FeaturesThatOnlySomePlacesHave)
{
    // Holds a feature name, a predicate over a profile, and the exact set of ids expected to have
    // the feature.
    struct Case
    {
        const char* feature;
        bool (*has) (const PlaceProfile&);
        std::set<int> ids;
    };

    // Each case fixes membership both ways: an id missing from the set must lack the feature, so
    // adding the feature to another place fails as well.
    const Case cases[] {
        { "hardClip", [] (const PlaceProfile& p) { return p.hardClip > 0; }, { 12 } },
        { "filterWobble", [] (const PlaceProfile& p) { return p.filterWobble > 0; }, { 9 } },
        { "lineWhine", [] (const PlaceProfile& p) { return p.lineWhine > 0; }, { 13 } },
        { "hum", [] (const PlaceProfile& p) { return p.hum > 0; }, { 10 } },
        { "rumble", [] (const PlaceProfile& p) { return p.rumble > 0; }, { 14 } },
        { "flutter", [] (const PlaceProfile& p) { return p.flutterDepthMs > 0; }, { 15, 16 } },
        { "dropouts", [] (const PlaceProfile& p) { return p.dropouts > 0; }, { 15, 16 } },
        { "lowShelf", [] (const PlaceProfile& p) { return hasFilterType (p, FilterType::lowShelf); }, { 3 } },
        { "no highPass", [] (const PlaceProfile& p) { return ! hasFilterType (p, FilterType::highPass); }, { 3 } },
        { "bandPass, notch or allPass",
          [] (const PlaceProfile& p)
          {
              // Paired with an empty expected set, so none of the 17 places may use these filter
              // types.
              return hasFilterType (p, FilterType::bandPass) || hasFilterType (p, FilterType::notch)
                     || hasFilterType (p, FilterType::allPass);
          },
          {} },
        { "no compression, reverb, mono or noise",
          [] (const PlaceProfile& p)
          {
              // Only place 6 has all of these at zero. Place 3 fails through mono 0.1 and
              // reverbMix 0.12, and place 15 fails through hiss and wow.
              return p.compression == 0 && p.reverbMix == 0 && p.mono == 0 && p.hiss == 0 && p.crackle == 0
                     && p.pops == 0 && p.rumble == 0 && p.hum == 0 && p.lineWhine == 0 && p.wowDepthMs == 0;
          },
          { 6 } },
    };

    for (const auto& k : cases)
        EXPECT_EQ (idsWhere (k.has), k.ids) << k.feature;
}

TEST (PlaceProfiles, CarStereoStartsWithItsDeepBoost)
{
    const auto p = makePlaceProfile (3);
    // Guards the [0] index below against an empty list.
    ASSERT_FALSE (p.filters.empty());
    EXPECT_EQ (p.filters[0].type, FilterType::peaking);
    EXPECT_EQ (p.filters[0].frequencyHz, 45.0);
    EXPECT_EQ (p.filters[0].gainDb, 7.0);
}

TEST (PlaceProfiles, CheapEarbudsSetOnlyTheirDrive)
{
    const auto p = makePlaceProfile (6);
    const PlaceProfile defaults;

    for (const auto& setting : allSettings)
    {
        // Every setting but driveDb must equal the defaults; driveDb is checked on its own
        // afterwards.
        if (setting.member != &PlaceProfile::driveDb)
        {
            EXPECT_EQ (p.*setting.member, defaults.*setting.member) << setting.name;
        }
    }

    EXPECT_EQ (p.driveDb, 2.0);
}

TEST (PlaceProfiles, OnlyPeakingAndShelvingFiltersCarryAGain)
{
    for (int id = 1; id <= 17; ++id)
    {
        for (const auto& f : makePlaceProfile (id).filters)
        {
            // Pass filters, and any other type besides peaking and the two shelves, must leave
            // gainDb at 0.
            if (f.type != FilterType::peaking && f.type != FilterType::lowShelf && f.type != FilterType::highShelf)
            {
                EXPECT_EQ (f.gainDb, 0.0) << "place " << id;
            }
        }
    }
}
} // namespace
