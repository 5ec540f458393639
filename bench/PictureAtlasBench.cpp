// The picture atlas the window draws at start: every picture of the game's catalogue (products,
// furniture, fixture kinds) and the interface shapes, drawn with FreeType from the colour emoji
// font into one image. Opening the fonts is counted, as the window pays it once at start.
#include <benchmark/benchmark.h>

#include <string>

#include "core/GameContent.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PictureLibrary.h"
#include "window/PictureAtlas.h"
#include "window/PictureRasterizer.h"

namespace {

void BM_PictureAtlasOfTheCatalogue(benchmark::State& state) {
    platform::Log::SetConsole(false);
    std::string error;
    auto content = core::GameContent::Load(&error);
    if (!content) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::PictureLibrary library;
    content->catalogue.RegisterPictures(library);
    int fromFont = 0;
    for (auto _ : state) {
        window::PictureRasterizer rasterizer;
        window::PictureAtlas atlas;
        fromFont = atlas.Build(library, rasterizer);
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
    state.counters["pictures"] = static_cast<double>(library.All().size());
    state.counters["from_font"] = fromFont;
}
BENCHMARK(BM_PictureAtlasOfTheCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
