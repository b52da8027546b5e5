#pragma once

// A person at an X server's pointer and keyboard, for the tests that drive windows with events made by the
// X server itself (XTest): each event travels the whole way (X server, JUCE's X event loop, its mouse
// sources and focus rules, the components). Linux only; the tests run on a private Xvfb server.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace lumetra::test
{

/** On a desktop the window manager has created these atoms. A bare X server (Xvfb) has not, and JUCE,
    when it is not a stand-alone app (a plug-in, or the editor tests), looks them up without creating them
    and lets Xlib's default error handler end the process on the first property request that names atom 0.
    They are created before JUCE opens its own connection, and this connection stays open: an X server that
    loses its last client resets and forgets its atoms. */
struct WindowManagerAtoms
{
    WindowManagerAtoms() : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
                XInternAtom (display, name, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** True when the X server can make pointer and key events. */
    bool hasXTest() const
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);
    }

    Display* const display;

    JUCE_DECLARE_NON_COPYABLE (WindowManagerAtoms)
};

/** A person at the X server's pointer and keyboard. Every action waits until the message loop, which the
    given function runs for a number of milliseconds, has handled its events. */
class Person
{
public:
    using MessageLoop = void (*) (int milliseconds);

    Person (Display* d, MessageLoop loop) : display (d), runMessageLoop (loop) {}

    void moveTo (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        settle();
    }

    void press()   { XTestFakeButtonEvent (display, 1, True, CurrentTime); settle(); }
    void release() { XTestFakeButtonEvent (display, 1, False, CurrentTime); settle(); }

    void click (juce::Point<int> screenPosition)
    {
        moveTo (screenPosition);
        press();
        release();
    }

    void type (KeySym key)
    {
        const auto code = XKeysymToKeycode (display, key);
        ASSERT_NE (code, 0) << "no key code for key sym " << key;
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        settle();
    }

    /** Types text made of keys that need no Shift (on the X server's US layout). */
    void typeText (const char* text)
    {
        for (auto* c = text; *c != 0; ++c)
        {
            ASSERT_TRUE (juce::String ("abcdefghijklmnopqrstuvwxyz0123456789-,. ").containsChar (*c))
                << "a key that needs Shift: " << *c;
            type ((KeySym) *c); // these characters' key syms are their Latin-1 codes
        }
    }

    /** Gives a window the keyboard, as a window manager does when it activates a new window. */
    void activate (juce::Component& window)
    {
        XSetInputFocus (display, (Window) window.getPeer()->getNativeHandle(), RevertToParent, CurrentTime);
        settle();
    }

    /** Lets time pass with the message loop running (the X server stamps events with its own clock). */
    void wait (int milliseconds) { runMessageLoop (milliseconds); }

private:
    void settle()
    {
        XSync (display, False);
        runMessageLoop (40);
    }

    Display* const display;
    const MessageLoop runMessageLoop;
};

} // namespace lumetra::test
