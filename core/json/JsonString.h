#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace JsonTree {

class JsonNode;
class JsonParser;

namespace detail {

// Sixteen bytes that hold a short text in place or point elsewhere; the storage of JsonString and
// JsonNode. Neither ever points into itself, so both are moved by copying their bytes.
//   [0, 14)  the text in place, or [0, 8) a pointer and [8, 12) a size
//   [14]     free for the owner (a node keeps its kind there)
//   [15]     the storage (high nibble) and the size of a text in place (low nibble)
class Cell {
    static_assert(std::endian::native == std::endian::little, "the halves of a cell are read as little-endian words");

public:
    static constexpr std::size_t kInline = 14;

    // What the pointer points at, and whether this cell frees it.
    enum class Storage : std::uint8_t {
        Inline = 0,      // the text in place; nothing to free
        HeapText = 1,    // a text of its own on the heap
        SharedText = 2,  // a text in the block store of a parsed document; freed with it
        HeapBody = 3,    // children of its own on the heap
        SharedBody = 4,  // children in the block store of a parsed document; freed with it
        OwnerBody = 5,   // the root of a parsed document: its children, and the store itself
    };

    // The empty text in place, tag 0 (a none node).
    static Cell Empty() { return FromWords(0, 0); }
    // A cell made at once from its two halves.
    static Cell FromWords(std::uint64_t r_low, std::uint64_t r_high) {
        Cell cell;
        cell.m_low = r_low;
        cell.m_high = r_high;
        return cell;
    }
    // A text of at most kInline bytes in place with the tag r_tag, read as 16 bytes from r_text:
    // the caller makes sure that 16 bytes can be read there. The bytes past the text are cleared,
    // so equal texts in place make equal cells.
    static Cell InlineFrom16(const char* r_text, std::size_t r_size, std::uint8_t r_tag) {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, r_text, 8);
        std::memcpy(&high, r_text + 8, 8);
        const auto bits = static_cast<unsigned>(r_size) * 8;
        low &= bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
        high &= bits <= 64 ? 0 : (std::uint64_t{1} << (bits - 64)) - 1;
        return FromWords(low, high | (std::uint64_t{r_tag} << 48) | (std::uint64_t{r_size} << 56));
    }
    // Whether two cells hold the same text, for cells whose texts are in place or in a document's
    // blocks (as a parser makes them).
    static bool SameText(const Cell& r_a, const Cell& r_b) {
        if (r_a.m_high != r_b.m_high) return false;  // sizes, or texts in place, differ
        if (r_a.GetStorage() == Storage::Inline) return r_a.m_low == r_b.m_low;
        return std::memcmp(r_a.Pointer(), r_b.Pointer(), r_a.TextSize()) == 0;
    }
    static Cell Far(Storage r_storage, const void* r_pointer, std::size_t r_size, std::uint8_t r_tag) {
        return FromWords(reinterpret_cast<std::uintptr_t>(r_pointer),
                         std::uint64_t{static_cast<std::uint32_t>(r_size)} | (std::uint64_t{r_tag} << 48) |
                             (std::uint64_t{static_cast<std::uint8_t>(r_storage)} << 60));
    }

    Storage GetStorage() const { return static_cast<Storage>(m_high >> 60); }
    std::uint8_t Tag() const { return static_cast<std::uint8_t>(m_high >> 48); }
    void SetTag(std::uint8_t r_tag) { m_high = (m_high & ~kTagMask) | (std::uint64_t{r_tag} << 48); }

    std::size_t TextSize() const {
        if (GetStorage() == Storage::Inline) return (m_high >> 56) & 0x0F;
        return static_cast<std::uint32_t>(m_high);
    }
    const char* TextData() const {
        return GetStorage() == Storage::Inline ? reinterpret_cast<const char*>(this)
                                               : static_cast<const char*>(Pointer());
    }
    std::string_view Text() const { return {TextData(), TextSize()}; }

    void* Pointer() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_low)); }

    // Sets an empty text in place, keeping the tag.
    void SetEmpty() { m_high &= kTagMask; }
    // A copy of r_text in place or on the heap (HeapText), keeping the tag.
    void SetText(std::string_view r_text) {
        if (r_text.size() <= kInline) {
            SetInline(r_text);
            return;
        }
        char* heap = new char[r_text.size()];
        std::memcpy(heap, r_text.data(), r_text.size());
        SetFar(Storage::HeapText, heap, r_text.size());
    }
    void SetInline(std::string_view r_text) {
        char padded[16] = {};
        if (!r_text.empty()) std::memcpy(padded, r_text.data(), r_text.size());
        *this = InlineFrom16(padded, r_text.size(), Tag());
    }
    void SetFar(Storage r_storage, const void* r_pointer, std::size_t r_size) {
        *this = Far(r_storage, r_pointer, r_size, Tag());
    }
    // Frees a text of its own; leaves the cell as it is.
    void FreeText() {
        if (GetStorage() == Storage::HeapText) delete[] static_cast<char*>(Pointer());
    }

private:
    static constexpr std::uint64_t kTextMask = 0x0000FFFFFFFFFFFFull;  // bytes 8 to 13
    static constexpr std::uint64_t kTagMask = 0x00FF000000000000ull;   // byte 14

    // Bytes 0 to 7 and 8 to 15 of the layout above.
    std::uint64_t m_low;
    std::uint64_t m_high;
};

}  // namespace detail

// The text of a JSON leaf or member name. Texts up to kInline bytes are kept inside the object,
// longer ones in one exact allocation, or, in a parsed document, in the document's own blocks.
// The object never points into itself, so trees of many small members are built and moved without
// an allocation per text. Moving a text that lives in a document's blocks copies it.
class JsonString {
public:
    static constexpr std::size_t kInline = detail::Cell::kInline;

    JsonString() noexcept : m_cell(detail::Cell::Empty()) {}
    JsonString(std::string_view r_text) : m_cell(detail::Cell::Empty()) {
        m_cell.SetText(r_text);
    }  // NOLINT: implicit like std::string
    JsonString(const std::string& r_text) : JsonString(std::string_view(r_text)) {}  // NOLINT
    JsonString(const char* r_text) : JsonString(std::string_view(r_text)) {}         // NOLINT
    JsonString(const JsonString& r_other) : m_cell(detail::Cell::Empty()) { m_cell.SetText(r_other.View()); }
    JsonString(JsonString&& r_other) noexcept : m_cell(detail::Cell::Empty()) {
        if (r_other.m_cell.GetStorage() == detail::Cell::Storage::SharedText) {
            m_cell.SetText(r_other.View());
        } else {
            m_cell = r_other.m_cell;
        }
        r_other.m_cell.SetEmpty();
    }
    JsonString& operator=(const JsonString& r_other) {
        if (this != &r_other) *this = JsonString(r_other);
        return *this;
    }
    JsonString& operator=(JsonString&& r_other) noexcept {
        if (this != &r_other) {
            JsonString taken(std::move(r_other));
            m_cell.FreeText();
            m_cell = taken.m_cell;
            taken.m_cell.SetEmpty();
        }
        return *this;
    }
    ~JsonString() { m_cell.FreeText(); }

    std::string_view View() const { return m_cell.Text(); }
    operator std::string_view() const { return View(); }  // NOLINT: reads like a string
    std::string Str() const { return std::string(View()); }
    const char* Data() const { return m_cell.TextData(); }
    std::size_t size() const { return m_cell.TextSize(); }
    bool empty() const { return size() == 0; }
    void clear() {
        m_cell.FreeText();
        m_cell.SetEmpty();
    }

    friend bool operator==(const JsonString& r_a, const JsonString& r_b) { return r_a.View() == r_b.View(); }
    friend bool operator==(const JsonString& r_a, std::string_view r_b) { return r_a.View() == r_b; }
    friend bool operator==(const JsonString& r_a, const std::string& r_b) { return r_a.View() == r_b; }
    friend bool operator==(const JsonString& r_a, const char* r_b) { return r_a.View() == r_b; }
    friend std::ostream& operator<<(std::ostream& r_out, const JsonString& r_text) { return r_out << r_text.View(); }

private:
    friend class JsonNode;
    friend class JsonParser;

    detail::Cell m_cell;
};

}  // namespace JsonTree
