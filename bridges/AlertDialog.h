#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "bridges/AlertDialogResult.h"
#include "core/async/Task.h"
#include "core/json/JsonNode.h"

namespace GAMEPLATFORM {

// A native alert dialog, built by name: its texts go under "title", "caption", "positive",
// "negative" and "neutra"; Show hands them to "GAMEPLATFORM.AlertDialogInter" / "Show". Without
// the implementation the dialog answers POSITION at once. Main thread only.
class AlertDialog : public std::enable_shared_from_this<AlertDialog> {
public:
    using Result = AlertDialogResult;
    static constexpr std::string_view CLASS_NAME = "GAMEPLATFORM.AlertDialogInter";

    static std::shared_ptr<AlertDialog> Create();

    std::shared_ptr<AlertDialog> Title(const std::string& r_title);
    std::shared_ptr<AlertDialog> Caption(const std::string& r_caption);
    std::shared_ptr<AlertDialog> Positive(const std::string& r_caption);
    std::shared_ptr<AlertDialog> Negative(const std::string& r_caption);
    std::shared_ptr<AlertDialog> Neutra(const std::string& r_caption);

    core::Task<Result> Show();

    const JsonTree::JsonNode& arg() const { return *m_arg; }

private:
    AlertDialog() = default;
    std::shared_ptr<AlertDialog> Store(std::string_view r_key, const std::string& r_text);

    std::shared_ptr<JsonTree::JsonNode> m_arg = std::make_shared<JsonTree::JsonNode>(JsonTree::JsonNode::NewObject());
};

}  // namespace GAMEPLATFORM
