#include "core/util/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

namespace core {

Exception::Exception(const std::string& r_message, std::exception_ptr r_inner)
    : std::runtime_error(r_message), m_stackTrace(CaptureStackTrace(2)), m_inner(std::move(r_inner)) {}

Exception::Exception(const std::string& r_message, std::string r_stackTrace, GivenStackTrace)
    : std::runtime_error(r_message), m_stackTrace(std::move(r_stackTrace)) {}

namespace {

std::atomic<bool> g_nativeStackTraces{true};

std::string Demangle(const char* r_name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(r_name, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(r_name);
}

// "binary(mangled+0x12) [0x...]" with the function's name demangled.
std::string Frame(const char* r_symbol) {
    std::string frame(r_symbol);
    const std::size_t open = frame.find('(');
    const std::size_t plus = frame.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return frame;
    return frame.substr(0, open + 1) + Demangle(frame.substr(open + 1, plus - open - 1).c_str()) + frame.substr(plus);
}

}  // namespace

void SetNativeStackTraces(bool r_on) { g_nativeStackTraces.store(r_on, std::memory_order_relaxed); }
bool NativeStackTraces() { return g_nativeStackTraces.load(std::memory_order_relaxed); }

std::string CaptureStackTrace(int r_skip) {
    if (!NativeStackTraces()) return {};
    void* frames[48];
    int count = backtrace(frames, 48);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text;
    for (int i = r_skip; i < count; ++i) {
        if (!text.empty()) text += '\n';
        text += "  at ";
        text += symbols ? Frame(symbols.get()[i]) : "?";
    }
    return text;
}

std::string ExceptionMessage(const std::exception_ptr& r_error) {
    if (!r_error) return {};
    try {
        std::rethrow_exception(r_error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string ExceptionStackTrace(const std::exception_ptr& r_error) {
    if (!r_error) return {};
    try {
        std::rethrow_exception(r_error);
    } catch (const Exception& e) {
        return e.StackTrace();
    } catch (...) {
        return {};
    }
}

std::string ExceptionReport(const std::exception_ptr& r_error) {
    if (!r_error) return {};
    try {
        std::rethrow_exception(r_error);
    } catch (const Exception& e) {
        return std::string(e.TypeName()) + ": " + e.what() + "\n" + e.StackTrace();
    } catch (const std::exception& e) {
        return Demangle(typeid(e).name()) + ": " + e.what() + "\n";
    } catch (...) {
        return "unknown exception\n";
    }
}

}  // namespace core
