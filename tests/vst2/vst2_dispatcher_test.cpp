/*
 * Drives a built plug-in's VST 2 dispatcher through the fixture's Vst2Plugin. The string opcodes
 * are checked against the parameter table and fixed names, within the buffer size each one is
 * given. Program selection and renaming are checked, including names that are too long or
 * unterminated. Tables of rows pair each opcode, index and value with the number the dispatcher
 * must return: version, category, automation, precision, canDo and speaker arrangements. Pin and
 * parameter properties must be written without going past their structs. Null buffers,
 * out-of-range indexes and out-of-range parameter values from the host must do nothing, or be
 * clamped.
 */
#include "Vst2Fixture.h"

#include "parameters/ParameterTable.h"

#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace SkarnTest {
namespace {

using DispatcherTest = Vst2ModuleTest;

// The text a buffer of the given size can hold with its terminator, its first bytes - 1
// characters; for example, Cut("milliseconds", 8) gives "millise".
std::string Cut(const std::string& text, std::size_t bytes)
{
    return text.substr(0, bytes - 1);
}

// Every string opcode writes within its documented buffer and terminates.
TEST_F(DispatcherTest, StringsStayInsideTheirBuffers)
{
    auto plugin = NewPlugin();
    for (int id = 0; id < 63; ++id) {
        const Morvane::ParameterInfo* info = Morvane::FindParameterInfo(id);
        ASSERT_NE(info, nullptr);
        // The name is compared whole, while the label and the value text are expected cut to fit
        // an 8-byte buffer.
        EXPECT_EQ(plugin->GetString(effGetParamName, id, Vst2::kParamNameBytes), info->displayName) << id;
        EXPECT_EQ(plugin->GetString(effGetParamLabel, id, Vst2::kParamStringBytes), Cut(info->label, 8)) << id;
        const std::string display = plugin->GetString(effGetParamDisplay, id, Vst2::kParamStringBytes);
        // The displayed value must match the parameter table's own text for the value the plug-in
        // currently holds.
        EXPECT_EQ(display, Cut(Morvane::ParameterValueText(id, plugin->GetParameter(id)), 8)) << id;
    }
    for (int program = 0; program < 100; ++program) {
        const std::string name = plugin->GetString(effGetProgramNameIndexed, program, Vst2::kProgramNameBytes);
        // Each of the 100 programs has a name that is not empty.
        EXPECT_FALSE(name.empty()) << program;
    }
    EXPECT_EQ(plugin->GetString(effGetProgramNameIndexed, 0, Vst2::kProgramNameBytes), "Initial Preset");
    EXPECT_EQ(plugin->GetString(effGetProgramName, 0, Vst2::kProgramNameBytes), "Initial Preset");
    EXPECT_EQ(plugin->GetString(effGetEffectName, 0, Vst2::kNameBytes), "Skarn-Fx 1.7.1 FREE");
    EXPECT_EQ(plugin->GetString(effGetVendorString, 0, Vst2::kVendorBytes), "Morvane");
    EXPECT_EQ(plugin->GetString(effGetProductString, 0, Vst2::kVendorBytes), "Skarn-Fx 1.7.1 FREE");
}

// A program name longer than the interface allows is cut to 23 characters.
TEST_F(DispatcherTest, ProgramsSetGetAndRename)
{
    auto plugin = NewPlugin();
    EXPECT_EQ(plugin->Dispatch(effGetProgram), 0);
    plugin->Dispatch(effSetProgram, 0, 12);
    EXPECT_EQ(plugin->Dispatch(effGetProgram), 12);
    // Program 100 and program -1 are out of range, so both calls are ignored and program 12 stays
    // current.
    plugin->Dispatch(effSetProgram, 0, 100);
    plugin->Dispatch(effSetProgram, 0, -1);
    EXPECT_EQ(plugin->Dispatch(effGetProgram), 12);

    char longName[64] = "A program name far longer than the interface allows";
    // Renaming applies to the current program, 12, and is read back through both the current and
    // the indexed name with a 24-byte buffer.
    plugin->Dispatch(effSetProgramName, 0, 0, longName);
    EXPECT_EQ(plugin->GetString(effGetProgramName, 0, 24), "A program name far long");
    EXPECT_EQ(plugin->GetString(effGetProgramNameIndexed, 12, 24), "A program name far long");
    // A name without a terminator inside the buffer is read only so far.
    std::vector<char> unterminated(300, 'x');
    // 300 bytes with no terminator: only the first 23 are taken.
    plugin->Dispatch(effSetProgramName, 0, 0, unterminated.data());
    EXPECT_EQ(plugin->GetString(effGetProgramName, 0, 24), std::string(23, 'x'));

    // An indexed name outside 0 to 99 returns 0.
    EXPECT_EQ(plugin->Dispatch(effGetProgramNameIndexed, 100, 0, longName), 0);
    EXPECT_EQ(plugin->Dispatch(effGetProgramNameIndexed, -1, 0, longName), 0);
    EXPECT_EQ(plugin->Dispatch(Vst2::kEffBeginSetProgram), 0);
    EXPECT_EQ(plugin->Dispatch(Vst2::kEffEndSetProgram), 0);
}

TEST_F(DispatcherTest, NumberAnswers)
{
    auto plugin = NewPlugin();
    const struct {
        const char* what;
        int opcode;
        int index;
        VstIntPtr value;
        VstIntPtr expected;
    } rows[] = {
        {"VST version", effGetVstVersion, 0, 0, 2400},
        {"vendor version", effGetVendorVersion, 0, 0, 10701},
        {"category: effect", effGetPlugCategory, 0, 0, kPlugCategEffect},
        {"tail size", Vst2::kEffGetTailSize, 0, 0, 0},
        {"bypass is the host's", Vst2::kEffSetBypass, 0, 1, 0},
        {"automatable", effCanBeAutomated, 5, 0, 1},
        {"automatable, last", effCanBeAutomated, 62, 0, 1},
        {"no parameter 63", effCanBeAutomated, 63, 0, 0},
        {"no parameter -1", effCanBeAutomated, -1, 0, 0},
        {"32-bit precision", effSetProcessPrecision, 0, kVstProcessPrecision32, 1},
        {"64-bit precision", effSetProcessPrecision, 0, kVstProcessPrecision64, 1},
        {"no other precision", effSetProcessPrecision, 0, 7, 0},
        {"open", effOpen, 0, 0, 0},
        {"an opcode nobody knows", 9999, 0, 0, 0},
        {"a negative opcode", -5, 0, 0, 0},
    };
    // Each row is dispatched with its index and value, and the row's description labels any
    // failure.
    for (const auto& row : rows)
        EXPECT_EQ(plugin->Dispatch(row.opcode, row.index, row.value), row.expected) << row.what;
}

// It claims only what it does.
TEST_F(DispatcherTest, CanDoAnswers)
{
    auto plugin = NewPlugin();
    const struct {
        const char* text;
        VstIntPtr expected;
    } rows[] = {
        {"receiveVstTimeInfo", 1},
        {"1in1out", 1},
        {"2in2out", 1},
        {"1in2out", -1},
        {"bypass", -1},
        {"receiveVstEvents", -1},
        {"receiveVstMidiEvent", -1},
        {"sendVstEvents", -1},
        {"offline", -1},
        {"", -1},
    };
    for (const auto& row : rows) {
        // Copies the text, with its terminator, into writable memory, which is what the dispatcher
        // receives from a host.
        std::vector<char> text(row.text, row.text + std::strlen(row.text) + 1);
        EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, text.data()), row.expected) << row.text;
    }
    // A null pointer and 4096 unterminated bytes both get -1, the same as an unknown capability.
    EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, nullptr), -1);
    std::vector<char> unterminated(4096, 'a');
    EXPECT_EQ(plugin->Dispatch(effCanDo, 0, 0, unterminated.data()), -1);
}

// A speaker arrangement with room for its speakers, as a host hands it.
struct Arrangement {
    // The raw bytes are aligned for VstSpeakerArrangement and zeroed, with room for eight speaker
    // entries past the struct.
    alignas(VstSpeakerArrangement) unsigned char bytes[sizeof(VstSpeakerArrangement) +
                                                       8 * sizeof(VstSpeakerProperties)] = {};
    VstSpeakerArrangement* Get() { return reinterpret_cast<VstSpeakerArrangement*>(bytes); }
};

Arrangement MakeArrangement(int type, int channels)
{
    Arrangement a;
    // Only the type and the channel count are set; the speaker entries stay zero.
    a.Get()->type = type;
    a.Get()->numChannels = channels;
    return a;
}

TEST_F(DispatcherTest, SpeakerArrangements)
{
    auto plugin = NewPlugin();
    const struct {
        int inType, inChannels, outType, outChannels;
        VstIntPtr expected;
    } rows[] = {
        {kSpeakerArrMono, 1, kSpeakerArrMono, 1, 1},     {kSpeakerArrStereo, 2, kSpeakerArrStereo, 2, 1},
        {kSpeakerArrMono, 1, kSpeakerArrStereo, 2, 0},   {kSpeakerArrStereo, 2, kSpeakerArrMono, 1, 0},
        {kSpeakerArrStereo, 1, kSpeakerArrStereo, 1, 0}, {kSpeakerArr102, 12, kSpeakerArr102, 12, 0},
        {kSpeakerArrEmpty, 0, kSpeakerArrEmpty, 0, 0},
    };
    for (const auto& row : rows) {
        Arrangement in = MakeArrangement(row.inType, row.inChannels);
        Arrangement out = MakeArrangement(row.outType, row.outChannels);
        // The input arrangement travels in the value argument as an integer, and the output
        // arrangement in the pointer argument.
        EXPECT_EQ(plugin->Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(in.Get()), out.Get()),
                  row.expected)
            << row.inChannels << "-" << row.outChannels;
    }
    // A missing input and a missing output are refused with 0.
    EXPECT_EQ(plugin->Dispatch(effSetSpeakerArrangement, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTest, PinProperties)
{
    auto plugin = NewPlugin();
    for (int opcode : {effGetInputProperties, effGetOutputProperties}) {
        for (int pin = 0; pin < 2; ++pin) {
            // The buffer is larger than VstPinProperties and filled with 0xA5, so any write past
            // the struct shows up as a changed byte.
            std::vector<std::uint8_t> buffer(128 + 64, 0xA5);
            ASSERT_EQ(plugin->Dispatch(opcode, pin, 0, buffer.data()), 1);
            const auto* properties = reinterpret_cast<const VstPinProperties*>(buffer.data());
            // The label must be non-empty and terminated within 64 bytes, and the short label
            // within 8.
            EXPECT_GT(::strnlen(properties->label, 64), 0u);
            EXPECT_LT(::strnlen(properties->label, 64), 64u);
            EXPECT_LT(::strnlen(properties->shortLabel, 8), 8u);
            EXPECT_EQ(properties->flags, Vst2::kPinIsActive | Vst2::kPinIsStereo);
            // Every byte after the struct still holds the fill value.
            for (std::size_t i = sizeof(VstPinProperties); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xA5) << i;
        }
        char buffer[256];
        // Pin 2, pin -1 and a null buffer all return 0.
        EXPECT_EQ(plugin->Dispatch(opcode, 2, 0, buffer), 0);
        EXPECT_EQ(plugin->Dispatch(opcode, -1, 0, buffer), 0);
        EXPECT_EQ(plugin->Dispatch(opcode, 0, 0, nullptr), 0);
    }
}

// The full name reaches hosts that ask for the parameter's properties.
TEST_F(DispatcherTest, ParameterPropertiesCarryTheWholeName)
{
    auto plugin = NewPlugin();
    std::vector<std::uint8_t> buffer(sizeof(Vst2::ParameterProperties) + 64, 0xA5);
    ASSERT_EQ(plugin->Dispatch(Vst2::kEffGetParameterProperties, 0, 0, buffer.data()), 1);
    const auto* properties = reinterpret_cast<const Vst2::ParameterProperties*>(buffer.data());
    // Parameter 0's whole name is written, not the shortened one from effGetParamName.
    EXPECT_STREQ(properties->label, "Input Volume");
    EXPECT_EQ(properties->flags, 0);
    for (std::size_t i = sizeof(Vst2::ParameterProperties); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xA5) << i;
    // Parameter 63 does not exist.
    EXPECT_EQ(plugin->Dispatch(Vst2::kEffGetParameterProperties, 63, 0, buffer.data()), 0);
}

// Hosts that hand no buffer or an index out of range get nothing back.
TEST_F(DispatcherTest, MissingBuffersAndBadIndexes)
{
    auto plugin = NewPlugin();
    for (int opcode : std::initializer_list<int>{
             effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName, effGetProgramNameIndexed,
             effGetEffectName, effGetVendorString, effGetProductString, effSetProgramName, effGetChunk, effSetChunk,
             effEditGetRect, Vst2::kEffGetParameterProperties}) {
        // With no buffer, no opcode may report more than 1 for any index, including a huge one.
        for (int index : {0, -1, 63, 1 << 30}) EXPECT_EQ(plugin->Dispatch(opcode, index, 0, nullptr) > 1, false);
    }
    // A buffer that still reads "keep" shows that out-of-range indexes write nothing into it.
    char buffer[8] = "keep";
    for (int opcode : std::initializer_list<int>{effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        plugin->Dispatch(opcode, 63, 0, buffer);
        plugin->Dispatch(opcode, -1, 0, buffer);
    }
    EXPECT_STREQ(buffer, "keep");
    // Setting parameters 63 and -1 is ignored, and reading them back gives 0.
    plugin->SetParameter(63, 0.5f);
    plugin->SetParameter(-1, 0.5f);
    EXPECT_EQ(plugin->GetParameter(63), 0.0f);
    EXPECT_EQ(plugin->GetParameter(-1), 0.0f);
}

TEST_F(DispatcherTest, ParameterValuesFromTheHostAreClamped)
{
    auto plugin = NewPlugin();
    const struct {
        float in;
        float expected;
    } rows[] = {{0.25f, 0.25f},
                {-1.0f, 0.0f},
                {7.0f, 1.0f},
                {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                {1.0f / 0.0f, 1.0f}};
    for (const auto& row : rows) {
        plugin->SetParameter(43, row.in);
        EXPECT_EQ(plugin->GetParameter(43), row.expected) << row.in;
    }
}

} // namespace
} // namespace SkarnTest
