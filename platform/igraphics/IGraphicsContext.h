#pragma once

// What the plug-in framework needs from the editor's graphics object. The
// editor's graphics class derives from it; the framework owns the object once
// it is attached and deletes it with the instance.
class IGraphicsContext {
public:
    // A parameter's value changed outside the editor: the controls bound to
    // it take the value and redraw. Any thread, under the plug-in mutex.
    virtual void ApplyParameterToControls(int paramIdx, double normalizedValue) = 0;

    virtual ~IGraphicsContext() = default;
};
