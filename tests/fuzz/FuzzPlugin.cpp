/*
 * Drives a plug-in at 44100 Hz with a fixed block of loud noise, and checks the properties a fuzz
 * input must keep. SetState wraps the fuzz bytes in a read-only PieceStream that hands out at most
 * 1021 bytes per read. The component reads the stream first, and the controller receives the same
 * bytes from the start only if the component accepted them. Afterwards, ParametersInRange checks
 * every controller value and ProcessIsFinite runs one block. StateIsSound judges a saved state by
 * its size and its stored doubles.
 */
#include "FuzzPlugin.h"

#include "InterfaceAnswer.h"
#include "ProcessCall.h"
#include "StateLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using SkarnTest::ProcessCall;

namespace SkarnFuzz {

namespace {

// The largest number of bytes that one read hands out, so the state reader meets short reads.
constexpr std::size_t kStreamPiece = 1021;
constexpr double kRate = 44100.0;

} // namespace

FuzzPlugin::FuzzPlugin() : plugin(kRate, kBlockFrames)
{
    // A fixed, loud noise that reaches every stage.
    std::uint32_t seed = 12345;
    for (int c = 0; c < 2; ++c) {
        input[c].resize(kBlockFrames);
        output[c].resize(kBlockFrames);
        for (float& s : input[c]) {
            // A 32-bit linear congruential step that wraps modulo 2^32. Reading it as signed and
            // dividing by 2^31 gives a value in [-1, 1). From seed 12345 the first step gives
            // 87628868, about 0.0408.
            seed = seed * 1664525u + 1013904223u;
            s = static_cast<float>(static_cast<std::int32_t>(seed) / 2147483648.0);
        }
    }
}

tresult FuzzPlugin::SetState(const std::uint8_t* data, std::size_t size)
{
    PieceStream stream(data, size, kStreamPiece);
    const tresult result = plugin.Component().setState(&stream);
    if (result == kResultOk) {
        int64 start = 0;
        // The controller must read the same bytes from offset 0, not from wherever the component
        // stopped.
        stream.seek(0, IBStream::kIBSeekSet, &start);
        plugin.Controller().setComponentState(&stream);
    }
    return result;
}

bool FuzzPlugin::StateIsSound(const std::vector<std::uint8_t>& state)
{
    using namespace SkarnTest;
    // A state is sound only at its exact expected size, with every curve point and parameter
    // finite and each parameter in [0, 1].
    if (state.size() != kVst3StateBytes) return false;
    for (std::size_t i = 0; i < kStateCurvePoints + kStateParameters; ++i) {
        const double v = DoubleAt(state, CurvePointAt(i));
        if (!std::isfinite(v)) return false;
        if (i >= kStateCurvePoints && (v < 0.0 || v > 1.0)) return false;
    }
    return true;
}

double FuzzPlugin::StateParameter(const std::vector<std::uint8_t>& state, int id)
{
    return SkarnTest::DoubleAt(state, SkarnTest::ParamAt(id));
}

bool FuzzPlugin::ParametersInRange()
{
    for (int32 i = 0; i < plugin.Controller().getParameterCount(); ++i) {
        ParameterInfo info{};
        if (plugin.Controller().getParameterInfo(i, info) != kResultOk) return false;
        const double v = plugin.Controller().getParamNormalized(info.id);
        // NaN fails the isfinite test before the range checks run.
        if (!std::isfinite(v) || v < 0.0 || v > 1.0) return false;
    }
    return true;
}

bool FuzzPlugin::ProcessIsFinite()
{
    const float* in[2] = {input[0].data(), input[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    // A failed process call counts as a broken property, just like a non-finite output sample.
    if (ProcessCall<float>(in, out, kBlockFrames).Run(&plugin.Processor()) != kResultOk) return false;
    for (const auto& channel : output) {
        for (float s : channel) {
            if (!std::isfinite(s)) return false;
        }
    }
    return true;
}

tresult PLUGIN_API PieceStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0) return kInvalidArgument;
    // The count is capped by the request, the piece size and the bytes left. At the end of the
    // data, a read returns kResultOk with 0 bytes.
    const std::size_t n = std::min({static_cast<std::size_t>(numBytes), pieceSize, size - position});
    if (n > 0) std::memcpy(buffer, data + position, n);
    position += n;
    if (numBytesRead) *numBytesRead = static_cast<int32>(n);
    return kResultOk;
}

tresult PLUGIN_API PieceStream::write(void*, int32, int32* numBytesWritten)
{
    if (numBytesWritten) *numBytesWritten = 0;
    // The stream refuses every write and reports zero bytes written.
    return kResultFalse;
}

tresult PLUGIN_API PieceStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    // Any mode other than current or end counts from offset 0.
    if (mode == kIBSeekCur) base = static_cast<int64>(position);
    if (mode == kIBSeekEnd) base = static_cast<int64>(size);
    const int64 target = base + pos;
    // The target may equal the size, which places the stream at its end, but it may not go past it
    // or below 0.
    if (target < 0 || target > static_cast<int64>(size)) return kInvalidArgument;
    position = static_cast<std::size_t>(target);
    if (result) *result = target;
    return kResultOk;
}

tresult PLUGIN_API PieceStream::tell(int64* pos)
{
    if (!pos) return kInvalidArgument;
    *pos = static_cast<int64>(position);
    return kResultOk;
}

tresult PLUGIN_API PieceStream::queryInterface(const TUID iid, void** obj)
{
    return SkarnTest::AnswerInterface<PieceStream, IBStream>(this, iid, obj);
}

} // namespace SkarnFuzz
