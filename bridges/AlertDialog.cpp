#include "bridges/AlertDialog.h"

#include <vector>

#include "core/calltable/InterClassHelper.h"

namespace GAMEPLATFORM {
namespace {

// The facade's one argument array, reused by every Show (main thread only).
std::vector<core::Value>& Args() {
    static std::vector<core::Value> args(1);
    return args;
}

}  // namespace

std::shared_ptr<AlertDialog> AlertDialog::Create() { return std::shared_ptr<AlertDialog>(new AlertDialog()); }

std::shared_ptr<AlertDialog> AlertDialog::Store(std::string_view r_key, const std::string& r_text) {
    m_arg->Set(r_key, JsonTree::JsonNode::Text(r_text));
    return shared_from_this();
}

std::shared_ptr<AlertDialog> AlertDialog::Title(const std::string& r_title) { return Store("title", r_title); }
std::shared_ptr<AlertDialog> AlertDialog::Caption(const std::string& r_caption) { return Store("caption", r_caption); }
std::shared_ptr<AlertDialog> AlertDialog::Positive(const std::string& r_caption) {
    return Store("positive", r_caption);
}
std::shared_ptr<AlertDialog> AlertDialog::Negative(const std::string& r_caption) {
    return Store("negative", r_caption);
}
std::shared_ptr<AlertDialog> AlertDialog::Neutra(const std::string& r_caption) { return Store("neutra", r_caption); }

core::Task<AlertDialog::Result> AlertDialog::Show() {
    std::vector<core::Value>& args = Args();
    args[0] = core::Value(m_arg);
    if (auto answer = GAME::InterClassHelper::RunMethod(CLASS_NAME, "Show", {}, args))
        if (auto task = answer.result.TryHost<core::Task<Result>>()) return *task;
    return core::Task<Result>::FromResult(Result::POSITION);
}

}  // namespace GAMEPLATFORM
