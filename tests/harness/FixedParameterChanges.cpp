/*
 * Parameter change lists of fixed size for a test host. FixedChanges keeps up to limit queues, one
 * per parameter id, in an array inside the object, and each FixedQueue keeps up to kMaxPoints
 * points sorted by offset. Add goes through addParameterData and addPoint, the same path a plug-in
 * uses. A full list or a full queue drops the new entry, and nothing allocates.
 */
#include "FixedParameterChanges.h"

#include "InterfaceAnswer.h"

#include <cstddef>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace SkarnTest {

tresult PLUGIN_API FixedQueue::getPoint(int32 index, int32& offset, ParamValue& value)
{
    if (index < 0 || index >= count) return kInvalidArgument;
    offset = offsets[static_cast<std::size_t>(index)];
    value = values[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API FixedQueue::addPoint(int32 offset, ParamValue value, int32& index)
{
    int32 at = 0;
    while (at < count && offsets[static_cast<std::size_t>(at)] < offset) ++at;
    // An equal offset replaces the value. This succeeds even when the queue is full.
    if (at < count && offsets[static_cast<std::size_t>(at)] == offset) {
        values[static_cast<std::size_t>(at)] = value;
        index = at;
        return kResultOk;
    }
    if (count >= kMaxPoints) return kResultFalse;
    // Moves later points up one slot, from the end, to free slot at: with {0, 32} and at = 1, 32
    // moves to slot 2.
    for (int32 i = count; i > at; --i) {
        offsets[static_cast<std::size_t>(i)] = offsets[static_cast<std::size_t>(i - 1)];
        values[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i - 1)];
    }
    offsets[static_cast<std::size_t>(at)] = offset;
    values[static_cast<std::size_t>(at)] = value;
    ++count;
    index = at;
    return kResultOk;
}

tresult PLUGIN_API FixedQueue::queryInterface(const TUID iid, void** obj)
{
    return AnswerInterface<FixedQueue, IParamValueQueue>(this, iid, obj);
}

IParamValueQueue* PLUGIN_API FixedChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= count) return nullptr;
    return &queues[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API FixedChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < count; ++i) {
        if (queues[static_cast<std::size_t>(i)].id == id) {
            index = i;
            return &queues[static_cast<std::size_t>(i)];
        }
    }
    // Full at limit or at kMaxQueues, whichever is lower.
    if (count >= limit || count >= kMaxQueues) return nullptr;
    FixedQueue& queue = queues[static_cast<std::size_t>(count)];
    queue.id = id;
    // Clear resets only the list's count, so a reused queue drops its old points here.
    queue.count = 0;
    index = count++;
    return &queue;
}

tresult PLUGIN_API FixedChanges::queryInterface(const TUID iid, void** obj)
{
    return AnswerInterface<FixedChanges, IParameterChanges>(this, iid, obj);
}

FixedQueue* FixedChanges::Find(ParamID id)
{
    for (int32 i = 0; i < count; ++i)
        if (queues[static_cast<std::size_t>(i)].id == id) return &queues[static_cast<std::size_t>(i)];
    return nullptr;
}

void FixedChanges::Add(ParamID id, double value, int32 offset)
{
    int32 index = 0;
    if (IParamValueQueue* queue = addParameterData(id, index)) queue->addPoint(offset, value, index);
}

} // namespace SkarnTest
