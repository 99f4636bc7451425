#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

// A web form: named text fields sent as an "application/x-www-form-urlencoded" POST body.
class WebForm {
public:
    void AddField(std::string r_name, std::string r_value);

    // "name=value&name=value", each part percent-encoded (unreserved characters kept).
    std::string data() const;
    std::string contentType() const { return "application/x-www-form-urlencoded"; }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return m_fields; }

    static std::string Escape(std::string_view r_text);
    // Decodes percent escapes; a '%' not followed by two hexadecimal digits stays as it is.
    static std::string Unescape(std::string_view r_text);

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

}  // namespace platform::web
