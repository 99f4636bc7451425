#include "scripthost/delegates/DelegateSignature.h"

namespace IL {

std::string DelegateSignature::Text() const {
    std::string text = kind == Kind::Method ? "action(" : "function(";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) text += ", ";
        text += parameters[i].word;
    }
    if (result) text += (parameters.empty() ? "→ " : " → ") + result->word;
    return text + ")";
}

}  // namespace IL
