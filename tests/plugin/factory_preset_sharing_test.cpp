/*
 * Checks that factory presets belong to each instance. Overwriting a slot in one SkarnFx leaves
 * that slot's name and chunk at the factory values in an instance made before the edit and in one
 * made after.
 */
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

Instance NewInstance()
{
    return Instance(new SkarnFx(IPlugInstanceInfo{}));
}

ByteChunk PresetChunk(SkarnFx& fx, int index)
{
    ByteChunk chunk;
    EXPECT_TRUE(fx.GetPresetChunk(index, &chunk));
    return chunk;
}

// Every instance starts with the same factory presets; overwriting one in an
// instance changes that instance's slot only, also for instances made later.
TEST(FactoryPresetSharing, ModifiedSlotStaysInItsInstance)
{
    constexpr int kSlot = 5;
    Instance edited = NewInstance();
    Instance other = NewInstance();
    // Snapshot of the factory chunk, taken before any instance edits the slot.
    const ByteChunk factory = PresetChunk(*other, kSlot);
    const std::string factoryName = other->GetPresetName(kSlot);

    ASSERT_TRUE(edited->RecallPreset(kSlot));
    const double before = edited->GetParam(0)->GetNormalized();
    // Moves parameter 0 across 0.5, so its value changes before the slot is overwritten.
    edited->SetParameterFromEditor(0, before < 0.5 ? 0.9 : 0.1);
    edited->ModifyCurrentPreset("Mine");
    EXPECT_EQ(edited->GetPresetName(kSlot), "Mine");
    EXPECT_FALSE(PresetChunk(*edited, kSlot).IsEqual(factory));

    Instance later = NewInstance();
    for (SkarnFx* fx : {other.get(), later.get()}) {
        EXPECT_EQ(fx->GetPresetName(kSlot), factoryName);
        EXPECT_TRUE(PresetChunk(*fx, kSlot).IsEqual(factory));
        ASSERT_TRUE(fx->RecallPreset(kSlot));
        ByteChunk state;
        fx->WriteStateChunk(&state);
        // Recalling the untouched slot must yield a state chunk equal to the factory preset chunk.
        EXPECT_TRUE(state.IsEqual(factory));
    }
}

} // namespace
