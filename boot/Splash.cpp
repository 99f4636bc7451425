/*
 * Starts the start scene's splash and makes sure the boot hears back once. Run collects the wanted
 * languages, offers them to TrySource with a bundle loader and then a resource loader, and ends at
 * RunDefault when neither source takes over. All paths share the guarded m_onCompleted, while
 * m_running and m_defaultTried tell the error path what is left to do. What was instantiated and
 * loaded stays in the members until OnDestroy clears it.
 */
#include "boot/Splash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/SystemLanguage.h"
#include "boot/services/NativeConfig.h"
#include "content/res/ResManager.h"
#include "core/json/JsonNode.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "platform/device/Device.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Player.h"
#include "platform/engine/TextAsset.h"
#include "platform/log/Log.h"

namespace PROGRAM {
namespace {

using platform::engine::Prefab;
using platform::engine::SceneObject;

// Pieces are neither trimmed nor dropped: "a,,b" gives "a", "" and "b", and an empty text gives
// one empty piece. The result therefore has at least one element.
std::vector<std::string> SplitCommas(const std::string& r_text) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = r_text.find(',', begin);
        pieces.push_back(r_text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos) return pieces;
        begin = comma + 1;
    }
}

// Reads the whole file in binary mode, so no line ending is translated. Failing to open or read
// throws, which WantedLanguages catches and logs.
std::string ReadFile(const std::string& r_path) {
    std::ifstream in(r_path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + r_path);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + r_path);
    return text.str();
}

// Disposes the loader when the attempt ends, thrown out of or not, so the shared loader can open
// the bundles it opened.
struct LoaderScope {
    // May be null; the destructor then has nothing to dispose.
    std::shared_ptr<VORODE::IAssetLoader> loader;
    ~LoaderScope() {
        if (loader) loader->Dispose();
    }
};

}  // namespace

std::vector<std::int32_t> Splash::WantedLanguages() {
    std::vector<std::int32_t> wanted;
    const std::string path = VORODE::PathController::persistentDataPath() + "/language.json";
    std::error_code error;
    // The error_code overload does not throw on a file system error; the file then counts as
    // missing and the device language is used.
    if (std::filesystem::exists(path, error)) {
        try {
            const JsonTree::JsonNode json = JsonTree::JsonNode::Parse(ReadFile(path));
            // A root that is no object, or one without "language", gives a null member and adds
            // nothing. Pieces that yield no number are skipped, and the others keep their order.
            if (const JsonTree::JsonNode* member = json.IsObject() ? json.Find("language") : nullptr)
                for (const std::string& piece : SplitCommas(member->Value()))
                    if (const auto language = SystemLanguageText::ParseNumber(piece)) wanted.push_back(*language);
        } catch (...) {
            // A broken file must not stop the splash, so the error is only logged and the code
            // below fills the gap.
            platform::log::Error("splash error = " + core::ExceptionMessage(std::current_exception()));
        }
    }
    // Also reached when the file exists but gave no usable number. An unrecognised device language
    // becomes Unknown, so callers can count on at least one entry.
    if (wanted.empty()) {
        const auto device = SystemLanguageText::Parse(platform::device::Current().systemLanguage());
        wanted.push_back(device.value_or(static_cast<std::int32_t>(SystemLanguage::Unknown)));
    }
    return wanted;
}

void Splash::Run(SceneObject* r_canvas, std::function<void()> r_onCompleted) {
    // Whatever path the splash takes, the boot waits for exactly one completion.
    auto done = std::make_shared<bool>(false);
    // The flag sits behind a shared pointer because this function is copied into the templates:
    // all copies must see the same flag, or each could complete once. It is set before the
    // callback runs, so a nested call returns at once.
    m_onCompleted = [done, callback = std::move(r_onCompleted)] {
        if (*done) return;
        *done = true;
        if (callback) callback();
    };
    const std::vector<std::int32_t> wanted = WantedLanguages();
    try {
        {
            // The inner braces end this loader's life before the next one is created. On success
            // it is disposed too, while m_template and m_go keep what was made.
            LoaderScope scope{VORODE::ResManager::CreateAssetLoader(VORODE::EABLoadType::AB)};
            if (TrySource(*scope.loader, "Other/Splash/Configures/" + GAME::NativeConfig::instance().prefix(), wanted,
                          r_canvas))
                return;
        }
        {
            LoaderScope scope{VORODE::ResManager::CreateAssetLoader(VORODE::EABLoadType::RESOURCE)};
            if (TrySource(*scope.loader, "Splash/Configures", wanted, r_canvas)) return;
        }
        RunDefault(r_canvas);
    } catch (...) {
        platform::log::Error("splash error : " + core::ExceptionMessage(std::current_exception()));
        // What the failing source made goes, so the default does not show over it.
        m_splash.Reset();
        if (SceneObject* object = m_go.Get()) object->player().Destroy(*object);
        m_go.Reset();
        // The default runs once at most; when it is what failed, the boot goes on without a splash.
        if (!m_defaultTried) {
            try {
                RunDefault(r_canvas);
            } catch (...) {
                platform::log::Error("splash error : " + core::ExceptionMessage(std::current_exception()));
            }
        }
        // Covers a default that threw before it could report. If RunDefault has already completed,
        // the shared flag swallows this second call.
        if (!m_running) m_onCompleted();
    }
}

// Answers false when this source has nothing to run, which sends Run to the next one. Exceptions
// pass through to Run's catch, which removes whatever m_splash and m_go hold by then.
bool Splash::TrySource(VORODE::IAssetLoader& r_loader, const std::string& r_folder,
                       const std::vector<std::int32_t>& r_wanted, SceneObject* r_canvas) {
    static_cast<void>(r_loader.OnInitialize());
    auto configures = r_loader.Load<platform::engine::TextAsset>(r_folder, "configures");
    if (!platform::engine::Alive(configures)) return false;
    const std::string text = configures->text();
    if (text.empty()) return false;
    // The outer loop follows the source's list, so its order outranks the player's. If the entries
    // parse to languages 1 and 2 and r_wanted is {2, 1}, the first entry wins. The chosen text is
    // itself the name of the prefab to load.
    std::string chosen = "Unknown";
    for (const std::string& entry : SplitCommas(text)) {
        const auto language = SystemLanguageText::Parse(entry);
        if (language && std::find(r_wanted.begin(), r_wanted.end(), *language) != r_wanted.end()) {
            chosen = entry;
            break;
        }
    }
    m_template = r_loader.Load<Prefab>(r_folder, chosen);
    if (!platform::engine::Alive(m_template)) return false;
    platform::engine::Player* player = platform::engine::Player::Current();
    if (player == nullptr) return false;
    SceneObject& object = m_template->Instantiate(*player);
    // Held before anything else can fail, so that Run's catch can find and destroy the instance.
    m_go = platform::engine::Ref<SceneObject>(object.shared_from_this());
    SplashTemplate* splash = object.GetComponent<SplashTemplate>();
    if (splash != nullptr) {
        m_splash =
            platform::engine::Ref<SplashTemplate>(std::static_pointer_cast<SplashTemplate>(splash->shared_from_this()));
        // Must be set before Run: a template that finishes while still inside Run would otherwise
        // have nobody to report to.
        splash->onCompleted = m_onCompleted;
        if (splash->Run(r_canvas)) {
            m_running = true;
            return true;
        }
    }
    // The next source starts from a clean scene.
    m_splash.Reset();
    // Only the instance goes. m_template stays held until another source overwrites it or
    // OnDestroy releases it.
    player->Destroy(object);
    m_go.Reset();
    return false;
}

void Splash::RunDefault(SceneObject* r_canvas) {
    // Set before any step that can throw, so that Run's catch does not try a failing default
    // again.
    m_defaultTried = true;
    m_template_default =
        platform::engine::As<Prefab>(platform::engine::BuiltinResources::Load("Splash/default", &Prefab::StaticType()));
    if (!platform::engine::Alive(m_template_default)) {
        m_onCompleted();
        return;
    }
    // Nothing is instantiated here: the component is taken from the prefab itself. It lives only
    // as long as m_template_default, hence the plain pointer.
    m_splash_default = m_template_default->GetComponent<SplashTemplate>();
    if (m_splash_default == nullptr) {
        m_onCompleted();
        return;
    }
    m_splash_default->onCompleted = m_onCompleted;
    // A true answer leaves the completion to the template; with false it has to be made here, or
    // the boot would go on waiting.
    if (m_splash_default->Run(r_canvas))
        m_running = true;
    else
        m_onCompleted();
}

// An instance from a source takes precedence over the default; null when there is neither.
SplashTemplate* Splash::running() const {
    if (SplashTemplate* splash = m_splash.Get()) return splash;
    return m_splash_default;
}

void Splash::OnDestroy() {
    // Both Clear calls come first, while the templates and their objects still exist;
    // m_splash_default in particular belongs to m_template_default, released further down.
    if (m_splash_default != nullptr) m_splash_default->Clear();
    if (SplashTemplate* splash = m_splash.Get()) splash->Clear();
    if (SceneObject* object = m_go.Get()) object->player().Destroy(*object);
    m_go.Reset();
    m_splash.Reset();
    // With no template loaded there is nothing to unload, which also makes a repeated call end
    // here.
    if (!m_template && !m_template_default) return;
    m_splash_default = nullptr;
    m_template.reset();
    m_template_default.reset();
    // The engine unloads what nothing holds any more, the splash's templates among it now; with
    // shared ownership there is no collection to run once it is done.
    if (platform::engine::Player::Current() != nullptr)
        static_cast<void>(VORODE::ResManager::UnloadUnusedResourcesAssets());
}

}  // namespace PROGRAM
