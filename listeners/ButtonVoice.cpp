#include "listeners/ButtonVoice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray ButtonVoice::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(
        std::vector<core::Value>{core::Value(m_voice), core::Value(m_path)});
}

}  // namespace GAME
