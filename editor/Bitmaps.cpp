/*
 * Forwards a bitmap record's id, path and frame count to the graphics context's resource loader.
 */
#include "editor/Bitmaps.h"

#include "platform/igraphics/IGraphics.h"

namespace Morvane {

IBitmap LoadBitmap(IGraphics& graphics, const BitmapRef& bitmap)
{
    return graphics.LoadResourceBitmap(bitmap.id, bitmap.name, bitmap.frames);
}

} // namespace Morvane
