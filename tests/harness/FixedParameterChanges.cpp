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
    if (count >= kMaxPoints) return kResultFalse;
    offsets[static_cast<std::size_t>(count)] = offset;
    values[static_cast<std::size_t>(count)] = value;
    index = count++;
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
    if (count >= kMaxQueues) return nullptr;
    FixedQueue& queue = queues[static_cast<std::size_t>(count)];
    queue.id = id;
    queue.count = 0;
    index = count++;
    return &queue;
}

tresult PLUGIN_API FixedChanges::queryInterface(const TUID iid, void** obj)
{
    return AnswerInterface<FixedChanges, IParameterChanges>(this, iid, obj);
}

void FixedChanges::Add(ParamID id, double value, int32 offset)
{
    int32 index = 0;
    if (IParamValueQueue* queue = addParameterData(id, index)) queue->addPoint(offset, value, index);
}

} // namespace SkarnTest
