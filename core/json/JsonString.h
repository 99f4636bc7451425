#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace JsonTree {

// The text of a JSON leaf or member name. Texts up to kInline bytes are kept inside the object
// (MD5 texts and most bundle paths of the update state do), longer ones in one exact allocation.
// The object never points into itself, so moving it is a plain copy: trees of many small members
// are built, moved and freed without an allocation per text.
class JsonString {
public:
    static constexpr std::size_t kInline = 44;

    JsonString() noexcept : m_size(0) { m_inline[0] = '\0'; }
    JsonString(std::string_view r_text) { Init(r_text); }  // NOLINT: implicit like std::string
    JsonString(const std::string& r_text) : JsonString(std::string_view(r_text)) {}  // NOLINT
    JsonString(const char* r_text) : JsonString(std::string_view(r_text)) {}         // NOLINT
    JsonString(const JsonString& r_other) { Init(r_other.View()); }
    JsonString(JsonString&& r_other) noexcept {
        std::memcpy(static_cast<void*>(this), &r_other, sizeof(JsonString));
        r_other.m_size = 0;
    }
    JsonString& operator=(const JsonString& r_other) {
        if (this != &r_other) *this = JsonString(r_other);
        return *this;
    }
    JsonString& operator=(JsonString&& r_other) noexcept {
        if (this != &r_other) {
            Free();
            std::memcpy(static_cast<void*>(this), &r_other, sizeof(JsonString));
            r_other.m_size = 0;
        }
        return *this;
    }
    ~JsonString() { Free(); }

    std::string_view View() const { return {Data(), m_size}; }
    operator std::string_view() const { return View(); }  // NOLINT: reads like a string
    std::string Str() const { return std::string(View()); }
    const char* Data() const { return m_size <= kInline ? m_inline : m_heap; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() {
        Free();
        m_size = 0;
    }

    friend bool operator==(const JsonString& r_a, const JsonString& r_b) { return r_a.View() == r_b.View(); }
    friend bool operator==(const JsonString& r_a, std::string_view r_b) { return r_a.View() == r_b; }
    friend bool operator==(const JsonString& r_a, const std::string& r_b) { return r_a.View() == r_b; }
    friend bool operator==(const JsonString& r_a, const char* r_b) { return r_a.View() == r_b; }
    friend std::ostream& operator<<(std::ostream& r_out, const JsonString& r_text) { return r_out << r_text.View(); }

private:
    void Init(std::string_view r_text) {
        m_size = static_cast<std::uint32_t>(r_text.size());
        if (m_size <= kInline) {
            if (m_size > 0) std::memcpy(m_inline, r_text.data(), m_size);
        } else {
            m_heap = new char[m_size];
            std::memcpy(m_heap, r_text.data(), m_size);
        }
    }
    void Free() {
        if (m_size > kInline) delete[] m_heap;
    }

    union {
        char m_inline[kInline];
        char* m_heap;
    };
    std::uint32_t m_size;
};

}  // namespace JsonTree
