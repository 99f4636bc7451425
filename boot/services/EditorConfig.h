#pragma once

#include <cstdint>

namespace GAME {

// Developer switches that the development environment keeps; a player build has none.
enum class EditorConfigType : std::int32_t {
    Dll读本地 = 0,
    编译器下ab包读本地 = 1,
    热更配置读本地 = 2,
    自动修改新加图片的Tag = 3,
};

class EditorConfig {
public:
    EditorConfig() = delete;
    // A player build answers the caller's default for every switch.
    static bool GetValue(EditorConfigType, bool r_default) { return r_default; }
};

}  // namespace GAME
