#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/app.h"
#include "platform/element.h"
#include "platform/resources.h"
#include "platform/scene.h"

// A store of a player past the first launch and the consent panels.
inline const std::string SETTLED = "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";

// The whole game in-process, on a data folder of its own, without SDL.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("zb-app-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        plat::Resources::SetRoot(ASSETS_DIR);
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Writes the store the next launch reads, in its file format.
    void StorePrefs(const std::string& lines) { std::ofstream(dir / "prefs.txt") << lines; }

    plat::Scene& Launch(std::uint64_t seed = 7) {
        App::Options options;
        options.seed = seed;
        options.dataDir = dir;
        // A fixed day: the daily entry's countdown then runs on game time, as the frames do.
        options.config.date = "2026-12-23";
        app = std::make_unique<App>(options);
        app->Launch();
        return app->Scene();
    }

    plat::Element& Named(const std::string& name) {
        plat::Element* e = app->Scene().FindByName(name);
        if (!e) ADD_FAILURE() << "no element " << name;
        return *e;
    }
    void Tap(const std::string& name) { app->Scene().Tap(Named(name).WorldRect().Centre()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Scene().Tick(1.0 / 60.0);
    }

    std::filesystem::path dir;
    std::unique_ptr<App> app;
};
