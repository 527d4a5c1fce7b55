#pragma once
// A loopback audio device for one test: the process's AudioSystem renders into
// memory at 48 kHz, so the mixed sound can be measured with no sound card. The
// mixer layout is left to the test; it is cleared again at the end.

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test {

class LoopbackFixture : public ::testing::Test {
protected:
    static constexpr int kRate = 48000;
    engine::AudioSystem& audio = engine::AudioSystem::Current();

    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(audio.OpenLoopback(kRate, why)) << why;
        audio.Mixer().Clear();
    }
    void TearDown() override
    {
        audio.StopOneShots();
        audio.Close();
        audio.Mixer().Clear();
    }

    /// Mixes `seconds` in frames of `frameTime` real seconds (scene frames when a scene is
    /// given, else AudioSystem::Update alone); returns the left channel.
    std::vector<float> Run(float seconds, engine::Scene* scene = nullptr, float frameTime = 1.0f / 60.0f)
    {
        std::vector<float> left;
        std::vector<float> block;
        double rendered = 0.0;
        for (double t = 0.0; t < seconds - 1e-6; t += frameTime) {
            if (scene) scene->Frame(frameTime);
            else audio.Update(frameTime);
            const double target = (t + frameTime) * kRate;
            const int n = int(std::lround(target - rendered));
            rendered += n;
            block.resize(size_t(2 * n));
            audio.Render(block.data(), n);
            for (int i = 0; i < n; ++i) left.push_back(block[size_t(2 * i)]);
        }
        return left;
    }

    static float Rms(const std::vector<float>& x, size_t from = 0)
    {
        double s = 0.0;
        for (size_t i = from; i < x.size(); ++i) s += double(x[i]) * x[i];
        return x.size() > from ? float(std::sqrt(s / double(x.size() - from))) : 0.0f;
    }
};

} // namespace test
