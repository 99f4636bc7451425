#include "platform/device/Device.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace platform::device {
namespace {

std::string Trim(std::string_view r_text) {
    std::size_t begin = 0, end = r_text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(r_text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(r_text[end - 1]))) --end;
    return std::string(r_text.substr(begin, end - begin));
}

std::atomic<Device*> g_device{nullptr};

}  // namespace

std::string DefaultDataRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/gamehost";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/gamehost";
    return "/tmp/gamehost";
}

Settings::Settings() {
    const std::string root = DefaultDataRoot();
    m_values["data_root"] = root;
    m_values["persistent_data_path"] = root + "/persistent";
    m_values["streaming_assets_path"] = root + "/packaged";
    m_values["data_path"] = root + "/data";
    m_values["resources_path"] = root + "/resources";  // the built-in resources folder
    m_values["platform"] = "Android";
}

Settings Settings::Load(const std::vector<std::string>& r_arguments) {
    Settings settings;
    std::vector<std::pair<std::string, std::string>> fromEnvironment;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        if (text.rfind("GAMEHOST_", 0) != 0) continue;
        auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        std::string key(text.substr(9, equals - 9));
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fromEnvironment.emplace_back(std::move(key), std::string(text.substr(equals + 1)));
    }
    std::vector<std::pair<std::string, std::string>> fromArguments;
    for (const auto& argument : r_arguments) {
        if (argument.rfind("--", 0) != 0) continue;
        auto equals = argument.find('=');
        std::string key = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        for (char& c : key)
            if (c == '-') c = '_';
        std::string value = equals == std::string::npos ? "true" : argument.substr(equals + 1);
        fromArguments.emplace_back(std::move(key), std::move(value));
    }
    // The settings file may itself be named by the environment or the arguments.
    std::string file = settings.Get("data_root") + "/settings.ini";
    for (const auto& [key, value] : fromEnvironment)
        if (key == "settings") file = value;
    for (const auto& [key, value] : fromArguments)
        if (key == "settings") file = value;
    settings.MergeFile(file);
    for (auto& [key, value] : fromEnvironment) settings.Set(key, value);
    for (auto& [key, value] : fromArguments) settings.Set(key, value);
    return settings;
}

bool Settings::MergeFile(const std::string& r_path) {
    std::ifstream in(r_path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = Trim(std::string_view(line).substr(0, equals));
        if (key.empty()) continue;
        m_values[key] = Trim(std::string_view(line).substr(equals + 1));
    }
    return true;
}

std::string Settings::Get(std::string_view r_key, std::string_view r_default) const {
    auto found = m_values.find(r_key);
    return found == m_values.end() ? std::string(r_default) : found->second;
}

std::optional<std::string> Settings::Find(std::string_view r_key) const {
    auto found = m_values.find(r_key);
    if (found == m_values.end()) return std::nullopt;
    return found->second;
}

int Settings::GetInt(std::string_view r_key, int r_default) const {
    auto found = m_values.find(r_key);
    if (found == m_values.end()) return r_default;
    int value = r_default;
    const auto& text = found->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end == text.data() + text.size()) ? value : r_default;
}

double Settings::GetDouble(std::string_view r_key, double r_default) const {
    auto found = m_values.find(r_key);
    if (found == m_values.end()) return r_default;
    char* end = nullptr;
    double value = std::strtod(found->second.c_str(), &end);
    return (end && *end == '\0' && !found->second.empty()) ? value : r_default;
}

bool Settings::GetBool(std::string_view r_key, bool r_default) const {
    auto found = m_values.find(r_key);
    if (found == m_values.end()) return r_default;
    std::string text = found->second;
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
    if (text == "0" || text == "false" || text == "no" || text == "off") return false;
    return r_default;
}

void Settings::Set(std::string r_key, std::string r_value) { m_values[std::move(r_key)] = std::move(r_value); }

Device::Device(Settings r_settings) : m_settings(std::move(r_settings)) {}

Device& Current() {
    Device* device = g_device.load(std::memory_order_acquire);
    if (device) return *device;
    static Device defaults{Settings{}};
    return defaults;
}

void SetCurrent(Device* r_device) { g_device.store(r_device, std::memory_order_release); }

}  // namespace platform::device
