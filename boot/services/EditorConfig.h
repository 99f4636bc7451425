#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace GAME {

// Developer switches that the development environment keeps; a player build has none.
enum class EditorConfigType : std::int32_t {
    Dll读本地 = 0,
    编译器下ab包读本地 = 1,
    热更配置读本地 = 2,
    自动修改新加图片的Tag = 3,
};

// The development environment's data asset of switches. A player build never loads one: there is
// no instance, and every switch answers the caller's default.
class EditorConfig {
public:
    struct Info {
        EditorConfigType configType = EditorConfigType::Dll读本地;
        bool value = false;
    };

    // Where the development environment keeps the asset.
    static constexpr std::string_view CONFIG_FULL_PATH = "Assets/EditorConfig.asset";

    // None in a player build.
    static EditorConfig* instance() { return m_instance; }

    // A player build answers the caller's default for every switch.
    static bool GetValue(EditorConfigType, bool r_default) { return r_default; }

    std::vector<Info> m_infos;  // a new asset's list is empty

private:
    EditorConfig() = default;

    static inline std::mutex m_lockObj;
    static inline EditorConfig* m_instance = nullptr;
};

}  // namespace GAME
