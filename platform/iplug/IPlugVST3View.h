#pragma once

#include "platform/iplug/IPlugEditorWindow.h"

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <memory>

class IPlugVST3;
class IPlugVST3RunLoop;

// The VST 3 editor view: the IPlugEditorWindow inside the host's
// "X11EmbedWindowID" window, run on the Linux::IRunLoop that the host's
// IPlugFrame offers. attached opens the window (and only then an X
// connection), removed closes it; the size is fixed at the editor's size.
// One view at a time per instance: Create gives nullptr while one exists.
// Every method catches what is thrown and answers with an error result.
class IPlugVST3View : public Steinberg::IPlugView {
public:
    // The new view holds a reference to the plug-in; nullptr when the plug-in
    // has no graphics context or already has a view.
    static IPlugVST3View* Create(IPlugVST3& plug);

    // ---- FUnknown --------------------------------------------------------------
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // ---- IPlugView -------------------------------------------------------------
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    bool IsAttached() const { return mWindow.IsOpen(); }
    IPlugEditorWindow& EditorWindow() { return mWindow; }

private:
    explicit IPlugVST3View(IPlugVST3& plug);
    virtual ~IPlugVST3View();
    void Detach();

    std::atomic<Steinberg::uint32> mRefs{1};
    IPlugVST3& mPlug;
    IPlugEditorWindow mWindow;
    Steinberg::IPlugFrame* mFrame = nullptr; // not held, as hosts expect
    std::unique_ptr<IPlugVST3RunLoop> mRunLoop;
};
