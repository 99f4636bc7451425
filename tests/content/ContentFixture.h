#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "content/http/Http.h"
#include "content/http/HttpResquestInstance.h"
#include "content/http/HttpTestMode.h"
#include "content/image/HttpTextureInstance.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "core/util/PathController.h"
#include "platform/clock/Clock.h"
#include "platform/device/Device.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/web/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace contenttest {

// A player with the host's start-up services (dispatcher, frame-event hub, Http), a persistent
// data folder of its own, and helpers that run frames until loopback I/O has happened.
class ContentTest : public testsupport::EngineTest {
protected:
    ContentTest() : m_device(Settings(m_data.path())) {
        platform::device::SetCurrent(&m_device);
        VORODE::PathController::OnInitalize();
        VORODE::GameThreadSingleton::instance().Cache();
        VORODE::GameFrameEvent::instance().Cache();
        VORODE::Http::OnInitialize();
    }
    ~ContentTest() override {
        VORODE::HttpResquestInstance::OnApplicationQuit();
        VORODE::HttpTextureInstance::ResetForTesting();
        VORODE::HttpTestMode::SetSource(nullptr);
        VORODE::Http::log = true;
        VORODE::Http::enableCertificate = true;
        platform::web::WebRequest::SetTrustedCaFile("");
        ShutDownPlayer();
        platform::device::SetCurrent(nullptr);
        VORODE::PathController::ResetForTesting();
        platform::clock::SetCurrent(nullptr);
    }

    // Runs frames of r_delta (real time passes between them) until r_done holds; false after
    // r_limit of real time.
    bool FramesUntil(const std::function<bool()>& r_done, float r_delta = 1.0f / 60.0f,
                     std::chrono::seconds r_limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + r_limit;
        while (!r_done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (m_clock) m_clock->Advance(m_clockStep);
            Frame(r_delta);
        }
        return true;
    }

    std::string DataPath() const { return m_data.path(); }

    // From here on the steady time that delays wait for moves by r_step per frame of FramesUntil.
    void UseManualClock(std::chrono::milliseconds r_step) {
        m_clock = std::make_unique<platform::clock::ManualClock>();
        m_clockStep = r_step;
        platform::clock::SetCurrent(m_clock.get());
    }

private:
    static platform::device::Settings Settings(const std::string& r_root) {
        platform::device::Settings settings;
        settings.Set("persistent_data_path", r_root);
        return settings;
    }

    std::unique_ptr<platform::clock::ManualClock> m_clock;
    std::chrono::milliseconds m_clockStep{0};
    testsupport::TempDir m_data{"gamehost-data"};
    platform::device::Device m_device;
    platform::java::FakeJavaBridge m_java;
};

}  // namespace contenttest
