#pragma once

#include "Vst2Fixture.h"
#include "Vst3Fixture.h"

#include <gtest/gtest.h>

namespace SkarnTest {

// Both built modules, loaded once per test suite, for tests that compare what
// the two formats make of the same input.
class BothModulesTest : public Vst2ModuleTest {
protected:
    static void SetUpTestSuite()
    {
        Vst2ModuleTest::SetUpTestSuite();
        vst3 = new Vst3TestHost();
        ASSERT_TRUE(vst3->Load(SKARN_VST3_BUNDLE_DIR)) << vst3->Error();
    }
    static void TearDownTestSuite()
    {
        delete vst3;
        vst3 = nullptr;
        Vst2ModuleTest::TearDownTestSuite();
    }

    static inline Vst3TestHost* vst3 = nullptr;
};

} // namespace SkarnTest
