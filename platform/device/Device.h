#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::device {

// The settings of one run: where storage lives, what platform the player reports, and any
// key the rest of the host asks for. Values come, later ones winning, from the built-in defaults,
// the settings file, GAMEHOST_* environment variables and --key=value arguments.
//
// Storage defaults live under the user's data directory ($XDG_DATA_HOME or ~/.local/share):
//   gamehost/persistent   persistent data of the app (downloads, update state, saves)
//   gamehost/packaged     packaged read-only content
//   gamehost/data         the app's data folder
class Settings {
public:
    Settings();  // the built-in defaults only

    // Defaults, then the settings file (the "settings" key, or <data root>/settings.ini), then the
    // environment, then the arguments. Unknown keys are kept for whoever asks for them.
    static Settings Load(const std::vector<std::string>& r_arguments);

    std::string Get(std::string_view r_key, std::string_view r_default = {}) const;
    std::optional<std::string> Find(std::string_view r_key) const;
    int GetInt(std::string_view r_key, int r_default) const;
    double GetDouble(std::string_view r_key, double r_default) const;
    bool GetBool(std::string_view r_key, bool r_default) const;
    void Set(std::string r_key, std::string r_value);

    // Reads "key = value" lines; '#' starts a comment. False when the file can't be read.
    bool MergeFile(const std::string& r_path);

    const std::map<std::string, std::string, std::less<>>& values() const { return m_values; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

// Application and device information that the host asks the platform for.
class Device {
public:
    explicit Device(Settings r_settings);

    const Settings& settings() const { return m_settings; }
    Settings& settings() { return m_settings; }

    std::string persistentDataPath() const { return m_settings.Get("persistent_data_path"); }
    std::string streamingAssetsPath() const { return m_settings.Get("streaming_assets_path"); }
    std::string dataPath() const { return m_settings.Get("data_path"); }
    std::string platformName() const { return m_settings.Get("platform", "Android"); }
    std::string packageIdentifier() const { return m_settings.Get("package_identifier"); }
    std::string systemLanguage() const { return m_settings.Get("system_language", "ChineseTraditional"); }
    bool isWindowsDesktop() const { return platformName() == "WindowsPlayer"; }
    int screenWidth() const { return m_settings.GetInt("screen_width", 1920); }
    int screenHeight() const { return m_settings.GetInt("screen_height", 1080); }

private:
    Settings m_settings;
};

// The process-wide device. Until one is installed, a device with the built-in defaults serves.
Device& Current();
// Installs a device (nullptr restores the defaults). The caller keeps it alive meanwhile.
void SetCurrent(Device* r_device);

// The user's data directory for the host: $XDG_DATA_HOME/gamehost or ~/.local/share/gamehost.
std::string DefaultDataRoot();

}  // namespace platform::device
