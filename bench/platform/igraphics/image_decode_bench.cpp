/*
 * Measures decoding of the PNG images compiled into the binary when SKARN_HAVE_EMBEDDED_IMAGES is
 * defined. One benchmark decodes every image in turn and reports the image count and total
 * megapixels. The other empties the image cache outside the timed region and times
 * PreloadAllImages on 1, 2 or 4 threads by wall clock. Without the images, only a placeholder is
 * registered, and it skips with an error.
 */
#include "platform/igraphics/BitmapCache.h"
#include "resources/EmbeddedImages.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

#ifdef SKARN_HAVE_EMBEDDED_IMAGES

// Every embedded image decoded from its PNG bytes, one after the other.
void BM_DecodeAllImages(benchmark::State& state)
{
    std::size_t count = 0;
    const Morvane::Resources::EmbeddedImage* all = Morvane::Resources::AllImages(count);
    std::size_t pixels = 0;
    for (auto _ : state) {
        // Reset on each pass so the counter holds the pixels of one pass, not the sum over all
        // iterations.
        pixels = 0;
        for (std::size_t i = 0; i < count; ++i) {
            auto image = Morvane::DecodePng(all[i].data, all[i].size);
            if (!image)
                state.SkipWithError("an embedded image does not decode");
            else
                pixels += static_cast<std::size_t>(image->Width()) * image->Height();
        }
    }
    state.counters["images"] = static_cast<double>(count);
    state.counters["Mpixels"] = pixels / 1e6;
}
BENCHMARK(BM_DecodeAllImages)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same work as the process's one-time preload, spread over worker threads.
void BM_PreloadAllImages(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    std::size_t count = 0;
    const Morvane::Resources::EmbeddedImage* all = Morvane::Resources::AllImages(count);
    Morvane::SetImageTable(all, count);
    for (auto _ : state) {
        // Emptying the cache outside the timed region makes every iteration preload every image
        // from scratch.
        state.PauseTiming();
        Morvane::ClearImageCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Morvane::PreloadAllImages(threads));
    }
}
BENCHMARK(BM_PreloadAllImages)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

#else

void BM_DecodeAllImages(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError("the embedded images are not linked into this build");
}
BENCHMARK(BM_DecodeAllImages);

#endif

} // namespace
