#include "listeners/ActiveVoice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray ActiveVoice::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(
        std::vector<core::Value>{core::Value(m_voice), core::Value(m_path), core::Value(m_backGoundMusic)});
}

}  // namespace GAME
