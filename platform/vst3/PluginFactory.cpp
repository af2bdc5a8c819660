/*
 * Serves as the module's VST 3 plug-in factory, keeping a vector of class entries. Each entry
 * holds the narrow class info, a UTF-16 copy made once at registration, a create function and its
 * context. Hosts enumerate with countClasses and the three getClassInfo forms, all bounds-checked
 * through Entry. createInstance finds the entry by cid, creates the object, asks it for the
 * requested interface and drops its own creation reference. Reference counts are atomic, and
 * tryAddRef raises only a count that is still nonzero. A host context is held with a reference
 * until it is replaced or the factory is destroyed.
 */
#include "platform/vst3/PluginFactory.h"

#include "platform/vst3/Vst3Strings.h"

#include <cstring>

namespace Steinberg {

namespace {

// Built once at registration, so getClassInfoUnicode only copies. Fields that are bytes are copied
// as they are; the text fields are converted to UTF-16 within their buffer sizes.
PClassInfoW Widen(const PClassInfo2& info)
{
    PClassInfoW w{};
    std::memcpy(w.cid, info.cid, sizeof(TUID));
    w.cardinality = info.cardinality;
    std::memcpy(w.category, info.category, sizeof(w.category));
    Utf8ToUtf16(info.name, w.name, PClassInfo::kNameSize);
    w.classFlags = info.classFlags;
    std::memcpy(w.subCategories, info.subCategories, sizeof(w.subCategories));
    Utf8ToUtf16(info.vendor, w.vendor, PClassInfoW::kVendorSize);
    Utf8ToUtf16(info.version, w.version, PClassInfoW::kVersionSize);
    Utf8ToUtf16(info.sdkVersion, w.sdkVersion, PClassInfoW::kVersionSize);
    return w;
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
    // Releases the reference taken in setHostContext.
    if (hostContext) hostContext->release();
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction createFunc, void* context)
{
    if (!createFunc) return false;
    // A duplicate cid is refused, and the first registration stays.
    if (isClassRegistered(FUID::fromTUID(info.cid))) return false;
    try {
        // A failed allocation in push_back becomes false instead of leaving the function.
        classes.push_back({info, Widen(info), createFunc, context});
    } catch (...) {
        return false;
    }
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (const ClassEntry& entry : classes) {
        if (FUID::fromTUID(entry.info.cid) == cid) return true;
    }
    return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::Entry(int32 index) const
{
    // A negative or past-the-end index gives nullptr, which the getClassInfo forms answer with
    // kInvalidArgument.
    return index >= 0 && static_cast<std::size_t>(index) < classes.size() ? &classes[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

bool CPluginFactory::tryAddRef()
{
    uint32 count = refCount.load();
    // compare_exchange_weak reloads count when it fails. Once count is seen at zero the loop
    // stops, so a factory already being deleted is never revived.
    while (count != 0) {
        if (refCount.compare_exchange_weak(count, count + 1)) return true;
    }
    return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)) {
        // A single pointer answers all four interfaces, each derived from the one before.
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    const uint32 count = --refCount;
    if (count == 0) delete this;
    return count;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info) return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = Entry(index);
    if (!entry || !info) return kInvalidArgument;
    std::memcpy(info->cid, entry->info.cid, sizeof(TUID));
    info->cardinality = entry->info.cardinality;
    std::memcpy(info->category, entry->info.category, sizeof(info->category));
    std::memcpy(info->name, entry->info.name, sizeof(info->name));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = Entry(index);
    if (!entry || !info) return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = Entry(index);
    if (!entry || !info) return kInvalidArgument;
    *info = entry->infoW;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    // obj has already been set to null, so every failure leaves the caller with null.
    if (!cid || !iid) return kInvalidArgument;
    try {
        for (const ClassEntry& entry : classes) {
            if (!FUnknownPrivate::iidEqual(entry.info.cid, cid)) continue;
            FUnknown* instance = entry.create(entry.context);
            if (!instance) return kOutOfMemory;
            TUID wanted;
            // queryInterface takes a TUID, so 16 bytes are copied from the iid string.
            std::memcpy(wanted, iid, sizeof(TUID));
            const tresult result = instance->queryInterface(wanted, obj);
            // Drops the creation reference. On success, the reference that queryInterface added in
            // obj keeps the object.
            instance->release();
            if (result != kResultOk) *obj = nullptr;
            // Any failed query is reported as kNoInterface.
            return result == kResultOk ? kResultOk : kNoInterface;
        }
    } catch (...) {
        *obj = nullptr;
        return kInternalError;
    }
    // Reached when no registered class matches cid.
    return kInvalidArgument;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    // The new context is referenced before the old one is released, so passing the same context
    // again never drops its count to zero.
    if (context) context->addRef();
    if (hostContext) hostContext->release();
    hostContext = context;
    return kResultOk;
}

} // namespace Steinberg
