/*
 * Implements the plumbing shared by an effect that is its own component, audio processor and edit
 * controller. An atomic reference count starts at one, and release deletes the object when the
 * count reaches zero. initialize and setComponentHandler each take a reference to the host object
 * they are given, and terminate or the destructor gives it back. Audio buses live in two vectors
 * that a derived class fills through AddAudioInput and AddAudioOutput, and each bus query checks
 * media type, direction and index against them before reading. The unit calls describe one root
 * unit with no program lists.
 */
#include "platform/vst3/SingleComponentEffect.h"

#include "platform/vst3/Vst3Strings.h"

#include <cstdio>

namespace Steinberg {
namespace Vst {

namespace {

bool Is(const TUID a, const TUID b)
{
    return FUnknownPrivate::iidEqual(a, b);
}

} // namespace

// Gives back the references taken by initialize and setComponentHandler when terminate was never
// called. After terminate both pointers are null, so nothing is released twice.
SingleComponentEffect::~SingleComponentEffect()
{
    if (componentHandler) componentHandler->release();
    if (hostContext) hostContext->release();
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    void* found = nullptr;
    // FUnknown and IPluginBase are reachable through more than one base, so they are answered
    // through the IComponent base to give a single pointer.
    if (Is(iid, FUnknown::iid) || Is(iid, IPluginBase::iid) || Is(iid, IComponent::iid)) {
        found = static_cast<IComponent*>(this);
    } else if (Is(iid, IAudioProcessor::iid)) {
        found = static_cast<IAudioProcessor*>(this);
    } else if (Is(iid, IProcessContextRequirements::iid)) {
        found = static_cast<IProcessContextRequirements*>(this);
    } else if (Is(iid, IEditController::iid)) {
        found = static_cast<IEditController*>(this);
    } else if (Is(iid, IUnitInfo::iid)) {
        found = static_cast<IUnitInfo*>(this);
    }
    *obj = found;
    // On failure *obj has already been set to nullptr. On success the reference added here belongs
    // to the caller, who must release it.
    if (!found) return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API SingleComponentEffect::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API SingleComponentEffect::release()
{
    const uint32 count = --refCount;
    // The count is a local copy, so returning it after delete this touches no member. Because the
    // count starts at one for the creator, deletion happens when the last holder releases.
    if (count == 0) delete this;
    return count;
}

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    // A second initialize without a terminate in between is refused and keeps the first context. A
    // null context is accepted and stored as null, so a later initialize can still succeed.
    if (hostContext) return kResultFalse;
    if (context) context->addRef();
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // Nulling both pointers after releasing them lets the destructor skip them and lets initialize
    // run again.
    if (componentHandler) componentHandler->release();
    componentHandler = nullptr;
    if (hostContext) hostContext->release();
    hostContext = nullptr;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode)
{
    return kResultOk;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    // Only audio buses exist, so any other media type, such as events, and any unknown direction
    // count as zero.
    if (type != kAudio || (dir != kInput && dir != kOutput)) return 0;
    return static_cast<int32>(AudioBuses(dir).size());
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    if (type != kAudio || (dir != kInput && dir != kOutput)) return kInvalidArgument;
    const auto& buses = AudioBuses(dir);
    // The index is checked against the vector for that direction; for example, with one input,
    // index 1 or -1 gives kInvalidArgument.
    if (index < 0 || static_cast<std::size_t>(index) >= buses.size()) return kInvalidArgument;
    const AudioBusState& state = buses[static_cast<std::size_t>(index)];
    bus.mediaType = kAudio;
    bus.direction = dir;
    // The channel count comes from the bus's speaker arrangement. The UTF-8 name is converted into
    // the 128-unit field, which keeps at most 127 units.
    bus.channelCount = SpeakerArr::getChannelCount(state.arrangement);
    Utf8ToUtf16(state.name, bus.name, 128);
    bus.busType = state.type;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    if (type != kAudio || (dir != kInput && dir != kOutput)) return kInvalidArgument;
    auto& buses = AudioBuses(dir);
    if (index < 0 || static_cast<std::size_t>(index) >= buses.size()) return kInvalidArgument;
    buses[static_cast<std::size_t>(index)].active = state != 0;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool state)
{
    active = state != 0;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32)
{
    // Every arrangement the host proposes is refused, so buses keep the arrangements passed to
    // AddAudioInput and AddAudioOutput.
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    // Unlike the IComponent bus calls, there is no media type here, so only direction and index
    // are checked.
    if (dir != kInput && dir != kOutput) return kInvalidArgument;
    const auto& buses = AudioBuses(dir);
    if (index < 0 || static_cast<std::size_t>(index) >= buses.size()) return kInvalidArgument;
    arr = buses[static_cast<std::size_t>(index)].arrangement;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Both 32-bit and 64-bit samples are accepted, so a derived class's processing must handle
    // both sizes.
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // CurrentSetup returns this copy; until the host calls here, it holds the defaults set in the
    // header.
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream*)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setComponentHandler(IComponentHandler* handler)
{
    // Setting the same handler again changes nothing. A new handler is referenced before the old
    // one is released, and a null handler just drops the current one.
    if (handler == componentHandler) return kResultTrue;
    if (handler) handler->addRef();
    if (componentHandler) componentHandler->release();
    componentHandler = handler;
    return kResultTrue;
}

IPlugView* PLUGIN_API SingleComponentEffect::createView(FIDString)
{
    return nullptr;
}

tresult PLUGIN_API SingleComponentEffect::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // Only index 0 exists, matching getUnitCount's 1, and it describes the root unit with no
    // parent and no program list.
    if (unitIndex != 0) return kInvalidArgument;
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    Utf8ToUtf16("Root", info.name, 128);
    info.programListId = kNoProgramListId;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getProgramListInfo(int32, ProgramListInfo&)
{
    // getProgramListCount is 0, so every list index is out of range.
    return kInvalidArgument;
}

tresult PLUGIN_API SingleComponentEffect::getProgramName(ProgramListID, int32, String128)
{
    return kInvalidArgument;
}

tresult PLUGIN_API SingleComponentEffect::getProgramInfo(ProgramListID, int32, CString, String128)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::hasProgramPitchNames(ProgramListID, int32)
{
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::selectUnit(UnitID unitId)
{
    // Any id is stored without checking it against the single root unit, and getSelectedUnit
    // returns it.
    selectedUnit = unitId;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setUnitProgramData(int32, int32, IBStream*)
{
    return kNotImplemented;
}

void SingleComponentEffect::AddAudioInput(const char* name, SpeakerArrangement arrangement)
{
    AudioBusState bus{};
    // snprintf cuts the name to 63 bytes plus a terminator, and a null name becomes empty.
    std::snprintf(bus.name, sizeof(bus.name), "%s", name ? name : "");
    // The first bus added in a direction is the main bus and each later one is auxiliary, so the
    // order of the Add calls decides which bus is main.
    bus.type = audioInputs.empty() ? kMain : kAux;
    bus.arrangement = arrangement;
    bus.active = true;
    audioInputs.push_back(bus);
}

void SingleComponentEffect::AddAudioOutput(const char* name, SpeakerArrangement arrangement)
{
    AudioBusState bus{};
    std::snprintf(bus.name, sizeof(bus.name), "%s", name ? name : "");
    bus.type = audioOutputs.empty() ? kMain : kAux;
    bus.arrangement = arrangement;
    bus.active = true;
    audioOutputs.push_back(bus);
}

} // namespace Vst
} // namespace Steinberg
