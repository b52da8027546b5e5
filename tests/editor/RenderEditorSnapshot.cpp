// Renders the editor headlessly at 980 x 600, with a place selected and the meter showing a level, and
// writes it as a PNG: the picture of the interface in the documentation.
// Usage: lumetra_render_editor <output.png>

#include "LumetraEditor.h"
#include "LumetraProcessor.h"

#include <iostream>

// The editor's friend for tests: this tool needs its view to run one timer tick.
struct LumetraEditorTestAccess
{
    static lumetra::LumetraView& view (LumetraEditor& e) { return e.view; }
};

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output.png>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    int result = 0;

    {
        LumetraProcessor processor;
        processor.selectPlace (9); // AM Radio
        processor.outputLevel.store (0.5f);

        LumetraEditor editor (processor);
        LumetraEditorTestAccess::view (editor).timerCallback(); // takes over the level, as the first tick in a window does

        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])));
        file.getParentDirectory().createDirectory();
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            result = 1;
        }
    }

    return result;
}
