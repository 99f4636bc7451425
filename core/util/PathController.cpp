#include "core/util/PathController.h"

#include <filesystem>
#include <utility>

#include "platform/device/Device.h"

namespace VORODE {
namespace {

std::string m_persistentDataPath;

std::function<std::string()>& VersionTypeSource() {
    static std::function<std::string()> source;
    return source;
}

}  // namespace

void PathController::OnInitalize() {
    const platform::device::Device& device = platform::device::Current();
    if (device.isWindowsDesktop()) {
        std::filesystem::path root = std::filesystem::path(device.streamingAssetsPath()) / kDesktopFolderName;
        std::filesystem::create_directories(root);
        m_persistentDataPath = root.generic_string();
    } else {
        m_persistentDataPath = device.persistentDataPath();
    }
}

const std::string& PathController::persistentDataPath() { return m_persistentDataPath; }

std::string PathController::identifier() {
    const platform::device::Device& device = platform::device::Current();
    std::string package = device.packageIdentifier();
    if (!package.empty()) return package;
    const auto& source = VersionTypeSource();
    return "app." + device.platformName() + "." + (source ? source() : std::string());
}

void PathController::SetVersionTypeSource(std::function<std::string()> r_source) {
    VersionTypeSource() = std::move(r_source);
}

void PathController::ResetForTesting() { m_persistentDataPath.clear(); }

}  // namespace VORODE
