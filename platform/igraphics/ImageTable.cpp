#include "platform/igraphics/ImageTable.h"

#include <mutex>

namespace Morvane {

namespace {

// The table handed over at start-up; written once, read by every lookup. It
// lives apart from the decoder, so a module that only hands its table over
// needs nothing of the drawing libraries.
struct HandedTable {
    std::mutex mutex;
    const ImageTableEntry* entries = nullptr;
    std::size_t count = 0;
};

HandedTable& TheTable()
{
    static HandedTable table;
    return table;
}

} // namespace

void SetImageTable(const ImageTableEntry* entries, std::size_t count)
{
    HandedTable& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.entries = entries;
    table.count = entries ? count : 0;
}

const ImageTableEntry* FindHandedImage(int id)
{
    HandedTable& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (std::size_t i = 0; i < table.count; ++i)
        if (table.entries[i].id == id) return &table.entries[i];
    return nullptr;
}

const ImageTableEntry* HandedImages(std::size_t& count)
{
    HandedTable& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    count = table.count;
    return table.entries;
}

} // namespace Morvane
