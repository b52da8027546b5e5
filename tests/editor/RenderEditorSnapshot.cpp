// Renders the editor headlessly and writes PNGs.
// Usage: lumetra_render_editor <output.png>         the picture of the interface in the documentation
//                                                   (980 x 600, AM Radio, the meter showing a level)
//        lumetra_render_editor --references <folder>  the reference pictures of the picture test

#include "EditorPictures.h"

#include <iostream>

int main (int argc, char** argv)
{
    const bool references = argc == 3 && juce::String (argv[1]) == "--references";

    if (argc != 2 && ! references)
    {
        std::cerr << "usage: " << argv[0] << " <output.png> | --references <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[argc - 1])));

    const bool written = references ? lumetra::pictures::writeReferences (target)
                                    : lumetra::pictures::writePng (lumetra::pictures::render (lumetra::pictures::scenes[0]), target);

    if (! written)
    {
        std::cerr << "could not write " << target.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
