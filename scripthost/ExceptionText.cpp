#include "scripthost/ExceptionText.h"

namespace IL {

std::string ExceptionText::Of(const std::exception_ptr& r_error) {
    if (!r_error) return {};
    try {
        std::rethrow_exception(r_error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace IL
