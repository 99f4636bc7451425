#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "bridges/AlertDialogInter.h"
#include "bridges/GamePlatform.h"
#include "bridges/InAppReviewInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "tests/support/TempDir.h"

namespace bridgetest {

// A fresh process's bridge state with the system's call table installed, the log captured and a
// device whose data lies in a folder of the test's own.
class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() : m_bridgeDevice(DataIn(m_bridgeData.path())) {
        platform::device::SetCurrent(&m_bridgeDevice);
        ResetBridges();
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~BridgeTest() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        ResetBridges();
        platform::device::SetCurrent(nullptr);
    }
    static platform::device::Settings DataIn(const std::string& r_root) {
        platform::device::Settings settings;
        settings.Set("data_root", r_root);
        settings.Set("persistent_data_path", r_root + "/persistent");
        return settings;
    }
    static void ResetBridges() {
        GAMEPLATFORM::GamePlatform::Reset();
        GAMEPLATFORM::AlertDialogInter::Reset();
        GAMEPLATFORM::InAppReviewInter::Reset();
    }

    testsupport::TempDir m_bridgeData{"gamehost-bridges"};
    platform::device::Device m_bridgeDevice;
    platform::log::CaptureSink m_log;
};

}  // namespace bridgetest
