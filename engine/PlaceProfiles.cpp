/*
 * Maps a place id to the PlaceProfile the engine renders: an ordered list of biquad specs plus the
 * levels of the optional stages (mono fold, wow and flutter, drive, compression, reverb, dropouts
 * and the added noises). Small helpers fill each FilterSpec's type, corner, q and gain. The
 * engine's rebuildPlace calls this once per new id, keeps at most maxFilters specs and caps each
 * corner at 0.45 of the rate, so a 15000 Hz low-pass at 32000 Hz runs at 14400 Hz. An id outside 1
 * to 17 gets the default profile but, unlike id 0, still passes through processSample's level
 * matching and soft clip.
 */
#include "PlaceProfiles.h"

namespace lumetra
{

namespace
{
// The pass filters get gain 0; only the peaking and shelf helpers pass a gain on to designBiquad.
FilterSpec highPass (double hz, double q) { return { FilterType::highPass, hz, q, 0.0 }; }
FilterSpec lowPass (double hz, double q) { return { FilterType::lowPass, hz, q, 0.0 }; }
FilterSpec peaking (double hz, double q, double db) { return { FilterType::peaking, hz, q, db }; }
FilterSpec lowShelf (double hz, double q, double db) { return { FilterType::lowShelf, hz, q, db }; }
FilterSpec highShelf (double hz, double q, double db) { return { FilterType::highShelf, hz, q, db }; }
} // namespace

// Two high-passes at one frequency with q 0.54 and then 1.31 form a fourth-order high-pass close to
// Butterworth. Settings a place does not list keep their defaults (stage off).
PlaceProfile makePlaceProfile (int placeId)
{
    // Returned whole by value, so rebuildPlace replaces the previous place's settings entirely
    // rather than merging them.
    PlaceProfile p;

    switch (placeId)
    {
        case 1: // Boombox
            p.filters = { highPass (110.0, 0.8), peaking (220.0, 1.2, 4.5), peaking (2600.0, 1.4, 5.0),
                          lowPass (7000.0, 0.9), lowPass (9000.0, 0.7) };
            p.mono = 0.3;
            p.driveDb = 12.0;
            p.compression = 0.6;
            p.reverbSize = 0.2;
            p.reverbMix = 0.22;
            p.reverbDamping = 0.5;
            p.hiss = 0.002;
            p.hissHighPassHz = 2500.0;
            break;

        // A trim of -4 dB makes trimGain about 0.631, so level matching holds the output about 4
        // dB under the dry input's loudness.
        case 2: // Outside the Club
            p.filters = { highPass (35.0, 0.7), peaking (60.0, 1.0, 6.0), lowPass (220.0, 1.0),
                          lowPass (380.0, 0.7) };
            p.mono = 0.8;
            p.compression = 0.5;
            p.reverbSize = 0.85;
            p.reverbMix = 0.4;
            p.reverbDamping = 0.9;
            p.outputTrimDb = -4.0;
            break;

        case 3: // Car Stereo: no high-pass, the deep boost is the point
            p.filters = { peaking (45.0, 0.8, 7.0), lowShelf (120.0, 0.7, 2.0), peaking (250.0, 1.0, -2.0),
                          peaking (3000.0, 1.0, 1.5), highShelf (8000.0, 0.7, -4.0) };
            p.mono = 0.1;
            p.driveDb = 3.0;
            p.reverbSize = 0.05;
            p.reverbMix = 0.12;
            p.reverbDamping = 0.6;
            break;

        // The two 750 Hz high-passes follow the fourth-order pattern; mono 1.0 sets both channels
        // to their mid.
        case 4: // Phone Speaker
            p.filters = { highPass (750.0, 0.54), highPass (750.0, 1.31), peaking (1800.0, 1.4, 5.0),
                          peaking (4000.0, 1.2, 3.0), lowPass (9000.0, 0.7) };
            p.mono = 1.0;
            p.driveDb = 9.0;
            p.compression = 0.7;
            break;

        case 5: // Laptop
            p.filters = { highPass (280.0, 0.54), highPass (280.0, 1.31), peaking (900.0, 1.2, 3.0),
                          peaking (3500.0, 1.2, 4.0), lowPass (15000.0, 0.7) };
            p.mono = 0.6;
            p.driveDb = 4.0;
            p.compression = 0.4;
            break;

        case 6: // Cheap Earbuds
            p.filters = { highPass (70.0, 0.7), peaking (200.0, 1.0, -3.0), peaking (5500.0, 2.0, 6.0),
                          highShelf (10000.0, 0.7, -6.0), lowPass (14000.0, 0.7) };
            p.driveDb = 2.0;
            break;

        // Trim -8 dB sets trimGain to about 0.398 for this place and Upstairs Apartment.
        case 7: // Neighbour's Party
            p.filters = { highPass (30.0, 0.7), peaking (70.0, 1.2, 5.0), lowPass (160.0, 0.9),
                          lowPass (160.0, 0.7) };
            p.mono = 1.0;
            p.compression = 0.4;
            p.reverbSize = 0.3;
            p.reverbMix = 0.45;
            p.reverbDamping = 0.9;
            p.outputTrimDb = -8.0;
            break;

        case 8: // Upstairs Apartment
            p.filters = { highPass (28.0, 0.7), peaking (55.0, 1.5, 6.0), lowPass (120.0, 0.7),
                          lowPass (120.0, 0.7) };
            p.mono = 1.0;
            p.reverbSize = 0.2;
            p.reverbMix = 0.35;
            p.reverbDamping = 0.95;
            p.outputTrimDb = -8.0;
            break;

        // The wobble redesigns each low-pass, here both 450 Hz sections, around 450 * (1 + s *
        // 0.35 * amount): at amount 0.7 the corner sweeps from about 340 to 560 Hz. A wow depth of
        // 3 ms gives at most 1 + 2 * 3 = 7 ms of delay at amount 1, within the 30 ms wow line.
        case 9: // Underwater
            p.filters = { highPass (40.0, 0.7), peaking (250.0, 1.0, 3.0), lowPass (450.0, 0.8),
                          lowPass (450.0, 0.7) };
            p.mono = 0.5;
            p.reverbSize = 0.6;
            p.reverbMix = 0.45;
            p.reverbDamping = 0.97;
            p.wowDepthMs = 3.0;
            p.wowRateHz = 0.5;
            p.filterWobble = 0.35;
            break;

        // Crackle 0.25 makes crackleChance 0.25 * amount * 60 / rate: at amount 1, about 15
        // impulses a second on average.
        case 10: // AM Radio
            p.filters = { highPass (250.0, 0.54), highPass (250.0, 1.31), peaking (1500.0, 1.0, 3.0),
                          lowPass (4200.0, 0.8), lowPass (4200.0, 0.6) };
            p.mono = 1.0;
            p.driveDb = 8.0;
            p.compression = 0.9;
            p.hiss = 0.012;
            p.hissHighPassHz = 600.0;
            p.crackle = 0.25;
            p.hum = 0.004;
            break;

        case 11: // Transistor Radio
            p.filters = { highPass (450.0, 0.54), highPass (450.0, 1.31), peaking (1200.0, 1.8, 5.0),
                          lowPass (3000.0, 0.8), lowPass (3000.0, 0.6) };
            p.mono = 1.0;
            p.driveDb = 14.0;
            p.compression = 0.8;
            p.hiss = 0.008;
            p.hissHighPassHz = 800.0;
            break;

        // At amount 1, drive of 20 dB gives driveGain = 10^1 - 1 = 9; the hard clip then limits
        // each channel to plus or minus 0.3.
        case 12: // Megaphone
            p.filters = { highPass (550.0, 0.54), highPass (550.0, 1.31), peaking (1600.0, 2.0, 7.0),
                          lowPass (3800.0, 0.8), lowPass (3800.0, 0.6) };
            p.mono = 1.0;
            p.driveDb = 20.0;
            p.compression = 0.8;
            p.hardClip = 1.0;
            p.reverbSize = 0.7;
            p.reverbMix = 0.25;
            p.reverbDamping = 0.8;
            break;

        // The line whine is set but stays silent at rates of 34000 Hz or below.
        case 13: // Old TV
            p.filters = { highPass (160.0, 0.7), peaking (1100.0, 1.0, 3.0), peaking (3000.0, 2.0, 3.0),
                          lowPass (6500.0, 0.8), lowPass (6500.0, 0.6) };
            p.mono = 1.0;
            p.driveDb = 5.0;
            p.reverbSize = 0.1;
            p.reverbMix = 0.12;
            p.hiss = 0.004;
            p.hissHighPassHz = 1500.0;
            p.lineWhine = 0.004;
            break;

        // Pops 0.5 give popChance 0.5 * amount * 0.6 / rate, about 0.3 pops a second at amount 1;
        // rumble 0.02 gives rumbleLevel 0.12.
        case 14: // Worn Vinyl
            p.filters = { highPass (25.0, 0.7), peaking (100.0, 1.0, 1.5), highShelf (9000.0, 0.7, -5.0),
                          lowPass (15000.0, 0.7) };
            p.mono = 0.15;
            p.driveDb = 2.0;
            p.wowDepthMs = 0.6;
            p.wowRateHz = 0.555;
            p.hiss = 0.002;
            p.hissHighPassHz = 4000.0;
            p.crackle = 0.6;
            p.pops = 0.5;
            p.rumble = 0.02;
            break;

        // Dropouts 0.3 make dropoutChance 0.3 * 0.35 = 0.105 starts a second at amount 1, drawn
        // only while no dropout runs.
        case 15: // Pocket Cassette
            p.filters = { highPass (40.0, 0.7), peaking (90.0, 1.0, 2.5), highShelf (6000.0, 0.7, -6.0),
                          lowPass (11000.0, 0.7) };
            p.driveDb = 5.0;
            p.wowDepthMs = 0.8;
            p.wowRateHz = 0.8;
            p.flutterDepthMs = 0.12;
            p.flutterRateHz = 9.0;
            p.hiss = 0.01;
            p.hissHighPassHz = 3500.0;
            p.dropouts = 0.3;
            break;

        case 16: // VHS Tape
            p.filters = { highPass (60.0, 0.7), peaking (3000.0, 1.0, -2.0), lowPass (8500.0, 0.6),
                          lowPass (8500.0, 0.6) };
            p.mono = 0.6;
            p.driveDb = 4.0;
            p.wowDepthMs = 1.0;
            p.wowRateHz = 0.4;
            p.flutterDepthMs = 0.2;
            p.flutterRateHz = 7.0;
            p.hiss = 0.012;
            p.hissHighPassHz = 2500.0;
            p.dropouts = 0.8;
            break;

        // Six filter specs, the longest list here, still within maxFilters.
        case 17: // 78 RPM
            p.filters = { highPass (280.0, 0.54), highPass (280.0, 1.31), peaking (800.0, 1.3, 4.0),
                          peaking (2200.0, 2.0, 3.0), lowPass (4500.0, 0.8), lowPass (4500.0, 0.6) };
            p.mono = 1.0;
            p.driveDb = 6.0;
            p.reverbSize = 0.1;
            p.reverbMix = 0.12;
            p.wowDepthMs = 0.4;
            p.wowRateHz = 1.3;
            p.hiss = 0.02;
            p.hissHighPassHz = 1500.0;
            p.crackle = 1.0;
            p.pops = 0.8;
            break;

        default: // no place: the default profile, every stage off
            break;
    }

    return p;
}

} // namespace lumetra
