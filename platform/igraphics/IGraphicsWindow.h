#pragma once

// What the graphics context asks of the window that shows it (the X11 window,
// or a test's stand-in). IGraphics::SetWindow links the two.
class IGraphicsWindow {
public:
    // A text entry opened (take) or closed (give back): the window takes the
    // keyboard focus while one is open and returns it to where it was.
    virtual void SetKeyboardFocus(bool take) = 0;

    virtual ~IGraphicsWindow() = default;
};
