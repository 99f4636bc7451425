#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "bridges/AlertDialogInter.h"
#include "bridges/GamePlatform.h"
#include "bridges/InAppReviewInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/log/Log.h"

namespace bridgetest {

// A fresh process's bridge state with the system's call table installed and the log captured.
class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() {
        ResetBridges();
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~BridgeTest() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        ResetBridges();
    }
    static void ResetBridges() {
        GAMEPLATFORM::GamePlatform::Reset();
        GAMEPLATFORM::AlertDialogInter::Reset();
        GAMEPLATFORM::InAppReviewInter::Reset();
    }

    platform::log::CaptureSink m_log;
};

}  // namespace bridgetest
