// The editor's pixels, rendered headlessly, against reference pictures drawn by an earlier, checked build.
// The recorded-drawing tests check each element; this one sees what they cannot: the paint order, sizes
// that JUCE's widgets choose, and everything that reaches the picture at all. After an intended change of
// the look, `make picture-references` draws the references anew (review them before committing).

#include "EditorPictures.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{

using namespace lumetra::pictures;

/** Largest difference in any channel, 0 to 255, that still counts as the same pixel: the rounding of
    antialiased edges and glyphs between compilers and optimisation levels. */
constexpr int channelTolerance = 3;

const juce::File referenceFolder { LUMETRA_PICTURE_REFERENCE_DIR };
const juce::File outputFolder { LUMETRA_PICTURE_OUTPUT_DIR };

struct Comparison
{
    int differingPixels = 0;
    int largestDifference = 0;
    juce::Rectangle<int> differingArea;
    juce::Image difference; // differing pixels in red over a darkened reference
};

Comparison compare (const juce::Image& actual, const juce::Image& reference)
{
    Comparison result;
    result.difference = juce::Image (juce::Image::RGB, reference.getWidth(), reference.getHeight(), true);
    const juce::Image::BitmapData actualData (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData referenceData (reference, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData differenceData (result.difference, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < reference.getHeight(); ++y)
    {
        for (int x = 0; x < reference.getWidth(); ++x)
        {
            const auto a = actualData.getPixelColour (x, y);
            const auto r = referenceData.getPixelColour (x, y);
            const int largest = juce::jmax (std::abs (a.getRed() - r.getRed()), std::abs (a.getGreen() - r.getGreen()),
                                            std::abs (a.getBlue() - r.getBlue()), std::abs (a.getAlpha() - r.getAlpha()));
            result.largestDifference = juce::jmax (result.largestDifference, largest);

            if (largest > channelTolerance)
            {
                ++result.differingPixels;
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                result.differingArea = result.differingArea.isEmpty() ? pixel : result.differingArea.getUnion (pixel);
            }

            differenceData.setPixelColour (x, y, largest > channelTolerance ? juce::Colours::red
                                                                            : r.withMultipliedBrightness (0.3f));
        }
    }

    return result;
}

TEST (EditorPicture, MatchesTheReferencePictures)
{
    juce::String why;

    if (! referencesFitThisJuce (referenceFolder, why))
        GTEST_SKIP() << why;

    for (const auto& scene : scenes)
    {
        SCOPED_TRACE (scene.name);
        const auto referenceFile = referenceFolder.getChildFile (juce::String (scene.name) + ".png");
        const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
        ASSERT_TRUE (reference.isValid()) << "cannot read " << referenceFile.getFullPathName();

        const auto actual = render (scene);
        ASSERT_EQ (actual.getBounds(), reference.getBounds());

        const auto comparison = compare (actual, reference);

        if (comparison.differingPixels > 0)
        {
            const auto actualFile = outputFolder.getChildFile (juce::String (scene.name) + "-actual.png");
            const auto differenceFile = outputFolder.getChildFile (juce::String (scene.name) + "-difference.png");
            writePng (actual, actualFile);
            writePng (comparison.difference, differenceFile);

            ADD_FAILURE() << comparison.differingPixels << " pixels differ from " << referenceFile.getFullPathName()
                          << " by more than " << channelTolerance << " (largest difference " << comparison.largestDifference
                          << ", within " << comparison.differingArea.toString() << ").\n"
                          << "  differing pixels in red: " << differenceFile.getFullPathName() << "\n"
                          << "  the picture drawn now:   " << actualFile.getFullPathName() << "\n"
                          << "  its text typeface:       " << lumetra::makeFont (13.0f, false).getTypefacePtr()->getName()
                          << " (the references use DejaVu Sans)";
        }
    }
}

} // namespace
