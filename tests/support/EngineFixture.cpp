#include "tests/support/EngineFixture.h"

#include "core/lifecycle/PersistentObjectManager.h"
#include "core/lifecycle/SingletonBase.h"

namespace testsupport {

EngineTest::EngineTest() : m_player(std::make_unique<platform::engine::Player>()) {}

EngineTest::~EngineTest() { ShutDownPlayer(); }

void EngineTest::ShutDownPlayer() {
    if (!m_player) return;
    m_player.reset();
    RURIZODEVU::PersistentObjectManager::Clear();  // drops the entries of the objects just destroyed
    RURIZODEVU::SingletonRetirement::RetireAll();
}

}  // namespace testsupport
