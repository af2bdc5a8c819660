#pragma once

#include "platform/igraphics/IGeometry.h"

#include <cstdint>
#include <xcb/xcb.h>

namespace Morvane {

// Puts the editor's image into its window. With MIT-SHM the image lives in a
// shared-memory segment that the graphics context draws into directly and the
// server reads from, so a frame is never copied on our side; without it (a
// remote display) rows go over the connection in bands that fit a request.
class X11Presenter {
public:
    X11Presenter() = default;
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // The window must have a 24- or 32-bit TrueColor visual whose pixels are
    // laid out as the image's (ARGB32 in native order).
    void Open(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth, int width, int height,
              bool allowSharedMemory = true);
    void Close();

    bool SharedMemory() const { return mShmAddress != nullptr; }
    // The segment the graphics context draws into; nullptr without MIT-SHM.
    unsigned char* SharedPixels() const { return mShmAddress; }
    int SharedStride() const { return mWidth * 4; }

    // Sends the rows of rect (clipped to the image) from pixels (stride bytes
    // per row) or from the segment; does not flush.
    void Present(const IRect& rect, const unsigned char* pixels, int stride);
    // With MIT-SHM the server reads the segment after the request: the graphics
    // context must not draw into it until the completion came.
    bool Busy() const { return mPending; }
    // The connection's event; true when it was the completion of a put.
    bool HandleEvent(const xcb_generic_event_t* event);
    // A completion that never comes (a broken server) must not stall drawing.
    void ForgetPending() { mPending = false; }

private:
    bool AttachSharedMemory();

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mWindow = 0;
    xcb_gcontext_t mGc = 0;
    std::uint8_t mDepth = 24;
    int mWidth = 0, mHeight = 0;
    std::uint32_t mSegment = 0;
    unsigned char* mShmAddress = nullptr;
    std::uint8_t mShmCompletion = 0; // the completion event's code
    bool mPending = false;
};

} // namespace Morvane
