// Call bindings of GAME.ServerUrlInfomation. Lists cross item by item (a count of -1 for a list
// that is none); the managed side builds its arrays from them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/ServerUrlInfomation.h"
#include "core/util/Exception.h"
#include "platform/clr/InternalCallTable.h"

namespace GAME {
namespace {

using Info = ServerUrlInfomation;

// The texts in the order of the managed side's numbers.
struct TextProperty {
    // Getter and setter are plain function pointers, which works because every accessor of the
    // class is static. A row must pair the two for the same property.
    const std::string& (*get)();
    void (*set)(std::string);
};
// A row's position is the number GetText and SetText receive, so 2 means subver. Inserting or
// reordering rows changes what existing numbers reach.
constexpr std::array<TextProperty, 5> kTexts = {{
    {&Info::downloadAB, &Info::SetDownloadAB},
    {&Info::downloadABFolder, &Info::SetDownloadABFolder},
    {&Info::subver, &Info::SetSubver},
    {&Info::downloadAddress, &Info::SetDownloadAddress},
    {&Info::versionCode, &Info::SetVersionCode},
}};

// The same scheme for the shared lists. The getter hands out the stored pointer itself, which lets
// ListAdd append in place.
struct ListProperty {
    const Info::Texts& (*get)();
    void (*set)(Info::Texts);
};
// Numbered separately from kTexts: 0 is apiUrls here but downloadAB there.
constexpr std::array<ListProperty, 5> kLists = {{
    {&Info::apiUrls, &Info::SetApiUrls},
    {&Info::loginUrls, &Info::SetLoginUrls},
    {&Info::affPixelUrls, &Info::SetAffPixelUrls},
    {&Info::affOappUrls, &Info::SetAffOappUrls},
    {&Info::affDownUrls, &Info::SetAffDownUrls},
}};

// Turns a number from the managed side into a table row. With N = 5, the numbers 0 to 4 pass; -1
// and 5 throw instead of reading past the array.
template <class T, std::size_t N>
const T& At(const std::array<T, N>& r_table, std::int32_t r_index) {
    if (r_index < 0 || static_cast<std::size_t>(r_index) >= N)
        throw core::Exception("no property " + std::to_string(r_index));
    return r_table[static_cast<std::size_t>(r_index)];
}

// Keeps "no list" apart from "empty list": a null pointer gives -1, an empty vector 0.
template <class List>
std::int32_t CountOf(const List& r_list) {
    return r_list ? static_cast<std::int32_t>(r_list->size()) : -1;
}

// The null test comes first because size() would dereference the pointer. The result refers into
// the vector, so it holds only until the list is next changed; the callers copy the text or port
// out at once.
template <class List>
const auto& ItemOf(const List& r_list, std::int32_t r_index) {
    if (!r_list || r_index < 0 || static_cast<std::size_t>(r_index) >= r_list->size())
        throw core::Exception("no item " + std::to_string(r_index));
    return (*r_list)[static_cast<std::size_t>(r_index)];
}

// The getter returns a reference to the stored text; returning by value here makes the caller's
// own copy.
std::string GetText(std::int32_t r_which) { return At(kTexts, r_which).get(); }
void SetText(std::int32_t r_which, std::string r_value) { At(kTexts, r_which).set(std::move(r_value)); }
bool GetAbUpdateEnable() { return Info::abUpdateEnable(); }
void SetAbUpdateEnable(bool r_value) { Info::SetAbUpdateEnable(r_value); }

std::int32_t ListCount(std::int32_t r_list) { return CountOf(At(kLists, r_list).get()); }
std::string ListItem(std::int32_t r_list, std::int32_t r_index) { return ItemOf(At(kLists, r_list).get(), r_index); }
// Installs a new vector rather than clearing the old one, so a holder of the earlier pointer keeps
// its contents. Afterwards ListCount answers 0 when r_present is true and -1 when it is false.
void ListReset(std::int32_t r_list, bool r_present) {
    At(kLists, r_list).set(r_present ? std::make_shared<std::vector<std::string>>() : nullptr);
}
// Appends to the stored vector, visible to everyone sharing it. A list must first exist, so
// filling one means ListReset with true and then one ListAdd per item.
void ListAdd(std::int32_t r_list, std::string r_item) {
    const Info::Texts& list = At(kLists, r_list).get();
    if (!list) throw core::Exception("the list is none");
    list->push_back(std::move(r_item));
}

std::int32_t RoomCount() { return CountOf(Info::roomUrls()); }
std::string RoomHost(std::int32_t r_index) { return ItemOf(Info::roomUrls(), r_index).url(); }
std::int32_t RoomPort(std::int32_t r_index) { return ItemOf(Info::roomUrls(), r_index).port(); }
void RoomsReset(bool r_present) {
    Info::SetRoomUrls(r_present ? std::make_shared<std::vector<Info::UDPUrl>>() : nullptr);
}
// Follows the same protocol as ListAdd: RoomsReset with true has to come first. The endpoint is
// created empty in the vector and then filled through its setters.
void RoomAdd(std::string r_host, std::int32_t r_port) {
    if (!Info::roomUrls()) throw core::Exception("the list is none");
    Info::UDPUrl& room = Info::roomUrls()->emplace_back();
    room.SetUrl(std::move(r_host));
    room.SetPort(r_port);
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.ServerUrlInfomation::GetText", BindInternalCall<&GetText>()},
    {"GAME.ServerUrlInfomation::SetText", BindInternalCall<&SetText>()},
    {"GAME.ServerUrlInfomation::GetAbUpdateEnable", BindInternalCall<&GetAbUpdateEnable>()},
    {"GAME.ServerUrlInfomation::SetAbUpdateEnable", BindInternalCall<&SetAbUpdateEnable>()},
    {"GAME.ServerUrlInfomation::ListCount", BindInternalCall<&ListCount>()},
    {"GAME.ServerUrlInfomation::ListItem", BindInternalCall<&ListItem>()},
    {"GAME.ServerUrlInfomation::ListReset", BindInternalCall<&ListReset>()},
    {"GAME.ServerUrlInfomation::ListAdd", BindInternalCall<&ListAdd>()},
    {"GAME.ServerUrlInfomation::RoomCount", BindInternalCall<&RoomCount>()},
    {"GAME.ServerUrlInfomation::RoomHost", BindInternalCall<&RoomHost>()},
    {"GAME.ServerUrlInfomation::RoomPort", BindInternalCall<&RoomPort>()},
    {"GAME.ServerUrlInfomation::RoomsReset", BindInternalCall<&RoomsReset>()},
    {"GAME.ServerUrlInfomation::RoomAdd", BindInternalCall<&RoomAdd>()},
};

}  // namespace
}  // namespace GAME
