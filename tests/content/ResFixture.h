#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/res/ResManager.h"
#include "content/res/TAssetLoaderAssetBundle.h"
#include "core/calltable/InterClassHelper.h"
#include "core/crypto/Encrypter.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/TextAsset.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/TempDir.h"

namespace contenttest {

// The text of a text asset, "<none>" for anything else.
inline std::string TextOf(const VORODE::Asset& r_asset) {
    auto text = platform::engine::As<platform::engine::TextAsset>(r_asset);
    return text ? text->text() : "<none>";
}

// A bundle loader over a folder and key of the test's choosing, deciphering directly.
class TestBundleLoader final : public VORODE::TAssetLoaderAssetBundle<TestBundleLoader> {
public:
    std::string root;
    std::string key;
    int decrypts = 0;

protected:
    std::string PathToAssetBundleName(const std::string& r_path) const override { return r_path + "_ab"; }
    std::string assetBundlePath() const override { return root; }
    std::string enctryptKey() const override { return key; }
    core::Bytes Decrypt(const core::Bytes& r_buffer) override {
        ++decrypts;
        return VORODE::Encrypter::Decrypt(r_buffer, key);
    }
};

// Bundles in the storage root written with the store's writer, plain or enciphered whole, and a
// manifest bundle "Android" beside them.
class ResTest : public ContentTest {
protected:
    ~ResTest() override {
        VORODE::ResManager::ResetForTesting();
        platform::engine::BuiltinResources::ResetForTesting();
        GAME::InterClassHelper::SetAdaptor(nullptr);
    }

    std::string Root() const { return DataPath(); }

    // Writes r_writer's bundle to the storage root under r_file, enciphered with r_key when set.
    void Write(const std::string& r_file, const platform::engine::BundleWriter& r_writer,
               const std::string& r_key = "") const {
        std::vector<std::uint8_t> bytes = r_writer.Bytes();
        if (!r_key.empty()) bytes = VORODE::Encrypter::Encrypt(std::move(bytes), r_key);
        testsupport::WriteFile(Root() + "/" + r_file, std::string(bytes.begin(), bytes.end()));
    }
    // A content bundle with one text asset "<name>.txt" whose text is the bundle name.
    void WriteContent(const std::string& r_bundle, const std::string& r_key = "") const {
        Write(r_bundle, platform::engine::BundleWriter(r_bundle).AddText(r_bundle + ".txt", r_bundle), r_key);
    }
    void WriteManifest(const platform::engine::BundleManifest::Lists& r_lists, const std::string& r_key = "",
                       const std::string& r_file = "Android") const {
        Write(r_file, platform::engine::BundleWriter("manifest").AddManifest("AssetBundleManifest", r_lists), r_key);
    }

    std::shared_ptr<TestBundleLoader> MakeLoader(const std::string& r_key = "") const {
        auto loader = std::make_shared<TestBundleLoader>();
        loader->root = Root();
        loader->key = r_key;
        loader->SetPlatformName("Android");
        return loader;
    }

    // Runs frames until the task completes (file reads finish on other threads).
    template <class T>
    bool Await(const core::Task<T>& r_task) {
        return FramesUntil([&] { return r_task.IsCompleted(); });
    }

    // Error lines (engine and loader lines alike), in order.
    std::vector<std::string> Errors() { return log().Texts(platform::log::Level::Error); }
    bool HasError(const std::string& r_fragment) {
        for (const auto& line : Errors())
            if (line.find(r_fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Infos() { return log().Texts(platform::log::Level::Info); }
};

}  // namespace contenttest
