#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/Task.h"
#include "core/calltable/Value.h"
#include "core/lifecycle/Disposable.h"

namespace GAME {

// Reads one file of the app's packaged read-only content whole, as bytes or as text. The job is
// offered first to the platform hook behind the late-bound call table ("GAME.StreamingAssetsLoaderInter"
// / "Load", which asks the app's Java plug-in on Android); when the table declines, the file is
// read from the packaged-content folder. Either way the task is complete when Load returns.
// Load never throws for an unreadable file: the Info says FAILED. Main thread only (the argument
// array handed to the table is shared by all calls).
class StreamingAssetsLoader : public RURIZODEVU::Disposable {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.StreamingAssetsLoaderInter";

    enum class LoadResultType : std::int32_t { SUCCESS = 0, FAILED = 2 };
    // The value's name as callers print it ("SUCCESS", "FAILED").
    static std::string_view NameOf(LoadResultType r_type);

    // The outcome of one load; belongs to the caller once the task hands it over.
    class Info : public RURIZODEVU::Disposable {
    public:
        std::vector<std::uint8_t> bytes;  // the file in byte form; empty in text form and on failure
        std::string text;                 // the file in text form; empty in byte form and on failure
        LoadResultType resultType = LoadResultType::SUCCESS;

    protected:
        void OnDispose() override;
    };
    // What the hook's row answers, boxed as a host object (core::Value of shared_ptr<InfoTask>).
    using InfoTask = core::Task<std::shared_ptr<Info>>;

    // r_fileFullName is relative to the packaged-content root, e.g. "resources.cfg".
    InfoTask Load(const std::string& r_fileFullName, bool r_isByte);

private:
    void OnLoad(const core::TaskCompletionSource<std::shared_ptr<Info>>& r_tsk, const std::string& r_fileFullName,
                bool r_isByte);

    static std::array<core::Value, 2> m_args;  // [0] file name, [1] byte form; reused by every call
};

}  // namespace GAME
