#pragma once

#include <string>
#include <string_view>

namespace platform::web {
class WebForm;
}

namespace VORODE {

// What the request log shows of addresses, form bodies and replies. The texts are written as they
// are, except the values of fields and members whose names say they hold a secret (password,
// token, key, secret, sign, ticket and their relatives, in any letter case): those become "***".
class HttpLogText {
public:
    static bool IsSecretName(std::string_view r_name);
    // The form's fields decoded, "name=value" joined by "&"; empty for no form.
    static std::string Form(const platform::web::WebForm* r_form);
    // A text that may hold an address query ("?name=value&...") or JSON ("name": value), masked.
    static std::string Masked(std::string_view r_text);
};

}  // namespace VORODE
