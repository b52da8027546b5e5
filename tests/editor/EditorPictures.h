#pragma once

// The editor's pictures, rendered headlessly: the scenes compared with the reference PNGs in
// tests/editor/reference (LumetraViewPictureTests) and written there by `lumetra_render_editor --references`.

#include "EditorTestAccess.h"
#include "LumetraProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumetra::pictures
{

/** One picture: the window's width (the height follows the aspect ratio) and whether Hear Original is on.
    AM Radio is selected and the meter shows a level of 0.5 in every scene. */
struct Scene
{
    const char* name;
    int width;
    bool hearOriginal;
};

inline constexpr Scene scenes[] {
    { "am-radio-980x600", 980, false },
    { "hear-original-588x360", 588, true },
};

/** The file beside the references that names the JUCE major version they were drawn with: another JUCE
    draws text and edges its own way. */
inline constexpr const char* versionFileName = "juce-major-version.txt";

/** Whether the references in a folder were drawn with this JUCE's major version; if not, why not. The one
    place that decides whether the pictures can be compared. */
inline bool referencesFitThisJuce (const juce::File& folder, juce::String& why)
{
    const auto versionFile = folder.getChildFile (versionFileName);
    const int madeWith = versionFile.loadFileAsString().trim().getIntValue();

    if (madeWith == JUCE_MAJOR_VERSION)
        return true;

    why = madeWith > 0 ? "the references were made with JUCE " + juce::String (madeWith) + ", this is JUCE "
                             + juce::String (JUCE_MAJOR_VERSION) + "; rewrite them for this JUCE with `make picture-references`"
                       : versionFile.getFullPathName() + " is missing; write the references with `make picture-references`";
    return false;
}

/** The editor of a new processor in a scene, as the window would show it after its first timer tick. */
inline juce::Image render (const Scene& scene)
{
    LumetraProcessor processor;
    processor.selectPlace (9); // AM Radio
    processor.outputLevel.store (0.5f);

    if (scene.hearOriginal)
        if (auto* original = processor.parameters.getParameter ("original"))
            original->setValueNotifyingHost (1.0f);

    LumetraEditor editor (processor);
    editor.setSize (scene.width, juce::roundToInt (scene.width * 600.0 / 980.0));
    LumetraEditorTestAccess::view (editor).timerCallback(); // takes over the level, as the first tick does
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

/** Writes an image as a PNG, replacing the file; false when it cannot. */
inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

/** Renders every scene into a folder, with the version file; false when a file cannot be written. */
inline bool writeReferences (const juce::File& folder)
{
    for (const auto& scene : scenes)
        if (! writePng (render (scene), folder.getChildFile (juce::String (scene.name) + ".png")))
            return false;

    return folder.getChildFile (versionFileName).replaceWithText (juce::String (JUCE_MAJOR_VERSION) + "\n");
}

} // namespace lumetra::pictures
