/*
 * Puts the editor's image into its window. Open records the window and its size, creates a
 * graphics context and tries MIT-SHM. With a segment attached, Present asks the server to copy a
 * rectangle out of it and sets mPending until HandleEvent sees the completion; without one,
 * Present sends rows from the caller's pixels in bands that fit a request. Close releases the
 * segment and the context and has to run while the connection is still open.
 */
#include "platform/igraphics/x11/X11Presenter.h"

#include <algorithm>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>
#include <xcb/shm.h>

namespace Morvane {

X11Presenter::~X11Presenter()
{
    Close();
}

void X11Presenter::Open(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth, int width, int height,
                        bool allowSharedMemory)
{
    // Reopening first releases the previous segment and graphics context.
    Close();
    mConnection = connection;
    mWindow = window;
    mDepth = depth;
    mWidth = width;
    mHeight = height;
    mGc = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    // With graphics exposures off, requests drawn through this context send no exposure events
    // back.
    xcb_create_gc(connection, mGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (allowSharedMemory) AttachSharedMemory();
}

bool X11Presenter::AttachSharedMemory()
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(mConnection, &xcb_shm_id);
    // Without the extension or a version reply the presenter stays on plain put_image.
    if (!ext || !ext->present) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(mConnection, xcb_shm_query_version(mConnection), nullptr);
    if (!version) return false;
    std::free(version);

    // Four bytes per pixel, so an 800 by 600 image takes 1,920,000 bytes.
    const std::size_t size = static_cast<std::size_t>(mWidth) * 4 * static_cast<std::size_t>(mHeight);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    // The attach is checked with a round trip, so a refusal shows up here rather than as a later
    // error event.
    mSegment = xcb_generate_id(mConnection);
    xcb_generic_error_t* error = xcb_request_check(
        mConnection, xcb_shm_attach_checked(mConnection, mSegment, static_cast<std::uint32_t>(id), 0));
    // Once both sides are attached the segment can be marked for removal: it
    // goes when the last one detaches, even if this process dies.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // A server on another machine cannot reach our memory.
        std::free(error);
        shmdt(address);
        mSegment = 0;
        return false;
    }
    mShmAddress = static_cast<unsigned char*>(address);
    // Completion events carry the extension's base event code plus XCB_SHM_COMPLETION.
    mShmCompletion = static_cast<std::uint8_t>(ext->first_event + XCB_SHM_COMPLETION);
    return true;
}

void X11Presenter::Close()
{
    if (!mConnection) return;
    if (mShmAddress) {
        xcb_shm_detach(mConnection, mSegment);
        // The server must have let go before the memory goes.
        free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        shmdt(mShmAddress);
        mShmAddress = nullptr;
    }
    if (mGc) xcb_free_gc(mConnection, mGc);
    mGc = 0;
    mPending = false;
    // With mConnection null, a second Close returns at once and Present sends nothing.
    mConnection = nullptr;
}

void X11Presenter::Present(const IRect& rect, const unsigned char* pixels, int stride)
{
    // Clipping to the image: a rect of (-10, 0, 50, 20) on a 40-pixel-wide image becomes (0, 0,
    // 40, 20).
    const IRect r = rect.Intersect(IRect(0, 0, mWidth, mHeight));
    if (!mConnection || r.Empty()) return;
    if (mShmAddress) {
        // The segment holds the whole mWidth by mHeight image; the server copies the clipped
        // rectangle to the same place in the window, and the 1 asks it for a completion event.
        xcb_shm_put_image(mConnection, mWindow, mGc, static_cast<std::uint16_t>(mWidth),
                          static_cast<std::uint16_t>(mHeight), static_cast<std::uint16_t>(r.L),
                          static_cast<std::uint16_t>(r.T), static_cast<std::uint16_t>(r.W()),
                          static_cast<std::uint16_t>(r.H()), static_cast<std::int16_t>(r.L),
                          static_cast<std::int16_t>(r.T), mDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, mSegment, 0);
        mPending = true;
        return;
    }
    if (!pixels) return;
    // Whole rows, as many as one request holds.
    const std::size_t rowBytes = static_cast<std::size_t>(mWidth) * 4;
    // The maximum request length is counted in 4-byte units, and 64 bytes are left for the request
    // header.
    const std::size_t maxRequest = static_cast<std::size_t>(xcb_get_maximum_request_length(mConnection)) * 4;
    // At least one row per band. For example, 262,140 units give 1,048,560 bytes, and with
    // 3,200-byte rows (800 pixels wide) that makes (1,048,560 - 64) / 3,200 = 327 rows.
    const int band = static_cast<int>(std::max<std::size_t>(1, (maxRequest - 64) / rowBytes));
    std::vector<unsigned char> packed;
    // Each band spans the full image width from x 0, so rows are sent whole even when rect is
    // narrower.
    for (int y = r.T; y < r.B; y += band) {
        const int rows = std::min(band, r.B - y);
        const unsigned char* start = pixels + static_cast<std::size_t>(y) * stride;
        // When the stride is not the tight row size, the band's rows are first copied into packed.
        if (static_cast<std::size_t>(stride) != rowBytes) {
            packed.resize(rowBytes * static_cast<std::size_t>(rows));
            for (int i = 0; i < rows; ++i)
                std::copy_n(start + static_cast<std::size_t>(i) * stride, rowBytes, packed.data() + rowBytes * i);
            start = packed.data();
        }
        xcb_put_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, mWindow, mGc, static_cast<std::uint16_t>(mWidth),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, mDepth,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)), start);
    }
}

bool X11Presenter::HandleEvent(const xcb_generic_event_t* event)
{
    // Only a completion carrying the segment's event code ends the wait; any other event is left
    // for the other handlers.
    if (!mShmAddress || (event->response_type & 0x7F) != mShmCompletion) return false;
    mPending = false;
    return true;
}

} // namespace Morvane
