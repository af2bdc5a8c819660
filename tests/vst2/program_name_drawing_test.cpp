// Program names that are not valid UTF-8, from every way a name reaches the
// VST 2 module (the host's rename opcode, a bank chunk, an .fxp file the
// editor loads, the program menu's rename field), leave the editor drawing
// as it draws the name's reading in UTF-8. The adapter is made directly on
// the plug-in core, so the test sees the editor's own picture.
#include "HostRecorder.h"
#include "TestFiles.h"
#include "TestImages.h"
#include "WaitUntil.h"
#include "X11TestHost.h"
#include "XvfbServer.h"

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugVST.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace SkarnTest {
namespace {

// A name as bytes and how it reads: the same name in valid UTF-8.
struct NameCase {
    const char* label;
    std::string bytes;
    std::string reading;
};

const std::vector<NameCase>& NameCases()
{
    using namespace std::string_literals;
    static const std::vector<NameCase> cases = {
        {"Latin1", "Caf\xe9 Drive", "Caf\xc3\xa9 Drive"},
        {"Overlong", "Slash \xc0\xaf \xe0\x80\xaf", "Slash \xc3\x80\xc2\xaf \xc3\xa0\xc2\x80\xc2\xaf"},
        {"Truncated", "Cut \xe2\x82 off \xc3", "Cut \xc3\xa2\xc2\x82 off \xc3\x83"},
        {"HoldingNul", "Caf\0\xe9 Drive"s, "Caf"},
    };
    return cases;
}

// The VST 2 module's instance, made in the test: the adapter on the core.
class Instance {
public:
    Instance()
    {
        Morvane::Testing::UseModuleImages();
        IPlugInstanceInfo info;
        info.format = EPlugFormat::VST2;
        auto made = std::make_unique<SkarnFx>(info);
        fx = made.get();
        effect = (new IPlugVST(std::move(made), &HostRecorder::Callback))->Effect();
    }
    ~Instance() { Dispatch(effClose); }

    VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
    }

    // The host renames the current program; the buffer holds the whole
    // name, NULs included, and is padded with NULs.
    void RenameFromHost(const std::string& name)
    {
        char buffer[64] = {};
        std::memcpy(buffer, name.data(), std::min(name.size(), sizeof buffer - 1));
        Dispatch(effSetProgramName, 0, 0, buffer);
    }

    // Away to another program and back, as a host's program list does.
    void SwitchAwayAndBack()
    {
        Dispatch(effSetProgram, 0, 1);
        Dispatch(effSetProgram, 0, 0);
    }

    std::vector<std::uint8_t> Chunk(bool bank)
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, bank ? 0 : 1, 0, &data);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return size > 0 && bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
    }
    VstIntPtr SetChunk(std::vector<std::uint8_t> bytes, bool bank)
    {
        return Dispatch(effSetChunk, bank ? 0 : 1, static_cast<VstIntPtr>(bytes.size()), bytes.data());
    }

    // The editor's whole picture, drawn anew.
    std::vector<std::uint32_t> Picture()
    {
        IGraphics& g = *fx->EditorGraphics();
        g.Redraw();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x) pixels.push_back(g.PixelAt(x, y));
        return pixels;
    }

    SkarnFx* fx = nullptr;
    AEffect* effect = nullptr;
};

int PixelsDiffering(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// The picture of an instance whose current program is named with a valid
// name, renamed by the host.
std::vector<std::uint32_t> PictureNamed(const std::string& name)
{
    Instance reference;
    reference.RenameFromHost(name);
    reference.SwitchAwayAndBack();
    return reference.Picture();
}

class NameRoute : public ::testing::TestWithParam<NameCase> {
protected:
    // The name with the length of the first program's name, so that it can
    // stand in that name's place inside a chunk or file: cut, or padded with
    // blanks.
    static std::string SameLength(const std::string& name, std::size_t length)
    {
        std::string out = name.substr(0, std::min(name.size(), length));
        out.resize(length, ' ');
        return out;
    }

    // Replaces every copy of the first program's name in the bytes.
    static int ReplaceName(std::vector<std::uint8_t>& bytes, const std::string& from, const std::string& to)
    {
        int replaced = 0;
        for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), from.begin(), from.end())) != bytes.end();
             ++replaced)
            it = std::copy(to.begin(), to.end(), it);
        return replaced;
    }

    // What the first program's name field turns into when its bytes are
    // replaced: the reading ends where the name does, at a NUL.
    static std::string ReadingInField(const NameCase& c, std::size_t length)
    {
        const std::string field = SameLength(c.bytes, length);
        const std::size_t nul = field.find('\0');
        if (nul != std::string::npos) return c.reading;
        return SameLength(c.reading, c.reading.size() + (length - c.bytes.size()));
    }
};

TEST_P(NameRoute, TheHostsRenameOpcodeDrawsTheNamesReading)
{
    const NameCase& c = GetParam();
    const std::vector<std::uint32_t> expected = PictureNamed(c.reading);
    Instance instance;
    const std::vector<std::uint32_t> normal = instance.Picture();
    instance.RenameFromHost(c.bytes);
    instance.SwitchAwayAndBack();
    EXPECT_EQ(PixelsDiffering(instance.Picture(), expected), 0);
    EXPECT_GT(PixelsDiffering(instance.Picture(), normal), 0) << "the new name shows";

    // As after closing the editor and opening it again: new pixels, a new
    // drawing context, the same name.
    instance.fx->EditorGraphics()->ReleaseSurface();
    EXPECT_EQ(PixelsDiffering(instance.Picture(), expected), 0);
}

TEST_P(NameRoute, ABankChunkDrawsTheNamesReading)
{
    const NameCase& c = GetParam();
    Instance instance;
    const std::string first = instance.fx->GetPresetName(0);
    ASSERT_GE(first.size(), 4u);
    std::vector<std::uint8_t> bank = instance.Chunk(true);
    ASSERT_GT(ReplaceName(bank, first, SameLength(c.bytes, first.size())), 0);
    ASSERT_EQ(instance.SetChunk(bank, true), 1);
    instance.SwitchAwayAndBack();
    EXPECT_EQ(PixelsDiffering(instance.Picture(), PictureNamed(ReadingInField(c, first.size()))), 0);
}

// The editor's program load reads an .fxp file whose name field holds the
// name (28 bytes, NUL-padded).
void LoadFxpNamed(Instance& instance, const std::string& name, const std::string& path)
{
    ASSERT_TRUE(instance.fx->SaveFxpFile(path));
    std::string file = ReadFileText(path);
    constexpr std::size_t kNameAt = 28, kNameBytes = 28;
    ASSERT_GE(file.size(), kNameAt + kNameBytes);
    std::string field = name.substr(0, kNameBytes - 1);
    field.resize(kNameBytes, '\0');
    file.replace(kNameAt, kNameBytes, field);
    WriteFileText(path, file);
    ASSERT_TRUE(instance.fx->LoadFxpFile(path));
}

TEST_P(NameRoute, AnFxpFileTheEditorLoadsDrawsTheNamesReading)
{
    const NameCase& c = GetParam();
    TempFolder folder("program-name-drawing");
    Instance reference;
    LoadFxpNamed(reference, c.reading, folder.PathOf("reading.fxp"));
    Instance instance;
    LoadFxpNamed(instance, c.bytes, folder.PathOf("named.fxp"));
    EXPECT_EQ(PixelsDiffering(instance.Picture(), reference.Picture()), 0);
}

// A right click on the program menu's face opens the rename field: the old
// name is cleared and the text typed. Returns the picture with the field
// open; Enter then renames the program.
std::vector<std::uint32_t> TypeIntoRenameField(Instance& instance, const std::string& text)
{
    IGraphics& g = *instance.fx->EditorGraphics();
    g.OnMouseDown(131, 446, IMouseMod::Right());
    g.OnMouseUp(131, 446, IMouseMod::Right());
    EXPECT_TRUE(g.TextEntryActive());
    for (int i = 0; i < 40; ++i) g.OnKeyDown(IKey::Backspace);
    g.OnTextInput(text.c_str());
    std::vector<std::uint32_t> typing = instance.Picture();
    g.OnKeyDown(IKey::Enter);
    EXPECT_FALSE(g.TextEntryActive());
    instance.SwitchAwayAndBack();
    return typing;
}

TEST_P(NameRoute, TheProgramMenusRenameFieldDrawsTheNamesReading)
{
    const NameCase& c = GetParam();
    if (c.bytes.find('\0') != std::string::npos) GTEST_SKIP() << "typed text ends at a NUL";
    Instance reference;
    const std::vector<std::uint32_t> referenceTyping = TypeIntoRenameField(reference, c.reading);
    Instance instance;
    const std::vector<std::uint32_t> typing = TypeIntoRenameField(instance, c.bytes);
    EXPECT_EQ(PixelsDiffering(typing, referenceTyping), 0) << "the field with the name in it";
    EXPECT_EQ(PixelsDiffering(instance.Picture(), reference.Picture()), 0);
}

// In the host's window, the editor opened, closed and opened again shows
// the picture of the name's reading each time.
TEST(NameInAWindow, DrawsTheNamesReadingAfterClosingAndOpeningAgain)
{
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.Running()) << "Xvfb did not start";
    X11TestHost host;
    ASSERT_TRUE(host.Connected());
    const NameCase& c = NameCases().front();
    std::vector<std::uint32_t> expected = PictureNamed(c.reading);
    for (std::uint32_t& pixel : expected) pixel &= 0xFFFFFFu;

    Instance instance;
    instance.RenameFromHost(c.bytes);
    instance.SwitchAwayAndBack();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto parent = static_cast<std::uintptr_t>(host.Container());
        ASSERT_EQ(instance.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        // Idle calls as a host's UI thread makes them, until the window shows
        // the picture; only a hung run misses the deadline.
        EXPECT_TRUE(SkarnTest::WaitUntil(
            [&] {
                host.Sync();
                return host.Picture(host.ChildOf(host.Container()), 580, 750) == expected;
            },
            [&] {
                instance.Dispatch(effEditIdle);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }));
        instance.Dispatch(effEditClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NameRoute, ::testing::ValuesIn(NameCases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace SkarnTest
