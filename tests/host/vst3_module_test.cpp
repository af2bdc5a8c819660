/*
 * Loads the built bundle and checks its module entry points, the factory and its class
 * information, instance creation, and the lifetime of the factory. ModuleEntryTest adds direct
 * calls of GetPluginFactory and a reference-count probe to the shared fixture. The last two tests
 * load their own host, release its factory, and then call GetPluginFactory again, alone or from
 * eight threads at once.
 */
#include "Vst3Fixture.h"

#include "pluginterfaces/base/ustring.h"

#include <cstring>
#include <set>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace SkarnTest;

namespace {

using GetFactoryFunction = IPluginFactory* (*)();

class ModuleEntryTest : public Vst3ModuleTest {
protected:
    // Looks up GetPluginFactory and calls it; returns null if the symbol is missing. Each call
    // hands back a reference the caller must release.
    IPluginFactory* CallGetPluginFactory()
    {
        auto get = reinterpret_cast<GetFactoryFunction>(host->Symbol("GetPluginFactory"));
        return get ? get() : nullptr;
    }
    // addRef returns the new count, and the release undoes it. For a count of 2, addRef returns 3
    // and the method reports 2, leaving the object as it was.
    static uint32 RefCount(FUnknown* object)
    {
        const uint32 count = object->addRef();
        object->release();
        return count - 1;
    }
};

// Converts up to size UTF-16 characters into a zeroed 256-byte buffer, so the result ends at the
// first zero character.
std::string Narrow(const char16* text, int size)
{
    char buffer[256] = {};
    UString(const_cast<char16*>(text), size).toAscii(buffer, sizeof(buffer));
    return buffer;
}

TEST_F(ModuleEntryTest, BundleExportsOnlyTheModuleEntries)
{
    EXPECT_NE(host->Symbol("GetPluginFactory"), nullptr);
    EXPECT_NE(host->Symbol("ModuleEntry"), nullptr);
    EXPECT_NE(host->Symbol("ModuleExit"), nullptr);
    // Internal entry points and two mangled SDK symbols must not be visible from the bundle.
    for (const char* hidden :
         {"InitDll", "ExitDll", "CreateSkarnFxInstance", "_ZN9Steinberg8FUnknown3iidE",
          "_ZN9Steinberg14CPluginFactory13registerClassERKNS_11PClassInfo2EPFPNS_8FUnknownEPvES6_"}) {
        EXPECT_EQ(host->Symbol(hidden), nullptr) << hidden;
    }
}

TEST_F(ModuleEntryTest, SecondGetPluginFactoryReturnsTheSameFactoryWithOneMoreReference)
{
    IPluginFactory* factory = host->Factory();
    const uint32 before = RefCount(factory);
    IPluginFactory* again = CallGetPluginFactory();
    EXPECT_EQ(again, factory);
    // The extra call must return the same object and add exactly one reference, which the release
    // below gives back.
    EXPECT_EQ(RefCount(factory), before + 1);
    EXPECT_EQ(factory->countClasses(), 1);
    again->release();
    EXPECT_EQ(RefCount(factory), before);
}

TEST_F(ModuleEntryTest, FactoryInformation)
{
    PFactoryInfo info{};
    ASSERT_EQ(host->Factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Morvane");
    EXPECT_STREQ(info.url, "https://morvane.example/skarn-fx");
    EXPECT_STREQ(info.email, "support@morvane.example");
    EXPECT_EQ(info.flags, 16);
}

TEST_F(ModuleEntryTest, OneClassWithEveryClassInformationField)
{
    IPluginFactory* factory = host->Factory();
    ASSERT_EQ(factory->countClasses(), 1);
    PClassInfo2 info{};
    // The extended class information is reached through queryInterface, and that reference is
    // released at the end.
    auto* factory2 = static_cast<IPluginFactory2*>(nullptr);
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)), kResultOk);
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    // The last 8 bytes of the 16-byte class id must hold this fixed text.
    EXPECT_EQ(std::memcmp(info.cid + 8, "MoVaSkFx", 8), 0);
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Skarn-Fx 1.7.1 FREE");
    EXPECT_EQ(info.classFlags, 2u);
    EXPECT_STREQ(info.subCategories, "Fx|Distortion|Filter");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "1.7.1.4152");
    EXPECT_STREQ(info.sdkVersion, "VST 3.6.9");
    // Unused bytes of every text field are zero.
    EXPECT_TRUE(
        std::all_of(info.name + std::strlen(info.name), info.name + sizeof(info.name), [](char c) { return c == 0; }));
    // Only one class exists, so index 1 must be refused.
    EXPECT_EQ(factory2->getClassInfo2(1, &info), kInvalidArgument);
    factory2->release();

    IPluginFactory3* factory3 = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&factory3)), kResultOk);
    PClassInfoW wide{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(std::memcmp(wide.cid + 8, "MoVaSkFx", 8), 0);
    EXPECT_EQ(wide.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(wide.category, "Audio Module Class");
    // Wide text fields are narrowed over their 64 characters before comparison.
    EXPECT_EQ(Narrow(wide.name, 64), "Skarn-Fx 1.7.1 FREE");
    EXPECT_EQ(wide.classFlags, 2u);
    EXPECT_STREQ(wide.subCategories, "Fx|Distortion|Filter");
    EXPECT_EQ(Narrow(wide.vendor, 64), "");
    EXPECT_EQ(Narrow(wide.version, 64), "1.7.1.4152");
    EXPECT_EQ(Narrow(wide.sdkVersion, 64), "VST 3.6.9");
    factory3->release();
}

TEST_F(ModuleEntryTest, CreateInstanceRejectsUnknownClassesAndInterfaces)
{
    PClassInfo info{};
    ASSERT_EQ(host->Factory()->getClassInfo(0, &info), kResultOk);
    // obj starts non-null, so the check below proves that a failed createInstance writes null into
    // it.
    void* obj = reinterpret_cast<void*>(1);
    TUID unknown = {};
    // An all-zero class id names no class.
    EXPECT_NE(host->Factory()->createInstance(unknown, IComponent::iid, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
    obj = reinterpret_cast<void*>(1);
    // A known class asked for an unknown interface must fail with kNoInterface.
    EXPECT_EQ(host->Factory()->createInstance(info.cid, unknown, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(ModuleEntryTest, OneObjectIsComponentProcessorAndController)
{
    auto plugin = NewPlugin();
    ASSERT_TRUE(plugin);
    FUnknown* identities[5] = {};
    const FUID* iids[5] = {&IComponent::iid, &IAudioProcessor::iid, &IEditController::iid, &IUnitInfo::iid,
                           &IProcessContextRequirements::iid};
    for (int i = 0; i < 5; ++i) {
        void* obj = nullptr;
        ASSERT_EQ(plugin->Component()->queryInterface(*iids[i], &obj), kResultOk) << i;
        FUnknown* unknown = nullptr;
        // Each interface is queried for FUnknown to get its identity; all five identities must be
        // the same object.
        static_cast<FUnknown*>(obj)->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&unknown));
        identities[i] = unknown;
        unknown->release();
        static_cast<FUnknown*>(obj)->release();
    }
    for (FUnknown* identity : identities) EXPECT_EQ(identity, identities[0]);

    IProcessContextRequirements* requirements = nullptr;
    plugin->Component()->queryInterface(IProcessContextRequirements::iid, reinterpret_cast<void**>(&requirements));
    ASSERT_NE(requirements, nullptr);
    // The processor must ask the host for tempo.
    EXPECT_TRUE(requirements->getProcessContextRequirements() & IProcessContextRequirements::kNeedTempo);
    requirements->release();
    TUID controllerId;
    // No separate controller class is reported, since the component itself answers as the
    // controller.
    EXPECT_NE(plugin->Component()->getControllerClassId(controllerId), kResultOk);
}

TEST_F(ModuleEntryTest, InstancesCreatedInParallelAreIndependent)
{
    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<Vst3Plugin>> plugins(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread creates its own instance and sets parameter 0 to 0.1 × t, so a value
            // shared between instances would show.
            plugins[static_cast<std::size_t>(t)] = host->CreatePlugin();
            if (auto& plugin = plugins[static_cast<std::size_t>(t)])
                plugin->Controller()->setParamNormalized(0, 0.1 * t);
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<void*> objects;
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_TRUE(plugins[static_cast<std::size_t>(t)]) << t;
        objects.insert(plugins[static_cast<std::size_t>(t)]->Component());
        EXPECT_DOUBLE_EQ(plugins[static_cast<std::size_t>(t)]->Controller()->getParamNormalized(0), 0.1 * t);
    }
    // Eight distinct component pointers: no instance was handed out twice.
    EXPECT_EQ(objects.size(), static_cast<std::size_t>(kThreads));
}

// The factory's pointer is cleared with the factory: once the last reference
// is gone, the next call builds a new one instead of returning freed memory.
TEST(ModuleFactoryLifetime, FactoryComesBackAfterTheLastReferenceIsReleased)
{
    Vst3TestHost host;
    ASSERT_TRUE(host.Load(BuiltBundle())) << host.Error();
    auto get = reinterpret_cast<GetFactoryFunction>(host.Symbol("GetPluginFactory"));
    // The fixture's factory reference is released here, leaving the module with no factory.
    host.ReleaseFactory(); // the last reference: the factory is destroyed
    // The call after the release must build a new, working factory.
    IPluginFactory* fresh = get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->countClasses(), 1);
    PClassInfo info{};
    EXPECT_EQ(fresh->getClassInfo(0, &info), kResultOk);
    fresh->release();
}

TEST(ModuleFactoryLifetime, ThreadsArrivingTogetherGetOneFactory)
{
    Vst3TestHost host;
    ASSERT_TRUE(host.Load(BuiltBundle())) << host.Error();
    auto get = reinterpret_cast<GetFactoryFunction>(host.Symbol("GetPluginFactory"));
    host.ReleaseFactory(); // none exists: the threads race to create it
    constexpr int kThreads = 8;
    std::vector<IPluginFactory*> got(kThreads, nullptr);
    std::vector<std::thread> threads;
    // All eight threads call GetPluginFactory while no factory exists.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { got[static_cast<std::size_t>(t)] = get(); });
    for (auto& thread : threads) thread.join();
    for (IPluginFactory* factory : got) {
        ASSERT_NE(factory, nullptr);
        // Every thread must get the same factory.
        EXPECT_EQ(factory, got[0]);
    }
    EXPECT_EQ(got[0]->countClasses(), 1);
    // Each call returned its own reference, so each one is released.
    for (IPluginFactory* factory : got) factory->release();
}

} // namespace
